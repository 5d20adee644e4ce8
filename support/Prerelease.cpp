/*
 * Writes the program's diagnostics: each timestamped line goes to a console hook and to the log
 * file that LOCATION_FILE_LOG names, and a log not yet written begins with a header about time
 * zone, operating system, folders, BIOS, processor and program paths. Working-log names are built
 * from the module name, boot time, start time and process id, and both log paths are cached per
 * module. StartDiagnostics turns output on and, when logs are finalised, deletes this module's
 * working logs from earlier boots; StopDiagnostics renames the working log to the final log.
 * Assertion reports add a stack trace when symbols are found. One recursive lock serialises
 * console and log writes, a second guards the path caches, and tests can clear the caches and
 * replace the boot-time source.
 */
#include "support/Prerelease.h"

#define BOOST_STACKTRACE_USE_BACKTRACE
#include <boost/stacktrace.hpp>

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/ElfSection.h"
#include "support/Exceptions.h"
#include "support/FileUtilities.h"
#include "support/GUIConsole.h"
#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/Testing.h"
#include "support/UiHooks.h"
#include "support/private/FileUtilities_TextFiles.h"
#include "support/private/State.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace Zarn
{
namespace
{
// Held around each console write and each log append; recursive so that a diagnostic issued on a
// thread already holding it, as while a log header is gathered, does not deadlock.
std::recursive_mutex g_diagnosticsLock;
// Made once by StartDiagnostics and destroyed by StopDiagnostics or ResetDiagnostics.
std::unique_ptr<CGUIConsole> G_pConsole;
// Module name to working-log path, filled by GetWorkingLogPath under g_cacheLock.
std::map<std::string, std::string> g_workingLogs;
// Module name to final-log path, filled by GetFinalLogPath under g_cacheLock.
std::map<std::string, std::string> g_finalLogs;
std::mutex g_cacheLock;
// When set through Testing::SetBootTimeSource, GetBootTime returns its result instead of reading
// /proc/stat.
std::function<std::optional<std::time_t>()> g_bootTimeSource;
// Per-thread count of log writes in progress in OutputDiagnostic; nonzero means this thread is
// already writing a log line.
thread_local int t_iLogDepth = 0;

constexpr const char* kDiagnosticsFolderName = "Vexal Diagnostics/";
// Takes the place of the boot stamp in working-log names when the boot time cannot be read.
constexpr const char* kUnknownBootStamp = "00000000000000";
// With the 10 ms pause between tries, transient errors are retried for about one second at most.
constexpr int kAppendAttempts = 100;

// Formats as YYYYMMDDHHMMSS in UTC; a failed conversion or any result that is not exactly 14
// characters gives an empty string, e.g. time 0 gives 19700101000000.
std::string FormatUtcStamp(std::time_t t)
{
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) return {};
    char buffer[32];
    return std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &tm) == 14 ? std::string(buffer)
                                                                           : std::string();
}

// strftime returns 0 when the output is empty or does not fit the 128 bytes, so either case yields
// an empty string.
std::string FormatTime(const char* format, const std::tm& tm)
{
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return n > 0 ? std::string(buffer, n) : std::string();
}

// Reads at most maxBytes, 256 KiB by default; a file that cannot be opened gives an empty string,
// and the buffer is cut to the bytes actually read.
std::string ReadFileText(const std::string& path, std::size_t maxBytes = 256 * 1024)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(maxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(maxBytes));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string FirstLine(const std::string& text)
{
    // With no newline find returns npos, so the whole text is taken; trailing carriage returns and
    // spaces are then dropped.
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// Returns the value of the first line starting with "name=", with one matching pair of surrounding
// quotes removed: PRETTY_NAME="A B" gives A B. No match gives an empty string.
std::string OsReleaseValue(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, name.size() + 1, name + "=") != 0) continue;
        std::string value = line.substr(name.size() + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// Matches lines of the form "key<spaces or tabs>: value"; the first match wins, so on a machine
// with several processor blocks the first block's value is used.
std::string CpuInfoValue(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        if (key != name) continue;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        return value;
    }
    return {};
}

// The error numbers for which AppendToLog tries again rather than giving up.
bool IsTransient(int error)
{
    return error == EINTR || error == EAGAIN || error == EBUSY || error == ETXTBSY;
}

void AddTimeZoneLines(std::vector<std::string>& lines, std::time_t now)
{
    // Rereads TZ so that tzname and localtime_r follow the current setting.
    tzset();
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
    {
        lines.push_back("GetTimeZoneInformation Error");
        return;
    }
    // Offsets of standard and daylight time, from the middle of winter and of summer.
    std::tm probe{};
    probe.tm_year = local.tm_year;
    probe.tm_mday = 1;
    probe.tm_hour = 12;
    probe.tm_isdst = -1;
    long standardOffset = local.tm_gmtoff;
    long daylightOffset = local.tm_gmtoff;
    for (int month : {0, 6})
    {
        std::tm t = probe;
        t.tm_mon = month;
        const std::time_t when = std::mktime(&t);
        std::tm at{};
        // A date mktime cannot represent is skipped, leaving that offset at the current one.
        if (when == static_cast<std::time_t>(-1) || localtime_r(&when, &at) == nullptr) continue;
        (at.tm_isdst > 0 ? daylightOffset : standardOffset) = at.tm_gmtoff;
    }
    // tzname entries are checked for null before being copied.
    const std::string standardName = tzname[0] != nullptr ? tzname[0] : "";
    const std::string daylightName = tzname[1] != nullptr ? tzname[1] : "";
    // The biases are minutes to add to local time to get UTC, relative to the zone's bias:
    // the standard bias is 0, the daylight bias minus the daylight saving.
    const int standardBias = 0;
    // Example: standard offset 3600 s and daylight 7200 s give -(3600)/60 = -60 minutes, printed
    // as -1.0.
    const int daylightBias = static_cast<int>(-(daylightOffset - standardOffset) / 60);
    char buffer[128];
    // In daylight time both names and both biases are written; otherwise only the standard name
    // and bias.
    if (local.tm_isdst > 0)
    {
        lines.push_back("DST active. Timezone: " + daylightName);
        lines.push_back("Standard Timezone name: " + standardName);
        std::snprintf(buffer, sizeof buffer, "Standard bias: %.1f", standardBias / 60.0);
        lines.push_back(buffer);
        std::snprintf(buffer, sizeof buffer, "Daylight bias: %.1f", daylightBias / 60.0);
        lines.push_back(buffer);
    }
    else
    {
        lines.push_back("Timezone name: " + standardName + " no DST");
        std::snprintf(buffer, sizeof buffer, "Standard bias: %.1f (%d)", standardBias / 60.0,
                      standardBias);
        lines.push_back(buffer);
    }
}

std::string ModuleName()
{
    return Util::GetModuleName();
}
} // namespace

// Prefixes "[HH:MM:SS]" local time and a space; if localtime_r fails the line starts with just the
// space.
std::string MakeDiagnosticLine(const std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::string stamp;
    if (localtime_r(&now, &local) != nullptr) stamp = FormatTime("[%H:%M:%S]", local);
    return stamp + " " + text;
}

void OutputDiagnostic(const std::string& text)
{
    const bool bConsole = IsConsoleOutputOn();
    const bool bLog = IsLogFileOutputOn();
    // Returns before any formatting when both outputs are off.
    if (!bConsole && !bLog) return;
    try
    {
        const std::string line = MakeDiagnosticLine(text);
        if (bConsole)
        {
            std::lock_guard<std::recursive_mutex> lock(g_diagnosticsLock);
            const auto& hooks = GetUiHooks();
            // One line of its own on the console: one line end, however the text ended.
            std::string consoleLine = line;
            // Trailing line ends are stripped so that exactly one newline is added, e.g. "x\r\n"
            // is written as "x\n".
            while (!consoleLine.empty() &&
                   (consoleLine.back() == '\n' || consoleLine.back() == '\r'))
                consoleLine.pop_back();
            if (hooks.consoleWrite) hooks.consoleWrite(consoleLine + '\n');
        }
        // A line written while a log line is being made (for example while its header is
        // read) does not begin the same log again.
        if (bLog && t_iLogDepth == 0)
        {
            // The Leave destructor lowers the depth again even when AppendToLog throws.
            ++t_iLogDepth;
            struct Leave
            {
                ~Leave() { --t_iLogDepth; }
            } leave;
            // The line is logged only when the diagnostics folder exists and is private.
            if (CreateDiagnosticsFolder()) AppendToLog(GetLocation(LOCATION_FILE_LOG), line);
        }
    }
    catch (...)
    {
        // Diagnostics never end the program.
    }
}

// Formats with vsnprintf twice: first with a null buffer on a copy of the arguments to measure the
// length, since a va_list can be used only once, then into a buffer one longer for the terminator,
// which is cut off afterwards. A negative or zero length passes an empty text on.
void OutputDiagnosticF(const char* format, ...)
{
    if (!IsConsoleOutputOn() && !IsLogFileOutputOn()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0)
    {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    OutputDiagnostic(text);
}

void AppendToLog(const std::string& logPath, const std::string& text)
{
    // An empty path means no log and is ignored.
    if (logPath.empty()) return;
    Detail::ReentryGuard guard;
    std::string line = text;
    // Trailing line ends are removed because AppendTextFile takes whole lines.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt)
    {
        try
        {
            std::lock_guard<std::recursive_mutex> lock(g_diagnosticsLock);
            // When FileIsWritable reports false, such as for a log not yet made, the file is
            // written afresh with the header before the line, so each new log begins with it.
            if (ZarnFile::FileIsWritable(logPath))
                ZarnFile::AppendTextFile(logPath, {line});
            else
            {
                ZarnFile::WriteTextFile(logPath, GetDiagnosticsHeader());
                ZarnFile::AppendTextFile(logPath, {line});
            }
            return;
        }
        catch (const CFileException& e)
        {
            // Only a passing condition is worth another attempt; a folder that cannot be
            // written, a full disk or a planted link is not.
            if (!IsTransient(e.GetErrorNumber())) return;
        }
        catch (...)
        {
            return;
        }
        // Reached only after a transient error; every other path has returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// All five fields must be present or the result is empty, as for a cpuinfo without vendor_id;
// GetDiagnosticsHeader then adds an empty line. atoi drops the fraction, so "2400.000" gives
// "Hardware::id= 2400 MHz, <vendor>, x86_64 Family 6 Model 158 Stepping 10".
std::string ProcessorDescriptionFrom(const std::string& cpuinfo)
{
    const std::string mhz = CpuInfoValue(cpuinfo, "cpu MHz");
    const std::string vendor = CpuInfoValue(cpuinfo, "vendor_id");
    const std::string family = CpuInfoValue(cpuinfo, "cpu family");
    const std::string model = CpuInfoValue(cpuinfo, "model");
    const std::string stepping = CpuInfoValue(cpuinfo, "stepping");
    if (mhz.empty() || vendor.empty() || family.empty() || model.empty() || stepping.empty())
        return {};
    const std::string identifier =
        "x86_64 Family " + family + " Model " + model + " Stepping " + stepping;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "Hardware::id= %d MHz, %s, %s", std::atoi(mhz.c_str()),
                  vendor.c_str(), identifier.c_str());
    return buffer;
}

std::string GetProcessorDescription()
{
    return ProcessorDescriptionFrom(ReadFileText("/proc/cpuinfo"));
}

std::vector<std::string> GetDiagnosticsHeader()
{
    std::vector<std::string> lines;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    lines.push_back(FormatTime("Diagnostics started (LOCAL time): %c", local));
    lines.push_back(FormatTime("UTC time: %c", utc));
    AddTimeZoneLines(lines, now);
    lines.push_back("::HostName=" + Util::GetHostName());

    // Adds "group::name=value" only when the value is non-empty; the other header lines are always
    // added.
    auto add = [&lines](const char* group, const char* name, const std::string& value)
    {
        if (!value.empty()) lines.push_back(std::string(group) + "::" + name + "=" + value);
    };
    const std::string osRelease = ReadFileText("/etc/os-release");
    struct utsname un;
    const bool bUname = uname(&un) == 0;
    add("OS", "ProductName", OsReleaseValue(osRelease, "PRETTY_NAME"));
    add("OS", "CurrentVersion", OsReleaseValue(osRelease, "VERSION_ID"));
    add("OS", "CSDVersion", bUname ? un.release : "");
    add("OS", "CurrentBuildNumber", bUname ? un.version : "");
    add("Folders", "Common AppData", GetLocation(LOCATION_DIR_COMMONAPPDATA));
    add("Folders", "SystemRoot", GetLocation(LOCATION_DIR_WINDOWS));
    add("Folders", "SystemDirectory", GetLocation(LOCATION_DIR_SYSTEM));
    add("Folders", "ProgramFilesDir", GetLocation(LOCATION_DIR_PROGRAMFILES));
    add("Folders", "CommonFilesDir", GetLocation(LOCATION_DIR_COMMONFILES));
    add("Hardware", "SystemBiosDate", FirstLine(ReadFileText("/sys/class/dmi/id/bios_date")));
    const std::string biosVersion[] = {FirstLine(ReadFileText("/sys/class/dmi/id/bios_version")),
                                       FirstLine(ReadFileText("/sys/class/dmi/id/bios_vendor"))};
    // The loop stops at the first empty entry, so a missing BIOS version also hides the vendor;
    // index 0 is the version, index 1 the vendor.
    for (std::size_t i = 0; i < 2 && !biosVersion[i].empty(); ++i)
        lines.push_back("Hardware::SystemBiosVersion (" + std::to_string(i) +
                        ")=" + biosVersion[i]);
    lines.push_back(GetProcessorDescription());
    lines.push_back("PathLocation::LOCATION_FILE_MODULE=" + GetLocation(LOCATION_FILE_MODULE));
    lines.push_back("PathLocation::LOCATION_DIR_PROGRAM=" + GetLocation(LOCATION_DIR_PROGRAM));
    lines.push_back("PathLocation::LOCATION_DIR_USERVEXALDATA=" +
                    GetLocation(LOCATION_DIR_USERVEXALDATA));
    lines.push_back(":-------------------------");
    lines.push_back(":");
    return lines;
}

// The folder name is appended with no separator of its own; an empty temp location gives an empty
// result, which callers treat as no diagnostics folder.
std::string GetDiagnosticsFolder()
{
    const std::string temp = GetLocation(LOCATION_DIR_TEMP);
    return temp.empty() ? std::string() : temp + kDiagnosticsFolderName;
}

bool CreateDiagnosticsFolder()
{
    const std::string sDirectory = GetDiagnosticsFolder();
    if (sDirectory.empty()) return false;
    // Failure to make or confirm the private folder is reported through ZARN_CHECK_TEXT and
    // returned as false.
    const bool bPrivate = ZarnFile::EnsurePrivateFolder(sDirectory, true);
    ZARN_CHECK_TEXT(bPrivate, "ZarnFile::RecursiveCreateDirectory(sDirectory)");
    return bPrivate;
}

std::optional<std::time_t> GetBootTime()
{
    // Otherwise parses the "btime <seconds>" line of /proc/stat, reading digits until the first
    // non-digit; no digits or a value of zero gives no result.
    if (g_bootTimeSource) return g_bootTimeSource();
    std::istringstream in(ReadFileText("/proc/stat"));
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, 6, "btime ") != 0) continue;
        long long value = 0;
        bool bDigits = false;
        for (std::size_t i = 6; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        {
            value = value * 10 + (line[i] - '0');
            bDigits = true;
        }
        if (bDigits && value > 0) return static_cast<std::time_t>(value);
    }
    return std::nullopt;
}

std::string GetBootTimeStamp()
{
    const auto boot = GetBootTime();
    return boot ? FormatUtcStamp(*boot) : std::string();
}

std::string MakeWorkingLogPath(const std::string& moduleName)
{
    const std::string folder = GetDiagnosticsFolder();
    if (folder.empty() || moduleName.empty()) return {};
    std::string boot = GetBootTimeStamp();
    if (boot.empty()) boot = kUnknownBootStamp;
    // Builds "<folder><module>.<boot stamp>_<start stamp>_<pid>.log", the shape IsWorkingLogName
    // accepts.
    return folder + moduleName + "." + boot + "_" + FormatUtcStamp(std::time(nullptr)) + "_" +
           std::to_string(getpid()) + ".log";
}

std::string GetWorkingLogPath(const std::string& moduleName)
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    auto found = g_workingLogs.find(moduleName);
    if (found != g_workingLogs.end()) return found->second;
    const std::string path = MakeWorkingLogPath(moduleName);
    // An empty path is not cached, so a later call tries again.
    if (!path.empty()) g_workingLogs[moduleName] = path;
    return path;
}

std::string GetFinalLogPath(const std::string& moduleName)
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    auto found = g_finalLogs.find(moduleName);
    if (found != g_finalLogs.end()) return found->second;
    const std::string folder = GetDiagnosticsFolder();
    // As for working logs, an empty result is not cached.
    if (folder.empty() || moduleName.empty()) return {};
    return g_finalLogs[moduleName] = folder + moduleName + ".log";
}

std::set<std::string> ListDiagnosticLogs()
{
    std::set<std::string> logs;
    const std::string folder = GetDiagnosticsFolder();
    // Files are listed only when EnsurePrivateFolder(folder, false) succeeds; otherwise the set
    // stays empty.
    if (!folder.empty() && ZarnFile::EnsurePrivateFolder(folder, false))
        Util::FindFiles(folder + "*.log", logs);
    return logs;
}

std::set<std::string> ListModuleLogs(const std::string& moduleName)
{
    std::set<std::string> logs;
    const std::string finalLog = GetFinalLogPath(moduleName);
    for (const auto& path : ListDiagnosticLogs())
        if (!Util::EqualsNoCase(path, finalLog) &&
            Util::StartsWithNoCase(Util::GetFileName(path), moduleName))
            logs.insert(path);
    return logs;
}

// Accepts "<module>.<14 digits>_<14 digits>_<one or more digits>.log", comparing module and
// literals without case; the lambdas share the index i and run left to right, each stopping the
// chain on failure, and the last test rejects trailing text.
bool IsWorkingLogName(const std::string& name, const std::string& moduleName)
{
    if (moduleName.empty() || !Util::StartsWithNoCase(name, moduleName + ".")) return false;
    std::size_t i = moduleName.size() + 1;
    auto digits = [&](std::size_t count) -> bool
    {
        std::size_t n = 0;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && (count == 0 || n < count))
        {
            ++i;
            ++n;
        }
        // digits(14) reads at most 14 digits and needs exactly 14; digits(0) reads any number and
        // needs at least one.
        return count == 0 ? n > 0 : n == count;
    };
    auto literal = [&](const char* text) -> bool
    {
        const std::string t = text;
        if (!Util::EqualsNoCase(name.substr(i, t.size()), t)) return false;
        i += t.size();
        return true;
    };
    return digits(14) && literal("_") && digits(14) && literal("_") && digits(0) &&
           literal(".log") && i == name.size();
}

void DeleteEarlierBootLogs()
{
    const std::string boot = GetBootTimeStamp();
    if (boot.empty()) return; // an unknown boot must not remove the logs of any boot
    const std::string module = ModuleName();
    const std::string prefix = module + "." + boot;
    // Deletes working logs of this module whose name does not start with "<module>.<current
    // boot>", so logs of the current boot, including those of other processes, are kept while
    // earlier boots' logs and those named with kUnknownBootStamp go.
    for (const auto& sLogPath : ListModuleLogs(module))
    {
        const std::string name = Util::GetFileName(sLogPath);
        if (IsWorkingLogName(name, module) && !Util::StartsWithNoCase(name, prefix))
            ZARN_CHECK_TEXT(unlink(sLogPath.c_str()) == 0, "::DeleteFile(sLogPath)");
    }
}

void FinaliseLog()
{
    const std::string sWorkingLog = GetLocation(LOCATION_FILE_WORKINGLOG);
    const std::string sFinalLog = GetLocation(LOCATION_FILE_FINALLOG);
    // Nothing is done when either path is unknown or no working log exists.
    if (sWorkingLog.empty() || sFinalLog.empty() || !ZarnFile::FileExists(sWorkingLog)) return;
    if (!ZarnFile::EnsurePrivateFolder(GetDiagnosticsFolder(), false)) return;
    // The final log is removed first so that the rename replaces it.
    if (ZarnFile::FileExists(sFinalLog))
        ZARN_CHECK_TEXT(unlink(sFinalLog.c_str()) == 0, "::DeleteFile(sFinalLog)");
    ZARN_CHECK_TEXT(rename(sWorkingLog.c_str(), sFinalLog.c_str()) == 0,
                    "::MoveFile(sWorkingLog, sFinalLog)");
}

void StartDiagnostics()
{
    try
    {
        const std::string log = GetLocation(LOCATION_FILE_LOG);
        // Removes the previous log so that this run's first line writes a new header.
        if (!log.empty() && ZarnFile::FileExists(log)) unlink(log.c_str());
        if (!G_pConsole) G_pConsole = std::make_unique<CGUIConsole>();
        Detail::SetConsoleOutput(true);
        Detail::SetLogFileOutput(true);
        EnableAssertions();
        // Earlier boots' logs are pruned only when logs are finalised.
        if (AreLogsFinalised()) DeleteEarlierBootLogs();
    }
    catch (...)
    {
        // Diagnostics never end the program.
    }
}

void StopDiagnostics()
{
    try
    {
        G_pConsole.reset();
        // Log output is turned off before the rename so that no later line is appended to the log
        // being renamed.
        Detail::SetLogFileOutput(false);
        if (AreLogsFinalised()) FinaliseLog();
    }
    catch (...)
    {
    }
}

// Assertion reports.

bool CStackWalker::SymbolsAvailable()
{
    // Symbols count as available when "<basename>.debug" exists beside the module or the module
    // has a .debug_info section; without them the walker keeps no lines.
    const std::string module = GetLocation(LOCATION_FILE_MODULE);
    if (module.empty()) return false;
    const std::string symbols =
        Util::GetFolderOfPath(module) + Util::GetFileBaseName(module) + ".debug";
    return ZarnFile::FileExists(symbols) || HasElfSection(module, ".debug_info");
}

CStackWalker::CStackWalker()
{
    if (!SymbolsAvailable()) return;
    // The trace is taken inside the constructor, so its first frames are the walker's own; each
    // line is numbered "N# " and trimmed of trailing whitespace.
    const boost::stacktrace::stacktrace trace;
    std::size_t index = 0;
    for (const auto& frame : trace)
    {
        std::string line = std::to_string(index++) + "# " + boost::stacktrace::to_string(frame);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        m_vLines.push_back(line);
    }
}

std::vector<std::string> CStackWalker::GetLines(std::size_t count) const
{
    // Returns at most the first count frames, or all of them when fewer.
    if (m_vLines.size() <= count) return m_vLines;
    return std::vector<std::string>(m_vLines.begin(), m_vLines.begin() + static_cast<long>(count));
}

void ReportAssertion(const std::string& file, int line, const std::string& expression)
{
    Detail::ReentryGuard guard;
    try
    {
        std::string stack;
        {
            // The walker lives in its own scope so its frames are released before the message is
            // shown.
            const CStackWalker walker;
            stack = Util::JoinLines(walker.GetLines(50), '\n');
        }
        const std::string title = Util::GetFileBaseName(GetLocation(LOCATION_FILE_MODULE));
        const std::string oneLine = file + "(" + std::to_string(line) + "): Assertion in \"" +
                                    title + "\" (" + expression + ").\n";
        const std::string detailed = "Module : <" + title + ">\nAssertion : <" + expression +
                                     ">\nFile : <" + file + ">\nLine : " + std::to_string(line) +
                                     "\n\n" + stack;
        // The message is shown before the lines are written to diagnostics; any exception is
        // swallowed.
        ShowMessage("Assertion Failure: " + title, detailed, MessageKind::Error);
        OutputDiagnostic(oneLine);
        OutputDiagnostic(stack);
    }
    catch (...)
    {
    }
}

namespace Detail
{
// Clears the console, both path caches and any test boot-time source; the output switches are left
// as they are.
void ResetDiagnostics()
{
    G_pConsole.reset();
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_workingLogs.clear();
        g_finalLogs.clear();
    }
    g_bootTimeSource = nullptr;
}
} // namespace Detail

namespace Testing
{
void SetBootTimeSource(std::function<std::optional<std::time_t>()> source)
{
    // An empty source restores reading /proc/stat; the path caches keep their old paths until
    // ResetLogPathCaches clears them.
    g_bootTimeSource = std::move(source);
}

void ResetLogPathCaches()
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    g_workingLogs.clear();
    g_finalLogs.clear();
}
} // namespace Testing
} // namespace Zarn

#pragma once
#include <cstdarg>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Zarn
{
// Diagnostics output: one time-stamped line to the console and the working log.
// Never throws.
void OutputDiagnostic(const std::string& text);
void OutputDiagnosticF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void StartDiagnostics();
void StopDiagnostics();
void AppendToLog(const std::string& logPath, const std::string& text);
std::vector<std::string> GetDiagnosticsHeader();
std::string GetProcessorDescription();
// The temporary folder + "Vexal Diagnostics/"; "" when there is no temporary folder.
std::string GetDiagnosticsFolder();
// Creates the folder (mode 0700) when missing; true when it is a private folder of ours.
bool CreateDiagnosticsFolder();
std::string MakeWorkingLogPath(const std::string& moduleName);
std::string GetWorkingLogPath(const std::string& moduleName);
std::string GetFinalLogPath(const std::string& moduleName);
// The boot time; nothing when it cannot be read.
std::optional<std::time_t> GetBootTime();
// "%Y%m%d%H%M%S" in UTC; "" when the boot time is unknown.
std::string GetBootTimeStamp();
std::set<std::string> ListDiagnosticLogs();
std::set<std::string> ListModuleLogs(const std::string& moduleName);
// True for "<module>.<14 digits>_<14 digits>_<pid>.log" (ignoring case).
bool IsWorkingLogName(const std::string& fileName, const std::string& moduleName);
void DeleteEarlierBootLogs();
void FinaliseLog();

// The time-stamped line for a text ("[hh:mm:ss] text").
std::string MakeDiagnosticLine(const std::string& text);

// Assertion reports.
void ReportAssertion(const std::string& file, int line, const std::string& expression);

// The stack of the current thread, one text per frame.
class CStackWalker
{
public:
    CStackWalker();
    virtual ~CStackWalker() = default;
    std::vector<std::string> GetLines(std::size_t count) const;
    // The program's symbols are available (a "<module>.debug" file beside the program, or
    // debugging information in the program itself).
    static bool SymbolsAvailable();

private:
    std::vector<std::string> m_vLines;
};
} // namespace Zarn

namespace Zarn
{
// The processor line from the text of /proc/cpuinfo ("" when a fact is missing).
std::string ProcessorDescriptionFrom(const std::string& cpuinfoText);
} // namespace Zarn

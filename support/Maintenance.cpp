/*
 * Holds the library's process-wide state: start-up and shutdown, switches for assertions and
 * output, the crash handler, the installation identification and the user interface hooks.
 * InitialiseLibrary stores the name and module, optionally creates the crash handler, loads the
 * version block, and starts diagnostics for prerelease builds or when DebugStartup is set.
 * UninitialiseLibrary drops the handler, stops diagnostics and releases the version block,
 * identification, name and handle. Hooks are merged over headless defaults under a mutex and
 * filled on first use. A thread-local depth stops a failed check from reporting again while a
 * report is being made.
 */
#include "support/Maintenance.h"

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"
#include "support/Registry.h"
#include "support/Testing.h"
#include "support/UiHooks.h"
#include "support/VersionBlock.h"
#include "support/ZarnInstallationIdentification.h"
#include "support/private/State.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace Zarn
{
namespace
{
std::string G_sApplicationName;
ModuleHandle G_hCurrentModule = nullptr;
bool G_bLibraryInitialised = false;
// Stays off until EnableAssertions; CheckFailed reports nothing while it is off.
std::atomic<bool> G_bAssertionsEnabled{false};
std::atomic<bool> G_bConsoleOutput{false};
std::atomic<bool> G_bLogFileOutput{false};
// Defaults to true; InitialiseLibrary sets it from its argument before diagnostics start.
std::atomic<bool> G_bFinaliseLogs{true};
std::shared_ptr<CMiniDumper> G_pMiniDumper;
std::shared_ptr<Installation::CIdentification> G_pIdentification;
// Guards G_pIdentification, which GetIdentification builds on demand and shutdown or reset
// releases.
std::mutex G_identificationLock;
std::atomic<int> G_iRunMode{RUNMODE_INTERACTIVE};

std::mutex G_hooksLock;
UiHooks G_hooks;
// Stays false until the hooks are first read or set; GetUiHooks then fills them with the defaults.
bool G_bHooksSet = false;

// Per-thread count of live ReentryGuard objects; while it is above zero, a failed check is only
// printed.
thread_local int t_iReentryDepth = 0;

// Only the address of this byte is used, as the program's module handle; it is fixed and non-null
// for the life of the process.
const char G_cProgramMarker = 0;

// Builds the headless hooks: messages go to standard error, the console always reports open and
// writes straight to standard output, and folders open through an external opener.
UiHooks DefaultHooks()
{
    UiHooks h;
    h.messageBox = HeadlessMessageBox;
    h.consoleOpen = [] { return true; };
    h.consoleClose = [] {};
    h.consoleWrite = [](const std::string& text)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    };
    h.openFolder = HeadlessOpenFolder;
    return h;
}

// Reads a boolean value under the user's Software\company\product key; a missing key, a missing
// value or a failed query all give false.
bool ReadStartupSwitch(const std::string& company, const std::string& product,
                       const char* valueName)
{
    Registry::Key key;
    bool bOn = false;
    if (Registry::OpenKey(Registry::HKEY_CURRENT_USER, "Software\\" + company + "\\" + product, key,
                          false))
    {
        if (!Registry::QueryBool(key, valueName, bOn)) bOn = false;
        ZARN_CHECK_TEXT(Registry::CloseKey(key), "::RegCloseKey(hkRegistryKey) == ERROR_SUCCESS");
    }
    return bOn;
}
} // namespace

namespace Detail
{
// Counts nesting per thread; CheckFailed reads the depth so it never reports from within a report.
ReentryGuard::ReentryGuard()
{
    ++t_iReentryDepth;
}
ReentryGuard::~ReentryGuard()
{
    --t_iReentryDepth;
}
int ReentryGuard::Depth()
{
    return t_iReentryDepth;
}

void SetConsoleOutput(bool bOn)
{
    G_bConsoleOutput = bOn;
}
void SetLogFileOutput(bool bOn)
{
    G_bLogFileOutput = bOn;
}

// Does nothing until assertions are enabled. Inside a report it prints one line to standard error
// instead, because a second report could recurse. Otherwise it reports and, when a tracer is
// attached, raises SIGTRAP so the debugger stops at the failure.
void CheckFailed(const char* file, int line, const char* expressionText)
{
    if (!G_bAssertionsEnabled) return;
    if (ReentryGuard::Depth() > 0)
    {
        // A check failed while a report or a log line was being made: no second report.
        std::fprintf(stderr, "%s(%d): Assertion (%s) during a diagnostics report.\n", file, line,
                     expressionText);
        return;
    }
    ReportAssertion(file, line, expressionText);
    if (IsDebuggerAttached()) std::raise(SIGTRAP);
}
} // namespace Detail

ModuleHandle GetProgramModuleHandle()
{
    return &G_cProgramMarker;
}

bool InitialiseLibrary(const std::string& applicationName, ModuleHandle module, bool bMiniDumper,
                       bool bFinaliseLogs)
{
    // Read before anything is stored, so a second call can be recognised and leaves the first
    // call's state untouched.
    const bool bSecondCall = G_bLibraryInitialised;
    ZARN_CHECK_TEXT(!bSecondCall, "!G_bLibraryInitialised");
    ZARN_CHECK_TEXT(!applicationName.empty(), "!CString(sApplicationName).IsEmpty()");
    if (bSecondCall)
    {
        // Already on: installing the crash handler or starting the diagnostics again would
        // chain the handler to itself.
        return IsAssertStartupSet();
    }

    G_sApplicationName = applicationName;
    G_hCurrentModule = module;
    G_bLibraryInitialised = true;
    // Stored before the diagnostics start, so that it also governs the start's clean-up.
    SetFinaliseLogs(bFinaliseLogs);

    if (bMiniDumper) CreateMiniDumper();

    // A failed version load is checked but does not stop start-up; diagnostics then start only
    // when DebugStartup is set.
    const bool bVersion = CVersionBlock::initialise();
    ZARN_CHECK_TEXT(bVersion, "Zarn::CVersionBlock::initialise()");

    try
    {
        if ((bVersion && CVersionBlock::isPrerelease()) || IsDebugStartupSet()) StartDiagnostics();
    }
    catch (...)
    {
        // Diagnostics never end the program.
    }

    // The AssertStartup switch is read afresh here, and once on, assertions stay enabled for the
    // rest of the run.
    const bool bAssertStartup = IsAssertStartupSet();
    if (bAssertStartup) EnableAssertions();
    return bAssertStartup;
}

void UninitialiseLibrary()
{
    ZARN_CHECK_TEXT(G_hCurrentModule != nullptr, "G_hCurrentModule != NULL");
    ZARN_CHECK_TEXT(G_bLibraryInitialised, "G_bLibraryInitialised");
    ZARN_CHECK_TEXT(!G_sApplicationName.empty(), "!G_sApplicationName.IsEmpty()");

    // Dropping the dumper removes the crash handler before diagnostics stop.
    G_pMiniDumper.reset();
    try
    {
        StopDiagnostics();
    }
    catch (...)
    {
    }
    // Only an initialised version block is released, since the load at start-up may have failed.
    if (CVersionBlock::isInitialised()) CVersionBlock::uninitialise();
    {
        std::lock_guard<std::mutex> lock(G_identificationLock);
        G_pIdentification.reset();
    }
    G_sApplicationName.clear();
    G_hCurrentModule = nullptr;
    G_bLibraryInitialised = false;
}

bool IsLibraryInitialised()
{
    return G_bLibraryInitialised;
}
const std::string& GetApplicationName()
{
    return G_sApplicationName;
}

// Checks that the library is on, but returns the stored handle either way (null when it is off).
// It is returned by reference, so a caller can change the stored handle.
ModuleHandle& GetCurrentModule()
{
    ZARN_CHECK_TEXT(G_bLibraryInitialised, "G_bLibraryInitialised");
    return G_hCurrentModule;
}

void CreateMiniDumper()
{
    G_pMiniDumper.reset(); // the earlier handler goes first, so the new one chains past it
    G_pMiniDumper = std::make_shared<CMiniDumper>();
}

void EnableAssertions()
{
    G_bAssertionsEnabled = true;
}
bool AreAssertionsEnabled()
{
    return G_bAssertionsEnabled;
}
bool IsConsoleOutputOn()
{
    return G_bConsoleOutput;
}
bool IsLogFileOutputOn()
{
    return G_bLogFileOutput;
}
void SetFinaliseLogs(bool bFinaliseLogs)
{
    G_bFinaliseLogs = bFinaliseLogs;
}
bool AreLogsFinalised()
{
    return G_bFinaliseLogs;
}

// Finds the first line starting with "TracerPid:", skips spaces and tabs, and reads the decimal
// digits that follow. For example, "TracerPid:\t4321" gives 4321. A missing line or missing digits
// give 0.
long TracerPidFromStatus(const std::string& statusText)
{
    std::istringstream in(statusText);
    std::string line;
    while (std::getline(in, line))
    {
        static const std::string kTag = "TracerPid:";
        if (line.compare(0, kTag.size(), kTag) == 0)
        {
            long pid = 0;
            std::size_t i = kTag.size();
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
                pid = pid * 10 + (line[i] - '0');
            return pid;
        }
    }
    return 0;
}

// A non-zero tracer id means another process, such as a debugger, is tracing this one; an
// unreadable status file gives false.
bool IsDebuggerAttached()
{
    std::ifstream in("/proc/self/status");
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    return TracerPidFromStatus(text.str()) != 0;
}

bool ReadAssertStartup(const std::string& company, const std::string& product)
{
    return ReadStartupSwitch(company, product, "AssertStartup");
}

bool ReadDebugStartup(const std::string& company, const std::string& product)
{
    return ReadStartupSwitch(company, product, "DebugStartup");
}

// Reads the switch on each call, using the company and product names that Util supplies.
bool IsAssertStartupSet()
{
    return ReadAssertStartup(Util::GetCompanyName(), Util::GetProductName());
}
bool IsDebugStartupSet()
{
    return ReadDebugStartup(Util::GetCompanyName(), Util::GetProductName());
}

namespace Installation
{
// The first call's path builds the object under the lock; later paths are ignored until the object
// is released by shutdown or reset.
std::shared_ptr<CIdentification> GetIdentification(const std::string& modulePath)
{
    std::lock_guard<std::mutex> lock(G_identificationLock);
    if (!G_pIdentification) G_pIdentification = std::make_shared<CIdentification>(modulePath);
    return G_pIdentification;
}

std::string GetProductName(const std::string& modulePath)
{
    auto identification = GetIdentification(modulePath);
    return identification->isValid() ? identification->getProductName() : std::string();
}
} // namespace Installation

// Hooks and run mode.

MessageAnswer HeadlessMessageBox(const std::string& caption, const std::string& text,
                                 MessageKind kind)
{
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return kind == MessageKind::YesNoQuestion ? MessageAnswer::No : MessageAnswer::Ok;
}

// Accepts only absolute folders. The first opener found executable at one of the fixed paths is
// started and its result returned; false when none is found.
bool HeadlessOpenFolder(const std::string& folder)
{
    static const char* const kOpeners[] = {"/usr/bin/xdg-open", "/bin/xdg-open"};
    if (folder.empty() || folder[0] != '/') return false;
    for (const char* opener : kOpeners)
    {
        if (access(opener, X_OK) == 0)
            return Util::executeApplication({opener, folder}, {}, false, true, nullptr);
    }
    return false;
}

// Each empty hook in the argument keeps its default, so a caller can replace only some of them.
// The merged set replaces any earlier set rather than adding to it.
void SetUiHooks(const UiHooks& hooks)
{
    std::lock_guard<std::mutex> lock(G_hooksLock);
    UiHooks merged = DefaultHooks();
    if (hooks.messageBox) merged.messageBox = hooks.messageBox;
    if (hooks.consoleOpen) merged.consoleOpen = hooks.consoleOpen;
    if (hooks.consoleClose) merged.consoleClose = hooks.consoleClose;
    if (hooks.consoleWrite) merged.consoleWrite = hooks.consoleWrite;
    if (hooks.openFolder) merged.openFolder = hooks.openFolder;
    G_hooks = merged;
    G_bHooksSet = true;
}

void ResetUiHooks()
{
    std::lock_guard<std::mutex> lock(G_hooksLock);
    G_hooks = DefaultHooks();
    G_bHooksSet = true;
}

// Fills the defaults on first use, so the hooks read afterwards hold at least the default
// functions.
const UiHooks& GetUiHooks()
{
    std::lock_guard<std::mutex> lock(G_hooksLock);
    if (!G_bHooksSet)
    {
        G_hooks = DefaultHooks();
        G_bHooksSet = true;
    }
    return G_hooks;
}

void SetRunMode(int runMode)
{
    G_iRunMode = runMode;
}
int GetRunMode()
{
    return G_iRunMode;
}

// Batch and automation runs never use the hooked message box. The headless one prints the text and
// answers No to a yes/no question and Ok otherwise.
MessageAnswer ShowMessage(const std::string& caption, const std::string& text, MessageKind kind)
{
    const int mode = GetRunMode();
    if (mode == RUNMODE_BATCH || mode == RUNMODE_AUTOMATION)
        return HeadlessMessageBox(caption, text, kind);
    return GetUiHooks().messageBox(caption, text, kind);
}

namespace Testing
{
// Returns every piece of library state to its start value, without the checks UninitialiseLibrary
// makes, so a test can start again from any state, even a half-initialised one. The crash handler
// is removed first.
void ResetLibrary()
{
    Detail::RemoveCrashHandler();
    G_pMiniDumper.reset();
    Detail::ResetDiagnostics();
    Detail::ResetVersionBlock();
    Detail::ResetRedirections();
    Detail::ResetLocator();
    {
        std::lock_guard<std::mutex> lock(G_identificationLock);
        G_pIdentification.reset();
    }
    G_sApplicationName.clear();
    G_hCurrentModule = nullptr;
    G_bLibraryInitialised = false;
    G_bAssertionsEnabled = false;
    G_bConsoleOutput = false;
    G_bLogFileOutput = false;
    G_bFinaliseLogs = true;
    G_iRunMode = RUNMODE_INTERACTIVE;
    ResetUiHooks();
}
} // namespace Testing
} // namespace Zarn

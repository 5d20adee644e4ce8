#pragma once
#include <string>

namespace Zarn
{
// The sender program's file name, looked for beside the program, then in the maker's
// common files folder.
constexpr const char* kCrashSenderName = "vexal-crash-sender";

// The crash handler: handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an
// alternate stack and a terminate handler. A crash writes a text report (mode 0600) to
// "<diagnostics folder><file version>_<title>.dmp" with async-signal-safe calls only, then
// starts the sender with the program's path as its one argument (or writes a notice to
// standard error), chains to the previous handler and ends the process by the signal.
// When the environment variable named by kCrashLineVariable holds a value at construction
// (the project's test stages set it), a crash first writes one line to standard error,
//   CRASH: <title> (process <pid>) died by signal <n> (<name>)
// the line by which a test stage tells a crash of a program that a test started, also one
// whose death the test itself does not see (a server started by the session bus).
constexpr const char* kCrashLineVariable = "XEB_CRASH_LINE";
// The crash-reporting switch: while it is off a crash still leaves its report in the
// diagnostics folder, but the sender is not started (the notice goes to standard error).
// On at start.
void EnableCrashReports(bool on);
bool AreCrashReportsEnabled();

class CMiniDumper
{
public:
    CMiniDumper();
    virtual ~CMiniDumper();
    CMiniDumper(const CMiniDumper&) = delete;
    CMiniDumper& operator=(const CMiniDumper&) = delete;

    static std::string MakeDumpPath(const std::string& executable);
    static const std::string& GetExecutable();
    static const std::string& GetTitle();
    static const std::string& GetDumpPath();
    static const std::string& GetSenderPath();
    static const std::string& GetExec();
    static bool IsInstalled();
};
} // namespace Zarn

/*
 * Forks a child that installs the crash handler through InitialiseLibrary and then dies in a
 * chosen way, and inspects what is left behind. The checks cover the report file in the
 * diagnostics folder, its mode and contents, and the notice and optional crash line on the child's
 * standard error. They also check the start of a sender script placed in the program folder.
 * RunChild gives each crash its own process and redirects its errors to a file. PlaceSender and
 * WaitForSender watch whether the handler ran the sender and with which arguments. Further tests
 * check that uninitialising restores the earlier signal handlers, and that world-writable senders
 * and linked diagnostics folders are refused.
 */
#include "SupportFixture.h"

#include "support/Maintenance.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Zarn;

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// True under AddressSanitizer, whether GCC or Clang reports it. The tests then skip checking the
// signal the child died of, because the sanitizer's runtime may end the child in its own way.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class CrashTest : public SupportTest
{
protected:
    // The file the sender script writes: its argument count, then each argument on its own line.
    fs::path senderOut;

    void SetUp() override
    {
        SupportTest::SetUp();
        senderOut = root / "sender.txt";
    }

    void PlaceSender()
    {
        // The script is named kCrashSenderName and placed in the program folder, where the handler
        // looks for it.
        const fs::path sender = program / kCrashSenderName;
        // The script writes to a ".tmp" file and then renames it, so WaitForSender never reads a
        // half-written file.
        WriteAll(sender, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                             senderOut.string() + ".tmp\"; mv \"" + senderOut.string() +
                             ".tmp\" \"" + senderOut.string() + "\"\n");
        // Mode 0700, owner only. The ASenderThatOthersMayChangeIsNotRun test opens it to everyone
        // to show that the handler then refuses it.
        fs::permissions(sender, fs::perms::owner_all, fs::perm_options::replace);
    }

    // Runs the body in a child with the crash handler installed; returns the wait status.
    // The child's error output goes to ChildErrors(), never to the test's own: what the
    // handler writes there on the crash a test makes on purpose (the notice, the crash line
    // a test stage reads, a sanitized runtime's report of the fault) is no finding of the
    // run. The crash line is asked for only where a test says so, whatever the stage set.
    template <typename Body> int RunChild(Body body, bool tellCrash = false)
    {
        // Flushing first keeps buffered output from being written twice, once by the parent and
        // once by the child's copy of the buffer.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0)
        {
            // The errors file is truncated for each child, so ChildErrors shows only the latest
            // child's output.
            const int errors = open(ErrorsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (errors >= 0) dup2(errors, STDERR_FILENO);
            // The crash-line variable is set or cleared explicitly, so whatever the surrounding
            // test stage exported has no effect.
            if (tellCrash)
                setenv(kCrashLineVariable, "1", 1);
            else
                unsetenv(kCrashLineVariable);
            InitialiseLibrary("Xeb", GetProgramModuleHandle(), true, true);
            // Nothing may return into the test framework from the child.
            [&]() noexcept { body(); }();
            // _exit skips atexit handlers and the test framework's state copied from the parent.
            _exit(0);
        }
        // Kept so the expected crash line can name the child's process id.
        childPid = pid;
        int status = 0;
        // The sender may still be running after the child is reaped, so sender output is polled
        // for separately.
        waitpid(pid, &status, 0);
        return status;
    }

    fs::path ErrorsPath() const { return root / "child-errors.txt"; }
    std::string ChildErrors() const { return ReadAll(ErrorsPath()); }
    pid_t childPid = 0;

    fs::path DumpPath() const { return DiagnosticsFolder() / "1.2.3.4_xeb.dmp"; }

    std::string WaitForSender()
    {
        // Polls up to 500 times at 10 ms, about 5 seconds, because the sender runs apart from the
        // dead child.
        for (int i = 0; i < 500 && !fs::exists(senderOut); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadAll(senderOut);
    }
};

// A real fault, also in sanitized builds (which would otherwise stop at the null store).
__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void Crash()
{
    // The volatile pointer keeps the compiler from dropping or folding the store through null.
    volatile int* volatile p = nullptr;
    *p = 42;
}
} // namespace

TEST_F(CrashTest, NullDereferenceLeavesAPrivateReportAndStartsTheSender)
{
    PlaceSender();
    const int status = RunChild([] { Crash(); });
    // A sanitized child may be ended by the sanitizer runtime rather than by the signal, so only
    // plain builds check how it died.
    if (!kSanitized)
    {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    }
    ASSERT_TRUE(fs::exists(DumpPath()));
    struct stat st;
    ASSERT_EQ(stat(DumpPath().c_str(), &st), 0);
    // The report is private to the owner: mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string report = ReadAll(DumpPath());
    EXPECT_NE(report.find("Signal: 11 (SIGSEGV)"), std::string::npos);
    EXPECT_NE(report.find("Fault address: 0x0000000000000000"), std::string::npos);
    EXPECT_NE(report.find("Program: " + module.string()), std::string::npos);
    EXPECT_NE(report.find(" #0 0x"), std::string::npos);
    EXPECT_NE(report.find("Maps:\n"), std::string::npos);
    EXPECT_NE(report.find("[stack]"), std::string::npos);
    // The sender gets exactly one argument, the module path, so it prints "1" and then that path.
    EXPECT_EQ(WaitForSender(), "1\n" + module.string() + "\n");
}

TEST_F(CrashTest, UncaughtExceptionGivesOneReport)
{
    const int status = RunChild([] { throw std::runtime_error("boom at start"); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const std::string report = ReadAll(DumpPath());
    EXPECT_NE(report.find("Signal: 6 (SIGABRT)"), std::string::npos);
    EXPECT_NE(report.find("Exception: std::runtime_error: boom at start"), std::string::npos);
    // Equal first and last positions mean the heading appears at most once, even though terminate
    // and SIGABRT both pass through the handler.
    EXPECT_EQ(report.find("Crash report"), report.rfind("Crash report")); // one report
}

TEST_F(CrashTest, ASecondCrashReplacesTheReportAndWithoutSenderANoticeIsWritten)
{
    fs::create_directories(DiagnosticsFolder());
    fs::permissions(DiagnosticsFolder(), fs::perms::owner_all, fs::perm_options::replace);
    // A 100000-byte file stands in for an earlier report.
    WriteAll(DumpPath(), std::string(100000, 'o'));
    const int status = RunChild([] { std::abort(); });
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string report = ReadAll(DumpPath());
    // No run of 51 'o' characters is left, so the old file was replaced rather than partly
    // overwritten or appended to.
    EXPECT_EQ(report.find('o' + std::string(50, 'o')), std::string::npos);
    EXPECT_NE(report.find("SIGABRT"), std::string::npos);
    // PlaceSender was not called, so there is no sender to run and only the notice is expected.
    EXPECT_FALSE(fs::exists(senderOut));
    // With no crash line asked for, the child's error output is exactly the three-line notice.
    EXPECT_EQ(ChildErrors(),
              "An error occurred in \"xeb\"\nand a diagnostic file has been saved to\n\"" +
                  DumpPath().string() + "\"\n");
}

// The line by which a test stage tells a crash of a program that a test started: written
// first, on a line of its own, and only where the stage asks for it; the notice follows
// either way.
TEST_F(CrashTest, TheCrashLineIsWrittenOnlyWhenAskedFor)
{
    // Each case gives a way to crash together with the signal number and name expected in the
    // crash line.
    struct Case
    {
        const char* name;
        int signal;
        const char* signalName;
        void (*body)();
    };
    const Case cases[] = {
        {"a null dereference", SIGSEGV, "SIGSEGV", [] { Crash(); }},
        {"an uncaught exception", SIGABRT, "SIGABRT", [] { throw std::runtime_error("boom"); }},
    };
    const std::string notice =
        "An error occurred in \"xeb\"\nand a diagnostic file has been saved to\n\"" +
        DumpPath().string() + "\"\n";
    for (const Case& c : cases)
        for (const bool tell : {false, true})
        {
            const int status = RunChild(c.body, tell);
            if (!kSanitized)
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
            const std::string errors = ChildErrors();
            if (tell)
            {
                // The line starts with a line end, so it stands on a line of its own even after
                // partial output.
                const std::string line = "\nCRASH: xeb (process " + std::to_string(childPid) +
                                         ") died by signal " + std::to_string(c.signal) + " (" +
                                         c.signalName + ")\n";
                // rfind(x, 0) == 0 is a starts-with test: the crash line comes first and the
                // notice directly after it.
                EXPECT_EQ(errors.rfind(line + notice, 0), 0u) << c.name << ":\n" << errors;
            }
            else
            {
                // Without the variable there is no crash line at all, and the notice still opens
                // the output.
                EXPECT_EQ(errors.find("CRASH"), std::string::npos) << c.name << ":\n" << errors;
                EXPECT_EQ(errors.rfind(notice, 0), 0u) << c.name << ":\n" << errors;
            }
        }
}

TEST_F(CrashTest, TheCrashReportSwitchDecidesWhetherTheSenderRuns)
{
    for (const bool on : {false, true})
    {
        PlaceSender();
        std::error_code ec;
        fs::remove(senderOut, ec);
        fs::remove(DumpPath(), ec);
        // The switch is flipped inside the child after InitialiseLibrary, so only that child's
        // handler sees it.
        RunChild(
            [on]
            {
                EnableCrashReports(on);
                Crash();
            });
        // Either way the report is left in the diagnostics folder.
        EXPECT_TRUE(fs::exists(DumpPath())) << on;
        if (on)
            EXPECT_EQ(WaitForSender(), "1\n" + module.string() + "\n");
        else
        {
            // The sender would run apart from the child, so the test waits 300 ms before
            // concluding that it never started.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_FALSE(fs::exists(senderOut)) << "the sender ran with crash reports off";
        }
    }
    // Leaves crash reports on for any later test in this process.
    EnableCrashReports(true);
}

TEST_F(CrashTest, WithoutVersionTheReportIsNamedUnknownVersion)
{
    // Overwriting the module with text that holds no version makes the report name fall back to
    // UnknownVersion.
    WriteAll(module, "no version here\n");
    RunChild([] { Crash(); });
    EXPECT_TRUE(fs::exists(DiagnosticsFolder() / "UnknownVersion_xeb.dmp"));
}

TEST_F(CrashTest, UninitialiseRestoresThePreviousHandlers)
{
    // Records the current handlers for the five signals the handler takes over, along with the
    // terminate handler.
    struct sigaction before[5];
    const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    for (int i = 0; i < 5; ++i)
        sigaction(signals[i], nullptr, &before[i]);
    const std::terminate_handler terminateBefore = std::get_terminate();

    InitialiseLibrary("Xeb", GetProgramModuleHandle(), true, true);
    struct sigaction during;
    sigaction(SIGSEGV, nullptr, &during);
    // SA_ONSTACK runs the handler on an alternate signal stack, so a fault caused by an exhausted
    // stack can still be handled.
    EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
    UninitialiseLibrary();

    for (int i = 0; i < 5; ++i)
    {
        struct sigaction after;
        sigaction(signals[i], nullptr, &after);
        // sa_handler and sa_sigaction may share storage, so the field compared is chosen by
        // SA_SIGINFO.
        EXPECT_EQ(after.sa_flags & SA_SIGINFO, before[i].sa_flags & SA_SIGINFO) << signals[i];
        if (after.sa_flags & SA_SIGINFO)
            EXPECT_EQ(after.sa_sigaction, before[i].sa_sigaction) << signals[i];
        else
            EXPECT_EQ(after.sa_handler, before[i].sa_handler) << signals[i];
    }
    EXPECT_EQ(std::get_terminate(), terminateBefore);
}

TEST_F(CrashTest, DumpPathAndSenderCommand)
{
    PlaceSender();
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), true, true);
    // The dump path is the same one the crash tests read back.
    EXPECT_EQ(CMiniDumper::GetDumpPath(), DumpPath().string());
    EXPECT_EQ(CMiniDumper::GetSenderPath(), (program / kCrashSenderName).string());
    // The command is the sender path, a space, and the module path in double quotes.
    EXPECT_EQ(CMiniDumper::GetExec(),
              (program / kCrashSenderName).string() + " \"" + module.string() + "\"");
}

TEST_F(CrashTest, ASenderThatOthersMayChangeIsNotRun)
{
    PlaceSender();
    // Opening the sender to everyone (mode 0777) makes the handler skip it.
    fs::permissions(program / kCrashSenderName, fs::perms::all, fs::perm_options::replace);
    RunChild([] { std::abort(); });
    EXPECT_TRUE(fs::exists(DumpPath()));
    // Waits 200 ms for a sender that should never start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(senderOut));
}

TEST_F(CrashTest, ALinkInPlaceOfTheDiagnosticsFolderGetsNoReport)
{
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
    fs::remove_all(DiagnosticsFolder());
    fs::create_directories(DiagnosticsFolder().parent_path());
    // The diagnostics folder is replaced by a link to another folder before the crash.
    fs::create_directory_symlink(elsewhere, DiagnosticsFolder());
    RunChild([] { std::abort(); });
    // The report must not be written through the link.
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "the report went through the link";
}

// Runs a command as the reaper of every process it leaves behind, so that a test sees the
// death of a program that no test waits for, however late it comes: the server that the
// session bus started is orphaned once the bus has started it, and ends on its own, after
// its last client, while the test or its bus session goes on or has ended.
//
//   test_reaper <command> [arguments...]
//
// Each process left behind (every descendant whose parent ended before it) becomes this
// program's child. One that dies by a crash signal (a fault, an abort, a trap) is told on
// the error output, on a line of its own, as the line the test stages read as a crash:
//   CRASH: <name> (process <pid>), left behind by the test, died by signal <n> (<name>)
// After the command has ended, the processes it left behind are waited for up to ten
// seconds (a server ends once its bus has gone).
// Exit status: the command's; 128 + the signal when the command died by one, or, when it
// did not, when a process it left behind died by a crash signal (the first such signal).
// Run it through tests/tools/passes_signal.sh, which turns such a status into the death
// by that signal that the test stages read.

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

pid_t g_command = 0;
volatile sig_atomic_t g_timedOut = 0;

// A signal that ends a program that crashed, not one that was told to stop.
bool IsCrash(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGSYS:
    case SIGTRAP:
        return true;
    default:
        return false;
    }
}

// The program's name, read while the process is still there to be reaped.
std::string NameOf(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? std::string("a process") : name;
}

void PassOn(int sig)
{
    if (g_command > 0) kill(g_command, sig);
}

void OnAlarm(int)
{
    g_timedOut = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: test_reaper <command> [arguments...]\n");
        return 64;
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
    {
        std::fprintf(stderr, "test_reaper: cannot reap what the command leaves behind: %s\n",
                     std::strerror(errno));
        return 70;
    }
    g_command = fork();
    if (g_command < 0)
    {
        std::fprintf(stderr, "test_reaper: cannot start %s: %s\n", argv[1], std::strerror(errno));
        return 70;
    }
    if (g_command == 0)
    {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "test_reaper: cannot start %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    // A test stopped from outside stops the command, which ends its session.
    struct sigaction pass;
    std::memset(&pass, 0, sizeof pass);
    pass.sa_handler = PassOn;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &pass, nullptr);
    // Without SA_RESTART: the alarm ends the wait for what was left behind.
    struct sigaction alarm;
    std::memset(&alarm, 0, sizeof alarm);
    alarm.sa_handler = OnAlarm;
    sigaction(SIGALRM, &alarm, nullptr);

    int commandStatus = -1;
    int crashSignal = 0;
    for (;;)
    {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        // Looked at first and reaped after, so that its name can still be read.
        if (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0)
        {
            if (errno == EINTR && !g_timedOut) continue;
            break; // no child left, or the wait for those left behind is over
        }
        const pid_t pid = info.si_pid;
        const bool killed = info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED;
        if (pid != g_command && killed && IsCrash(info.si_status))
        {
            const std::string line =
                "\nCRASH: " + NameOf(pid) + " (process " + std::to_string(pid) +
                "), left behind by the test, died by signal " + std::to_string(info.si_status) +
                " (" + "SIG" + sigabbrev_np(info.si_status) + ")\n";
            (void)!write(2, line.data(), line.size());
            if (crashSignal == 0) crashSignal = info.si_status;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        if (pid == g_command)
        {
            commandStatus = status;
            g_command = 0;
            ::alarm(10);
        }
    }
    if (commandStatus >= 0 && WIFSIGNALED(commandStatus)) return 128 + WTERMSIG(commandStatus);
    if (crashSignal != 0) return 128 + crashSignal;
    return commandStatus >= 0 && WIFEXITED(commandStatus) ? WEXITSTATUS(commandStatus) : 70;
}

/*
 * Installs a crash handler that writes a plain-text crash report and then lets the process die by
 * the same signal. The constructor works out the executable, the report path and a sender program,
 * and copies them into fixed buffers, because the handler may only read memory prepared before the
 * crash. On a fatal signal, OnSignal lets one thread write the report with async-signal-safe
 * calls, then starts the sender or prints a notice, calls any earlier handler and raises the
 * signal again with default handling. An uncaught exception goes through OnTerminate, which
 * records its text and aborts into the same handler.
 */
#include "support/MiniDumper.h"

#define BOOST_STACKTRACE_USE_BACKTRACE
#include <boost/stacktrace/safe_dump_to.hpp>

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/FileUtilities.h"
#include "support/Locator.h"
#include "support/Prerelease.h"
#include "support/VersionBlockDynamic.h"
#include "support/private/State.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <typeinfo>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace Zarn
{
namespace
{
// Statics kept for the life of the process (filled at construction, kept afterwards).
std::string m_sExecutable;
std::string m_sTitle;
std::string m_sDumpPath;
std::string m_sSendMiniDump;
std::string m_sExec;
bool m_bInstalled = false;

// What the signal handler reads: fixed buffers filled before any crash.
constexpr std::size_t kPathBytes = PATH_MAX + 1;
// The report path is checked against this folder at crash time by FolderIsPrivate.
char g_dumpPath[kPathBytes];
char g_dumpFolder[kPathBytes];
char g_senderPath[kPathBytes];
char g_executable[kPathBytes];
char g_title[256];
char g_version[64];
// Argument list for the sender: the sender's own path, the executable, and the terminating null.
char* g_senderArgv[3];
// Set by OnTerminate just before it aborts, so the report can name the uncaught exception; empty
// otherwise.
char g_exceptionText[2048];

// The fatal signals the handler takes over; each index matches the same index in g_previous.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
// The action each signal had before Install; Uninstall restores it and ChainPrevious calls it.
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
stack_t g_previousStack;
bool g_bStackSet = false;
// A private stack for the handler, so that a crash caused by stack overflow still has room to run
// it.
alignas(16) char g_alternateStack[256 * 1024];
// Thread id of the first thread to enter the handler; zero until then, and never reset.
std::atomic<long> g_crashingThread{0};
// Set by EnableCrashReports and read with a relaxed load inside the handler.
std::atomic<bool> g_sendReports{true};
// Set at construction from an environment variable; turns on the crash line written to standard
// error.
bool g_bTellCrash = false;

// Copies at most size - 1 bytes and always terminates, so a longer text is cut. For example, a
// 300-byte title in the 256-byte g_title keeps 255 bytes.
void CopyTo(char* buffer, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Async-signal-safe output helpers.
void Put(int fd, const char* text)
{
    (void)!write(fd, text, std::strlen(text));
}

// Builds the digits in reverse, pads them with zeros up to minDigits, then reverses and writes
// them in one call, with no allocation. For example, 255 in base 16 with 16 digits gives
// "00000000000000ff".
void PutUnsigned(int fd, unsigned long long value, unsigned base, int minDigits = 1)
{
    char buffer[32];
    int n = 0;
    do
    {
        const unsigned digit = static_cast<unsigned>(value % base);
        buffer[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && n < 30);
    while (n < minDigits && n < 30)
        buffer[n++] = '0';
    char out[32];
    for (int i = 0; i < n; ++i)
        out[i] = buffer[n - 1 - i];
    (void)!write(fd, out, static_cast<std::size_t>(n));
}

// Negates a negative value as -(value + 1) + 1 in unsigned arithmetic, which cannot overflow even
// for the smallest long long. For example, -5 gives 4 + 1 = 5 after the minus sign.
void PutSigned(int fd, long long value)
{
    if (value < 0)
    {
        Put(fd, "-");
        PutUnsigned(fd, static_cast<unsigned long long>(-(value + 1)) + 1, 10);
    }
    else
        PutUnsigned(fd, static_cast<unsigned long long>(value), 10);
}

// Always writes 16 hex digits after "0x", so addresses line up in the report.
void PutHex(int fd, unsigned long long value)
{
    Put(fd, "0x");
    PutUnsigned(fd, value, 16, 16);
}

const char* SignalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Writes the general registers saved in the signal context: named registers on x86-64, or x0 to
// x30 plus sp and pc on 64-bit ARM. On other machines only the heading is printed.
void PutRegisters(int fd, void* context)
{
    if (context == nullptr) return;
    Put(fd, "Registers:\n");
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    static const struct
    {
        const char* name;
        int index;
    } kRegisters[] = {{"rip", REG_RIP}, {"rsp", REG_RSP},   {"rbp", REG_RBP}, {"rax", REG_RAX},
                      {"rbx", REG_RBX}, {"rcx", REG_RCX},   {"rdx", REG_RDX}, {"rsi", REG_RSI},
                      {"rdi", REG_RDI}, {"r8", REG_R8},     {"r9", REG_R9},   {"r10", REG_R10},
                      {"r11", REG_R11}, {"r12", REG_R12},   {"r13", REG_R13}, {"r14", REG_R14},
                      {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& r : kRegisters)
    {
        Put(fd, " ");
        Put(fd, r.name);
        Put(fd, " ");
        PutHex(fd, static_cast<unsigned long long>(uc->uc_mcontext.gregs[r.index]));
        Put(fd, "\n");
    }
#elif defined(__aarch64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    for (int i = 0; i < 31; ++i)
    {
        Put(fd, " x");
        PutUnsigned(fd, static_cast<unsigned>(i), 10);
        Put(fd, " ");
        PutHex(fd, uc->uc_mcontext.regs[i]);
        Put(fd, "\n");
    }
    Put(fd, " sp ");
    PutHex(fd, uc->uc_mcontext.sp);
    Put(fd, "\n pc ");
    PutHex(fd, uc->uc_mcontext.pc);
    Put(fd, "\n");
#endif
}

// Copies the process memory map into the report in 4096-byte reads, so that frame addresses can be
// matched to loaded files; a read interrupted by a signal is retried.
void CopyMaps(int fd)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(maps, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        (void)!write(fd, buffer, static_cast<std::size_t>(n));
    }
    close(maps);
}

// The diagnostics folder must still be our own private folder.
bool FolderIsPrivate()
{
    struct stat st;
    // lstat does not follow links, so a link in place of the folder fails the S_ISDIR test. A
    // missing folder is created once with mode 0700 and then checked again.
    if (lstat(g_dumpFolder, &st) != 0)
    {
        if (mkdir(g_dumpFolder, 0700) != 0 || lstat(g_dumpFolder, &st) != 0) return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Writes only into a private folder, to a file opened without following links, and refuses
// anything that is not a regular file. O_NONBLOCK stops a FIFO at the path from blocking the
// handler. Returns true only when the file closes successfully; errors from individual writes are
// not checked.
bool WriteReport(int sig, const siginfo_t* info, void* context)
{
    if (g_dumpPath[0] == '\0' || !FolderIsPrivate()) return false;
    const int fd =
        open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        return false;
    }
    // Forces mode 0600 even on an existing file that was truncated, because O_CREAT's mode applies
    // only to a newly created file.
    fchmod(fd, 0600);
    Put(fd, "Crash report\nProgram: ");
    Put(fd, g_executable);
    Put(fd, "\nVersion: ");
    Put(fd, g_version);
    Put(fd, "\nProcess: ");
    PutSigned(fd, getpid());
    Put(fd, "\nThread: ");
    PutSigned(fd, syscall(SYS_gettid));
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) == 0)
    {
        Put(fd, "\nTime (UTC seconds since 1970): ");
        PutSigned(fd, now.tv_sec);
    }
    Put(fd, "\nSignal: ");
    PutSigned(fd, sig);
    Put(fd, " (");
    Put(fd, SignalName(sig));
    Put(fd, ")\n");
    if (info != nullptr)
    {
        Put(fd, "Code: ");
        PutSigned(fd, info->si_code);
        Put(fd, "\nFault address: ");
        PutHex(fd, reinterpret_cast<unsigned long long>(info->si_addr));
        Put(fd, "\n");
    }
    if (g_exceptionText[0] != '\0')
    {
        Put(fd, "Exception: ");
        Put(fd, g_exceptionText);
        Put(fd, "\n");
    }
    PutRegisters(fd, context);
    Put(fd, "Frames:\n");
    void* frames[128];
    // The size is given in bytes, which here is room for 128 frames.
    const std::size_t count = boost::stacktrace::safe_dump_to(0, frames, sizeof frames);
    for (std::size_t i = 0; i < count && i < 128 && frames[i] != nullptr; ++i)
    {
        Put(fd, " #");
        PutUnsigned(fd, i, 10);
        Put(fd, " ");
        PutHex(fd, reinterpret_cast<unsigned long long>(frames[i]));
        Put(fd, "\n");
    }
    Put(fd, "Maps:\n");
    CopyMaps(fd);
    const bool bClosed = close(fd) == 0;
    return bClosed;
}

// The sender is run only when it is a regular, executable file that no one but its owner
// (this user or the system) may change.
bool SenderUsable()
{
    struct stat st;
    if (g_senderPath[0] == '\0' || stat(g_senderPath, &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0 &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_uid == 0 || st.st_uid == geteuid());
}

// Forks with _Fork, which runs no fork handlers. In the child, a new session, default signal
// actions, an empty signal mask and closing every descriptor above 2 give the sender a clean
// start. _exit(127) runs only when execve fails, and the parent does not wait for the child.
bool StartSender()
{
    const pid_t pid = _Fork();
    if (pid < 0) return false;
    if (pid == 0)
    {
        setsid();
        struct sigaction dfl;
        std::memset(&dfl, 0, sizeof dfl);
        dfl.sa_handler = SIG_DFL;
        for (int sig : kSignals)
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        syscall(SYS_close_range, 3U, ~0U, 0U);
        execve(g_senderPath, g_senderArgv, environ);
        _exit(127);
    }
    return true;
}

// Appends text to a fixed buffer, cut at its end (async-signal-safe).
void Append(char* buffer, std::size_t size, std::size_t& used, const char* text)
{
    // Stops one byte short of size so the terminator always fits; used then points at that
    // terminator, so the next append continues from there.
    for (; *text != '\0' && used + 1 < size; ++text)
        buffer[used++] = *text;
    buffer[used] = '\0';
}

// Uses the same reversal as PutUnsigned but writes into the buffer; 23 digits are more than any
// unsigned long needs.
void AppendDecimal(char* buffer, std::size_t size, std::size_t& used, unsigned long value)
{
    char digits[24];
    int n = 0;
    do
    {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < 23);
    char text[24];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    Append(buffer, size, used, text);
}

// The crash line for the test stages, in one write so that no other output splits it; it
// starts on a line of its own whatever was written before it.
void WriteCrashLine(int sig)
{
    // 512 bytes hold the fixed words plus a title of up to 255 bytes. With title app and process
    // 4242, the line begins "\nCRASH: app (process 4242) died by signal ".
    char line[512];
    std::size_t used = 0;
    Append(line, sizeof line, used, "\nCRASH: ");
    Append(line, sizeof line, used, g_title);
    Append(line, sizeof line, used, " (process ");
    AppendDecimal(line, sizeof line, used, static_cast<unsigned long>(getpid()));
    Append(line, sizeof line, used, ") died by signal ");
    AppendDecimal(line, sizeof line, used, static_cast<unsigned long>(sig));
    Append(line, sizeof line, used, " (");
    Append(line, sizeof line, used, SignalName(sig));
    Append(line, sizeof line, used, ")\n");
    (void)!write(2, line, used);
}

// Tells the user where the report was saved when no sender is started, writing straight to
// standard error.
void WriteNotice()
{
    Put(2, "An error occurred in \"");
    Put(2, g_title);
    Put(2, "\"\nand a diagnostic file has been saved to\n\"");
    Put(2, g_dumpPath);
    Put(2, "\"\n");
}

void OnSignal(int sig, siginfo_t* info, void* context);

// Calls the earlier handler for this signal in whichever form it was installed. Default, ignore,
// empty and this file's own handler are skipped, since EndBySignal gives the default ending
// afterwards.
void ChainPrevious(int sig, siginfo_t* info, void* context)
{
    for (std::size_t i = 0; i < kSignalCount; ++i)
    {
        if (kSignals[i] != sig) continue;
        const struct sigaction& previous = g_previous[i];
        if (previous.sa_flags & SA_SIGINFO)
        {
            if (previous.sa_sigaction != nullptr && previous.sa_sigaction != OnSignal)
                previous.sa_sigaction(sig, info, context);
        }
        else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
                 previous.sa_handler != nullptr)
            previous.sa_handler(sig);
    }
}

// Restores the default action and raises the signal again, so the process ends by the same signal
// as it would without the handler.
void EndBySignal(int sig)
{
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, nullptr);
    // Delivered when the handler returns (a faulting instruction also faults again).
    raise(sig);
}

// Saves errno so it can be restored on return.
void OnSignal(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const long self = syscall(SYS_gettid);
    long expected = 0;
    // Only the first thread to fault wins this exchange and writes the report. A second fault in
    // that same thread ends the process at once, and any other thread waits for the first to end
    // the process.
    if (!g_crashingThread.compare_exchange_strong(expected, self))
    {
        if (expected == self)
        {
            EndBySignal(sig); // a fault while the report was being made
            return;
        }
        for (;;)
            pause(); // another thread is writing the report; the process ends with it
    }
    if (g_bTellCrash) WriteCrashLine(sig);
    // A sender starts only when reports are enabled and the sender file passes SenderUsable;
    // otherwise the user is told where the file is. When no report was written, neither happens.
    if (WriteReport(sig, info, context))
    {
        if (g_sendReports.load(std::memory_order_relaxed) && SenderUsable())
            StartSender();
        else
            WriteNotice();
    }
    ChainPrevious(sig, info, context);
    EndBySignal(sig);
    errno = savedErrno;
}

// Builds the exception text for the report: the demangled type and what() for standard exceptions,
// the type alone for others, or a fixed text when terminate was called with no exception. It does
// not run inside a signal handler, so it may allocate.
void OnTerminate()
{
    std::string text = "unknown exception";
    if (std::exception_ptr current = std::current_exception())
    {
        const std::type_info* type = abi::__cxa_current_exception_type();
        std::string typeName = type != nullptr ? type->name() : "";
        int status = 0;
        if (char* demangled = abi::__cxa_demangle(typeName.c_str(), nullptr, nullptr, &status))
        {
            typeName = demangled;
            std::free(demangled);
        }
        try
        {
            // The exception is rethrown inside the try so that what() can be reached for standard
            // exceptions.
            std::rethrow_exception(current);
        }
        catch (const std::exception& e)
        {
            text = typeName + ": " + e.what();
        }
        catch (...)
        {
            text = typeName.empty() ? text : typeName;
        }
    }
    else
        text = "terminate called without an active exception";
    CopyTo(g_exceptionText, sizeof g_exceptionText, text);
    // The abort below reaches the signal handler, which writes the one report.
    std::abort();
}

// Sets the alternate stack, then installs the handler for each fatal signal with SA_ONSTACK so it
// runs on that stack, keeping each earlier action; the terminate handler goes last.
void Install()
{
    // Load the unwinder now: the first walk may allocate, which a signal handler must not.
    void* warm[4];
    (void)boost::stacktrace::safe_dump_to(0, warm, sizeof warm);

    stack_t stack;
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    stack.ss_flags = 0;
    // Records whether the stack was set, so Uninstall restores the earlier stack only in that
    // case.
    g_bStackSet = sigaltstack(&stack, &g_previousStack) == 0;

    for (std::size_t i = 0; i < kSignalCount; ++i)
    {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, &g_previous[i]);
        // Never chain to ourselves.
        if ((g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_sigaction == OnSignal)
        {
            std::memset(&g_previous[i], 0, sizeof g_previous[i]);
            g_previous[i].sa_handler = SIG_DFL;
        }
    }
    g_previousTerminate = std::set_terminate(OnTerminate);
    // Without this, a repeated install would save OnTerminate as its own predecessor.
    if (g_previousTerminate == OnTerminate) g_previousTerminate = nullptr;
    m_bInstalled = true;
}

// Restores each earlier signal action, the terminate handler and the stack; an earlier stack that
// was disabled is restored by disabling the current one.
void Uninstall()
{
    if (!m_bInstalled) return;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    if (g_bStackSet)
    {
        if (g_previousStack.ss_flags & SS_DISABLE)
        {
            stack_t off;
            std::memset(&off, 0, sizeof off);
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
        else
            sigaltstack(&g_previousStack, nullptr);
        g_bStackSet = false;
    }
    m_bInstalled = false;
}
} // namespace

void EnableCrashReports(bool on)
{
    g_sendReports.store(on);
}

bool AreCrashReportsEnabled()
{
    return g_sendReports.load();
}

CMiniDumper::CMiniDumper()
{
    ZARN_CHECK_TEXT(m_sExecutable.empty(), "m_sExecutable.IsEmpty()");
    ZARN_CHECK_TEXT(m_sDumpPath.empty(), "m_sDumpPath.IsEmpty()");
    ZARN_CHECK_TEXT(m_sSendMiniDump.empty(), "m_sSendMiniDump.IsEmpty()");
    ZARN_CHECK_TEXT(!m_bInstalled, "m_hDll == NULL");

    // Uses the long form of the module path when it can be had, otherwise the path as found.
    m_sExecutable = Util::getLongPathName(GetLocation(LOCATION_FILE_MODULE));
    if (m_sExecutable.empty()) m_sExecutable = GetLocation(LOCATION_FILE_MODULE);
    m_sTitle = Util::GetFileBaseName(m_sExecutable);
    // MakeDumpPath also fills g_version, which the report's Version line reads.
    m_sDumpPath = MakeDumpPath(m_sExecutable);

    const std::string programFolder =
        Util::AddTrailingBackslash(Util::getLongPathName(GetLocation(LOCATION_DIR_PROGRAM)));
    // Prefers the sender next to the program, then the one in the common folder, and uses none
    // when that folder cannot be found.
    if (ZarnFile::FileExists(programFolder + kCrashSenderName))
        m_sSendMiniDump = programFolder + kCrashSenderName;
    else
    {
        const std::string common = GetLocation(LOCATION_DIR_COMMONVEXALFILES);
        m_sSendMiniDump = common.empty() ? std::string() : common + kCrashSenderName;
    }
    // The handler does not use this string; it starts the sender from g_senderArgv.
    m_sExec = m_sSendMiniDump + " \"" + m_sExecutable + "\"";

    CopyTo(g_dumpPath, sizeof g_dumpPath, m_sDumpPath);
    CopyTo(g_dumpFolder, sizeof g_dumpFolder, GetDiagnosticsFolder());
    // Without its trailing slash, so that the check at crash time sees a link as a link.
    for (std::size_t n = std::strlen(g_dumpFolder); n > 1 && g_dumpFolder[n - 1] == '/'; --n)
        g_dumpFolder[n - 1] = '\0';
    CopyTo(g_senderPath, sizeof g_senderPath, m_sSendMiniDump);
    CopyTo(g_executable, sizeof g_executable, m_sExecutable);
    CopyTo(g_title, sizeof g_title, m_sTitle);
    g_exceptionText[0] = '\0';
    // Any non-empty value turns the crash line on; an empty value counts as unset.
    const char* tell = std::getenv(kCrashLineVariable);
    g_bTellCrash = tell != nullptr && tell[0] != '\0';
    g_senderArgv[0] = g_senderPath;
    g_senderArgv[1] = g_executable;
    g_senderArgv[2] = nullptr;
    // Installed last, once every buffer the handler reads has been filled.
    Install();
}

CMiniDumper::~CMiniDumper()
{
    Uninstall();
}

// Creates the diagnostics folder and names the report from the file version and the executable's
// base name, e.g. <folder><version>_app.dmp. Returns empty when the folder cannot be found. A
// version without exactly four numbers fails a check and becomes "UnknownVersion".
std::string CMiniDumper::MakeDumpPath(const std::string& executable)
{
    CreateDiagnosticsFolder();
    const std::string folder = GetDiagnosticsFolder();
    std::string version = "UnknownVersion";
    CVersionBlockDynamic block(executable);
    const std::vector<std::uint16_t> numbers =
        block.isValid() ? block.GetFileVersion() : std::vector<std::uint16_t>();
    const bool bValid = numbers.size() == 4;
    if (bValid)
        version = FormatVersion(numbers);
    else
        ZARN_CHECK_TEXT(bValid && "Invalid version number",
                        "bValid && _T(\"Invalid version number\")");
    CopyTo(g_version, sizeof g_version, version);
    if (folder.empty()) return {};
    return folder + version + "_" + Util::GetFileBaseName(executable) + ".dmp";
}

const std::string& CMiniDumper::GetExecutable()
{
    return m_sExecutable;
}
const std::string& CMiniDumper::GetTitle()
{
    return m_sTitle;
}
const std::string& CMiniDumper::GetDumpPath()
{
    return m_sDumpPath;
}
const std::string& CMiniDumper::GetSenderPath()
{
    return m_sSendMiniDump;
}
const std::string& CMiniDumper::GetExec()
{
    return m_sExec;
}
bool CMiniDumper::IsInstalled()
{
    return m_bInstalled;
}

namespace Detail
{
// Uninstalls the handler and clears the stored paths, so that a later CMiniDumper passes its
// empty-state checks; the fixed buffers keep their old text until then.
void RemoveCrashHandler()
{
    Uninstall();
    m_sExecutable.clear();
    m_sTitle.clear();
    m_sDumpPath.clear();
    m_sSendMiniDump.clear();
    m_sExec.clear();
}
} // namespace Detail
} // namespace Zarn

#pragma once
// Another run of the desktop program on this display, as a user starts it: its own
// settings, working and cache folders, its top-level windows read from the window
// manager's list (their titles, places and owners), and stopped at the end of the test.
// A run that died by a signal of its own is a crash and says so.

#include "GuiTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/stopwatch.h>

extern char** environ;

namespace GuiTest
{

// The desktop program of this build.
inline std::string ProgramPath()
{
    return XEB_PROGRAM;
}

struct OtherWindow
{
    unsigned long id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0; // the window without its frame, on the screen
    unsigned long owner = 0;                 // the window it is transient for (0: none)
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

class OtherProgram
{
public:
    // Starts args (the program first) with the settings, state and cache folders under
    // folder (which the caller may fill with settings beforehand).
    OtherProgram(const std::vector<std::string>& args, const std::filesystem::path& folder)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            const std::string v = *e;
            if (v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("XDG_STATE_HOME=", 0) != 0 &&
                v.rfind("XDG_CACHE_HOME=", 0) != 0 && v.rfind("HOME=", 0) != 0)
                env.push_back(v);
        }
        env.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
        env.push_back("XDG_STATE_HOME=" + (folder / "state").string());
        env.push_back("XDG_CACHE_HOME=" + (folder / "cache").string());
        env.push_back("HOME=" + folder.string());
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        m_display = XOpenDisplay(nullptr);
    }
    ~OtherProgram()
    {
        Stop();
        if (m_display) XCloseDisplay(m_display);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Started() const { return m_pid > 0 && m_display; }
    pid_t Pid() const { return m_pid; }

    // Its top-level windows that the window manager holds, in the manager's order.
    std::vector<OtherWindow> Windows()
    {
        std::vector<OtherWindow> found;
        if (!Started()) return found;
        const Window root = DefaultRootWindow(m_display);
        for (unsigned long w : Cardinals(root, "_NET_CLIENT_LIST", XA_WINDOW))
        {
            const auto pid = Cardinals(w, "_NET_WM_PID", XA_CARDINAL);
            if (pid.empty() || static_cast<pid_t>(pid[0]) != m_pid) continue;
            OtherWindow o;
            o.id = w;
            o.title = Text(w, "_NET_WM_NAME");
            XWindowAttributes a;
            Window child = 0;
            if (!XGetWindowAttributes(m_display, w, &a) ||
                !XTranslateCoordinates(m_display, w, root, 0, 0, &o.x, &o.y, &child))
                continue;
            o.width = a.width;
            o.height = a.height;
            Window owner = 0;
            if (XGetTransientForHint(m_display, w, &owner)) o.owner = owner;
            found.push_back(o);
        }
        return found;
    }

    // The first window titled title, when there is one.
    std::optional<OtherWindow> WindowTitled(const std::string& title)
    {
        for (const OtherWindow& w : Windows())
            if (w.title == title) return w;
        return std::nullopt;
    }

    // Waits, letting this program's own windows go on, until found() holds of its windows
    // or the run has ended, at most ms; false when it never held.
    bool WaitFor(const std::function<bool(const std::vector<OtherWindow>&)>& found, int ms = 30000)
    {
        wxStopWatch sw;
        while (sw.Time() < ms && Running())
        {
            if (found(Windows())) return true;
            Pump(100);
        }
        return false;
    }

    // Ends the run. Empty when it was still running and ended by our signal; else how it
    // had ended before (a crash says which signal).
    std::string Stop()
    {
        if (m_pid <= 0) return m_stopped;
        std::string ended;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            ended = HowItEnded(status);
        else
        {
            kill(m_pid, SIGTERM);
            for (int i = 0; i < 100 && waitpid(m_pid, &status, WNOHANG) != m_pid; ++i)
                usleep(50000);
            if (kill(m_pid, 0) == 0)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
            if (!(WIFSIGNALED(status) &&
                  (WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGKILL)))
                ended = HowItEnded(status);
        }
        m_pid = -1;
        m_stopped = ended;
        return ended;
    }

private:
    bool Running()
    {
        int status = 0;
        if (m_pid <= 0) return false;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
        m_stopped = HowItEnded(status);
        m_pid = -1;
        return false;
    }
    static std::string HowItEnded(int status)
    {
        if (WIFSIGNALED(status))
            return "CRASH: the other program died by signal " + std::to_string(WTERMSIG(status));
        return "the other program ended on its own with status " +
               std::to_string(WEXITSTATUS(status));
    }
    std::vector<unsigned long> Cardinals(Window w, const char* name, Atom type)
    {
        std::vector<unsigned long> values;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, name, False), 0, 4096, False,
                               type, &actual, &format, &count, &after, &data) == Success &&
            data && format == 32)
        {
            const auto* v = reinterpret_cast<const unsigned long*>(data);
            values.assign(v, v + count);
        }
        if (data) XFree(data);
        return values;
    }
    std::string Text(Window w, const char* name)
    {
        std::string text;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, name, False), 0, 4096, False,
                               XInternAtom(m_display, "UTF8_STRING", False), &actual, &format,
                               &count, &after, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

    pid_t m_pid = -1;
    Display* m_display = nullptr;
    std::string m_stopped;
};

} // namespace GuiTest

// What the window system's headers define that would take names of the tests' own.
#undef Status
#undef Bool
#undef None
#undef True
#undef False
#undef Success
#undef Always

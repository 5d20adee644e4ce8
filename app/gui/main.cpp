// The desktop program. The batch test and the registration switches are handled before
// the windowing library starts, so they need no display. --automation (the switch the
// session bus's activation file uses; --embedding is taken as the same) starts the
// program with its main window hidden, serving automation objects on the session bus.

#include "app/automation/AutoServer.h"
#include "app/core/AppRules.h"
#include "app/core/BatchCommand.h"
#include "app/core/DesktopIntegration.h"
#include "app/core/ResultSummary.h"
#include "app/gui/XebApp.h"
#include "document/WorkingFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <wx/app.h>

namespace
{
std::string ProgramPath(const char* argv0)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0).string() : self.string();
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool automation = false;
    if (args.size() == 1)
    {
        std::string error;
        // Registration: the bus activation file, then the desktop entry, the model file
        // type and the icons.
        // Without HOME, the account's home (as the service file and the working folder).
        const std::string home = Xeb::AccountHomeFolder();
        const std::string data = Xeb::DesktopDataFolder(
            geteuid() == 0, std::getenv("XDG_DATA_HOME"), home.empty() ? nullptr : home.c_str());
        if (args[0] == "--regserver")
        {
            if (Xeb::RegisterServer(ProgramPath(argv[0]), error) &&
                Xeb::InstallDesktopIntegration(ProgramPath(argv[0]), data, error))
                return 0;
            std::fprintf(stderr, "xeb: %s\n", error.c_str());
            return 1;
        }
        if (args[0] == "--unregserver")
        {
            if (Xeb::UnregisterServer(error) && Xeb::RemoveDesktopIntegration(data, error))
                return 0;
            std::fprintf(stderr, "xeb: %s\n", error.c_str());
            return 1;
        }
        if (args[0] == "--automation" || args[0] == "--embedding")
        {
            automation = true;
            args.clear();
        }
    }
    Xeb::CommandLine cl = Xeb::ParseCommandLine(args);
    switch (cl.action)
    {
    case Xeb::CommandLine::Action::Help:
        std::fputs(cl.message.c_str(), stdout);
        return 0;
    case Xeb::CommandLine::Action::Refused:
    case Xeb::CommandLine::Action::Error:
        std::fprintf(stderr, "xeb: %s\n", cl.message.c_str());
        return 2;
    case Xeb::CommandLine::Action::BatchTest:
        return Xeb::RunBatchCommand(cl);
    case Xeb::CommandLine::Action::Summary:
    {
        std::string text;
        const int status = Xeb::PrintResultSummary(cl.file, text);
        std::fputs(text.c_str(), status == 2 ? stderr : stdout);
        return status;
    }
    case Xeb::CommandLine::Action::Run:
        break;
    }
    // Without a display the toolkit would end the program with its own error.
    if (auto message =
            Xeb::NoDisplayMessage(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")))
    {
        std::fprintf(stderr, "%s\n", message->c_str());
        return 1;
    }
    auto* app = new Xeb::CXebApp;
    app->m_cmd = cl;
    app->m_bAutomation = automation;
    wxApp::SetInstance(app);
    // The file argument is ours: give the framework only the program name.
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}

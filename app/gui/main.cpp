// The desktop program. The batch test and the refused switches are handled before the
// windowing library starts, so they need no display.

#include "app/core/AppRules.h"
#include "app/core/BatchCommand.h"
#include "app/gui/XebApp.h"

#include <cstdio>
#include <wx/app.h>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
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
    case Xeb::CommandLine::Action::Run:
        break;
    }
    auto* app = new Xeb::CXebApp;
    app->m_cmd = cl;
    wxApp::SetInstance(app);
    // The file argument is ours: give the framework only the program name.
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}

/*
 * Holds the desktop program's window-free decisions: parsing the command line into a CommandLine,
 * choosing the window geometry at start and recording it at close, checking look ids, sizing the
 * autosave timer, building a second instance's arguments and resolving a recent-file entry.
 * PlacementAtClose writes the Placement that GeometryAtStart reads back on the next start, falling
 * back on DefaultGeometry. StandsAsPlaced then compares the shown window against what
 * GeometryAtStart chose. RunModeScope changes the global run mode for its lifetime, and
 * ResolveRecentChoice asks the file system about the path.
 */
#include "app/core/AppRules.h"

#include "support/FileUtilities.h"
#include "support/UiHooks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Xeb
{
namespace fs = std::filesystem;

std::string UsageText()
{
    return "Usage: xeb [--no-splash] [file.xbw|file.json|--new]\n"
           "       xeb --batch-test <folder|file> [--report <report.html>] [--update]\n"
           "       xeb --summary <file>  print the results of an analysed model: convergence\n"
           "                            per increment, largest deflection, moment and shear\n"
           "       xeb --automation     serve automation objects on the session bus\n"
           "                            (main window hidden until a client calls Show)\n"
           "       xeb --regserver      register the program: bus activation file, desktop\n"
           "                            entry, model file type and icons\n"
           "       xeb --unregserver    remove what --regserver registered\n"
           "       xeb --help           print this text\n"
           "The batch test analyses every .xbw/.xbt file of the folder again, compares the\n"
           "new results with the stored ones and exits with status 1 when one differs.\n"
           "With --update it stores the new results in the files instead.\n"
           "To analyse one model without a display, use xeb-batch <file>.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    // Sets the action and message on cl and returns a copy, keeping any flags set so far. Help
    // goes through it too, although it is not an error.
    auto fail = [&cl](CommandLine::Action a, std::string m)
    {
        cl.action = a;
        cl.message = std::move(m);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return fail(CommandLine::Action::Help, UsageText());
        // These switches are refused wherever they appear, and the splash is cleared with them.
        if (a == "--automation" || a == "--embedding" || a == "--regserver" || a == "--unregserver")
        {
            cl.showSplash = false;
            return fail(CommandLine::Action::Refused,
                        "The switch " + a + " must be given on its own.");
        }
        if (a == "--batch-test")
        {
            if (i + 1 >= args.size())
                return fail(CommandLine::Action::Error, "--batch-test needs a folder or a file.");
            // The next argument is taken as the input even if it starts with "-". Parsing then
            // goes on, so --report and --update may follow.
            cl.action = CommandLine::Action::BatchTest;
            cl.batchInput = args[++i];
            continue;
        }
        if (a == "--summary")
        {
            // --summary must be the whole command line, as exactly ["--summary", file]. For
            // example, "--no-splash --summary a.xbw" is refused.
            if (i + 1 >= args.size() || args.size() != 2)
                return fail(CommandLine::Action::Error, "--summary takes one model file.");
            cl.action = CommandLine::Action::Summary;
            cl.file = args[++i];
            return cl;
        }
        if (a == "--no-splash")
        {
            cl.showSplash = false;
            continue;
        }
        if (a == "--new")
        {
            cl.newModel = true;
            continue;
        }
        if (a == "--update")
        {
            cl.update = true;
            continue;
        }
        if (a == "--report")
        {
            if (i + 1 >= args.size())
                return fail(CommandLine::Action::Error, "--report needs a file name.");
            cl.reportPath = args[++i];
            continue;
        }
        if (a == "--")
        {
            // "--" is accepted only as the second-last argument with no file named yet. The
            // argument after it becomes the file even when it begins with "-", and parsing stops
            // there.
            if (i + 1 < args.size() && cl.file.empty() && i + 2 == args.size())
            {
                cl.file = args[i + 1];
                break;
            }
            return fail(CommandLine::Action::Error, "Only one file can be opened.");
        }
        // A lone "-" has size 1 and so is taken as a file name.
        if (a.size() > 1 && a[0] == '-')
            return fail(CommandLine::Action::Error, "Unknown option " + a + "\n" + UsageText());
        if (!cl.file.empty())
            return fail(CommandLine::Action::Error, "Only one file can be opened.");
        cl.file = a;
    }
    // These cross-checks run after the loop, so they see switches in any order.
    if (cl.action == CommandLine::Action::BatchTest && !cl.file.empty())
        return fail(CommandLine::Action::Error, "--batch-test takes no other file.");
    if (cl.action != CommandLine::Action::BatchTest && (!cl.reportPath.empty() || cl.update))
        return fail(CommandLine::Action::Error, "--report and --update belong to --batch-test.");
    if (cl.newModel && (cl.action != CommandLine::Action::Run || !cl.file.empty()))
        return fail(CommandLine::Action::Error, "--new starts on a new model: it opens no file.");
    return cl;
}

std::optional<std::string> NoDisplayMessage(const char* display, const char* waylandDisplay)
{
    // A variable set to an empty string counts as unset.
    if ((display && *display) || (waylandDisplay && *waylandDisplay)) return std::nullopt;
    return "xeb: no display to open the desktop program on; to analyse a model without a "
           "display use xeb-batch <file>";
}

Rect DefaultGeometry(int screenWidth, int screenHeight)
{
    Rect r;
    // On a 1920x1080 screen the width is max(960, 1024) = 1024 and the height is max(540, 700) =
    // 700, placed at (448, 190). On an 800x600 screen the window is the whole screen at (0, 0).
    r.width = std::max(screenWidth / 2, std::min(kMinDefaultWidth, screenWidth));
    r.height = std::max(screenHeight / 2, std::min(kMinDefaultHeight, screenHeight));
    r.x = (screenWidth - r.width) / 2;
    r.y = (screenHeight - r.height) / 2;
    return r;
}

InitialGeometry GeometryAtStart(const std::optional<Placement>& saved, int screenWidth,
                                int screenHeight)
{
    InitialGeometry g;
    if (!saved)
    {
        g.rect = DefaultGeometry(screenWidth, screenHeight);
        g.usedDefault = true;
        return g;
    }
    // Sizes of a hostile setting (edges at either end of the int range) must not overflow.
    const long long width = static_cast<long long>(saved->right) - saved->left;
    const long long height = std::llabs(static_cast<long long>(saved->bottom) - saved->top);
    g.rect.x = saved->left;
    g.rect.y = saved->top;
    g.rect.width = static_cast<int>(std::min<long long>(width, INT_MAX));
    g.rect.height = static_cast<int>(std::min<long long>(height, INT_MAX));
    // A saved width under 800 pixels, including a negative one, falls back to the default
    // geometry.
    if (g.rect.width < 800)
    {
        g.rect = DefaultGeometry(screenWidth, screenHeight);
        g.usedDefault = true;
    }
    else if (screenWidth > 0 && screenHeight > 0)
    {
        // A placement off the screen (a screen since removed, a setting edited by hand)
        // is brought onto it: never larger than the screen, and moved inside when less
        // than a strip of its title bar would show.
        constexpr int kVisible = 100, kTitleBar = 30;
        Rect& r = g.rect;
        r.width = std::min(r.width, screenWidth);
        r.height = std::min(r.height, screenHeight);
        // This is the width of the part lying between 0 and the screen's right edge. On a
        // 1920-wide screen, x 1880 with width 1200 shows 40 pixels, which is under 100, so x
        // becomes clamp(1880, 0, 720) = 720.
        const long long shown =
            std::min<long long>(static_cast<long long>(r.x) + r.width, screenWidth) -
            std::max(r.x, 0);
        if (shown < std::min(kVisible, r.width) || r.y < 0 || r.y > screenHeight - kTitleBar)
        {
            // The width and height were already capped to the screen, so each clamp's upper bound
            // is at least 0, as std::clamp needs.
            r.x = std::clamp(r.x, 0, screenWidth - r.width);
            r.y = std::clamp(r.y, 0, screenHeight - r.height);
        }
    }
    // A minimised placement leaves maximised false, so it starts as normal.
    g.maximised = saved->show == ShowState::Maximised;
    return g;
}

Placement PlacementAtClose(const Rect& normalRect, bool maximised, bool minimised)
{
    Placement p;
    p.left = normalRect.x;
    p.top = normalRect.y;
    p.right = normalRect.x + normalRect.width;
    p.bottom = normalRect.y + normalRect.height;
    // Maximised takes precedence when both flags are set.
    p.show =
        maximised ? ShowState::Maximised : (minimised ? ShowState::Minimised : ShowState::Normal);
    return p;
}

bool StandsAsPlaced(const Rect& now, const InitialGeometry& placed)
{
    // For example, placed at 1024x700 at (448, 190) and now 1020x698 at (450, 190), the window
    // stands. A maximised placement only needs the window to be no more than 8 pixels smaller.
    constexpr int kSlack = 8; // pixels
    const Rect& r = placed.rect;
    if (now.width < r.width - kSlack || now.height < r.height - kSlack) return false;
    if (placed.maximised) return true;
    return std::abs(now.x - r.x) < kSlack && std::abs(now.y - r.y) < kSlack &&
           now.width < r.width + kSlack && now.height < r.height + kSlack;
}

Rect CentredOn(const Rect& over, int width, int height, const Rect& screen)
{
    // The window is centred first, then clamped. max is applied last, so a window larger than the
    // screen ends with its top left corner at the screen's corner. For example, over {0, 0, 1000,
    // 800} with 400x300 gives (300, 250).
    Rect r{over.x + (over.width - width) / 2, over.y + (over.height - height) / 2, width, height};
    r.x = std::max(screen.x, std::min(r.x, screen.x + screen.width - width));
    r.y = std::max(screen.y, std::min(r.y, screen.y + screen.height - height));
    return r;
}

std::string MainWindowTitle(const std::string& modelName, bool modified)
{
    if (modelName.empty()) return "Xeb";
    return "Xeb - " + modelName + (modified ? "*" : "");
}

int NormaliseAppLook(int id)
{
    return (id < kAppLookFirst || id > kAppLookLast) ? kAppLookDefault : id;
}

std::optional<int> AutosavePeriodMs(bool autosaveOn, int minutes)
{
    // 35791 x 60000 = 2,147,460,000 fits in int, while 35792 minutes would exceed INT_MAX.
    if (!autosaveOn || minutes <= 0 || minutes > 35791) // beyond that the period overflows
        return std::nullopt;
    return minutes * 60000;
}

bool AutosaveMayWrite(int runMode, bool hasDocument, bool analysisRunning)
{
    return runMode == Zarn::RUNMODE_INTERACTIVE && hasDocument && !analysisRunning;
}

bool ShowsSplash(const CommandLine& cl, bool automation)
{
    return cl.action == CommandLine::Action::Run && cl.showSplash && !automation;
}

std::vector<std::string> SecondInstanceArgs(const std::string& executable,
                                            const std::string& documentPath)
{
    // A second instance shows no splash window.
    std::vector<std::string> argv{executable, "--no-splash"};
    if (documentPath.empty())
    {
        argv.push_back("--new");
        return argv;
    }
    // A path that looks like an option must still be taken as a file.
    if (documentPath[0] == '-') argv.push_back("--");
    // A path "-a.xbw" ends the list with "--" and "-a.xbw", the only position ParseCommandLine's
    // "--" branch accepts.
    argv.push_back(documentPath);
    return argv;
}

bool NeedsSecondInstance(bool oneModelPerInstance, int openDocuments)
{
    return oneModelPerInstance && openDocuments > 0;
}

std::string FormatMessage(const std::string& format, const std::string& text)
{
    std::string s = format;
    // Only the first %s is replaced, and a format without one comes back unchanged.
    auto p = s.find("%s");
    if (p != std::string::npos) s.replace(p, 2, text);
    return s;
}

RecentChoice ResolveRecentChoice(const std::string& path)
{
    RecentChoice c;
    // The directory test comes first, so an empty path or a folder yields FileOpen with no
    // message.
    if (path.empty() || ZarnFile::IsDirectory(path)) return c;
    if (ZarnFile::FileExists(path))
    {
        c.action = RecentChoice::Do::Open;
        return c;
    }
    c.action = RecentChoice::Do::NoLongerExists;
    c.message = FormatMessage("File %s no longer exists", path);
    return c;
}

OpenDialogStart FileOpenStart(const std::string& mostRecentFile)
{
    OpenDialogStart s;
    // A bare file name has an empty parent, so the folder stays "".
    if (!mostRecentFile.empty()) s.folder = fs::path(mostRecentFile).parent_path().string();
    return s;
}

std::string FileOpenFilter()
{
    return "Xeb Model Files (*.xbw;*.json)|*.xbw;*.XBW;*.json;*.JSON|"
           "Xeb Data Files (*.xbw)|*.xbw;*.XBW|"
           "Json Data Files (*.json)|*.json;*.JSON|"
           "Xeb Template Files (*.xbt)|*.xbt;*.XBT|"
           "All Files (*.*)|*";
}

// The previous mode is captured before it is changed. The destructor restores it even when the
// scope unwinds by an exception. Copying is deleted, so the restore happens once.
RunModeScope::RunModeScope(int mode) : m_nPrevious(Zarn::GetRunMode())
{
    Zarn::SetRunMode(mode);
}

RunModeScope::~RunModeScope()
{
    Zarn::SetRunMode(m_nPrevious);
}

} // namespace Xeb

#pragma once
// The desktop program's rules that need no window: command line, window placement,
// application look, autosave period, second instance, start-up choices.

#include <optional>
#include <string>
#include <vector>

namespace Xeb
{

// ---- Command line -------------------------------------------------------------------
struct CommandLine
{
    enum class Action
    {
        Run,       // interactive start, optionally opening file
        BatchTest, // batch regression test without a display
        Summary,   // summary of an analysed model file without a display
        Refused,   // a switch this build does not offer (message says which)
        Help,      // usage text requested
        Error      // malformed command line (message says why)
    };
    Action action = Action::Run;
    std::string file;       // Run: the file to open ("" none)
    std::string batchInput; // BatchTest: folder or file
    std::string reportPath; // BatchTest: report file ("" standard output)
    bool update = false;    // BatchTest: store the new results in the files instead
    bool showSplash = true; // cleared by the automation switches and --no-splash
    bool newModel = false;  // Run: --new, start on a new model as File New makes it
    std::string message;    // Refused / Error / Help text
};

// args without the program name. Accepts: [file] or --new (a new model), --no-splash,
// --batch-test <folder|file> [--report <file>] [--update], --summary <file>, --help; the
// automation and registration switches (--automation, --embedding, --regserver,
// --unregserver) are refused with a clear message until the automation server exists.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// The one-line message when the desktop program has no display to open on (neither
// variable set), else none.
std::optional<std::string> NoDisplayMessage(const char* display, const char* waylandDisplay);

// ---- Window placement ---------------------------------------------------------------
enum class ShowState
{
    Normal = 1,
    Minimised = 2,
    Maximised = 3
};

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Placement
{
    // The normal (restored) position.
    int left = 0, top = 0, right = 0, bottom = 0;
    ShowState show = ShowState::Normal;
    bool operator==(const Placement&) const = default;
};

struct InitialGeometry
{
    Rect rect;
    bool maximised = false;
    bool usedDefault = false;
};

// The smallest window the ribbon, the explorers and the panes fit in, where the screen
// is large enough.
constexpr int kMinDefaultWidth = 1024;
constexpr int kMinDefaultHeight = 700;
// Half the screen, but at least 1024 x 700 (the whole screen when it is smaller),
// centred on the screen.
Rect DefaultGeometry(int screenWidth, int screenHeight);
// The saved placement, unless absent or narrower than 800 pixels; maximised comes back,
// minimised comes back as normal.
InitialGeometry GeometryAtStart(const std::optional<Placement>& saved, int screenWidth,
                                int screenHeight);
Placement PlacementAtClose(const Rect& normalRect, bool maximised, bool minimised);
// The main window stands as start-up placed it: at its place and size, or maximised at
// least as large as its normal size (the window manager may show it elsewhere first, and
// the toolkit may report a size of a few pixels as it shows).
bool StandsAsPlaced(const Rect& now, const InitialGeometry& placed);
// A window of width x height centred on over, moved as little as needed to stand inside
// screen (its top left corner inside when it is larger than the screen).
Rect CentredOn(const Rect& over, int width, int height, const Rect& screen);

// The main window's title: the program's name, then the active model's name with "*"
// while it has changes not saved; the name alone without a model.
std::string MainWindowTitle(const std::string& modelName, bool modified);

// ---- Application look ---------------------------------------------------------------
// The looks by their stored ids (the settings keep the id; the style menu's ids too).
enum AppLook : int
{
    LookDefault = 177,
    LookOfficeXP,
    LookWindows,
    LookOffice2003,
    LookVS2005,
    LookVS2008,
    LookOfficeBlue,
    LookOfficeBlack,
    LookOfficeSilver,
    LookOfficeAqua,
    LookWindows7,
    LookWindows10,
};
constexpr int kAppLookFirst = LookDefault;
constexpr int kAppLookLast = LookWindows10;
constexpr int kAppLookDefault = LookVS2008;
// An id outside the looks becomes the default look.
int NormaliseAppLook(int id);

// ---- Autosave -----------------------------------------------------------------------
constexpr int kAutosaveTimerId = 48912;
// The timer period in milliseconds (minutes x 60000), or none when autosave is off or
// the interval is not positive.
std::optional<int> AutosavePeriodMs(bool autosaveOn, int minutes);
// A tick writes the backup only in interactive use, with a document, and never while
// an analysis runs.
bool AutosaveMayWrite(int runMode, bool hasDocument, bool analysisRunning);

// ---- Second instance ----------------------------------------------------------------
// The argument list of a second program instance that opens documentPath, or with none
// starts on a new model as File New makes it (never a command string for a shell).
std::vector<std::string> SecondInstanceArgs(const std::string& executable,
                                            const std::string& documentPath = {});
// The splash window shows in an ordinary interactive start only: not in an automation
// run, a batch run or a second instance (whose command line says --no-splash).
bool ShowsSplash(const CommandLine& cl, bool automation);
// One model per instance: true when a second instance must take the model.
bool NeedsSecondInstance(bool oneModelPerInstance, int openDocuments);

// ---- Start-up and File Open ---------------------------------------------------------
struct RecentChoice
{
    enum class Do
    {
        FileOpen,      // empty path or a folder: the open dialog
        Open,          // an existing readable file
        NoLongerExists // message shown, nothing opened
    };
    Do action = Do::FileOpen;
    std::string message;
};
RecentChoice ResolveRecentChoice(const std::string& path);

// The file dialog's start: folder of the most recent file and "*.xbw".
struct OpenDialogStart
{
    std::string folder; // "" lets the system choose
    std::string pattern = "*.xbw";
};
OpenDialogStart FileOpenStart(const std::string& mostRecentFile);
// File Open's file types, in the toolkit's form "text|patterns|text|patterns|...": first
// every model file the program reads (its text form and its JSON form), then each form on
// its own, the model templates and all files. The toolkit matches a pattern in its own
// letter case: each extension comes in small and capital letters.
std::string FileOpenFilter();

// Fills the first %s of a message with text.
std::string FormatMessage(const std::string& format, const std::string& text);

// ---- Run mode -----------------------------------------------------------------------
// Sets the global run mode for a scope and puts the previous one back when it ends.
class RunModeScope
{
public:
    explicit RunModeScope(int mode);
    ~RunModeScope();
    RunModeScope(const RunModeScope&) = delete;
    RunModeScope& operator=(const RunModeScope&) = delete;

private:
    int m_nPrevious;
};

} // namespace Xeb

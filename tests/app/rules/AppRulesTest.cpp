/*
 * Checks the program's start-up and settings rules through the functions that decide them, so no
 * window opens. Most tests are tables of inputs and the results expected of one function:
 * command-line parsing, start and close geometry, window title, look value, autosave timing,
 * second-instance arguments, recent-file choices and the File Open filter. SecondInstanceArgs is
 * also fed back through ParseCommandLine, so the two must agree on how a file, a new model and the
 * splash are spelled. The TempConfig tests use a fixture whose m_root holds a temporary
 * configuration, so settings written there start empty and stay out of the user's store.
 */
#include "app/core/AppRules.h"
#include "app/core/AppSettings.h"
#include "support/UiHooks.h"
#include "tests/app/rules/TempConfig.h"

#include <fnmatch.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Xeb;
using Action = CommandLine::Action;

TEST(CommandLineTest, Cases)
{
    // newModel defaults to false, so only the --new cases set it.
    struct Case
    {
        std::vector<std::string> args;
        Action action;
        std::string file, batch, report;
        bool newModel = false;
    };
    // "--" ends the options, so "-odd.xbw" is taken as a file. Two files, --batch-test with no
    // input, --report with no batch, or a file beside a batch all give Error. --update alone is an
    // error but is accepted after a batch input. --new goes with no file, not even after "--", and
    // with no batch.
    const Case cases[] = {
        {{}, Action::Run, "", "", ""},
        {{"model.xbw"}, Action::Run, "model.xbw", "", ""},
        {{"--", "-odd.xbw"}, Action::Run, "-odd.xbw", "", ""},
        {{"--batch-test", "examples"}, Action::BatchTest, "", "examples", ""},
        {{"--batch-test", "ex", "--report", "r.html"}, Action::BatchTest, "", "ex", "r.html"},
        {{"--automation"}, Action::Refused, "", "", ""},
        {{"--embedding"}, Action::Refused, "", "", ""},
        {{"--regserver"}, Action::Refused, "", "", ""},
        {{"--unregserver"}, Action::Refused, "", "", ""},
        {{"--help"}, Action::Help, "", "", ""},
        {{"a.xbw", "b.xbw"}, Action::Error, "", "", ""},
        {{"--batch-test"}, Action::Error, "", "", ""},
        {{"--report", "r.html"}, Action::Error, "", "", ""},
        {{"--batch-test", "ex", "a.xbw"}, Action::Error, "", "", ""},
        {{"/Automation"}, Action::Run, "/Automation", "", ""}, // a path on this system
        {{"--bogus"}, Action::Error, "", "", ""},
        {{"--update"}, Action::Error, "", "", ""},
        {{"--batch-test", "ex", "--update"}, Action::BatchTest, "", "ex", ""},
        // A new model, as File New makes it: no file beside it.
        {{"--new"}, Action::Run, "", "", "", true},
        {{"--no-splash", "--new"}, Action::Run, "", "", "", true},
        {{"--new", "a.xbw"}, Action::Error, "", "", ""},
        {{"--new", "--", "a.xbw"}, Action::Error, "", "", ""},
        {{"--new", "--batch-test", "ex"}, Action::Error, "", "", ""},
        {{"--new", "--summary", "a.xbw"}, Action::Error, "", "", ""},
    };
    for (const auto& c : cases)
    {
        // The trace shows only the first argument, so several cases share a label such as
        // "--batch-test" or "--new".
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.action, c.action);
        // Only Run and BatchTest fill the file, batch, report and new-model fields; every other
        // action must give a message instead.
        if (c.action == Action::Run || c.action == Action::BatchTest)
        {
            EXPECT_EQ(cl.file, c.file);
            EXPECT_EQ(cl.batchInput, c.batch);
            EXPECT_EQ(cl.reportPath, c.report);
            EXPECT_EQ(cl.newModel, c.newModel);
        }
        else
            EXPECT_FALSE(cl.message.empty());
    }
    // The refusal names the rejected switch and shows no splash.
    CommandLine refused = ParseCommandLine({"--automation"});
    EXPECT_NE(refused.message.find("--automation"), std::string::npos);
    EXPECT_FALSE(refused.showSplash);
}

TEST(PlacementTest, StartGeometry)
{
    const int W = 1920, H = 1080;
    // A 1024 x 700 window centred on 1920 x 1080: x = (1920 - 1024) / 2 = 448 and y = (1080 - 700)
    // / 2 = 190.
    const Rect def{448, 190, 1024, 700}; // half of 1920 x 1080 is below the least size
    // Half the screen, centred, but never below 1024 x 700 where the screen has room;
    // a smaller screen is filled.
    const struct
    {
        int width, height;
        Rect expected;
    } cases[] = {
        {W, H, def},
        {2560, 1440, {640, 360, 1280, 720}},
        {1600, 1000, {288, 150, 1024, 700}},
        {1280, 800, {128, 50, 1024, 700}},
        {1025, 767, {0, 33, 1024, 700}},
        {2200, 1300, {550, 300, 1100, 700}}, // wide but low: height at its least
        {800, 600, {0, 0, 800, 600}},
    };
    // For 2200 x 1300, half is 1100 x 650; the height rises to 700, so x = (2200 - 1100) / 2 = 550
    // and y = (1300 - 700) / 2 = 300. An 800 x 600 screen is smaller than the least size and is
    // filled.
    for (const auto& c : cases)
        EXPECT_EQ(DefaultGeometry(c.width, c.height), c.expected) << c.width << "x" << c.height;

    // With no saved placement, the default is used.
    InitialGeometry none = GeometryAtStart(std::nullopt, W, H);
    EXPECT_TRUE(none.usedDefault);
    EXPECT_EQ(none.rect, def);

    // A placement converts to width right minus left and height bottom minus top: 809 - 10 gives
    // 799 wide, which falls back to the default, while the 800-wide one below is kept.
    InitialGeometry narrow = GeometryAtStart(Placement{10, 20, 809, 620, ShowState::Normal}, W, H);
    EXPECT_TRUE(narrow.usedDefault);
    EXPECT_EQ(narrow.rect, def);

    // Bottom above top is taken by its magnitude.
    InitialGeometry kept = GeometryAtStart(Placement{10, 620, 810, 20, ShowState::Normal}, W, H);
    EXPECT_FALSE(kept.usedDefault);
    EXPECT_EQ(kept.rect, (Rect{10, 620, 800, 600}));
    EXPECT_FALSE(kept.maximised);

    // The saved show state carries over: Maximised gives a maximised start, and Minimised does
    // not.
    EXPECT_TRUE(GeometryAtStart(Placement{0, 0, 900, 700, ShowState::Maximised}, W, H).maximised);
    InitialGeometry mini = GeometryAtStart(Placement{5, 6, 905, 706, ShowState::Minimised}, W, H);
    EXPECT_FALSE(mini.maximised);
    EXPECT_EQ(mini.rect, (Rect{5, 6, 900, 700}));

    // A placement off the screen comes onto it, no larger than it; one that shows its
    // title bar stays where it was.
    const struct
    {
        Placement saved;
        Rect expected;
    } placements[] = {
        {{5000, 4000, 6000, 4800}, {920, 280, 1000, 800}},    // off to the bottom right
        {{-3000, 100, -2000, 900}, {0, 100, 1000, 800}},      // off to the left
        {{100, -900, 1100, -100}, {100, 0, 1000, 800}},       // title bar above the screen
        {{0, 0, 32767, 32767}, {0, 0, W, H}},                 // larger than the screen
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, W, H}}, // edges at the int range's ends
        {{1850, 1060, 2850, 1860}, {920, 280, 1000, 800}},    // a corner of 70 x 20 shows
        {{1500, 500, 2500, 1300}, {1500, 500, 1000, 800}},    // its title bar shows
        {{-500, 200, 500, 1000}, {-500, 200, 1000, 800}},     // half of it shows
    };
    // A saved 1000 x 800 window at 5000, 4000 moves to 1920 - 1000 = 920 and 1080 - 800 = 280. At
    // 1850, 1060 only a 70 x 20 corner shows, so it moves the same way, while one at 1500, 500
    // stays. Sizes larger than the screen become 1920 x 1080 at 0, 0, even with edges at the ends
    // of the int range.
    for (const auto& c : placements)
    {
        const InitialGeometry g = GeometryAtStart(c.saved, W, H);
        EXPECT_FALSE(g.usedDefault);
        EXPECT_EQ(g.rect, c.expected) << c.saved.left << "," << c.saved.top;
    }

    // Converts back to edges: right = 1 + 900 = 901 and bottom = 2 + 700 = 702; the second
    // argument gives Maximised and the third gives Minimised.
    EXPECT_EQ(PlacementAtClose(Rect{1, 2, 900, 700}, true, false),
              (Placement{1, 2, 901, 702, ShowState::Maximised}));
    EXPECT_EQ(PlacementAtClose(Rect{1, 2, 900, 700}, false, true).show, ShowState::Minimised);
}

// Start-up shows its boxes once the main window stands where it placed it, at its size:
// the window manager centres a box on the main window as that stands when the box shows.
TEST(PlacementTest, TheMainWindowStandsAsPlacedOnlyAtItsPlaceAndSize)
{
    // maximised differs from normal only in its maximised flag.
    const InitialGeometry normal{{288, 150, 1024, 700}, false, true};
    InitialGeometry maximised = normal;
    maximised.maximised = true;
    const struct
    {
        Rect now;
        bool normal, maximised;
    } cases[] = {
        {{288, 150, 1024, 700}, true, true},
        {{293, 146, 1019, 706}, true, true},   // a few pixels of frame either way
        {{288, 150, 4, 26}, false, false},     // as the toolkit first reports it
        {{288, 150, 484, 50}, false, false},   // on its way to its size
        {{0, 0, 1024, 700}, false, true},      // where the window manager first put it
        {{0, 0, 1600, 1000}, false, true},     // maximised
        {{288, 150, 1600, 1000}, false, true}, // larger than placed
        {{288, 150, 1024, 650}, false, false}, // lower than placed
    };
    // A normal placement counts within a few pixels either way, as 293, 146 at 1019 x 706 shows. A
    // maximised one counts once the window is at least the placed size, wherever it stands.
    // Neither counts while the window is smaller, for example 650 high against 700.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.now.x) + "," + std::to_string(c.now.y) + " " +
                     std::to_string(c.now.width) + "x" + std::to_string(c.now.height));
        EXPECT_EQ(StandsAsPlaced(c.now, normal), c.normal);
        EXPECT_EQ(StandsAsPlaced(c.now, maximised), c.maximised);
    }
}

TEST(MainWindowTitleTest, NameAndModifiedMark)
{
    // An empty name gives the bare program name; the star follows the file name when the model is
    // modified.
    EXPECT_EQ(MainWindowTitle("", false), "Xeb");
    EXPECT_EQ(MainWindowTitle("pile.xbw", false), "Xeb - pile.xbw");
    EXPECT_EQ(MainWindowTitle("pile.xbw", true), "Xeb - pile.xbw*");
}

TEST(AppLookTest, OutOfRangeBecomesDefault)
{
    // 177 to 188 are kept as they are; 176, 189 and 200 fall outside and give 182.
    EXPECT_EQ(NormaliseAppLook(176), 182);
    EXPECT_EQ(NormaliseAppLook(177), 177);
    EXPECT_EQ(NormaliseAppLook(183), 183);
    EXPECT_EQ(NormaliseAppLook(188), 188);
    EXPECT_EQ(NormaliseAppLook(189), 182);
    EXPECT_EQ(NormaliseAppLook(200), 182);
}

TEST(AutosaveTest, PeriodAndWhenItWrites)
{
    // Minutes times 60000: 5 minutes give 300000 ms and 1 gives 60000.
    EXPECT_EQ(AutosavePeriodMs(true, 5), 300000);
    EXPECT_EQ(AutosavePeriodMs(true, 1), 60000);
    EXPECT_FALSE(AutosavePeriodMs(false, 5));
    EXPECT_FALSE(AutosavePeriodMs(true, 0));
    EXPECT_FALSE(AutosavePeriodMs(true, -3));
    // 40000 × 60000 = 2,400,000,000, above an int's 2,147,483,647.
    EXPECT_FALSE(AutosavePeriodMs(true, 40000)); // would overflow the period

    // Of the cases shown, only 1 with true and false allows a write; changing the second or third
    // argument, or giving 3 or 4 first, forbids it.
    EXPECT_TRUE(AutosaveMayWrite(1, true, false));
    EXPECT_FALSE(AutosaveMayWrite(1, false, false));
    EXPECT_FALSE(AutosaveMayWrite(1, true, true));
    EXPECT_FALSE(AutosaveMayWrite(3, true, false));
    EXPECT_FALSE(AutosaveMayWrite(4, true, false));
}

// Each argument stays a separate list entry, so a path with spaces, quotes or a semicolon reaches
// the second instance unchanged; a file starting with '-' is preceded by "--", and no file gives
// --new.
TEST(SecondInstanceTest, ArgumentListNeverACommandString)
{
    EXPECT_EQ(SecondInstanceArgs("/opt/x y/xeb"),
              (std::vector<std::string>{"/opt/x y/xeb", "--no-splash", "--new"}));
    EXPECT_EQ(SecondInstanceArgs("/opt/xeb", "/m/a \"b\"; rm -rf x.xbw"),
              (std::vector<std::string>{"/opt/xeb", "--no-splash", "/m/a \"b\"; rm -rf x.xbw"}));
    EXPECT_EQ(SecondInstanceArgs("/opt/xeb", "-x.xbw"),
              (std::vector<std::string>{"/opt/xeb", "--no-splash", "--", "-x.xbw"}));
    // What the second instance makes of it: the file, or a new model (File New), and no
    // splash window.
    for (const auto& [args, file] :
         {std::pair{SecondInstanceArgs("/opt/xeb", "-x.xbw"), "-x.xbw"},
          std::pair{SecondInstanceArgs("/opt/xeb", "/m/a.xbw"), "/m/a.xbw"},
          std::pair{SecondInstanceArgs("/opt/xeb"), ""}})
    {
        // The program path is dropped first, since ParseCommandLine takes the arguments alone, as
        // the command-line cases above show.
        const CommandLine cl = ParseCommandLine({args.begin() + 1, args.end()});
        EXPECT_EQ(cl.action, CommandLine::Action::Run) << file;
        EXPECT_EQ(cl.file, file);
        EXPECT_EQ(cl.newModel, std::string(file).empty()) << file;
        EXPECT_FALSE(cl.showSplash) << file;
        EXPECT_FALSE(ShowsSplash(cl, false)) << file;
    }
    // A plain file shows the splash, but not when the second argument is true or for a batch test.
    EXPECT_TRUE(ShowsSplash(ParseCommandLine({"/m/a.xbw"}), false));
    EXPECT_FALSE(ShowsSplash(ParseCommandLine({"/m/a.xbw"}), true)); // automation
    EXPECT_FALSE(ShowsSplash(ParseCommandLine({"--batch-test", "/m"}), false));

    // True only when the first argument is true and the count is at least one, among the cases
    // shown.
    EXPECT_FALSE(NeedsSecondInstance(false, 1));
    EXPECT_FALSE(NeedsSecondInstance(true, 0));
    EXPECT_TRUE(NeedsSecondInstance(true, 1));
}

TEST_F(TempConfig, RecentChoiceAndFileOpenStart)
{
    const auto file = m_root / "model.xbw";
    // One byte is enough for the file to exist.
    std::ofstream(file) << "x";
    // An empty choice or a folder leads to File Open, an existing file opens, and a missing file
    // reports that it no longer exists.
    EXPECT_EQ(ResolveRecentChoice("").action, RecentChoice::Do::FileOpen);
    EXPECT_EQ(ResolveRecentChoice(m_root.string()).action, RecentChoice::Do::FileOpen);
    EXPECT_EQ(ResolveRecentChoice(file.string()).action, RecentChoice::Do::Open);
    const std::string gone = (m_root / "gone.xbw").string();
    RecentChoice c = ResolveRecentChoice(gone);
    EXPECT_EQ(c.action, RecentChoice::Do::NoLongerExists);
    EXPECT_EQ(c.message, "File " + gone + " no longer exists");

    // File Open starts in the file's folder with the model pattern; with no file it gives no
    // folder.
    EXPECT_EQ(FileOpenStart(file.string()).folder, m_root.string());
    EXPECT_EQ(FileOpenStart(file.string()).pattern, "*.xbw");
    EXPECT_EQ(FileOpenStart("").folder, "");
}

// File Open's first filter lists every model file the program reads, in either letter
// case; each form, the templates and all files have a filter of their own.
TEST(FileOpenFilterTest, TheFirstFilterListsEveryModelFileAndTemplatesHaveTheirOwn)
{
    struct Filter
    {
        std::string text;
        std::vector<std::string> patterns;
    };
    std::vector<Filter> filters;
    std::vector<std::string> parts;
    // The filter string alternates descriptions and pattern lists, all separated by '|'; each
    // pattern list is split on ';'.
    std::stringstream in(FileOpenFilter());
    for (std::string part; std::getline(in, part, '|');)
        parts.push_back(part);
    // An odd number of parts would leave a description without its patterns.
    ASSERT_EQ(parts.size() % 2, 0u) << FileOpenFilter();
    for (size_t i = 0; i < parts.size(); i += 2)
    {
        Filter f{parts[i], {}};
        std::stringstream patterns(parts[i + 1]);
        for (std::string p; std::getline(patterns, p, ';');)
            f.patterns.push_back(p);
        filters.push_back(f);
    }
    const std::vector<std::string> texts = {
        "Xeb Model Files (*.xbw;*.json)", "Xeb Data Files (*.xbw)", "Json Data Files (*.json)",
        "Xeb Template Files (*.xbt)", "All Files (*.*)"};
    ASSERT_EQ(filters.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(filters[i].text, texts[i]);

    // fnmatch with no flags is case-sensitive and matches the whole name, so "PILE.XBW" matches
    // only where an upper-case pattern is listed, and "pile.xbw.bak" only under "*.*".
    auto lists = [](const Filter& f, const std::string& name)
    {
        for (const std::string& p : f.patterns)
            if (fnmatch(p.c_str(), name.c_str(), 0) == 0) return true;
        return false;
    };
    // Which filters list each file, in the order of the filters.
    const struct
    {
        std::string name;
        std::vector<bool> listed;
    } files[] = {
        {"pile.xbw", {true, true, false, false, true}},
        {"PILE.XBW", {true, true, false, false, true}},
        {"pile.json", {true, false, true, false, true}},
        {"PILE.JSON", {true, false, true, false, true}},
        {"pile.xbt", {false, false, false, true, true}},
        {"PILE.XBT", {false, false, false, true, true}},
        {"pile.xbw.bak", {false, false, false, false, true}},
        {"notes.txt", {false, false, false, false, true}},
    };
    for (const auto& file : files)
        for (size_t i = 0; i < filters.size(); ++i)
            EXPECT_EQ(lists(filters[i], file.name), file.listed[i])
                << file.name << " under " << filters[i].text;
}

TEST(RunModeScopeTest, PreviousModeComesBack)
{
    // The scope puts back whatever mode was set before it, both 1 and 4 here; the last SetRunMode
    // leaves the global mode at 1 for later tests.
    Zarn::SetRunMode(1);
    {
        RunModeScope batch(3);
        EXPECT_EQ(Zarn::GetRunMode(), 3);
    }
    EXPECT_EQ(Zarn::GetRunMode(), 1);
    Zarn::SetRunMode(4);
    {
        RunModeScope batch(3);
    }
    EXPECT_EQ(Zarn::GetRunMode(), 4);
    Zarn::SetRunMode(1);
}

// Preferences, recent files, placement, look and units survive a round trip through the
// settings store, and what was never stored gives the defaults.
TEST_F(TempConfig, SettingsRoundTrip)
{
    CPrefData defaults;
    // With nothing stored, nothing is restored, the look reads 182, and there is no placement, no
    // recent file and no unit profile.
    EXPECT_FALSE(Settings::RestoreFromRegistry(defaults));
    EXPECT_EQ(Settings::LoadAppLook(), 182);
    EXPECT_FALSE(Settings::LoadPlacement());
    EXPECT_TRUE(Settings::LoadRecentFiles().empty());
    Vexal::Data::CUnit units;
    EXPECT_FALSE(Settings::LoadUnitProfile(units));

    CPrefData p;
    p.showTipAtStart = false;
    p.autosaveMinutes = 5;
    p.oneModelPerInstance = true;
    ASSERT_TRUE(Settings::SaveToRegistry(p));
    CPrefData q;
    ASSERT_TRUE(Settings::RestoreFromRegistry(q));
    EXPECT_FALSE(q.showTipAtStart);
    EXPECT_EQ(q.autosaveMinutes, 5);
    EXPECT_TRUE(q.oneModelPerInstance);

    std::vector<std::string> recent;
    // The most recent file comes first, a repeated file moves to the front, and the list keeps
    // four: after /a to /e, /a has gone and /b then moves ahead of /e.
    for (const char* f : {"/a.xbw", "/b.xbw", "/c.xbw", "/d.xbw", "/e.xbw", "/b.xbw"})
        Settings::AddRecentFile(recent, f);
    EXPECT_EQ(recent, (std::vector<std::string>{"/b.xbw", "/e.xbw", "/d.xbw", "/c.xbw"}));
    ASSERT_TRUE(Settings::SaveRecentFiles(recent));
    EXPECT_EQ(Settings::LoadRecentFiles(), recent);
    // A save replaces the stored list and does not merge with it.
    ASSERT_TRUE(Settings::SaveRecentFiles({"/z.xbw"}));
    EXPECT_EQ(Settings::LoadRecentFiles(), (std::vector<std::string>{"/z.xbw"}));

    // A negative left edge and the maximised state come back unchanged.
    Placement pl{-20, 30, 1200, 900, ShowState::Maximised};
    ASSERT_TRUE(Settings::SavePlacement(pl));
    EXPECT_EQ(Settings::LoadPlacement(), pl);

    ASSERT_TRUE(Settings::SaveAppLook(200));
    // The check passes through NormaliseAppLook, so a stored 200 ends as 182 however LoadAppLook
    // itself treats it.
    EXPECT_EQ(NormaliseAppLook(Settings::LoadAppLook()), 182);

    Vexal::Data::CUnit mine;
    ASSERT_TRUE(mine.SetUnitString(Vexal::Data::CUnit::DimensionID("FORCE"), "N"));
    ASSERT_TRUE(Settings::SaveUnitProfile(mine));
    Vexal::Data::CUnit read;
    ASSERT_TRUE(Settings::LoadUnitProfile(read));
    EXPECT_TRUE(read == mine);

    // The folder sits under m_root/config, where the fixture's configuration points, followed by
    // the program's two folder names.
    EXPECT_EQ(Settings::UserConfigFolder(), (m_root / "config" / "Vexal" / "Xeb").string());
}

// The desktop program started as a user starts it, beside the one under test: its windows
// as the window manager holds them. A model opened from the command line whose reading
// gives a message shows that message on the main window, centred on it; File > New with
// one model per program window opens the new model in the new program's window, as File >
// New does in this one (the new-model wizard when the preference asks for it).
// Screenshots of the screen go to $XEB_SCREENSHOT_DIR when it is set.

#include "ExampleDoc.h"
#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/gui/XebApp.h"
#include "document/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Last: the window system's header defines names of its own.
#include "OtherProgram.h"

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::OtherProgram;
using GuiTest::OtherWindow;

namespace
{

// A folder of the other program's own (settings, working files), gone at the end.
struct OtherFolder
{
    fs::path path;
    explicit OtherFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("xeb-other-" + name + "-" + std::to_string(::getpid())))
    {
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::create_directories(path / "config");
    }
    ~OtherFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Settings the other program reads at start, saved by save.
    void SaveSettings(const std::function<bool()>& save) const
    {
        const char* mine = std::getenv("XDG_CONFIG_HOME");
        const std::string keep = mine ? mine : "";
        setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
        const bool saved = save();
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
        EXPECT_TRUE(saved);
    }
    void SavePreferences(const CPrefData& prefs) const
    {
        SaveSettings([&prefs] { return Settings::SaveToRegistry(prefs); });
    }
};

// The main window of a run: the window titled "Xeb" or "Xeb - <model>" that belongs to no
// other.
std::optional<OtherWindow> MainWindowOf(const std::vector<OtherWindow>& windows)
{
    for (const OtherWindow& w : windows)
        if (!w.owner && (w.title == "Xeb" || w.title.rfind("Xeb - ", 0) == 0)) return w;
    return std::nullopt;
}

} // namespace

// The first message of a file opened from the command line stands on the main window,
// centred on it, as every later message does: shown as the program started, before the
// window manager had given the main window its place and size, it stood away from it, at
// the screen's corner.
TEST(OtherProgram, TheFirstReadingMessageOfAFileOfTheCommandLineIsCentredOnTheMainWindow)
{
    // A module this version does not read, after the titles: read in part, with a message.
    std::string text = GuiTest::Slurp(GuiTest::ExamplePath("steel-pipe-soft-clay.xbw"));
    const auto end = text.find("\nEND\n");
    ASSERT_NE(end, std::string::npos);
    text.insert(end + 5, "MODULE 999999 1 0 1 \"Bogus\"\n1 ;\nEND\n");

    // A first start (the main window at its default place), and one whose main window was
    // closed maximised.
    for (const bool maximised : {false, true})
    {
        SCOPED_TRACE(maximised ? "maximised" : "first start");
        OtherFolder folder(maximised ? "first-message-maximised" : "first-message");
        CPrefData prefs;
        prefs.showTipAtStart = false;
        folder.SavePreferences(prefs);
        if (maximised)
            folder.SaveSettings(
                [] {
                    return Settings::SavePlacement(
                        Placement{100, 80, 1100, 780, ShowState::Maximised});
                });
        const fs::path file = folder.path / "first-message.xbw";
        std::ofstream(file, std::ios::binary) << text;

        OtherProgram other({GuiTest::ProgramPath(), file.string()}, folder.path);
        ASSERT_TRUE(other.Started());
        std::optional<OtherWindow> main, box;
        const bool shown = other.WaitFor(
            [&](const std::vector<OtherWindow>& windows)
            {
                main = MainWindowOf(windows);
                box.reset();
                for (const OtherWindow& w : windows)
                    if (main && w.owner == main->id && w.title == "Xeb") box = w;
                return main && box;
            });
        GuiTest::ScreenshotOfTheScreen(maximised ? "other-first-reading-message-maximised"
                                                 : "other-first-reading-message");
        ASSERT_TRUE(shown) << "no message on the main window of the other program";
        if (maximised) EXPECT_GT(main->width, 1100);
        // The window manager centres the box's frame: the windows' centres stand within its
        // title bar of each other.
        EXPECT_NEAR(box->CentreX(), main->CentreX(), 40)
            << "box at " << box->x << "," << box->y << " " << box->width << "x" << box->height
            << ", main window at " << main->x << "," << main->y << " " << main->width << "x"
            << main->height;
        EXPECT_NEAR(box->CentreY(), main->CentreY(), 40)
            << "box at " << box->x << "," << box->y << ", main window at " << main->x << ","
            << main->y;
        EXPECT_EQ(other.Stop(), "");
    }
}

// File > New with one model per program window and a model open: the new program's window
// holds a new model, or shows the new-model wizard over it when the preference asks for
// it, as File > New does here; no start dialog, and this program keeps its one model.
TEST(OtherProgram, FileNewInANewProgramWindowOpensTheNewModel)
{
    GuiTest::ExampleDoc open("steel-pipe-soft-clay.xbw");
    ASSERT_NE(open.doc, nullptr);
    const size_t documents = wxGetApp().DocManager()->GetDocumentsVector().size();
    CPrefData& prefs = wxGetApp().m_prefs;
    const CPrefData kept = prefs;
    const auto launch = wxGetApp().m_launch;

    for (const bool wizard : {false, true})
    {
        SCOPED_TRACE(wizard ? "with the new-model wizard" : "without the wizard");
        OtherFolder folder(wizard ? "new-wizard" : "new");
        prefs.oneModelPerInstance = true;
        prefs.useNewModelWizard = wizard;
        // The other program reads the same preferences as this one.
        folder.SavePreferences(prefs);
        std::unique_ptr<OtherProgram> other;
        wxGetApp().m_launch = [&](const std::vector<std::string>& argv)
        {
            std::vector<std::string> args = argv;
            args.at(0) = GuiTest::ProgramPath(); // the program, not this test
            other = std::make_unique<OtherProgram>(args, folder.path);
            return other->Started();
        };
        wxGetApp().OnFileNew();
        wxGetApp().m_launch = launch;
        prefs = kept;
        ASSERT_NE(other, nullptr) << "File New started no other program";
        EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), documents);

        std::vector<OtherWindow> seen;
        const bool holdsNewModel = other->WaitFor(
            [&](const std::vector<OtherWindow>& windows)
            {
                seen = windows;
                const auto main = MainWindowOf(windows);
                if (!main) return false;
                if (!wizard) return main->title.rfind("Xeb - ", 0) == 0;
                for (const OtherWindow& w : windows)
                    if (w.owner == main->id && w.title == "New Model Wizard") return true;
                return false;
            });
        GuiTest::ScreenshotOfTheScreen(wizard ? "other-file-new-wizard" : "other-file-new");
        std::string titles;
        for (const OtherWindow& w : seen)
            titles += " \"" + w.title + "\"";
        EXPECT_TRUE(holdsNewModel) << "the other program's windows:" << titles;
        // Nothing else: no start dialog beside the model.
        EXPECT_EQ(seen.size(), wizard ? 2u : 1u) << titles;
        EXPECT_EQ(other->Stop(), "");
    }
}

// The desktop program under a display (xvfb-run with a window manager): start-up with a
// file, the main window, templates, settings, autosave, exit and the analysis view.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "app/core/AppSettings.h"
#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/TipDialog.h"
#include "app/gui/XebApp.h"
#include "model/XebData.h"
#include "support/UiHooks.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/ribbon/page.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The few calls of the toolkit's drawing library that read the screen back (its
// development headers are not needed for this).
extern "C"
{
    GdkWindow* gdk_get_default_root_window();
    GdkPixbuf* gdk_pixbuf_get_from_window(GdkWindow*, int, int, int, int);
    int gdk_pixbuf_save(GdkPixbuf*, const char*, const char*, void**, ...);
    void g_object_unref(void*);
}
using namespace Xeb;

namespace
{
fs::path g_root;

std::string Example()
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return (fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw")
        .string();
}

// Answers every modal dialog without showing it.
class AnswerDialogs : public wxModalDialogHook
{
public:
    int answer = wxID_CANCEL;
    int asked = 0;
    std::string fileDir, fileName; // of the last file dialog

protected:
    int Enter(wxDialog* dialog) override
    {
        ++asked;
        if (auto* f = dynamic_cast<wxFileDialog*>(dialog))
        {
            fileDir = f->GetDirectory().utf8_string();
            fileName = f->GetFilename().utf8_string();
        }
        return answer;
    }
    void Exit(wxDialog*) override {}
};
AnswerDialogs* g_dialogs = nullptr;

// Lets the window manager and the toolkit's paint cycle catch up.
void Pump(int ms = 100)
{
    wxStopWatch sw;
    while (sw.Time() < ms)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        wxMilliSleep(10);
    }
}

void Screenshot(wxWindow* w, const std::string& name)
{
    const char* dir = std::getenv("XEB_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    w->Update();
    Pump(400);
    // What the X server shows now, read from the root window.
    wxRect r = w->GetScreenRect();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot) return;
    fs::create_directories(dir);
    gdk_pixbuf_save(shot, (fs::path(dir) / (name + ".png")).c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
}

class Desktop : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_root = fs::temp_directory_path() / ("xeb-gui-" + std::to_string(::getpid()));
        fs::create_directories(g_root / "config");
        setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (g_root / "state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (g_root / "cache").c_str(), 1);
        // No tip dialog; a saved placement narrower than 800 pixels.
        CPrefData prefs;
        prefs.showTipAtStart = false;
        prefs.autosaveMinutes = 5;
        ASSERT_TRUE(prefs.SaveToRegistry());
        ASSERT_TRUE(Settings::SavePlacement(Placement{10, 10, 809, 600, ShowState::Normal}));

        wxInitAllImageHandlers();
        g_dialogs = new AnswerDialogs;
        g_dialogs->Register();
        auto* app = new CXebApp;
        app->m_cmd.file = Example();
        wxApp::SetInstance(app);
        int argc = 1;
        static char name[] = "test_app_gui";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        Pump(600);
    }
    void TearDown() override
    {
        if (!wxTheApp || !wxTheApp->GetTopWindow()) return;
        // As at the end of the message loop: documents and main window gone, then exit.
        wxGetApp().DocManager()->Clear(true);
        if (wxWindow* top = wxTheApp->GetTopWindow()) top->Destroy();
        Pump();
        wxTheApp->OnExit();
        wxEntryCleanup();
        std::error_code ec;
        fs::remove_all(g_root, ec);
    }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new Desktop);

CXebApp& App()
{
    return wxGetApp();
}
CMainFrame& Frame()
{
    return *static_cast<CMainFrame*>(App().GetTopWindow());
}
} // namespace

TEST(MainWindow, RibbonMenusAndExplorers)
{
    wxRibbonBar* ribbon = Frame().Ribbon();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_EQ(ribbon->GetPageCount(), 3u);
    EXPECT_EQ(ribbon->GetPage(0)->GetLabel(), "File");
    EXPECT_EQ(ribbon->GetPage(1)->GetLabel(), "Home");
    EXPECT_EQ(ribbon->GetPage(2)->GetLabel(), "Graphics");

    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (int id : {int(wxID_OPEN), int(Cmd::Analyse), int(Cmd::About), int(Cmd::DataTitles), 183})
        EXPECT_NE(bar->FindItem(id), nullptr) << id;

    for (const char* pane : {"205", "59"})
    {
        wxAuiPaneInfo& p = Frame().Aui().GetPane(pane);
        ASSERT_TRUE(p.IsOk()) << pane;
        EXPECT_TRUE(p.IsShown()) << pane;
        EXPECT_TRUE(p.window->IsShownOnScreen()) << pane;
    }
    EXPECT_EQ(Frame().Aui().GetPane("205").caption, "Input Explorer");
    EXPECT_EQ(Frame().Aui().GetPane("59").caption, "Output Explorer");

    // The Explorer command hides both when both show, else shows both.
    wxCommandEvent toggle(wxEVT_MENU, Cmd::ViewExplorers);
    Frame().ProcessWindowEvent(toggle);
    EXPECT_FALSE(Frame().Aui().GetPane("205").IsShown());
    Frame().ProcessWindowEvent(toggle);
    EXPECT_TRUE(Frame().Aui().GetPane("59").IsShown());

    // Property panes by kind, any other kind gives Titles.
    wxWindow* units = Frame().CreatePropertyPane(CMainFrame::PaneUnits);
    EXPECT_EQ(Frame().Aui().GetPane(units).caption, "Units");
    EXPECT_EQ(CMainFrame::GetPropertyPaneHint(CMainFrame::PaneTitles), 146);
    EXPECT_EQ(CMainFrame::GetPropertyPaneTitle(9), "Titles");
    Screenshot(&Frame(), "main-window");
}

TEST(MainWindow, NarrowSavedPlacementGivesDefaultGeometry)
{
    wxSize screen = wxGetDisplaySize();
    Rect def = DefaultGeometry(screen.x, screen.y);
    wxSize size = Frame().GetSize();
    EXPECT_NEAR(size.x, def.width, 40);
    EXPECT_NEAR(size.y, def.height, 80);
}

TEST(MainWindow, OpensTheFileOfTheCommandLine)
{
    auto docs = App().DocManager()->GetDocumentsVector();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(fs::path(docs[0]->GetFilename().utf8_string()), fs::absolute(Example()));
    auto* doc = dynamic_cast<CXebWxDoc*>(docs[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Model().m_vPileLevels.empty());
    EXPECT_EQ(Frame().GetActiveDoc(), doc);
    ASSERT_FALSE(App().RecentFiles().empty());
    EXPECT_EQ(App().RecentFiles().front(), fs::absolute(Example()).string());
    EXPECT_EQ(Settings::LoadRecentFiles().front(), fs::absolute(Example()).string());
}

TEST(MainWindow, OneVisibleTemplate)
{
    EXPECT_EQ(App().VisibleTemplateCount(), 1);
    EXPECT_EQ(App().DocManager()->GetTemplatesVector().size(), 25u);
    EXPECT_EQ(App().Template(TplGraphics)->GetViewName(), "Graphical Output");
    // A view kind not built yet opens as a placeholder through its template.
    auto* doc = Frame().GetActiveDoc();
    wxCommandEvent nodes(wxEVT_MENU, Cmd::DataNodes);
    Frame().ProcessWindowEvent(nodes);
    Pump();
    bool found = false;
    for (wxView* v : doc->GetViewsVector())
        found = found || v->GetViewName() == "Node Levels";
    EXPECT_TRUE(found);
}

TEST(MainWindow, ApplicationLookStoredAndOutOfRangeReset)
{
    Frame().ApplyAppLook(183);
    EXPECT_EQ(Frame().AppLook(), 183);
    EXPECT_EQ(Settings::LoadAppLook(), 183);
    wxMenuItem* item = Frame().GetMenuBar()->FindItem(183);
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxUpdateUIEvent ui(183);
    Frame().ProcessWindowEvent(ui);
    EXPECT_TRUE(ui.GetChecked());
    Frame().ApplyAppLook(200);
    EXPECT_EQ(Frame().AppLook(), 182);
    EXPECT_EQ(Settings::LoadAppLook(), 182);
    (void)item;
    // An automation run, and the look applied at start-up, write no setting.
    const int mode = Zarn::GetRunMode();
    Zarn::SetRunMode(Zarn::RUNMODE_AUTOMATION);
    Frame().ApplyAppLook(184);
    Zarn::SetRunMode(mode);
    EXPECT_EQ(Frame().AppLook(), 184);
    EXPECT_EQ(Settings::LoadAppLook(), 182);
    Frame().ApplyAppLook(185, false);
    EXPECT_EQ(Settings::LoadAppLook(), 182);
}

TEST(MainWindow, AutosaveTimerAndRunMode)
{
    EXPECT_TRUE(Frame().AutosaveTimer().IsRunning());
    EXPECT_EQ(Frame().AutosaveTimer().GetInterval(), 300000);
    Frame().RestartAutosave(false, 5);
    EXPECT_FALSE(Frame().AutosaveTimer().IsRunning());
    Frame().RestartAutosave(true, 5);
    // A tick writes the active document's backup, only in interactive use.
    CXebDoc& doc = Frame().GetActiveDoc()->Doc();
    std::error_code ec;
    fs::remove(doc.m_sBackupPath, ec);
    Zarn::SetRunMode(3);
    EXPECT_FALSE(Frame().AutosaveTick());
    EXPECT_FALSE(fs::exists(doc.m_sBackupPath));
    Zarn::SetRunMode(4);
    EXPECT_FALSE(Frame().AutosaveTick());
    Zarn::SetRunMode(1);
    EXPECT_TRUE(Frame().AutosaveTick());
    EXPECT_TRUE(fs::exists(doc.m_sBackupPath));
}

TEST(MainWindow, RecentFileThatNoLongerExists)
{
    const std::string gone = (g_root / "gone.xbw").string();
    g_dialogs->answer = wxID_OK;
    App().OpenRecentChoice(gone);
    ASSERT_FALSE(App().m_vMessages.empty());
    EXPECT_EQ(App().m_vMessages.back(), "File " + gone + " no longer exists");
}

TEST(MainWindow, TipDialogFollowsItsPreference)
{
    EXPECT_FALSE(App().WantsTipDialog()); // a file was given
    CommandLine saved = App().m_cmd;
    App().m_cmd.file.clear();
    App().m_prefs.showTipAtStart = false;
    EXPECT_FALSE(App().WantsTipDialog());
    App().m_prefs.showTipAtStart = true;
    EXPECT_TRUE(App().WantsTipDialog());
    App().m_cmd = saved;

    CTipDialog dlg(&Frame(), {"/a/one.xbw", "/b/two.xbw"});
    EXPECT_EQ(dlg.GetChoice(), CTipDialog::ChoiceRecent);
    EXPECT_EQ(dlg.RecentPath(), "/a/one.xbw");
    CTipDialog none(&Frame(), {});
    EXPECT_EQ(none.GetChoice(), CTipDialog::ChoiceNew);
    EXPECT_EQ(none.RecentPath(), "");
}

// File Open starts in the folder of the most recent file with "*.xbw"; File New and
// File Open never ask for a document type (one visible template).
TEST(MainWindow, FileOpenStartsInTheRecentFolder)
{
    g_dialogs->answer = wxID_CANCEL;
    const int asked = g_dialogs->asked;
    wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
    Frame().ProcessWindowEvent(open);
    EXPECT_EQ(g_dialogs->asked, asked + 1); // the file dialog only
    EXPECT_EQ(g_dialogs->fileDir, fs::absolute(Example()).parent_path().string());
    EXPECT_EQ(g_dialogs->fileName, "*.xbw");

    wxCommandEvent fresh(wxEVT_MENU, wxID_NEW);
    Frame().ProcessWindowEvent(fresh);
    Pump();
    EXPECT_EQ(g_dialogs->asked, asked + 1); // no type chooser, no other question
    EXPECT_EQ(App().DocManager()->GetDocumentsVector().size(), 2u);
    App().DocManager()->GetDocumentsVector().back()->Close();
    App().DocManager()->GetDocumentsVector().back()->DeleteAllViews();
    Pump();
    EXPECT_EQ(App().DocManager()->GetDocumentsVector().size(), 1u);
}

TEST(MainWindow, SecondInstanceFromAnArgumentList)
{
    std::vector<std::vector<std::string>> launched;
    auto keep = App().m_launch;
    App().m_launch = [&](const std::vector<std::string>& argv)
    {
        launched.push_back(argv);
        return true;
    };
    App().m_prefs.oneModelPerInstance = true;
    EXPECT_EQ(App().OpenDocumentFile("/m/a b.xbw"), nullptr);
    App().OnFileNew();
    App().m_prefs.oneModelPerInstance = false;
    App().m_launch = keep;
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{App().ExecutablePath(), "/m/a b.xbw"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{App().ExecutablePath()}));
    EXPECT_EQ(App().DocManager()->GetDocumentsVector().size(), 1u);
}

// Analyse: nodes generated again, results cleared, the data checks listed; Proceed runs
// the engine with the log updating on screen, the results land in the model and the
// document is modified.
TEST(MainWindow, AnalyseThroughTheProgressView)
{
    auto* doc = Frame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    doc->Modify(false);
    doc->Model().m_vNodes.clear();
    std::error_code ec;
    fs::remove(doc->Doc().m_sBackupPath, ec);
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    Frame().ProcessWindowEvent(analyse);
    Pump();
    EXPECT_FALSE(doc->Model().m_vNodes.empty());
    EXPECT_TRUE(doc->Model().m_vResults.empty());
    EXPECT_TRUE(fs::exists(doc->Doc().m_sBackupPath));

    CProgressView* view = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* p = dynamic_cast<CProgressView*>(v)) view = p;
    ASSERT_NE(view, nullptr);
    auto* progressFrame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame());
    ASSERT_NE(progressFrame, nullptr);
    EXPECT_EQ(progressFrame->GetTitle().Right(20), " : Solution Progress");
    EXPECT_EQ(view->CheckStatus()->GetLabel(), "OK");
    EXPECT_EQ(view->ProceedButton()->GetLabel(), "Proceed");

    int seenIncrements = 0;
    bool disabledDuringRun = false;
    view->m_onIncrement = [&](int inc)
    {
        ++seenIncrements;
        disabledDuringRun = !view->ProceedButton()->IsEnabled() && doc->AnalysisRunning();
        if (inc == 2) Screenshot(&Frame(), "progress-mid-run");
    };
    view->Proceed();
    Pump();
    Screenshot(&Frame(), "progress-end");
    EXPECT_GT(seenIncrements, 0);
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_GT(view->m_nYields, 0);
    EXPECT_FALSE(doc->Model().m_vResults.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->ProceedButton()->GetLabel(), "OK");
    EXPECT_NE(view->Log()->GetValue().Find("Analysis Complete"), wxNOT_FOUND);

    // The second press closes the view without running again; the modified document
    // stays open and nobody is asked to save it.
    size_t results = doc->Model().m_vResults.size();
    const int asked = g_dialogs->asked;
    view->Proceed();
    Pump();
    EXPECT_EQ(g_dialogs->asked, asked);
    EXPECT_EQ(App().DocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(doc->Model().m_vResults.size(), results);
    for (wxView* v : doc->GetViewsVector())
        EXPECT_EQ(dynamic_cast<CProgressView*>(v), nullptr);
}

// A window closed maximised starts maximised; one closed minimised starts normal.
TEST(MainWindow, MaximisedComesBackMinimisedDoesNot)
{
    wxSize screen = wxGetDisplaySize();
    CXebApp::ApplyGeometry(
        Frame(),
        GeometryAtStart(Placement{50, 60, 950, 760, ShowState::Maximised}, screen.x, screen.y));
    Pump(500);
    EXPECT_TRUE(Frame().IsMaximized());

    Frame().Maximize(false);
    Pump(300);
    CXebApp::ApplyGeometry(
        Frame(),
        GeometryAtStart(Placement{50, 60, 950, 760, ShowState::Minimised}, screen.x, screen.y));
    Pump(300);
    EXPECT_FALSE(Frame().IsMaximized());
    EXPECT_FALSE(Frame().IsIconized());
    EXPECT_EQ(Frame().GetSize().x, 900);
}

// A cancelled exit keeps the autosave timer; the placement is saved either way.
TEST(MainWindow, ZCancelledExitKeepsAutosave)
{
    auto* doc = Frame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    Settings::SavePlacement(Placement{});
    g_dialogs->answer = wxID_CANCEL;
    EXPECT_FALSE(Frame().Close(false));
    EXPECT_TRUE(Frame().AutosaveTimer().IsRunning());
    auto saved = Settings::LoadPlacement();
    ASSERT_TRUE(saved);
    EXPECT_GE(saved->right - saved->left, 100);

    // Exit writes the unit profile and the library file.
    App().SaveProfileAndLibrary();
    EXPECT_TRUE(fs::exists(g_root / "config" / "Vexal" / "Xeb" / "XebPartialFactors.xml"));
    Vexal::Data::CUnit units;
    EXPECT_TRUE(Settings::LoadUnitProfile(units));
}

// The desktop program under a display (xvfb-run with a window manager): start-up with a
// file, the main window, templates, settings, autosave, exit and the analysis view.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/Commands.h"
#include "app/gui/DocView.h"
#include "app/gui/HelpBook.h"
#include "app/gui/MainFrame.h"
#include "app/gui/OwnIcons.h"
#include "app/gui/ProgressView.h"
#include "app/gui/TipDialog.h"
#include "app/gui/XebApp.h"
#include "model/XebData.h"
#include "support/UiHooks.h"
#include "tests/app/gui/GuiTestUtil.h"
#include "views/input/forms/GeneralDataPropGridUtils.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/forms/wx/WxPropGrid.h"
#include "views/output/report/wx/ResultsView.h"

#include <gtest/gtest.h>
#include <wx/clntdata.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

// The toolkit calls the tests look at directly (no development headers needed).
extern "C"
{
    using GLogFunc = void (*)(const char*, int, const char*, void*);
    unsigned g_log_set_handler(const char*, int, GLogFunc, void*);
    void g_log_remove_handler(const char*, unsigned);
    void* gtk_window_get_transient_for(void*);
    int gtk_window_get_modal(void*);
}
using namespace Xeb;
using GuiTest::Pump;
using GuiTest::Screenshot;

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
    std::string fileDir, fileName;     // of the last file dialog
    std::string wildcard;              // of the last file dialog
    std::vector<std::string> messages; // texts of the message boxes
    // Runs while a message box would be shown: the program goes on handling its events.
    std::function<void()> whileShown;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++asked;
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(m->GetMessage().utf8_string());
            if (whileShown) whileShown();
        }
        if (auto* f = dynamic_cast<wxFileDialog*>(dialog))
        {
            fileDir = f->GetDirectory().utf8_string();
            fileName = f->GetFilename().utf8_string();
            wildcard = f->GetWildcard().utf8_string();
        }
        return answer;
    }
    void Exit(wxDialog*) override {}
};
AnswerDialogs* g_dialogs = nullptr;

} // namespace

void GuiTest::ShowDialogs(bool shown)
{
    if (g_dialogs) g_dialogs->answer = shown ? wxID_NONE : wxID_CANCEL;
}

namespace
{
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
        ASSERT_TRUE(Settings::SaveToRegistry(prefs));
        ASSERT_TRUE(Settings::SavePlacement(Placement{10, 10, 809, 600, ShowState::Normal}));

        // The program registers the image handlers itself.
        GuiTest::RecordAssertions();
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
        // The file of the command line opens once the main window stands on the screen.
        wxStopWatch sw;
        while (wxGetApp().DocManager()->GetDocumentsVector().empty() && sw.Time() < 10000)
            Pump(100);
    }
    void TearDown() override
    {
        if (!wxTheApp || !wxTheApp->GetTopWindow()) return;
        GuiTest::CloseProgram(wxGetApp().DocManager());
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
    wxWindow* units = Frame().CreatePropertyPane(Forms::PaneKind::Units);
    EXPECT_EQ(Frame().Aui().GetPane(units).caption, "Units");
    EXPECT_EQ(CMainFrame::GetPropertyPaneHint(0), 146);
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
    // Centred, wherever the window manager first put it.
    const wxPoint at = Frame().GetPosition();
    EXPECT_NEAR(at.x, def.x, 8);
    EXPECT_NEAR(at.y, def.y, 8);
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
    // Every view kind has its view: each template makes one through its factory.
    for (wxDocTemplate* t : App().DocManager()->GetTemplatesVector())
    {
        const auto* tpl = dynamic_cast<CXebDocTemplate*>(t);
        ASSERT_NE(tpl, nullptr);
        EXPECT_TRUE(tpl->MakesViews()) << tpl->Caption().utf8_string();
    }
    // A data command opens its view through its template.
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
    // A second instance shows no splash window of its own.
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{App().ExecutablePath(), "--no-splash", "/m/a b.xbw"}));
    EXPECT_EQ(launched[1],
              (std::vector<std::string>{App().ExecutablePath(), "--no-splash", "--new"}));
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

    CProgressView* view = GuiTest::ViewOf<CProgressView>(doc);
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

// The text report views after an analysis: the results, stripes, font scale, export
// in both forms, print preview and the grid of its tables.
TEST(MainWindow, TextOutputViewsShowPrintExportAndGridTheReport)
{
    auto* doc = Frame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    auto findView = [&](int kind) -> ResultsView*
    {
        for (wxView* v : doc->GetViewsVector())
            if (auto* r = dynamic_cast<ResultsView*>(v))
                if (r->Caption() ==
                    (kind == TplTextInput ? "Text Output - Input" : "Text Output - Results"))
                    return r;
        return nullptr;
    };

    // Opened, then the results are deleted and the analysis runs again: the view follows.
    wxCommandEvent results(wxEVT_MENU, Cmd::TextOutputResults);
    Frame().ProcessWindowEvent(results);
    Pump(300);
    ResultsView* view = findView(TplTextResults);
    ASSERT_NE(view, nullptr);
    doc->Doc().DeleteResults(); // as Delete Results does: every view is told
    Pump(200);
    EXPECT_TRUE(doc->Model().m_vResults.empty());
    EXPECT_EQ(view->Html()->ToText().Find("Output for load increment"), wxNOT_FOUND);
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    Frame().ProcessWindowEvent(analyse);
    Pump();
    CProgressView* progress = GuiTest::ViewOf<CProgressView>(doc);
    ASSERT_NE(progress, nullptr);
    progress->Proceed();
    Pump();
    progress->Proceed(); // closes it
    Pump(300);
    ASSERT_FALSE(doc->Model().m_vResults.empty());
    view->Activate(true);
    EXPECT_EQ(view->OutputItem(), 38);
    const wxString text = view->Html()->ToText();
    EXPECT_NE(text.Find("Output for load increment 1"), wxNOT_FOUND);
    EXPECT_NE(text.Find("EXTREME values so far:-"), wxNOT_FOUND);
    EXPECT_EQ(view->GetFrame()->GetLabel().Right(24), " : Text Output - Results");
    Screenshot(&Frame(), "text-output-results");

    // The commands reach the active view through the main window.
    wxCommandEvent stripes(wxEVT_MENU, ReportCmd::StripeyOutput);
    Frame().ProcessWindowEvent(stripes);
    EXPECT_TRUE(view->Stripes());
    EXPECT_NE(view->Markup().find("<backcolor>"), std::string::npos);
    wxCommandEvent bigger(wxEVT_MENU, ReportCmd::FontScaleFirst + 5);
    Frame().ProcessWindowEvent(bigger);
    EXPECT_EQ(view->FontScale(), 120);
    auto* combo = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(Cmd::QuickFont, &Frame()));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetStringSelection(), "120%");
    Pump(200);
    Screenshot(&Frame(), "text-output-striped-120");

    const fs::path dir = g_root / "export";
    fs::create_directories(dir);
    std::string reason;
    ASSERT_TRUE(view->ExportTo((dir / "report.txt").string(), reason)) << reason;
    ASSERT_TRUE(view->ExportTo((dir / "report.html").string(), reason)) << reason;
    std::ifstream txt(dir / "report.txt"), html(dir / "report.html");
    std::stringstream t, h;
    t << txt.rdbuf();
    h << html.rdbuf();
    EXPECT_NE(t.str().find("Output for load increment 1\n---"), std::string::npos);
    EXPECT_NE(h.str().find("<h3>Output for load increment 1</h3>"), std::string::npos);
    EXPECT_FALSE(view->ExportTo((dir / "missing" / "r.txt").string(), reason));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Print preview: a preview window with the report's first page.
    ASSERT_TRUE(view->Preview());
    Pump(500);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    preview->SetSize(900, 900);
    Pump(300);
    Screenshot(preview, "text-output-print-preview");
    struct Peek : wxPreviewFrame
    {
        static wxPrintPreviewBase* Of(wxPreviewFrame* f) { return f->*(&Peek::m_printPreview); }
    };
    wxPrintPreviewBase* pages = Peek::Of(preview);
    ASSERT_NE(pages, nullptr);
    EXPECT_GT(pages->GetMaxPage(), 1);
    pages->SetCurrentPage(2);
    Pump(300);
    Screenshot(preview, "text-output-print-preview-2");
    preview->Close(true);
    Pump(200);

    // Grid Output: the report's tables in a grid.
    auto* grid = dynamic_cast<GridOutputView*>(view->ShowGridView());
    ASSERT_NE(grid, nullptr);
    Pump(300);
    EXPECT_GT(grid->Grid()->GetNumberRows(), 20);
    EXPECT_GE(grid->Grid()->GetNumberCols(), 8);
    Screenshot(&Frame(), "grid-output");

    // The input view shows an input item chosen before it opened.
    doc->Doc().m_nOutputItem = 23;
    wxCommandEvent input(wxEVT_MENU, Cmd::TextOutputInput);
    Frame().ProcessWindowEvent(input);
    Pump(300);
    ResultsView* inputView = findView(TplTextInput);
    ASSERT_NE(inputView, nullptr);
    EXPECT_EQ(inputView->OutputItem(), 23);
    EXPECT_NE(inputView->Html()->ToText().Find("Number of increments"), wxNOT_FOUND);
    Screenshot(&Frame(), "text-output-input");
    inputView->ShowOutputItem(21); // all input
    EXPECT_NE(inputView->Html()->ToText().Find("Geometry and Initial state"), wxNOT_FOUND);
    Pump(200);
    Screenshot(&Frame(), "text-output-all-input");

    for (wxView* v : std::vector<wxView*>{grid, inputView, view})
        v->GetFrame()->Close(true), Pump(100);
    EXPECT_EQ(findView(TplTextResults), nullptr);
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

// A copy of the bundled example in the test's folder, with one line changed.
std::string ExampleCopy(const std::string& name, const std::string& from = {},
                        const std::string& to = {})
{
    std::ifstream in(Example());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!from.empty())
    {
        auto p = text.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        if (p != std::string::npos) text.replace(p, from.size(), to);
    }
    const fs::path path = g_root / name;
    std::ofstream(path) << text;
    return path.string();
}

CXebWxDoc* DocOf(const std::string& path)
{
    for (wxDocument* d : App().DocManager()->GetDocumentsVector())
        if (fs::path(d->GetFilename().utf8_string()) == fs::path(path))
            return dynamic_cast<CXebWxDoc*>(d);
    return nullptr;
}

void CloseDocument(wxDocument* doc)
{
    doc->Modify(false);
    doc->Close();
    doc->DeleteAllViews();
    Pump();
}

// An opened model saves in place; Save As offers both forms with their own names and
// writes the chosen one.
TEST(Desktop, SaveOpenedModelInPlaceAndSaveAsEitherForm)
{
    const std::string path = ExampleCopy("save-in-place.xbw");
    CXebWxDoc* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    Pump();
    doc->Modify(true);
    const auto before = fs::last_write_time(path);
    const int asked = g_dialogs->asked;
    g_dialogs->answer = wxID_CANCEL;
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(g_dialogs->asked, asked) << "File Save asked for a name";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_GE(fs::last_write_time(path), before);

    // Save As: both forms offered, each named once; a name without an extension takes
    // the chosen form's.
    g_dialogs->answer = wxID_CANCEL;
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_NE(g_dialogs->wildcard.find("*.xbw"), std::string::npos) << g_dialogs->wildcard;
    EXPECT_NE(g_dialogs->wildcard.find("*.json"), std::string::npos) << g_dialogs->wildcard;
    EXPECT_EQ(g_dialogs->wildcard.find("(*.xbw) (*.xbw)"), std::string::npos)
        << g_dialogs->wildcard;
    // A dialog that answers no name saves nothing.
    EXPECT_FALSE(doc->SaveAsPath("", true));
    EXPECT_FALSE(doc->SaveAsPath(".json", false));
    EXPECT_FALSE(fs::exists(".json"));
    const fs::path json = g_root / "saved-as.json";
    ASSERT_TRUE(doc->SaveAsPath(wxString::FromUTF8((g_root / "saved-as").string()), false));
    ASSERT_TRUE(fs::exists(json));
    std::ifstream in(json);
    char first = 0;
    in >> first;
    EXPECT_EQ(first, '{');
    EXPECT_EQ(fs::path(doc->GetFilename().utf8_string()), json);
    g_dialogs->answer = wxID_CANCEL;
    EXPECT_NE(Frame().GetMenuBar()->FindItem(Cmd::FileSendTo), nullptr);
    CloseDocument(doc);
}

// Every tab of a document is captioned "<file> : <view>" through an analysis and the save
// after it: no tab falls back to the file's name alone, none carries the modified mark.
TEST(Desktop, TabsKeepTheirViewNamesThroughAnalysisAndSave)
{
    const std::string path = ExampleCopy("captions.xbw");
    CXebWxDoc* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    Pump();
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    Frame().ProcessWindowEvent(analyse);
    Pump();
    CProgressView* progress = GuiTest::ViewOf<CProgressView>(doc);
    ASSERT_NE(progress, nullptr);
    auto captions = [&]
    {
        std::vector<std::string> out;
        for (wxView* v : doc->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()))
                out.push_back(f->GetTitle().utf8_string());
        return out;
    };
    auto expected = [&]
    {
        std::vector<std::string> out;
        for (wxView* v : doc->GetViewsVector())
            if (dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()))
                out.push_back(
                    (doc->GetUserReadableName() + " : " + v->GetViewName()).utf8_string());
        return out;
    };
    EXPECT_EQ(captions(), expected());
    progress->Proceed();
    Pump();
    ASSERT_TRUE(doc->IsModified());
    EXPECT_EQ(captions(), expected()) << "after the run";
    EXPECT_TRUE(doc->Save());
    Pump();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(captions(), expected()) << "after the save";
    doc->Modify(true);
    EXPECT_EQ(captions(), expected()) << "modified again";
    CloseDocument(doc);
}

// The example analysed and saved as name, and that file cut halfway through its results
// module written to cut; false when it could not be made.
bool WriteAnalysedFileCutInItsResults(const std::string& name, const fs::path& cut)
{
    const std::string whole = ExampleCopy(name);
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(whole));
    if (!doc) return false;
    Pump();
    const bool saved = doc->Doc().RunAnalysis() && doc->Doc().OnSaveDocument(whole);
    CloseDocument(doc);
    std::ifstream in(whole);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto results = text.find("MODULE 206200");
    if (!saved || results == std::string::npos) return false;
    std::ofstream(cut) << text.substr(0, results + (text.size() - results) / 2);
    return true;
}

// An analysed model whose file ends inside its results: it opens read in part, says so in
// its title and status bar, shows none of those results, stays off the recent list, and
// Save asks for a name.
TEST(Desktop, AFileReadInPartSaysSoShowsNoCutResultsAndIsNoRecentFile)
{
    const fs::path cut = g_root / "read-in-part.xbw";
    ASSERT_TRUE(WriteAnalysedFileCutInItsResults("read-in-part-whole.xbw", cut));

    g_dialogs->answer = wxID_OK;
    const size_t messages = g_dialogs->messages.size();
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(cut.string()));
    ASSERT_NE(doc, nullptr);
    Pump();
    ASSERT_GT(g_dialogs->messages.size(), messages); // the reader's error
    EXPECT_TRUE(doc->Doc().ReadInPart());
    EXPECT_EQ(doc->GetUserReadableName(), "read-in-part.xbw (read in part)");
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0).utf8_string().rfind(
                  "read-in-part.xbw was read only in part", 0),
              0u)
        << Frame().GetStatusBar()->GetStatusText(0);
    EXPECT_TRUE(doc->Model().m_vResults.empty());
    const auto recent = App().RecentFiles();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), cut.string()), recent.end());
    Screenshot(&Frame(), "read-in-part");
    // Save asks for a name (answered Cancel): the file stays as it was.
    const int asked = g_dialogs->asked;
    g_dialogs->answer = wxID_CANCEL;
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(g_dialogs->asked, asked + 1);
    EXPECT_EQ(g_dialogs->fileName, "read-in-part (2).xbw") << "another name than its file's";
    CloseDocument(doc);
}

// The same cut file opened while the General Data pane is docked, the reader's message
// on the screen as long as the user takes to read it (the panes follow the model being
// read meanwhile): opened, the model has no results, and the pane is editable; its
// status note goes when it closes.
TEST(Desktop, AModelReadInPartWithoutItsResultsIsEditableInGeneralData)
{
    const fs::path cut = g_root / "read-in-part-edit.xbw";
    ASSERT_TRUE(WriteAnalysedFileCutInItsResults("read-in-part-edit-whole.xbw", cut));

    GuiTest::Command(Cmd::DataGeneral);
    Pump(300);
    g_dialogs->answer = wxID_OK;
    g_dialogs->whileShown = [] { Pump(400); };
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(cut.string()));
    g_dialogs->whileShown = nullptr;
    ASSERT_NE(doc, nullptr);
    Pump(400);
    ASSERT_TRUE(doc->Doc().ReadInPart());
    ASSERT_TRUE(doc->Model().m_vResults.empty());
    auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(Frame().Aui().GetPane("pane3").window);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->Document(), doc);
    EXPECT_FALSE(pane->Note()->IsShown()) << pane->Note()->GetLabel();
    wxPGProperty* increments =
        pane->Grid().Property(Forms::GeneralDataPropGridUtils::ItemIncrements);
    ASSERT_NE(increments, nullptr);
    EXPECT_TRUE(increments->IsEnabled());
    Screenshot(&Frame(), "read-in-part-general-data");
    const int before = doc->Model().m_General.m_nIncrements.Value();
    pane->Grid().Grid()->ChangePropertyValue(increments, wxVariant(long(before + 3)));
    Pump(300);
    EXPECT_EQ(doc->Model().m_General.m_nIncrements.Value(), before + 3);
    // The main window's layout as the other tests found it.
    Frame().Aui().GetPane("pane3").Hide();
    Frame().Aui().Update();

    // The model's note in the status bar goes with it.
    doc->Modify(false);
    CloseDocument(doc);
    Pump(300);
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0).Find("was read only in part"), wxNOT_FOUND)
        << Frame().GetStatusBar()->GetStatusText(0);
}

TEST(Desktop, RibbonLabelsShowNoMnemonics)
{
    int buttons = 0;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w)
    {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(w))
            for (size_t i = 0; i < bar->GetButtonCount(); ++i)
            {
                auto* label =
                    dynamic_cast<wxStringClientData*>(bar->GetItemClientObject(bar->GetItem(i)));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->GetData().Find('&'), wxNOT_FOUND) << label->GetData();
                ++buttons;
            }
        for (wxWindow* c : w->GetChildren())
            walk(c);
    };
    walk(Frame().Ribbon());
    EXPECT_GT(buttons, 40);
}

// A picture that is not blank: some opaque pixels of more than one colour.
bool Drawn(const wxBitmap& bmp)
{
    if (!bmp.IsOk()) return false;
    wxImage img = bmp.ConvertToImage();
    std::set<unsigned long> colours;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (!img.HasAlpha() || img.GetAlpha(x, y) > 128)
                colours.insert((unsigned long)img.GetRed(x, y) << 16 | img.GetGreen(x, y) << 8 |
                               img.GetBlue(x, y));
    return colours.size() > 1;
}

// Our own pictures: the folded ribbon groups, the data commands that had a blank page,
// and the program's window icon.
TEST(Desktop, OwnIconsForFoldedGroupsCommandsAndWindow)
{
    int panels = 0;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w)
    {
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(w))
        {
            ++panels;
            EXPECT_TRUE(Drawn(panel->GetMinimisedIcon())) << panel->GetLabel();
        }
        for (wxWindow* c : w->GetChildren())
            walk(c);
    };
    walk(Frame().Ribbon());
    EXPECT_GE(panels, 10); // with the report font group
    for (int id :
         {Cmd::DataTitles, Cmd::DataGeneral, Cmd::DataConvergence, Cmd::DataPartialFactors})
        EXPECT_TRUE(Drawn(OwnCommandBitmap(id, 24))) << id;
    EXPECT_FALSE(Frame().GetIcons().IsEmpty());
}

wxString ExplorerText(wxTreeCtrl* t)
{
    wxTreeItemIdValue cookie;
    wxTreeItemId first = t->GetFirstChild(t->GetRootItem(), cookie);
    return first.IsOk() ? t->GetItemText(first) : wxString();
}

// Window > Close All leaves no model in the explorers; a new model shows its items there;
// a model opened afterwards analyses.
TEST(Desktop, ExplorersFollowCloseAllAndNew)
{
    for (wxDocument* d : App().DocManager()->GetDocumentsVector())
        d->Modify(false);
    wxCommandEvent closeAll(wxEVT_MENU, wxID_CLOSE_ALL);
    Frame().ProcessWindowEvent(closeAll);
    Pump(300);
    EXPECT_TRUE(App().DocManager()->GetDocumentsVector().empty());
    EXPECT_EQ(ExplorerText(Frame().InputExplorer()), "(no model open)");
    EXPECT_EQ(ExplorerText(Frame().OutputExplorer()), "(no model open)");

    App().OnFileNew();
    Pump(300);
    ASSERT_EQ(App().DocManager()->GetDocumentsVector().size(), 1u);
    wxDocument* fresh = App().DocManager()->GetDocumentsVector().front();
    EXPECT_EQ(ExplorerText(Frame().InputExplorer()), "Titles");
    EXPECT_EQ(ExplorerText(Frame().OutputExplorer()), "Text");
    CloseDocument(fresh);
    EXPECT_EQ(ExplorerText(Frame().InputExplorer()), "(no model open)");

    // The example comes back for the tests that follow, and Analyse acts on it.
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(Example()));
    ASSERT_NE(doc, nullptr);
    Pump(300);
    EXPECT_EQ(ExplorerText(Frame().InputExplorer()), "Titles");
    EXPECT_EQ(Frame().InputExplorerPane()->Document(), &doc->Doc());
    EXPECT_EQ(Frame().GetActiveDoc(), doc);
    wxUpdateUIEvent ui(Cmd::Analyse);
    Frame().ProcessWindowEvent(ui);
    EXPECT_TRUE(ui.GetEnabled());
}

// Analyse on the active document: its progress view (null when none opened).
CProgressView* AnalyseActive()
{
    CXebWxDoc* doc = Frame().GetActiveDoc();
    if (!doc) return nullptr;
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    Frame().ProcessWindowEvent(analyse);
    Pump();
    return GuiTest::ViewOf<CProgressView>(doc);
}

// A run whose increments stopped at the iteration limit ends by naming them, never with
// "Analysis Complete"; the iteration rows stand under their headings, with units; no
// private working path appears in the log.
TEST(Desktop, UnconvergedRunIsNamedInTheProgressView)
{
    const std::string path =
        ExampleCopy("unconverged.xbw", "\n300 1e-06 100 1 2\n", "\n3 1e-12 0.001 1 2\n");
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    Pump();
    CProgressView* view = AnalyseActive();
    ASSERT_NE(view, nullptr);
    g_dialogs->answer = wxID_OK;
    view->Proceed();
    Pump();
    Screenshot(&Frame(), "progress-unconverged");
    const std::string log = view->Log()->GetValue().utf8_string();
    EXPECT_EQ(log.find("Analysis Complete"), std::string::npos) << log;
    for (int k = 6; k <= 10; ++k)
        EXPECT_NE(log.find("Increment " + std::to_string(k) +
                           ": not converged at the iteration limit (3 iterations)\n"),
                  std::string::npos)
            << log;
    EXPECT_EQ(log.find("Increment 5:"), std::string::npos) << log;
    EXPECT_NE(log.find("(mm)"), std::string::npos) << log;
    EXPECT_EQ(log.find(doc->Doc().m_sBackupPath), std::string::npos) << log;
    EXPECT_EQ(log.find(fs::path(doc->Doc().m_sBackupPath).parent_path().string()),
              std::string::npos)
        << log;
    // Rows under the heading: the same length as its first line, no tabs.
    std::istringstream lines(log);
    std::string line, heading;
    int rows = 0;
    while (std::getline(lines, line))
    {
        if (heading.empty() && line.find("Iteration") != std::string::npos &&
            line.find("Largest") != std::string::npos)
            heading = line;
        else if (!heading.empty() && !line.empty() && std::isdigit(line.back()) &&
                 line.find("ncrement") == std::string::npos && line.find(':') == std::string::npos)
        {
            ++rows;
            EXPECT_EQ(line.size(), heading.size()) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        }
    }
    EXPECT_GT(rows, 0) << log;
    view->Proceed(); // OK closes the view
    Pump();
    CloseDocument(doc);
}

// The page the help viewer shows, with its anchor ("" when it is not open).
std::string HelpPageShown()
{
    wxHtmlHelpController* c = HelpBook().Controller();
    if (!c || !c->GetHelpWindow()) return {};
    wxHtmlWindow* html = c->GetHelpWindow()->GetHtmlWindow();
    // The opened page carries its anchor.
    return fs::path(html->GetOpenedPage().utf8_string()).filename().string();
}

void PressF1(wxWindow* w)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F1;
    key.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(key);
    Pump();
}

// F1 opens the page of the view or dialog it is pressed in; a view asks through the
// view host; Help Contents and Release Notes open their pages; no network.
TEST(Desktop, HelpBookAnswersF1HelpContentsAndReleaseNotes)
{
    HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
    ViewHost().ShowHelp(HelpElasticPlasticSoils);
    Pump();
    EXPECT_EQ(HelpPageShown(), "soils.html#elastic-plastic");

    auto* doc = Frame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    CProgressView* view = AnalyseActive();
    ASSERT_NE(view, nullptr);
    PressF1(view->Log());
    EXPECT_EQ(HelpPageShown(), "analysis.html#progress");
    Screenshot(HelpBook().Controller()->GetFrame(), "help-progress");

    // A view without help of its own: the page of its kind.
    wxCommandEvent restraints(wxEVT_MENU, Cmd::DataRestraints);
    Frame().ProcessWindowEvent(restraints);
    Pump();
    PressF1(Frame().GetActiveChild());
    EXPECT_EQ(HelpPageShown(), "data.html#restraints");

    // A dialog that does not answer: the contents.
    CAboutDialog about(&Frame());
    about.Show();
    Pump();
    PressF1(about.FindWindow(wxID_OK));
    EXPECT_EQ(HelpPageShown(), "index.html");
    about.Hide();

    wxCommandEvent notes(wxEVT_MENU, Cmd::HelpReleaseNotes);
    Frame().ProcessWindowEvent(notes);
    Pump();
    EXPECT_EQ(HelpPageShown(), "ReleaseNotes.htm");
    wxCommandEvent contents(wxEVT_MENU, Cmd::HelpContents);
    Frame().ProcessWindowEvent(contents);
    Pump();
    EXPECT_EQ(HelpPageShown(), "index.html");

    // Without the book: the message names where the release notes belong.
    const fs::path empty = g_root / "no-help";
    fs::create_directories(empty);
    HelpBook().SetFolder(empty.string());
    g_dialogs->answer = wxID_OK;
    EXPECT_FALSE(HelpBook().ShowReleaseNotes());
    ASSERT_FALSE(App().m_vMessages.empty());
    EXPECT_EQ(App().m_vMessages.back(),
              "Unable to open the Release Notes\n\nIn a normal installation of Xeb these should be "
              "in:\n\n" +
                  empty.string() + "/ReleaseNotes.htm");
    HelpBook().Close();
    HelpBook().SetFolder("");
    view->GetFrame()->Close();
    Pump();
}

// About lists the program's modules with their versions and the libraries.
TEST(Desktop, AboutListsModuleVersions)
{
    CAboutDialog about(&Frame());
    about.Show();
    Pump(300);
    Screenshot(&about, "about");
    const std::string text = about.Components().utf8_string();
    EXPECT_NE(text.find("xeb-batch 20.0.0.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("wxWidgets 3.2"), std::string::npos) << text;
    EXPECT_NE(text.find("Eigen 3.4"), std::string::npos) << text;
    about.Hide();
}

// An analysis logs the features it used; a start with a file logs no start events.
TEST(Desktop, UsageEventsOfAnAnalysis)
{
    for (const auto& e : App().m_vUsageEvents)
        EXPECT_NE(e.rfind("version::", 0), 0u) << e;
    const size_t before = App().m_vUsageEvents.size();
    auto* doc = Frame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    CProgressView* view = AnalyseActive();
    ASSERT_NE(view, nullptr);
    view->Proceed();
    Pump();
    std::vector<std::string> logged(App().m_vUsageEvents.begin() + before,
                                    App().m_vUsageEvents.end());
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0], "analyse");
    EXPECT_EQ(logged[2], "analyse::standard");
    view->Proceed();
    Pump();
}

// A pushover whose first trial already fails tells the user so.
TEST(Desktop, UnstablePushoverReachesTheUser)
{
    const std::string path = ExampleCopy("pushover-unstable.xbw");
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    Pump();
    auto& m = doc->Model();
    m.m_General.SetAnalysisType(Vexal::Data::AnalysisType::Pushover);
    m.m_General.SetPushoverCurveType(Vexal::Data::PushoverCurveType::Displacements);
    m.m_General.m_dInitialLoad1 = 1e12; // the first trial goes beyond the deflection limit
    // Settings the data checks accept (the example stores 0 for both).
    m.m_General.m_dInitialLoad2 = 2e12;
    m.m_General.m_dPushoverTolerance = 1e-6;
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.05, 1, 1);
    CProgressView* view = AnalyseActive();
    ASSERT_NE(view, nullptr);
    g_dialogs->answer = wxID_OK;
    const size_t shown = App().m_vMessages.size();
    view->Proceed();
    Pump();
    const std::string log = view->Log()->GetValue().utf8_string();
    EXPECT_NE(log.find("Pile design not stable for initial pushover iteration."), std::string::npos)
        << log;
    bool told = false;
    for (size_t i = shown; i < App().m_vMessages.size(); ++i)
        told = told ||
               App().m_vMessages[i] == "Pile design not stable for initial pushover iteration.";
    EXPECT_TRUE(told);
    view->Proceed();
    Pump();
    CloseDocument(doc);
}

// A pushover run starts hundreds of increments in a fraction of a second: the screen
// catches up now and then, not at each increment (each catch-up repainted the whole main
// window, which made a run of 30 ms take 20 s on screen), and every log line still
// arrives, in order.
TEST(Desktop, APushoverRunCatchesTheScreenUpNowAndThen)
{
    const fs::path source = fs::path(Example()).parent_path() / "pushover-bored-pile.xbw";
    const fs::path path = g_root / "pushover-progress.xbw";
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    auto* doc = dynamic_cast<CXebWxDoc*>(App().OpenDocumentFile(path.string()));
    ASSERT_NE(doc, nullptr);
    Pump();
    CProgressView* view = AnalyseActive();
    ASSERT_NE(view, nullptr);
    int increments = 0;
    view->m_onIncrement = [&](int) { ++increments; };
    view->m_nYields = 0;
    view->Proceed();
    Pump();
    const std::string log = view->Log()->GetValue().utf8_string();
    ASSERT_FALSE(doc->Model().m_vPushoverResults.empty()) << log;
    ASSERT_GT(increments, 100);
    EXPECT_LT(view->m_nYields, increments / 4);
    // One "finished" line per increment started, the last line of the run at the end.
    int finished = 0;
    for (size_t p = 0; (p = log.find("Analysis finished for increment", p)) != std::string::npos;
         ++p)
        ++finished;
    EXPECT_EQ(finished, increments) << log;
    EXPECT_LT(log.rfind("Analysis finished for increment"), log.find("Analysis Complete")) << log;
    view->Proceed();
    Pump();
    CloseDocument(doc);
}

// Opening a view writes no toolkit warning (a tab's widget was taken for a window).
TEST(Desktop, OpeningAViewWarnsNothing)
{
    static std::vector<std::string> warnings;
    warnings.clear();
    const GLogFunc keep = [](const char* domain, int, const char* message, void*)
    { warnings.push_back(std::string(domain ? domain : "") + ": " + message); };
    const int levels = (1 << 3) | (1 << 4); // critical and warning
    const unsigned gobject = g_log_set_handler("GLib-GObject", levels, keep, nullptr);
    const unsigned gtk = g_log_set_handler("Gtk", levels, keep, nullptr);
    auto* doc = Frame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    for (int cmd : {Cmd::DataSurcharges, Cmd::DataGroundwater})
    {
        wxCommandEvent open(wxEVT_MENU, cmd);
        Frame().ProcessWindowEvent(open);
    }
    Pump(300);
    g_log_remove_handler("GLib-GObject", gobject);
    g_log_remove_handler("Gtk", gtk);
    for (const auto& w : warnings)
        EXPECT_EQ(w.find("wxPizza"), std::string::npos) << w;
    for (const auto& w : warnings)
        EXPECT_EQ(w.find("resize_grip"), std::string::npos) << w;
}

// A file that cannot be opened: one message that says why, and nothing left open.
TEST(Desktop, OpenErrorsSayWhyAndLeaveNothingBehind)
{
    std::ifstream in(Example());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path notModel = g_root / "notes.xbw", truncated = g_root / "truncated.xbw",
                   missing = g_root / "missing.xbw";
    std::ofstream(notModel) << "Pile notes\nnothing here\n";
    // Cut inside the soil module: its records end half way through a line.
    std::ofstream(truncated) << text.substr(0, text.find("MODULE 206100") + 60);
    struct Case
    {
        fs::path path;
        std::vector<std::string> said; // each in the one message
    };
    const Case cases[] = {
        {notModel, {"notes.xbw", "XEBDATA"}},
        {missing, {missing.string(), "does not exist"}},
        {truncated, {"Soil Data", "line 18"}},
    };
    g_dialogs->answer = wxID_OK;
    for (const auto& c : cases)
    {
        const size_t docs = App().DocManager()->GetDocumentsVector().size();
        const size_t tabs = Frame().GetClientWindow()->GetPageCount();
        g_dialogs->messages.clear();
        App().m_vMessages.clear();
        wxDocument* opened = App().OpenDocumentFile(c.path.string());
        Pump();
        const std::vector<std::string> shown = g_dialogs->messages; // every box shown
        ASSERT_EQ(shown.size(), 1u) << c.path << ": " << ::testing::PrintToString(shown);
        for (const auto& part : c.said)
            EXPECT_NE(shown[0].find(part), std::string::npos) << shown[0];
        EXPECT_EQ(shown[0].find("working"), std::string::npos) << shown[0];
        if (c.path == truncated)
        {
            // What was read before the cut opens, after the one message.
            ASSERT_NE(opened, nullptr);
            CloseDocument(opened);
            continue;
        }
        EXPECT_EQ(opened, nullptr) << c.path;
        EXPECT_EQ(App().DocManager()->GetDocumentsVector().size(), docs) << c.path;
        EXPECT_EQ(Frame().GetClientWindow()->GetPageCount(), tabs) << c.path;
    }
}

// The start dialog over a maximised main window: modal to it, transient for it, and the
// active window once it is up.
TEST(Desktop, StartDialogOpensAboveTheMaximisedMainWindow)
{
    Frame().Maximize(true);
    Pump(300);
    g_dialogs->answer = wxID_NONE; // let it show
    bool sawDialog = false, transient = false, active = false, modal = false;
    wxTimer poll;
    wxStopWatch since;
    poll.Bind(wxEVT_TIMER,
              [&](wxTimerEvent&)
              {
                  auto* dlg = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName("StartDialog"));
                  if (!dlg || !dlg->IsShown()) return;
                  sawDialog = true;
                  transient = gtk_window_get_transient_for(dlg->GetHandle()) == Frame().GetHandle();
                  active = dlg->IsActive();
                  modal = gtk_window_get_modal(dlg->GetHandle()) != 0;
                  if (active || since.Time() > 3000) dlg->EndModal(wxID_CANCEL);
              });
    poll.Start(50);
    App().ShowStartDialog();
    poll.Stop();
    g_dialogs->answer = wxID_CANCEL;
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(transient);
    EXPECT_TRUE(active);
    EXPECT_TRUE(modal);
    Frame().Maximize(false);
    Pump(300);
}

// The popup of a folded ribbon group closes on Escape and on a click outside it, and
// stays for a click inside it.
TEST(Desktop, FoldedGroupPopupClosesOnEscapeOrClickOutside)
{
    Frame().SetSize(700, 600);
    Pump(300);
    wxRibbonPanel* folded = nullptr;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w)
    {
        if (auto* p = dynamic_cast<wxRibbonPanel*>(w))
            if (!folded && p->IsShownOnScreen() && p->IsMinimised()) folded = p;
        for (wxWindow* c : w->GetChildren())
            walk(c);
    };
    walk(Frame().Ribbon());
    ASSERT_NE(folded, nullptr) << "no folded group at this width";
    auto send = [](wxWindow* to, wxEvent& e)
    {
        e.SetEventObject(to);
        to->GetEventHandler()->ProcessEvent(e);
        Pump(200);
    };
    ASSERT_TRUE(folded->ShowExpanded());
    Pump(200);
    wxRibbonPanel* popup = folded->GetExpandedPanel();
    ASSERT_NE(popup, nullptr);
    wxMouseEvent inside(wxEVT_LEFT_DOWN);
    send(popup, inside);
    EXPECT_NE(folded->GetExpandedPanel(), nullptr) << "a click inside closed it";
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    send(folded->GetExpandedPanel(), escape);
    EXPECT_EQ(folded->GetExpandedPanel(), nullptr) << "Escape left it open";

    ASSERT_TRUE(folded->ShowExpanded());
    Pump(200);
    ASSERT_NE(folded->GetExpandedPanel(), nullptr);
    wxMouseEvent outside(wxEVT_LEFT_DOWN);
    send(Frame().InputExplorer(), outside);
    EXPECT_EQ(folded->GetExpandedPanel(), nullptr) << "a click elsewhere left it open";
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

// The main window in a user's hands, driven with the mouse and the keyboard through the
// toolkit: its title, its size at first start, the ribbon's button states, the explorers'
// widths, where dialogs open and Edit > Copy in each kind of view.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/RibbonButtons.h"
#include "app/gui/XebApp.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/charts/wx/PushoverChartView.h"
#include "views/output/graphics/wx/GraphicsView.h"
#include "views/output/graphics/wx/PictureView.h"
#include "views/output/graphics/wx/PlotCanvas.h"
#include "views/output/graphics/wx/SketchView.h"
#include "views/output/report/ReportWriter.h"
#include "views/output/report/wx/ResultsView.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/propgrid/manager.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::MainFrame;
using GuiTest::Pump;
using GuiTest::Screenshot;

namespace
{

// The main window in front with the keyboard, as after a click on its title.
void FocusMainWindow(wxWindow* within = nullptr)
{
    MainFrame().Raise();
    Pump(200);
    if (within) within->SetFocus();
    Pump(200);
}

void ClickAt(const wxPoint& screen)
{
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Pump(150);
    sim.MouseClick();
    Pump(400);
}

void Keys(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Pump(400);
}

// The ribbon's button bar holding a command, and the page it is on.
CRibbonButtonBar* RibbonBarOf(int id, wxRibbonPage** page = nullptr)
{
    CRibbonButtonBar* found = nullptr;
    std::function<void(wxWindow*, wxRibbonPage*)> walk = [&](wxWindow* w, wxRibbonPage* on)
    {
        if (auto* p = dynamic_cast<wxRibbonPage*>(w)) on = p;
        if (auto* bar = dynamic_cast<CRibbonButtonBar*>(w); bar && !found && bar->GetItemById(id))
        {
            found = bar;
            if (page) *page = on;
        }
        for (wxWindow* c : w->GetChildren())
            walk(c, on);
    };
    walk(MainFrame().Ribbon(), nullptr);
    return found;
}

void ShowRibbonPageOf(int id)
{
    wxRibbonPage* page = nullptr;
    if (!RibbonBarOf(id, &page) || !page) return;
    MainFrame().Ribbon()->SetActivePage(page);
    Pump(500);
}

// Clicks a ribbon button as the user does, on the page that holds it.
bool ClickRibbon(int id)
{
    ShowRibbonPageOf(id);
    CRibbonButtonBar* bar = RibbonBarOf(id);
    if (!bar || !bar->IsShownOnScreen()) return false;
    const wxRect r = bar->GetItemRect(id);
    ClickAt(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    return true;
}

// Clicks a grid cell, then types text and Enter, as the user does.
void TypeIntoCell(wxGrid* grid, int row, int col, const std::string& text)
{
    grid->MakeCellVisible(row, col);
    Pump(100);
    const wxRect cell = grid->CellToRect(row, col);
    const wxPoint at = grid->CalcScrolledPosition(cell.GetPosition());
    ClickAt(grid->GetGridWindow()->ClientToScreen(
        wxPoint(at.x + cell.width / 2, at.y + cell.height / 2)));
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    Pump(200);
    Keys(WXK_RETURN);
}
} // namespace

// The title names the active model and marks unsaved changes; after Save As every tab
// is still "<file> : <view>".
TEST(FrameWindow, TitleNamesTheModelAndTabsKeepTheirViewNames)
{
    GuiTest::ExampleDoc ex("bored-concrete-sand.xbw");
    ASSERT_NE(ex.doc, nullptr);
    auto* table = dynamic_cast<CTableView*>(ViewHost().OpenView(ex.doc, TplWater));
    ASSERT_NE(table, nullptr);
    Pump(300);
    EXPECT_EQ(MainFrame().GetTitle(), "Xeb - bored-concrete-sand.xbw");

    FocusMainWindow(table->Grid());
    TypeIntoCell(table->Grid(), 0, 0, "-1.5");
    ASSERT_TRUE(ex.doc->IsModified()) << "the typed level was not taken";
    Pump(200);
    EXPECT_EQ(MainFrame().GetTitle(), "Xeb - bored-concrete-sand.xbw*");
    Screenshot(&MainFrame(), "frame-title-modified");

    // Save As (the file dialog's answer given).
    ASSERT_TRUE(
        ex.doc->SaveAsPath(wxString::FromUTF8((ex.Folder() / "renamed-pile").string()), true));
    Pump(300);
    EXPECT_EQ(MainFrame().GetTitle(), "Xeb - renamed-pile.xbw");
    int tabs = 0;
    for (wxView* v : ex.doc->GetViewsVector())
        if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()))
        {
            ++tabs;
            EXPECT_TRUE(frame->GetTitle().StartsWith("renamed-pile.xbw : ")) << frame->GetTitle();
            EXPECT_GT(frame->GetTitle().length(), wxString("renamed-pile.xbw : ").length());
        }
    EXPECT_GE(tabs, 3); // the plot, the node levels and the groundwater table
    Screenshot(&MainFrame(), "frame-tabs-after-save-as");

    // Without a model the title is the program's name.
    ex.doc->Modify(false);
    wxGetApp().DocManager()->CloseDocuments(true);
    ex.doc = nullptr;
    Pump(400);
    EXPECT_EQ(MainFrame().GetTitle(), "Xeb");
}

// The ribbon greys what the menus grey and shows the plot's switches on or off.
TEST(FrameWindow, RibbonButtonsFollowTheirCommands)
{
    wxGetApp().DocManager()->CloseDocuments(true);
    Pump(400);
    ShowRibbonPageOf(wxID_SAVE);
    for (int id :
         {int(wxID_SAVE), int(wxID_SAVEAS), int(wxID_CLOSE), int(wxID_PRINT), int(Cmd::ExportText)})
    {
        ASSERT_NE(RibbonBarOf(id), nullptr) << id;
        EXPECT_FALSE(GuiTest::Enabled(id)) << id;
        EXPECT_FALSE(RibbonBarOf(id)->IsButtonEnabled(id)) << "looks enabled: " << id;
    }
    EXPECT_TRUE(RibbonBarOf(wxID_NEW)->IsButtonEnabled(wxID_NEW));
    // Drawn grey in every style.
    const int look = MainFrame().AppLook();
    for (int id = kAppLookFirst; id <= kAppLookLast; ++id)
    {
        MainFrame().ApplyAppLook(id, false);
        wxRibbonArtProvider* art = MainFrame().Ribbon()->GetArtProvider();
        EXPECT_NE(art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR),
                  art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR))
            << "style " << id;
    }
    MainFrame().ApplyAppLook(look, false);
    Pump(300);
    Screenshot(MainFrame().Ribbon(), "ribbon-file-without-model");

    GuiTest::ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    auto* plot = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(ex.doc, TplGraphics));
    ASSERT_NE(plot, nullptr);
    FocusMainWindow(plot->Canvas());
    ShowRibbonPageOf(Cmd::PlotPrevious);
    CRibbonButtonBar* show = RibbonBarOf(Cmd::PlotPrevious);
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->IsButtonEnabled(Cmd::PlotPrevious)) << "at the first increment";
    EXPECT_TRUE(show->IsButtonChecked(Cmd::PlotPressure));
    EXPECT_FALSE(show->IsButtonChecked(Cmd::PlotDeflection));

    // A click on Deflection switches the curve on; button and menu agree.
    ASSERT_TRUE(ClickRibbon(Cmd::PlotDeflection));
    EXPECT_TRUE(plot->Plot().IsOn(Plot::Switch::Displacements));
    bool checked = false;
    EXPECT_TRUE(GuiTest::Enabled(Cmd::PlotDeflection, &checked));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(show->IsButtonChecked(Cmd::PlotDeflection));

    if (ex.doc->Model().m_vResults.size() > 1)
    {
        ASSERT_TRUE(ClickRibbon(Cmd::PlotNext));
        EXPECT_TRUE(show->IsButtonEnabled(Cmd::PlotPrevious)) << "after Next Increment";
    }
    Screenshot(MainFrame().Ribbon(), "ribbon-graphics-switches");

    // Another view active: the plot's buttons grey and show nothing switched on.
    ViewHost().OpenView(ex.doc, TplNodeLevels);
    Pump(500);
    EXPECT_FALSE(show->IsButtonEnabled(Cmd::PlotDeflection));
    EXPECT_FALSE(show->IsButtonChecked(Cmd::PlotDeflection));
}

namespace
{
void ClearClipboard()
{
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
}

// The picture on the clipboard (not ok when there is none).
wxBitmap ClipboardPicture()
{
    wxBitmapDataObject data;
    if (wxTheClipboard->Open())
    {
        if (wxTheClipboard->IsSupported(wxDF_BITMAP)) wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    return data.GetBitmap();
}

wxString ClipboardText()
{
    wxTextDataObject data;
    if (wxTheClipboard->Open())
    {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    return data.GetText();
}

// Ctrl+C with the keyboard in window (a view's frame activated first).
void CopyFrom(wxView* view, wxWindow* window)
{
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) frame->Activate();
    Pump(300);
    FocusMainWindow(window);
    ClearClipboard();
    Keys('c', wxMOD_CONTROL);
    Pump(300);
}
} // namespace

// The status bar: the message pane, then the lock indicators, each showing its key's
// state as the user switches it.
TEST(FrameWindow, TheStatusBarShowsTheCapsLockIndicator)
{
    wxStatusBar* bar = MainFrame().GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetFieldsCount(), 4);
    FocusMainWindow(&MainFrame());
    const bool before = wxGetKeyState(WXK_CAPITAL);
    Keys(WXK_CAPITAL);
    wxWakeUpIdle();
    Pump(300);
    EXPECT_EQ(bar->GetStatusText(1), before ? "" : "CAP");
    Keys(WXK_CAPITAL);
    wxWakeUpIdle();
    Pump(300);
    EXPECT_EQ(bar->GetStatusText(1), before ? "CAP" : "");
}

// Edit > Copy (Ctrl+C) in each kind of view: the plots put a picture on the clipboard,
// the tables and the report their text; the toolkit asserts nothing.
TEST(FrameWindow, CopyWorksInEveryKindOfView)
{
    const GuiTest::ScopedLargeMainFrame large; // Analyse a button of its own on the ribbon
    GuiTest::Assertions().clear();
    GuiTest::ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());

    auto* plot = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(ex.doc, TplGraphics));
    ASSERT_NE(plot, nullptr);
    CopyFrom(plot, plot->Canvas());
    const wxBitmap picture = ClipboardPicture();
    ASSERT_TRUE(picture.IsOk()) << "the plot put no picture on the clipboard";
    EXPECT_GT(picture.GetWidth(), 100);
    EXPECT_TRUE(GuiTest::Assertions().empty()) << GuiTest::Assertions().front();
    ASSERT_TRUE(MainFrame().IsShown()) << "the main window went";

    // The node-level sketch hands Copy to its table: the selected cell's text.
    auto* sketch = dynamic_cast<CSketchView*>(ViewHost().OpenView(ex.doc, TplNodeLevels));
    ASSERT_NE(sketch, nullptr);
    wxGrid* levelGrid = sketch->Table() ? sketch->Table()->Grid() : nullptr;
    ASSERT_NE(levelGrid, nullptr);
    levelGrid->SetGridCursor(0, 0);
    CopyFrom(sketch, levelGrid);
    EXPECT_FALSE(ClipboardText().empty()) << "node levels";

    auto* water = dynamic_cast<CTableView*>(ViewHost().OpenView(ex.doc, TplWater));
    ASSERT_NE(water, nullptr);
    water->Grid()->SetGridCursor(0, 0);
    CopyFrom(water, water->Grid());
    EXPECT_FALSE(ClipboardText().empty()) << "groundwater";

    GuiTest::Command(Cmd::TextOutputInput);
    Pump(500);
    auto* report = GuiTest::ViewOf<ResultsView>(ex.doc);
    ASSERT_NE(report, nullptr);
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(report->GetFrame())) frame->Activate();
    FocusMainWindow(report->Html());
    Keys('a', wxMOD_CONTROL);
    CopyFrom(report, report->Html());
    EXPECT_NE(ClipboardText().Find("Titles"), wxNOT_FOUND) << ClipboardText();

    // The report as a grid: its cells, a tab between them.
    auto* grid = dynamic_cast<GridOutputView*>(report->ShowGridView());
    ASSERT_NE(grid, nullptr);
    Pump(300);
    CopyFrom(grid, grid->Grid());
    EXPECT_NE(ClipboardText().Find("Titles"), wxNOT_FOUND) << "grid output";

    // The analysis log: Analyse and Proceed clicked, then the whole log copied.
    ASSERT_TRUE(ClickRibbon(Cmd::Analyse));
    auto* progress = GuiTest::ViewOf<CProgressView>(ex.doc);
    ASSERT_NE(progress, nullptr);
    const wxRect proceed = progress->ProceedButton()->GetScreenRect();
    ClickAt(wxPoint(proceed.x + proceed.width / 2, proceed.y + proceed.height / 2));
    for (int i = 0; i < 50 && (ex.doc->AnalysisRunning() || progress->Log()->IsEmpty()); ++i)
        Pump(100);
    // (In the log itself the text field's own Ctrl+C copies what is selected there.)
    CopyFrom(progress, progress->ProceedButton());
    EXPECT_FALSE(ClipboardText().empty()) << "analysis log";
    EXPECT_EQ(ClipboardText(), progress->Log()->GetValue());
    EXPECT_TRUE(GuiTest::Assertions().empty());
}

// With two models open, OK after "Analysis Complete" leaves the analysed model in front,
// so that the next command (Save As) acts on it: the progress view's tab closed, the
// toolkit chose its neighbour, the other model's view.
TEST(FrameWindow, OkAfterTheAnalysisLeavesTheAnalysedModelInFront)
{
    GuiTest::ExampleDoc analysed("steel-pipe-soft-clay.xbw");
    GuiTest::ExampleDoc other("rock-socket.xbw");
    ASSERT_NE(analysed.doc, nullptr);
    ASSERT_NE(other.doc, nullptr);
    // The analysed model's node levels in front; the other model's tabs opened after them.
    wxView* nodes = ViewHost().FindView(analysed.doc, TplNodeLevels);
    ASSERT_NE(nodes, nullptr);
    auto* nodesFrame = dynamic_cast<wxAuiMDIChildFrame*>(nodes->GetFrame());
    ASSERT_NE(nodesFrame, nullptr);
    nodesFrame->Activate();
    Pump(300);
    ASSERT_EQ(MainFrame().GetActiveDoc(), analysed.doc);
    GuiTest::Command(Cmd::Analyse); // Analysis > Analyse
    Pump(300);
    auto* progress = GuiTest::ViewOf<CProgressView>(analysed.doc);
    ASSERT_NE(progress, nullptr);
    auto clickProceed = [&]
    {
        const wxRect r = progress->ProceedButton()->GetScreenRect();
        ClickAt(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    };
    clickProceed();
    for (int i = 0; i < 100 && progress->ProceedButton()->GetLabel() != "OK"; ++i)
        Pump(100);
    ASSERT_EQ(progress->ProceedButton()->GetLabel(), "OK");
    ASSERT_FALSE(analysed.doc->Model().m_vResults.empty());
    clickProceed();
    Pump(500);
    EXPECT_EQ(GuiTest::ViewOf<CProgressView>(analysed.doc), nullptr);
    EXPECT_EQ(MainFrame().GetActiveDoc(), analysed.doc);
    EXPECT_EQ(MainFrame().GetActiveChild(), nodesFrame);
    Screenshot(&MainFrame(), "analysis-ok-front");
}

TEST(FrameWindow, CopyInAPushoverChart)
{
    GuiTest::Assertions().clear();
    GuiTest::ExampleDoc ex("pushover-bored-pile.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    auto* chart = dynamic_cast<CViewPushoverChart*>(MainFrame().OpenPushoverChart(42));
    ASSERT_NE(chart, nullptr);
    CopyFrom(chart, chart->Canvas());
    EXPECT_TRUE(ClipboardPicture().IsOk()) << "the chart put no picture on the clipboard";
    EXPECT_TRUE(GuiTest::Assertions().empty()) << GuiTest::Assertions().front();
}

// A double-click on an output-explorer item opens its view at once, and no tip hides
// the items below it.
TEST(FrameWindow, OutputExplorerItemsOpenOnDoubleClickUnderTheMouse)
{
    GuiTest::ExampleDoc ex("rock-socket.xbw");
    ASSERT_NE(ex.doc, nullptr);
    Pump(300);
    wxTreeCtrl* tree = MainFrame().OutputExplorer();
    wxTreeItemId item;
    std::function<void(wxTreeItemId)> find = [&](wxTreeItemId parent)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk() && !item.IsOk();
             c = tree->GetNextChild(parent, cookie))
        {
            if (tree->GetItemText(c) == "All Input Data") item = c;
            find(c);
        }
    };
    find(tree->GetRootItem());
    ASSERT_TRUE(item.IsOk());
    tree->EnsureVisible(item);
    Pump(200);
    wxRect r;
    ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
    const wxPoint at = tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    FocusMainWindow(tree);
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    Pump(1500); // long enough for a tip to show
    EXPECT_EQ(tree->GetToolTip(), nullptr);
    sim.MouseDblClick();
    Pump(800);
    EXPECT_NE(GuiTest::ViewOf<ResultsView>(ex.doc), nullptr) << "the double-click opened nothing";
}

namespace
{
// The centre of a window is within tolerance of where centring on owner puts it.
void ExpectCentredOn(const wxTopLevelWindow& window, const wxTopLevelWindow& owner)
{
    const int display = wxDisplay::GetFromWindow(&owner);
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxRect o = owner.GetRect(), w = window.GetRect();
    const Rect meant = CentredOn({o.x, o.y, o.width, o.height}, w.width, w.height,
                                 {area.x, area.y, area.width, area.height});
    EXPECT_NEAR(w.x, meant.x, 30) << window.GetTitle() << " owner " << o.x << "," << o.y;
    EXPECT_NEAR(w.y, meant.y, 40) << window.GetTitle() << " owner " << o.x << "," << o.y;
}

template <class T> T* ShownWindowOf()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && t->IsShown()) return t;
    return nullptr;
}
} // namespace

// With the main window away from the screen's centre, the print preview and a dialog
// open centred on it.
TEST(FrameWindow, DialogsAndPreviewOpenCentredOnTheMainWindow)
{
    GuiTest::ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    auto* plot = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(ex.doc, TplGraphics));
    ASSERT_NE(plot, nullptr);
    MainFrame().SetSize(40, 50, 1100, 720);
    Pump(800);
    FocusMainWindow(plot->Canvas());

    ASSERT_TRUE(ClickRibbon(Cmd::PrintPreview));
    Pump(1500);
    auto* preview = ShownWindowOf<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr) << "no print preview";
    ExpectCentredOn(*preview, MainFrame());
    Screenshot(preview, "print-preview-placed");
    preview->Close(true);
    Pump(400);

    // Help > About with the keyboard; the dialog is looked at while it shows.
    GuiTest::ShowDialogs(true);
    wxRect about;
    int ticks = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   auto* d = ShownWindowOf<wxDialog>();
                   if (!d || !d->IsModal() || ++ticks < 12) return;
                   ExpectCentredOn(*d, MainFrame());
                   about = d->GetRect();
                   d->EndModal(wxID_CANCEL);
               });
    watch.Start(100);
    FocusMainWindow(plot->Canvas());
    Keys('h', wxMOD_ALT);
    Keys('a');
    for (int i = 0; i < 30 && about.IsEmpty(); ++i)
        Pump(100);
    watch.Stop();
    GuiTest::ShowDialogs(false);
    EXPECT_FALSE(about.IsEmpty()) << "Help > About showed no dialog";
}

// A ribbon button whose dialog the user closes elsewhere on the screen is drawn at rest
// afterwards: neither pressed nor under the pointer, nor its panel.
TEST(FrameWindow, ARibbonButtonIsAtRestAfterItsDialogCloses)
{
    GuiTest::ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ex.doc->Model().m_PartialFactor.m_nUse = 1; // the button opens the partial factor dialog
    // Wide enough for the data panel's buttons to show unfolded.
    MainFrame().SetSize(10, 10, 1560, 940);
    Pump(600);
    FocusMainWindow();
    GuiTest::ShowDialogs(true);
    bool shown = false;
    int ticks = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   auto* d = ShownWindowOf<wxDialog>();
                   if (!d || !d->IsModal()) return;
                   ++ticks;
                   // The pointer goes to the dialog, as the user's does to close it.
                   if (ticks == 3)
                       wxUIActionSimulator().MouseMove(d->GetScreenRect().GetBottomRight() -
                                                       wxPoint(20, 20));
                   if (ticks < 8) return;
                   shown = true;
                   d->EndModal(wxID_CANCEL);
               });
    watch.Start(100);
    ASSERT_TRUE(ClickRibbon(Cmd::DataPartialFactors));
    for (int i = 0; i < 30 && !shown; ++i)
        Pump(100);
    watch.Stop();
    GuiTest::ShowDialogs(false);
    ASSERT_TRUE(shown) << "the button opened no dialog";
    Pump(400);
    CRibbonButtonBar* bar = RibbonBarOf(Cmd::DataPartialFactors);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetScreenRect().Contains(wxGetMousePosition()));
    EXPECT_EQ(bar->GetActiveItem(), nullptr);
    EXPECT_EQ(bar->GetHoveredItem(), nullptr);
    auto* panel = dynamic_cast<wxRibbonPanel*>(bar->GetParent());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsHovered());
    Screenshot(&MainFrame(), "ribbon-after-dialog");
}

// First start without a saved place: at least 1024 x 700, centred. At 1280 x 800 the
// ribbon keeps Analyse a button and the explorers show their labels whole.
TEST(FrameWindow, FirstStartSizeAndTheRibbonAndExplorersAt1280By800)
{
    const wxSize screen = wxGetDisplaySize();
    const Rect meant = DefaultGeometry(screen.x, screen.y);
    EXPECT_GE(meant.width, std::min(1024, screen.x));
    EXPECT_NEAR(MainFrame().GetSize().x, meant.width, 40);
    EXPECT_NEAR(MainFrame().GetSize().y, meant.height, 80);

    MainFrame().SetSize(0, 0, 1280, 800);
    Pump(800);
    ShowRibbonPageOf(Cmd::Analyse);
    CRibbonButtonBar* bar = RibbonBarOf(Cmd::Analyse);
    ASSERT_NE(bar, nullptr);
    auto* panel = dynamic_cast<wxRibbonPanel*>(bar->GetParent());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsMinimised()) << "Analyse folded into its group's button";
    EXPECT_TRUE(bar->IsShownOnScreen());
    Screenshot(&MainFrame(), "main-window-1280x800");

    // Every label shown in the explorers ends inside the pane.
    for (wxTreeCtrl* tree : {MainFrame().InputExplorer(), MainFrame().OutputExplorer()})
    {
        const int width = tree->GetClientSize().x;
        std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent)
        {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
                 c = tree->GetNextChild(parent, cookie))
            {
                wxRect r;
                if (tree->GetBoundingRect(c, r, true))
                    EXPECT_LE(r.GetRight(), width) << tree->GetItemText(c) << " is cut off";
                if (tree->IsExpanded(c)) walk(c);
            }
        };
        walk(tree->GetRootItem());
    }

    // The General Data pane opened from the ribbon shows its labels whole, or, where that
    // would take more than three tenths of the window, cuts them before it takes the views'
    // room: never below two fifths of its grid, and the pane never wider than nine
    // twentieths of the window.
    ASSERT_TRUE(ClickRibbon(Cmd::DataGeneral));
    Pump(500);
    auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(
        MainFrame().Aui().GetPane(Forms::PaneName(Forms::PaneKind::GeneralData)).window);
    ASSERT_NE(pane, nullptr);
    wxPropertyGrid* grid = pane->Manager()->GetGrid();
    int widest = 0;
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        widest = std::max(widest, grid->GetTextExtent((*it)->GetLabel()).x);
    EXPECT_GT(widest, 0);
    EXPECT_GE(grid->GetSplitterPosition(),
              std::min(grid->GetMarginWidth() + widest, grid->GetClientSize().x * 2 / 5))
        << "the labels are cut below two fifths of the pane";
    EXPECT_LE(pane->GetSize().x, MainFrame().GetClientSize().x * 9 / 20 + 2)
        << "the pane takes the views' room";
    Screenshot(&MainFrame(), "main-window-1280x800-general-data");
}

namespace
{
Forms::CPropertyPaneWindow* OpenPropertyPane(int command, Forms::PaneKind kind)
{
    GuiTest::Command(command);
    Pump(500);
    return dynamic_cast<Forms::CPropertyPaneWindow*>(
        MainFrame().Aui().GetPane(Forms::PaneName(kind)).window);
}

extern "C"
{
    unsigned char* gdk_pixbuf_get_pixels(const GdkPixbuf*);
    int gdk_pixbuf_get_rowstride(const GdkPixbuf*);
    int gdk_pixbuf_get_height(const GdkPixbuf*);
}

// What the screen shows of w.
std::vector<unsigned char> Pixels(wxWindow* w)
{
    const wxRect r = w->GetScreenRect();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot) return {};
    const unsigned char* p = gdk_pixbuf_get_pixels(shot);
    std::vector<unsigned char> out(p, p + static_cast<size_t>(gdk_pixbuf_get_rowstride(shot)) *
                                              static_cast<size_t>(gdk_pixbuf_get_height(shot)));
    g_object_unref(shot);
    return out;
}

// Every label of the pane shows whole, or its words that fit before the column's edge
// and an ellipsis: never a word cut at the edge.
void ExpectLabelsCutAtWords(Forms::CPropertyPaneWindow* pane, const std::string& when)
{
    wxPropertyGrid* grid = pane->Manager()->GetGrid();
    const int splitter = grid->GetSplitterPosition();
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
    {
        wxPGProperty* p = *it;
        if (p->IsCategory()) continue;
        const wxString label = p->GetLabel();
        const wxString shown = p->GetCell(0).HasText() ? p->GetCell(0).GetText() : label;
        const int indent = static_cast<int>(p->GetDepth()) * grid->GetMarginWidth();
        EXPECT_LE(indent + grid->GetTextExtent(shown).x, splitter)
            << when << ": \"" << shown << "\" is cut at the column's edge";
        if (shown == label) continue;
        ASSERT_TRUE(shown.EndsWith(ellipsis)) << when << ": " << shown;
        const wxString words = shown.Left(shown.length() - ellipsis.length());
        EXPECT_TRUE(label.StartsWith(words) && words.length() < label.length() &&
                    wxString(" ,;:(/-").Find(label[words.length()]) != wxNOT_FOUND)
            << when << ": \"" << shown << "\" ends inside a word of \"" << label << "\"";
    }
}
} // namespace

// The main window makes each property pane as it is first opened without drawing any part
// of it at a negative size (the drawing library's complaint goes to the error stream).
TEST(FrameWindow, PropertyPanesAreMadeWithoutInvalidRectangles)
{
    const fs::path log = fs::temp_directory_path() / ("xeb-panes-" + std::to_string(::getpid()));
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* capture = std::fopen(log.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), 2);
    for (int command : {Cmd::DataTitles, Cmd::DataUnits, Cmd::DataPreferences, Cmd::DataGeneral,
                        Cmd::DataConvergence})
    {
        GuiTest::Command(command);
        Pump(300);
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    fs::remove(log, ec);
    EXPECT_EQ(text.find("Invalid rectangle"), std::string::npos) << text;
}

// At 1280 x 800 and at 1600 x 1000 a label too long for its column is cut after a word;
// a pane made wider by a larger window, or by another pane shown before it, narrows again
// to what the rule gives it now.
TEST(FrameWindow, PaneLabelsAreCutAtAWordAndAPaneNarrowsToTheRule)
{
    const wxRect placed = MainFrame().GetRect();
    MainFrame().SetSize(0, 0, 1280, 800);
    Pump(800);
    Forms::CPropertyPaneWindow* titles = OpenPropertyPane(Cmd::DataTitles, Forms::PaneKind::Titles);
    ASSERT_NE(titles, nullptr);
    const int titlesAlone = titles->GetSize().x;
    Forms::CPropertyPaneWindow* general =
        OpenPropertyPane(Cmd::DataGeneral, Forms::PaneKind::GeneralData);
    ASSERT_NE(general, nullptr);
    const int smaller = general->GetSize().x;
    ExpectLabelsCutAtWords(general, "1280 x 800");
    Screenshot(&MainFrame(), "pane-labels-1280x800");

    MainFrame().SetSize(0, 0, 1600, 1000);
    Pump(800);
    const int larger = general->GetSize().x;
    ExpectLabelsCutAtWords(general, "1600 x 1000");
    Screenshot(&MainFrame(), "pane-labels-1600x1000");
    ASSERT_GT(larger, smaller) << "the larger window gave the pane no more room";

    MainFrame().SetSize(0, 0, 1280, 800);
    Pump(800);
    EXPECT_NEAR(general->GetSize().x, smaller, 2) << "the pane kept the larger window's width";
    ExpectLabelsCutAtWords(general, "1280 x 800 again");
    OpenPropertyPane(Cmd::DataTitles, Forms::PaneKind::Titles);
    EXPECT_NEAR(titles->GetSize().x, titlesAlone, 2) << "Titles kept the General Data width";
    // Moved to its place, it shows what it shows when drawn afresh.
    const std::vector<unsigned char> shown = Pixels(titles);
    titles->Refresh();
    Pump(500);
    EXPECT_TRUE(shown == Pixels(titles)) << "the pane kept a picture of its old place";
    Screenshot(&MainFrame(), "pane-titles-after-general-data");
    MainFrame().SetSize(placed);
    Pump(300);
}

namespace
{
// The right edge of the rightmost word of cell, the cells after it and all they
// hold, in the page's pixels (left: where their container starts); its y in *at.
int ContentRight(const wxHtmlCell* cell, int left, int top = 0, int* at = nullptr)
{
    int right = 0;
    for (const wxHtmlCell* c = cell; c; c = c->GetNext())
    {
        const int x = left + c->GetPosX();
        const int y = top + c->GetPosY();
        if (const wxHtmlCell* child = c->GetFirstChild())
        {
            int childAt = 0;
            const int r = ContentRight(child, x, y, &childAt);
            if (r > right && at) *at = childAt;
            right = std::max(right, r);
        }
        else if (dynamic_cast<const wxHtmlWordCell*>(c) && x + c->GetWidth() > right)
        {
            right = x + c->GetWidth();
            if (at) *at = y;
        }
    }
    return right;
}
} // namespace

// At 1280 x 800 and below, where the report's widest table is wider than the view (its
// figures in a larger font), a horizontal scroll bar shows that there is more, the table
// scrolls to the right edge of its last column, and the keys still page and scroll it.
TEST(FrameWindow, TheReportScrollsToTheLastColumnOfItsWidestTable)
{
    const wxRect placed = MainFrame().GetRect();
    GuiTest::ExampleDoc ex("bored-concrete-sand.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    GuiTest::Command(Cmd::TextOutputResults);
    Pump(500);
    auto* report = GuiTest::ViewOf<ResultsView>(ex.doc);
    ASSERT_NE(report, nullptr);
    report->ShowOutputItem(Vexal::ReportAllInputAndResults);
    wxHtmlWindow* html = report->Html();
    const struct
    {
        wxSize window;
        int fontPercent;
    } cases[] = {{{1280, 800}, 200}, {{1024, 700}, 150}};
    for (const auto& c : cases)
    {
        const std::string when = std::to_string(c.window.x) + " x " + std::to_string(c.window.y) +
                                 ", font " + std::to_string(c.fontPercent) + "%";
        SCOPED_TRACE(when);
        MainFrame().SetSize(wxRect(wxPoint(0, 0), c.window));
        report->SetFontScale(c.fontPercent);
        Pump(800);
        if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(report->GetFrame())) frame->Activate();
        FocusMainWindow(html);
        html->Scroll(0, 0);
        Pump(200);
        int widestAt = 0;
        const int right = ContentRight(html->GetInternalRepresentation(), 0, 0, &widestAt);
        ASSERT_GT(right, html->GetClientSize().x) << "nothing wider than the view to test";
        EXPECT_GE(html->GetSize().y - html->GetClientSize().y, 6)
            << "no horizontal scroll bar takes its place below the page";
        int unitX = 0, unitY = 0;
        html->GetScrollPixelsPerUnit(&unitX, &unitY);
        ASSERT_GT(unitX, 0);
        ASSERT_GT(unitY, 0);

        // PageDown pages down, Right scrolls to the right.
        int x = 0, y = 0;
        Keys(WXK_PAGEDOWN);
        html->GetViewStart(&x, &y);
        EXPECT_GT(y, 0) << "PageDown did not page";
        Keys(WXK_RIGHT);
        html->GetViewStart(&x, &y);
        EXPECT_GT(x, 0) << "Right did not scroll";

        // The widest line in view, from the left, then as far right as it goes: the last
        // column's right edge is in view.
        html->Scroll(0, std::max(0, widestAt / unitY - 5));
        Screenshot(&MainFrame(), "report-" + std::to_string(c.window.x) + "-left");
        html->GetViewStart(&x, &y);
        html->Scroll(1 << 20, y);
        Pump(300);
        html->GetViewStart(&x, &y);
        EXPECT_GE(x * unitX + html->GetClientSize().x, right)
            << "the last columns cannot be scrolled into view";
        Screenshot(&MainFrame(), "report-" + std::to_string(c.window.x) + "-right");
    }
    report->SetFontScale(100);
    MainFrame().SetSize(placed);
    Pump(300);
}

// Closed maximised, the window keeps for the next start the size and place it had before
// it was maximised.
TEST(FrameWindow, ClosedMaximisedKeepsTheNormalPlaceForTheNextStart)
{
    MainFrame().SetSize(90, 70, 1100, 720);
    Pump(800);
    const wxRect normal = MainFrame().GetRect();
    MainFrame().Maximize(true);
    Pump(800);
    ASSERT_TRUE(MainFrame().IsMaximized());
    // Exit, with the question about the changed model cancelled: the placement is saved
    // and the program goes on.
    CXebWxDoc* doc = MainFrame().GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    EXPECT_FALSE(MainFrame().Close(false));
    const auto saved = Settings::LoadPlacement();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->show, ShowState::Maximised);
    EXPECT_EQ(
        (Rect{saved->left, saved->top, saved->right - saved->left, saved->bottom - saved->top}),
        (Rect{normal.x, normal.y, normal.width, normal.height}));
    const InitialGeometry next = GeometryAtStart(saved, 1600, 1000);
    EXPECT_TRUE(next.maximised);
    EXPECT_EQ(next.rect.width, normal.width);
    doc->Modify(false);
}

// The start dialog over the main window at its first-start place: centred on it.
TEST(FrameWindow, StartDialogOpensCentredOnTheMainWindow)
{
    Pump(500);
    GuiTest::ShowDialogs(true);
    bool seen = false;
    int ticks = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   auto* d = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName("StartDialog"));
                   if (!d || !d->IsShown() || ++ticks < 12) return;
                   seen = true;
                   ExpectCentredOn(*d, MainFrame());
                   d->EndModal(wxID_CANCEL);
               });
    watch.Start(100);
    wxGetApp().ShowStartDialog();
    watch.Stop();
    GuiTest::ShowDialogs(false);
    EXPECT_TRUE(seen);
}

namespace
{

// Checks that every item of menu (separators aside) and of its submenus has a letter
// ("&") of its own among its neighbours.
void CheckLetters(wxMenu* menu, const std::string& where)
{
    std::map<wxChar, wxString> taken;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator()) continue;
        const wxString label = item->GetItemLabel().BeforeFirst('\t');
        const int amp = label.Find('&');
        if (amp == wxNOT_FOUND || amp + 1 >= static_cast<int>(label.length()))
            ADD_FAILURE() << where << ": \"" << label << "\" has no letter";
        else if (const auto [at, fresh] = taken.emplace(wxToupper(label[amp + 1]), label); !fresh)
            ADD_FAILURE() << where << ": \"" << label << "\" and \"" << at->second
                          << "\" share their letter";
        if (wxMenu* sub = item->GetSubMenu())
            CheckLetters(sub, where + " > " + wxMenuItem::GetLabelText(label).utf8_string());
    }
}

} // namespace

// One key after the menu's letter reaches any command: in the main window's menus, their
// submenus, the tables' popups and the plots' popups each item has a letter of its own.
TEST(FrameWindow, EveryMenuGivesEachItemALetterOfItsOwn)
{
    wxMenuBar* bar = MainFrame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::map<wxChar, wxString> menus;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        const wxString title = bar->GetMenuLabel(i);
        const int amp = title.Find('&');
        ASSERT_NE(amp, wxNOT_FOUND) << title;
        EXPECT_TRUE(menus.emplace(wxToupper(title[amp + 1]), title).second) << title;
        CheckLetters(bar->GetMenu(i), wxMenuItem::GetLabelText(title).utf8_string());
    }

    GuiTest::ExampleDoc example("pushover-bored-pile.xbw");
    ASSERT_NE(example.doc, nullptr);
    ASSERT_TRUE(example.Analyse());
    for (int tpl : {TplSection, TplMomCurv, TplWater})
    {
        auto* table = dynamic_cast<CTableView*>(ViewHost().OpenView(example.doc, tpl));
        ASSERT_NE(table, nullptr) << tpl;
        Pump(200);
        std::unique_ptr<wxMenu> popup(table->MakePopupMenu());
        CheckLetters(popup.get(), "table " + std::to_string(tpl));
    }
    MainFrame().OpenPushoverChart(42);
    Pump(300);
    for (int tpl : {TplGraphics, TplPushoverForceDisp})
    {
        auto* picture = dynamic_cast<CPictureView*>(ViewHost().OpenView(example.doc, tpl));
        ASSERT_NE(picture, nullptr) << tpl;
        auto* canvas = dynamic_cast<Plot::CPlotCanvas*>(picture->Canvas());
        ASSERT_NE(canvas, nullptr) << tpl;
        std::unique_ptr<wxMenu> popup(canvas->MakeContextMenu());
        ASSERT_NE(popup, nullptr) << tpl;
        CheckLetters(popup.get(), "picture " + std::to_string(tpl));
    }
}

// The ribbon's words: every page, panel and button in order, with the ribbon's own texts
// where they are not the menus' ("Deflection" and "Bending Moments", which the tutorial
// tells the user to switch on, where the Graphics menu says "Displacements" and
// "Bending").
TEST(FrameWindow, TheRibbonSaysItsOwnWords)
{
    using Panel = std::pair<std::string, std::vector<std::string>>;
    using Page = std::pair<std::string, std::vector<Panel>>;
    const std::vector<Page> expected = {
        {"File",
         {{"File", {"New", "Open", "Save", "Save As"}},
          {"Output", {"Export", "Print", "Print Preview", "Print Setup"}},
          {"Close", {"Close", "Exit"}}}},
        {"Home",
         {{"Edit", {"Paste", "Cut", "Copy", "Select All", "Undo", "Redo"}},
          {"Layout", {"Explorer", "Reset Layout", "Custom Font"}},
          {"Global Data",
           {"Titles", "Units", "Preferences", "General Data", "Convergence Control",
            "Partial Factors", "Node Levels", "Soil Data", "Modification Factors",
            "Moment Curvature", "Sections", "Pile Properties", "Groundwater", "Pushover",
            "App. Loads and Disp", "Surcharges", "Restraints"}},
          {"Analyse/Report", {"Analyse", "Delete Results", "Graphical Output"}},
          {"Report Font", {}}}},
        {"Graphics",
         {{"View", {"Set Scale", "Unzoom", "Save"}},
          {"Show",
           {"Edit Colours", "Grid", "Deflection", "Rotation", "Soil Pressure", "Bending Moments",
            "Shear Forces", "Envelope", "Next Increment", "Previous Increment"}}}},
    };
    std::vector<Page> shown;
    wxRibbonBar* ribbon = MainFrame().Ribbon();
    for (size_t p = 0; p < ribbon->GetPageCount(); ++p)
    {
        wxRibbonPage* page = ribbon->GetPage(p);
        shown.push_back({page->GetLabel().utf8_string(), {}});
        for (wxWindow* child : page->GetChildren())
        {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel) continue;
            shown.back().second.push_back({panel->GetLabel().utf8_string(), {}});
            for (wxWindow* w : panel->GetChildren())
                if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(w))
                    for (size_t i = 0; i < buttons->GetButtonCount(); ++i)
                    {
                        // The label the button was made with.
                        auto* label = dynamic_cast<wxStringClientData*>(
                            buttons->GetItemClientObject(buttons->GetItem(i)));
                        shown.back().second.back().second.push_back(
                            label ? label->GetData().utf8_string() : "(none)");
                    }
        }
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t p = 0; p < expected.size(); ++p)
    {
        EXPECT_EQ(shown[p].first, expected[p].first);
        ASSERT_EQ(shown[p].second.size(), expected[p].second.size()) << expected[p].first;
        for (size_t n = 0; n < expected[p].second.size(); ++n)
        {
            EXPECT_EQ(shown[p].second[n].first, expected[p].second[n].first);
            EXPECT_EQ(shown[p].second[n].second, expected[p].second[n].second)
                << expected[p].first << " / " << expected[p].second[n].first;
        }
    }
}

// Editing a model in the desktop as a user does it: keys and mouse clicks go through the
// toolkit (the X server's test extension), never calls into the views. Saving from a
// table, rows committed from the keyboard, a list cell chosen with the mouse, rows
// deleted by their labels, Exit with a typed row, the panes' edits and their undo, a
// refused toe level, Analyse after an earlier check, the soil model's question, the
// tables' menus and help. Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/HelpContexts.h"
#include "app/gui/Commands.h"
#include "app/gui/HelpBook.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/XebApp.h"
#include "views/input/forms/GeneralDataPropGridUtils.h"
#include "views/input/forms/GeneralDataStore.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/forms/wx/WxPropGrid.h"
#include "views/input/sections/wx/SectionDialogs.h"
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/SectionTable.h"
#include "views/input/tables/TableFactory.h"
#include "views/input/tables/wx/CurveDialog.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/graphics/wx/GraphicsView.h"
#include "views/output/graphics/wx/SketchView.h"
#include "views/output/report/wx/ResultsView.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::Pump;

namespace
{

CMainFrame& Frame()
{
    return GuiTest::MainFrame();
}

// Answers the modal dialogs as the test says, and keeps the texts of the message boxes.
struct Dialogs : wxModalDialogHook
{
    std::vector<std::string> messages;
    int answer = wxID_OK; // of a message box
    std::function<int(wxDialog*)> other = [](wxDialog*) { return wxID_CANCEL; };
    Dialogs() { Register(); }
    ~Dialogs() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(m->GetMessage().utf8_string());
            return answer;
        }
        return other(dialog);
    }
    void Exit(wxDialog*) override {}
};

// The user's hands: the pointer and the keyboard through the X server.
struct Hands
{
    wxUIActionSimulator sim;

    void ClickAt(wxWindow* w, wxPoint client, bool twice = false)
    {
        sim.MouseMove(w->ClientToScreen(client));
        Pump(60);
        twice ? sim.MouseDblClick() : sim.MouseClick();
        Pump(150);
    }
    void ClickCell(wxGrid* g, int row, int col, bool twice = false)
    {
        g->MakeCellVisible(row, col);
        Pump(50);
        const wxRect r = g->CellToRect(row, col);
        ClickAt(g->GetGridWindow(),
                g->CalcScrolledPosition(r.GetPosition()) + wxPoint(r.width / 2, r.height / 2),
                twice);
    }
    void ClickRowLabel(wxGrid* g, int row)
    {
        g->MakeCellVisible(row, 0);
        Pump(50);
        const wxRect r = g->CellToRect(row, 0);
        const int y = g->CalcScrolledPosition(wxPoint(0, r.y)).y + r.height / 2;
        ClickAt(g->GetGridRowLabelWindow(), wxPoint(g->GetRowLabelSize() / 2, y));
    }
    void Type(const std::string& text)
    {
        sim.Text(text.c_str());
        Pump(150);
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        Pump(200);
    }
};

// A document of its own on a copy of the steel-pipe example, its window in front.
struct Editing : ::testing::Test
{
    fs::path dir;
    CXebWxDoc* doc = nullptr;
    Hands hands;
    std::unique_ptr<GuiTest::ScopedLargeMainFrame> large;

    void SetUp() override
    {
        const char* src = std::getenv("XEB_SOURCE_DIR");
        dir = fs::temp_directory_path() / ("xeb-editing-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(src ? src : XEB_SOURCE_DIR) / "examples" /
                          "steel-pipe-soft-clay.xbw",
                      dir / "pipe.xbw", fs::copy_options::overwrite_existing);
        large = std::make_unique<GuiTest::ScopedLargeMainFrame>();
        doc = Open();
        ASSERT_NE(doc, nullptr);
        Frame().Raise();
        Pump(300);
    }
    void TearDown() override
    {
        GuiTest::CloseDocumentsIn(dir);
        large.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    CXebWxDoc* Open()
    {
        auto* d = dynamic_cast<CXebWxDoc*>(wxGetApp().DocManager()->CreateDocument(
            wxString::FromUTF8((dir / "pipe.xbw").string()), wxDOC_SILENT));
        if (d) ViewHost().OpenView(d, TplGraphics);
        Pump();
        return d;
    }
    Vexal::Data::XebData& Model() { return doc->Doc().m_model; }

    // A table opened by its command, with the keyboard in its grid.
    CTableView* Table(int command, int tpl)
    {
        for (wxView* v : doc->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) f->Activate();
        Pump();
        GuiTest::Command(command);
        Pump(300);
        auto* v = dynamic_cast<CTableView*>(ViewHost().FindView(doc, tpl));
        if (v) v->Grid()->SetFocus();
        Pump();
        return v;
    }
    // The texts of the input explorer's items.
    std::vector<std::string> ExplorerTexts()
    {
        std::vector<std::string> texts;
        wxTreeCtrl* t = Frame().InputExplorer();
        std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId item)
        {
            if (!item.IsOk()) return;
            if (item != t->GetRootItem() || !(t->GetWindowStyle() & wxTR_HIDE_ROOT))
                texts.push_back(t->GetItemText(item).utf8_string());
            wxTreeItemIdValue cookie;
            for (auto c = t->GetFirstChild(item, cookie); c.IsOk();
                 c = t->GetNextChild(item, cookie))
                walk(c);
        };
        walk(t->GetRootItem());
        return texts;
    }
    bool ExplorerShows(const std::string& text)
    {
        for (const auto& t : ExplorerTexts())
            if (t == text) return true;
        return false;
    }
};

const int kForce = Tables::LoadDispTable::FForce - 1;

using GuiTest::HelpSpy;

TEST_F(Editing, CtrlSInATableStoresTheCellBeingEditedAndItsRowThenSaves)
{
    CTableView* v = Table(Cmd::DataApplied, TplLoadDisp);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    const size_t loads = Model().m_vLoads.size();
    hands.ClickCell(g, g->GetNumberRows() - 1, 0);
    hands.Type("-4");
    hands.Key(WXK_TAB);
    hands.Type("12");
    ASSERT_TRUE(g->IsCellEditControlEnabled());
    // A row typed but not stored is no change of the model yet: Save is offered anyway.
    EXPECT_TRUE(GuiTest::Enabled(wxID_SAVE));
    EXPECT_TRUE(GuiTest::Enabled(wxID_SAVEAS));
    EXPECT_TRUE(GuiTest::Enabled(wxID_CLOSE));
    EXPECT_TRUE(GuiTest::Enabled(wxID_PRINT));
    EXPECT_TRUE(GuiTest::Enabled(Cmd::ExportText));
    GuiTest::Screenshot(&Frame(), "editing-save-from-table");
    hands.Key('S', wxMOD_CONTROL);
    EXPECT_FALSE(v->Core().HasPending());
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(Model().m_vLoads.size(), loads + 1);

    doc->Close();
    doc->DeleteAllViews();
    Pump();
    doc = Open();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Model().m_vLoads.size(), loads + 1);
    EXPECT_DOUBLE_EQ(Model().m_vLoads.back().m_dLevel, -4.0);
    EXPECT_DOUBLE_EQ(Model().m_vLoads.back().GetForce(), 12000.0);
}

// Edit > Replace... in the Sections table reads the dialog's options: with Whole word on,
// "Sect" is no match in "Section 1" and the cell stays; with Match case off, "section"
// is, and the cell becomes "Pile 1" as if typed (Undo takes it back).
TEST_F(Editing, ReplaceInATableReadsMatchCaseAndWholeWord)
{
    CTableView* v = Table(Cmd::DataSections, TplSection);
    ASSERT_NE(v, nullptr);
    using Tables::CSectionTab;
    using Tables::TableCore;
    ASSERT_EQ(v->Core().EditCell(1, CSectionTab::FName, "Section 1"),
              TableCore::EditResult::Accepted);
    ASSERT_EQ(v->Core().CommitPending(), TableCore::StoreResult::Stored);
    v->Grid()->SetGridCursor(0, CSectionTab::FName - 1);
    Pump();
    GuiTest::Command(wxID_REPLACE);
    Pump(300);
    auto* dialog = dynamic_cast<wxFindReplaceDialog*>(wxWindow::FindWindowByName("TableReplace"));
    ASSERT_NE(dialog, nullptr);
    auto send = [&](wxEventType type, const char* find, int flags)
    {
        wxFindDialogEvent e(type, dialog->GetId());
        e.SetEventObject(dialog);
        e.SetFindString(find);
        e.SetReplaceString("Pile");
        e.SetFlags(wxFR_DOWN | flags);
        dialog->GetEventHandler()->ProcessEvent(e);
        Pump();
    };
    send(wxEVT_FIND_REPLACE, "Sect", wxFR_WHOLEWORD);
    EXPECT_EQ(Model().m_vSections[0].Name(), "Section 1");
    EXPECT_FALSE(v->Core().HasPending());
    send(wxEVT_FIND_REPLACE, "section", 0);
    EXPECT_EQ(Model().m_vSections[0].Name(), "Pile 1");
    EXPECT_FALSE(v->Core().HasPending());
    ASSERT_TRUE(doc->Doc().OnEditUndo());
    EXPECT_EQ(Model().m_vSections[0].Name(), "Section 1");
    send(wxEVT_FIND_CLOSE, "", 0);
}

TEST_F(Editing, EnterDownOrTabPastTheLastColumnCommitsTheStarRow)
{
    const struct
    {
        const char* how;
        std::function<void(Hands&, int fields)> commit;
    } cases[] = {
        {"Enter in the editor", [](Hands& h, int) { h.Key(WXK_RETURN); }},
        {"Down after leaving the editor",
         [](Hands& h, int)
         {
             h.Key(WXK_TAB);
             h.Key(WXK_DOWN);
         }},
        {"Tab past the last column",
         [](Hands& h, int fields)
         {
             for (int i = 0; i < fields; ++i)
                 h.Key(WXK_TAB);
         }},
    };
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    for (const auto& c : cases)
    {
        const int records = v->Core().RecordCount();
        hands.ClickCell(g, g->GetNumberRows() - 1, 0);
        hands.Type("-" + std::to_string(records + 2));
        c.commit(hands, v->Core().FieldCount());
        Pump(200);
        EXPECT_FALSE(v->Core().HasPending()) << c.how;
        ASSERT_EQ(v->Core().RecordCount(), records + 1) << c.how;
        EXPECT_EQ(g->GetNumberRows(), records + 2) << c.how;
        EXPECT_EQ(g->GetRowLabelValue(records), wxString::Format("%d", records + 1)) << c.how;
        EXPECT_EQ(g->GetRowLabelValue(records + 1), "*") << c.how;
        // The cursor stands in the new append row, ready for the next one.
        EXPECT_EQ(g->GetGridCursorRow(), records + 1) << c.how;
        EXPECT_TRUE(ExplorerShows("Restraints (" + std::to_string(records + 1) + ")")) << c.how;
    }
    GuiTest::Screenshot(&Frame(), "editing-rows-committed");
}

TEST_F(Editing, TheGeneratedNodeTableShowsNoRowToTypeInto)
{
    ASSERT_FALSE(Model().IsInputByNode());
    GuiTest::Command(Cmd::DataNodes);
    Pump(300);
    auto* sketch = dynamic_cast<CSketchView*>(ViewHost().FindView(doc, TplNodeLevels));
    ASSERT_NE(sketch, nullptr);
    wxGrid* g = sketch->Table()->Grid();
    EXPECT_EQ(g->GetNumberRows(), static_cast<int>(Model().m_vNodes.size()));
    EXPECT_NE(g->GetRowLabelValue(g->GetNumberRows() - 1), "*");
}

// The grid column of a table's first list field; -1 when it has none.
int FirstListColumn(CTableView* v)
{
    for (int f = 1; f <= v->Core().FieldCount(); ++f)
        if (v->Core().Field(f).kind == Tables::FieldKind::Combo) return f - 1;
    return -1;
}

TEST_F(Editing, AChoiceMadeWithTheMouseLeavesTheKeyboardInTheGrid)
{
    CTableView* v = Table(Cmd::DataSoils, Tables::SoilTemplateOfMode(Model().SoilMode()));
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    const int combo = FirstListColumn(v);
    ASSERT_GE(combo, 0);
    ASSERT_LT(combo + 1, g->GetNumberCols());
    ASSERT_GE(v->Core().RecordCount(), 1);
    // A click opens the list cell's editor; its list opens on the arrow and a click on
    // an entry chooses it.
    // A click on the current cell opens its editor.
    hands.ClickCell(g, 0, combo);
    Pump(700);
    hands.ClickCell(g, 0, combo);
    ASSERT_TRUE(g->IsCellEditControlEnabled())
        << combo << " state " << v->Core().State(1, combo + 1) << " cursor "
        << g->GetGridCursorRow() << "," << g->GetGridCursorCol() << " " << v->Core().Title();
    wxGridCellEditor* ed = g->GetCellEditor(0, combo);
    auto* cb = dynamic_cast<wxComboBox*>(ed->GetControl());
    ed->DecRef();
    ASSERT_NE(cb, nullptr);
    const wxRect box = cb->GetScreenRect();
    hands.sim.MouseMove(box.GetRight() - 8, box.GetTop() + box.height / 2);
    Pump(60);
    hands.sim.MouseClick();
    Pump(500);
    GuiTest::Screenshot(&Frame(), "editing-combo-open");
    // The list opens below the box; its second line is the second entry.
    hands.sim.MouseMove(box.GetLeft() + 30, box.GetBottom() + box.height + box.height / 2);
    Pump(60);
    hands.sim.MouseClick();
    Pump(500);
    // Tab goes on to the next cell, and typing enters a value there.
    hands.Key(WXK_TAB);
    EXPECT_EQ(g->GetGridCursorCol(), combo + 1);
    hands.Type("7");
    EXPECT_TRUE(g->IsCellEditControlEnabled());
    hands.Key(WXK_RETURN);
    Pump(200);
    EXPECT_EQ(g->GetCellValue(0, combo + 1).Left(1), "7");
    GuiTest::Screenshot(&Frame(), "editing-combo-chosen");
}

// The list editor of a choice cell, opened from the keyboard, stands on its own cell: it
// covered the cell to its left.
TEST_F(Editing, AListCellsEditorStandsOnItsOwnCell)
{
    CTableView* v = Table(Cmd::DataSoils, Tables::SoilTemplateOfMode(Model().SoilMode()));
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    const int combo = FirstListColumn(v);
    ASSERT_GT(combo, 0); // a cell to its left
    g->SetGridCursor(0, combo);
    g->MakeCellVisible(0, combo);
    Pump(200);
    hands.Key(WXK_F2);
    ASSERT_TRUE(g->IsCellEditControlEnabled());
    wxGridCellEditor* ed = g->GetCellEditor(0, combo);
    wxWindow* box = ed->GetControl();
    ed->DecRef();
    ASSERT_NE(box, nullptr);
    Pump(200);
    GuiTest::Screenshot(&Frame(), "editing-list-editor");
    const wxRect cell = g->CellToRect(0, combo);
    const wxPoint left =
        g->GetGridWindow()->ClientToScreen(g->CalcScrolledPosition(cell.GetPosition()));
    const wxRect shown = box->GetScreenRect();
    EXPECT_GE(shown.GetLeft(), left.x - 2) << "cell from " << left.x << ", editor from " << shown.x;
    EXPECT_LE(shown.GetRight(), left.x + cell.width + 2)
        << "cell to " << left.x + cell.width << ", editor to " << shown.GetRight();
    hands.Key(WXK_ESCAPE);
}

TEST_F(Editing, DelDeletesTheRowsSelectedByTheirLabels)
{
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    // Two rows to choose from.
    for (const char* level : {"-2", "-3"})
    {
        hands.ClickCell(g, g->GetNumberRows() - 1, 0);
        hands.Type(level);
        hands.Key(WXK_RETURN);
    }
    const int records = v->Core().RecordCount();
    ASSERT_GE(records, 2);
    const double second = Model().m_vRestraints[1].m_dLevel;
    hands.ClickRowLabel(g, 0);
    EXPECT_EQ(g->GetSelectedRows().size(), 1u);
    hands.Key(WXK_DELETE);
    EXPECT_EQ(v->Core().RecordCount(), records - 1);
    EXPECT_DOUBLE_EQ(Model().m_vRestraints[0].m_dLevel, second);
}

TEST_F(Editing, ExitWithATypedRowAndCancelKeepsTheProgramAndTheRow)
{
    Dialogs dialogs;
    dialogs.answer = wxID_CANCEL;
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    const int row = g->GetNumberRows() - 1;
    hands.ClickCell(g, row, 0);
    hands.Type("-6");
    GuiTest::Command(wxID_EXIT);
    Pump(300);
    ASSERT_EQ(wxTheApp->GetTopWindow(), &Frame());
    EXPECT_FALSE(Frame().IsBeingDeleted());
    ASSERT_EQ(ViewHost().FindView(doc, TplRestraint), v);
    EXPECT_EQ(g->GetCellValue(row, 0), "-6.00");
    EXPECT_FALSE(dialogs.messages.empty());
}

// Exit with a typed row on an analysed model: storing the row asks the results question,
// and Cancel there cancels the exit, the row still typed in its cells.
TEST_F(Editing, ExitCancelledAtTheResultsQuestionKeepsTheTypedRow)
{
    Dialogs dialogs;
    Model().m_vResults.resize(1);
    CTableView* v = Table(Cmd::DataSurcharges, TplSurcharge);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    const size_t surcharges = Model().m_vSurcharges.size();
    const int row = g->GetNumberRows() - 1;
    hands.ClickCell(g, row, 0);
    hands.Type("-5");
    hands.Key(WXK_TAB);
    hands.Type("99");
    dialogs.answer = wxID_CANCEL;
    hands.Key('Q', wxMOD_CONTROL);
    Pump(300);
    ASSERT_EQ(wxTheApp->GetTopWindow(), &Frame());
    EXPECT_FALSE(Frame().IsBeingDeleted());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.front().find("invalidate your results"), std::string::npos)
        << dialogs.messages.front();
    ASSERT_EQ(ViewHost().FindView(doc, TplSurcharge), v);
    EXPECT_TRUE(v->Core().HasPending());
    EXPECT_EQ(g->GetCellValue(row, 0), "-5.00");
    EXPECT_EQ(g->GetCellValue(row, 1), "99.00");
    EXPECT_EQ(Model().m_vSurcharges.size(), surcharges);
    EXPECT_FALSE(Model().m_vResults.empty());
    // The row dropped by the user, so that the fixture closes the model unasked.
    hands.Key(WXK_ESCAPE);
    hands.Key(WXK_ESCAPE);
    EXPECT_FALSE(v->Core().HasPending());
    Model().m_vResults.clear();
    doc->Modify(false);
}

// The grid of the property pane of a kind, opened by its command.
wxPropertyGrid* PaneGrid(int command, int kind)
{
    GuiTest::Command(command);
    Pump(300);
    auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(
        Frame().Aui().GetPane(wxString::Format("pane%d", kind)).window);
    return pane ? pane->Grid().Grid() : nullptr;
}

wxPGProperty* Item(int kind, Forms::PropId id)
{
    auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(
        Frame().Aui().GetPane(wxString::Format("pane%d", kind)).window);
    return pane ? pane->Grid().Property(id) : nullptr;
}

// Types a new value into an item of a pane: a click on its value, the old text selected
// and replaced, Enter.
void TypeIntoItem(Hands& hands, wxPropertyGrid* pg, wxPGProperty* p, const std::string& text)
{
    ASSERT_NE(p, nullptr);
    pg->EnsureVisible(p);
    Pump(100);
    const wxRect r = pg->GetPropertyRect(p, p);
    hands.ClickAt(
        pg, pg->CalcScrolledPosition(wxPoint(pg->GetSplitterPosition() + 40, r.y + r.height / 2)));
    hands.Key('A', wxMOD_CONTROL);
    hands.Type(text);
    hands.Key(WXK_RETURN);
    Pump(300);
}

enum
{
    kTitles = 0,
    kUnits = 1,
    kGeneral = 3,
    kConvergence = 4,
};

TEST_F(Editing, PaneEditsAreUndoneAndRedoneLikeTableEdits)
{
    Dialogs dialogs;
    const std::string title = Model().Titles().JobTitle();
    wxPropertyGrid* pg = PaneGrid(Cmd::DataTitles, kTitles);
    ASSERT_NE(pg, nullptr);
    TypeIntoItem(hands, pg, Item(kTitles, Forms::TitlesPropGridUtils::ItemJobTitle),
                 "Jetty pile P4");
    ASSERT_EQ(Model().Titles().JobTitle(), "Jetty pile P4");
    pg = PaneGrid(Cmd::DataConvergence, kConvergence);
    ASSERT_NE(pg, nullptr);
    const int iterations = Model().m_Converge.m_nMaxIterations.Value();
    TypeIntoItem(hands, pg, Item(kConvergence, Forms::ConvergencePropGridUtils::ItemIterations),
                 std::to_string(iterations + 7));
    ASSERT_EQ(Model().m_Converge.m_nMaxIterations.Value(), iterations + 7);

    // Ctrl+Z steps back through both, last first; Ctrl+Y forward again.
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    hands.Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(Model().m_Converge.m_nMaxIterations.Value(), iterations);
    EXPECT_EQ(Model().Titles().JobTitle(), "Jetty pile P4");
    hands.Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(Model().Titles().JobTitle(), title);
    hands.Key('Y', wxMOD_CONTROL);
    EXPECT_EQ(Model().Titles().JobTitle(), "Jetty pile P4");
    // The pane shows the model as it is now.
    Pump(300);
    EXPECT_EQ(Item(kTitles, Forms::TitlesPropGridUtils::ItemJobTitle)->GetValueAsString(),
              "Jetty pile P4");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Editing, AGeneralDataChangeSaysTheUndoHistoryIsCleared)
{
    Dialogs dialogs;
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    hands.ClickCell(v->Grid(), v->Grid()->GetNumberRows() - 1, 0);
    hands.Type("-2");
    hands.Key(WXK_RETURN);
    ASSERT_TRUE(GuiTest::Enabled(Cmd::EditUndo));
    wxPropertyGrid* pg = PaneGrid(Cmd::DataGeneral, kGeneral);
    ASSERT_NE(pg, nullptr);
    const int increments = Model().m_General.m_nIncrements.Value();
    TypeIntoItem(hands, pg, Item(kGeneral, Forms::GeneralDataPropGridUtils::ItemIncrements),
                 std::to_string(increments + 1));
    ASSERT_EQ(Model().m_General.m_nIncrements.Value(), increments + 1);
    EXPECT_FALSE(GuiTest::Enabled(Cmd::EditUndo));
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0), Forms::kUndoHistoryCleared);

    // The next edit takes the note away.
    TypeIntoItem(hands, pg, Item(kGeneral, Forms::GeneralDataPropGridUtils::ItemIncrements),
                 std::to_string(increments + 2));
    ASSERT_EQ(Model().m_General.m_nIncrements.Value(), increments + 2);
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0), "Ready");
}

TEST_F(Editing, AToeAboveTheHeadIsRefusedAndTheOldToeStays)
{
    Dialogs dialogs;
    ASSERT_FALSE(Model().IsInputByNode());
    // An edit that Undo can take back.
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    hands.ClickCell(v->Grid(), v->Grid()->GetNumberRows() - 1, 0);
    hands.Type("-2");
    hands.Key(WXK_RETURN);
    const auto levels = Model().m_vPileLevels;
    const auto nodes = Model().m_vNodes.size();
    wxPropertyGrid* pg = PaneGrid(Cmd::DataGeneral, kGeneral);
    ASSERT_NE(pg, nullptr);
    wxPGProperty* toe = Item(kGeneral, Forms::GeneralDataPropGridUtils::ItemToeLevel);
    ASSERT_NE(toe, nullptr);
    const wxString before = toe->GetValueAsString();
    TypeIntoItem(hands, pg, toe, "5");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("Pile toe level [m]"), std::string::npos)
        << dialogs.messages[0];
    EXPECT_EQ(Model().m_vPileLevels.back().GetLevel(), levels.back().GetLevel());
    EXPECT_EQ(Model().m_vNodes.size(), nodes);
    EXPECT_EQ(Item(kGeneral, Forms::GeneralDataPropGridUtils::ItemToeLevel)->GetValueAsString(),
              before);
    EXPECT_TRUE(GuiTest::Enabled(Cmd::EditUndo));
    GuiTest::Screenshot(&Frame(), "editing-toe-refused");
}

// Chooses entry index of a list item of a pane with the keyboard: a click on its value,
// the list opened (Alt+Down), Home, Down to the entry, Enter.
void ChooseInItem(Hands& hands, wxPropertyGrid* pg, wxPGProperty* p, int index)
{
    ASSERT_NE(p, nullptr);
    pg->EnsureVisible(p);
    Pump(100);
    const wxRect r = pg->GetPropertyRect(p, p);
    hands.ClickAt(
        pg, pg->CalcScrolledPosition(wxPoint(pg->GetSplitterPosition() + 40, r.y + r.height / 2)));
    hands.Key(WXK_DOWN, wxMOD_ALT);
    hands.Key(WXK_HOME);
    for (int i = 0; i < index; ++i)
        hands.Key(WXK_DOWN);
    hands.Key(WXK_RETURN);
    Pump(300);
}

TEST_F(Editing, ChangingTheSoilModelInThePaneAsksFirstWhenStrataExist)
{
    Dialogs dialogs;
    ASSERT_FALSE(Model().m_vSoils.empty());
    const size_t strata = Model().m_vSoils.size();
    const int model = Model().m_General.m_nSoilModel;
    const int other = model == 0 ? 2 : 0; // never specified p-y curves, refused by level
    const std::string question = Forms::SoilModelChangeQuestion(Model(), other);
    ASSERT_FALSE(question.empty());
    wxPropertyGrid* pg = PaneGrid(Cmd::DataGeneral, kGeneral);
    ASSERT_NE(pg, nullptr);
    const Forms::PropId id = Forms::GeneralDataPropGridUtils::ItemSoilModel;
    // Cancel: nothing changes, and the item shows the model's soil model again.
    dialogs.answer = wxID_CANCEL;
    ChooseInItem(hands, pg, Item(kGeneral, id), other);
    ASSERT_EQ(dialogs.messages.size(), 1u) << ::testing::PrintToString(dialogs.messages);
    EXPECT_EQ(dialogs.messages[0], question);
    EXPECT_EQ(Model().m_General.m_nSoilModel, model);
    EXPECT_EQ(Model().m_vSoils.size(), strata);
    EXPECT_EQ(Item(kGeneral, id)->GetChoiceSelection(), model);
    // OK: the strata go with the old soil model.
    dialogs.answer = wxID_OK;
    dialogs.messages.clear();
    ChooseInItem(hands, pg, Item(kGeneral, id), other);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Model().m_General.m_nSoilModel, other);
    EXPECT_TRUE(Model().m_vSoils.empty());
}

// A list item from the keyboard alone: Enter opens its editor, Down and Up move its choice
// (past a choice the model refuses on the way: specified p-y curves with input by level),
// Enter takes it and Escape leaves the item as it was. The choices are in the order of
// the list, whatever the model holds.
TEST_F(Editing, EnterThenDownOrUpInAPaneListMovesItsChoice)
{
    Dialogs dialogs;
    using Items = Forms::GeneralDataPropGridUtils;
    wxPropertyGrid* pg = PaneGrid(Cmd::DataGeneral, kGeneral);
    ASSERT_NE(pg, nullptr);
    auto& g = Model().m_General;
    ASSERT_EQ(g.m_nInputByNode, 0); // by level: specified p-y curves are refused
    const int soil = g.m_nSoilModel;
    ASSERT_TRUE(soil == 0 || soil == 2) << soil;
    auto keys = [&](Forms::PropId id, std::initializer_list<int> pressed)
    {
        wxPGProperty* p = Item(kGeneral, id);
        ASSERT_NE(p, nullptr) << id;
        pg->EnsureVisible(p);
        pg->SelectProperty(p, false);
        pg->SetFocus();
        Pump(100);
        for (int key : pressed)
            hands.Key(key);
        Pump(300);
    };
    // The increment type: Escape leaves it, Enter takes the choice Down or Up moved to.
    const int type = g.m_nIncrementType;
    const int toward = type < 2 ? WXK_DOWN : WXK_UP;
    const int moved = type < 2 ? type + 1 : type - 1;
    keys(Items::ItemIncrementType, {WXK_RETURN, toward, WXK_ESCAPE, WXK_ESCAPE});
    EXPECT_EQ(g.m_nIncrementType, type);
    EXPECT_TRUE(dialogs.messages.empty()) << ::testing::PrintToString(dialogs.messages);
    keys(Items::ItemIncrementType, {WXK_RETURN, toward, WXK_RETURN});
    EXPECT_EQ(g.m_nIncrementType, moved);
    EXPECT_EQ(Item(kGeneral, Items::ItemIncrementType)->GetChoiceSelection(), moved);
    // The soil model, twice past specified p-y curves to the other end of the list: asked
    // first, as every change of soil model with strata.
    const int past = soil == 0 ? WXK_DOWN : WXK_UP;
    keys(Items::ItemSoilModel, {WXK_RETURN, past, past, WXK_RETURN});
    EXPECT_EQ(g.m_nSoilModel, 2 - soil);
    EXPECT_EQ(Item(kGeneral, Items::ItemSoilModel)->GetChoiceSelection(), 2 - soil);
    EXPECT_EQ(dialogs.messages.size(), 1u) << ::testing::PrintToString(dialogs.messages);
    GuiTest::Screenshot(&Frame(), "pane-list-from-the-keyboard");
    // Specified p-y curves taken with input by level: put back at once.
    keys(Items::ItemSoilModel, {WXK_RETURN, soil == 0 ? WXK_UP : WXK_DOWN, WXK_RETURN});
    EXPECT_EQ(g.m_nSoilModel, 2 - soil);
    EXPECT_EQ(Item(kGeneral, Items::ItemSoilModel)->GetChoiceSelection(), 2 - soil);
    doc->Modify(false);
    Frame().Aui().GetPane(wxString::Format("pane%d", int(kGeneral))).Hide();
    Frame().Aui().Update();
}

TEST_F(Editing, AnalyseChecksTheDataAfreshWhileAnEarlierProgressTabIsOpen)
{
    Dialogs dialogs;
    // A model the checks refuse: no soil.
    const auto soils = Model().m_vSoils;
    Model().m_vSoils.clear();
    GuiTest::Command(Cmd::Analyse);
    Pump(300);
    auto* progress = dynamic_cast<CProgressView*>(ViewHost().FindView(doc, TplCalcView));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->DataError());
    // The soil back, Analyse again with the progress tab still open.
    Model().m_vSoils = soils;
    GuiTest::Command(Cmd::Analyse);
    Pump(300);
    ASSERT_EQ(ViewHost().FindView(doc, TplCalcView), progress);
    EXPECT_FALSE(progress->DataError());
    EXPECT_EQ(progress->CheckStatus()->GetLabel(), "OK");
    EXPECT_EQ(progress->ProceedButton()->GetLabel(), "Proceed");
    // Proceed, clicked, runs it.
    wxButton* proceed = progress->ProceedButton();
    hands.ClickAt(proceed, wxPoint(proceed->GetSize().x / 2, proceed->GetSize().y / 2));
    Pump(500);
    EXPECT_FALSE(Model().m_vResults.empty());
    EXPECT_EQ(proceed->GetLabel(), "OK");
    GuiTest::Screenshot(&Frame(), "editing-analyse-again");
}

TEST_F(Editing, TheTablesMenusCarryTheirCommandsEachWorkingOrGreyed)
{
    Dialogs dialogs;
    CTableView* v = Table(Cmd::DataRestraints, TplRestraint);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    for (const char* level : {"-2", "-3"})
    {
        hands.ClickCell(g, g->GetNumberRows() - 1, 0);
        hands.Type(level);
        hands.Key(WXK_RETURN);
    }
    g->ClearSelection();
    // The popup menu: every command, greyed by its rule.
    std::unique_ptr<wxMenu> menu(v->MakePopupMenu());
    const struct
    {
        int id;
        const char* label;
        bool enabled;
    } items[] = {
        {wxID_UNDO, "&Undo", true},
        {wxID_REDO, "&Redo", false},
        {wxID_CUT, "Cu&t", false}, // no rows selected
        {wxID_COPY, "&Copy", true},
        {wxID_PASTE, "&Paste", true},
        {CTableView::IdDeleteRows, "&Delete", false},
        {CTableView::IdInsertRows, "&Insert", true},
        {wxID_FIND, "&Find...", true},
        {CTableView::IdGoTo, "&Go To...", true},
        {wxID_REPLACE, "R&eplace...", true},
        {CTableView::IdModify, "&Modify", true},
        {CTableView::IdSelectRows, "&Select", true},
        {wxID_SELECTALL, "Select &All", true},
        {CTableView::IdSelectNone, "Select &None", false},
        {CTableView::IdAutoFitColumns, "&Columns", true},
        {CTableView::IdAutoFitRows, "&Rows", true},
        {wxID_HELP, "&Help\tF1", true},
    };
    for (const auto& item : items)
    {
        wxMenuItem* m = menu->FindItem(item.id);
        ASSERT_NE(m, nullptr) << item.label;
        EXPECT_EQ(m->GetItemLabel(), item.label);
        EXPECT_EQ(m->IsEnabled(), item.enabled) << item.label;
    }
    // The Edit menu offers the same while the table is active ...
    for (int id : std::initializer_list<int>{
             CTableView::IdDeleteRows, CTableView::IdInsertRows, wxID_FIND, CTableView::IdGoTo,
             wxID_REPLACE, wxID_SELECTALL, CTableView::IdSelectNone, CTableView::IdAutoFitColumns})
        ASSERT_NE(Frame().GetMenuBar()->FindItem(id), nullptr) << id;
    EXPECT_TRUE(GuiTest::Enabled(wxID_FIND));
    EXPECT_TRUE(GuiTest::Enabled(CTableView::IdInsertRows));
    EXPECT_FALSE(GuiTest::Enabled(CTableView::IdDeleteRows));

    // Ctrl+A selects every row; Select None (Edit menu) none.
    hands.ClickCell(g, 0, 0);
    hands.Key('A', wxMOD_CONTROL);
    EXPECT_EQ(static_cast<int>(g->GetSelectedRows().size()), g->GetNumberRows());
    GuiTest::Command(CTableView::IdSelectNone);
    EXPECT_FALSE(g->IsSelection());

    // Ctrl+X on a row selected by its label: on the clipboard and out of the table; Ctrl+V
    // on the append row brings it back.
    const int records = v->Core().RecordCount();
    const double first = Model().m_vRestraints[0].m_dLevel;
    hands.ClickRowLabel(g, 0);
    EXPECT_TRUE(GuiTest::Enabled(wxID_CUT));
    hands.Key('X', wxMOD_CONTROL);
    ASSERT_EQ(v->Core().RecordCount(), records - 1);
    hands.ClickCell(g, g->GetNumberRows() - 1, 0);
    hands.Key('V', wxMOD_CONTROL);
    ASSERT_EQ(v->Core().RecordCount(), records);
    EXPECT_DOUBLE_EQ(Model().m_vRestraints.back().m_dLevel, first);

    // With the plot active, the table commands are greyed.
    ViewHost().OpenView(doc, TplGraphics);
    Pump(300);
    EXPECT_FALSE(GuiTest::Enabled(wxID_FIND));
    EXPECT_FALSE(GuiTest::Enabled(CTableView::IdInsertRows));
}

TEST_F(Editing, SelectAllAndCutWorkInEveryTable)
{
    Dialogs dialogs;
    const struct
    {
        int command, tpl;
    } tables[] = {
        {Cmd::DataGroundwater, TplWater},
        {Cmd::DataSurcharges, TplSurcharge},
        {Cmd::DataModificationFactors, TplModFactors},
        {Cmd::DataApplied, TplLoadDisp},
        {Cmd::DataRestraints, TplRestraint},
        {Cmd::DataMomentCurvature, TplMomCurv},
        {Cmd::DataSections, TplSection},
    };
    for (const auto& t : tables)
    {
        CTableView* v = Table(t.command, t.tpl);
        ASSERT_NE(v, nullptr) << t.tpl;
        wxGrid* g = v->Grid();
        // One row of its own to cut.
        hands.ClickCell(g, g->GetNumberRows() - 1, 0);
        hands.Type(t.tpl == TplSection || t.tpl == TplMomCurv ? "Cut me" : "-1");
        hands.Key(WXK_RETURN);
        const int records = v->Core().RecordCount();
        ASSERT_GE(records, 1) << t.tpl;
        hands.ClickCell(g, 0, 0);
        hands.Key('A', wxMOD_CONTROL);
        EXPECT_EQ(static_cast<int>(g->GetSelectedRows().size()), g->GetNumberRows()) << t.tpl;
        hands.ClickRowLabel(g, records - 1);
        hands.Key('X', wxMOD_CONTROL);
        EXPECT_EQ(v->Core().RecordCount(), records - 1) << t.tpl;
    }
}

TEST_F(Editing, F1OnThePushoverAndMomentCurvatureTablesOpensTheirOwnPage)
{
    Model().m_General.SetAnalysisType(
        Vexal::Data::AnalysisType::Pushover); // pushover: its table is offered
    const struct
    {
        int command, tpl;
        const char* page;
    } tables[] = {
        {Cmd::DataPushover, TplPushover, "pushover-data.html"},
        {Cmd::DataMomentCurvature, TplMomCurv, "moment-curvature.html"},
    };
    for (const auto& t : tables)
    {
        CTableView* v = Table(t.command, t.tpl);
        ASSERT_NE(v, nullptr) << t.page;
        HelpSpy spy;
        SetViewHost(&spy);
        hands.ClickCell(v->Grid(), 0, 0);
        hands.Key(WXK_F1);
        SetViewHost(&spy.real);
        ASSERT_EQ(spy.asked.size(), 1u) << t.page;
        EXPECT_EQ(HelpPageFor(spy.asked[0]), t.page);
        EXPECT_EQ(HelpPageFor(HelpContextOfView(t.tpl)), t.page);
        const char* src = std::getenv("XEB_SOURCE_DIR");
        EXPECT_TRUE(fs::exists(fs::path(src ? src : XEB_SOURCE_DIR) / "app" / "help" / t.page));
    }
}

// F1 in a property pane opens the pane's own page (only the Titles pane had one); the
// pane opened from its command has the keyboard, so F1 reaches it with no click.
TEST_F(Editing, F1InAPropertyPaneOpensItsOwnPage)
{
    const struct
    {
        int command;
        const char* page;
    } panes[] = {
        {Cmd::DataTitles, "data.html#titles"},
        {Cmd::DataUnits, "units.html#units"},
        {Cmd::DataPreferences, "data.html#preferences"},
        {Cmd::DataGeneral, "data.html#general"},
        {Cmd::DataConvergence, "analysis.html#convergence"},
    };
    for (const auto& p : panes)
    {
        GuiTest::Command(p.command);
        Pump(400);
        HelpSpy spy;
        SetViewHost(&spy);
        hands.Key(WXK_F1);
        SetViewHost(&spy.real);
        ASSERT_EQ(spy.asked.size(), 1u) << p.page;
        EXPECT_EQ(HelpPageFor(spy.asked[0]), p.page);
    }
}

} // namespace

namespace
{

using GuiTest::RunInDialog;

// Types a 20 m steel pipe in soft clay into the wizard, field by field (Tab), Enter for
// Next and Finish.
void TypeTheWizard(Hands& hands, wxWizard& w)
{
    hands.Type("EX-2");
    hands.Key(WXK_TAB);
    hands.Type("Steel pipe in soft clay over sand");
    hands.Key(WXK_RETURN); // General Data: as offered
    Pump(500);
    hands.Key(WXK_RETURN); // Pile and Soil Data
    Pump(500);
    for (const char* value : {"-20", "0", "0.914", "932000", "0", "150", "0", "0", "0", "5000",
                              "17", "1.3", "1.6", "15", "1.5"})
    {
        hands.Type(value);
        hands.Key(WXK_TAB);
    }
    hands.Key(WXK_SPACE); // no groundwater
    hands.Key(WXK_TAB);
    GuiTest::Screenshot(&w, "editing-session-wizard");
    hands.Key(WXK_RETURN); // Finish
}

// File New (Ctrl+N) with the wizard preference on, the wizard shown to the script that
// waits for it: the model made, or null when none was.
CXebWxDoc* NewThroughTheWizard(Hands& hands)
{
    const bool useWizard = std::exchange(wxGetApp().m_docContext.prefs.useNewModelWizard, true);
    GuiTest::ShowDialogs(true);
    const auto before = wxGetApp().DocManager()->GetDocumentsVector().size();
    hands.Key('N', wxMOD_CONTROL);
    Pump(500);
    GuiTest::ShowDialogs(false);
    wxGetApp().m_docContext.prefs.useNewModelWizard = useWizard;
    const auto docs = wxGetApp().DocManager()->GetDocumentsVector();
    return docs.size() == before + 1 ? dynamic_cast<CXebWxDoc*>(docs.back()) : nullptr;
}

TEST_F(Editing, FileNewAndTheWizardTakeAModelFromTheKeyboardAlone)
{
    // File New: the wizard, typed into field by field (Tab), Enter for Next and Finish.
    RunInDialog<wxWizard> wizard([this](wxWizard& w) { TypeTheWizard(hands, w); });
    CXebWxDoc* made = NewThroughTheWizard(hands);
    ASSERT_NE(made, nullptr);
    auto& m = made->Doc().m_model;
    ASSERT_EQ(m.m_vSoils.size(), 1u);
    ASSERT_EQ(m.m_vPileLevels.size(), 2u);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels.back().GetLevel(), -20.0);
    EXPECT_EQ(m.Titles().JobTitle(), "Steel pipe in soft clay over sand");
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[0].GetLevel(), 0.0);
    ASSERT_EQ(m.m_vSections.size(), 1u);
    EXPECT_DOUBLE_EQ(m.GetSectionWidth(1), 0.914);
    EXPECT_DOUBLE_EQ(m.GetSectionEI(1), 932000e3);
    ASSERT_EQ(m.m_vLoads.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetForce(), 150e3);
    // Every value in its field: the k labels are passed by with Tab.
    EXPECT_DOUBLE_EQ(m.m_vSoils[0].m_dE.Value(), 5000e3);
    EXPECT_DOUBLE_EQ(m.m_vSoils[0].m_dUnitWeight.Value(), 17e3);
    EXPECT_DOUBLE_EQ(m.m_vSoils[0].m_dCohesionTop.Value(), 15e3);
    EXPECT_TRUE(m.m_vWater.empty());
    made->Modify(false);
    made->DeleteAllViews();
    Pump();
}

// The wizard in inches: its general page shows the pushover tolerance converted as the
// panes show values, six figures without an exponent, whole in its field (it showed
// "3.93700787..." cut off, which read as 3.9 in for 3.937e-05 in).
TEST_F(Editing, TheWizardShowsAConvertedValueWholeAsThePanesShowIt)
{
    std::string shown;
    int room = 0, needs = 0;
    RunInDialog<wxWizard> wizard(
        [&](wxWizard& w)
        {
            auto* unit = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName(
                wxString::Format("unit%d", Vexal::DIM_DISPLACEMENT), &w));
            const auto texts = Vexal::Data::CUnit::UnitStrings(Vexal::DIM_DISPLACEMENT);
            const auto in = std::find(texts.begin(), texts.end(), "in");
            if (unit && in != texts.end())
            {
                unit->SetSelection(static_cast<int>(in - texts.begin()));
                wxCommandEvent e(wxEVT_CHOICE, unit->GetId());
                e.SetEventObject(unit);
                unit->ProcessWindowEvent(e);
            }
            hands.Key(WXK_RETURN); // General Data
            Pump(500);
            if (auto* t = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("tolerance", &w)))
            {
                shown = t->GetValue().utf8_string();
                room = t->GetClientSize().x;
                needs = t->GetTextExtent(t->GetValue()).x;
            }
            GuiTest::Screenshot(&w, "wizard-general-in-inches");
            w.EndModal(wxID_CANCEL);
        });
    if (CXebWxDoc* made = NewThroughTheWizard(hands))
    {
        made->Modify(false);
        made->DeleteAllViews();
        Pump();
    }
    EXPECT_EQ(shown, "0.0000393701");
    EXPECT_GT(room, 0);
    EXPECT_LE(needs, room) << shown;
}

// Chooses a command of the menu bar with the keyboard: Alt and the menu's letter, Down
// until the command is lit, Enter. False (and the menu closed) when it never lights.
bool ChooseFromMenu(Hands& hands, int menuLetter, int id)
{
    int lit = wxID_NONE;
    auto watch = [&lit](wxMenuEvent& e)
    {
        lit = e.GetMenuId();
        e.Skip();
    };
    Frame().Bind(wxEVT_MENU_HIGHLIGHT, watch);
    hands.Key(menuLetter, wxMOD_ALT);
    for (int i = 0; i < 40 && lit != id; ++i)
        hands.Key(WXK_DOWN);
    const bool found = lit == id;
    hands.Key(found ? WXK_RETURN : WXK_ESCAPE);
    Frame().Unbind(wxEVT_MENU_HIGHLIGHT, watch);
    Pump(300);
    return found;
}

// An engineer's first model from the keyboard alone: File New and the wizard (a 20 m steel
// pipe in soft clay), the soil table from the Data menu, the sand below typed as a new
// row and committed with Enter, its unit weight retyped and Ctrl+S pressed while that
// cell is still being edited. The unnamed model asks for a file: its path is typed into
// the Save As dialog. Undo and Redo step back and forth through the two table edits; the
// model is closed from the File menu and reopened from its recent-file entry, holding
// every value.
TEST_F(Editing, AKeyboardSessionBuildsSavesAndReopensATwoLayerModel)
{
    const fs::path file = dir / "pipe-in-clay-over-sand.xbw";
    Dialogs dialogs;
    dialogs.answer = wxID_NO; // closing: the changes since the save are not kept
    dialogs.other = [](wxDialog*) { return wxID_NONE; }; // the wizard and Save As show
    RunInDialog<wxWizard> wizard([this](wxWizard& w) { TypeTheWizard(hands, w); });
    // The toolkit's own file chooser (a native GTK dialog) takes no keys from the X test
    // extension under the virtual display: its path is given to it as the user would
    // type it, and it is accepted as with its Save button.
    RunInDialog<wxFileDialog> saveAs(
        [&file](wxFileDialog& d)
        {
            EXPECT_TRUE(d.HasFlag(wxFD_SAVE));
            if (!d.IsModal()) return;
            d.SetPath(wxString::FromUTF8(file.string()));
            Pump(300);
            d.EndModal(wxID_OK);
        });
    const bool useWizard = std::exchange(wxGetApp().m_docContext.prefs.useNewModelWizard, true);
    GuiTest::ShowDialogs(true);
    hands.Key('N', wxMOD_CONTROL);
    Pump(500);
    wxGetApp().m_docContext.prefs.useNewModelWizard = useWizard;
    auto* made = dynamic_cast<CXebWxDoc*>(wxGetApp().DocManager()->GetDocumentsVector().back());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, doc);
    auto& m = made->Doc().m_model;
    ASSERT_EQ(m.m_vSoils.size(), 1u);

    // The soil table from the Data menu; the keyboard is in its grid.
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataSoils));
    auto* v = dynamic_cast<CTableView*>(
        ViewHost().FindView(made, Tables::SoilTemplateOfMode(m.SoilMode())));
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    ASSERT_EQ(g->GetNumberRows(), 2);
    // The sand: top level, E, unit weight, the coefficients as given, Kq, Kc, cohesion and
    // its gradient (Tab passes the greyed Phi); Enter stores the row.
    hands.Key(WXK_DOWN);
    hands.Key(WXK_HOME);
    ASSERT_EQ(g->GetGridCursorRow(), 1);
    ASSERT_EQ(g->GetGridCursorCol(), 0);
    for (const char* value : {"-8", "20000", "19", "", "3.5", "0", "0"})
    {
        hands.Type(value);
        hands.Key(WXK_TAB);
    }
    hands.Type("0");
    hands.Key(WXK_RETURN);
    GuiTest::Screenshot(&Frame(), "editing-session-soil-table");
    ASSERT_EQ(m.m_vSoils.size(), 2u);
    EXPECT_EQ(g->GetRowLabelValue(2), "*");
    // The sand's unit weight retyped, and saved while its cell is being edited.
    hands.Key(WXK_UP);
    hands.Key(WXK_HOME);
    hands.Key(WXK_RIGHT);
    hands.Key(WXK_RIGHT);
    hands.Type("19.5");
    ASSERT_TRUE(g->IsCellEditControlEnabled());
    hands.Key('S', wxMOD_CONTROL);
    Pump(500);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(made->GetFilename().utf8_string(), file.string());
    EXPECT_FALSE(made->IsModified());
    EXPECT_DOUBLE_EQ(m.m_vSoils[1].m_dUnitWeight.Value(), 19.5e3);

    // Undo steps back through the table edits, last first; Redo forward again.
    const struct
    {
        int key;
        size_t strata;
        double unitWeight; // of the sand, when there
    } steps[] = {
        {'Z', 2, 19e3},
        {'Z', 1, 0},
        {'Y', 2, 19e3},
        {'Y', 2, 19.5e3},
    };
    for (const auto& step : steps)
    {
        hands.Key(step.key, wxMOD_CONTROL);
        ASSERT_EQ(m.m_vSoils.size(), step.strata) << char(step.key);
        if (step.strata == 2)
            EXPECT_DOUBLE_EQ(m.m_vSoils[1].m_dUnitWeight.Value(), step.unitWeight);
        EXPECT_EQ(g->GetNumberRows(), static_cast<int>(step.strata) + 1) << char(step.key);
    }

    // Closed from the File menu and opened again from its recent-file entry.
    ASSERT_TRUE(ChooseFromMenu(hands, 'F', wxID_CLOSE));
    for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
        ASSERT_NE(d, made);
    ASSERT_TRUE(ChooseFromMenu(hands, 'F', wxID_FILE1));
    GuiTest::ShowDialogs(false);
    auto* again = dynamic_cast<CXebWxDoc*>(wxGetApp().DocManager()->GetDocumentsVector().back());
    ASSERT_NE(again, nullptr);
    made = again;
    ASSERT_EQ(again->GetFilename().utf8_string(), file.string());
    const auto& r = again->Doc().m_model;
    EXPECT_EQ(r.Titles().JobTitle(), "Steel pipe in soft clay over sand");
    ASSERT_EQ(r.m_vPileLevels.size(), 2u);
    EXPECT_DOUBLE_EQ(r.m_vPileLevels[0].GetLevel(), 0.0);
    EXPECT_DOUBLE_EQ(r.m_vPileLevels[1].GetLevel(), -20.0);
    ASSERT_EQ(r.m_vSections.size(), 1u);
    EXPECT_DOUBLE_EQ(r.GetSectionWidth(1), 0.914);
    EXPECT_DOUBLE_EQ(r.GetSectionEI(1), 932000e3);
    ASSERT_EQ(r.m_vLoads.size(), 1u);
    EXPECT_DOUBLE_EQ(r.m_vLoads[0].GetForce(), 150e3);
    ASSERT_EQ(r.m_vSoils.size(), 2u);
    const struct
    {
        double top, e, unitWeight, kq, kc, cohesion, gradient;
    } layers[] = {
        {0, 5000e3, 17e3, 1.3, 1.6, 15e3, 1.5e3},
        {-8, 20000e3, 19.5e3, 3.5, 0, 0, 0},
    };
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& s = r.m_vSoils[i];
        const auto& want = layers[i];
        EXPECT_DOUBLE_EQ(s.m_dTopLevel.Value(), want.top) << i;
        EXPECT_DOUBLE_EQ(s.m_dE.Value(), want.e) << i;
        EXPECT_DOUBLE_EQ(s.m_dUnitWeight.Value(), want.unitWeight) << i;
        EXPECT_FALSE(s.m_bCalcKqKc.Value()) << i;
        EXPECT_NEAR(s.m_dKq.Value(), want.kq, 1e-6) << i;
        EXPECT_NEAR(s.m_dKc.Value(), want.kc, 1e-6) << i;
        EXPECT_DOUBLE_EQ(s.m_dCohesionTop.Value(), want.cohesion) << i;
        EXPECT_DOUBLE_EQ(s.m_dCohesionGradient.Value(), want.gradient) << i;
    }
    if (wxFileHistory* h = wxGetApp().DocManager()->GetFileHistory()) h->RemoveFileFromHistory(0);
}

} // namespace

// The toolkit's own focus, for the windows whose focus the windowing library does not
// follow (a drop list's button inside it has the keyboard).
extern "C"
{
    GtkWidget* gtk_window_get_focus(GtkWidget* window);
    int gtk_widget_is_ancestor(GtkWidget* widget, GtkWidget* ancestor);
}

namespace
{

bool HasKeyboard(wxWindow* w)
{
    if (!w) return false;
    if (wxWindow::FindFocus() == w) return true;
    wxWindow* top = wxGetTopLevelParent(w);
    GtkWidget* focus = top ? gtk_window_get_focus(top->GetHandle()) : nullptr;
    return focus && (focus == w->GetHandle() || gtk_widget_is_ancestor(focus, w->GetHandle()));
}

// Presses Tab until target has the keyboard; false when it never gets it.
bool TabTo(Hands& hands, wxWindow* target)
{
    for (int i = 0; i < 16 && !HasKeyboard(target); ++i)
        hands.Key(WXK_TAB);
    return HasKeyboard(target);
}

// Lets the toolkit finish an activation until w has the keyboard; false when it never does.
bool GetsKeyboard(wxWindow* w)
{
    for (int i = 0; i < 20 && !HasKeyboard(w); ++i)
        Pump(100);
    return HasKeyboard(w);
}

// The print preview on the screen, or null.
wxPreviewFrame* ShownPreview()
{
    wxPreviewFrame* shown = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p && p->IsShown() && !p->IsBeingDeleted())
            shown = p;
    return shown;
}

// The first line of the report's page on screen (scroll units) and whether its last line
// is on screen too.
int TopLine(wxHtmlWindow* page)
{
    int x = 0, y = 0;
    page->GetViewStart(&x, &y);
    return y;
}
bool LastLineShows(wxHtmlWindow* page)
{
    int ux = 0, uy = 0;
    page->GetScrollPixelsPerUnit(&ux, &uy);
    return TopLine(page) * uy + page->GetClientSize().y >= page->GetVirtualSize().y - uy;
}

// A preview opened by a command of the menus (menu letter and command) three times, each
// whole (at least minimum), in front with the keyboard, and closed by Escape. pages: the
// preview has more than one page, which PageDown and PageUp turn.
void PreviewThreeTimesClosedByEscape(Hands& hands, int menuLetter, int id, wxSize minimum,
                                     bool pages)
{
    for (int opening = 1; opening <= 3; ++opening)
    {
        SCOPED_TRACE("opening " + std::to_string(opening));
        ASSERT_TRUE(ChooseFromMenu(hands, menuLetter, id));
        Pump(800);
        wxPreviewFrame* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        const wxSize size = preview->GetSize();
        EXPECT_GE(size.x, minimum.x);
        EXPECT_GE(size.y, minimum.y);
        EXPECT_TRUE(GetsKeyboard(preview));
        EXPECT_TRUE(preview->IsActive());
        GuiTest::Screenshot(preview, "keyboard-job-preview-" + std::to_string(id) + "-" +
                                         std::to_string(opening));
        if (pages)
        {
            wxPrintPreviewBase* shown = preview->GetControlBar()->GetPrintPreview();
            const int first = shown->GetCurrentPage();
            hands.Key(WXK_PAGEDOWN);
            EXPECT_EQ(shown->GetCurrentPage(), first + 1);
            hands.Key(WXK_PAGEUP);
            EXPECT_EQ(shown->GetCurrentPage(), first);
        }
        hands.Key(WXK_ESCAPE);
        Pump(300);
        ASSERT_EQ(ShownPreview(), nullptr);
    }
}

// Steps the drop list that has the keyboard to entry with the arrow keys.
bool ArrowTo(Hands& hands, wxWindow* list, const std::string& entry)
{
    auto* c = dynamic_cast<wxChoice*>(list);
    if (!c) return false;
    const int want = c->FindString(wxString::FromUTF8(entry));
    for (int i = 0; i < 60 && want != wxNOT_FOUND && c->GetSelection() != want; ++i)
        hands.Key(c->GetSelection() < want ? WXK_DOWN : WXK_UP);
    return want != wxNOT_FOUND && c->GetSelection() == want;
}

// Runs script in the next modal dialog of kind D; a dialog the script leaves open (it
// stopped at a failed check) is cancelled, so that the test goes on.
template <class D> struct KeysInDialog : RunInDialog<D>
{
    explicit KeysInDialog(std::function<void(D&)> script)
        : RunInDialog<D>(
              [script](D& d)
              {
                  script(d);
                  if (d.IsModal()) d.EndModal(wxID_CANCEL);
              })
    {
    }
};

// The whole job from the keyboard alone (no mouse event): File New and the wizard (a 20 m
// pipe in soft clay, 150 kN), the sand below, water at -2 m, the section composed from the
// steel catalogue (a 914 x 20 tube), five load increments in the General Data pane,
// Analyse and Proceed, the report, Save (Save As), Close and the recent file, then Undo and
// Redo of an edit of the reopened model.
TEST_F(Editing, TheWholeJobFromTheKeyboardAlone)
{
    const fs::path file = dir / "steel-tube.xbw";
    Dialogs dialogs;
    dialogs.answer = wxID_OK;
    dialogs.other = [](wxDialog*) { return wxID_NONE; }; // the program's dialogs show
    RunInDialog<wxWizard> wizard([this](wxWizard& w) { TypeTheWizard(hands, w); });
    RunInDialog<wxFileDialog> saveAs(
        [&file](wxFileDialog& d)
        {
            // The toolkit's own file chooser takes no keys from the X test extension: its
            // path is given to it as the user would type it.
            if (!d.IsModal()) return;
            d.SetPath(wxString::FromUTF8(file.string()));
            Pump(300);
            d.EndModal(wxID_OK);
        });
    bool shaped = false, composed = false;
    KeysInDialog<Sections::CShapePage> shapePage(
        [&](Sections::CShapePage& d)
        {
            wxWindow* shape = d.FindWindow(Sections::IdShape);
            ASSERT_TRUE(TabTo(hands, shape));
            ASSERT_TRUE(ArrowTo(hands, shape, "Steel catalogue"));
            ASSERT_TRUE(TabTo(hands, d.FindWindow(Sections::IdFamily)));
            ASSERT_TRUE(ArrowTo(hands, d.FindWindow(Sections::IdFamily),
                                "Circular hollow sections (EN 10210-2)"));
            ASSERT_TRUE(TabTo(hands, d.FindWindow(Sections::IdProfile)));
            ASSERT_TRUE(ArrowTo(hands, d.FindWindow(Sections::IdProfile), "CHS 914x20"));
            GuiTest::Screenshot(&d, "keyboard-job-catalogue");
            ASSERT_TRUE(TabTo(hands, d.FindWindow(wxID_OK)));
            hands.Key(WXK_RETURN);
            shaped = true;
        });
    KeysInDialog<Sections::CSecCompDialog> composition(
        [&](Sections::CSecCompDialog& d)
        {
            // The outline is typed at once: its field has the keyboard.
            EXPECT_TRUE(HasKeyboard(d.FindWindow(Sections::IdDescription)));
            ASSERT_TRUE(TabTo(hands, d.FindWindow(Sections::IdShapePage)));
            hands.Key(WXK_SPACE);
            Pump(300);
            ASSERT_TRUE(shaped);
            GuiTest::Screenshot(&d, "keyboard-job-composition");
            ASSERT_TRUE(TabTo(hands, d.FindWindow(wxID_OK)));
            hands.Key(WXK_RETURN);
            composed = true;
        });

    // Whatever happens, the dialogs are answered unseen again and the new model goes.
    CXebWxDoc* made = nullptr;
    struct Tidy
    {
        CXebWxDoc*& made;
        ~Tidy()
        {
            GuiTest::ShowDialogs(false);
            for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
                if (d == made || d->GetFilename().empty())
                {
                    d->Modify(false);
                    d->DeleteAllViews();
                }
            Pump();
        }
    } tidy{made};

    // File New and the wizard.
    const bool useWizard = std::exchange(wxGetApp().m_docContext.prefs.useNewModelWizard, true);
    GuiTest::ShowDialogs(true);
    hands.Key('N', wxMOD_CONTROL);
    Pump(500);
    wxGetApp().m_docContext.prefs.useNewModelWizard = useWizard;
    made = dynamic_cast<CXebWxDoc*>(wxGetApp().DocManager()->GetDocumentsVector().back());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, doc);
    auto& m = made->Doc().m_model;
    ASSERT_EQ(m.m_vSoils.size(), 1u);
    ASSERT_EQ(m.m_vLoads.size(), 1u);

    // The sand below the clay: its row typed into the soil table, Enter stores it.
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataSoils));
    hands.Key(WXK_DOWN);
    hands.Key(WXK_HOME);
    for (const char* value : {"-8", "20000", "19", "", "3.5", "0", "0"})
    {
        hands.Type(value);
        hands.Key(WXK_TAB);
    }
    hands.Type("0");
    hands.Key(WXK_RETURN);
    ASSERT_EQ(m.m_vSoils.size(), 2u);

    // Water at -2 m.
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataGroundwater));
    for (const char* value : {"-2", "0"})
    {
        hands.Type(value);
        hands.Key(WXK_TAB);
    }
    hands.Type("9.81");
    hands.Key(WXK_RETURN);
    ASSERT_EQ(m.m_vWater.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_vWater[0].GetLevel(), -2.0);

    // The section: from its table's grid to the "Wizard..." button, the composition, the
    // shape page and its catalogue.
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataSections));
    auto* sections = dynamic_cast<CTableView*>(ViewHost().FindView(made, TplSection));
    ASSERT_NE(sections, nullptr);
    hands.Key(WXK_TAB, wxMOD_CONTROL);
    ASSERT_EQ(wxWindow::FindFocus(),
              sections->GetFrame()->FindWindow(Tables::CSectionTab::CmdWizard - 20000));
    hands.Key(WXK_SPACE);
    Pump(500);
    ASSERT_TRUE(composed);
    ASSERT_EQ(m.m_vSections.size(), 1u);
    EXPECT_NEAR(m.GetSectionWidth(1), 0.914, 1e-9);
    const std::string sectionName = m.m_vSections[0].Name();

    // Five load increments, typed into the General Data pane.
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataGeneral));
    wxPropertyGrid* pg = dynamic_cast<Forms::CPropertyPaneWindow*>(
                             Frame().Aui().GetPane(wxString::Format("pane%d", kGeneral)).window)
                             ->Grid()
                             .Grid();
    wxPGProperty* increments = Item(kGeneral, Forms::GeneralDataPropGridUtils::ItemIncrements);
    ASSERT_NE(increments, nullptr);
    for (int i = 0; i < 30 && pg->GetSelection() != increments; ++i)
        hands.Key(WXK_DOWN);
    ASSERT_EQ(pg->GetSelection(), increments);
    hands.Key(WXK_RETURN);
    hands.Key('A', wxMOD_CONTROL);
    hands.Type("5");
    hands.Key(WXK_RETURN);
    EXPECT_EQ(m.m_General.m_nIncrements.Value(), 5);

    // Analyse, and Proceed in the progress view.
    ASSERT_TRUE(ChooseFromMenu(hands, 'A', Cmd::Analyse));
    Pump(500);
    hands.Key(WXK_RETURN);
    Pump(1500);
    GuiTest::Screenshot(&Frame(), "keyboard-job-analysed");
    ASSERT_EQ(m.m_vResults.size(), 5u);

    // The report: its input part names the section and the increments.
    ASSERT_TRUE(ChooseFromMenu(hands, 'A', Cmd::TextOutputInput));
    Pump(500);
    auto* input = dynamic_cast<ResultsView*>(ViewHost().FindView(made, TplTextInput));
    ASSERT_NE(input, nullptr);
    EXPECT_NE(input->Markup().find(sectionName), std::string::npos) << sectionName;
    EXPECT_NE(input->Markup().find("Number of increments = 5"), std::string::npos);
    ASSERT_TRUE(ChooseFromMenu(hands, 'A', Cmd::TextOutputResults));
    Pump(500);
    auto* results = dynamic_cast<ResultsView*>(ViewHost().FindView(made, TplTextResults));
    ASSERT_NE(results, nullptr);
    GuiTest::Screenshot(&Frame(), "keyboard-job-report");

    // The report has the keyboard: PageDown and Space page on, Ctrl+End brings its last
    // line on the screen, Ctrl+Home its first; F6 leaves it and comes back to it.
    wxHtmlWindow* page = results->Html();
    ASSERT_TRUE(GetsKeyboard(page));
    hands.Key(WXK_PAGEDOWN);
    const int paged = TopLine(page);
    EXPECT_GT(paged, 0);
    hands.Key(WXK_SPACE);
    EXPECT_GT(TopLine(page), paged);
    hands.Key(WXK_END, wxMOD_CONTROL);
    EXPECT_TRUE(LastLineShows(page));
    GuiTest::Screenshot(&Frame(), "keyboard-job-report-end");
    hands.Key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(TopLine(page), 0);
    hands.Key(WXK_F6);
    EXPECT_FALSE(HasKeyboard(page));
    for (int i = 0; i < 6 && !HasKeyboard(page); ++i)
        hands.Key(WXK_F6);
    EXPECT_TRUE(HasKeyboard(page));

    // Ctrl+Alt+G: the report's tables in the grid output, which has the keyboard.
    hands.Key('G', wxMOD_CONTROL | wxMOD_ALT);
    Pump(500);
    auto* gridOutput = dynamic_cast<GridOutputView*>(ViewHost().FindView(made, TplGridOutput));
    ASSERT_NE(gridOutput, nullptr);
    wxGrid* cells = gridOutput->Grid();
    ASSERT_TRUE(GetsKeyboard(cells->GetGridWindow()));
    const int firstRow = cells->GetGridCursorRow();
    hands.Key(WXK_PAGEDOWN);
    EXPECT_GT(cells->GetGridCursorRow(), firstRow);
    hands.Key(WXK_END, wxMOD_CONTROL);
    EXPECT_EQ(cells->GetGridCursorRow(), cells->GetNumberRows() - 1);
    EXPECT_TRUE(cells->IsVisible(cells->GetNumberRows() - 1, cells->GetGridCursorCol(), false));
    GuiTest::Screenshot(&Frame(), "keyboard-job-grid-output");

    // The plot from the Analysis menu takes the keyboard: Graphics > Next Increment acts
    // at once, F1 asks for the page on reading the results, and the "Maximum plot values"
    // open with their first field ready for typing and close on Escape.
    ASSERT_TRUE(ChooseFromMenu(hands, 'A', Cmd::GraphicalOutput));
    auto* plot = dynamic_cast<CGraphicsView*>(ViewHost().FindView(made, TplGraphics));
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(GetsKeyboard(plot->Canvas()));
    const bool atLast = plot->Plot().currentIncrement >= 4;
    const int increment = plot->Plot().currentIncrement;
    ASSERT_TRUE(ChooseFromMenu(hands, 'G', atLast ? Cmd::PlotPrevious : Cmd::PlotNext));
    EXPECT_EQ(plot->Plot().currentIncrement, increment + (atLast ? -1 : 1));
    {
        HelpSpy spy;
        SetViewHost(&spy);
        hands.Key(WXK_F1);
        SetViewHost(&spy.real);
        ASSERT_EQ(spy.asked.size(), 1u);
        EXPECT_EQ(HelpPageFor(spy.asked[0]), "results.html#graphics");
    }
    bool maximaReady = false;
    KeysInDialog<CPlotMaximaDialog> maxima(
        [&](CPlotMaximaDialog& d)
        {
            maximaReady = HasKeyboard(d.Edit(0));
            GuiTest::Screenshot(&d, "keyboard-job-maximum-plot-values");
            hands.Key(WXK_ESCAPE);
            EXPECT_FALSE(d.IsModal());
        });
    ASSERT_TRUE(ChooseFromMenu(hands, 'G', Cmd::PlotScales));
    Pump(300);
    EXPECT_TRUE(maximaReady);

    // Save (a new model: Save As), Close and open again from the recent files.
    hands.Key('S', wxMOD_CONTROL);
    Pump(500);
    ASSERT_TRUE(fs::exists(file));
    ASSERT_FALSE(made->IsModified());
    ASSERT_TRUE(ChooseFromMenu(hands, 'F', wxID_CLOSE));
    ASSERT_TRUE(ChooseFromMenu(hands, 'F', wxID_FILE1));
    auto* again = dynamic_cast<CXebWxDoc*>(wxGetApp().DocManager()->GetDocumentsVector().back());
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetFilename().utf8_string(), file.string());
    auto& r = again->Doc().m_model;
    EXPECT_EQ(r.m_General.m_nIncrements.Value(), 5);
    EXPECT_EQ(r.m_vResults.size(), 5u);
    EXPECT_EQ(r.m_vSoils.size(), 2u);
    ASSERT_EQ(r.m_vWater.size(), 1u);
    ASSERT_EQ(r.m_vSections.size(), 1u);
    EXPECT_NEAR(r.GetSectionWidth(1), 0.914, 1e-9);

    // An edit of the reopened model (its results go, as asked), undone and redone.
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataGroundwater));
    hands.Type("-3");
    hands.Key(WXK_RETURN);
    ASSERT_DOUBLE_EQ(r.m_vWater[0].GetLevel(), -3.0);
    hands.Key('Z', wxMOD_CONTROL);
    EXPECT_DOUBLE_EQ(r.m_vWater[0].GetLevel(), -2.0);
    hands.Key('Y', wxMOD_CONTROL);
    EXPECT_DOUBLE_EQ(r.m_vWater[0].GetLevel(), -3.0);

    // The table's popup menu from the keyboard: Shift+F10, then A for Select All.
    auto* water = dynamic_cast<CTableView*>(ViewHost().FindView(again, TplWater));
    ASSERT_NE(water, nullptr);
    bool popup = false;
    wxUIActionSimulator inMenu;
    water->Grid()->Bind(wxEVT_MENU_OPEN,
                        [&](wxMenuEvent& e)
                        {
                            e.Skip();
                            if (!std::exchange(popup, true))
                                wxTheApp->CallAfter([&inMenu] { inMenu.Char('a'); });
                        });
    water->Grid()->ClearSelection();
    hands.Key(WXK_F10, wxMOD_SHIFT);
    Pump(500);
    EXPECT_TRUE(popup);
    EXPECT_TRUE(water->Grid()->IsSelection());

    // The moment-curvature curve dialog from its table's button (Ctrl+Tab leaves the
    // grid for it), cancelled with Escape: nothing is stored.
    bool curveDialog = false;
    KeysInDialog<CMomentCurvatureDialog> curve(
        [&](CMomentCurvatureDialog& d)
        {
            curveDialog = true;
            GuiTest::Screenshot(&d, "keyboard-job-curve-dialog");
            hands.Key(WXK_ESCAPE);
        });
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataMomentCurvature));
    auto* curves = dynamic_cast<CTableView*>(ViewHost().FindView(again, TplMomCurv));
    ASSERT_NE(curves, nullptr);
    ASSERT_TRUE(GetsKeyboard(curves->Grid()->GetGridWindow()));
    GuiTest::Screenshot(&Frame(), "keyboard-job-moment-curvature");
    hands.Key(WXK_TAB, wxMOD_CONTROL);
    ASSERT_EQ(wxWindow::FindFocus(),
              curves->GetFrame()->FindWindow(Tables::CTableMomCurv::kWizardCommand - 20000));
    hands.Key(WXK_SPACE);
    Pump(500);
    EXPECT_TRUE(curveDialog);
    EXPECT_TRUE(r.m_vMomentCurvature.empty());

    // The sketch's print preview and the manual, each three times at 1280 x 800: whole,
    // with the keyboard, closed by Escape.
    Frame().SetSize(wxRect(0, 0, 1280, 800));
    Pump(300);
    ASSERT_TRUE(ChooseFromMenu(hands, 'D', Cmd::DataPileProps));
    PreviewThreeTimesClosedByEscape(hands, 'G', Cmd::PrintPreview, wxSize(500, 600), false);
    const std::string helpFolder = HelpBook().Folder();
    HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
    PreviewThreeTimesClosedByEscape(hands, 'H', Cmd::HelpManual, wxSize(600, 500), true);

    // The help book closes on Escape.
    ASSERT_TRUE(ChooseFromMenu(hands, 'H', Cmd::HelpContents));
    Pump(800);
    wxFrame* help = HelpBook().Controller() ? HelpBook().Controller()->GetFrame() : nullptr;
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(GetsKeyboard(help));
    GuiTest::Screenshot(help, "keyboard-job-help");
    hands.Key(WXK_ESCAPE);
    Pump(300);
    EXPECT_TRUE(!HelpBook().Controller() || !HelpBook().Controller()->GetFrame() ||
                !HelpBook().Controller()->GetFrame()->IsShown());
    HelpBook().Close();
    HelpBook().SetFolder(helpFolder);
    if (wxFileHistory* h = wxGetApp().DocManager()->GetFileHistory()) h->RemoveFileFromHistory(0);
}

} // namespace

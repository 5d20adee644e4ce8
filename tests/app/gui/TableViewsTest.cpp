// The grid tables in the desktop program: opened from their commands with their
// captions and headings, greyed cells, typing through the grid, save and reopen, Edit
// Undo/Redo, Soil Data by soil mode, Delete Results, the popup menu and help, and the
// bundled steel-pipe model typed in again through the tables and analysed.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/XebApp.h"
#include "engine/checks/DataChecks.h"
#include "platform/core/NumberText.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/forms/wx/WxPropGrid.h"
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/GeneratePYTable.h"
#include "views/input/tables/MomCurvTable.h"
#include "views/input/tables/SoilTable.h"
#include "views/input/tables/SpecPYTable.h"
#include "views/input/tables/WaterTable.h"
#include "views/input/tables/wx/CurveDialog.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/graphics/wx/SketchView.h"

#include "tests/app/gui/GuiTestUtil.h"
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace Xeb;

namespace
{

CXebApp& TheApp()
{
    return wxGetApp();
}

CMainFrame& TheFrame()
{
    return *static_cast<CMainFrame*>(TheApp().GetTopWindow());
}

std::string ExampleFile()
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return (fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw")
        .string();
}

// A document of its own on a copy of the steel-pipe example, closed at the end.
struct TableViews : ::testing::Test
{
    fs::path dir;
    CXebWxDoc* doc = nullptr;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("xeb-tables-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(ExampleFile(), dir / "pipe.xbw", fs::copy_options::overwrite_existing);
        doc = Open(dir / "pipe.xbw");
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        GuiTest::CloseDocumentsIn(dir);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    CXebWxDoc* Open(const fs::path& path)
    {
        auto* d = dynamic_cast<CXebWxDoc*>(
            TheApp().DocManager()->CreateDocument(wxString::FromUTF8(path.string()), wxDOC_SILENT));
        // A view of its own, so that its commands find it active.
        if (d) ViewHost().OpenView(d, TplGraphics);
        Pump();
        return d;
    }

    CTableView* Command(int id, int tpl, CXebWxDoc* d)
    {
        // The commands work on the active document: activate one of its views first.
        for (wxView* v : d->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) f->Activate();
        Pump();
        wxCommandEvent cmd(wxEVT_MENU, id);
        TheFrame().ProcessWindowEvent(cmd);
        Pump();
        return dynamic_cast<CTableView*>(ViewHost().FindView(d, tpl));
    }

    // Types text into a cell through the grid's editor and leaves it.
    static void Type(CTableView& v, int row, int col, const std::string& text)
    {
        ASSERT_TRUE(GuiTest::TypeInCell(v.Grid(), row, col, text));
    }
};

TEST_F(TableViews, EachTableOpensFromItsCommandWithCaptionAndHeadings)
{
    doc->Doc().m_model.m_General.SetSoilModel(Vexal::Data::SoilModel::ElasticPlastic);
    const struct
    {
        int command, tpl;
        const char* title;
        const char* firstHeading;
    } tables[] = {
        {Cmd::DataSoils, TplSoil, "Elastic-plastic soils", "Top\nlevel\n[m]"},
        {Cmd::DataGroundwater, TplWater, "Groundwater", "Level\n[m]"},
        {Cmd::DataSurcharges, TplSurcharge, "Surcharges", "Level\n[m]"},
        {Cmd::DataModificationFactors, TplModFactors, "Modification Factors", "Level\n[m]"},
        {Cmd::DataApplied, TplLoadDisp, "Applied Loads and Soil Displacements", "Level\n[m]"},
        {Cmd::DataRestraints, TplRestraint, "Restraints", "Level\n[m]"},
    };
    for (const auto& t : tables)
    {
        CTableView* v = Command(t.command, t.tpl, doc);
        ASSERT_NE(v, nullptr) << t.title;
        EXPECT_EQ(v->GetFrame()->GetLabel().utf8_string(),
                  doc->GetUserReadableName().utf8_string() + " : " + t.title);
        EXPECT_EQ(v->Grid()->GetNumberCols(), v->Core().FieldCount()) << t.title;
        EXPECT_EQ(v->Grid()->GetNumberRows(), v->Core().RecordCount() + 1) << t.title;
        EXPECT_EQ(v->Grid()->GetColLabelValue(0).utf8_string(), t.firstHeading) << t.title;
        EXPECT_EQ(v->Grid()->GetCornerLabelValue(), "No.");
        EXPECT_EQ(v->Grid()->GetRowLabelValue(v->Grid()->GetNumberRows() - 1), "*");
        EXPECT_TRUE(v->GetFrame()->IsShownOnScreen()) << t.title;
    }
    // A second command brings the open view forward instead of another one.
    const size_t views = doc->GetViewsVector().size();
    Command(Cmd::DataApplied, TplLoadDisp, doc);
    EXPECT_EQ(doc->GetViewsVector().size(), views);
    EXPECT_EQ(ViewHost().FindViewByTitle(doc, "Restraints"),
              ViewHost().FindView(doc, TplRestraint));
    EXPECT_EQ(ViewHost().FindViewByTitle(doc, doc->GetUserReadableName() + " : Restraints"),
              ViewHost().FindView(doc, TplRestraint));

    // The soil table with a stratum whose coefficients are given: Phi greyed and locked.
    auto& soils = doc->Doc().m_model.m_vSoils;
    soils[0].m_bCalcKqKc = false;
    doc->UpdateAllViewsHint(nullptr, HintGeneral);
    Pump();
    CTableView* soil = dynamic_cast<CTableView*>(ViewHost().FindView(doc, TplSoil));
    ASSERT_NE(soil, nullptr);
    const int phi = Tables::SoilTable::FPhi - 1;
    EXPECT_TRUE(soil->Grid()->IsReadOnly(0, phi));
    EXPECT_EQ(soil->Grid()->GetCellBackgroundColour(0, phi), wxColour(212, 212, 212));
    EXPECT_FALSE(soil->Grid()->IsReadOnly(0, phi + 1));
    // The combo editor offers its entries and stores the entry's number; the states of
    // the row follow it.
    {
        const int mode = Tables::SoilTable::FCoeffMode - 1;
        wxGrid* g = soil->Grid();
        g->SetGridCursor(0, mode);
        g->EnableCellEditControl();
        wxGridCellEditor* ed = g->GetCellEditor(0, mode);
        ASSERT_NE(ed, nullptr);
        auto* combo = dynamic_cast<wxComboBox*>(ed->GetControl());
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 2u);
        EXPECT_EQ(combo->GetString(1), "Calculated");
        combo->SetSelection(1);
        ed->DecRef();
        g->DisableCellEditControl();
        g->SetGridCursor(1, 0); // leave the row: it is stored
        Pump();
        EXPECT_TRUE(soils[0].m_bCalcKqKc.Value());
        EXPECT_FALSE(g->IsReadOnly(0, phi));
        EXPECT_TRUE(g->IsReadOnly(0, phi + 1));
        EXPECT_EQ(g->GetCellValue(0, mode), "Calculated");
    }
    const wxSize size = TheFrame().GetSize();
    TheFrame().SetSize(1400, 560);
    static_cast<wxAuiMDIChildFrame*>(soil->GetFrame())->Activate();
    Screenshot(&TheFrame(), "table-soil");

    CTableView* loads = Command(Cmd::DataApplied, TplLoadDisp, doc);
    ASSERT_NE(loads, nullptr);
    static_cast<wxAuiMDIChildFrame*>(loads->GetFrame())->Activate();
    Pump();
    EXPECT_EQ(TheFrame().GetActiveChild(), loads->GetFrame());
    EXPECT_EQ(TheFrame().GetClientWindow()->GetPage(TheFrame().GetClientWindow()->GetSelection()),
              loads->GetFrame());
    Screenshot(&TheFrame(), "table-loads");
    TheFrame().SetSize(size);
}

TEST_F(TableViews, TheRegistryClosesAndReopensAViewByItsTitle)
{
    CTableView* water = Command(Cmd::DataGroundwater, TplWater, doc);
    ASSERT_NE(water, nullptr);
    wxView* again = ViewHost().ReopenView(doc, TplWater);
    Pump();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ViewHost().FindView(doc, TplWater), again);
    size_t waters = 0;
    for (wxView* v : doc->GetViewsVector())
        waters += dynamic_cast<CTableView*>(v) != nullptr;
    EXPECT_EQ(waters, 1u);

    EXPECT_TRUE(ViewHost().CloseView(doc, "Groundwater"));
    Pump();
    EXPECT_EQ(ViewHost().FindView(doc, TplWater), nullptr);
    EXPECT_FALSE(ViewHost().CloseView(doc, "Groundwater"));
    EXPECT_FALSE(doc->GetViewsVector().empty()); // the document stays open
}

// The grid goes with its frame at the next idle time, after its view and the view's table
// core: an event that reaches the grid in between (a pointer crossing it as the windows
// change) finds an empty table, never the core that is gone.
TEST_F(TableViews, AGridLeftAfterItsViewClosedReadsNoTable)
{
    CTableView* water = Command(Cmd::DataGroundwater, TplWater, doc);
    ASSERT_NE(water, nullptr);
    wxWeakRef<wxGrid> grid(water->Grid());
    ASSERT_GT(grid->GetNumberRows(), 0);
    ASSERT_TRUE(ViewHost().CloseView(doc, "Groundwater")); // no idle time yet
    if (grid)
    {
        wxGridTableBase* table = grid->GetTable();
        EXPECT_EQ(table->GetNumberRows(), 0);
        EXPECT_EQ(table->GetNumberCols(), 0);
        EXPECT_TRUE(table->GetValue(0, 0).empty());
        wxGridCellAttr* attr = table->GetAttr(0, 0, wxGridCellAttr::Any);
        ASSERT_NE(attr, nullptr);
        EXPECT_TRUE(attr->IsReadOnly());
        attr->DecRef();
    }
    Pump();
    EXPECT_FALSE(grid); // and the grid is gone with its frame
}

TEST_F(TableViews, SoilDataOpensTheTableOfTheSoilMode)
{
    // The example's soft clay is a generated p-y soil: Soil Data opens that view.
    Command(Cmd::DataSoils, TplSoil, doc);
    EXPECT_EQ(ViewHost().FindView(doc, TplSoil), nullptr);
    EXPECT_NE(ViewHost().FindView(doc, TplGeneratePY), nullptr);
    doc->Doc().m_model.m_General.SetSoilModel(Vexal::Data::SoilModel::ElasticPlastic);
    EXPECT_NE(Command(Cmd::DataSoils, TplSoil, doc), nullptr);
}

TEST_F(TableViews, TypedValueSurvivesSaveAndReopenAndUndoRedoFromTheEditMenu)
{
    CTableView* v = Command(Cmd::DataApplied, TplLoadDisp, doc);
    ASSERT_NE(v, nullptr);
    const int force = Tables::LoadDispTable::FForce - 1;
    EXPECT_EQ(v->Grid()->GetCellValue(0, force), "150.00");
    Type(*v, 0, force, "275.5");
    EXPECT_EQ(v->Core().PendingRow(), 1);
    // Leaving the row stores it.
    v->Grid()->SetGridCursor(1, 0);
    Pump();
    EXPECT_FALSE(v->Core().HasPending());
    EXPECT_DOUBLE_EQ(doc->Doc().m_model.m_vLoads[0].GetForce(), 275500.0);
    EXPECT_TRUE(doc->IsModified());

    // Edit > Undo and Redo (Ctrl+Z, Ctrl+Y) reach the document and the grid follows.
    wxMenuItem* undo = TheFrame().GetMenuBar()->FindItem(Cmd::EditUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->GetItemLabel().Contains("Ctrl+Z"));
    EXPECT_TRUE(
        TheFrame().GetMenuBar()->FindItem(Cmd::EditRedo)->GetItemLabel().Contains("Ctrl+Y"));
    wxCommandEvent u(wxEVT_MENU, Cmd::EditUndo);
    TheFrame().ProcessWindowEvent(u);
    Pump();
    EXPECT_DOUBLE_EQ(doc->Doc().m_model.m_vLoads[0].GetForce(), 150000.0);
    EXPECT_EQ(v->Grid()->GetCellValue(0, force), "150.00");
    wxCommandEvent r(wxEVT_MENU, Cmd::EditRedo);
    TheFrame().ProcessWindowEvent(r);
    Pump();
    EXPECT_EQ(v->Grid()->GetCellValue(0, force), "275.50");

    // A value typed but not yet stored goes into the file on save.
    Type(*v, 0, force, "300");
    ASSERT_TRUE(v->Core().HasPending());
    ASSERT_TRUE(doc->OnSaveDocument(doc->GetFilename()));
    EXPECT_FALSE(v->Core().HasPending());
    doc->Close();
    doc->DeleteAllViews();
    Pump();
    doc = Open(dir / "pipe.xbw");
    ASSERT_NE(doc, nullptr);
    EXPECT_DOUBLE_EQ(doc->Doc().m_model.m_vLoads[0].GetForce(), 300000.0);
    v = Command(Cmd::DataApplied, TplLoadDisp, doc);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Grid()->GetCellValue(0, force), "300.00");
}

TEST_F(TableViews, ARefusedValueKeepsTheEditorOpenOnTheRejectedText)
{
    CTableView* v = Command(Cmd::DataRestraints, TplRestraint, doc);
    ASSERT_NE(v, nullptr);
    const int lateral = Tables::RestraintTable::FLateral - 1;
    const size_t shown = doc->Doc().m_model.m_vRestraints.size();
    Type(*v, 0, lateral, "-1");
    Pump();
    wxGrid* g = v->Grid();
    EXPECT_TRUE(g->IsCellEditControlEnabled());
    EXPECT_EQ(g->GetGridCursorRow(), 0);
    EXPECT_EQ(g->GetGridCursorCol(), lateral);
    wxGridCellEditor* ed = g->GetCellEditor(0, lateral);
    ASSERT_NE(ed, nullptr);
    auto* tc = dynamic_cast<wxTextCtrl*>(ed->GetControl());
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->GetValue(), "-1");
    EXPECT_EQ(doc->Doc().m_model.m_vRestraints.size(), shown);
    EXPECT_FALSE(v->Core().HasPending());
    // Corrected, it is taken; Esc then drops the pending row.
    tc->SetValue("0");
    ed->DecRef();
    g->DisableCellEditControl();
    EXPECT_EQ(v->Core().PendingRow(), 1);
    wxKeyEvent esc(wxEVT_KEY_DOWN);
    esc.m_keyCode = WXK_ESCAPE;
    g->ProcessWindowEvent(esc);
    EXPECT_FALSE(v->Core().HasPending());
    EXPECT_EQ(doc->Doc().m_model.m_vRestraints.size(), shown);
}

TEST_F(TableViews, EnterStartsTheNextRowAtItsFirstCellAndTabPassesGreyedCells)
{
    // Enter on a typed append row stores it; the cursor starts the new append row at its
    // first column, whatever column Enter was pressed in.
    CTableView* water = Command(Cmd::DataGroundwater, TplWater, doc);
    ASSERT_NE(water, nullptr);
    wxGrid* g = water->Grid();
    const size_t before = doc->Doc().m_model.m_vWater.size();
    const int append = g->GetNumberRows() - 1;
    Type(*water, append, Tables::WaterTable::FLevel - 1, "-30");
    Type(*water, append, Tables::WaterTable::FPressure - 1, "100");
    g->SetGridCursor(append, Tables::WaterTable::FPressure - 1);
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    g->ProcessWindowEvent(enter);
    Pump();
    ASSERT_EQ(doc->Doc().m_model.m_vWater.size(), before + 1);
    EXPECT_EQ(g->GetGridCursorRow(), append + 1);
    EXPECT_EQ(g->GetGridCursorCol(), 0);

    // The soil table with given coefficients: Phi is greyed, drawn blank, and Tab and
    // Shift+Tab pass it.
    doc->Doc().m_model.m_General.SetSoilModel(Vexal::Data::SoilModel::ElasticPlastic);
    doc->Doc().m_model.m_vSoils[0].m_bCalcKqKc = false;
    doc->Doc().m_model.m_vSoils[0].m_dFrictionAngle = 0.0;
    CTableView* soil = Command(Cmd::DataSoils, TplSoil, doc);
    ASSERT_NE(soil, nullptr);
    doc->UpdateAllViewsHint(nullptr, HintGeneral);
    Pump();
    g = soil->Grid();
    const int mode = Tables::SoilTable::FCoeffMode - 1, phi = Tables::SoilTable::FPhi - 1;
    ASSERT_EQ(soil->Core().State(1, phi + 1), Tables::StateNotApplicable);
    EXPECT_EQ(g->GetCellValue(0, phi), "");
    auto tab = [g](bool shift)
    {
        wxKeyboardState keys;
        keys.SetShiftDown(shift);
        wxGridEvent e(g->GetId(), wxEVT_GRID_TABBING, g, g->GetGridCursorRow(),
                      g->GetGridCursorCol(), -1, -1, true, keys);
        g->ProcessWindowEvent(e);
        Pump();
    };
    g->SetGridCursor(0, mode);
    tab(false);
    EXPECT_EQ(g->GetGridCursorCol(), phi + 1);
    tab(true);
    EXPECT_EQ(g->GetGridCursorCol(), mode);
    GuiTest::Screenshot(soil->GetFrame(), "table-greyed-cells");

    // A read-only table looks read-only: the generated node levels.
    ViewHost().OpenView(doc, TplNodeLevels);
    Pump(300);
    CSketchView* nodes = GuiTest::ViewOf<CSketchView>(doc);
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->Table()->Core().State(1, 1), Tables::StateReadOnly);
    EXPECT_EQ(nodes->Table()->Grid()->GetCellBackgroundColour(0, 0), wxColour(240, 240, 240));
}

TEST_F(TableViews, ADoubleClickOnACurveOpensTheCurveDialogAndNoEditor)
{
    CTableView* v = Command(Cmd::DataMomentCurvature, TplMomCurv, doc);
    ASSERT_NE(v, nullptr);
    wxGrid* g = v->Grid();
    int dialogs = 0;
    struct Cancel : wxModalDialogHook
    {
        int* count;
        explicit Cancel(int* c) : count(c) { Register(); }
        ~Cancel() override { Unregister(); }
        int Enter(wxDialog* d) override
        {
            if (d->GetName() != "CurveDialog") return wxID_NONE;
            ++*count;
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
    } cancel(&dialogs);
    const int curve = Tables::CTableMomCurv::FCurve - 1;
    const size_t curves = doc->Doc().m_model.m_vMomentCurvature.size();
    const int append = g->GetNumberRows() - 1;
    g->SetGridCursor(append, curve);
    wxGridEvent dclick(g->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, g, append, curve);
    g->ProcessWindowEvent(dclick);
    Pump(300);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(g->IsCellEditControlShown());
    EXPECT_EQ(doc->Doc().m_model.m_vMomentCurvature.size(), curves) << "Cancel stores nothing";
    EXPECT_NE(v->Core().ColumnUnit(curve + 1), "");
}

TEST_F(TableViews, DeleteResultsPopupMenuAndHelp)
{
    CTableView* v = Command(Cmd::DataGroundwater, TplWater, doc);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(doc->Doc().RunAnalysis());
    wxUpdateUIEvent ui(Cmd::DeleteResults);
    TheFrame().ProcessWindowEvent(ui);
    EXPECT_TRUE(ui.GetEnabled());
    wxCommandEvent del(wxEVT_MENU, Cmd::DeleteResults);
    TheFrame().ProcessWindowEvent(del);
    EXPECT_TRUE(doc->Doc().m_model.m_vResults.empty());
    wxUpdateUIEvent ui2(Cmd::DeleteResults);
    TheFrame().ProcessWindowEvent(ui2);
    EXPECT_FALSE(ui2.GetEnabled());

    v->Grid()->ClearSelection();
    std::unique_ptr<wxMenu> menu(v->MakePopupMenu());
    EXPECT_FALSE(menu->IsEnabled(CTableView::IdDeleteRows));
    EXPECT_TRUE(menu->IsEnabled(CTableView::IdInsertRows));
    v->Grid()->SelectRow(0);
    menu.reset(v->MakePopupMenu());
    EXPECT_TRUE(menu->IsEnabled(CTableView::IdDeleteRows));

    // A help request (F1) asks the host for the table's help context (groundwater: 6).
    struct HelpSpy : CNoViewHost
    {
        std::vector<int> asked;
        void ShowHelp(HelpContext context) override { asked.push_back(context); }
    } spy;
    IViewHost* host = &ViewHost();
    SetViewHost(&spy);
    wxHelpEvent f1(wxEVT_HELP, v->Grid()->GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    f1.SetEventObject(v->Grid());
    v->Grid()->ProcessWindowEvent(f1);
    SetViewHost(host);
    EXPECT_EQ(spy.asked, std::vector<int>{6});
}

TEST_F(TableViews, SteelPipeTypedInThroughTheTablesGivesTheBundledResults)
{
    // The reference: the bundled file analysed as it is.
    CSilentHost silent;
    CXebDoc reference(TheApp().m_docContext, silent);
    ASSERT_TRUE(reference.OnOpenDocument(ExampleFile()));
    ASSERT_TRUE(reference.RunAnalysis());

    // Groundwater, loads and restraints deleted and typed in again. (The stratum is a
    // soft clay of the generated p-y model, whose table is not one of these.)
    auto& m = doc->Doc().m_model;
    const struct
    {
        int command, tpl;
        std::vector<std::vector<std::string>> rows; // typed per field, "" for none
    } tables[] = {
        {Cmd::DataGroundwater, TplWater, {{"0", "0", "10"}}},
        {Cmd::DataApplied, TplLoadDisp, {{"1", "150", "0", "0"}}},
        {Cmd::DataRestraints, TplRestraint, {}},
    };
    for (const auto& t : tables)
    {
        CTableView* v = Command(t.command, t.tpl, doc);
        ASSERT_NE(v, nullptr);
        auto& core = v->Core();
        if (core.RecordCount() > 0) ASSERT_TRUE(core.DeleteRows(1, core.RecordCount()));
        for (size_t r = 0; r < t.rows.size(); ++r)
        {
            for (size_t f = 0; f < t.rows[r].size(); ++f)
                ASSERT_EQ(core.EditCell(int(r) + 1, int(f) + 1, t.rows[r][f]),
                          Tables::TableCore::EditResult::Accepted);
            ASSERT_EQ(core.LeaveRow(), Tables::TableCore::StoreResult::Stored);
        }
        Pump();
        EXPECT_EQ(v->Grid()->GetNumberRows(), int(t.rows.size()) + 1);
    }
    ASSERT_EQ(m.m_vWater.size(), 1u);
    EXPECT_EQ(m.m_vWater[0].GetUnitWeight(), 10000.0);
    ASSERT_EQ(m.m_vLoads.size(), 1u);
    EXPECT_EQ(m.m_vLoads[0].GetLevel(), reference.m_model.m_vLoads[0].GetLevel());
    EXPECT_EQ(m.m_vLoads[0].GetForce(), reference.m_model.m_vLoads[0].GetForce());

    ASSERT_TRUE(doc->Doc().RunAnalysis());
    const auto& a = reference.m_model.m_vResults;
    const auto& b = m.m_vResults;
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.back().m_vNodeResults.size(), b.back().m_vNodeResults.size());
    for (size_t n = 0; n < a.back().m_vNodeResults.size(); ++n)
    {
        EXPECT_DOUBLE_EQ(b.back().m_vNodeResults[n].m_dDeflection,
                         a.back().m_vNodeResults[n].m_dDeflection);
        EXPECT_DOUBLE_EQ(b.back().m_vNodeResults[n].m_dMoment,
                         a.back().m_vNodeResults[n].m_dMoment);
    }
}

// The unit line under a column's name, as the grid shows it.
std::string UnitLine(CTableView& v, int col)
{
    const std::string label = v.Grid()->GetColLabelValue(col).utf8_string();
    return label.substr(label.rfind('\n') + 1);
}

double Shown(CTableView& v, int row, int col)
{
    double d = 0;
    EXPECT_TRUE(v.Grid()->GetCellValue(row, col).ToCDouble(&d)) << v.Grid()->GetCellValue(row, col);
    return d;
}

TEST_F(TableViews, AUnitChangedInTheUnitsPaneReachesEveryOpenTable)
{
    Vexal::Data::RuzPointData spring;
    spring.SetLateralStiffness(2.0e6);    // N/m
    spring.SetRotationalStiffness(3.0e7); // N m/rad
    doc->Doc().m_model.m_vRestraints.push_back(spring);
    CTableView* loads = Command(Cmd::DataApplied, TplLoadDisp, doc);
    CTableView* springs = Command(Cmd::DataRestraints, TplRestraint, doc);
    ASSERT_NE(loads, nullptr);
    ASSERT_NE(springs, nullptr);
    const int force = Tables::LoadDispTable::FForce - 1;
    const int lateral = Tables::RestraintTable::FLateral - 1;
    const int rotational = Tables::RestraintTable::FRotational - 1;
    ASSERT_EQ(UnitLine(*loads, force), "[kN]");
    ASSERT_EQ(UnitLine(*springs, lateral), "[kN/m]");
    EXPECT_NEAR(Shown(*loads, 0, force), 150.0, 1e-9);
    EXPECT_NEAR(Shown(*springs, 0, lateral), 2000.0, 1e-9);

    wxCommandEvent open(wxEVT_MENU, Cmd::DataUnits);
    TheFrame().ProcessWindowEvent(open);
    Pump();
    auto* units =
        dynamic_cast<Forms::CPropertyPaneWindow*>(TheFrame().Aui().GetPane("pane1").window);
    ASSERT_NE(units, nullptr);
    // Picks a force unit in the pane's grid as the user does.
    auto pick = [&](const char* unit)
    {
        const auto choices = Vexal::Data::CUnit::UnitStrings(Vexal::DIM_FORCE);
        const auto at = std::find(choices.begin(), choices.end(), unit);
        ASSERT_NE(at, choices.end()) << unit;
        wxPGProperty* p = units->Grid().Property(Vexal::DIM_FORCE);
        ASSERT_NE(p, nullptr);
        units->Grid().Grid()->ChangePropertyValue(p, wxVariant(long(at - choices.begin())));
        Pump(300);
    };
    pick("N");
    ASSERT_EQ(doc->Doc().m_model.Units().UnitString(Vexal::DIM_FORCE), "N");

    // The loads redraw their unit row and show the stored values in the new unit; the
    // stiffnesses have units of their own, which a new force unit leaves as they were.
    // What is stored stays as it was.
    EXPECT_EQ(UnitLine(*loads, force), "[N]");
    EXPECT_EQ(UnitLine(*springs, lateral), "[kN/m]");
    EXPECT_EQ(UnitLine(*springs, rotational), "[kNm/rad]");
    EXPECT_NEAR(Shown(*loads, 0, force), 150000.0, 1e-6);
    EXPECT_NEAR(Shown(*springs, 0, lateral), 2.0e3, 1e-9);
    EXPECT_NEAR(Shown(*springs, 0, rotational), 3.0e4, 1e-9);
    EXPECT_DOUBLE_EQ(doc->Doc().m_model.m_vLoads[0].GetForce(), 150000.0);
    EXPECT_EQ(loads->Grid()->GetNumberCols(), loads->Core().FieldCount());
    EXPECT_EQ(loads->Grid()->GetNumberRows(), loads->Core().RecordCount() + 1);

    // A value typed now is read in the new unit.
    Type(*loads, 0, force, "2500");
    loads->Grid()->SetGridCursor(1, 0);
    Pump();
    EXPECT_DOUBLE_EQ(doc->Doc().m_model.m_vLoads[0].GetForce(), 2500.0);

    const wxSize size = TheFrame().GetSize();
    TheFrame().SetSize(1400, 560);
    static_cast<wxAuiMDIChildFrame*>(loads->GetFrame())->Activate();
    Screenshot(&TheFrame(), "table-loads-in-newtons");
    static_cast<wxAuiMDIChildFrame*>(springs->GetFrame())->Activate();
    Screenshot(&TheFrame(), "table-restraints-in-newtons");
    TheFrame().SetSize(size);

    // The program's own units are shared by the later tests: back to kN.
    pick("kN");
    EXPECT_EQ(UnitLine(*loads, force), "[kN]");
    EXPECT_NEAR(Shown(*loads, 0, force), 2.5, 1e-9);
}

// A stratum typed in part in the generated p-y table's new row: without a type the row is
// refused and not stored; a soft clay with only its level and type is stored, and the data
// checks of the analysis name each value it lacks (the analysis would stop on them).
TEST_F(TableViews, AHalfTypedSoilRowIsRefusedOrNamedByTheDataChecks)
{
    GuiTest::RecordMessageBoxes hook;
    auto& m = doc->Doc().m_model;
    CTableView* v = Command(Cmd::DataSoils, TplGeneratePY, doc);
    ASSERT_NE(v, nullptr);
    const size_t strata = m.m_vSoils.size();
    const int row = v->Grid()->GetNumberRows() - 1; // the new row
    const int top = Tables::GeneratePYTable::FTop - 1;
    const int type = Tables::GeneratePYTable::FType - 1;
    const double below = m.m_vSoils.back().m_dTopLevel.Value() - 3.0; // in m, shown in m
    Type(*v, row, top, Vexal::FileIO::FormatDouble(below));
    EXPECT_NE(v->Core().LeaveRow(), Tables::TableCore::StoreResult::Stored);
    Pump();
    EXPECT_EQ(m.m_vSoils.size(), strata);
    ASSERT_FALSE(hook.messages.empty());
    EXPECT_EQ(hook.messages.back(), "Type: choose the soil type of the stratum.");

    Type(*v, row, type, "Soft Clay");
    EXPECT_EQ(v->Core().LeaveRow(), Tables::TableCore::StoreResult::Stored);
    Pump();
    GuiTest::Screenshot(v->GetFrame(), "soil-half-typed");
    ASSERT_EQ(m.m_vSoils.size(), strata + 1);
    const int stratum = static_cast<int>(strata) + 1;
    EXPECT_EQ(m.m_vSoils.back().GetSoilType(), Vexal::Data::SoilType::SoftClay);
    const Vexal::Engine::CheckReport checks = Vexal::Engine::CheckAnalysisData(m);
    EXPECT_TRUE(checks.bErrors);
    std::vector<std::string> named;
    for (const auto& line : checks.vLines)
        if (line.sText.rfind("ERROR: Soil stratum " + std::to_string(stratum) + ":", 0) == 0)
            named.push_back(line.sText.substr(line.sText.find(':', 7) + 2));
    EXPECT_EQ(named, (std::vector<std::string>{
                         "E50 is 0; a soft clay needs it above zero",
                         "the unit weight is 0 kN/m³; a soft clay needs it above zero",
                         "the undrained shear strength cu is 0 kPa; a soft clay needs it above "
                         "zero"}));
}

// The curve tables: generated p-y, pushover and moment-curvature (with its dialog) edited
// through their grids and the model analysed; then the specified p-y table.
TEST_F(TableViews, CurveTablesEditTheirCellsAndTheCurveDialogAppendsItsCurve)
{
    auto& m = doc->Doc().m_model;
    const wxSize size = TheFrame().GetSize();
    TheFrame().SetSize(1400, 560);

    CTableView* gen = Command(Cmd::DataSoils, TplGeneratePY, doc);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->GetFrame()->GetLabel().utf8_string(),
              doc->GetUserReadableName().utf8_string() + " : Generated P-Y curves");
    const int cu = Tables::GeneratePYTable::FCuTop - 1;
    const double cuBefore = m.m_vSoils.at(0).m_dCohesionTop;
    Type(*gen, 0, cu, "30");
    gen->Grid()->SetGridCursor(1, 0);
    Pump();
    EXPECT_DOUBLE_EQ(m.m_vSoils[0].m_dCohesionTop, 30000.0);
    EXPECT_TRUE(gen->Grid()->IsReadOnly(0, Tables::GeneratePYTable::FKrm - 1));
    EXPECT_FALSE(gen->Grid()->IsReadOnly(0, cu));
    Screenshot(&TheFrame(), "table-generated-py");

    CTableView* push = Command(Cmd::DataPushover, TplPushover, doc);
    ASSERT_NE(push, nullptr);
    doc->Doc().SetModifiedFlag(false);
    Type(*push, 0, 0, "20");
    push->Grid()->SetGridCursor(1, 0);
    Pump();
    ASSERT_EQ(m.m_vPushoverData.size(), 1u);
    EXPECT_TRUE(doc->Doc().IsModified());
    Screenshot(&TheFrame(), "table-pushover");

    CTableView* mc = Command(Cmd::DataMomentCurvature, TplMomCurv, doc);
    ASSERT_NE(mc, nullptr);
    const size_t curves = m.m_vMomentCurvature.size();
    Type(*mc, int(curves), 1, "(0,0) (0.001,150) (0.003,200)");
    mc->Grid()->SetGridCursor(int(curves) + 1, 0);
    Pump();
    ASSERT_EQ(m.m_vMomentCurvature.size(), curves + 1);
    EXPECT_EQ(m.m_vMomentCurvature.back().m_vPoints.size(), 3u);
    EXPECT_EQ(m.m_vMomentCurvature.back().Name(), "Moment Curvature " + std::to_string(curves + 1));

    // A double click on the append row opens the dialog; a point typed into its grid and
    // OK append the dialog's curve. (The program's tests answer modal dialogs through a
    // hook: this one shows the curve dialog and works it as a user would.)
    struct WorkTheDialog : wxModalDialogHook
    {
        bool saw = false;
        bool askedForFile = false;
        int refusals = 0;
        fs::path dir;
        int Enter(wxDialog* dialog) override
        {
            if (dynamic_cast<wxFileDialog*>(dialog))
            {
                askedForFile = true;
                return wxID_CANCEL;
            }
            if (dynamic_cast<wxMessageDialogBase*>(dialog))
            {
                ++refusals;
                return wxID_OK;
            }
            auto* dlg = dynamic_cast<CMomentCurvatureDialog*>(dialog);
            if (!dlg) return wxID_NONE;
            saw = true;
            dlg->Show();
            Pump();
            // "Import..." asks for a file; a list of points replaces the grid's, anything
            // else is refused and changes nothing.
            wxCommandEvent import(wxEVT_BUTTON, CMomentCurvatureDialog::ImportButtonId());
            dlg->ProcessWindowEvent(import);
            EXPECT_TRUE(askedForFile);
            std::ofstream(dir / "points.csv") << "0,0\n0.002,320\n";
            std::ofstream(dir / "not-points.txt") << "curvature moment\n";
            dlg->ImportPoints(dir / "points.csv");
            EXPECT_EQ(dlg->Points()->GetNumberRows(), 3);
            double moment = 0.0;
            EXPECT_TRUE(dlg->Points()->GetCellValue(1, 1).ToCDouble(&moment));
            EXPECT_DOUBLE_EQ(moment, 320.0);
            dlg->ImportPoints(dir / "not-points.txt");
            EXPECT_EQ(refusals, 1);
            EXPECT_EQ(dlg->Points()->GetNumberRows(), 3);
            dlg->NameCtrl()->SetValue("From the dialog");
            wxGrid* g = dlg->Points();
            for (const auto& [row, col, text] :
                 {std::tuple{0, 0, "0"}, std::tuple{0, 1, "0"}, std::tuple{1, 0, "0.002"},
                  std::tuple{1, 1, "320"}})
            {
                g->SetGridCursor(row, col);
                g->EnableCellEditControl();
                wxGridCellEditor* ed = g->GetCellEditor(row, col);
                if (auto* tc = dynamic_cast<wxTextCtrl*>(ed->GetControl())) tc->SetValue(text);
                ed->DecRef();
                g->DisableCellEditControl();
                Pump(50);
            }
            EXPECT_EQ(g->GetNumberRows(), 3);
            Screenshot(dlg, "curve-dialog");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dlg->FindWindow(wxID_OK));
            dlg->ProcessWindowEvent(ok);
            return dlg->GetReturnCode();
        }
        void Exit(wxDialog*) override {}
    } work;
    work.dir = dir;
    work.Register();
    wxGrid* grid = mc->Grid();
    grid->SetGridCursor(0, 1);
    wxGridEvent dclick(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, int(curves) + 1, 0);
    grid->ProcessWindowEvent(dclick);
    Pump();
    work.Unregister();
    EXPECT_TRUE(work.saw);
    ASSERT_EQ(m.m_vMomentCurvature.size(), curves + 2);
    EXPECT_EQ(m.m_vMomentCurvature.back().Name(), "From the dialog");
    ASSERT_EQ(m.m_vMomentCurvature.back().m_vPoints.size(), 2u);
    EXPECT_DOUBLE_EQ(m.m_vMomentCurvature.back().m_vPoints[1].first,
                     0.002 / m.Units().Conversion(Vexal::DIM_CURVATURE));
    EXPECT_EQ(grid->GetNumberRows(), int(curves) + 3);
    EXPECT_EQ(grid->GetGridCursorRow(), int(curves) + 1); // on the new curve
    Screenshot(&TheFrame(), "table-moment-curvature");

    // The edited model analyses from the Analyse command through the progress view.
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    TheFrame().ProcessWindowEvent(analyse);
    Pump();
    CProgressView* progress = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* p = dynamic_cast<CProgressView*>(v)) progress = p;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->CheckStatus()->GetLabel(), "OK");
    progress->Proceed();
    Pump();
    EXPECT_FALSE(m.m_vResults.empty());
    EXPECT_NE(progress->Log()->GetValue().Find("Analysis Complete"), wxNOT_FOUND);
    progress->Proceed(); // closes it
    Pump();
    EXPECT_NE(m.m_vSoils[0].m_dCohesionTop, cuBefore);

    // With results, Tab in the moment-curvature grid asks the results question first: the
    // tests' answer (Cancel) swallows the key and keeps the results. F1 shows its help page.
    static_cast<wxAuiMDIChildFrame*>(mc->GetFrame())->Activate();
    mc->Grid()->SetGridCursor(0, 0);
    Pump();
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    tab.SetEventObject(mc->Grid());
    mc->Grid()->ProcessWindowEvent(tab);
    Pump();
    EXPECT_EQ(mc->Grid()->GetGridCursorCol(), 0);
    EXPECT_FALSE(m.m_vResults.empty());
    struct HelpSpy : CNoViewHost
    {
        int asked = 0;
        void ShowHelp(HelpContext) override { ++asked; }
    } spy;
    IViewHost* host = &ViewHost();
    SetViewHost(&spy);
    wxHelpEvent f1(wxEVT_HELP, mc->Grid()->GetId(), wxDefaultPosition,
                   wxHelpEvent::Origin_Keyboard);
    f1.SetEventObject(mc->Grid());
    mc->Grid()->ProcessWindowEvent(f1);
    SetViewHost(host);
    EXPECT_EQ(spy.asked, 1);

    // The specified p-y table by node: the first node's curve typed with its first point
    // at zero.
    doc->Doc().DeleteResults();
    m.m_General.SetPileInput(Vexal::Data::PileInput::ByNode);
    m.m_General.SetSoilModel(Vexal::Data::SoilModel::SpecifiedPY);
    CTableView* spec = Command(Cmd::DataSoils, TplSpecPY, doc);
    ASSERT_NE(spec, nullptr);
    const size_t pyCurves = m.m_vPYCurves.size();
    for (const auto& [col, text] : {std::pair{0, "0"}, std::pair{1, "0"}, std::pair{2, "40"},
                                    std::pair{3, "5"}, std::pair{4, "60"}, std::pair{5, "20"}})
        Type(*spec, 0, col, text);
    spec->Grid()->SetGridCursor(1, 0);
    Pump();
    ASSERT_EQ(m.m_vPYCurves.size(), std::max<size_t>(pyCurves, 1));
    EXPECT_EQ(m.m_vPYCurves[0].NumPoints(), 6);
    EXPECT_DOUBLE_EQ(m.m_vPYCurves[0].Point(2).p, 60000.0);
    EXPECT_EQ(spec->Grid()->GetColLabelValue(0).utf8_string(), "P1\n[kN/m]");
    Screenshot(&TheFrame(), "table-specified-py");
    TheFrame().SetSize(size);
}

} // namespace

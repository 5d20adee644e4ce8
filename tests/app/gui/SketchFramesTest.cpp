// The split frames "Node Levels" and "Pile Properties": a new model built from File New
// through the tables (section, pile levels, soil, loads) and analysed, with the sketch
// beside the tables following each edit. Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/XebApp.h"
#include "views/input/forms/PropertyPane.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/graphics/wx/SketchView.h"

#include "tests/app/gui/ExampleDoc.h"
#include "tests/app/gui/FrameCommands.h"
#include "tests/app/gui/GuiTestUtil.h"
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

using namespace Xeb;

namespace
{

CMainFrame& Frame()
{
    return *static_cast<CMainFrame*>(wxGetApp().GetTopWindow());
}

template <class T> T* Find(wxWindow* parent, const char* name)
{
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
}

// Records the message boxes and answers them with OK.
class MessageRecorder : public wxModalDialogHook
{
public:
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(m->GetMessage().utf8_string());
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

struct SketchFrames : ::testing::Test
{
    CXebWxDoc* doc = nullptr;
    MessageRecorder boxes;
    wxRect placement;

    void SetUp() override
    {
        placement = Frame().GetRect();
        Frame().SetSize(20, 20, 1500, 940);
        boxes.Register();
        const size_t before = wxGetApp().DocManager()->GetDocumentsVector().size();
        wxCommandEvent fresh(wxEVT_MENU, wxID_NEW);
        Frame().ProcessWindowEvent(fresh);
        Pump();
        const auto docs = wxGetApp().DocManager()->GetDocumentsVector();
        ASSERT_EQ(docs.size(), before + 1);
        doc = dynamic_cast<CXebWxDoc*>(docs.back());
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        if (doc)
        {
            doc->Modify(false);
            doc->Close();
            doc->DeleteAllViews();
        }
        Pump();
        boxes.Unregister();
        Frame().SetSize(placement);
        Pump();
    }

    // A command of the main window on the active document.
    void Command(int id)
    {
        for (wxView* v : doc->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()))
            {
                f->Activate();
                break;
            }
        Pump();
        wxCommandEvent cmd(wxEVT_MENU, id);
        Frame().ProcessWindowEvent(cmd);
        Pump();
    }
    CSketchView* Sketch(int tpl)
    {
        return dynamic_cast<CSketchView*>(ViewHost().FindView(doc, tpl));
    }
    CTableView* Table(int tpl) { return dynamic_cast<CTableView*>(ViewHost().FindView(doc, tpl)); }
    void Activate(wxView* v)
    {
        if (auto* f = v ? dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()) : nullptr) f->Activate();
        Pump(200);
    }

    // A whole row typed through the grid's editors (texts by column, "" for none) and
    // stored by leaving it.
    static void TypeRow(CTableView& v, int row, const std::vector<std::string>& cells)
    {
        for (size_t c = 0; c < cells.size(); ++c)
            if (!cells[c].empty())
                ASSERT_TRUE(GuiTest::TypeInCell(v.Grid(), row, static_cast<int>(c), cells[c]))
                    << row << "," << c;
        ASSERT_TRUE(v.CommitPendingRow());
        Pump(300);
    }
    std::vector<double> Levels() const
    {
        std::vector<double> out;
        for (const auto& p : doc->Model().m_vPileLevels)
            out.push_back(p.GetLevel());
        return out;
    }
};

TEST_F(SketchFrames, ANewModelFromTheTablesIsAnalysedAndTheSketchFollowsEachEdit)
{
    auto& model = doc->Model();
    ASSERT_FALSE(model.IsInputByNode());

    // No section yet: Pile Properties says so and opens nothing.
    Command(Cmd::DataPileProps);
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"Enter atleast one section."}));
    EXPECT_EQ(Sketch(TplPileProps), nullptr);
    boxes.messages.clear();

    // The section, typed into the section table: width 0.6 m, EI 200 MNm2.
    Command(Cmd::DataSections);
    auto* sections = Table(TplSection);
    ASSERT_NE(sections, nullptr);
    TypeRow(*sections, 0, {"Pipe", "Explicit", "0.6", "None", "200000"});
    ASSERT_EQ(model.m_vSections.size(), 1u);
    EXPECT_DOUBLE_EQ(model.GetSectionEI(1), 2.0e8);

    // Node Levels: by level, the generated nodes, read-only, beside the sketch.
    Command(Cmd::DataNodes);
    CSketchView* nodes = Sketch(TplNodeLevels);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(doc->Doc().m_nDataViewMode, 0);
    EXPECT_EQ(nodes->GetFrame()->GetLabel(), doc->GetUserReadableName() + " : Node Levels");
    ASSERT_NE(nodes->Table(), nullptr);
    EXPECT_EQ(nodes->Table()->Core().State(1, 1), Tables::StateReadOnly);
    EXPECT_EQ(nodes->Splitter()->GetSashPosition(), CSketchView::kSketchWidth);
    EXPECT_EQ(nodes->Splitter()->GetMinimumPaneSize(), CSketchView::kMinimumPaneWidth);
    EXPECT_EQ(nodes->HelpContext(), 35);

    // Pile Properties, with the General Data form open beside it.
    Command(Cmd::DataPileProps);
    CSketchView* pile = Sketch(TplPileProps);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(doc->Doc().m_nDataViewMode, 1);
    EXPECT_EQ(pile->GetFrame()->GetLabel(), doc->GetUserReadableName() + " : Pile Properties");
    EXPECT_EQ(pile->Table()->Core().ColumnName(0), "Pile\n Section");
    EXPECT_EQ(pile->Table()->Grid()->GetParent(), pile->Splitter());
    EXPECT_EQ(pile->Canvas()->GetParent(), pile->Splitter());
    // Neither pane narrower than 100 pixels: the sash cannot be dragged past it.
    pile->Splitter()->SetSashPosition(20);
    EXPECT_GE(pile->Splitter()->GetSashPosition(), CSketchView::kMinimumPaneWidth);
    pile->Splitter()->SetSashPosition(CSketchView::kSketchWidth);
    Pump(200);

    wxView* general = ViewHost().OpenView(doc, TplGenData);
    ASSERT_NE(general, nullptr);
    Activate(pile);
    const int drawsBefore = pile->DrawCount();
    TypeRow(*pile->Table(), 0, {"0", "Pipe"});
    // The pile head and a toe at the same level until the general data set the toe:
    // no nodes yet, so the node table is closed.
    EXPECT_EQ(Levels(), (std::vector<double>{0.0, 0.0}));
    EXPECT_GT(pile->DrawCount(), drawsBefore);
    EXPECT_EQ(Sketch(TplNodeLevels), nullptr);
    GuiTest::Screenshot(pile->GetFrame(), "sketch-pile-first-level");

    auto* toe = Find<wxTextCtrl>(general->GetFrame(), "toeLevel");
    auto* apply = Find<wxButton>(general->GetFrame(), "apply");
    ASSERT_NE(toe, nullptr);
    ASSERT_NE(apply, nullptr);
    toe->SetValue("-12");
    Pump(50);
    wxCommandEvent click(wxEVT_BUTTON, apply->GetId());
    click.SetEventObject(apply);
    apply->ProcessWindowEvent(click);
    Pump();
    EXPECT_EQ(Levels(), (std::vector<double>{0.0, -12.0}));

    // A second level: the toe stays, the nodes follow, the open node table is opened
    // anew and the general-data form shows the toe again.
    Command(Cmd::DataNodes);
    nodes = Sketch(TplNodeLevels);
    ASSERT_NE(nodes, nullptr);
    Activate(pile);
    pile = Sketch(TplPileProps);
    const int drawsLevel = pile->DrawCount();
    TypeRow(*pile->Table(), 1, {"-6", "Pipe"});
    EXPECT_EQ(Levels(), (std::vector<double>{0.0, -6.0, -12.0}));
    ASSERT_GT(model.m_vNodes.size(), 2u);
    EXPECT_DOUBLE_EQ(model.m_vNodes.back().GetLevel(), -12.0);
    EXPECT_DOUBLE_EQ(model.m_vNodes.front().GetWidth(), 0.6);
    EXPECT_GT(pile->DrawCount(), drawsLevel);
    EXPECT_NE(Sketch(TplNodeLevels), nodes); // closed and opened again
    nodes = Sketch(TplNodeLevels);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->Table()->Core().RecordCount(), static_cast<int>(model.m_vNodes.size()));
    EXPECT_EQ(toe->GetValue(), "-12");
    // The frame of the edited table is the active one again, its grid ready for typing.
    EXPECT_EQ(Frame().GetActiveChild(), pile->GetFrame());
    wxWindow* focus = wxWindow::FindFocus();
    EXPECT_TRUE(focus == pile->Table()->Grid() || focus == pile->Table()->Grid()->GetGridWindow());
    // The sketch spans the pile: from a tenth above the document's range to the toe.
    EXPECT_LE(pile->Frame().ymin, -12.0);
    EXPECT_GE(pile->Frame().ymax, 15.0);
    GuiTest::Screenshot(pile->GetFrame(), "sketch-pile-levels");

    // A stratum and a load, each in its own table; back in the pile frame the sketch
    // draws them.
    Command(Cmd::DataSoils);
    auto* soil = Table(TplSoil);
    ASSERT_NE(soil, nullptr);
    TypeRow(*soil, 0, {"0", "20000", "18", "Calculated", "30", "", "", "0", "0"});
    ASSERT_EQ(model.m_vSoils.size(), 1u);
    Command(Cmd::DataApplied);
    auto* loads = Table(TplLoadDisp);
    ASSERT_NE(loads, nullptr);
    TypeRow(*loads, 0, {"0", "100"});
    ASSERT_EQ(model.m_vLoads.size(), 1u);
    const int drawsLoad = pile->DrawCount();
    Activate(pile);
    EXPECT_GT(pile->DrawCount(), drawsLoad);
    EXPECT_EQ(pile->Sketch().loadLevels, (std::vector<float>{0.0f}));
    GuiTest::Screenshot(pile->GetFrame(), "sketch-pile-soil-load");

    // Updates the sketch sent itself redraw it only for units (7) and general data (8);
    // any update from another view redraws it.
    const struct
    {
        wxView* sender;
        long hint;
        bool redraws;
    } updates[] = {{pile, HintSoil, false}, {pile, HintUnits, true}, {nodes, HintSoil, true}};
    for (const auto& u : updates)
    {
        Pump(100);
        const int draws = pile->DrawCount();
        CUpdateHint h(u.hint);
        pile->OnUpdate(u.sender, &h);
        Pump(200);
        EXPECT_EQ(pile->DrawCount() > draws, u.redraws) << u.hint;
    }
    Activate(nodes);
    GuiTest::Screenshot(nodes->GetFrame(), "sketch-node-levels");

    // Analyse through the progress view.
    Activate(pile);
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    Frame().ProcessWindowEvent(analyse);
    Pump();
    CProgressView* progress = GuiTest::ViewOf<CProgressView>(doc);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->CheckStatus()->GetLabel(), "OK") << progress->Log()->GetValue();
    progress->Proceed();
    Pump();
    EXPECT_FALSE(model.m_vResults.empty());
    EXPECT_NE(progress->Log()->GetValue().Find("Analysis Complete"), wxNOT_FOUND)
        << progress->Log()->GetValue();
    progress->Proceed(); // closes the view
    Pump();

    // Closing the pile frame takes its table along; the document stays open.
    pile = Sketch(TplPileProps);
    ASSERT_NE(pile, nullptr);
    pile->GetFrame()->Close(true);
    Pump();
    EXPECT_EQ(Sketch(TplPileProps), nullptr);
    EXPECT_FALSE(doc->GetViewsVector().empty());
}

TEST_F(SketchFrames, ByNodeTheNodeTableEditsTheNodesAndReopensThePileTable)
{
    auto& model = doc->Model();
    model.m_vSections.emplace_back("Pipe", 0.6, 2.0e8, 0);
    model.m_General.SetPileInput(Vexal::Data::PileInput::ByNode);
    doc->UpdateAllViewsHint(nullptr, HintGeneral);
    Command(Cmd::DataPileProps);
    Command(Cmd::DataNodes);
    CSketchView* nodes = Sketch(TplNodeLevels);
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(Sketch(TplPileProps), nullptr);
    EXPECT_EQ(nodes->Table()->Core().State(1, 1), Tables::StateEditable);

    for (const char* level : {"0", "-5", "-10"})
    {
        CSketchView* pile = Sketch(TplPileProps);
        const int row = static_cast<int>(model.m_vNodes.size());
        const int draws = nodes->DrawCount();
        TypeRow(*nodes->Table(), row, {level, "Pipe"});
        // The pile table shows the same nodes: it is opened anew; the node frame stays
        // in front and its sketch follows.
        EXPECT_NE(Sketch(TplPileProps), pile) << level;
        EXPECT_EQ(Frame().GetActiveChild(), nodes->GetFrame()) << level;
        EXPECT_GT(nodes->DrawCount(), draws) << level;
    }
    ASSERT_EQ(model.m_vNodes.size(), 3u);
    EXPECT_DOUBLE_EQ(model.m_vNodes[2].GetLevel(), -10.0);
    // Edit Copy and Paste of the main window are offered in the split frame, as in a table.
    EXPECT_TRUE(GuiTest::Enabled(wxID_COPY));
    EXPECT_TRUE(GuiTest::Enabled(wxID_PASTE));
    EXPECT_EQ(Sketch(TplPileProps)->Table()->Core().RecordCount(), 3);

    // A restraint at the last node: deleting it from the grid is refused with the reason.
    model.m_vRestraints.emplace_back().m_nNode = 3;
    wxGrid* g = nodes->Table()->Grid();
    g->SelectRow(2);
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    g->ProcessWindowEvent(del);
    Pump(300);
    EXPECT_EQ(model.m_vNodes.size(), 3u);
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ(boxes.messages.back(), Tables::kNodesReferenced);
    GuiTest::Screenshot(nodes->GetFrame(), "sketch-nodes-by-node");
}

// With a property pane docked beside them (General Data, the widest) the tables of both
// split frames show every column whole: the sketch gives them its room, down to its
// minimum in a window too small for both, and takes it back once the pane is gone.
TEST(SketchFramesBesideAPane, EveryColumnOfTheTableShowsWhileTheSketchCanGiveWay)
{
    GuiTest::ExampleDoc ex("bored-concrete-sand.xbw");
    ASSERT_NE(ex.doc, nullptr);
    const wxRect placement = Frame().GetRect();
    const wxString pane = wxString::FromUTF8(Forms::PaneName(Forms::PaneKind::GeneralData));
    ViewHost().OpenView(ex.doc, TplPileProps);
    Pump(300);
    // How much of the table's row labels and columns its pane shows.
    auto shown = [](CSketchView& v)
    {
        wxGrid* g = v.Table()->Grid();
        int need = g->GetRowLabelSize();
        for (int c = 0; c < g->GetNumberCols(); ++c)
            need += g->GetColSize(c);
        return std::pair{g->GetClientSize().x, need};
    };
    for (const wxSize size : {wxSize(1280, 800), wxSize(1600, 1000), wxSize(1024, 700)})
    {
        Frame().SetSize(wxRect(wxPoint(0, 0), size));
        Frame().CreatePropertyPane(Forms::PaneKind::GeneralData);
        Pump(500);
        for (int tpl : {TplPileProps, TplNodeLevels})
        {
            auto* v = dynamic_cast<CSketchView*>(ViewHost().FindView(ex.doc, tpl));
            ASSERT_NE(v, nullptr);
            dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())->Activate();
            Pump(300);
            const std::string where =
                v->ViewTitle().utf8_string() + " in " + std::to_string(size.x) + "x" +
                std::to_string(size.y) + ", frame " +
                std::to_string(v->GetFrame()->GetClientSize().x) + ", sketch " +
                std::to_string(v->Splitter()->GetSashPosition());
            GuiTest::Screenshot(&Frame(), "sketch-pane-docked-" + std::to_string(size.x) + "-" +
                                              std::to_string(tpl));
            const auto [width, need] = shown(*v);
            const int sketch = v->Splitter()->GetSashPosition();
            EXPECT_GE(sketch, CSketchView::kMinimumPaneWidth) << where;
            // Every column whole, or (no room for both) the sketch gave all it could.
            EXPECT_TRUE(width >= need || sketch == CSketchView::kMinimumPaneWidth) << where;
            if (size.x >= 1280) EXPECT_GE(width, need) << where;
        }
        Frame().Aui().GetPane(pane).Hide();
        Frame().Aui().Update();
        Pump(300);
    }
    // Without the pane, in a large window, the sketch has its own width again.
    Frame().SetSize(wxRect(0, 0, 1500, 940));
    Pump(500);
    auto* pile = dynamic_cast<CSketchView*>(ViewHost().FindView(ex.doc, TplPileProps));
    ASSERT_NE(pile, nullptr);
    dynamic_cast<wxAuiMDIChildFrame*>(pile->GetFrame())->Activate();
    Pump(300);
    EXPECT_EQ(pile->Splitter()->GetSashPosition(), CSketchView::kSketchWidth);
    Frame().SetSize(placement);
    Pump(200);
}

} // namespace

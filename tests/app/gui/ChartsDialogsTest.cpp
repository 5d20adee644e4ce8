// The pushover charts of the bundled pushover example, the partial-factor dialog and the
// new-model wizard in the running program. The dialogs are driven through a modal hook
// (as a user would fill them in), never shown waiting for input.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/gui/Commands.h"
#include "app/gui/DocView.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "views/input/forms/wx/NewModelWizard.h"
#include "views/input/forms/wx/PartialFactorDialog.h"
#include "views/output/charts/wx/PushoverChartView.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace Xeb;

namespace
{

using GuiTest::Command;
using GuiTest::Enabled;
using GuiTest::MainFrame;
using GuiTest::Pump;
using GuiTest::Screenshot;

// Drives the modal dialogs of one test: message boxes are recorded and answered OK,
// every other dialog goes to the test's driver (which answers for it).
class DriveDialogs : public wxModalDialogHook
{
public:
    std::function<int(wxDialog*)> driver;
    std::vector<std::string> messages;
    DriveDialogs() { Register(); }
    ~DriveDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(m->GetMessage().utf8_string());
            return wxID_OK;
        }
        return driver ? driver(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// A copy of the pushover example, open for one test; closed without saving.
struct PushoverDoc : GuiTest::ExampleDoc
{
    PushoverDoc() : ExampleDoc("pushover-bored-pile.xbw") {}
    int Charts() const
    {
        int n = 0;
        for (wxView* v : doc->GetViewsVector())
            if (dynamic_cast<CViewPushoverChart*>(v)) ++n;
        return n;
    }
};

int PixelsOf(CViewPushoverChart& view, unsigned rgb)
{
    return GuiTest::PixelsOf([&view](wxDC& dc, wxSize size, double k) { view.DrawOn(dc, size, k); },
                             wxSize(900, 600), rgb);
}

} // namespace

TEST(PushoverCharts, ThePushoverExampleShowsItsFourChartsAndTheyCloseWithItsResults)
{
    const GuiTest::ScopedLargeMainFrame large; // for the views and their screenshots

    PushoverDoc ex;
    ASSERT_NE(ex.doc, nullptr);
    // Without pushover results no chart opens.
    EXPECT_EQ(MainFrame().OpenPushoverChart(42), nullptr);
    ASSERT_TRUE(ex.Analyse());
    ASSERT_FALSE(ex.doc->Model().m_vPushoverResults.empty());
    EXPECT_EQ(MainFrame().OpenPushoverChart(41), nullptr);

    const struct
    {
        int item;
        const char* caption;
        const char* title;
    } charts[] = {
        {42, "Force vs Displacement", "Force vs Displacement"},
        {43, "Max. Moment vs Displacement", "Max. Bending Moment vs Displacement"},
        {44, "Rotation vs Displacement", "Rotation vs Displacement"},
        {45, "Force vs Max. Moment", "Force vs Max. Bending Moment"},
    };
    for (const auto& c : charts)
    {
        auto* view = dynamic_cast<CViewPushoverChart*>(MainFrame().OpenPushoverChart(c.item));
        ASSERT_NE(view, nullptr) << c.item;
        Pump(200);
        EXPECT_EQ(view->GetFrame()->GetLabel(),
                  "pushover-bored-pile.xbw : " + std::string(c.caption));
        EXPECT_EQ(view->Chart().Data().Title(), c.title);
        // Two curves: the head pushed and measured at the head, and measured at ground level.
        ASSERT_EQ(view->Chart().Data().NumCurve(), 2) << c.item;
        EXPECT_EQ(view->Chart().Data().Curve(0).Name(), "Displacement Node 1, Load Node 1");
        EXPECT_EQ(view->Chart().Data().Curve(0).Points().size(), 5u);
        EXPECT_EQ(view->Chart().Data().Curve(1).Points().size(), 3u);
        EXPECT_GT(PixelsOf(*view, Plot::ChartColour(0)), 50) << c.item; // red
        EXPECT_GT(PixelsOf(*view, Plot::ChartColour(1)), 50) << c.item; // blue
        Screenshot(&MainFrame(), std::string("chart-") + std::to_string(c.item));
    }
    EXPECT_EQ(ex.Charts(), 4);
    // The force chart again: the one open is brought forward.
    auto* force = dynamic_cast<CViewPushoverChart*>(MainFrame().OpenPushoverChart(42));
    ASSERT_NE(force, nullptr);
    Pump(200);
    EXPECT_EQ(ex.Charts(), 4);
    // Under displacement control the force is drawn positive (reversed).
    EXPECT_GT(force->Chart().Data().Curve(0).Points().back().y, 0.0);

    // The chart quantity: the active chart takes the commands; "Node displacement" is
    // not offered under displacement control, "Node load" is.
    EXPECT_TRUE(Enabled(Cmd::ChartMaxMoment));
    EXPECT_FALSE(Enabled(Cmd::ChartNodeDisplacement));
    EXPECT_TRUE(Enabled(Cmd::ChartNodeLoad));
    Command(Cmd::ChartMaxMoment);
    EXPECT_EQ(ex.doc->Doc().m_nPushoverChartAbscissa, 1);
    bool checked = false;
    EXPECT_TRUE(Enabled(Cmd::ChartMaxMoment, &checked));
    EXPECT_TRUE(checked);
    Command(Cmd::ChartNodeLoad);
    EXPECT_EQ(ex.doc->Doc().m_nPushoverChartAbscissa, 0);

    // Picture files of the chart.
    for (const char* ext : {".svg", ".png", ".wmf"})
    {
        const fs::path out = ex.Folder() / (std::string("chart") + ext);
        std::string error;
        ASSERT_TRUE(force->SavePicture(out.string(), error)) << error;
        EXPECT_GT(fs::file_size(out), 500u) << ext;
    }

    // Results deleted: every chart closes after the update, the document stays.
    Command(Cmd::DeleteResults);
    EXPECT_EQ(ex.Charts(), 4); // not inside the update
    Pump(400);
    EXPECT_EQ(ex.Charts(), 0);
    EXPECT_NE(wxGetApp().DocManager()->GetDocumentsVector().size(), 0u);
    // With no chart active the chart commands are off.
    EXPECT_FALSE(Enabled(Cmd::ChartMaxMoment));
}

TEST(PartialFactorDialog, IsRefusedWithoutPartialFactorsAndAppliesAnAddedSet)
{
    PushoverDoc ex;
    ASSERT_NE(ex.doc, nullptr);
    ViewHost().OpenView(ex.doc, TplNodeLevels); // the active child is this document's
    Pump(200);
    DriveDialogs hook;
    int shown = 0;
    ex.doc->Model().m_PartialFactor.m_nUse = 0;
    Command(Cmd::DataPartialFactors);
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_EQ(hook.messages[0].rfind("Partial factors are currently not activated", 0), 0u);

    ex.doc->Model().m_PartialFactor.m_nUse = 1;
    const size_t before = wxGetApp().m_partialFactors.m_sets.size();
    hook.driver = [&](wxDialog* d)
    {
        auto* dlg = dynamic_cast<Forms::CPartialFactorDialog*>(d);
        if (!dlg) return wxID_CANCEL;
        ++shown;
        EXPECT_EQ(dlg->GetTitle(), "pushover-bored-pile.xbw : Partial Factors");
        EXPECT_EQ(dlg->SetList()->GetValue(), "SLS");
        dlg->Show();
        Pump(300);
        Screenshot(dlg, "partial-factors");
        // A built-in set may not be modified.
        dlg->DoModify();
        // A letter in a factor stops Add with a message.
        dlg->Edit(Forms::PartialFactorSets::UnitWeight)->ChangeValue("x");
        dlg->DoAdd();
        dlg->Edit(Forms::PartialFactorSets::UnitWeight)->ChangeValue("1.25");
        dlg->SetList()->SetValue("SLS");
        dlg->DoAdd();
        dlg->Hide();
        EXPECT_EQ(dlg->SetList()->GetStringSelection(), dlg->SetList()->GetString(before));
        return wxID_OK;
    };
    Command(Cmd::DataPartialFactors);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(hook.messages.size(), 3u);
    EXPECT_EQ(hook.messages[1].rfind("This partial factor set may not be modified.", 0), 0u);
    EXPECT_EQ(hook.messages[2], "Please enter a number.");
    ASSERT_EQ(wxGetApp().m_partialFactors.m_sets.size(), before + 1);
    const std::string added = wxGetApp().m_partialFactors.m_sets.back().Name();
    EXPECT_EQ(added, "SLS(" + std::to_string(before + 1) + ")");
    // What was shown, the added set, is the model's now.
    EXPECT_EQ(ex.doc->Model().m_PartialFactor.Name(), added);
    EXPECT_TRUE(ex.doc->Model().m_PartialFactor.IsUsed());
    EXPECT_EQ(ex.doc->Model().m_PartialFactor.m_nLibraryIndex.Value(), static_cast<int>(before));
    wxGetApp().m_partialFactors.m_sets.resize(before);
    wxGetApp().SyncDocumentContext();
}

TEST(NewModelWizard, FileNewRunsTheWizardAndTheNewModelAnalyses)
{
    auto& app = wxGetApp();
    const bool wizardWas = app.m_prefs.useNewModelWizard;
    app.m_prefs.useNewModelWizard = true;
    app.SyncDocumentContext();
    struct Restore
    {
        bool was;
        ~Restore()
        {
            wxGetApp().m_prefs.useNewModelWizard = was;
            wxGetApp().SyncDocumentContext();
        }
    } restore{wizardWas};

    DriveDialogs hook;
    int runs = 0;
    hook.driver = [&](wxDialog* d)
    {
        auto* w = dynamic_cast<Forms::CNewModelWizard*>(d);
        if (!w) return wxID_CANCEL;
        ++runs;
        auto show = [w](wxWizardPage* page)
        {
            if (w->GetCurrentPage() != page) w->ShowPage(page);
        };
        w->Show();
        show(w->TitlesPage());
        Pump(300);
        Screenshot(w, "wizard-titles");
        // The titles page: a job title and the length in feet.
        auto* title = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("title2", w));
        EXPECT_NE(title, nullptr);
        if (title) title->ChangeValue("Wizard pile");
        wxChoice* length = w->UnitChoice(Vexal::DIM_LENGTH);
        EXPECT_NE(length, nullptr);
        if (length) length->SetStringSelection("ft");
        EXPECT_TRUE(w->ReadPage(w->TitlesPage(), false));

        // General data: the p-y soil models are not offered; Pushover opens the curve list.
        show(w->GeneralPage());
        Pump(300);
        EXPECT_FALSE(w->SoilModel()->IsItemEnabled(1));
        EXPECT_FALSE(w->SoilModel()->IsItemEnabled(2));
        EXPECT_FALSE(w->CurveList()->IsEnabled());
        w->Analysis()->SetSelection(1);
        wxCommandEvent click(wxEVT_RADIOBOX, w->Analysis()->GetId());
        click.SetInt(1);
        w->Analysis()->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(w->CurveList()->IsEnabled());
        Screenshot(w, "wizard-general");
        w->Analysis()->SetSelection(0); // a standard analysis after all
        EXPECT_TRUE(w->ReadPage(w->GeneralPage(), false));

        // Pile and soil: the labels in feet, and the levels offered in them (the page
        // offered 10 "ft" for a head 10 m up); the unit weight keeps its own unit.
        show(w->PileSoilPage());
        w->ShowPileSoilLabels();
        Pump(300);
        EXPECT_EQ(w->PileSoilLabel(1179)->GetLabel(), "Pile top level [ft]");
        EXPECT_EQ(w->PileSoilEdit(1160)->GetValue(), "32.81");
        EXPECT_EQ(w->PileSoilEdit(1166)->GetValue(), "19");
        // A pile long enough to carry the page's load, which stands 8.5 ft up.
        w->PileSoilEdit(1159)->ChangeValue("-40");
        w->NoGroundwater()->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, w->NoGroundwater()->GetId());
        tick.SetInt(1);
        w->NoGroundwater()->GetEventHandler()->ProcessEvent(tick);
        EXPECT_FALSE(w->PileSoilEdit(Forms::WizardPileSoilPage::EditWaterLevel)->IsEnabled());
        Screenshot(w, "wizard-pile-soil");
        // Finish with a pile whose top is below its bottom is refused with a message and
        // the page stays; with the top back in place the wizard finishes.
        auto* finish = wxWindow::FindWindowById(wxID_FORWARD, w);
        EXPECT_NE(finish, nullptr);
        auto clickFinish = [&]
        {
            wxCommandEvent click(wxEVT_BUTTON, wxID_FORWARD);
            click.SetEventObject(finish);
            finish->GetEventHandler()->ProcessEvent(click);
            Pump(100);
        };
        w->PileSoilEdit(1160)->ChangeValue("-20");
        clickFinish();
        EXPECT_EQ(hook.messages.size(), 1u);
        EXPECT_EQ(w->GetCurrentPage(), w->PileSoilPage());
        EXPECT_TRUE(w->IsShown());
        w->PileSoilEdit(1160)->ChangeValue("32.81");
        clickFinish();
        EXPECT_EQ(hook.messages.size(), 1u);
        EXPECT_FALSE(w->IsShown());
        return wxID_OK;
    };
    const size_t docsBefore = app.DocManager()->GetDocumentsVector().size();
    app.OnFileNew();
    Pump(300);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_NE(hook.messages[0].find("top level"), std::string::npos);
    const auto docs = app.DocManager()->GetDocumentsVector();
    ASSERT_EQ(docs.size(), docsBefore + 1);
    auto* doc = dynamic_cast<CXebWxDoc*>(docs.back());
    ASSERT_NE(doc, nullptr);
    const auto& m = doc->Model();
    EXPECT_EQ(m.Titles().JobTitle(), "Wizard pile");
    EXPECT_EQ(m.Units().UnitString(Vexal::DIM_LENGTH), "ft");
    ASSERT_EQ(m.m_vPileLevels.size(), 2u);
    EXPECT_NEAR(m.m_vPileLevels[0].GetLevel(), 32.81 * 0.3048, 1e-9); // 32.81 ft
    EXPECT_TRUE(m.m_vWater.empty());
    // The explorer names the new model's records (it was first filled while the wizard
    // ran, on the empty model).
    Pump(300);
    {
        wxTreeCtrl* in = MainFrame().InputExplorer();
        const std::string nodes = "Node Levels (" + std::to_string(m.m_vNodes.size()) + ")";
        bool named = false;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = in->GetFirstChild(in->GetRootItem(), cookie); c.IsOk();
             c = in->GetNextChild(in->GetRootItem(), cookie))
            named = named || in->GetItemText(c).utf8_string() == nodes;
        EXPECT_TRUE(named) << nodes;
    }
    // The new model analyses.
    EXPECT_TRUE(doc->Doc().RunAnalysis());
    EXPECT_FALSE(doc->Model().m_vResults.empty());
    EXPECT_EQ(doc->Model().m_vResults.back().m_nTermination.Value(), 0);
    Screenshot(&MainFrame(), "wizard-new-model");
    doc->Modify(false);
    doc->DeleteAllViews();
    Pump(200);
}

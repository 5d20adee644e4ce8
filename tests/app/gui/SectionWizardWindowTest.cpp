// The section wizard in the desktop program: a circular bored pile with bars composed
// through the composition, shape, concrete attributes and template windows from the
// section table's toolbar, its width and EI in the table, and an analysis that uses it.
// Screenshots of every window go to $XEB_SCREENSHOT_DIR when it is set.

#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "platform/sections/SecGeom.h"
#include "platform/sections/SteelCatalogue.h"
#include "views/input/sections/wx/SectionDialogs.h"
#include "views/input/tables/SectionTable.h"
#include "views/input/tables/wx/TableView.h"

#include "tests/app/gui/FrameCommands.h"
#include "tests/app/gui/GuiTestUtil.h"
#include "views/common/HelpContexts.h"
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using namespace Xeb;
using namespace Xeb::Sections;

namespace
{

CXebApp& TheApp()
{
    return wxGetApp();
}

// Plays the user in the section dialogs: each dialog, by its window name, is shown and
// handed to a script, which works its controls and presses OK or Cancel; the dialog's
// answer is what the script left. Other dialogs go on to the other hooks.
class SectionDialogUser : public wxModalDialogHook
{
public:
    std::map<std::string, std::function<void(wxDialog*)>> scripts;
    std::vector<std::string> seen;
    int messageAnswer = wxID_NONE; // message boxes: this answer (none: the other hooks')
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            if (messageAnswer == wxID_NONE) return wxID_NONE;
            messages.push_back(m->GetMessage().utf8_string());
            return messageAnswer;
        }
        auto it = scripts.find(dialog->GetName().utf8_string());
        if (it == scripts.end()) return wxID_NONE;
        seen.push_back(it->first);
        dialog->SetReturnCode(wxID_CANCEL);
        dialog->Show();
        Pump(150);
        it->second(dialog);
        dialog->Hide();
        Pump(50);
        return dialog->GetReturnCode();
    }
    void Exit(wxDialog*) override {}
};

void Click(wxWindow* dialog, int id)
{
    wxWindow* b = dialog->FindWindow(id);
    ASSERT_NE(b, nullptr) << id;
    ASSERT_TRUE(b->IsEnabled()) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(e);
    Pump(100);
}

// Ticks a check box as a click does.
void Check(wxWindow* dialog, int id)
{
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(true);
    wxCommandEvent e(wxEVT_CHECKBOX, id);
    e.SetEventObject(box);
    e.SetInt(1);
    box->GetEventHandler()->ProcessEvent(e);
}

template <class T> T* Control(wxWindow* dialog, int id)
{
    auto* c = dynamic_cast<T*>(dialog->FindWindow(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
}

// Picks an item of a drop list as the user does.
void Choose(wxWindow* dialog, int id, const std::string& item)
{
    auto* c = Control<wxChoice>(dialog, id);
    ASSERT_NE(c, nullptr);
    const int i = c->FindString(wxString::FromUTF8(item));
    ASSERT_NE(i, wxNOT_FOUND) << item;
    c->SetSelection(i);
    wxCommandEvent e(wxEVT_CHOICE, id);
    e.SetEventObject(c);
    e.SetInt(i);
    c->GetEventHandler()->ProcessEvent(e);
    Pump(50);
}

std::string Num(double v)
{
    return Vexal::Data::FormatNumber(v);
}

struct SectionWizardWindows : ::testing::Test
{
    fs::path dir;
    CXebWxDoc* doc = nullptr;
    SectionDialogUser user;

    void SetUp() override
    {
        const char* src = std::getenv("XEB_SOURCE_DIR");
        const fs::path example =
            fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw";
        dir = fs::temp_directory_path() / ("xeb-sections-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(example, dir / "pile.xbw", fs::copy_options::overwrite_existing);
        doc = dynamic_cast<CXebWxDoc*>(TheApp().DocManager()->CreateDocument(
            wxString::FromUTF8((dir / "pile.xbw").string()), wxDOC_SILENT));
        ASSERT_NE(doc, nullptr);
        ViewHost().OpenView(doc, TplGraphics);
        Pump();
        user.Register();
    }
    void TearDown() override
    {
        user.Unregister();
        GuiTest::CloseDocumentsIn(dir);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    CTableView* SectionTable()
    {
        for (wxView* v : doc->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) f->Activate();
        Pump();
        wxCommandEvent cmd(wxEVT_MENU, Cmd::DataSections);
        wxTheApp->GetTopWindow()->ProcessWindowEvent(cmd);
        Pump();
        return dynamic_cast<CTableView*>(ViewHost().FindView(doc, TplSection));
    }
};

TEST_F(SectionWizardWindows, ABoredPileComposedInTheWizardIsUsedByTheAnalysis)
{
    auto& model = doc->Doc().m_model;
    CSilentHost silent;
    CXebDoc reference(TheApp().m_docContext, silent);
    CTableView* view = SectionTable();
    ASSERT_NE(view, nullptr);
    Screenshot(view->GetFrame(), "section-table-before");
    ASSERT_EQ(model.m_vSections.size(), 1u);
    const double f = model.Units().Conversion(Vexal::DIM_DISPLACEMENT); // section lengths

    user.scripts["SectionWizard"] = [&](wxDialog* d)
    {
        Control<wxChoice>(d, IdShape)->SetSelection(0);
        Control<wxTextCtrl>(d, IdDim1)->SetValue(Num(1.2 * f));
        Screenshot(d, "section-shape-page");
        Click(d, wxID_OK);
    };
    user.scripts["TemplateReinforcement"] = [&](wxDialog* d)
    {
        Check(d, IdUseTemplate);
        EXPECT_TRUE(d->FindWindow(IdNumBars)->IsEnabled());
        Control<wxSpinCtrl>(d, IdNumBars)->SetValue(12);
        Screenshot(d, "section-template-sheet");
        Click(d, wxID_OK);
    };
    user.scripts["ConcreteAttributes"] = [&](wxDialog* d)
    {
        auto& attr = dynamic_cast<CConcAttribDialog*>(d)->Controller();
        EXPECT_EQ(Control<wxButton>(d, IdTemplate)->GetLabel(), "Column Template...");
        Control<wxTextCtrl>(d, IdNewLine)->SetValue("RING 16*" + Num(0.025 * f));
        Click(d, IdAddLine);
        EXPECT_EQ(attr.Working().Bars().size(), 16u);
        // A circular template of 12 bars beside the ring, then deleted again.
        Click(d, IdTemplate);
        EXPECT_EQ(attr.Working().Bars().size(), 28u);
        Screenshot(d, "section-concrete-attributes-template");
        user.messageAnswer = wxID_YES;
        Click(d, IdDeleteTemplate);
        user.messageAnswer = wxID_NONE;
        EXPECT_EQ(user.messages, (std::vector<std::string>{kDeleteTemplateQuestion}));
        EXPECT_EQ(attr.Working().Bars().size(), 16u);
        EXPECT_EQ(attr.Lines().size(), 1u);
        Screenshot(d, "section-concrete-attributes");
        Click(d, wxID_OK);
    };
    user.scripts["SectionComposition"] = [&](wxDialog* d)
    {
        // A description that does not parse leaves no outline and no attributes.
        Control<wxTextCtrl>(d, IdDescription)->SetValue("CIRCLE");
        EXPECT_FALSE(d->FindWindow(IdComponentAttributes)->IsEnabled());
        Screenshot(d, "section-composition-undefined");
        Click(d, IdShapePage);
        EXPECT_EQ(Control<wxTextCtrl>(d, IdDescription)->GetValue(), "CIRCLE " + Num(1.2 * f));
        Click(d, IdComponentAttributes);
        Screenshot(d, "section-composition");
        Click(d, wxID_OK);
    };

    // The toolbar's wizard on the append row.
    view->Grid()->SetGridCursor(1, 0);
    Click(view->GetFrame(), Tables::CSectionTab::CmdWizard - 20000);
    Pump(300);
    EXPECT_EQ(user.seen, (std::vector<std::string>{"SectionComposition", "SectionWizard",
                                                   "ConcreteAttributes", "TemplateReinforcement"}));

    ASSERT_EQ(model.m_vSections.size(), 2u);
    const auto& s = model.m_vSections[1];
    EXPECT_EQ(s.Name(), "Section 2");
    EXPECT_EQ(s.MemberType(), Vexal::Data::MemberComposed);
    ASSERT_EQ(s.m_vBarInputs.size(), 1u);
    EXPECT_EQ(s.Component(0).Bars().size(), 16u);
    EXPECT_TRUE(doc->Doc().IsModified());

    // Width and EI in the table, read-only.
    wxGrid* g = view->Grid();
    ASSERT_EQ(g->GetNumberRows(), 3);
    EXPECT_EQ(g->GetCellValue(1, 1), "Generated");
    double width = 0, ei = 0;
    ASSERT_TRUE(g->GetCellValue(1, 2).ToCDouble(&width));
    ASSERT_TRUE(g->GetCellValue(1, 4).ToCDouble(&ei));
    EXPECT_NEAR(width, 1.2 * model.Units().Conversion(Vexal::DIM_LENGTH), 1e-9);
    const double eiStored = model.GetSectionEI(2);
    EXPECT_NEAR(ei, eiStored * model.Units().Conversion(Vexal::DIM_BENDING_STIFFNESS), 0.1);
    // More than the concrete alone (E of the pile's grade times the circle's I).
    const double ec = model.m_vConcreteMaterials.at(0).E();
    EXPECT_GT(eiStored, ec * 3.14159265 * std::pow(1.2, 4) / 64 * 1.02);
    EXPECT_TRUE(g->IsReadOnly(1, 2));
    EXPECT_TRUE(g->IsReadOnly(1, 4));
    Screenshot(view->GetFrame(), "section-table-after");

    // The pile on the new section: the analysis runs on its width and EI, and gives what
    // an explicit section of the same width and EI gives.
    auto useSection = [](CXebDoc& d, int number)
    {
        for (auto& p : d.m_model.m_vPileLevels)
            p.SetSection(number);
        for (auto& p : d.m_model.m_vNodes)
            p.SetSection(number);
        d.RegenerateNodes();
        d.m_model.UpdateWidthAndEI();
    };
    ASSERT_TRUE(reference.OnOpenDocument((dir / "pile.xbw").string()));
    ASSERT_TRUE(reference.RunAnalysis());
    const double pipeHead = reference.m_model.m_vResults.back().m_vNodeResults.at(0).m_dDeflection;
    reference.m_model.m_vSections.emplace_back("Same", 1.2, eiStored, 0);
    useSection(reference, 2);
    ASSERT_TRUE(reference.RunAnalysis());

    useSection(doc->Doc(), 2);
    ASSERT_TRUE(doc->Doc().RunAnalysis());
    ASSERT_FALSE(model.m_vNodes.empty());
    EXPECT_DOUBLE_EQ(model.GetEIAtNode(0), eiStored);
    EXPECT_DOUBLE_EQ(model.GetWidthAtNode(0), 1.2);
    ASSERT_FALSE(model.m_vResults.empty());
    const auto& got = model.m_vResults.back().m_vNodeResults;
    const auto& same = reference.m_model.m_vResults.back().m_vNodeResults;
    ASSERT_EQ(got.size(), same.size());
    for (size_t n = 0; n < got.size(); ++n)
    {
        EXPECT_DOUBLE_EQ(got[n].m_dDeflection, same[n].m_dDeflection) << n;
        EXPECT_DOUBLE_EQ(got[n].m_dMoment, same[n].m_dMoment) << n;
    }
    EXPECT_NE(got.at(0).m_dDeflection.Value(), pipeHead);
}

// Steel profiles from the shape page's catalogue: an HP bearing pile about its major axis and
// a Z sheet pile element; each becomes a steel section with the profile's width and EI.
TEST_F(SectionWizardWindows, AnHPProfileAndASheetPileFromTheCatalogue)
{
    auto& model = doc->Doc().m_model;
    doc->Doc().DeleteResults();
    CTableView* view = SectionTable();
    ASSERT_NE(view, nullptr);
    struct Case
    {
        const char* family;
        const char* profile;
        const char* axis;
        const char* shot;
        double width;
    };
    const Case cases[] = {
        {"HP bearing piles (EN 10365)", "HP 305x110", "Major axis", "section-catalogue-hp", 0.3107},
        {"Z sheet piles (per pile)", "Z 630x380x9.5", "Major axis", "section-catalogue-sheet-pile",
         0.63},
        {"U sheet piles (per pile)", "U 600x430x11.2", "Major axis",
         "section-catalogue-u-sheet-pile", 0.6},
    };
    int row = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.profile);
        user.seen.clear();
        user.scripts["SectionWizard"] = [&](wxDialog* d)
        {
            Choose(d, IdShape, "Steel catalogue");
            EXPECT_TRUE(d->FindWindow(IdFamily)->IsShownOnScreen());
            EXPECT_FALSE(d->FindWindow(IdDim1)->IsShown());
            Choose(d, IdFamily, c.family);
            Choose(d, IdProfile, c.profile);
            Choose(d, IdAxis, c.axis);
            const std::string props =
                Control<wxStaticText>(d, IdProperties)->GetLabel().utf8_string();
            EXPECT_NE(props.find("Area"), std::string::npos) << props;
            EXPECT_NE(props.find("Plastic modulus"), std::string::npos) << props;
            // Every line of the summary is laid out inside the dialog as it opened.
            auto* summary = Control<wxStaticText>(d, IdProperties);
            const wxRect shown = summary->GetScreenRect();
            EXPECT_GE(shown.height, summary->GetBestSize().y) << props;
            EXPECT_TRUE(
                wxRect(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize()).Contains(shown))
                << props;
            Screenshot(d, c.shot);
            Click(d, wxID_OK);
        };
        user.scripts["SectionComposition"] = [&](wxDialog* d)
        {
            Click(d, IdShapePage);
            EXPECT_EQ(Control<wxChoice>(d, IdMaterial)->GetStringSelection(), "Steel");
            EXPECT_FALSE(d->FindWindow(IdComponentAttributes)->IsEnabled());
            Screenshot(d, std::string(c.shot) + "-composition");
            Click(d, wxID_OK);
        };
        view->Grid()->SetGridCursor(row, 0);
        Click(view->GetFrame(), Tables::CSectionTab::CmdWizard - 20000);
        Pump(300);
        EXPECT_EQ(user.seen, (std::vector<std::string>{"SectionComposition", "SectionWizard"}));
        ASSERT_EQ(model.m_vSections.size(), static_cast<size_t>(row + 1));
        const auto& s = model.m_vSections[row];
        EXPECT_EQ(s.MaterialType(0), Vexal::Data::Design::MatSteel);
        EXPECT_NEAR(model.GetSectionWidth(row + 1), c.width, 1e-12);
        const auto* p = Vexal::Data::CSteelCatalogue::Standard().Find(c.profile);
        ASSERT_NE(p, nullptr);
        const double ei = model.m_vSteelMaterials.at(0).E() * p->Properties().second[0];
        EXPECT_NEAR(model.GetSectionEI(row + 1), ei, 1e-9 * ei);
        ++row;
    }
    Screenshot(view->GetFrame(), "section-table-catalogue");
}

// The popup's "&Wizard" on a row with a typed name: the row is stored first and the wizard
// works on it under that name; Cancel leaves it as stored.
TEST_F(SectionWizardWindows, ThePopupWizardWorksOnTheRowWithItsTypedName)
{
    auto& model = doc->Doc().m_model;
    doc->Doc().DeleteResults();
    CTableView* view = SectionTable();
    ASSERT_NE(view, nullptr);
    std::string named;
    user.scripts["SectionComposition"] = [&](wxDialog* d)
    {
        named = dynamic_cast<CSecCompDialog*>(d)->Controller().Section().Name();
        Click(d, wxID_CANCEL);
    };
    view->Grid()->SetGridCursor(0, 0);
    ASSERT_EQ(view->Core().EditCell(1, 1, "Typed name"), Tables::TableCore::EditResult::Accepted);
    std::unique_ptr<wxMenu> menu(view->MakePopupMenu());
    const int id = Tables::CSectionTab::CmdPopupWizard - 20000;
    ASSERT_NE(menu->FindItem(id), nullptr);
    EXPECT_EQ(menu->GetLabelText(id), "Wizard");
    wxCommandEvent pick(wxEVT_MENU, id);
    view->Grid()->GetEventHandler()->ProcessEvent(pick);
    Pump();
    EXPECT_EQ(user.seen, (std::vector<std::string>{"SectionComposition"}));
    EXPECT_EQ(named, "Typed name");
    ASSERT_EQ(model.m_vSections.size(), 1u);
    EXPECT_EQ(model.m_vSections[0].Name(), "Typed name");
    EXPECT_EQ(model.m_vSections[0].MemberType(), Vexal::Data::MemberExplicit);
    EXPECT_FALSE(view->Core().HasPending());
}

// A rectangular column from the toolbar on an explicit row: the template sheet offers the
// bar positions and arrangement of the rectangle.
TEST_F(SectionWizardWindows, ARectangularColumnFromItsTemplateSheet)
{
    auto& model = doc->Doc().m_model;
    doc->Doc().DeleteResults();
    CTableView* view = SectionTable();
    ASSERT_NE(view, nullptr);
    const double f = model.Units().Conversion(Vexal::DIM_DISPLACEMENT);
    user.scripts["TemplateReinforcement"] = [&](wxDialog* d)
    {
        EXPECT_TRUE(d->FindWindow(IdArrangement)->IsShown());
        EXPECT_FALSE(d->FindWindow(IdLayers)->IsShown());
        Check(d, IdUseTemplate);
        Control<wxSpinCtrl>(d, IdNumBars)->SetValue(8);
        Control<wxSpinCtrl>(d, IdArrangement)->SetValue(3);
        Screenshot(d, "section-template-sheet-rectangle");
        Click(d, wxID_OK);
    };
    user.scripts["ConcreteAttributes"] = [&](wxDialog* d)
    {
        Click(d, IdTemplate);
        Screenshot(d, "section-concrete-attributes-rectangle");
        Click(d, wxID_OK);
    };
    user.scripts["SectionComposition"] = [&](wxDialog* d)
    {
        Control<wxTextCtrl>(d, IdDescription)
            ->SetValue("RECT " + Num(0.6 * f) + " " + Num(0.4 * f));
        Click(d, IdComponentAttributes);
        Screenshot(d, "section-composition-rectangle");
        Click(d, wxID_OK);
    };
    view->Grid()->SetGridCursor(0, 0);
    Click(view->GetFrame(), Tables::CSectionTab::CmdWizard - 20000);
    Pump(300);
    ASSERT_EQ(model.m_vSections.size(), 1u);
    const auto& s = model.m_vSections[0];
    EXPECT_EQ(s.MemberType(), Vexal::Data::MemberComposed);
    // Eight positions, arrangement 3: four corners and two bundles in layer 2 of the top
    // and of the bottom face.
    EXPECT_EQ(s.Component(0).Bars().size(), 8u);
    EXPECT_GT(model.GetSectionEI(1), 0.0);
}

} // namespace

namespace
{
// Section Composition, opened again and again from the table's button, stands centred on
// the main window and inside the screen each time (one opening in three stood with its
// corner at the middle of the screen); F1 in it opens its own page of the help, not the
// contents.
TEST_F(SectionWizardWindows, CompositionOpensCentredEveryTimeAndF1OpensItsPage)
{
    doc->Doc().DeleteResults();
    user.messageAnswer = wxID_OK;
    CTableView* view = SectionTable();
    ASSERT_NE(view, nullptr);
    wxWindow* main = TheApp().GetTopWindow();
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(main)).GetClientArea();
    GuiTest::ShowDialogs(true);
    for (int opening = 1; opening <= 4; ++opening)
    {
        SCOPED_TRACE(opening);
        wxRect at;
        GuiTest::HelpSpy spy;
        wxUIActionSimulator keys;
        GuiTest::RunInDialog<CSecCompDialog> run(
            [&](CSecCompDialog& d)
            {
                at = d.GetScreenRect();
                SetViewHost(&spy);
                keys.Char(WXK_F1);
                Pump(300);
                SetViewHost(&spy.real);
                d.EndModal(wxID_CANCEL);
            });
        Click(view->GetFrame(), Tables::CSectionTab::CmdWizard - 20000);
        Pump(300);
        ASSERT_FALSE(at.IsEmpty());
        EXPECT_TRUE(screen.Contains(at))
            << at.x << "," << at.y << " " << at.width << "x" << at.height;
        const wxPoint centre = main->GetScreenRect().GetPosition() + main->GetSize() / 2;
        const wxPoint middle = at.GetPosition() + at.GetSize() / 2;
        EXPECT_LT(std::abs(middle.x - centre.x), 40) << at.x << "," << at.y;
        EXPECT_LT(std::abs(middle.y - centre.y), 40) << at.x << "," << at.y;
        ASSERT_EQ(spy.asked.size(), 1u);
        EXPECT_EQ(spy.asked[0], HelpSectionComposition);
    }
    GuiTest::ShowDialogs(false);
}
} // namespace

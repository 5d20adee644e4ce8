// Every question asked before something is destroyed, answered from the keyboard: Enter
// (the default button) and Escape each keep what the question would destroy. A copy of the
// steel-pipe example is opened afresh for each key. Screenshots of each question go to
// $XEB_SCREENSHOT_DIR when it is set.

#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "app/gui/Commands.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/forms/wx/WxPropGrid.h"
#include "views/input/sections/ConcAttribController.h"
#include "views/input/sections/SecCompController.h"
#include "views/input/sections/SectionWizard.h"
#include "views/input/sections/wx/SectionDialogs.h"
#include "views/input/tables/GeneratePYTable.h"
#include "views/input/tables/wx/TableView.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Xeb;
using GuiTest::Pump;
using GuiTest::Slurp;

namespace
{

constexpr const char* kExample = "steel-pipe-soft-clay.xbw";

struct Key
{
    const char* name;
    int code;
};
constexpr Key kKeys[] = {{"Enter", WXK_RETURN}, {"Escape", WXK_ESCAPE}};

// Runs ask with the message boxes shown and key pressed in each; the texts they showed.
// A box the key does not close gets the destructive answer (a GTK response), so that the
// test sees the loss.
std::vector<std::string> PressAtQuestions(const Key& key, int destructive, const std::string& shot,
                                          const std::function<void()>& ask)
{
    GuiTest::KeyInMessageBox box(key.code, destructive, shot + "-" + key.name);
    GuiTest::ShowDialogs(true);
    ask();
    GuiTest::ShowDialogs(false);
    Pump(200);
    return box.texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

CTableView* SoilTable(CXebWxDoc* doc)
{
    GuiTest::Command(Cmd::DataSoils);
    Pump();
    return dynamic_cast<CTableView*>(ViewHost().FindView(doc, TplGeneratePY));
}

} // namespace

// A row typed in part cannot be stored: a command that must store it first asks whether
// to discard it. Enter and Escape keep the typed row (and cancel the command).
TEST(SafeAnswers, ARowThatCannotBeStoredIsKeptAsTyped)
{
    for (const Key& key : kKeys)
    {
        SCOPED_TRACE(key.name);
        GuiTest::ExampleDoc ex(kExample);
        ASSERT_NE(ex.doc, nullptr);
        auto& soils = ex.doc->Model().m_vSoils;
        const size_t strata = soils.size();
        CTableView* v = SoilTable(ex.doc);
        ASSERT_NE(v, nullptr);
        // A level without a soil type in the new row.
        const int row = v->Grid()->GetNumberRows() - 1;
        const int top = Tables::GeneratePYTable::FTop - 1;
        ASSERT_TRUE(GuiTest::TypeInCell(v->Grid(), row, top, "-37.5"));
        const wxString typed = v->Grid()->GetCellValue(row, top);
        ASSERT_FALSE(typed.empty());

        bool stored = true;
        const auto texts =
            PressAtQuestions(key, GuiTest::kGtkResponseYes, "discard-row-question",
                             [&] { stored = ViewHost().CanCloseActiveTable(ex.doc); });
        EXPECT_TRUE(Contains(texts, "cannot be stored as it stands. Discard the changes to it?"))
            << ::testing::PrintToString(texts);
        EXPECT_FALSE(stored) << "the command went on";
        EXPECT_TRUE(v->Core().HasPending()) << "the typed row was discarded";
        EXPECT_EQ(v->Grid()->GetCellValue(row, top), typed);
        EXPECT_EQ(soils.size(), strata);
        v->Core().CancelPending(); // the model closes without the question
    }
}

// Another soil model in the General Data pane deletes the soil data: Enter and Escape
// keep the strata, the soil model and the soil table.
TEST(SafeAnswers, TheSoilDataOutlivesTheSoilModelQuestion)
{
    for (const Key& key : kKeys)
    {
        SCOPED_TRACE(key.name);
        GuiTest::ExampleDoc ex(kExample);
        ASSERT_NE(ex.doc, nullptr);
        auto& model = ex.doc->Model();
        const auto soils = model.m_vSoils;
        const int mode = model.m_General.m_nSoilModel;
        ASSERT_FALSE(soils.empty());
        ASSERT_NE(mode, 0);
        ASSERT_NE(SoilTable(ex.doc), nullptr);
        GuiTest::Command(Cmd::DataGeneral);
        Pump();
        auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(
            GuiTest::MainFrame()
                .Aui()
                .GetPane(wxString::FromUTF8(Forms::PaneName(Forms::PaneKind::GeneralData)))
                .window);
        ASSERT_NE(pane, nullptr);
        wxPGProperty* soilModel = pane->Grid().Property(1);
        ASSERT_NE(soilModel, nullptr);

        const auto texts = PressAtQuestions(
            key, GuiTest::kGtkResponseOk, "soil-model-question",
            [&] { pane->Grid().Grid()->ChangePropertyValue(soilModel, wxVariant(0L)); });
        Pump();
        EXPECT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_EQ(model.m_General.m_nSoilModel, mode);
        EXPECT_EQ(model.m_vSoils.size(), soils.size());
        EXPECT_NE(ViewHost().FindView(ex.doc, TplGeneratePY), nullptr) << "the soil table closed";
        EXPECT_EQ(pane->Grid().GetChoice(1), mode);
    }
}

// With results, a table edit asks before the results are deleted: Enter and Escape keep
// them, and the cell shows the stored value again.
TEST(SafeAnswers, TheResultsOutliveTheQuestionBeforeATableEdit)
{
    for (const Key& key : kKeys)
    {
        SCOPED_TRACE(key.name);
        GuiTest::ExampleDoc ex(kExample);
        ASSERT_NE(ex.doc, nullptr);
        ASSERT_TRUE(ex.Analyse());
        auto& model = ex.doc->Model();
        const size_t increments = model.m_vResults.size();
        const double level = model.m_vSoils.at(0).m_dTopLevel.Value();
        CTableView* v = SoilTable(ex.doc);
        ASSERT_NE(v, nullptr);
        const int top = Tables::GeneratePYTable::FTop - 1;
        const wxString shown = v->Grid()->GetCellValue(0, top);
        ASSERT_TRUE(GuiTest::TypeInCell(v->Grid(), 0, top, "-0.25"));

        const auto texts = PressAtQuestions(key, GuiTest::kGtkResponseOk, "results-question",
                                            [&] { v->Core().LeaveRow(); });
        EXPECT_TRUE(Contains(texts, "will invalidate your results"))
            << ::testing::PrintToString(texts);
        EXPECT_EQ(model.m_vResults.size(), increments) << "the results were deleted";
        EXPECT_EQ(model.m_vSoils.at(0).m_dTopLevel.Value(), level);
        EXPECT_EQ(v->Grid()->GetCellValue(0, top), shown);
    }
}

// Delete Template in the concrete attributes dialog asks whether the whole template goes
// with the chosen bar line: Enter deletes the line alone, Escape nothing.
TEST(SafeAnswers, TheTemplateOutlivesTheDeleteQuestion)
{
    using namespace Xeb::Sections;
    for (const Key& key : kKeys)
    {
        SCOPED_TRACE(key.name);
        GuiTest::ExampleDoc ex(kExample);
        ASSERT_NE(ex.doc, nullptr);
        CSectionWizard wizard(ex.doc->Doc(), [] { return std::unique_ptr<ISecCompDialog>(); });
        Vexal::Data::RuzPileSect section;
        SecCompSetup setup = wizard.Prepare(section, "Bored");
        CSecCompController comp(setup);
        comp.ChangeDescription("CIRCLE 1200");
        ASSERT_TRUE(comp.AttributesEnabled());

        auto* dialog = new CConcAttribDialog(&GuiTest::MainFrame(), comp.Setup(), false);
        CConcAttribController& attr = dialog->Controller();
        TemplateValues t;
        t.use = true;
        t.numBars = 10;
        t.bar = 0.025;
        Vexal::Data::CSection withTemplate = attr.Section();
        ASSERT_TRUE(t.ApplyTo(withTemplate.Component(0)));
        attr.TemplateAccepted(withTemplate);
        dialog->Show();
        Pump(300);
        // One bar line typed and added, and chosen in the list.
        auto* line = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(IdNewLine));
        auto* lines = dynamic_cast<wxListBox*>(dialog->FindWindow(IdBarLines));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(lines, nullptr);
        line->SetValue("RING 8*20");
        wxCommandEvent add(wxEVT_BUTTON, IdAddLine);
        dialog->FindWindow(IdAddLine)->GetEventHandler()->ProcessEvent(add);
        ASSERT_EQ(attr.Lines().size(), 1u);
        lines->SetSelection(0);
        ASSERT_GT(attr.Working().TemplateRebar().NumGroups(), 0);

        const auto texts = PressAtQuestions(
            key, GuiTest::kGtkResponseYes, "delete-template-question",
            [&]
            {
                wxCommandEvent del(wxEVT_BUTTON, IdDeleteTemplate);
                dialog->FindWindow(IdDeleteTemplate)->GetEventHandler()->ProcessEvent(del);
            });
        EXPECT_EQ(texts, std::vector<std::string>{kDeleteTemplateQuestion});
        EXPECT_GT(attr.Working().TemplateRebar().NumGroups(), 0) << "the template was deleted";
        EXPECT_EQ(attr.Lines().size(), key.code == WXK_RETURN ? 0u : 1u);
        dialog->Destroy();
        Pump();
    }
}

// Closing a model with unsaved changes: Enter saves them, Escape keeps the model open
// with them.
TEST(SafeAnswers, UnsavedChangesOutliveTheCloseQuestion)
{
    for (const Key& key : kKeys)
    {
        SCOPED_TRACE(key.name);
        GuiTest::ExampleDoc ex(kExample);
        ASSERT_NE(ex.doc, nullptr);
        const std::string file = ex.doc->GetFilename().utf8_string();
        ex.doc->Doc().m_model.Titles().SetInitials("QZX");
        ex.doc->Modify(true);

        bool closed = false;
        const auto texts =
            PressAtQuestions(key, GuiTest::kGtkResponseNo, "close-question",
                             [&] { closed = wxGetApp().DocManager()->CloseDocument(ex.doc); });
        EXPECT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        if (key.code == WXK_RETURN)
        {
            EXPECT_TRUE(closed);
            EXPECT_NE(Slurp(file).find("QZX"), std::string::npos) << "the changes were not saved";
        }
        else
        {
            EXPECT_FALSE(closed);
            EXPECT_TRUE(ex.doc->IsModified());
            EXPECT_EQ(ex.doc->Doc().m_model.Titles().Initials(), "QZX");
        }
        if (closed) ex.doc = nullptr; // gone with its views
    }
}

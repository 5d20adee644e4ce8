// General data editing under a display: the five property panes and the two forms on a
// copy of a bundled example, edited as a user would. Screenshots go to
// $XEB_SCREENSHOT_DIR when it is set. (The program is started by MainWindowTest.cpp.)

#include "app/core/AppSettings.h"
#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/XebApp.h"
#include "views/input/forms/GeneralDataPropGridUtils.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/forms/wx/WxPropGrid.h"

#include "tests/app/gui/FrameCommands.h"
#include "tests/app/gui/GuiTestUtil.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/filehistory.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace Xeb;
using Xeb::Forms::CPropertyPaneWindow;

namespace
{
void Shot(wxWindow* w, const std::string& name)
{
    if (w) Screenshot(w, name);
}

CMainFrame& Frame()
{
    return *static_cast<CMainFrame*>(wxGetApp().GetTopWindow());
}

template <class T> T* Find(wxWindow* parent, const char* name)
{
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
}

// A copy of an example opened in its own document, closed unchanged at the end.
struct FormsWindow : ::testing::Test
{
    fs::path copy;
    CXebWxDoc* doc = nullptr;
    std::vector<std::string> recent;
    wxRect placement;
    Vexal::Data::CUnit units; // the program's units, given back at the end

    void SetUp() override
    {
        recent = Settings::LoadRecentFiles();
        units = wxGetApp().m_docContext.units;
        // Room for the forms; the main window's own tests get their placement back.
        placement = Frame().GetRect();
        Frame().SetSize(20, 20, 1500, 940);
        const char* src = std::getenv("XEB_SOURCE_DIR");
        const fs::path example =
            fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / "bored-concrete-sand.xbw";
        copy = fs::temp_directory_path() / ("xeb-forms-" + std::to_string(::getpid()) + ".xbw");
        fs::copy_file(example, copy, fs::copy_options::overwrite_existing);
        doc = dynamic_cast<CXebWxDoc*>(wxGetApp().OpenDocumentFile(copy.string()));
        ASSERT_NE(doc, nullptr);
        Pump();
        ASSERT_EQ(Frame().GetActiveDoc(), doc);
    }
    void TearDown() override
    {
        if (doc)
        {
            doc->Modify(false);
            doc->Close();
            doc->DeleteAllViews();
            // No pane keeps the closed document.
            for (int kind = 0; kind < 5; ++kind)
                if (CPropertyPaneWindow* pane = Pane(kind))
                {
                    EXPECT_NE(pane->Document(), doc);
                }
        }
        Pump();
        // The copy leaves no trace in the recent files.
        if (wxFileHistory* h = wxGetApp().DocManager()->GetFileHistory())
            for (size_t i = h->GetCount(); i-- > 0;)
                if (h->GetHistoryFile(i) == wxString(copy.string())) h->RemoveFileFromHistory(i);
        Settings::SaveRecentFiles(recent);
        // The tests that follow start new models in the program's units as they were.
        wxGetApp().m_docContext.units = units;
        Frame().SetSize(placement);
        Pump();
        std::error_code ec;
        fs::remove(copy, ec);
    }

    CPropertyPaneWindow* OpenPane(int command)
    {
        wxCommandEvent e(wxEVT_MENU, command);
        Frame().ProcessWindowEvent(e);
        Pump();
        return nullptr;
    }
    CPropertyPaneWindow* Pane(int kind)
    {
        return dynamic_cast<CPropertyPaneWindow*>(
            Frame().Aui().GetPane(wxString::Format("pane%d", kind)).window);
    }
    // Changes an item as the grid does when the user edits it.
    void ChangeItem(CPropertyPaneWindow* pane, Xeb::Forms::PropId id, wxVariant value)
    {
        wxPGProperty* p = pane->Grid().Property(id);
        ASSERT_NE(p, nullptr) << id;
        pane->Grid().Grid()->ChangePropertyValue(p, value);
        Pump();
    }
    wxView* View(int tpl) { return ViewHost().OpenView(doc, tpl); }
    void Type(wxTextCtrl* t, const char* text)
    {
        ASSERT_NE(t, nullptr);
        t->SetValue(text); // sends the text event as typing does
        Pump(50);
    }
    void Click(wxButton* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->IsEnabled());
        wxCommandEvent e(wxEVT_BUTTON, b->GetId());
        e.SetEventObject(b);
        b->ProcessWindowEvent(e);
        Pump();
    }
};
} // namespace

TEST_F(FormsWindow, TheFivePanesShowAndEditTheActiveModel)
{
    const char* captions[] = {"Titles", "Units", "Preferences", "General Data",
                              "Convergence Control"};
    const int commands[] = {Cmd::DataTitles, Cmd::DataUnits, Cmd::DataPreferences, Cmd::DataGeneral,
                            Cmd::DataConvergence};
    for (int kind = 0; kind < 5; ++kind)
    {
        SCOPED_TRACE(captions[kind]);
        // One docked pane shows at a time.
        OpenPane(commands[kind]);
        CPropertyPaneWindow* pane = Pane(kind);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(Frame().Aui().GetPane(pane).caption, captions[kind]);
        EXPECT_TRUE(pane->IsShownOnScreen());
        EXPECT_EQ(pane->Document(), doc);
        EXPECT_GT(pane->Grid().Grid()->GetRoot()->GetChildCount(), 0u);
        for (int other = 0; other < 5; ++other)
            if (other != kind && Pane(other))
            {
                EXPECT_FALSE(Pane(other)->IsShownOnScreen()) << other;
            }
        Shot(&Frame(), std::string("forms-pane-") + std::to_string(kind));
    }

    auto& model = doc->Model();
    // Titles: the title is stored.
    OpenPane(Cmd::DataTitles);
    ChangeItem(Pane(0), Xeb::Forms::TitlesPropGridUtils::ItemJobTitle, wxVariant("Jetty pile P4"));
    EXPECT_EQ(model.Titles().JobTitle(), "Jetty pile P4");
    EXPECT_TRUE(doc->IsModified());
    ChangeItem(Pane(0), Xeb::Forms::TitlesPropGridUtils::ItemChecker, wxVariant("A.B."));
    ChangeItem(Pane(0), Xeb::Forms::TitlesPropGridUtils::ItemDateChecked, wxVariant("01-Jan-2026"));
    EXPECT_EQ(model.Titles().Checker(), "A.B.");
    EXPECT_EQ(model.Titles().DateChecked(), "01-Jan-2026");

    // Convergence: damping stored as typed.
    OpenPane(Cmd::DataConvergence);
    ChangeItem(Pane(4), Xeb::Forms::ConvergencePropGridUtils::ItemDamping, wxVariant(0.6));
    EXPECT_EQ(model.m_Converge.m_dDamping.Value(), 0.6);

    // General data: the pushover items show only for a pushover analysis.
    OpenPane(Cmd::DataGeneral);
    auto* gd = Pane(3);
    wxPGProperty* tolerance = gd->Grid().Property(9);
    ASSERT_NE(tolerance, nullptr);
    const bool pushover = model.m_General.m_nAnalysisType.Value() == 1;
    EXPECT_EQ(tolerance->IsVisible(), pushover && model.m_General.m_nPushoverCurveType != 0);
    ChangeItem(gd, 4, wxVariant(7L));
    EXPECT_EQ(model.m_General.m_nIncrements.Value(), 7);
    // Numbers read to their figures, never in the exponent form; the text shown, taken
    // back as it is, changes nothing, and the value keeps the digits it does not show.
    EXPECT_EQ(gd->Grid().Property(19)->GetValueAsString(), "205000000");
    wxPGProperty* spacing = gd->Grid().Property(15);
    gd->Grid().SetDouble(15, 1.23456789);
    EXPECT_EQ(spacing->GetValueAsString(), "1.23457");
    wxVariant typed = spacing->GetValue();
    EXPECT_FALSE(spacing->StringToValue(typed, spacing->GetValueAsString(), 0));
    EXPECT_TRUE(spacing->StringToValue(typed, "1.2346", 0));
    EXPECT_EQ(typed.GetDouble(), 1.2346);
    EXPECT_EQ(gd->Grid().GetDouble(15), 1.23456789);
    gd->Grid().SetDouble(15, model.m_General.m_dMaxNodeSpacing.Value());

    // A new soil model deletes the strata and closes the soil table, once the user said
    // yes to that.
    ASSERT_FALSE(model.m_vSoils.empty());
    ASSERT_NE(View(TplGeneratePY), nullptr);
    OpenPane(Cmd::DataGeneral);
    const auto viewsBefore = doc->GetViewsVector().size();
    struct SayYes : wxModalDialogHook
    {
        int asked = 0;
        int Enter(wxDialog*) override { return ++asked, wxID_OK; }
        void Exit(wxDialog*) override {}
    } yes;
    yes.Register();
    ChangeItem(gd, 1, wxVariant(0L));
    yes.Unregister();
    EXPECT_EQ(yes.asked, 1);
    EXPECT_EQ(model.m_General.m_nSoilModel, 0);
    EXPECT_TRUE(model.m_vSoils.empty());
    EXPECT_EQ(ViewHost().FindView(doc, TplGeneratePY), nullptr);
    EXPECT_EQ(doc->GetViewsVector().size(), viewsBefore - 1);
    // Specified p-y curves are refused at once while the model is entered by level.
    if (!model.IsInputByNode())
    {
        wxPGProperty* soil = gd->Grid().Property(1);
        const long before = soil->GetValue().GetLong();
        gd->Grid().Grid()->SelectProperty(soil);
        EXPECT_FALSE(gd->Grid().Grid()->ChangePropertyValue(soil, wxVariant(1L)) &&
                     model.m_General.m_nSoilModel == 1);
        Pump();
        EXPECT_EQ(model.m_General.m_nSoilModel, before);
    }

    // Preferences: the wizard flag reaches the settings the documents read.
    OpenPane(Cmd::DataPreferences);
    auto* prefs = Pane(2);
    // The report's number formats are preferences too.
    ChangeItem(prefs, Xeb::Forms::PreferencesPropGridUtils::ItemReportDecimalPlaces, wxVariant(4L));
    EXPECT_EQ(wxGetApp().m_prefs.reportDecimalPlaces, 4);
    const bool wizard = wxGetApp().m_prefs.useNewModelWizard;
    ChangeItem(prefs, Xeb::Forms::PreferencesPropGridUtils::ItemNewModelWizard, wxVariant(!wizard));
    EXPECT_EQ(wxGetApp().m_prefs.useNewModelWizard, !wizard);
    EXPECT_EQ(wxGetApp().m_docContext.prefs.useNewModelWizard, !wizard);
    ChangeItem(prefs, Xeb::Forms::PreferencesPropGridUtils::ItemNewModelWizard, wxVariant(wizard));

    // With results every model item is read-only; after Delete Results editable again.
    model.m_vResults.emplace_back();
    doc->Doc().UpdateAllViewsAndPanes(nullptr, HintAll);
    Pump();
    EXPECT_FALSE(Pane(4)->Grid().Property(1)->IsEnabled());
    EXPECT_FALSE(Pane(3)->Grid().Property(4)->IsEnabled());
    OpenPane(Cmd::DataGeneral);
    // The greyed pane says why and how to edit, in lines within its width.
    wxStaticText* note = Pane(3)->Note();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsShownOnScreen());
    EXPECT_NE(note->GetLabel().Find("Delete Results"), wxNOT_FOUND);
    EXPECT_LE(note->GetRect().GetRight(), Pane(3)->GetClientSize().x);
    EXPECT_GE(Pane(3)->Manager()->GetPosition().y, note->GetRect().GetBottom());
    Shot(&Frame(), "forms-pane-3-results");
    doc->Doc().DeleteResults();
    Pump();
    EXPECT_TRUE(Pane(4)->Grid().Property(1)->IsEnabled());
    EXPECT_TRUE(Pane(3)->Grid().Property(4)->IsEnabled());
    EXPECT_FALSE(Pane(3)->Note()->IsShown());
}

TEST_F(FormsWindow, GeneralDataAndConvergenceFormsApplyAndFollowTheUnits)
{
    wxView* gv = View(TplGenData);
    ASSERT_NE(gv, nullptr);
    wxWindow* gf = gv->GetFrame();
    ASSERT_NE(gf, nullptr);
    EXPECT_EQ(gf->GetLabel(), doc->GetUserReadableName() + " : General Data");
    auto& model = doc->Model();
    auto* increments = Find<wxTextCtrl>(gf, "increments");
    auto* apply = Find<wxButton>(gf, "apply");
    ASSERT_NE(increments, nullptr);
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(increments->GetValue(),
              wxString::Format("%d", model.m_General.m_nIncrements.Value()));
    EXPECT_FALSE(apply->IsEnabled());
    Shot(gf, "forms-general-data");

    Type(increments, "12");
    EXPECT_TRUE(apply->IsEnabled());
    Click(apply);
    EXPECT_EQ(model.m_General.m_nIncrements.Value(), 12);
    EXPECT_FALSE(apply->IsEnabled());

    // A text that is no number stores nothing.
    Type(increments, "twelve");
    Type(Find<wxTextCtrl>(gf, "spacingRatio"), "2.5");
    Click(apply);
    EXPECT_EQ(model.m_General.m_nIncrements.Value(), 12);
    EXPECT_NE(model.m_General.m_dSpacingRatio.Value(), 2.5);
    EXPECT_TRUE(apply->IsEnabled());
    Click(Find<wxButton>(gf, "undo"));
    EXPECT_EQ(increments->GetValue(), "12");

    // An edit in the General Data pane (hint 8) leaves the open form as it was; Undo
    // shows the model's values.
    OpenPane(Cmd::DataGeneral);
    ChangeItem(Pane(3), 4, wxVariant(15L));
    EXPECT_EQ(model.m_General.m_nIncrements.Value(), 15);
    EXPECT_EQ(increments->GetValue(), "12");
    Type(Find<wxTextCtrl>(gf, "maxNodes"), "90");
    Click(Find<wxButton>(gf, "undo"));
    EXPECT_EQ(increments->GetValue(), "15");
    wxView* cv = View(TplConverge);
    ASSERT_NE(cv, nullptr);
    wxWindow* cf = cv->GetFrame();
    EXPECT_EQ(cf->GetLabel(), doc->GetUserReadableName() + " : Convergence Control");
    Type(Find<wxTextCtrl>(cf, "maxIterations"), "250");
    Click(Find<wxButton>(cf, "apply"));
    EXPECT_EQ(model.m_Converge.m_nMaxIterations.Value(), 250);
    Shot(cf, "forms-convergence");

    // The Units pane: a new length unit reaches the open forms.
    OpenPane(Cmd::DataUnits);
    auto* units = Pane(1);
    ASSERT_NE(units, nullptr);
    const auto mm = Vexal::Data::CUnit::UnitStrings(Vexal::DIM_LENGTH);
    const long index = std::find(mm.begin(), mm.end(), "mm") - mm.begin();
    ChangeItem(units, Vexal::DIM_LENGTH, wxVariant(index));
    EXPECT_EQ(model.Units().UnitString(Vexal::DIM_LENGTH), "mm");
    EXPECT_EQ(wxGetApp().m_docContext.units.UnitString(Vexal::DIM_LENGTH), "mm");
    wxWindow* focusForm = View(TplGenData)->GetFrame();
    auto* toe = Find<wxTextCtrl>(focusForm, "toeLevel");
    ASSERT_NE(toe, nullptr);
    const double toeLevel = model.IsInputByNode() ? model.m_vNodes.back().GetLevel()
                                                  : model.m_vPileLevels.back().GetLevel();
    double shown = 0;
    ASSERT_TRUE(toe->GetValue().ToCDouble(&shown));
    EXPECT_NEAR(shown, toeLevel * 1000.0, 1e-3);
    Shot(&Frame(), "forms-general-data-mm");
    EXPECT_NE(Find<wxTextCtrl>(View(TplConverge)->GetFrame(), "maxIncrementalDisp"), nullptr);
}

// Text that is no number is refused in the program's words, naming the row and its unit;
// the toolkit's own "You have entered invalid value." (or its silence, keeping the old
// value) never shows, and nothing changes. Typed keys that cannot be part of a number are
// filtered as typed ("two metres" leaves "ee"); pasted text reaches the refusal whole.
TEST_F(FormsWindow, APaneRefusesTextThatIsNoNumberNamingTheRowAndItsUnit)
{
    struct Messages : wxModalDialogHook
    {
        std::vector<std::string> texts;
        int Enter(wxDialog* dialog) override
        {
            if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
            {
                texts.push_back(m->GetMessage().utf8_string());
                return wxID_OK;
            }
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    } messages;
    messages.Register();
    OpenPane(Cmd::DataGeneral);
    auto* gd = Pane(3);
    ASSERT_NE(gd, nullptr);
    wxPropertyGrid* grid = gd->Grid().Grid();
    using Items = Xeb::Forms::GeneralDataPropGridUtils;
    const struct
    {
        Xeb::Forms::PropId id;
        const char* typed;
        bool pasted;
        const char* refusal;
    } cases[] = {
        {Items::ItemMaxSpacing, "two metres", false, "Max spacing [m]: enter a number."},
        {Items::ItemMaxSpacing, "1e", false, "Max spacing [m]: enter a number."},
        {Items::ItemMaxSpacing, "two metres", true, "Max spacing [m]: enter a number."},
        {Items::ItemIncrements, "ten", true, "Number of increments: enter a whole number."},
    };
    wxUIActionSimulator hands;
    for (const auto& c : cases)
    {
        wxPGProperty* item = gd->Grid().Property(c.id);
        ASSERT_NE(item, nullptr) << c.refusal;
        const wxString before = item->GetValueAsString();
        const auto model = doc->Model().m_General;
        grid->EnsureVisible(item);
        Pump();
        // A click on the value, its text selected and replaced, Enter.
        const wxRect r = grid->GetPropertyRect(item, item);
        hands.MouseMove(grid->ClientToScreen(grid->CalcScrolledPosition(
            wxPoint(grid->GetSplitterPosition() + 40, r.y + r.height / 2))));
        Pump(60);
        hands.MouseClick();
        Pump(200);
        hands.Char('A', wxMOD_CONTROL);
        Pump(100);
        if (c.pasted)
        {
            ASSERT_TRUE(wxTheClipboard->Open());
            wxTheClipboard->SetData(new wxTextDataObject(c.typed));
            wxTheClipboard->Close();
            hands.Char('V', wxMOD_CONTROL);
        }
        else
            hands.Text(c.typed);
        Pump(150);
        hands.Char(WXK_RETURN);
        Pump(400);
        if (c.pasted) Shot(&Frame(), "forms-pane-refusal");
        EXPECT_EQ(messages.texts, std::vector<std::string>{c.refusal})
            << c.typed << (c.pasted ? " pasted" : " typed");
        messages.texts.clear();
        EXPECT_EQ(doc->Model().m_General.m_dMaxNodeSpacing.Value(),
                  model.m_dMaxNodeSpacing.Value());
        EXPECT_EQ(doc->Model().m_General.m_nIncrements.Value(), model.m_nIncrements.Value());
        // Escape leaves the refused text; the item shows the model's value.
        hands.Char(WXK_ESCAPE);
        Pump(200);
        EXPECT_EQ(item->GetValueAsString(), before);
        EXPECT_TRUE(messages.texts.empty());
    }
    messages.Unregister();
}

namespace
{
// Whether a static text under w reads text.
bool ShowsText(wxWindow* w, const wxString& text)
{
    if (auto* st = dynamic_cast<wxStaticText*>(w); st && st->GetLabel() == text) return true;
    for (wxWindow* c : w->GetChildren())
        if (ShowsText(c, text)) return true;
    return false;
}
} // namespace

// The help of an item stands in the description box under the grid once the item is
// chosen: no tip covers the rows below the pointer while it hovers, and the main window's
// status bar keeps the program's own text.
TEST_F(FormsWindow, AnItemsHelpShowsInTheDescriptionBoxNotOverTheRows)
{
    OpenPane(Cmd::DataGeneral);
    auto* gd = Pane(3);
    ASSERT_NE(gd, nullptr);
    wxPropertyGrid* grid = gd->Grid().Grid();
    wxPGProperty* item = gd->Grid().Property(Xeb::Forms::GeneralDataPropGridUtils::ItemMaxSpacing);
    ASSERT_NE(item, nullptr);
    const wxString help = item->GetHelpString();
    ASSERT_FALSE(help.empty());
    grid->EnsureVisible(item);
    Pump();
    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    status->SetStatusText("the program's own");
    const wxRect r = grid->GetPropertyRect(item, item);
    const wxPoint label =
        grid->ClientToScreen(grid->CalcScrolledPosition(wxPoint(20, r.y + r.height / 2)));
    wxUIActionSimulator hands;
    // The pointer rests on the row's label, as long as a tip takes to show.
    hands.MouseMove(label);
    Pump(200);
    hands.MouseMove(label + wxPoint(4, 0));
    Pump(1500);
    Shot(&Frame(), "forms-pane-hover");
    EXPECT_TRUE(grid->GetToolTipText().empty()) << grid->GetToolTipText();
    EXPECT_EQ(status->GetStatusText(0), "the program's own");
    hands.MouseClick();
    Pump(300);
    ASSERT_EQ(grid->GetSelection(), item);
    EXPECT_TRUE(ShowsText(gd, help)) << help;
    EXPECT_TRUE(grid->GetToolTipText().empty()) << grid->GetToolTipText();
    EXPECT_EQ(status->GetStatusText(0), "the program's own");
    Shot(&Frame(), "forms-pane-help-described");
}

// The toolkit's complaints, read from its log (its development headers are not needed).
extern "C"
{
    unsigned g_log_set_handler(const char* domain, int levels,
                               void (*handler)(const char*, int, const char*, void*), void* data);
    void g_log_remove_handler(const char* domain, unsigned id);
}

// A pane of each kind is made, shown and laid out without the toolkit's warnings of sizes
// it cannot take (its description box was once laid out before it had a size).
TEST_F(FormsWindow, APaneIsMadeWithoutSizeWarnings)
{
    std::vector<std::string> complaints;
    const int criticalOrWarning = 1 << 3 | 1 << 4;
    const unsigned id = g_log_set_handler(
        "Gtk", criticalOrWarning,
        [](const char*, int, const char* text, void* data)
        { static_cast<std::vector<std::string>*>(data)->push_back(text); },
        &complaints);
    for (auto kind : {Xeb::Forms::PaneKind::Titles, Xeb::Forms::PaneKind::Units,
                      Xeb::Forms::PaneKind::Preferences, Xeb::Forms::PaneKind::GeneralData,
                      Xeb::Forms::PaneKind::Convergence})
    {
        auto* frame = new wxFrame(&Frame(), wxID_ANY, "pane", wxDefaultPosition, wxSize(320, 480));
        auto* pane = new CPropertyPaneWindow(frame, kind, wxGetApp().m_prefs);
        pane->SetDocument(doc);
        frame->Show();
        Pump(200);
        frame->SetSize(360, 520);
        Pump(100);
        frame->Destroy();
        Pump(50);
    }
    g_log_remove_handler("Gtk", id);
    EXPECT_TRUE(complaints.empty()) << ::testing::PrintToString(complaints);
}

// The program's current units have one home: a change in one model's Units pane is the set
// that new models take, yet another model analysed next logs in its own units (as its
// report does); Undo of the change restores the model's units, the program's and the pane's.
TEST_F(FormsWindow, AUnitsChangeStaysWithItsModelAndItsUndoRestoresItEverywhere)
{
    using Vexal::Data::CUnit;
    auto unitIndex = [](int dim, const char* text)
    {
        const auto texts = CUnit::UnitStrings(dim);
        return static_cast<long>(std::find(texts.begin(), texts.end(), text) - texts.begin());
    };
    auto activate = [](wxDocument* d)
    {
        for (wxView* v : d->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame())) f->Activate();
        Pump();
    };
    const CUnit before = doc->Model().Units();
    ASSERT_EQ(before.UnitString(Vexal::DIM_DISPLACEMENT), "mm");

    // A second model from the same file, in mm and kPa.
    const fs::path other =
        fs::path(copy).replace_filename("xeb-forms-other-" + std::to_string(::getpid()) + ".xbw");
    fs::copy_file(copy, other, fs::copy_options::overwrite_existing);
    auto* second = dynamic_cast<CXebWxDoc*>(wxGetApp().OpenDocumentFile(other.string()));
    ASSERT_NE(second, nullptr);
    Pump();

    // The first model goes to inches and psf through its pane.
    activate(doc);
    ASSERT_EQ(Frame().GetActiveDoc(), doc);
    OpenPane(Cmd::DataUnits);
    CPropertyPaneWindow* pane = Pane(1);
    ASSERT_NE(pane, nullptr);
    ChangeItem(pane, Vexal::DIM_DISPLACEMENT, wxVariant(unitIndex(Vexal::DIM_DISPLACEMENT, "in")));
    ChangeItem(pane, Vexal::DIM_PRESSURE, wxVariant(unitIndex(Vexal::DIM_PRESSURE, "psf")));
    EXPECT_EQ(doc->Model().Units().UnitString(Vexal::DIM_DISPLACEMENT), "in");
    EXPECT_EQ(wxGetApp().m_docContext.units.UnitString(Vexal::DIM_DISPLACEMENT), "in");
    EXPECT_EQ(wxGetApp().m_docContext.units.UnitString(Vexal::DIM_PRESSURE), "psf");

    // The second model, analysed now, logs in its own mm and kPa.
    activate(second);
    ASSERT_EQ(Frame().GetActiveDoc(), second);
    GuiTest::Command(Cmd::Analyse);
    Pump();
    CProgressView* progress = GuiTest::ViewOf<CProgressView>(second);
    ASSERT_NE(progress, nullptr);
    progress->Proceed();
    Pump();
    const std::string log = progress->Log()->GetValue().utf8_string();
    EXPECT_NE(log.find("displ. (mm)"), std::string::npos) << log;
    EXPECT_NE(log.find("error (kPa)"), std::string::npos) << log;
    EXPECT_EQ(log.find("(in)"), std::string::npos) << log;
    EXPECT_EQ(log.find("(psf)"), std::string::npos) << log;
    second->Modify(false);
    second->Close();
    second->DeleteAllViews();
    Pump();
    std::error_code ec;
    fs::remove(other, ec);

    // Undo of both changes in the first model: its units, the program's and the pane's.
    activate(doc);
    ASSERT_EQ(Frame().GetActiveDoc(), doc);
    GuiTest::Command(Cmd::EditUndo);
    GuiTest::Command(Cmd::EditUndo);
    Pump(300);
    EXPECT_TRUE(doc->Model().Units() == before);
    EXPECT_TRUE(wxGetApp().m_docContext.units == before);
    pane = Pane(1);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Grid().GetChoice(Vexal::DIM_DISPLACEMENT),
              unitIndex(Vexal::DIM_DISPLACEMENT, "mm"));
    EXPECT_EQ(pane->Grid().GetChoice(Vexal::DIM_PRESSURE), unitIndex(Vexal::DIM_PRESSURE, "kPa"));
}

// Beside a table in a window of 1024 x 700, and again maximised at 1280 x 800 or more, the
// General Data pane shows every value whole: the splitter gives the values room, the
// labels keep at least two fifths and are cut before a value is.
TEST_F(FormsWindow, TheGeneralDataPaneShowsEveryValueWholeBesideATable)
{
    ASSERT_NE(View(TplNodeLevels), nullptr);
    auto valuesFit = [&](const char* when)
    {
        CPropertyPaneWindow* pane = Pane(3);
        ASSERT_NE(pane, nullptr);
        wxPropertyGrid* grid = pane->Grid().Grid();
        const int width = grid->GetClientSize().x;
        const int splitter = grid->GetSplitterPosition();
        EXPECT_GE(splitter, width * 2 / 5 - 1) << when;
        int shown = 0;
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
        {
            if ((*it)->IsCategory()) continue;
            ++shown;
            const wxString value = (*it)->GetValueAsString();
            EXPECT_LE(grid->GetTextExtent(value).x, width - splitter - 8)
                << when << ": " << (*it)->GetLabel() << " = " << value;
        }
        EXPECT_GT(shown, 10) << when;
        EXPECT_LE(Frame().GetScreenRect().GetRight(), wxGetDisplaySize().x) << when;
    };
    Frame().SetSize(20, 20, 1024, 700);
    Pump(400);
    OpenPane(Cmd::DataGeneral);
    Pump(300);
    valuesFit("1024 x 700");
    Shot(&Frame(), "forms-pane-beside-table-1024");
    Frame().SetSize(0, 0, std::max(1280, wxGetDisplaySize().x),
                    std::max(800, wxGetDisplaySize().y));
    Pump(600);
    valuesFit("larger");
    Shot(&Frame(), "forms-pane-beside-table-large");
    // The Preferences pane, where labels and values fit side by side, cuts no label.
    OpenPane(Cmd::DataPreferences);
    Pump(300);
    wxPropertyGrid* prefs = Pane(2)->Grid().Grid();
    for (wxPropertyGridIterator it = prefs->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
        if (!(*it)->IsCategory())
        {
            EXPECT_LE(prefs->GetTextExtent((*it)->GetLabel()).x, prefs->GetSplitterPosition())
                << (*it)->GetLabel();
        }
}

// Space on a tick box of the Preferences pane ticks or clears it, with the keyboard on the
// item as the arrows leave it; the preference follows each press.
TEST_F(FormsWindow, SpaceTogglesATickBoxOfThePreferences)
{
    OpenPane(Cmd::DataPreferences);
    CPropertyPaneWindow* prefs = Pane(2);
    ASSERT_NE(prefs, nullptr);
    wxPropertyGrid* grid = prefs->Grid().Grid();
    const Xeb::Forms::PropId id = Xeb::Forms::PreferencesPropGridUtils::ItemNewModelWizard;
    wxPGProperty* item = prefs->Grid().Property(id);
    ASSERT_NE(item, nullptr);
    // The item chosen as the arrow keys choose it: the keyboard on the grid, not in an editor.
    grid->SelectProperty(item, false);
    grid->SetFocus();
    Pump(200);
    const bool before = wxGetApp().m_prefs.useNewModelWizard;
    wxUIActionSimulator hands;
    for (bool expected : {!before, before})
    {
        hands.Char(WXK_SPACE);
        Pump(300);
        EXPECT_EQ(wxGetApp().m_prefs.useNewModelWizard, expected);
        // The pane shows the stored preference, still on the item for the next press.
        item = prefs->Grid().Property(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetValue().GetBool(), expected);
        EXPECT_EQ(grid->GetSelection(), item);
    }
    Shot(&Frame(), "preferences-space");
}

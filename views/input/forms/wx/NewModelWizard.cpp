#include "views/input/forms/wx/NewModelWizard.h"

#include "views/common/HelpContexts.h"
#include "views/common/wx/ViewDocument.h"
#include "views/input/forms/PropGridUtils.h"
#include "views/input/forms/wx/MarkupLabel.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Xeb::Forms
{

using namespace Vexal;
using namespace Vexal::Data;

namespace
{

wxString Utf8(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string Text(wxTextCtrl* t)
{
    std::string s = t->GetValue().utf8_string();
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

wxRadioBox* Radio(wxWindow* p, wxWindowID id, const char* title,
                  std::initializer_list<const char*> labels, const char* name)
{
    wxArrayString items;
    for (const char* l : labels)
        items.Add(l);
    auto* r =
        new wxRadioBox(p, id, title, wxDefaultPosition, wxDefaultSize, items, 1, wxRA_SPECIFY_COLS);
    r->SetName(name);
    return r;
}

// The titles page's fields: id, label.
const std::pair<int, const char*> kTitleFields[] = {{1, "Job number"}, {2, "Job title"},
                                                    {3, "Subtitle"},   {4, "Calculation heading"},
                                                    {5, "Initials"},   {6, "Notes"}};
} // namespace

CNewModelWizard::CNewModelWizard(wxWindow* parent, const XebData& model, CUnit& units)
    : m_model(model), m_units(units)
{
    // The help button asks for the page's help (two-step creation: the style first).
    SetExtraStyle(wxWIZARD_EX_HELPBUTTON);
    Create(parent, wxID_ANY, "New Model Wizard");
    SetName("NewModelWizard");
    m_general.Load(model, m_units);
    m_pile = WizardPileSoilPage::DefaultsIn(m_units);
    m_pTitles = new wxWizardPageSimple(this);
    m_pGeneral = new wxWizardPageSimple(this);
    m_pPileSoil = new wxWizardPageSimple(this);
    m_pTitles->SetName("NewModelTitles");
    m_pGeneral->SetName("NewModelGeneralData");
    m_pPileSoil->SetName("NewModelPileSoilData");
    wxWizardPageSimple::Chain(m_pTitles, m_pGeneral);
    wxWizardPageSimple::Chain(m_pGeneral, m_pPileSoil);
    BuildTitles();
    BuildGeneral();
    BuildPileSoil();
    GetPageAreaSizer()->Add(m_pTitles);
    GetPageAreaSizer()->Add(m_pGeneral);
    GetPageAreaSizer()->Add(m_pPileSoil);

    Bind(wxEVT_WIZARD_PAGE_CHANGING,
         [this](wxWizardEvent& e)
         {
             // Leaving forward (Next or Finish) reads the page; a refusal keeps it.
             if (e.GetDirection() && !ReadPage(e.GetPage(), e.GetPage() == m_pPileSoil)) e.Veto();
         });
    Bind(wxEVT_WIZARD_PAGE_CHANGED,
         [this](wxWizardEvent& e)
         {
             if (e.GetPage() == m_pGeneral)
                 SetTitle("New Model Wizard : General Data");
             else if (e.GetPage() == m_pPileSoil)
             {
                 SetTitle("New Model Wizard : Pile and Soil Data");
                 m_bPileShown = true;
                 ShowPileSoilLabels(); // a unit chosen on the titles page shows here
             }
             else
                 SetTitle("New Model Wizard");
         });
    Bind(wxEVT_WIZARD_HELP,
         [this](wxWizardEvent& e) {
             ViewHost().ShowHelp(e.GetPage() == m_pPileSoil ? HelpWizardPileSoil
                                                            : HelpWizardGeneral);
         });
    // F1 on a page's controls: that page's help.
    m_pGeneral->Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(HelpWizardGeneral); });
    m_pPileSoil->Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(HelpWizardPileSoil); });
}

void CNewModelWizard::BuildTitles()
{
    wxWindow* p = m_pTitles;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* titles = new wxStaticBoxSizer(wxVERTICAL, p, "Titles");
    auto* tg = new wxFlexGridSizer(2, 4, 8);
    tg->AddGrowableCol(1);
    for (const auto& [id, label] : kTitleFields)
    {
        tg->Add(new wxStaticText(titles->GetStaticBox(), wxID_ANY, label), 0,
                wxALIGN_CENTER_VERTICAL);
        auto* e = new wxTextCtrl(titles->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                 wxSize(260, -1));
        e->SetName(wxString::Format("title%d", id));
        m_titleEdits[id] = e;
        tg->Add(e, 1, wxEXPAND);
    }
    titles->Add(tg, 1, wxALL | wxEXPAND, 6);
    top->Add(titles, 0, wxEXPAND | wxBOTTOM, 8);

    auto* units = new wxStaticBoxSizer(wxVERTICAL, p, "Units");
    auto* ug = new wxFlexGridSizer(4, 4, 12);
    for (const auto& [dim, name] : UnitsPropGridUtils::Dimensions())
    {
        ug->Add(new wxStaticText(units->GetStaticBox(), wxID_ANY, Utf8(name)), 0,
                wxALIGN_CENTER_VERTICAL);
        auto* c = new wxChoice(units->GetStaticBox(), wxID_ANY);
        c->SetName(wxString::Format("unit%d", dim));
        const auto texts = CUnit::UnitStrings(dim);
        for (const std::string& t : UnitsPropGridUtils::UnitLabels(dim))
            c->Append(Utf8(t));
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == m_units.UnitString(dim)) c->SetSelection(static_cast<int>(i));
        m_unitChoices[dim] = c;
        ug->Add(c);
    }
    units->Add(ug, 0, wxALL, 6);
    top->Add(units, 0, wxEXPAND);
    p->SetSizer(top);
}

void CNewModelWizard::BuildGeneral()
{
    wxWindow* p = m_pGeneral;
    m_pSoil =
        Radio(p, wxID_ANY, "Soil Model",
              {"Elastic-plastic", "Specified P-Y curves", "Generated P-Y curves"}, "soilModel");
    m_pLoadCase = Radio(p, wxID_ANY, "Loadcase", {"Static", "Cyclic"}, "loadCase");
    m_pIncrement = Radio(p, wxID_ANY, "Increment", {"Loads only", "Displacements only", "Both"},
                         "incrementType");
    m_pInput = Radio(p, wxID_ANY, "Input", {"By level", "By node"}, "inputMode");
    m_pAnalysis = Radio(p, wxID_ANY, "Analysis type", {"Standard", "Pushover"}, "analysisType");
    m_pUsePF = new wxCheckBox(p, wxID_ANY, "Use partial factors for soil parameters and loads");
    m_pUsePF->SetName("usePartialFactors");
    auto edit = [p](const char* name)
    {
        auto* e = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
        e->SetName(name);
        return e;
    };
    m_pFactor = edit("factorSoilE");
    m_pIncrements = edit("increments");
    m_pTolerance = edit("tolerance");
    m_pLoad1 = edit("initialLoad1");
    m_pLoad2 = edit("initialLoad2");
    m_pCurve = new wxChoice(p, wxID_ANY);
    m_pCurve->SetName("curveType");
    for (const std::string& t : WizardGeneralPage::CurveTypes())
        m_pCurve->Append(Utf8(t));
    m_pToleranceLabel = new wxStaticText(p, wxID_ANY, "Pushover tolerance:");
    m_pLoadsLabel = new wxStaticText(p, wxID_ANY, "Initial loads:");

    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->Add(new wxStaticText(p, wxID_ANY, "Factor on soil E value:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pFactor);
    grid->Add(new wxStaticText(p, wxID_ANY, "Number of increments:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pIncrements);
    grid->Add(new wxStaticText(p, wxID_ANY, "Pushover curve for specified"), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pCurve);
    grid->Add(m_pToleranceLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pTolerance);
    grid->Add(m_pLoadsLabel, 0, wxALIGN_CENTER_VERTICAL);
    auto* loads = new wxBoxSizer(wxHORIZONTAL);
    loads->Add(m_pLoad1, 0, wxRIGHT, 4);
    loads->Add(m_pLoad2);
    grid->Add(loads);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_pSoil, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(m_pLoadCase, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(m_pIncrement, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_pInput, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(m_pAnalysis, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(m_pUsePF, 0, wxBOTTOM, 8);
    right->Add(grid);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 0, wxRIGHT, 12);
    top->Add(right, 1);
    p->SetSizer(top);

    // The p-y soil models are never chosen here.
    m_pSoil->Enable(1, false);
    m_pSoil->Enable(2, false);
    ShowGeneralValues();
    auto changed = [this](wxEvent& e)
    {
        ReadGeneralChoices();
        ShowGeneralStates();
        e.Skip();
    };
    m_pAnalysis->Bind(wxEVT_RADIOBOX, changed);
    m_pSoil->Bind(wxEVT_RADIOBOX, changed);
    m_pCurve->Bind(wxEVT_CHOICE, changed);
}

void CNewModelWizard::ShowGeneralValues()
{
    const WizardGeneralPage& g = m_general;
    // A value that names no button of its group leaves the group as it is.
    auto select = [](wxRadioBox* group, int button)
    {
        if (button >= 0 && static_cast<unsigned>(button) < group->GetCount())
            group->SetSelection(button);
    };
    select(m_pSoil, g.soilModel);
    select(m_pLoadCase, g.loadCase);
    select(m_pIncrement, g.incrementType);
    m_pInput->SetSelection(g.inputMode == ToStored(PileInput::ByNode) ? 1 : 0);
    m_pAnalysis->SetSelection(g.analysisType == ToStored(AnalysisType::Pushover) ? 1 : 0);
    m_pUsePF->SetValue(g.usePartialFactors != 0);
    m_pCurve->SetSelection(g.curveType == ToStored(PushoverCurveType::Displacements) ? 1 : 0);
    const auto t = g.ToTexts();
    m_pFactor->ChangeValue(Utf8(t.factorSoilE));
    m_pIncrements->ChangeValue(Utf8(t.increments));
    m_pTolerance->ChangeValue(Utf8(t.tolerance));
    m_pLoad1->ChangeValue(Utf8(t.initialLoad1));
    m_pLoad2->ChangeValue(Utf8(t.initialLoad2));
    // Each value whole in its field, never cut to a different number.
    for (wxTextCtrl* e : {m_pFactor, m_pIncrements, m_pTolerance, m_pLoad1, m_pLoad2})
        e->SetMinSize(wxSize(std::max(90, e->GetTextExtent(e->GetValue()).x + 24), -1));
    if (m_pGeneral->GetSizer()) m_pGeneral->Layout();
    m_pToleranceLabel->SetLabel(Utf8(WizardGeneralPage::ToleranceLabel(m_units)));
    m_pLoadsLabel->SetLabel(Utf8(WizardGeneralPage::InitialLoadsLabel(m_units)));
    ShowGeneralStates();
}

void CNewModelWizard::ReadGeneralChoices()
{
    WizardGeneralPage& g = m_general;
    g.soilModel = m_pSoil->GetSelection();
    g.loadCase = m_pLoadCase->GetSelection();
    g.incrementType = m_pIncrement->GetSelection();
    g.inputMode = m_pInput->GetSelection();
    g.analysisType = m_pAnalysis->GetSelection();
    g.usePartialFactors = m_pUsePF->GetValue() ? 1 : 0;
    g.curveType = std::max(0, m_pCurve->GetSelection());
}

void CNewModelWizard::ShowGeneralStates()
{
    m_general.UpdateControls();
    const auto& s = m_general.states;
    m_pSoil->Enable(1, s.specifiedPY);
    m_pSoil->Enable(2, s.generatedPY);
    m_pFactor->Enable(s.factorSoilE);
    m_pLoadCase->Enable(s.loadCase);
    m_pCurve->Enable(s.curveList);
    m_pTolerance->Enable(s.tolerance);
    m_pLoad1->Enable(s.initialLoads);
    m_pLoad2->Enable(s.initialLoads);
}

void CNewModelWizard::BuildPileSoil()
{
    wxWindow* p = m_pPileSoil;
    auto group = [p](const char* title) { return new wxStaticBoxSizer(wxVERTICAL, p, title); };
    struct Group
    {
        const char* title;
        std::vector<int> edits;
    };
    const Group groups[] = {
        {"Pile Properties", {1159, 1160, 1161, 1162}},
        {"Applied Load and Soil Displacement", {1174, 1175, 1176, 1177}},
        {"Soil Properties", {1164, 1165, 1166, 1167, 1168, 1169, 1170}},
        {"Ground Water Data", {1171, 1173}},
        {"Node Generation Control Parameters", {1163, 1199}},
    };
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    int g = 0;
    for (const Group& grp : groups)
    {
        auto* box = group(grp.title);
        wxWindow* b = box->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        if (std::string(grp.title) == "Ground Water Data")
        {
            m_pNoWater =
                new wxCheckBox(b, WizardPileSoilPage::CheckNoGroundwater, "No groundwater present");
            m_pNoWater->SetName("noGroundwater");
            box->Add(m_pNoWater, 0, wxALL, 4);
        }
        for (int id : grp.edits)
        {
            const WizardPileSoilPage::Field* field = nullptr;
            for (const auto& f : WizardPileSoilPage::Fields())
                if (f.edit == id) field = &f;
            wxWindow* label = nullptr;
            if (field->label == WizardPileSoilPage::LabelKq ||
                field->label == WizardPileSoilPage::LabelKc)
                label = new CMarkupLabel(b, field->label, "k");
            else
                label = new wxStaticText(b, field->label, field->name);
            m_pileLabels[field->label] = label;
            grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
            auto* e = new wxTextCtrl(b, id, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
            // Wide enough for a converted value with its exponent and sign.
            e->SetMinSize(wxSize(std::max(90, e->GetTextExtent("-8.888e+88").x + 20), -1));
            e->SetName(wxString::Format("edit%d", id));
            m_pileEdits[id] = e;
            grid->Add(e);
        }
        box->Add(grid, 0, wxALL, 4);
        (g++ < 2 ? left : right)->Add(box, 0, wxEXPAND | wxBOTTOM, 6);
    }
    columns->Add(left, 0, wxRIGHT, 10);
    columns->Add(right, 0);
    p->SetSizer(columns);

    ShowPileSoilValues();
    m_pNoWater->Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&)
        {
            m_pile.noGroundwater = m_pNoWater->GetValue();
            PileSoilEdit(WizardPileSoilPage::EditWaterLevel)->Enable(m_pile.WaterEditsEnabled());
            PileSoilEdit(WizardPileSoilPage::EditWaterUnitWeight)
                ->Enable(m_pile.WaterEditsEnabled());
        });
    ShowPileSoilLabels();
}

void CNewModelWizard::ShowPileSoilLabels()
{
    for (const auto& [id, text] : WizardPileSoilPage::Labels(m_units))
    {
        wxWindow* w = PileSoilLabel(id);
        if (auto* m = dynamic_cast<CMarkupLabel*>(w))
            m->SetMarkup(text);
        else if (w)
            w->SetLabel(Utf8(text));
    }
    m_pPileSoil->Layout();
}

wxTextCtrl* CNewModelWizard::PileSoilEdit(int id) const
{
    const auto it = m_pileEdits.find(id);
    return it == m_pileEdits.end() ? nullptr : it->second;
}

wxWindow* CNewModelWizard::PileSoilLabel(int id) const
{
    const auto it = m_pileLabels.find(id);
    return it == m_pileLabels.end() ? nullptr : it->second;
}

void CNewModelWizard::ShowPileSoilValues()
{
    for (const auto& [id, text] : m_pile.ToTexts())
        if (auto* e = PileSoilEdit(id)) e->ChangeValue(Utf8(text));
    m_pNoWater->SetValue(m_pile.noGroundwater);
}

wxChoice* CNewModelWizard::UnitChoice(int dimension) const
{
    const auto it = m_unitChoices.find(dimension);
    return it == m_unitChoices.end() ? nullptr : it->second;
}

bool CNewModelWizard::Warn(const std::string& text)
{
    wxMessageBox(Utf8(text), "New Model Wizard", wxOK | wxICON_EXCLAMATION, this);
    return false;
}

bool CNewModelWizard::ReadPage(wxWizardPage* page, bool finishing)
{
    if (page == m_pTitles)
    {
        auto title = [this](int id) { return m_titleEdits[id]->GetValue().utf8_string(); };
        m_titles = {title(2), title(3), title(4), title(1), title(5), title(6)};
        for (const auto& [dim, choice] : m_unitChoices)
        {
            const auto texts = CUnit::UnitStrings(dim);
            const int i = choice->GetSelection();
            if (i >= 0 && i < static_cast<int>(texts.size())) m_units.SetUnitString(dim, texts[i]);
        }
        // The general data page shows its values in these units from now on: loaded in
        // them before it is first shown.
        if (!m_bGeneralShown)
        {
            m_general.Load(m_model, m_units);
            ShowGeneralValues();
            m_bGeneralShown = true;
        }
        m_pToleranceLabel->SetLabel(Utf8(WizardGeneralPage::ToleranceLabel(m_units)));
        m_pLoadsLabel->SetLabel(Utf8(WizardGeneralPage::InitialLoadsLabel(m_units)));
        // The pile and soil page offers its values in these units too, until it shows.
        if (!m_bPileShown)
        {
            const bool noWater = m_pile.noGroundwater;
            m_pile = WizardPileSoilPage::DefaultsIn(m_units);
            m_pile.noGroundwater = noWater;
            ShowPileSoilValues();
        }
        return true;
    }
    if (page == m_pGeneral)
    {
        ReadGeneralChoices();
        WizardGeneralPage::Texts t{Text(m_pFactor), Text(m_pIncrements), Text(m_pTolerance),
                                   Text(m_pLoad1), Text(m_pLoad2)};
        if (auto msg = m_general.FromTexts(t, m_units)) return Warn(*msg);
        return true;
    }
    if (page == m_pPileSoil)
    {
        std::map<int, std::string> texts;
        for (const auto& [id, e] : m_pileEdits)
            texts[id] = Text(e);
        m_pile.noGroundwater = m_pNoWater->GetValue();
        WizardPileSoilPage read = m_pile;
        if (auto msg = read.FromTexts(texts, m_units)) return Warn(*msg);
        if (finishing)
        {
            if (auto msg = read.Check()) return Warn(*msg);
            if (auto msg = read.CheckNodes(m_units)) return Warn(*msg);
        }
        m_pile = read;
        return true;
    }
    return true;
}

std::optional<CNewModelAnswers> CNewModelWizard::Run()
{
    if (!RunWizard(m_pTitles)) return std::nullopt;
    return MakeNewModelAnswers(m_titles, m_general, m_pile);
}

std::optional<CNewModelAnswers> RunNewModelWizard(wxWindow* parent, const XebData& model,
                                                  CUnit& units)
{
    CUnit edited = units;
    CNewModelWizard wizard(parent, model, edited);
    auto answers = wizard.Run();
    if (answers) units = edited; // the units chosen become the model's
    return answers;
}

} // namespace Xeb::Forms

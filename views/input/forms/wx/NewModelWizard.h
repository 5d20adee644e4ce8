#pragma once
// The new-model wizard: the titles-and-units page, "New Model Wizard : General Data" and
// "New Model Wizard : Pile and Soil Data". It only collects values; the document makes
// the model of its answers.

#include "views/input/forms/NewModelWizardPages.h"

#include <wx/wizard.h>

#include <map>
#include <optional>

class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

namespace Xeb::Forms
{

class CMarkupLabel;

class CNewModelWizard : public wxWizard
{
public:
    // model: the new model whose values the general data page shows; units: the unit set
    // the titles page edits (the new model's).
    CNewModelWizard(wxWindow* parent, const Vexal::Data::XebData& model, Vexal::Data::CUnit& units);

    // Runs the wizard; the answers on Finish, nothing on Cancel.
    std::optional<CNewModelAnswers> Run();

    wxWizardPageSimple* TitlesPage() const { return m_pTitles; }
    wxWizardPageSimple* GeneralPage() const { return m_pGeneral; }
    wxWizardPageSimple* PileSoilPage() const { return m_pPileSoil; }
    WizardGeneralPage& General() { return m_general; }
    WizardPileSoilPage& PileSoil() { return m_pile; }
    // The current page's controls into its values; false (with a message) when one is no
    // number or, on the last page, when the values make no pile.
    bool ReadPage(wxWizardPage* page, bool finishing);
    // The controls the pages switch from their values.
    void ShowGeneralStates();
    void ShowPileSoilLabels();
    wxTextCtrl* PileSoilEdit(int id) const;
    wxWindow* PileSoilLabel(int id) const;
    wxCheckBox* NoGroundwater() const { return m_pNoWater; }
    wxRadioBox* Analysis() const { return m_pAnalysis; }
    wxChoice* CurveList() const { return m_pCurve; }
    wxTextCtrl* Tolerance() const { return m_pTolerance; }
    wxRadioBox* SoilModel() const { return m_pSoil; }
    wxChoice* UnitChoice(int dimension) const;

private:
    void BuildTitles();
    void BuildGeneral();
    void BuildPileSoil();
    void ShowGeneralValues();
    void ShowPileSoilValues();
    void ReadGeneralChoices();
    bool Warn(const std::string& text);

    const Vexal::Data::XebData& m_model;
    Vexal::Data::CUnit& m_units;
    // Whether the general data page has shown its values (in the units of the first page).
    bool m_bGeneralShown = false;
    // Whether the pile and soil page has shown (until then its values follow the units
    // chosen on the first page).
    bool m_bPileShown = false;
    WizardTitles m_titles;
    WizardGeneralPage m_general;
    WizardPileSoilPage m_pile;
    wxWizardPageSimple* m_pTitles = nullptr;
    wxWizardPageSimple* m_pGeneral = nullptr;
    wxWizardPageSimple* m_pPileSoil = nullptr;
    // Titles page.
    std::map<int, wxTextCtrl*> m_titleEdits;
    std::map<int, wxChoice*> m_unitChoices;
    // General data page.
    wxRadioBox* m_pSoil = nullptr;
    wxRadioBox* m_pLoadCase = nullptr;
    wxRadioBox* m_pIncrement = nullptr;
    wxRadioBox* m_pInput = nullptr;
    wxRadioBox* m_pAnalysis = nullptr;
    wxCheckBox* m_pUsePF = nullptr;
    wxChoice* m_pCurve = nullptr;
    wxTextCtrl* m_pFactor = nullptr;
    wxTextCtrl* m_pIncrements = nullptr;
    wxTextCtrl* m_pTolerance = nullptr;
    wxTextCtrl* m_pLoad1 = nullptr;
    wxTextCtrl* m_pLoad2 = nullptr;
    wxStaticText* m_pToleranceLabel = nullptr;
    wxStaticText* m_pLoadsLabel = nullptr;
    // Pile and soil page.
    std::map<int, wxTextCtrl*> m_pileEdits;
    std::map<int, wxWindow*> m_pileLabels;
    wxCheckBox* m_pNoWater = nullptr;
};

// Runs the wizard over the main window; the answers, or nothing when cancelled.
std::optional<CNewModelAnswers>
RunNewModelWizard(wxWindow* parent, const Vexal::Data::XebData& model, Vexal::Data::CUnit& units);

} // namespace Xeb::Forms

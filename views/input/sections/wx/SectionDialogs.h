#pragma once
// The section dialogs: the composition dialog (the section wizard of the section table),
// the concrete attributes dialog, the template reinforcement sheet and the shape page.
// Each is a thin window over the rules of views/input/sections; controls carry the ids
// below, so that the windows can be driven by id.

#include "views/input/sections/ConcAttribController.h"
#include "views/input/sections/SecCompController.h"
#include "views/input/sections/ShapePage.h"

#include <wx/dialog.h>

#include <memory>

class wxChoice;
class wxListBox;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxCheckBox;
class wxSpinCtrl;

namespace Xeb::Sections
{

// Control ids of the dialogs.
enum SectionDialogIds
{
    IdComponentAttributes = 17133,
    IdDescription = 17134,
    IdShapePage = 17135,
    IdTemplate = 17136,
    IdDelete = 17137,
    IdDeleteTemplate = 17138,
    IdMaterial = 17140,
    IdGrade,
    IdCover,
    IdLinkBar,
    IdBarLines,
    IdNewLine,
    IdAddLine,
    IdPosition,
    IdShape,
    IdDim1,
    IdDim2,
    IdDim3,
    IdUseTemplate,
    IdNumBars,
    IdArrangement,
    IdBar,
    IdFaceBar,
    IdPerBundle,
    IdLayers,
    IdDim4,
    IdDim5,
    IdFamily,
    IdProfile,
    IdAxis,
    IdProperties,
    IdSectionProperties,
};

// A drawing of a section component: outline, link loops and bars.
class COutlinePanel;

class CSecCompDialog : public wxDialog
{
public:
    CSecCompDialog(wxWindow* parent, SecCompSetup& setup);
    CSecCompController& Controller() { return m_ctl; }

private:
    bool TransferDataFromWindow() override;
    void OnDescription(wxCommandEvent&);
    void OnMaterial(wxCommandEvent&);
    void OnGrade(wxCommandEvent&);
    void OnAttributes(wxCommandEvent&);
    void OnShapePage(wxCommandEvent&);
    void FillGrades();
    void EnableDisable();
    void Redraw();

    CSecCompController m_ctl;
    wxChoice* m_pMaterial = nullptr;
    wxChoice* m_pGrade = nullptr;
    wxTextCtrl* m_pDesc = nullptr;
    wxStaticText* m_pStatus = nullptr;
    wxStaticText* m_pSectionProperties = nullptr;
    COutlinePanel* m_pDrawing = nullptr;
    std::vector<int> m_gradeNumbers;
};

class CConcAttribDialog : public wxDialog
{
public:
    CConcAttribDialog(wxWindow* parent, const SecCompSetup& setup, bool noTemplateDelete);
    CConcAttribController& Controller() { return m_ctl; }

private:
    bool TransferDataFromWindow() override;
    void OnAddLine(wxCommandEvent&);
    void OnDelete(wxCommandEvent&);
    void OnTemplate(wxCommandEvent&);
    void OnOk(wxCommandEvent&);
    void FillLines();
    void Redraw();

    CConcAttribController m_ctl;
    wxTextCtrl* m_pCover = nullptr;
    wxTextCtrl* m_pLinkBar = nullptr;
    wxChoice* m_pGrade = nullptr;
    wxListBox* m_pLines = nullptr;
    wxTextCtrl* m_pNewLine = nullptr;
    wxSlider* m_pPosition = nullptr;
    COutlinePanel* m_pDrawing = nullptr;
    std::vector<int> m_gradeNumbers;
};

// "Template Reinforcement": the column template of a component.
class CTemplateSheet : public wxDialog
{
public:
    CTemplateSheet(wxWindow* parent, const Vexal::Data::CSection& section, int index,
                   const Vexal::Util::CBarHelper& bars, double lengthFactor);
    const Vexal::Data::CSection& Section() const { return m_section; }

private:
    bool TransferDataFromWindow() override;
    void EnableDisable();
    double BarOf(wxChoice* c, bool allowNone) const;

    Vexal::Data::CSection m_section;
    int m_nIndex;
    const Vexal::Util::CBarHelper& m_bars;
    double m_dFactor;
    TemplateValues m_values;
    wxCheckBox* m_pUse = nullptr;
    wxSpinCtrl* m_pNum = nullptr;
    wxSpinCtrl* m_pArrangement = nullptr;
    wxChoice* m_pBar = nullptr;
    wxChoice* m_pFaceBar = nullptr;
    wxSpinCtrl* m_pPerBundle = nullptr;
    wxSpinCtrl* m_pLayers = nullptr;
    wxChoice* m_pLinkBar = nullptr;
};

// "Section Wizard": a shape and its dimensions, or a profile of the steel catalogue with the
// axis it bends about, written as a description.
class CShapePage : public wxDialog
{
public:
    CShapePage(wxWindow* parent, const std::string& description, const Vexal::Data::CUnit& units);
    const std::string& Description() const { return m_sDesc; }
    // Whether the description is a profile of the steel catalogue.
    bool FromCatalogue() const { return m_bCatalogue; }

private:
    bool TransferDataFromWindow() override;
    void ShowDimensions();
    void FillProfiles(const Vexal::Data::CSteelProfile* select);
    CatalogueChoice Choice() const;
    void Preview();
    void FitSummary();

    Vexal::Data::CUnit m_units;
    double m_dFactor;
    std::string m_sDesc;
    bool m_bCatalogue = false;
    wxChoice* m_pShape = nullptr;
    wxStaticText* m_pLabels[kMaxShapeDims] = {};
    wxTextCtrl* m_pDims[kMaxShapeDims] = {};
    wxStaticText* m_pUnits[kMaxShapeDims] = {};
    wxWindow* m_pCatalogue = nullptr;
    wxChoice* m_pFamily = nullptr;
    wxChoice* m_pProfile = nullptr;
    wxChoice* m_pAxis = nullptr;
    wxStaticText* m_pProperties = nullptr;
    COutlinePanel* m_pDrawing = nullptr;
    std::vector<const Vexal::Data::CSteelProfile*> m_profiles;
};

// The composition dialog behind the section wizard.
class CWxSecCompDialog : public ISecCompDialog
{
public:
    bool DoModal(SecCompSetup& setup) override;
};

// Makes the section tables of the program use the wizard with these dialogs.
void InstallSectionWizard();

} // namespace Xeb::Sections

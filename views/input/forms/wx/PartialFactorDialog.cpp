#include "views/input/forms/wx/PartialFactorDialog.h"

#include "views/input/forms/wx/MarkupLabel.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Xeb::Forms
{

using Field = PartialFactorSets::Field;

CPartialFactorDialog::CPartialFactorDialog(wxWindow* parent, const std::string& documentTitle,
                                           std::vector<Vexal::Data::RuzXebPartialFactor>& library,
                                           int selected)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(documentTitle + " : Partial Factors")),
      m_sets(library)
{
    SetName("PartialFactors");
    m_sets.SetSelectedIndex(selected);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(new wxStaticText(this, wxID_ANY, "Select standard factors:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_pList = new wxComboBox(this, IdSetList, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
    for (const std::string& name : m_sets.Names())
        m_pList->Append(wxString::FromUTF8(name));
    m_pList->SetSelection(m_sets.SelectedIndex());
    listRow->Add(m_pList, 1, wxEXPAND);
    top->Add(listRow, 0, wxALL | wxEXPAND, 10);

    auto edit = [this](wxWindow* parent, Field f)
    {
        auto* e = new wxTextCtrl(parent, kEditIds[static_cast<size_t>(f)], wxEmptyString,
                                 wxDefaultPosition, wxSize(90, -1));
        m_edits[static_cast<size_t>(f)] = e;
        return e;
    };

    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    auto* loads = new wxStaticBoxSizer(wxVERTICAL, this, "External loads");
    wxWindow* lb = loads->GetStaticBox();
    auto* lg = new wxFlexGridSizer(3, 6, 10);
    lg->AddSpacer(0);
    lg->Add(new wxStaticText(lb, wxID_ANY, "Disturbing"));
    lg->Add(new wxStaticText(lb, wxID_ANY, "Restoring"));
    lg->Add(new wxStaticText(lb, wxID_ANY, "Variable"), 0, wxALIGN_CENTER_VERTICAL);
    lg->Add(edit(lb, PartialFactorSets::VariableDisturbing));
    lg->Add(edit(lb, PartialFactorSets::VariableRestoring));
    lg->Add(new wxStaticText(lb, wxID_ANY, "Permanent"), 0, wxALIGN_CENTER_VERTICAL);
    lg->Add(edit(lb, PartialFactorSets::PermanentDisturbing));
    lg->Add(edit(lb, PartialFactorSets::PermanentRestoring));
    loads->Add(lg, 0, wxALL, 8);
    groups->Add(loads, 0, wxRIGHT | wxEXPAND, 10);

    auto* soil = new wxStaticBoxSizer(wxVERTICAL, this, "Soil factors");
    wxWindow* sb = soil->GetStaticBox();
    auto* sg = new wxFlexGridSizer(2, 6, 10);
    const struct
    {
        Field field;
        int label;
        const char* markup;
    } soilRows[] = {
        {PartialFactorSets::UnitWeight, 1222, "Unit weight (\u03B3)"},
        {PartialFactorSets::DrainedCohesion, 1223, "Drained cohesion (\u03B3<sub>c'</sub>)"},
        {PartialFactorSets::UndrainedCohesion, 1224, "Undrained cohesion (\u03B3<sub>c</sub>)"},
        {PartialFactorSets::FrictionAngle, 1225, "Friction angle(\u03B3<sub>\u03C6</sub>)"},
    };
    for (const auto& r : soilRows)
    {
        sg->Add(new CMarkupLabel(sb, r.label, r.markup), 0, wxALIGN_CENTER_VERTICAL);
        sg->Add(edit(sb, r.field));
    }
    soil->Add(sg, 0, wxALL, 8);
    groups->Add(soil, 0, wxEXPAND);
    top->Add(groups, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* modify = new wxButton(this, IdModify, "Modify");
    buttons->Add(modify, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IdAdd, "Add"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, IdApply, "Apply"));
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
    modify->SetDefault();
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);

    Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { DoSelect(m_pList->GetSelection()); }, IdSetList);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); }, IdAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DoModify(); }, IdModify);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DoApply(); }, IdApply);
    ShowFields();
}

void CPartialFactorDialog::ShowFields()
{
    for (int f = 0; f < PartialFactorSets::FieldCount; ++f)
        m_edits[static_cast<size_t>(f)]->ChangeValue(wxString::FromUTF8(m_sets.FieldText(f)));
}

bool CPartialFactorDialog::ReadFields()
{
    PartialFactorSets::Texts texts;
    for (int f = 0; f < PartialFactorSets::FieldCount; ++f)
    {
        std::string t = m_edits[static_cast<size_t>(f)]->GetValue().utf8_string();
        t.erase(0, t.find_first_not_of(" \t"));
        t.erase(t.find_last_not_of(" \t") + 1);
        texts[static_cast<size_t>(f)] = t;
    }
    if (const auto bad = m_sets.ReadFields(texts))
    {
        wxMessageBox(PartialFactorSets::kNotANumber, "Partial factors", wxOK | wxICON_EXCLAMATION,
                     this);
        wxTextCtrl* e = m_edits[static_cast<size_t>(*bad)];
        e->SetFocus();
        e->SelectAll();
        return false;
    }
    return true;
}

void CPartialFactorDialog::DoSelect(int index)
{
    m_sets.Select(index);
    ShowFields();
}

void CPartialFactorDialog::DoAdd()
{
    if (!ReadFields()) return;
    const std::string name = m_sets.Add(m_pList->GetValue().utf8_string());
    m_pList->Append(wxString::FromUTF8(name));
    m_pList->SetSelection(m_sets.SelectedIndex());
}

void CPartialFactorDialog::DoModify()
{
    if (!ReadFields()) return;
    if (!m_sets.Modify(m_pList->GetSelection(), m_pList->GetValue().utf8_string()))
        wxMessageBox(wxString::FromUTF8(PartialFactorSets::kRefusal), "Partial factors",
                     wxOK | wxICON_EXCLAMATION, this);
}

void CPartialFactorDialog::DoApply()
{
    if (!ReadFields()) return;
    if (!m_sets.SetToApply())
    {
        wxMessageBox(PartialFactorSets::kNotStored, "Partial factors", wxOK | wxICON_EXCLAMATION,
                     this);
        return;
    }
    EndModal(wxID_OK);
}

} // namespace Xeb::Forms

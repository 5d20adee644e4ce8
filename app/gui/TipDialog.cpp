#include "app/gui/TipDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace Xeb
{

CTipDialog::CTipDialog(wxWindow* parent, const std::vector<std::string>& recentFiles)
    : wxDialog(parent, wxID_ANY, "Xeb"), m_vRecent(recentFiles)
{
    auto* s = new wxBoxSizer(wxVERTICAL);
    m_pNew = new wxRadioButton(this, wxID_ANY, "Create a &new model", wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    m_pOpen = new wxRadioButton(this, wxID_ANY, "&Open an existing model");
    m_pRecent = new wxRadioButton(this, wxID_ANY, "Open a &recent model:");
    m_pList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(420, 90));
    for (const auto& f : m_vRecent)
        m_pList->Append(wxString::FromUTF8(f));
    if (!m_vRecent.empty())
    {
        m_pList->SetSelection(0);
        m_pRecent->SetValue(true);
    }
    else
    {
        m_pRecent->Disable();
        m_pList->Disable();
        m_pNew->SetValue(true);
    }
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_pRecent->SetValue(true); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    m_pShow = new wxCheckBox(this, wxID_ANY, "&Show this dialog at start");
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_pNew, m_pOpen, m_pRecent, m_pList})
        s->Add(w, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 8);
    s->Add(m_pShow, 0, wxALL, 8);
    s->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(s);
    CentreOnParent();
    // The keyboard starts on the choice the dialog shows: in the recent files' list (Down
    // moves to the next file, Enter opens it), else on the chosen button (the arrows move
    // the choice along the buttons).
    wxWindow* first = m_vRecent.empty() ? static_cast<wxWindow*>(m_pNew) : m_pList;
    Bind(wxEVT_INIT_DIALOG,
         [first](wxInitDialogEvent& e)
         {
             e.Skip();
             first->SetFocus();
         });
}

CTipDialog::Choice CTipDialog::GetChoice() const
{
    if (m_pNew->GetValue()) return ChoiceNew;
    if (m_pOpen->GetValue()) return ChoiceOpen;
    return ChoiceRecent;
}

std::string CTipDialog::RecentPath() const
{
    int i = m_pList->GetSelection();
    if (i == wxNOT_FOUND || static_cast<size_t>(i) >= m_vRecent.size()) return {};
    return m_vRecent[static_cast<size_t>(i)];
}

} // namespace Xeb

#pragma once
// The start-up dialog: a new model, an existing one, or one of the recent files, and
// whether to show the dialog at the next start.

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>

#include <string>
#include <vector>

namespace Xeb
{

class CTipDialog : public wxDialog
{
public:
    enum Choice
    {
        ChoiceNew = 0,
        ChoiceOpen = 1,
        ChoiceRecent = 2
    };
    CTipDialog(wxWindow* parent, const std::vector<std::string>& recentFiles);

    void SetShowAtStart(bool show) { m_pShow->SetValue(show); }
    bool ShowAtStart() const { return m_pShow->GetValue(); }
    Choice GetChoice() const;
    // The recent file chosen ("" when none).
    std::string RecentPath() const;

private:
    wxRadioButton* m_pNew;
    wxRadioButton* m_pOpen;
    wxRadioButton* m_pRecent;
    wxListBox* m_pList;
    wxCheckBox* m_pShow;
    std::vector<std::string> m_vRecent;
};

} // namespace Xeb

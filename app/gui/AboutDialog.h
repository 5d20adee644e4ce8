#pragma once
// The About box: the program's version and the version of each of its modules.

#include <wx/dialog.h>

class wxTextCtrl;

namespace Xeb
{

class CAboutDialog : public wxDialog
{
public:
    explicit CAboutDialog(wxWindow* parent);
    // The component list as shown, one module per line.
    wxString Components() const;

private:
    wxTextCtrl* m_pComponents = nullptr;
};

} // namespace Xeb

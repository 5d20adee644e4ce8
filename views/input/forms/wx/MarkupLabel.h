#pragma once
// A static label that draws its mark-up: subscripts and superscripts in a smaller font
// below and above the line ("Drained cohesion (γ<sub>c'</sub>)").

#include <wx/control.h>

#include <string>

namespace Xeb::Forms
{

class CMarkupLabel : public wxControl
{
public:
    CMarkupLabel(wxWindow* parent, wxWindowID id, const std::string& markup);
    void SetMarkup(const std::string& markup);
    const std::string& Markup() const { return m_sMarkup; }
    // A label: Tab passes it by, as it passes every static text.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent&);
    std::string m_sMarkup;
};

} // namespace Xeb::Forms

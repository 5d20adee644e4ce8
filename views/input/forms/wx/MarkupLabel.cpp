#include "views/input/forms/wx/MarkupLabel.h"

#include "views/input/forms/MarkupText.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace Xeb::Forms
{

namespace
{
// Draws (or, with draw false, only measures) the runs from x; the size they take.
wxSize Lay(wxDC& dc, const wxFont& font, const std::string& markup, bool draw)
{
    wxFont small = font;
    small.SetFractionalPointSize(font.GetFractionalPointSize() * 0.75);
    dc.SetFont(font);
    const int lineHeight = dc.GetCharHeight();
    const int shift = lineHeight / 3;
    int x = 0;
    for (const MarkupRun& r : MarkupRuns(markup))
    {
        const wxString text = wxString::FromUTF8(r.text);
        dc.SetFont(r.kind == MarkupRun::Plain ? font : small);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        const int y = r.kind == MarkupRun::Sub ? shift : r.kind == MarkupRun::Sup ? -shift / 2 : 0;
        if (draw) dc.DrawText(text, x, y + shift / 2);
        x += w;
    }
    return wxSize(x, lineHeight + shift);
}
} // namespace

CMarkupLabel::CMarkupLabel(wxWindow* parent, wxWindowID id, const std::string& markup)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), m_sMarkup(markup)
{
    SetLabel(wxString::FromUTF8(MarkupPlainText(markup)));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMarkupLabel::OnPaint, this);
    SetInitialSize(DoGetBestClientSize());
}

void CMarkupLabel::SetMarkup(const std::string& markup)
{
    m_sMarkup = markup;
    SetLabel(wxString::FromUTF8(MarkupPlainText(markup)));
    InvalidateBestSize();
    SetInitialSize(DoGetBestClientSize());
    Refresh();
}

wxSize CMarkupLabel::DoGetBestClientSize() const
{
    wxClientDC dc(const_cast<CMarkupLabel*>(this));
    return Lay(dc, GetFont(), m_sMarkup, false);
}

void CMarkupLabel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour()
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    Lay(dc, GetFont(), m_sMarkup, true);
}

} // namespace Xeb::Forms

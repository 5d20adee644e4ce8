#include "views/common/wx/PreviewWindow.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/stopwatch.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>

namespace Xeb
{

namespace
{
// The preview's page, where its keys act (zoom with + and -, Enter prints).
wxWindow* PreviewCanvas(wxPreviewFrame& frame)
{
    for (wxWindow* child : frame.GetChildren())
        if (dynamic_cast<wxPreviewCanvas*>(child)) return child;
    return nullptr;
}
} // namespace

void CloseOnEscape(wxTopLevelWindow& window)
{
    window.Bind(wxEVT_CHAR_HOOK,
                [&window](wxKeyEvent& e)
                {
                    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers())
                        window.Close();
                    else
                        e.Skip();
                });
}

void KeepSizeWhenShown(wxTopLevelWindow& window, wxSize size)
{
    // While the window manager settles a window it may hand it a size of its own (the
    // least its controls need); in its first moments the window takes its size back.
    auto since = std::make_shared<wxStopWatch>();
    wxWeakRef<wxTopLevelWindow> target = &window;
    window.Bind(wxEVT_SIZE,
                [target, size, since](wxSizeEvent& e)
                {
                    e.Skip();
                    const wxSize now = e.GetSize();
                    if (since->Time() > 3000 ||
                        (now.x >= size.x * 9 / 10 && now.y >= size.y * 9 / 10))
                        return;
                    wxTheApp->CallAfter(
                        [target, size]
                        {
                            if (target && !target->IsBeingDeleted() && !target->IsMaximized())
                                target->SetSize(size);
                        });
                });
}

bool ShowPreviewWindow(wxPrintPreview* preview, const wxString& title, const wxString& name,
                       wxSize size)
{
    if (!preview) return false;
    if (!preview->IsOk())
    {
        delete preview;
        return false;
    }
    auto* top = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame);
    // Never larger than the screen it opens on.
    const int display = top ? wxDisplay::GetFromWindow(top) : wxNOT_FOUND;
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    size = wxSize(std::min(size.x, area.width), std::min(size.y, area.height));
    auto* frame = new wxPreviewFrame(preview, top, title, wxDefaultPosition, size,
                                     wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, name);
    frame->Initialize();
    // The controls' layout leaves the window as it was made.
    frame->SetSize(size);
    KeepSizeWhenShown(*frame, size);
    // Escape closes; PageDown and PageUp turn the pages wherever the keyboard is in it.
    frame->Bind(wxEVT_CHAR_HOOK,
                [frame](wxKeyEvent& e)
                {
                    const int key = e.GetKeyCode();
                    wxPreviewControlBar* bar = frame->GetControlBar();
                    if (e.HasAnyModifiers())
                        e.Skip();
                    else if (key == WXK_ESCAPE)
                        frame->Close();
                    else if (bar && (key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN))
                        bar->OnNext();
                    else if (bar && (key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP))
                        bar->OnPrevious();
                    else
                        e.Skip();
                });
    frame->Show();
    frame->Raise();
    // The keyboard to the page once the window is on the screen (the main window, disabled
    // while the preview shows, would keep it otherwise).
    wxWeakRef<wxPreviewFrame> shown = frame;
    wxTheApp->CallAfter(
        [shown]
        {
            if (!shown || shown->IsBeingDeleted()) return;
            shown->Raise();
            if (wxWindow* canvas = PreviewCanvas(*shown))
                canvas->SetFocus();
            else
                shown->SetFocus();
        });
    return true;
}

} // namespace Xeb

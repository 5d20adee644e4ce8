#pragma once
// The print previews' window (the pictures, the report, the manual) and the keys every
// window of the program's own over the main window answers: whole at each opening, the
// keyboard in it, PageUp and PageDown for its pages, Escape to close it.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxPrintPreview;
class wxTopLevelWindow;

namespace Xeb
{

// Shows preview (the window owns it from now on) in a window titled title and named
// name, of the given size (at most the screen's work area), over the main window and with
// the keyboard. False, with the preview deleted, when it has nothing to show.
bool ShowPreviewWindow(wxPrintPreview* preview, const wxString& title, const wxString& name,
                       wxSize size);

// Escape closes window (a help viewer, a preview), as its close button does.
void CloseOnEscape(wxTopLevelWindow& window);

// Gives window its size again once it is on the screen when the window manager showed it
// smaller (a window opened again after one of its kind was closed); size is what it was
// made with.
void KeepSizeWhenShown(wxTopLevelWindow& window, wxSize size);

} // namespace Xeb

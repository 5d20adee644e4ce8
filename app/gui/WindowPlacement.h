#pragma once
// Where the program's windows come up: a window keeps the place it asked for whatever
// the window manager first does with it, and every dialog and secondary window opens
// centred on the window it belongs to (the main window, or the dialog that opened it).

#include <wx/gdicmn.h>

#include <functional>

class wxTopLevelWindow;

namespace Xeb
{

// The toolkit holds a new window back until the window manager has told it the size of
// the window's frame, and the window then comes up without the place it asked for: the
// window manager puts it in the top left corner. When the window has just come on the
// screen somewhere else than where(), it moves there; a move by the user later stays.
// showing: the window is being shown already (its show event has passed).
void PlaceOnceShown(wxTopLevelWindow& window, std::function<wxPoint()> where, bool showing = false);

// Runs then once, when window has shown and placed() says it stands where it belongs, or,
// should it never do so (a window manager that keeps it elsewhere), a moment after it
// showed.
void WhenPlaced(wxTopLevelWindow& window, std::function<bool()> placed, std::function<void()> then);

// From now on each dialog and secondary top-level window, when it first shows, is
// centred on its owner (the top-level window of its parent, else the main window) and
// kept on that display. Nothing moves while the main window is hidden (an automation
// run) or for a window that shows maximised.
void CentreNewWindowsOnOwner();
// window chooses its own place: the centring leaves it where it is.
void LeaveInPlace(wxTopLevelWindow& window);

} // namespace Xeb

#pragma once
// The program's own icons as bitmaps: ribbon commands without a fitting stock picture,
// folded ribbon groups, and the program's window icon.

#include <wx/bitmap.h>
#include <wx/string.h>

class wxTopLevelWindow;

namespace Xeb
{

// The icon of a ribbon command, or an invalid bitmap when it takes a stock picture.
wxBitmap OwnCommandBitmap(int commandId, int size);
// The icon a ribbon group shows when folded (every group has one).
wxBitmap RibbonGroupBitmap(const wxString& groupTitle, int size);
// A named icon of app/icons at size x size (invalid when there is none).
wxBitmap OwnBitmap(const char* name, int size);
// Gives a window the program's icon.
void ApplyProgramIcon(wxTopLevelWindow& window);

} // namespace Xeb

#pragma once
// The popup of a folded ribbon group closes on Escape and on a click anywhere outside it
// (the toolkit leaves it open on this platform).

class wxRibbonBar;

namespace Xeb
{

// Watches the events of the program for the ribbon's lifetime.
void CloseRibbonPopupsOnEscapeOrClickOutside(wxRibbonBar* ribbon);
// Closes every open popup of the ribbon; true when one was open.
bool CloseRibbonPopups(wxRibbonBar* ribbon);

} // namespace Xeb

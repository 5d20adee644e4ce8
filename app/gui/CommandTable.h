#pragma once
// The main window's commands, one row each: the text with its mnemonic, the shortcut, the
// line the status bar shows, the ribbon's picture and, where the ribbon words a command
// in its own way ("Bending Moments" for the menu's "Bending"), the ribbon's text. The
// menus and the ribbon both read the row (the Data menu's rows come from the view
// registry).

#include <wx/artprov.h>
#include <wx/string.h>

#include <span>

class wxMenu;

namespace Xeb
{

struct CommandRow
{
    int id;                       // the menu id
    const char* text;             // with its mnemonic: "Save &As"
    const char* shortcut;         // "Ctrl+S"; "" for none
    const char* help;             // the status bar's line; "" for none
    wxArtID art;                  // the ribbon's picture when the program has none of its own
    bool opensDialog;             // the menus end the text with "..."
    bool check;                   // a switch: a check item in the menus
    const char* ribbon = nullptr; // the ribbon's own text; null: the text without mnemonic
};

// Every command of the main window's menus and ribbon.
std::span<const CommandRow> CommandTable();
// The row of a command; null for an id with none.
const CommandRow* FindCommand(int id);

// The menu item's text: the text, "..." for a dialog, the shortcut after a tab.
wxString MenuText(const CommandRow& row);
// The ribbon's label: its own text, else the text without its mnemonic.
wxString RibbonText(const CommandRow& row);
// Appends the command's item to menu as its row says (nothing for an id with no row).
void AppendCommand(wxMenu* menu, int id);

} // namespace Xeb

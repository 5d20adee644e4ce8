/*
 * Builds the main window's command table once, on first use, and answers lookups by id. The table
 * holds the fixed rows plus the data commands that the view registry supplies. MenuText and
 * RibbonText turn a row into the menu item's label and the ribbon button's label. AppendCommand
 * looks a row up and adds it to a menu as a normal or a check item. The table is a function-local
 * static, so its rows, and the pointers FindCommand returns into them, last until the program
 * ends.
 */
#include "app/gui/CommandTable.h"

#include "app/gui/Commands.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/wx/TableView.h"

#include <wx/menu.h>

#include <vector>

namespace Xeb
{

namespace
{
// The picture of a data command's ribbon button.
wxArtID DataArt(DataIcon icon)
{
    // Each listed icon gets its own stock picture; any other DataIcon value, including one added
    // later, falls to the list picture.
    switch (icon)
    {
    case DataIcon::Page:
        return wxART_HELP_PAGE;
    case DataIcon::Settings:
        return wxART_HELP_SETTINGS;
    case DataIcon::Form:
        return wxART_NORMAL_FILE;
    default:
        return wxART_LIST_VIEW;
    }
}

// Named true values, so the rows' dialog and check columns say what they set; false stays a plain
// literal.
constexpr bool kDialog = true;
constexpr bool kCheck = true;

// Each row's fields come in the order id, text, shortcut, help, art, opensDialog, check, ribbon. A
// row that gives only seven leaves ribbon null, and RibbonText then strips the mnemonic from the
// text instead.
std::vector<CommandRow> MakeTable()
{
    // The fixed rows come first and the data rows are appended after them. FindCommand returns the
    // first match, so a data command that shared an id with a fixed row would never be found. A
    // registry number n of 30000 or more becomes the id n - 20000 through FromNumber.
    std::vector<CommandRow> rows = {
        // File.
        {wxID_NEW, "&New", "Ctrl+N", "", wxART_NEW, false, false},
        {wxID_OPEN, "&Open", "Ctrl+O", "", wxART_FILE_OPEN, kDialog, false},
        {wxID_SAVE, "&Save", "Ctrl+S", "", wxART_FILE_SAVE, false, false},
        {wxID_SAVEAS, "Save &As", "", "", wxART_FILE_SAVE_AS, kDialog, false},
        {Cmd::FileSendTo, "Sen&d To", "", "", wxART_FILE_SAVE, kDialog, false},
        {Cmd::ExportText, "&Export", "", "", wxART_REPORT_VIEW, kDialog, false},
        {wxID_PRINT, "&Print", "Ctrl+P", "", wxART_PRINT, kDialog, false},
        {wxID_PRINT_SETUP, "P&rint Setup", "", "", wxART_PRINT, kDialog, false},
        {wxID_CLOSE, "&Close", "", "", wxART_CLOSE, false, false},
        {wxID_EXIT, "E&xit", "", "", wxART_QUIT, false, false},
        // Edit.
        {Cmd::EditUndo, "&Undo", "Ctrl+Z", "", wxART_UNDO, false, false},
        {Cmd::EditRedo, "&Redo", "Ctrl+Y", "", wxART_REDO, false, false},
        {wxID_CUT, "Cu&t", "Ctrl+X", "", wxART_CUT, false, false},
        {wxID_COPY, "&Copy", "Ctrl+C", "", wxART_COPY, false, false},
        {wxID_PASTE, "&Paste", "Ctrl+V", "", wxART_PASTE, false, false},
        {CTableView::IdDeleteRows, "&Delete Rows", "", "", wxART_DELETE, false, false},
        {CTableView::IdInsertRows, "&Insert Rows", "", "", wxART_PLUS, false, false},
        {wxID_FIND, "&Find", "Ctrl+F", "", wxART_FIND, kDialog, false},
        {CTableView::IdGoTo, "&Go To", "", "", wxART_GOTO_FIRST, kDialog, false},
        {wxID_REPLACE, "R&eplace", "", "", wxART_FIND_AND_REPLACE, kDialog, false},
        {wxID_SELECTALL, "Select &All", "Ctrl+A", "", wxART_LIST_VIEW, false, false},
        {CTableView::IdSelectNone, "Select &None", "", "", wxART_LIST_VIEW, false, false},
        {CTableView::IdAutoFitColumns, "&Columns", "", "", wxART_LIST_VIEW, false, false},
        {CTableView::IdAutoFitRows, "&Rows", "", "", wxART_LIST_VIEW, false, false},
        // View and layout.
        {Cmd::ViewExplorers, "&Explorer", "", "", wxART_FOLDER_OPEN, false, false},
        {Cmd::ViewInputExplorer, "&Input Explorer", "", "", wxART_FOLDER_OPEN, false, kCheck},
        {Cmd::ViewOutputExplorer, "&Output Explorer", "", "", wxART_FOLDER_OPEN, false, kCheck},
        {Cmd::ResetLayout, "&Reset Layout", "", "", wxART_GO_HOME, false, false},
        {Cmd::NextPane, "Ne&xt Pane", "F6",
         "The keyboard to the next of the explorers, the view and the pane", wxART_GO_FORWARD,
         false, false},
        {Cmd::PreviousPane, "Pre&vious Pane", "Shift+F6",
         "The keyboard to the previous of the explorers, the view and the pane", wxART_GO_BACK,
         false, false},
        {Cmd::CustomFont, "Custom &Font", "", "The size of the report's text in percent",
         wxART_EDIT, false, false},
        // Analysis.
        {Cmd::Analyse, "&Analyse", "", "", wxART_EXECUTABLE_FILE, false, false},
        {Cmd::DeleteResults, "&Delete Results", "", "", wxART_DELETE, false, false},
        {Cmd::GraphicalOutput, "&Graphical Output", "", "", wxART_REPORT_VIEW, false, false},
        {Cmd::TextOutputInput, "Text Output - &Input", "", "", wxART_REPORT_VIEW, false, false},
        {Cmd::TextOutputResults, "Text Output - &Results", "", "", wxART_REPORT_VIEW, false, false},
        // The results plot (its view handles them) and the pushover charts.
        {Cmd::PlotDeflection, "&Displacements", "", "Show displacements", wxART_GO_FORWARD, false,
         kCheck, "Deflection"},
        {Cmd::PlotPressure, "&Pressure", "", "Show active, passive and water pressures",
         wxART_GO_DOWN, false, kCheck, "Soil Pressure"},
        {Cmd::PlotBending, "&Bending", "", "Show bending moment", wxART_GO_UP, false, kCheck,
         "Bending Moments"},
        {Cmd::PlotShear, "&Shear", "", "Show shear force", wxART_GO_FORWARD, false, kCheck,
         "Shear Forces"},
        {Cmd::PlotEnvelope, "&Envelope", "", "Show parameter envelopes", wxART_GO_TO_PARENT, false,
         kCheck},
        {Cmd::PlotRotation, "&Rotations", "", "Show rotations", wxART_REDO, false, kCheck,
         "Rotation"},
        {Cmd::PlotPrevious, "Previous &Increment", "", "Previous increment", wxART_GO_BACK, false,
         false},
        {Cmd::PlotNext, "&Next Increment", "", "Next increment", wxART_GO_FORWARD, false, false},
        {Cmd::PlotScales, "Change scales on &horizontal axes", "",
         "The largest value each axis shows", wxART_FIND, false, false},
        {Cmd::PlotSetScale, "Set Sc&ale", "", "The largest value each axis shows", wxART_FIND,
         kDialog, false},
        {Cmd::PlotGrid, "&Grid", "", "A grid behind the plot", wxART_LIST_VIEW, false, kCheck},
        {Cmd::PlotUnzoom, "&Unzoom", "", "Show the whole plot again", wxART_GO_BACK, false, false},
        {Cmd::PlotFontBigger, "Font &Bigger", "", "Larger plot texts", wxART_GO_UP, false, false},
        {Cmd::PlotFontSmaller, "Font &Smaller", "", "Smaller plot texts", wxART_GO_DOWN, false,
         false},
        {Cmd::PlotRuler, "&Ruler", "", "A ruler along the top of the plot", wxART_LIST_VIEW, false,
         kCheck},
        {Cmd::PlotEditColours, "&Edit Colours", "", "The colours of every plot", wxART_TIP, kDialog,
         false},
        {Cmd::PlotSave, "Save &Picture", "", "The picture as SVG, PNG or a metafile",
         wxART_FILE_SAVE, kDialog, false, "Save"},
        {Cmd::PrintPreview, "Print Pre&view", "", "The printed page on the screen", wxART_FIND,
         false, false},
        {Cmd::ChartMaxMoment, "Maximum &moment", "", "Pushover maximum moment", wxART_LIST_VIEW,
         false, kCheck},
        {Cmd::ChartNodeDisplacement, "Node &displacement", "", "Pushover node displacement",
         wxART_LIST_VIEW, false, kCheck},
        {Cmd::ChartNodeRotation, "Node r&otation", "", "Pushover node rotation", wxART_LIST_VIEW,
         false, kCheck},
        {Cmd::ChartNodeLoad, "Node &load", "", "Pushover node load", wxART_LIST_VIEW, false,
         kCheck},
        // Tools.
        {Cmd::ToolsBatchTest, "&Batch testing", "", "", wxART_EXECUTABLE_FILE, false, false},
        {Cmd::ToolsHistory, "&History", "", "", wxART_HELP_BOOK, false, false},
        // Help.
        {Cmd::HelpContents, "Xeb &Help", "", "", wxART_HELP, false, false},
        {Cmd::HelpManual, "&Manual", "", "The whole help book, to print or save as PDF",
         wxART_HELP_BOOK, kDialog, false},
        {Cmd::HelpDocumentation, "&Documentation", "", "The contents of the help book",
         wxART_HELP_BOOK, false, false},
        {Cmd::HelpTutorials, "&Tutorials", "", "Your first model, from File New to the plot",
         wxART_HELP_PAGE, false, false},
        {Cmd::HelpReleaseNotes, "&Release Notes", "", "", wxART_HELP_PAGE, false, false},
        {Cmd::HelpChangeLog, "&Change Log", "", "What changed from release to release",
         wxART_HELP_PAGE, false, false},
        {Cmd::HelpMakerHome, "&Vexal Home Page", "", "", wxART_GO_HOME, false, false},
        {Cmd::HelpProgramHome, "Xeb Home Pa&ge", "", "", wxART_GO_HOME, false, false},
        {Cmd::HelpProductPage, "Xeb &Product Page", "", "", wxART_GO_HOME, false, false},
        {Cmd::HelpTechSupport, "Technical &Support", "", "", wxART_HELP, false, false},
        {Cmd::HelpMail, "&E-mail the support team", "", "", wxART_HELP, kDialog, false},
        {Cmd::HelpUpdates, "Check for &updates", "", "", wxART_HELP, false, false},
        {Cmd::About, "&About Xeb", "", "", wxART_INFORMATION, false, false},
    };
    // The data commands: the view registry's rows (text, mnemonic and picture); the
    // ribbon's button for the applied loads is worded shorter than the menu's item.
    for (const DataMenuRow& row : DataMenu())
        rows.push_back({Cmd::FromNumber(row.command), row.label, "", "", DataArt(row.icon), false,
                        false, row.command == DataCmd::Applied ? "App. Loads and Disp" : nullptr});
    return rows;
}
} // namespace

std::span<const CommandRow> CommandTable()
{
    // The vector is built by the first call only; later calls reuse it, and a static's
    // initialisation is thread-safe in C++11 and later.
    static const std::vector<CommandRow> rows = MakeTable();
    // The span views the static vector, so it stays valid for the life of the program; callers
    // must not hold it past exit.
    return rows;
}

const CommandRow* FindCommand(int id)
{
    // A linear scan over about eighty rows; the first row with the id wins.
    for (const CommandRow& row : CommandTable())
        if (row.id == id) return &row;
    // Callers such as AppendCommand rely on null for an unknown id.
    return nullptr;
}

wxString MenuText(const CommandRow& row)
{
    // The table's strings are UTF-8 literals, so they are converted explicitly rather than read in
    // the current locale.
    wxString text = wxString::FromUTF8(row.text);
    // For example, "Save &As" opens a dialog and has no shortcut, so it becomes "Save &As...".
    if (row.opensDialog) text += "...";
    // Only the first character is tested, so every row must give at least "" and never null. With
    // a shortcut, "&Open" becomes "&Open...\tCtrl+O", and the toolkit reads the part after the tab
    // as the accelerator.
    if (*row.shortcut) text += "\t" + wxString::FromUTF8(row.shortcut);
    return text;
}

wxString RibbonText(const CommandRow& row)
{
    // The ribbon's own wording wins: the row "&Bending" shows "Bending Moments".
    if (row.ribbon) return wxString::FromUTF8(row.ribbon);
    // Without its own wording, only the mnemonic marker goes: "Sen&d To" shows "Send To".
    return wxStripMenuCodes(wxString::FromUTF8(row.text), wxStrip_Mnemonics);
}

void AppendCommand(wxMenu* menu, int id)
{
    // The lookup comes before the menu check, but a null result from either means nothing is
    // added.
    const CommandRow* row = FindCommand(id);
    if (!menu || !row) return;
    // A row with an empty help string gives the item an empty status-bar line. A check row becomes
    // a check item, but its checked state is left to whoever updates the menu.
    menu->Append(id, MenuText(*row), wxString::FromUTF8(row->help),
                 row->check ? wxITEM_CHECK : wxITEM_NORMAL);
}

} // namespace Xeb

#pragma once
// The registry of view kinds: one row per kind of view a document can show, with
// everything the program knows about it (its template number, caption, frame resource,
// how it is made, its help context, the data command that opens it and its input
// explorer item). The desktop's document templates, the frame's data views, the input
// explorer, the help contexts and the table factory all read it; a new view kind is a
// new row here (docs/conventions.md, "Adding a view").

#include "views/common/HelpContexts.h"

#include <span>

namespace Xeb
{

// The kinds of view, numbered as the desktop's document templates are created (and as
// the explorers and commands name them).
enum TemplateNo
{
    TplGraphics = 1,
    TplGenData,
    TplConverge,
    TplSoil,
    TplGeneratePY,
    TplSpecPY,
    TplWater,
    TplRestraint,
    TplSurcharge,
    TplLoadDisp,
    TplSection,
    TplGridOutput,
    TplNodeLevels,
    TplPileProps,
    TplCalcView,
    TplResults,
    TplPushover,
    TplMomCurv,
    TplModFactors,
    TplTextInput,
    TplTextResults,
    TplPushoverForceDisp,
    TplPushoverMaxMom,
    TplPushoverRot,
    TplPushoverDispForceMom,
    TplCount = TplPushoverDispForceMom
};

// The data commands by number: what the menus, the ribbon, the input explorer and the
// automation send to show a kind of data. (The desktop's menu id of a number from 30000
// up is the number less 20000.)
namespace DataCmd
{
enum : int
{
    None = 0, // no data command
    Titles = 32794,
    Units = 32789,
    Preferences = 32937,
    General = 32782,
    Convergence = 32772,
    PartialFactors = 32770,
    Nodes = 32773,
    Soils = 32783,
    ModificationFactors = 32916,
    MomentCurvature = 32915,
    Sections = 32769,
    PileProps = 32777,
    Groundwater = 32778,
    Pushover = 32840,
    Applied = 32779,
    Surcharges = 32781,
    Restraints = 32780,
    GraphicalOutput = 32825,
    TextOutputInput = 31775,
    TextOutputResults = 3899,
};
} // namespace DataCmd

// How the desktop makes a view of a kind.
enum class ViewFactory
{
    ResultsPlot,  // the "Graphical Output" picture view
    Form,         // a general-data form
    Table,        // a grid table (views/input/tables, MakeTable)
    Sketch,       // the model sketch beside a node or pile table
    GridOutput,   // the results grid
    Progress,     // the solution progress
    Report,       // a text report
    CurveTable,   // the moment-curvature table with its curve
    PushoverChart // a pushover chart
};

// How the data command of a kind shows it.
enum class OpenedBy
{
    Nothing,    // no data command of its own
    DataView,   // the command opens this view (the frame's data views)
    Pane,       // the command shows the data in a pane, not this view
    SoilMode,   // the soil command opens the kind of the model's soil mode
    TextOutput, // the text output command opens it at the report's output item
};

// The picture of a data command on the ribbon (the desktop chooses the bitmap).
enum class DataIcon
{
    Page,     // a page of text (titles)
    Settings, // settings (units, preferences)
    Form,     // a form or dialog
    Table     // a table
};

// The explorer item of a row that has none.
inline constexpr int kNoExplorerItem = 0;

struct ViewKind
{
    int templateNo;
    const char* caption; // the template's caption, the view's name
    int resource;        // the frame's resource (menu and icon)
    ViewFactory factory;
    HelpContext helpContext; // F1 in the view; HelpNone for none
    int command;             // the data command that shows it (DataCmd); 0 for none
    OpenedBy openedBy;
    int explorerItem; // the input explorer's item (ExplorerItem); kNoExplorerItem for none
    // Its data command on the Data menu: the menu text with its mnemonic (null: not on
    // the Data menu) and the ribbon's picture. Kinds sharing a command share the text.
    const char* menuLabel;
    DataIcon icon;
};

// One command of the Data menu and of the ribbon's data panel, in menu order: a view
// kind's command or a pane's (Titles, Units, Preferences, Partial Factors).
struct DataMenuRow
{
    int command;       // DataCmd
    const char* label; // with its mnemonic ("&Soil Data"); the ribbon shows it without
    DataIcon icon;
};

// Every kind, in template order (row i is template i + 1).
std::span<const ViewKind> ViewKinds();
// The row of a template number; null for a number that is no kind.
const ViewKind* FindViewKind(int templateNo);
// The Data menu, every row once, in its order.
std::span<const DataMenuRow> DataMenu();
// The data command (by number) of an input explorer item code; DataCmd::None for a code
// that is no input item.
int DataCommandOfExplorerItem(int item);

} // namespace Xeb

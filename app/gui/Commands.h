#pragma once
// Command ids of the desktop program. File, edit and print commands use the
// framework's stock ids so that its document manager handles them.

#include "app/core/AppRules.h"
#include "views/common/ViewKinds.h"

namespace Xeb::Cmd
{
// The framework's menu ids stop below 32768: a command number n from 30000 up has the
// id n - 20000 (FromNumber), so the numbers other parts send map one to one.
constexpr int FromNumber(int n)
{
    return n >= 30000 ? n - 20000 : n;
}
constexpr int ToNumber(int id)
{
    return id >= 10000 && id < 30000 ? id + 20000 : id;
}

enum : int
{
    // Help menu.
    HelpContents = FromNumber(49801),
    HelpFeedback = FromNumber(49806),
    HelpMail = FromNumber(49809),
    HelpUpdates = FromNumber(49811),
    About = FromNumber(49812),
    HelpReleaseNotes = FromNumber(49707),
    HelpManual = FromNumber(49802),
    HelpMakerHome = FromNumber(49803),
    HelpProgramHome = FromNumber(49804),
    HelpDocumentation = FromNumber(49805),
    HelpTutorials = FromNumber(49807),
    HelpTechSupport = FromNumber(49808),
    HelpChangeLog = FromNumber(49810),
    HelpProductPage = FromNumber(32833),

    // Home page.
    EditUndo = FromNumber(32901),
    EditRedo = FromNumber(32902),
    ViewExplorers = FromNumber(32921),
    ViewInputExplorer = FromNumber(32919),
    ViewOutputExplorer = FromNumber(32920),
    ResetLayout = FromNumber(32958),
    CustomFont = FromNumber(32999),
    QuickFont = FromNumber(33000),
    // The keyboard between the explorers, the active view and the property pane (F6).
    NextPane = FromNumber(32960),
    PreviousPane = FromNumber(32961),
    DataTitles = FromNumber(DataCmd::Titles),
    DataUnits = FromNumber(DataCmd::Units),
    DataPreferences = FromNumber(DataCmd::Preferences),
    DataGeneral = FromNumber(DataCmd::General),
    DataConvergence = FromNumber(DataCmd::Convergence),
    DataPartialFactors = FromNumber(DataCmd::PartialFactors),
    DataNodes = FromNumber(DataCmd::Nodes),
    DataSoils = FromNumber(DataCmd::Soils),
    DataModificationFactors = FromNumber(DataCmd::ModificationFactors),
    DataMomentCurvature = FromNumber(DataCmd::MomentCurvature),
    DataSections = FromNumber(DataCmd::Sections),
    DataPileProps = FromNumber(DataCmd::PileProps),
    DataGroundwater = FromNumber(DataCmd::Groundwater),
    DataPushover = FromNumber(DataCmd::Pushover),
    DataApplied = FromNumber(DataCmd::Applied),
    DataSurcharges = FromNumber(DataCmd::Surcharges),
    DataRestraints = FromNumber(DataCmd::Restraints),
    Analyse = FromNumber(32830),
    DeleteResults = FromNumber(32826),
    GraphicalOutput = FromNumber(DataCmd::GraphicalOutput),
    TextOutputInput = FromNumber(DataCmd::TextOutputInput),
    TextOutputResults = FromNumber(DataCmd::TextOutputResults),
    ExportText = FromNumber(31797),
    FileSendTo = FromNumber(31798),
    PrintPreview = FromNumber(49023),

    // Tools.
    ToolsBatchTest = FromNumber(32795),
    ToolsHistory = FromNumber(32827),

    // Graphics page.
    PlotSetScale = FromNumber(49702),
    PlotUnzoom = FromNumber(49705),
    PlotSave = FromNumber(49703),
    PlotEditColours = FromNumber(49711),
    PlotFontBigger = FromNumber(49712),
    PlotFontSmaller = FromNumber(49713),
    PlotRuler = FromNumber(49714),
    PlotGrid = FromNumber(49700),
    PlotDeflection = FromNumber(32799),
    PlotRotation = FromNumber(32851),
    PlotPressure = FromNumber(32800),
    PlotBending = FromNumber(32801),
    PlotShear = FromNumber(32802),
    PlotEnvelope = FromNumber(32803),
    PlotNext = FromNumber(32797),
    PlotPrevious = FromNumber(32796),
    PlotScales = FromNumber(32811),
    // The pushover charts' quantity.
    ChartMaxMoment = FromNumber(32906),
    ChartNodeDisplacement = FromNumber(32907),
    ChartNodeRotation = FromNumber(32908),
    ChartNodeLoad = FromNumber(32910),

    // Visual styles.
    StyleFirst = kAppLookFirst,
    StyleLast = kAppLookLast,

    // Panes.
    InputExplorerPane = 205,
    OutputExplorerPane = 59,
};
} // namespace Xeb::Cmd

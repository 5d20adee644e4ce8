#include "views/common/ViewKinds.h"

#include "model/Codes.h"

#include <array>

namespace Xeb
{

namespace
{
using Vexal::Data::ExplorerItem;
using Vexal::Data::ToStored;

constexpr int kTableResource = 31105;
constexpr int kPictureResource = 31125;
constexpr int kFormResource = 129;
constexpr int kChartResource = 292;

constexpr int Item(ExplorerItem item)
{
    return ToStored(item);
}

using F = ViewFactory;
using O = OpenedBy;
using I = DataIcon;

// clang-format off
constexpr std::array<ViewKind, TplCount> kKinds = {{
    {TplGraphics, "Graphical Output", kPictureResource, F::ResultsPlot, HelpGraphicalOutput,
     DataCmd::GraphicalOutput, O::DataView, 0, nullptr, I::Table},
    {TplGenData, "General Data", kFormResource, F::Form, HelpGeneralData,
     DataCmd::General, O::Pane, Item(ExplorerItem::GeneralData), "&General Data", I::Form},
    {TplConverge, "Convergence Control", kFormResource, F::Form, HelpConvergence,
     DataCmd::Convergence, O::Pane, Item(ExplorerItem::ConvergenceControl),
     "&Convergence Control", I::Form},
    {TplSoil, "Elastic-plastic soils", kTableResource, F::Table, HelpElasticPlasticSoils,
     DataCmd::Soils, O::SoilMode, Item(ExplorerItem::SoilData), "&Soil Data", I::Table},
    {TplGeneratePY, "Generated P-Y curves", kTableResource, F::Table, HelpGeneratedPY,
     DataCmd::Soils, O::SoilMode, Item(ExplorerItem::SoilData), "&Soil Data", I::Table},
    {TplSpecPY, "Specified P-Y curves", kTableResource, F::Table, HelpSpecifiedPY,
     DataCmd::Soils, O::SoilMode, Item(ExplorerItem::SoilData), "&Soil Data", I::Table},
    {TplWater, "Groundwater", kTableResource, F::Table, HelpGroundwater,
     DataCmd::Groundwater, O::DataView, Item(ExplorerItem::Groundwater), "Ground&water",
     I::Table},
    {TplRestraint, "Restraints", kTableResource, F::Table, HelpRestraints,
     DataCmd::Restraints, O::DataView, Item(ExplorerItem::Restraints), "Restr&aints", I::Table},
    {TplSurcharge, "Surcharges", kTableResource, F::Table, HelpSurcharges,
     DataCmd::Surcharges, O::DataView, Item(ExplorerItem::Surcharges), "Su&rcharges", I::Table},
    {TplLoadDisp, "Applied Loads and Soil Displacements", kTableResource, F::Table, HelpLoads,
     DataCmd::Applied, O::DataView, Item(ExplorerItem::Loads), "App. &Loads and Disp.",
     I::Table},
    {TplSection, "Section Properties", kTableResource, F::Table, HelpNodesAndPile,
     DataCmd::Sections, O::DataView, Item(ExplorerItem::Sections), "Sect&ions", I::Table},
    {TplGridOutput, "Grid Output", 83, F::GridOutput, HelpNone,
     0, O::Nothing, 0, nullptr, I::Table},
    {TplNodeLevels, "Node Levels", kPictureResource, F::Sketch, HelpNodesAndPile,
     DataCmd::Nodes, O::DataView, Item(ExplorerItem::NodeLevels), "&Node Levels", I::Table},
    {TplPileProps, "Pile Properties", kPictureResource, F::Sketch, HelpNodesAndPile,
     DataCmd::PileProps, O::DataView, Item(ExplorerItem::PileProperties), "&Pile Properties",
     I::Table},
    {TplCalcView, "Solution Progress", kFormResource, F::Progress, HelpProgress,
     0, O::Nothing, 0, nullptr, I::Form},
    {TplResults, "Tabular Output", kFormResource, F::Report, HelpTabularOutput,
     0, O::Nothing, 0, nullptr, I::Page},
    {TplPushover, "Pushover data", kTableResource, F::Table, HelpPushoverData,
     DataCmd::Pushover, O::DataView, Item(ExplorerItem::PushoverData), "Pus&hover", I::Table},
    {TplMomCurv, "Moment Curvature", kTableResource, F::CurveTable, HelpMomentCurvature,
     DataCmd::MomentCurvature, O::DataView, Item(ExplorerItem::MomentCurvature),
     "Moment Cur&vature", I::Table},
    {TplModFactors, "Modification Factors", kTableResource, F::Table, HelpGroundwater,
     DataCmd::ModificationFactors, O::DataView, Item(ExplorerItem::ModificationFactors),
     "&Modification Factors", I::Table},
    {TplTextInput, "Text Output - Input", kFormResource, F::Report, HelpTabularOutput,
     DataCmd::TextOutputInput, O::TextOutput, 0, nullptr, I::Page},
    {TplTextResults, "Text Output - Results", kFormResource, F::Report, HelpTabularOutput,
     DataCmd::TextOutputResults, O::TextOutput, 0, nullptr, I::Page},
    {TplPushoverForceDisp, "Force vs Displacement", kChartResource, F::PushoverChart,
     HelpPushoverCharts, 0, O::Nothing, 0, nullptr, I::Page},
    {TplPushoverMaxMom, "Max. Moment vs Displacement", kChartResource, F::PushoverChart,
     HelpPushoverCharts, 0, O::Nothing, 0, nullptr, I::Page},
    {TplPushoverRot, "Rotation vs Displacement", kChartResource, F::PushoverChart,
     HelpPushoverCharts, 0, O::Nothing, 0, nullptr, I::Page},
    {TplPushoverDispForceMom, "Force vs Max. Moment", kChartResource, F::PushoverChart,
     HelpPushoverCharts, 0, O::Nothing, 0, nullptr, I::Page},
}};
// clang-format on

// The data commands shown in panes and dialogs of their own, not in a view, with their
// input explorer item (none for the Preferences, which are the program's).
struct PaneCommand
{
    int item; // ExplorerItem; 0 for none
    DataMenuRow row;
};
constexpr PaneCommand kPaneCommands[] = {
    {Item(ExplorerItem::Titles), {DataCmd::Titles, "&Titles", I::Page}},
    {Item(ExplorerItem::Units), {DataCmd::Units, "&Units", I::Settings}},
    {0, {DataCmd::Preferences, "Pr&eferences", I::Settings}},
    {Item(ExplorerItem::PartialFactors), {DataCmd::PartialFactors, "Partial &Factors", I::Form}},
};

// The Data menu's order.
constexpr int kDataMenuOrder[] = {
    DataCmd::Titles,          DataCmd::Units,       DataCmd::Preferences,
    DataCmd::General,         DataCmd::Convergence, DataCmd::PartialFactors,
    DataCmd::Nodes,           DataCmd::Soils,       DataCmd::ModificationFactors,
    DataCmd::MomentCurvature, DataCmd::Sections,    DataCmd::PileProps,
    DataCmd::Groundwater,     DataCmd::Pushover,    DataCmd::Applied,
    DataCmd::Surcharges,      DataCmd::Restraints,
};

// The menu row of a data command: a pane's, else the first view kind's that names it.
constexpr DataMenuRow MenuRowOf(int command)
{
    for (const PaneCommand& p : kPaneCommands)
        if (p.row.command == command) return p.row;
    for (const ViewKind& k : kKinds)
        if (k.command == command && k.menuLabel) return {command, k.menuLabel, k.icon};
    return {DataCmd::None, nullptr, I::Page};
}

constexpr std::array<DataMenuRow, std::size(kDataMenuOrder)> MakeDataMenu()
{
    std::array<DataMenuRow, std::size(kDataMenuOrder)> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = MenuRowOf(kDataMenuOrder[i]);
    return rows;
}
constexpr auto kDataMenu = MakeDataMenu();

constexpr bool InTemplateOrder()
{
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].templateNo != static_cast<int>(i) + 1) return false;
    return true;
}
static_assert(InTemplateOrder(), "row i of the view kinds is template i + 1");
} // namespace

std::span<const ViewKind> ViewKinds()
{
    return kKinds;
}

const ViewKind* FindViewKind(int templateNo)
{
    if (templateNo < 1 || templateNo > TplCount) return nullptr;
    return &kKinds[static_cast<size_t>(templateNo - 1)];
}

std::span<const DataMenuRow> DataMenu()
{
    return kDataMenu;
}

int DataCommandOfExplorerItem(int item)
{
    if (item == kNoExplorerItem) return DataCmd::None;
    for (const PaneCommand& p : kPaneCommands)
        if (p.item == item) return p.row.command;
    for (const ViewKind& k : kKinds)
        if (k.explorerItem == item) return k.command;
    return DataCmd::None;
}

} // namespace Xeb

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

// clang-format off
constexpr std::array<ViewKind, TplCount> kKinds = {{
    {TplGraphics, "Graphical Output", kPictureResource, F::ResultsPlot, 38,
     DataCmd::GraphicalOutput, O::DataView, 0},
    {TplGenData, "General Data", kFormResource, F::Form, 0,
     DataCmd::General, O::Pane, Item(ExplorerItem::GeneralData)},
    {TplConverge, "Convergence Control", kFormResource, F::Form, 0,
     DataCmd::Convergence, O::Pane, Item(ExplorerItem::ConvergenceControl)},
    {TplSoil, "Elastic-plastic soils", kTableResource, F::Table, 45,
     DataCmd::Soils, O::SoilMode, Item(ExplorerItem::SoilData)},
    {TplGeneratePY, "Generated P-Y curves", kTableResource, F::Table, 41,
     DataCmd::Soils, O::SoilMode, Item(ExplorerItem::SoilData)},
    {TplSpecPY, "Specified P-Y curves", kTableResource, F::Table, 47,
     DataCmd::Soils, O::SoilMode, Item(ExplorerItem::SoilData)},
    {TplWater, "Groundwater", kTableResource, F::Table, 6,
     DataCmd::Groundwater, O::DataView, Item(ExplorerItem::Groundwater)},
    {TplRestraint, "Restraints", kTableResource, F::Table, 24,
     DataCmd::Restraints, O::DataView, Item(ExplorerItem::Restraints)},
    {TplSurcharge, "Surcharges", kTableResource, F::Table, 5,
     DataCmd::Surcharges, O::DataView, Item(ExplorerItem::Surcharges)},
    {TplLoadDisp, "Applied Loads and Soil Displacements", kTableResource, F::Table, 2,
     DataCmd::Applied, O::DataView, Item(ExplorerItem::Loads)},
    {TplSection, "Section Properties", kTableResource, F::Table, 35,
     DataCmd::Sections, O::DataView, Item(ExplorerItem::Sections)},
    {TplGridOutput, "Grid Output", 83, F::GridOutput, 0,
     0, O::Nothing, 0},
    {TplNodeLevels, "Node Levels", kPictureResource, F::Sketch, 35,
     DataCmd::Nodes, O::DataView, Item(ExplorerItem::NodeLevels)},
    {TplPileProps, "Pile Properties", kPictureResource, F::Sketch, 35,
     DataCmd::PileProps, O::DataView, Item(ExplorerItem::PileProperties)},
    {TplCalcView, "Solution Progress", kFormResource, F::Progress, 115,
     0, O::Nothing, 0},
    {TplResults, "Tabular Output", kFormResource, F::Report, 21,
     0, O::Nothing, 0},
    {TplPushover, "Pushover data", kTableResource, F::Table, 39,
     DataCmd::Pushover, O::DataView, Item(ExplorerItem::PushoverData)},
    {TplMomCurv, "Moment Curvature", kTableResource, F::CurveTable, 40,
     DataCmd::MomentCurvature, O::DataView, Item(ExplorerItem::MomentCurvature)},
    {TplModFactors, "Modification Factors", kTableResource, F::Table, 6,
     DataCmd::ModificationFactors, O::DataView, Item(ExplorerItem::ModificationFactors)},
    {TplTextInput, "Text Output - Input", kFormResource, F::Report, 21,
     DataCmd::TextOutputInput, O::TextOutput, 0},
    {TplTextResults, "Text Output - Results", kFormResource, F::Report, 21,
     DataCmd::TextOutputResults, O::TextOutput, 0},
    {TplPushoverForceDisp, "Force vs Displacement", kChartResource, F::PushoverChart, 80,
     0, O::Nothing, 0},
    {TplPushoverMaxMom, "Max. Moment vs Displacement", kChartResource, F::PushoverChart, 80,
     0, O::Nothing, 0},
    {TplPushoverRot, "Rotation vs Displacement", kChartResource, F::PushoverChart, 80,
     0, O::Nothing, 0},
    {TplPushoverDispForceMom, "Force vs Max. Moment", kChartResource, F::PushoverChart, 80,
     0, O::Nothing, 0},
}};
// clang-format on

// The input items shown in panes and dialogs of their own, not in a view.
constexpr std::pair<ExplorerItem, int> kPaneItems[] = {
    {ExplorerItem::Titles, DataCmd::Titles},
    {ExplorerItem::Units, DataCmd::Units},
    {ExplorerItem::PartialFactors, DataCmd::PartialFactors},
};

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

int DataCommandOfExplorerItem(int item)
{
    if (item <= 0) return DataCmd::None;
    for (const auto& [pane, command] : kPaneItems)
        if (Item(pane) == item) return command;
    for (const ViewKind& k : kKinds)
        if (k.explorerItem == item) return k.command;
    return DataCmd::None;
}

} // namespace Xeb

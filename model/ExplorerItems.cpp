/*
 * Keeps one constant table of explorer rows sorted by item code and answers lookups on it by
 * binary search. The table is checked for code order at compile time. FindExplorerItem is the
 * single search, and the title and title-id functions build on it. The two module-title functions
 * first limit a code to the input range from Titles to Surcharges.
 */
#include "model/ExplorerItems.h"

#include <algorithm>
#include <array>

namespace Vexal::Data
{

namespace
{
using E = ExplorerItem;

// Rows must stay in strictly ascending order of ToStored(item), because FindExplorerItem's
// lower_bound depends on it. Output rows carry titleId 0.
constexpr std::array kRows = {
    // input
    ExplorerItemRow{E::Titles, "Titles", 49616},
    ExplorerItemRow{E::Units, "Units", 54},
    ExplorerItemRow{E::GeneralData, "General Data", 55},
    ExplorerItemRow{E::ConvergenceControl, "Convergence Control", 45540},
    ExplorerItemRow{E::PartialFactors, "Partial Factors", 45570},
    ExplorerItemRow{E::NodeLevels, "Node Levels", 255},
    ExplorerItemRow{E::SoilData, "Soil Data", 45520},
    ExplorerItemRow{E::ModificationFactors, "Modification Factors", 56},
    ExplorerItemRow{E::MomentCurvature, "Moment Curvature", 57},
    ExplorerItemRow{E::Sections, "Sections", 45560},
    ExplorerItemRow{E::PileProperties, "Pile Properties", 257},
    ExplorerItemRow{E::Groundwater, "Groundwater", 45300},
    ExplorerItemRow{E::PushoverData, "Pushover Data", 45309},
    ExplorerItemRow{E::Loads, "App. Loads and Disp.", 58},
    ExplorerItemRow{E::Restraints, "Restraints", 45320},
    ExplorerItemRow{E::Surcharges, "Surcharges", 45330},
    // output: the text report's items, the graphics and the pushover charts
    ExplorerItemRow{E::TextGroup, "Text", 0},
    ExplorerItemRow{E::AllInputAndResults, "All Input Data & Results", 0},
    ExplorerItemRow{E::AllInput, "All Input Data", 0},
    ExplorerItemRow{E::OutTitles, "Titles", 0},
    ExplorerItemRow{E::OutGeneralData, "General Data", 0},
    ExplorerItemRow{E::OutConvergenceControl, "Convergence Control", 0},
    ExplorerItemRow{E::OutPartialFactors, "Partial Factors", 0},
    ExplorerItemRow{E::OutNodeLevels, "Node Levels", 0},
    ExplorerItemRow{E::OutSoilData, "Soil Data", 0},
    ExplorerItemRow{E::OutModificationFactors, "Modification Factors", 0},
    ExplorerItemRow{E::OutMomentCurvature, "Moment Curvature", 0},
    ExplorerItemRow{E::OutSections, "Sections", 0},
    ExplorerItemRow{E::OutPileProperties, "Pile Properties", 0},
    ExplorerItemRow{E::OutGroundwater, "Groundwater", 0},
    ExplorerItemRow{E::OutPushoverData, "Pushover Data", 0},
    ExplorerItemRow{E::OutLoads, "App. Loads and Disp.", 0},
    ExplorerItemRow{E::OutRestraints, "Restraints", 0},
    ExplorerItemRow{E::OutSurcharges, "Surcharges", 0},
    ExplorerItemRow{E::GeometryAndInitialState, "Geometry and Initial state", 0},
    ExplorerItemRow{E::Results, "Results", 0},
    ExplorerItemRow{E::Graphics, "Graphics", 0},
    ExplorerItemRow{E::ChartsGroup, "Charts", 0},
    ExplorerItemRow{E::ForceVsDisplacement, "Force vs Displacement", 0},
    ExplorerItemRow{E::MaxMomentVsDisplacement, "Max. Moment vs Displacement", 0},
    ExplorerItemRow{E::RotationVsDisplacement, "Rotation vs Displacement", 0},
    ExplorerItemRow{E::ForceVsMaxMoment, "Force vs Max. Moment", 0},
    ExplorerItemRow{E::MaxMomentVsLateralLoad, "Max. Moment vs Lateral Load", 0},
    ExplorerItemRow{E::RotationVsLateralLoad, "Rotation vs Lateral Load", 0},
    ExplorerItemRow{E::DisplacementVsMaxMoment, "Displacement vs Max. Moment", 0},
};

constexpr bool InCodeOrder()
{
    // Each row is compared with the one before it, so a duplicate code fails too, because >=
    // rejects equal codes. A misplaced row then stops the build at the static_assert below.
    for (std::size_t i = 1; i < kRows.size(); ++i)
        if (ToStored(kRows[i - 1].item) >= ToStored(kRows[i].item)) return false;
    return true;
}
static_assert(InCodeOrder(), "the explorer items stand in the order of their codes");

// Titles is the first row and Surcharges the sixteenth, so in a code-ordered table every row
// between these bounds is an input row.
constexpr int kFirstInput = ToStored(ExplorerItem::Titles);
constexpr int kLastInput = ToStored(ExplorerItem::Surcharges);
} // namespace

std::span<const ExplorerItemRow> ExplorerItemRows()
{
    return kRows;
}

const ExplorerItemRow* FindExplorerItem(int code)
{
    // The comparator receives a row and the searched code, and lower_bound returns the first row
    // whose code is not below it.
    const auto it =
        std::lower_bound(kRows.begin(), kRows.end(), code,
                         [](const ExplorerItemRow& row, int c) { return ToStored(row.item) < c; });
    // A code falling in a gap gives the next higher row, which the equality test rejects, so the
    // result is null. The pointer refers to the static table and stays valid for the whole run.
    return it != kRows.end() && ToStored(it->item) == code ? &*it : nullptr;
}

std::string ExplorerItemTitle(int code)
{
    const ExplorerItemRow* row = FindExplorerItem(code);
    return row ? row->title : std::string();
}

int GetModuleTitleId(int item)
{
    // The range test returns 0 before any search, so an output code never reaches the table even
    // though its row exists.
    if (item < kFirstInput || item > kLastInput) return 0;
    const ExplorerItemRow* row = FindExplorerItem(item);
    return row ? row->titleId : 0;
}

std::string GetModuleTitle(int item)
{
    // The same range check as GetModuleTitleId, so an output item's title, such as "Charts", is
    // never returned here.
    if (item < kFirstInput || item > kLastInput) return {};
    return ExplorerItemTitle(item);
}

} // namespace Vexal::Data

/*
 * Maps each help context to a page and optional anchor in the help files, and exposes the map as a
 * read-only span.
 */
#include "views/common/HelpContexts.h"

namespace Xeb
{

namespace
{
// The entries are not in any particular order. Each context has one entry, and its path is
// relative to the help files.
constexpr HelpTopic kTopics[] = {
    {HelpLoads, "data.html#loads"},
    {HelpNoView, "getting-started.html"},
    {HelpSurcharges, "data.html#surcharges"},
    {HelpGroundwater, "data.html#groundwater"},
    {HelpConvergence, "analysis.html#convergence"},
    {HelpTabularOutput, "results.html#tabular"},
    {HelpPartialFactors, "data.html#partial-factors"},
    {HelpRestraints, "data.html#restraints"},
    {HelpGeneralData, "data.html#general"},
    {HelpNodesAndPile, "data.html#nodes"},
    {HelpSectionComposition, "data.html#sections"},
    {HelpGraphicalOutput, "results.html#graphics"},
    {HelpPushoverData, "pushover-data.html"},
    {HelpMomentCurvature, "moment-curvature.html"},
    {HelpGeneratedPY, "soils.html#generated"},
    {HelpElasticPlasticSoils, "soils.html#elastic-plastic"},
    {HelpSpecifiedPY, "soils.html#specified"},
    {HelpPushoverCharts, "results.html#pushover"},
    {HelpProgress, "analysis.html#progress"},
    {HelpTitles, "data.html#titles"},
    {HelpUnits, "units.html#units"},
    {HelpPreferences, "data.html#preferences"},
    {HelpWizardGeneral, "tutorial.html#general"},
    {HelpWizardPileSoil, "tutorial.html#pile-and-soil"},
};
} // namespace

// The span views the static array, so it stays valid for the life of the program and is never
// empty.
std::span<const HelpTopic> HelpTopics()
{
    return kTopics;
}

} // namespace Xeb

#pragma once
// The help contexts: the numbers the views, panes and dialogs ask the help book for, each
// beside the page (and anchor) of the book that answers it. A view kind names its
// context in its row (ViewKinds.h); a pane or dialog names one of these.

#include <span>

namespace Xeb
{

enum HelpContext : int
{
    HelpNone = 0, // no help of its own
    HelpLoads = 2,
    HelpNoView = 3, // F1 with no view open
    HelpSurcharges = 5,
    HelpGroundwater = 6, // also the modification factors and the water sketch
    HelpConvergence = 17,
    HelpTabularOutput = 21,
    HelpPartialFactors = 22,
    HelpRestraints = 24,
    HelpGeneralData = 33,
    HelpNodesAndPile = 35, // node levels, pile properties and the section table
    HelpSectionComposition = 36,
    HelpGraphicalOutput = 38,
    HelpPushoverData = 39,
    HelpMomentCurvature = 40,
    HelpGeneratedPY = 41,
    HelpElasticPlasticSoils = 45,
    HelpSpecifiedPY = 47,
    HelpPushoverCharts = 80,
    HelpProgress = 115,
    HelpTitles = 129,
    HelpUnits = 150,
    HelpPreferences = 151,
    HelpWizardGeneral = 2730,  // the new-model wizard's first page
    HelpWizardPileSoil = 2740, // its second page
};

struct HelpTopic
{
    HelpContext context;
    const char* page; // page of the help book, with its anchor
};

// Every help context with its page.
std::span<const HelpTopic> HelpTopics();

} // namespace Xeb

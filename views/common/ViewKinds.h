#pragma once
// The kinds of view a document can show, numbered as the desktop's document templates
// are created (and as the explorers and commands name them).

namespace Xeb
{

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

} // namespace Xeb

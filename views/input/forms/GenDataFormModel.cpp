#include "views/input/forms/GenDataFormModel.h"

#include "model/Codes.h"
#include "views/input/forms/FormText.h"

#include "platform/sections/ConcCode.h"

#include <algorithm>

namespace Xeb::Forms
{

using Vexal::Data::Design::CConcCode;
using namespace Vexal::Data;
using namespace Vexal;

GenDataControlStates GenDataStates(int soilModel, int inputMode, int analysisType,
                                   int curveSelection, bool modified)
{
    GenDataControlStates s;
    const auto model = FromStored<SoilModel>(soilModel);
    const auto analysis = FromStored<AnalysisType>(analysisType);
    s.factorSoilE = model == SoilModel::ElasticPlastic;
    s.loadCase = s.layeredSoil = model == SoilModel::GeneratedPY;
    s.toeLevel = FromStored<PileInput>(inputMode) != PileInput::ByNode;
    // A list without selection (-1) counts as not on its first item.
    if (analysis != AnalysisType::Standard && curveSelection != 0)
        s.curveList = s.tolerance = s.initialLoads = true;
    else
        s.curveList = analysis == AnalysisType::Pushover;
    s.apply = modified;
    return s;
}

std::vector<std::pair<int, std::string>> GenDataFormModel::ConcreteCodes()
{
    std::vector<std::pair<int, std::string>> codes;
    for (int code : Design::CConcCode::OfferedCodes())
        codes.emplace_back(code, Design::CConcCode::CodeName(code, true));
    return codes;
}

std::vector<std::string> GenDataFormModel::CurveTypes()
{
    return {PushoverCurveTypeText(0), PushoverCurveTypeText(1)};
}

std::vector<std::string> GenDataFormModel::SteelCodes()
{
    std::vector<std::string> names;
    for (int code : SteelDesignCode::Codes())
        names.push_back(SteelDesignCode::GetCodeName(code));
    return names;
}

void GenDataFormModel::LoadFromDocument(CXebDoc& doc)
{
    XebData& m = doc.m_model;
    const RuzXebGeneral& g = m.m_General;
    m_nSoilModel = g.m_nSoilModel;
    m_dFactorSoilE = g.m_dFactorSoilE;
    m_nLoadCase = g.m_nLoadCase;
    m_nIncrements = g.m_nIncrements;
    m_nIncrementType = g.m_nIncrementType;
    m_bUsePartialFactors = m.m_PartialFactor.IsUseFlagSet();
    const PileInput input = g.GetPileInput();
    if (input == PileInput::ByLevel || input == PileInput::ByNode)
        m_nInputMode = m_applied.inputMode = ToStored(input);
    m_nMaxNodes = g.m_nMaxNodes;
    m_dSpacingRatio = g.m_dSpacingRatio;

    const double length = Conversion(m, DIM_LENGTH);
    m_dMaxNodeSpacing = m_applied.maxNodeSpacing = g.m_dMaxNodeSpacing * length;
    m_fMaxNodeSpacing = static_cast<float>(m_dMaxNodeSpacing);

    m_nAnalysisType = g.m_nAnalysisType;
    m_nBendingAxis = ToStored(g.m_bBendingAxis ? BendingAxis::Y : BendingAxis::Z);
    m_fToeLevel = static_cast<float>(ToeLevelForDisplay(m, m_nInputMode) * length);

    m_dInitialLoad1 = g.m_dInitialLoad1 * Conversion(m, DIM_FORCE);
    m_dInitialLoad2 = g.m_dInitialLoad2 * Conversion(m, DIM_FORCE);
    m_dTolerance = g.m_dPushoverTolerance * Conversion(m, DIM_DISPLACEMENT);
    m_dSteelE = g.m_SteelCode.GetE();
    m_dSteelStiffness = m_dSteelE * Conversion(m, DIM_STRESS);
    m_bLayeredSoil = g.m_bLayeredSoil;

    CConcCode code;
    code.SetCode(g.GetConcreteCodeName());
    const auto offered = CConcCode::OfferedCodes();
    m_nConcreteCode = std::find(offered.begin(), offered.end(), code.Code()) != offered.end()
                          ? code.Code()
                          : kNoChoice;
    switch (g.GetPushoverCurveType())
    {
    case PushoverCurveType::Loads:
    case PushoverCurveType::Displacements:
        m_nCurveType = g.m_nPushoverCurveType;
        break;
    default:
        m_nCurveType = kNoChoice;
    }
    const int steel = g.m_SteelCode.m_nCode;
    m_nSteelCode = SteelDesignCode::IsCode(steel) ? steel : kNoChoice;
    m_bModified = false;
}

GenDataUnitLabels GenDataFormModel::UnitLabels(const CXebDoc& doc) const
{
    const CUnit& u = doc.m_model.Units();
    GenDataUnitLabels l;
    l.maxNodeSpacing = "Maximum node spacing " + u.Label(DIM_LENGTH, true) + ":";
    l.toeLevel = "Pile toe level " + u.Label(DIM_LENGTH, true) + ":";
    l.tolerance = "Pushover tolerance " + u.Label(DIM_DISPLACEMENT, true) + ":";
    l.initialLoads = "Initial loads " + u.Label(DIM_FORCE, true) + ":";
    l.steelStiffness = "User defined steel stiffness " + u.Label(DIM_STRESS, true) + ":";
    return l;
}

GenDataControls GenDataFormModel::ToControls() const
{
    GenDataControls c;
    c.soilModel = m_nSoilModel;
    c.loadCase = m_nLoadCase;
    c.incrementType = m_nIncrementType;
    c.analysisType = m_nAnalysisType;
    c.inputMode = m_nInputMode;
    c.bendingAxis = m_nBendingAxis;
    c.usePartialFactors = m_bUsePartialFactors;
    c.layeredSoil = m_bLayeredSoil;
    c.concreteCode = m_nConcreteCode;
    c.curveType = m_nCurveType;
    c.steelCode = m_nSteelCode;
    c.factorSoilE = FormatShown(m_dFactorSoilE);
    c.increments = FormatInteger(m_nIncrements);
    c.spacingRatio = FormatShown(m_dSpacingRatio);
    c.maxNodes = FormatInteger(m_nMaxNodes);
    c.maxNodeSpacing = FormatSingle(m_fMaxNodeSpacing);
    c.toeLevel = FormatSingle(m_fToeLevel);
    c.tolerance = FormatShown(m_dTolerance);
    c.initialLoad1 = FormatShown(m_dInitialLoad1);
    c.initialLoad2 = FormatShown(m_dInitialLoad2);
    c.steelStiffness = FormatShown(m_dSteelStiffness);
    return c;
}

std::optional<std::string> GenDataFormModel::FromControls(const GenDataControls& c,
                                                          const CUnit& units)
{
    auto bad = [&units](const char* field, Quantity q = {})
    { return std::optional<std::string>(NotANumberMessage(field, units, q)); };
    // In the order of the form's data exchange; the first bad text is reported.
    const auto factor = ParseShown(c.factorSoilE, m_dFactorSoilE);
    if (!factor) return bad("Factor on soil E value");
    const auto increments = ParseInteger(c.increments);
    if (!increments) return bad("Number of increments");
    const auto ratio = ParseShown(c.spacingRatio, m_dSpacingRatio);
    if (!ratio) return bad("Ratio of maximum node spacing to minimum node spacing");
    const auto spacing = ParseNumber(c.maxNodeSpacing);
    const auto spacingSingle = ParseSingle(c.maxNodeSpacing);
    if (!spacing || !spacingSingle) return bad("Maximum node spacing", DIM_LENGTH);
    const auto maxNodes = ParseInteger(c.maxNodes);
    if (!maxNodes) return bad("Maximum number of nodes");
    const auto toe = ParseSingle(c.toeLevel);
    if (!toe) return bad("Pile toe level", DIM_LENGTH);
    const auto tolerance = ParseShown(c.tolerance, m_dTolerance);
    if (!tolerance) return bad("Pushover tolerance", DIM_DISPLACEMENT);
    const auto load1 = ParseShown(c.initialLoad1, m_dInitialLoad1);
    if (!load1) return bad("Initial loads", DIM_FORCE);
    const auto load2 = ParseShown(c.initialLoad2, m_dInitialLoad2);
    if (!load2) return bad("Initial loads", DIM_FORCE);

    m_dFactorSoilE = *factor;
    m_nLoadCase = c.loadCase;
    m_nSoilModel = c.soilModel;
    m_nIncrements = *increments;
    m_nIncrementType = c.incrementType;
    m_nInputMode = c.inputMode;
    m_dSpacingRatio = *ratio;
    m_dMaxNodeSpacing = *spacing;
    m_fMaxNodeSpacing = *spacingSingle;
    m_nMaxNodes = *maxNodes;
    m_bUsePartialFactors = c.usePartialFactors;
    m_nConcreteCode = c.concreteCode;
    m_nBendingAxis = c.bendingAxis;
    m_nAnalysisType = c.analysisType;
    m_fToeLevel = *toe;
    m_dTolerance = *tolerance;
    // The steel stiffness only shows the model's modulus: the control is never read.
    m_nCurveType = c.curveType;
    m_nSteelCode = c.steelCode;
    m_dInitialLoad1 = *load1;
    m_dInitialLoad2 = *load2;
    m_bLayeredSoil = c.layeredSoil;
    return std::nullopt;
}

GenDataControlStates GenDataFormModel::States() const
{
    return GenDataStates(m_nSoilModel, m_nInputMode, m_nAnalysisType, m_nCurveType, m_bModified);
}

GeneralDataEdit GenDataFormModel::Edit() const
{
    GeneralDataEdit e;
    e.soilModel = m_nSoilModel;
    e.factorSoilE = m_dFactorSoilE;
    e.loadCase = m_nLoadCase;
    e.increments = m_nIncrements;
    e.incrementType = m_nIncrementType;
    e.analysisType = m_nAnalysisType;
    e.curveType = m_nCurveType;
    e.tolerance = m_dTolerance;
    e.initialLoad1 = m_dInitialLoad1;
    e.initialLoad2 = m_dInitialLoad2;
    e.layeredSoil = m_bLayeredSoil;
    e.usePartialFactors = m_bUsePartialFactors;
    e.maxNodes = m_nMaxNodes;
    e.maxNodeSpacing = m_dMaxNodeSpacing;
    e.spacingRatio = m_dSpacingRatio;
    e.inputMode = m_nInputMode;
    e.toeLevel = m_fToeLevel;
    e.concreteCode = m_nConcreteCode;
    e.steelCode = m_nSteelCode == kNoChoice ? SteelDesignCode::UserDefined : m_nSteelCode;
    e.steelE = m_dSteelE;
    e.bendingAxisY = FromStored<BendingAxis>(m_nBendingAxis) == BendingAxis::Y;
    return e;
}

GenDataFormModel::ApplyOutcome GenDataFormModel::Apply(CXebDoc& doc,
                                                       const GenDataControls& controls,
                                                       IGeneralDataViews& views, const void* sender)
{
    if (auto error = FromControls(controls, doc.m_model.Units()))
    {
        doc.Message(*error, MessageButtons::Ok, MessageIcon::Warning);
        return ApplyOutcome::BadNumber;
    }
    GeneralDataEdit edit = Edit();
    // Without a curve chosen the model keeps its curve type.
    if (edit.curveType == kNoChoice) edit.curveType = doc.m_model.m_General.m_nPushoverCurveType;
    const StoreResult r = StoreGeneralData(doc, edit, m_applied, Editor::Form, views, sender);
    switch (r.outcome)
    {
    case StoreOutcome::RefusedSpecPYByLevel:
    case StoreOutcome::RefusedToeLevel:
        return ApplyOutcome::Refused;
    case StoreOutcome::ResultsKept:
        LoadFromDocument(doc);
        return ApplyOutcome::Reloaded;
    case StoreOutcome::Stored:
        break;
    }
    if (r.inputByNodeRefused) m_nInputMode = 0;
    m_bModified = false;
    return r.inputByNodeRefused ? ApplyOutcome::InputByNodeRefused : ApplyOutcome::Stored;
}

} // namespace Xeb::Forms

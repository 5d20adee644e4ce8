/*
 * Holds the new-model wizard's page data apart from any window. The general page is loaded from
 * the model, with its force and displacement values converted into the given units, and
 * UpdateControls derives its enabled states from the soil model, analysis type and curve type. The
 * pile and soil page drives DefaultsIn, ToTexts and FromTexts from one table of edit ids and
 * member pointers, and Fields supplies each edit's message name and quantity. Check and CheckNodes
 * validate the page values, and MakeNewModelAnswers copies the three pages into the document's
 * answers.
 */
#include "views/input/forms/NewModelWizardPages.h"

#include "engine/nodegen/NodeGenerator.h"
#include "model/Codes.h"
#include "model/Keywords.h"
#include "platform/core/NumberText.h"
#include "views/input/forms/FormText.h"

#include <cmath>

namespace Xeb::Forms
{

using namespace Vexal;
using namespace Vexal::Data;

// ---- general data ----------------------------------------------------------------------

void WizardGeneralPage::Load(const XebData& model)
{
    // Uses the units the model itself carries.
    Load(model, model.Units());
}

void WizardGeneralPage::Load(const XebData& model, const CUnit& u)
{
    const RuzXebGeneral& g = model.m_General;
    soilModel = g.m_nSoilModel;
    factorSoilE = g.m_dFactorSoilE;
    loadCase = g.m_nLoadCase;
    increments = g.m_nIncrements;
    incrementType = g.m_nIncrementType;
    inputMode = g.m_nInputByNode;
    usePartialFactors = model.m_PartialFactor.m_nUse.Value();
    // Stored values are multiplied by the unit's conversion factor to give values in u, and
    // CheckNodes divides by the same factor to go back. Only the force and displacement members
    // are converted; the factor and the integers are copied as stored.
    initialLoad1 = g.m_dInitialLoad1 * u.Conversion(DIM_FORCE);
    initialLoad2 = g.m_dInitialLoad2 * u.Conversion(DIM_FORCE);
    tolerance = g.m_dPushoverTolerance * u.Conversion(DIM_DISPLACEMENT);
    curveType = g.m_nPushoverCurveType;
    analysisType = g.m_nAnalysisType;
    // This is what Loaded() reports; nothing here resets it.
    m_bLoaded = true;
    // Called last so the states match the values just loaded.
    UpdateControls();
}

void WizardGeneralPage::UpdateControls()
{
    // Both p-y radios are disabled whatever the values are.
    states.specifiedPY = false;
    states.generatedPY = false;
    // Only soil model 0 changes these two states; any other model leaves them as they were.
    if (soilModel == 0)
    {
        states.factorSoilE = true;
        states.loadCase = false;
    }
    const auto analysis = FromStored<AnalysisType>(analysisType);
    // Traces: Pushover with a curve type other than Loads enables the list, the tolerance and the
    // initial loads; Pushover with Loads enables only the list; Standard disables all three.
    if (analysis != AnalysisType::Standard &&
        FromStored<PushoverCurveType>(curveType) != PushoverCurveType::Loads)
    {
        states.curveList = states.tolerance = states.initialLoads = true;
    }
    else
    {
        states.tolerance = states.initialLoads = false;
        states.curveList = analysis == AnalysisType::Pushover;
    }
}

WizardGeneralPage::Texts WizardGeneralPage::ToTexts() const
{
    // As the panes show values: six figures, no exponent.
    return {FormatShown(factorSoilE), FormatInteger(increments), FormatShown(tolerance),
            FormatShown(initialLoad1), FormatShown(initialLoad2)};
}

std::optional<std::string> WizardGeneralPage::FromTexts(const Texts& t, const CUnit& u)
{
    // A text left as it was shown keeps the value it shows, all its figures.
    const auto e = ParseShown(t.factorSoilE, factorSoilE);
    // Every text is parsed before any member changes, so a refusal leaves the page as it was; the
    // factor and the increment count carry no quantity in their message.
    if (!e) return NotANumberMessage("Factor on soil E value", u);
    const auto n = ParseInteger(t.increments);
    if (!n) return NotANumberMessage("Number of increments", u);
    const auto tol = ParseShown(t.tolerance, tolerance);
    if (!tol) return NotANumberMessage("Pushover tolerance", u, DIM_DISPLACEMENT);
    const auto l1 = ParseShown(t.initialLoad1, initialLoad1);
    const auto l2 = ParseShown(t.initialLoad2, initialLoad2);
    if (!l1 || !l2) return NotANumberMessage("Initial loads", u, DIM_FORCE);
    factorSoilE = *e;
    increments = *n;
    tolerance = *tol;
    initialLoad1 = *l1;
    initialLoad2 = *l2;
    return std::nullopt;
}

std::string WizardGeneralPage::ToleranceLabel(const CUnit& u)
{
    return "Pushover tolerance " + u.Label(DIM_DISPLACEMENT, true) + ":";
}

std::string WizardGeneralPage::InitialLoadsLabel(const CUnit& u)
{
    return "Initial loads " + u.Label(DIM_FORCE, true) + ":";
}

std::vector<std::string> WizardGeneralPage::CurveTypes()
{
    // Entry i is PushoverCurveTypeText(i), so a list index can be stored directly as curveType.
    return {PushoverCurveTypeText(0), PushoverCurveTypeText(1)};
}

// ---- pile and soil ------------------------------------------------------------------------

namespace
{
// Each edit of the page with its member.
struct Member
{
    // The edit's control id, matched against Field::edit.
    int edit;
    // The double member the edit shows; maxNodes is an int, so it is handled apart through
    // kMaxNodesEdit.
    double WizardPileSoilPage::*value;
};
// Each edit here also needs an entry in Fields(): without one, DefaultsIn leaves its value
// unconverted and a refusal in FromTexts names no field.
const Member kMembers[] = {
    {1159, &WizardPileSoilPage::bottomLevel},
    {1160, &WizardPileSoilPage::topLevel},
    {1161, &WizardPileSoilPage::width},
    {1162, &WizardPileSoilPage::ei},
    {1174, &WizardPileSoilPage::loadLevel},
    {1175, &WizardPileSoilPage::force},
    {1176, &WizardPileSoilPage::moment},
    {1177, &WizardPileSoilPage::soilDisplacement},
    {1164, &WizardPileSoilPage::soilTopLevel},
    {1165, &WizardPileSoilPage::soilE},
    {1166, &WizardPileSoilPage::soilUnitWeight},
    {1167, &WizardPileSoilPage::kq},
    {1168, &WizardPileSoilPage::kc},
    {1169, &WizardPileSoilPage::cohesion},
    {1170, &WizardPileSoilPage::cohesionGradient},
    {1171, &WizardPileSoilPage::waterLevel},
    {1173, &WizardPileSoilPage::waterUnitWeight},
    {1199, &WizardPileSoilPage::spacingRatio},
};
constexpr int kMaxNodesEdit = 1163;
} // namespace

const std::vector<WizardPileSoilPage::Field>& WizardPileSoilPage::Fields()
{
    // The maximum-nodes field appears here but not in kMembers, so it gets a name for messages but
    // no unit conversion.
    static const std::vector<Field> fields = {
        {1159, 1178, "Pile bottom level", DIM_LENGTH},
        {1160, 1179, "Pile top level", DIM_LENGTH},
        {1161, 1180, "Effective width", DIM_LENGTH},
        {1162, 1181, "EI", DIM_BENDING_STIFFNESS},
        {1174, 1182, "Level", DIM_LENGTH},
        {1175, 1183, "Force", DIM_FORCE},
        {1176, 1184, "Moment", DIM_MOMENT},
        {1177, 1185, "Soil disp.", DIM_DISPLACEMENT},
        {1164, 1187, "Soil top level", DIM_LENGTH},
        {1165, 1188, "E", DIM_STRESS},
        {1166, 1189, "Unit weight", DIM_UNIT_WEIGHT},
        {1167, 1190, "kq", {}},
        {1168, 1191, "kc", {}},
        {1169, 1192, "c", DIM_STRESS},
        {1170, 1193, "dc/dz", Vexal::Data::Quantity(DIM_STRESS, DIM_LENGTH)},
        {1171, 1194, "Water level", DIM_LENGTH},
        {1173, 1196, "Unit weight of water", DIM_UNIT_WEIGHT},
        {1163, 1195, "Maximum number of nodes", {}},
        {1199, 1197, "Ratio of maximum node spacing to minimum node spacing", {}},
    };
    return fields;
}

WizardPileSoilPage WizardPileSoilPage::DefaultsIn(const CUnit& u)
{
    WizardPileSoilPage page;
    const CUnit offered; // the units the defaults are written in
    for (const Member& m : kMembers)
        for (const Field& f : Fields())
            if (f.edit == m.edit)
            {
                double& v = page.*m.value;
                // Through four-figure text, so that the value shows as those figures.
                const double converted = v / offered.Factor(f.quantity) * u.Factor(f.quantity);
                // For example, a converted 32.80840 is stored as 32.81; if the text does not
                // parse, the unrounded value is kept.
                v = Vexal::FileIO::ParseDouble(Vexal::FileIO::FormatSignificant(converted, 4))
                        .value_or(converted);
            }
    return page;
}

std::map<int, std::string> WizardPileSoilPage::Labels(const CUnit& u)
{
    auto L = [&u](int dim) { return u.Label(dim, true); };
    // The kq and kc labels carry subscript mark-up for a label that draws MarkupRuns, and they
    // have no unit; the water unit weight's label repeats the soil's text.
    return {
        {1178, "Pile bottom level " + L(DIM_LENGTH)},
        {1179, "Pile top level " + L(DIM_LENGTH)},
        {1180, "Effective width " + L(DIM_LENGTH)},
        {1181, "EI " + L(DIM_BENDING_STIFFNESS)},
        {1182, "Level " + L(DIM_LENGTH)},
        {1183, "Force " + L(DIM_FORCE)},
        {1184, "Moment " + L(DIM_MOMENT)},
        {1185, "Soil disp. " + L(DIM_DISPLACEMENT)},
        {1187, "Soil top level " + L(DIM_LENGTH)},
        {1188, "E " + L(DIM_STRESS)},
        {1189, "Unit weight " + L(DIM_UNIT_WEIGHT)},
        {1190, "k<sub>q</sub> "},
        {1191, "k<sub>c</sub> "},
        {1192, "c " + L(DIM_STRESS)},
        {1193, "dc/dz " + u.Label(Vexal::Data::Quantity(DIM_STRESS, DIM_LENGTH), true)},
        {1194, "Water level " + L(DIM_LENGTH)},
        {1196, "Unit weight " + L(DIM_UNIT_WEIGHT)},
    };
}

std::map<int, std::string> WizardPileSoilPage::ToTexts() const
{
    std::map<int, std::string> t;
    for (const Member& m : kMembers)
        t[m.edit] = FormatShown(this->*m.value);
    t[kMaxNodesEdit] = FormatInteger(maxNodes);
    return t;
}

std::optional<std::string> WizardPileSoilPage::FromTexts(const std::map<int, std::string>& texts,
                                                         const CUnit& u)
{
    // Builds the not-a-number message from the edit's Fields entry; an edit that is not listed
    // gets a message with an empty name.
    auto refusal = [&u](int edit)
    {
        for (const Field& f : Fields())
            if (f.edit == edit) return NotANumberMessage(f.name, u, f.quantity);
        return NotANumberMessage("", u);
    };
    auto textOf = [&texts](int edit)
    {
        const auto it = texts.find(edit);
        // A missing edit id reads as an empty string and goes through the same parse.
        return it == texts.end() ? std::string() : it->second;
    };
    // All values are parsed into a copy and assigned together at the end, so any refusal leaves
    // the page unchanged; skipped water edits keep their current values.
    WizardPileSoilPage read = *this;
    for (const Member& m : kMembers)
    {
        // The water edits are read only while they are enabled.
        if (noGroundwater && (m.edit == EditWaterLevel || m.edit == EditWaterUnitWeight)) continue;
        const auto v = ParseShown(textOf(m.edit), this->*m.value);
        // Infinite and NaN results are refused, as well as text that does not parse.
        if (!v || !std::isfinite(*v)) return refusal(m.edit);
        read.*m.value = *v;
    }
    const auto n = ParseInteger(textOf(kMaxNodesEdit));
    if (!n) return refusal(kMaxNodesEdit);
    read.maxNodes = *n;
    *this = read;
    return std::nullopt;
}

std::optional<std::string> WizardPileSoilPage::Check() const
{
    // The negated comparisons make a NaN level, width, EI or ratio fail its test.
    if (!(topLevel > bottomLevel)) return "The pile top level must be above the pile bottom level.";
    // A load exactly at the top or bottom level is accepted; the defaults (load 8.5 between -4 and
    // 10) pass.
    if (loadLevel > topLevel || loadLevel < bottomLevel)
        return "The level of the applied load must lie between the pile bottom and top levels.";
    if (!(soilTopLevel > bottomLevel))
        return "The soil top level must be above the pile bottom level.";
    if (!(width > 0.0) || !(ei > 0.0))
        return "The effective width and EI of the pile must be greater than zero.";
    if (maxNodes < 2) return "The maximum number of nodes must be at least 2.";
    if (!(spacingRatio >= 1.0))
        return "The ratio of maximum node spacing to minimum node spacing must be at least 1.";
    return std::nullopt;
}

std::optional<std::string> WizardPileSoilPage::CheckNodes(const CUnit& u) const
{
    // Divides by the length conversion, undoing the multiplication that shows values in u.
    auto length = [&u](double v) { return v / u.Conversion(DIM_LENGTH); };
    // A default model with only the node limits, a head and toe level, one load level and one soil
    // top level set from the page.
    XebData m;
    m.m_General.m_nMaxNodes = maxNodes;
    m.m_General.m_dSpacingRatio = spacingRatio;
    RuzXebPile head, toe;
    head.SetLevel(length(topLevel));
    toe.SetLevel(length(bottomLevel));
    m.m_vPileLevels = {head, toe};
    RuzLoadData load;
    load.m_dLevel = length(loadLevel);
    m.m_vLoads.assign(1, load);
    RuzXebSoil soil;
    soil.m_dTopLevel = length(soilTopLevel);
    m.m_vSoils.assign(1, soil);
    Vexal::Engine::CNodeGenerator generator(m, nullptr);
    // The three steps run in order and stop at the first failure; all three must succeed for no
    // message to be returned.
    if (generator.BuildSegments() && generator.DistributeNodes() && generator.WriteNodeLevels())
        return std::nullopt;
    return "The nodes of this pile cannot be generated within the maximum number of nodes and "
           "the spacing ratio given.\nPlease allow more nodes or a larger ratio.";
}

CNewModelAnswers MakeNewModelAnswers(const WizardTitles& t, const WizardGeneralPage& g,
                                     const WizardPileSoilPage& p)
{
    // Values are copied as the pages hold them, in the units they were typed in, with no
    // conversion; the water values are copied even when noGroundwater is set.
    CNewModelAnswers a;
    a.jobTitle = t.jobTitle;
    a.subtitle = t.subtitle;
    a.calcHeading = t.calcHeading;
    a.jobNumber = t.jobNumber;
    a.initials = t.initials;
    a.notes = t.notes;

    a.soilMode = g.soilModel;
    a.soilModulusFactor = g.factorSoilE;
    a.loadCase = g.loadCase;
    a.numIncrements = g.increments;
    a.incrementType = g.incrementType;
    a.inputByNode = g.inputMode;
    a.usePartialFactors = g.usePartialFactors;
    a.analysisType = g.analysisType;
    a.pushoverCurveType = g.curveType;
    a.pushoverTolerance = g.tolerance;
    a.pushoverInitialLoad1 = g.initialLoad1;
    a.pushoverInitialLoad2 = g.initialLoad2;

    a.noGroundwater = p.noGroundwater;
    a.groundwaterLevel = p.waterLevel;
    a.waterUnitWeight = p.waterUnitWeight;
    a.toeLevel = p.bottomLevel;
    a.topLevel = p.topLevel;
    a.width = p.width;
    a.bendingStiffness = p.ei;
    a.loadLevel = p.loadLevel;
    a.horizontalForce = p.force;
    a.moment = p.moment;
    a.soilDisplacement = p.soilDisplacement;
    a.soilTopLevel = p.soilTopLevel;
    a.soilModulus = p.soilE;
    a.soilUnitWeight = p.soilUnitWeight;
    a.coefficientKq = p.kq;
    a.coefficientKc = p.kc;
    a.cohesionTop = p.cohesion;
    a.cohesionGradient = p.cohesionGradient;
    a.maxNodes = p.maxNodes;
    a.nodeSpacingRatio = p.spacingRatio;
    return a;
}

} // namespace Xeb::Forms

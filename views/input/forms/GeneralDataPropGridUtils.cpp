/*
 * Builds and drives the property-grid pane that edits a pile model's general data. AddProperties
 * creates the grouped items from the model and seeds m_applied. SetFields shows or hides the
 * dependent items, and it reverts a soil-model or input choice that would pair specified P-y
 * curves with input by level. SetValues copies the model back into the items. GetValues gathers
 * every item into a GeneralDataEdit and hands it to StoreGeneralData as Editor::Grid. The other
 * methods read and write items by PropId, so they rely on the items AddProperties created.
 */
#include "views/input/forms/GeneralDataPropGridUtils.h"

#include "platform/sections/ConcCode.h"

#include <limits>

namespace Xeb::Forms
{

using namespace Vexal::Data;
using namespace Vexal;
using Design::CConcCode;

namespace
{
// Upper bound of the double items. Its negation is the lower bound where negative values are
// allowed, and 1e-12 is the lower bound for values that must stay positive.
constexpr double kMaxValue = std::numeric_limits<double>::max();

// One entry per code from SteelDesignCode::Codes(), in the order given there: the label is the
// code's name and the value is the code number.
std::vector<PropChoice> SteelChoices()
{
    std::vector<PropChoice> c;
    for (int code : SteelDesignCode::Codes())
        c.push_back({SteelDesignCode::GetCodeName(code), code});
    return c;
}

// Built from FillConcreteCodeNames, so the entries come in ascending code-number order, because
// std::map sorts its keys whatever order OfferedCodes uses.
std::vector<PropChoice> ConcreteChoices()
{
    std::map<int, std::string> names;
    GeneralDataPropGridUtils::FillConcreteCodeNames(names);
    std::vector<PropChoice> c;
    for (const auto& [code, name] : names)
        c.push_back({name, code});
    return c;
}

// The model's concrete code number when it is one of those offered, else kNoChoice.
int OfferedConcreteCode(const RuzXebGeneral& g)
{
    CConcCode code;
    // The model keeps the concrete code by name; parsing the name into CConcCode yields the number
    // that the choice list uses as its value.
    code.SetCode(g.GetConcreteCodeName());
    std::map<int, std::string> names;
    GeneralDataPropGridUtils::FillConcreteCodeNames(names);
    // A number outside the offered set gives kNoChoice. AddProperties then starts the item with
    // nothing chosen, and SetValues leaves the item as it was.
    return names.count(code.Code()) ? code.Code() : kNoChoice;
}
} // namespace

// The map is cleared first, so the caller's map ends up holding only offered codes, keyed by
// number. A code listed twice gives one key.
void GeneralDataPropGridUtils::FillConcreteCodeNames(std::map<int, std::string>& names)
{
    names.clear();
    for (int code : CConcCode::OfferedCodes())
        names[code] = CConcCode::CodeName(code, true);
}

void GeneralDataPropGridUtils::AddProperties()
{
    // Without model data no items are created, and every other method returns early too.
    if (!HasModelData()) return;
    const bool editable = CanEdit();
    XebData& m = m_pDoc->m_model;
    const RuzXebGeneral& g = m.m_General;
    // m_applied starts from the model. The store compares edit.maxNodeSpacing, which is in the
    // user's unit, with applied.maxNodeSpacing. Seeding it with the same Shown value the item gets
    // keeps the first unchanged store from regenerating the nodes.
    m_applied.inputMode = g.m_nInputByNode;
    m_applied.maxNodeSpacing = Shown(g.m_dMaxNodeSpacing, DIM_LENGTH);

    m_grid.AddGroup(GroupGeneral, "General");
    // The choice value is the position in the list, and it has to match the stored numbering (0
    // elastic-plastic, 1 specified, 2 generated). SetFields tests exactly those numbers.
    m_grid.AddChoiceItem(
        ItemSoilModel, GroupGeneral, "Soil Model",
        IndexedChoices({"Elastic-plastic", "Specified P-y curves", "Generated P-y curves"}),
        g.m_nSoilModel, editable);
    m_grid.AddDoubleItem(ItemFactorSoilE, GroupGeneral, "Factor on E soil value", g.m_dFactorSoilE,
                         1e-12, kMaxValue, editable);
    m_grid.AddChoiceItem(ItemLoadCase, GroupGeneral, "Load Case",
                         IndexedChoices({"Static", "Cyclic"}), g.m_nLoadCase, editable);
    m_grid.AddIntItem(ItemIncrements, GroupGeneral, "Number of increments", g.m_nIncrements,
                      editable);
    m_grid.AddChoiceItem(ItemIncrementType, GroupGeneral, "Increment",
                         IndexedChoices({"Loads only", "Displacements only", "Both"}),
                         g.m_nIncrementType, editable);
    m_grid.AddChoiceItem(ItemAnalysisType, GroupGeneral, "Analysis Type",
                         IndexedChoices({"Standard", "Pushover"}), g.m_nAnalysisType, editable);
    // The Pushover group is nested in General. SetFields shows it only for a pushover analysis.
    m_grid.AddGroup(GroupPushover, "Pushover", GroupGeneral);
    m_grid.AddChoiceItem(ItemCurve, GroupPushover, "Curve",
                         IndexedChoices({PushoverCurveTypeText(0), PushoverCurveTypeText(1)}),
                         g.m_nPushoverCurveType, editable);
    m_grid.AddDoubleItem(
        ItemTolerance, GroupPushover, AppendUnitsSuffix("Tolerance", DIM_DISPLACEMENT),
        Shown(g.m_dPushoverTolerance, DIM_DISPLACEMENT), 1e-12, kMaxValue, editable);
    m_grid.AddDoubleItem(ItemInitialLoad1, GroupPushover,
                         AppendUnitsSuffix("Initial load 1", DIM_FORCE),
                         Shown(g.m_dInitialLoad1, DIM_FORCE), 1e-12, kMaxValue, editable);
    // The only pushover value whose lower bound lets it go negative; Initial load 1 and Tolerance
    // must stay above 1e-12.
    m_grid.AddDoubleItem(ItemInitialLoad2, GroupPushover,
                         AppendUnitsSuffix("Initial load 2", DIM_FORCE),
                         Shown(g.m_dInitialLoad2, DIM_FORCE), -kMaxValue, kMaxValue, editable);
    m_grid.AddBoolItem(ItemLayeredSoil, GroupGeneral, "Layered soil adjustments to P-y curves",
                       g.m_bLayeredSoil, editable);
    // The flag lives in the model's partial-factor data, not in the general data, and is stored
    // back to m_PartialFactor.m_nUse.
    m_grid.AddBoolItem(ItemUsePartialFactors, GroupGeneral, "Use partial factors",
                       m.m_PartialFactor.IsUseFlagSet(), editable);
    m_grid.AddChoiceItem(ItemInput, GroupGeneral, "Input", IndexedChoices({"By level", "By node"}),
                         g.m_nInputByNode, editable);
    // ToeLevelForDisplay may add a pile level at 0 to a model without pile levels when input is by
    // level, so building the pane can change the model.
    m_grid.AddDoubleItem(ItemToeLevel, GroupGeneral,
                         AppendUnitsSuffix("Pile toe level", DIM_LENGTH),
                         Shown(ToeLevelForDisplay(m, g.m_nInputByNode), DIM_LENGTH), -kMaxValue,
                         kMaxValue, editable);

    m_grid.AddGroup(GroupNodeGeneration, "Node Generation");
    m_grid.AddDoubleItem(ItemSpacingRatio, GroupNodeGeneration, "Max node space ratio",
                         g.m_dSpacingRatio, 1e-12, kMaxValue, editable);
    m_grid.AddIntItem(ItemMaxNodes, GroupNodeGeneration, "Max nodes", g.m_nMaxNodes, editable);
    m_grid.AddDoubleItem(ItemMaxSpacing, GroupNodeGeneration,
                         AppendUnitsSuffix("Max spacing", DIM_LENGTH),
                         Shown(g.m_dMaxNodeSpacing, DIM_LENGTH), 1e-12, kMaxValue, editable);

    m_grid.AddGroup(GroupSectionWizard, "Section Wizard Options");
    m_grid.AddChoiceItem(ItemConcreteCode, GroupSectionWizard, "Concrete Design Code",
                         ConcreteChoices(), OfferedConcreteCode(g), editable);
    // The steel code and the steel stiffness are created read-only (the last argument is false).
    // GetValues still passes both back unchanged.
    m_grid.AddChoiceItem(ItemSteelCode, GroupSectionWizard, "Steel Design Code", SteelChoices(),
                         g.m_SteelCode.m_nCode, false);
    // A modulus: in the stress unit, as the soil moduli.
    m_grid.AddDoubleItem(ItemSteelStiffness, GroupSectionWizard,
                         AppendUnitsSuffix("Steel Stiffness", DIM_STRESS),
                         Shown(g.m_SteelCode.GetE(), DIM_STRESS), 1e-12, kMaxValue, false);
    // The stored bool maps true to index 0 ("y") and false to 1 ("z"); GetValues maps index 0 back
    // to true.
    m_grid.AddChoiceItem(ItemBendingAxis, GroupSectionWizard, "Bending Axis",
                         IndexedChoices({"y", "z"}), g.m_bBendingAxis ? 0 : 1, editable);
    AddDescriptions();
    // What is shown follows the model from the start.
    for (PropId id : {ItemSoilModel, ItemAnalysisType, ItemInput})
        SetFields(id);
}

// Called with the id of the item that changed. Only the soil model, the analysis type or curve,
// and the input mode change other items; any other id does nothing.
void GeneralDataPropGridUtils::SetFields(PropId changed)
{
    if (!HasModelData()) return;
    const RuzXebGeneral& g = m_pDoc->m_model.m_General;
    switch (changed)
    {
    case ItemSoilModel:
        // Specified P-y curves (1) with input by level (0) is refused. The soil-model choice goes
        // back to the model's stored value and visibility is left as it was. Example: input By
        // level and the user picks Specified, so the item returns to the model's soil model.
        if (m_grid.GetChoice(ItemSoilModel) == 1 && m_grid.GetChoice(ItemInput) == 0)
        {
            m_grid.SetChoice(ItemSoilModel, g.m_nSoilModel);
            return;
        }
        // Factor on E applies to elastic-plastic (0) only; Load Case and Layered soil apply to
        // generated P-y (2) only.
        m_grid.ShowProperty(ItemFactorSoilE, m_grid.GetChoice(ItemSoilModel) == 0);
        m_grid.ShowProperty(ItemLoadCase, m_grid.GetChoice(ItemSoilModel) == 2);
        m_grid.ShowProperty(ItemLayeredSoil, m_grid.GetChoice(ItemSoilModel) == 2);
        break;
    case ItemAnalysisType:
    case ItemCurve:
    {
        // Any nonzero analysis type counts as pushover. With pushover and curve 1, the curve,
        // tolerance and both initial loads are shown; with curve 0, only the curve is shown in the
        // group.
        const bool pushover = m_grid.GetChoice(ItemAnalysisType) != 0;
        const bool byDisplacement = pushover && m_grid.GetChoice(ItemCurve) != 0;
        m_grid.ShowProperty(GroupPushover, pushover);
        m_grid.ShowProperty(ItemCurve, pushover);
        for (PropId id : {ItemInitialLoad1, ItemInitialLoad2, ItemTolerance})
            m_grid.ShowProperty(id, byDisplacement);
        break;
    }
    case ItemInput:
        // The same rule seen from the Input side: picking By level while Specified is chosen puts
        // the input choice back to the model's mode.
        if (m_grid.GetChoice(ItemSoilModel) == 1 && m_grid.GetChoice(ItemInput) == 0)
        {
            m_grid.SetChoice(ItemInput, g.m_nInputByNode);
            return;
        }
        // The toe is hidden only for By node (1); By level or nothing chosen keeps it shown.
        m_grid.ShowProperty(ItemToeLevel, m_grid.GetChoice(ItemInput) != 1);
        break;
    default:
        break;
    }
}

// Returns false when there is no model or when the store refused the edit. After a refusal the
// items show the model again.
bool GeneralDataPropGridUtils::GetValues()
{
    if (!HasModelData()) return false;
    const RuzXebGeneral& g = m_pDoc->m_model.m_General;
    GeneralDataEdit e;
    e.soilModel = m_grid.GetChoice(ItemSoilModel);
    e.factorSoilE = m_grid.GetDouble(ItemFactorSoilE);
    e.loadCase = m_grid.GetChoice(ItemLoadCase);
    e.increments = m_grid.GetInt(ItemIncrements);
    e.incrementType = m_grid.GetChoice(ItemIncrementType);
    e.analysisType = m_grid.GetChoice(ItemAnalysisType);
    e.curveType = m_grid.GetChoice(ItemCurve);
    // With nothing chosen in the curve item, the model's curve type is passed on, so the store
    // never receives kNoChoice for it.
    if (e.curveType == kNoChoice) e.curveType = g.m_nPushoverCurveType;
    e.tolerance = m_grid.GetDouble(ItemTolerance);
    e.initialLoad1 = m_grid.GetDouble(ItemInitialLoad1);
    e.initialLoad2 = m_grid.GetDouble(ItemInitialLoad2);
    e.layeredSoil = m_grid.GetBool(ItemLayeredSoil);
    e.usePartialFactors = m_grid.GetBool(ItemUsePartialFactors);
    e.maxNodes = m_grid.GetInt(ItemMaxNodes);
    e.maxNodeSpacing = m_grid.GetDouble(ItemMaxSpacing);
    e.spacingRatio = m_grid.GetDouble(ItemSpacingRatio);
    e.inputMode = m_grid.GetChoice(ItemInput);
    e.toeLevel = m_grid.GetDouble(ItemToeLevel);
    // kNoChoice here, for a model whose code is not offered, tells the store to leave the concrete
    // code as it is.
    e.concreteCode = m_grid.GetChoice(ItemConcreteCode);
    e.steelCode = m_grid.GetChoice(ItemSteelCode);
    // Like the curve: an empty steel choice keeps the model's code.
    if (e.steelCode == kNoChoice) e.steelCode = g.m_SteelCode.m_nCode;
    // The stiffness is never edited: the model's modulus is stored back as it is.
    e.steelE = g.m_SteelCode.GetE();
    e.bendingAxisY = m_grid.GetChoice(ItemBendingAxis) == 0;

    // As Editor::Grid the store does not ask about results; it refuses when results exist. Sender
    // is null, so the pane also receives the update hints the store sends.
    const StoreResult r = StoreGeneralData(*m_pDoc, e, m_applied, Editor::Grid, m_views, nullptr);
    if (r.outcome != StoreOutcome::Stored)
    {
        // A refused value is not kept: the items show the model again.
        SetValues();
        return false;
    }
    // The store kept input by level but stored every other value, so only the Input item is set
    // back to By level (0).
    if (r.inputByNodeRefused) m_grid.SetChoice(ItemInput, 0);
    return true;
}

// Copies the model into every item, with the same unit display as AddProperties, and then
// reapplies visibility. m_applied is not changed here.
void GeneralDataPropGridUtils::SetValues()
{
    if (!HasModelData()) return;
    XebData& m = m_pDoc->m_model;
    const RuzXebGeneral& g = m.m_General;
    m_grid.SetChoice(ItemSoilModel, g.m_nSoilModel);
    m_grid.SetChoice(ItemLoadCase, g.m_nLoadCase);
    m_grid.SetChoice(ItemIncrementType, g.m_nIncrementType);
    m_grid.SetChoice(ItemAnalysisType, g.m_nAnalysisType);
    m_grid.SetChoice(ItemCurve, g.m_nPushoverCurveType);
    m_grid.SetChoice(ItemInput, g.m_nInputByNode);
    m_grid.SetDouble(ItemFactorSoilE, g.m_dFactorSoilE);
    m_grid.SetDouble(ItemSpacingRatio, g.m_dSpacingRatio);
    m_grid.SetDouble(ItemTolerance, Shown(g.m_dPushoverTolerance, DIM_DISPLACEMENT));
    m_grid.SetDouble(ItemInitialLoad1, Shown(g.m_dInitialLoad1, DIM_FORCE));
    m_grid.SetDouble(ItemInitialLoad2, Shown(g.m_dInitialLoad2, DIM_FORCE));
    m_grid.SetDouble(ItemMaxSpacing, Shown(g.m_dMaxNodeSpacing, DIM_LENGTH));
    m_grid.SetInt(ItemIncrements, g.m_nIncrements);
    m_grid.SetInt(ItemMaxNodes, g.m_nMaxNodes);
    m_grid.SetBool(ItemLayeredSoil, g.m_bLayeredSoil);
    m_grid.SetBool(ItemUsePartialFactors, m.m_PartialFactor.IsUseFlagSet());
    m_grid.SetDouble(ItemToeLevel, Shown(ToeLevelForDisplay(m, g.m_nInputByNode), DIM_LENGTH));
    const int code = OfferedConcreteCode(g);
    // A concrete code outside the offered set leaves the item showing its previous choice.
    if (code != kNoChoice) m_grid.SetChoice(ItemConcreteCode, code);
    m_grid.SetChoice(ItemSteelCode, g.m_SteelCode.m_nCode);
    m_grid.SetDouble(ItemSteelStiffness, Shown(g.m_SteelCode.GetE(), DIM_STRESS));
    m_grid.SetChoice(ItemBendingAxis, g.m_bBendingAxis ? 0 : 1);
    // Visibility is rebuilt only after all choices hold the model's values, because each SetFields
    // case reads several items.
    for (PropId id : {ItemSoilModel, ItemAnalysisType, ItemInput})
        SetFields(id);
}

// Fixed help text per item, with the unit label added for items that have a dimension. Group ids
// and unknown ids get an empty string.
std::string GeneralDataPropGridUtils::CreatePropertyDesc(PropId id) const
{
    switch (id)
    {
    case ItemSoilModel:
        return "Type of soil model";
    case ItemFactorSoilE:
        return "Factor on the E value for an elastic-plastic model";
    case ItemLoadCase:
        return "Static or cyclic load case for the generated P-y model";
    case ItemIncrements:
        return "The number of increments required to reach the applied load or displacement";
    case ItemIncrementType:
        return "Increments are applied to noly loads or only displacements or to both";
    case ItemAnalysisType:
        return "Type of analysis: standard or pushover";
    case ItemCurve:
        return "Set specified loads or specified pile displacements to calculate the pushover "
               "curve";
    case ItemTolerance:
        return AppendUnitsSuffix("Specify the tolerance for acceptance on the calculated "
                                 "displacement and the initial iteration loads",
                                 DIM_DISPLACEMENT);
    case ItemInitialLoad1:
    case ItemInitialLoad2:
        return AppendUnitsSuffix("Initial iteration load", DIM_FORCE);
    case ItemLayeredSoil:
        return "Layered soil adjustments to P-y curves";
    case ItemSpacingRatio:
        return "Ratio of maximum node spacing to minimum node spacing";
    case ItemMaxNodes:
        return "Maximum number of nodes";
    case ItemMaxSpacing:
        return AppendUnitsSuffix("Maximum node spacing", DIM_LENGTH);
    case ItemUsePartialFactors:
        return "Use partial factors for soil parameters and loads";
    case ItemConcreteCode:
        return "Concrete design code";
    case ItemSteelCode:
        return "Steel design code";
    case ItemSteelStiffness:
        return AppendUnitsSuffix("User defined steel stiffness", DIM_STRESS);
    case ItemBendingAxis:
        return "Bending axis";
    case ItemInput:
        return "Select the option to input by node or by level";
    case ItemToeLevel:
        return AppendUnitsSuffix("Specify the pile toe level", DIM_LENGTH);
    default:
        return {};
    }
}

} // namespace Xeb::Forms

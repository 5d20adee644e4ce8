/*
 * Declares the general-data pane: a ModelPropGridUtils subclass with fixed PropIds for its items
 * and groups, the four grid overrides, and the AppliedState it keeps between stores. It also holds
 * the IGeneralDataViews that each store uses to close views.
 */
#pragma once
// The General Data pane: the general data in three groups, stored by the general-data
// store rules (as the grid applies them).

#include "views/input/forms/GeneralDataStore.h"
#include "views/input/forms/PropGridUtils.h"

#include <map>

namespace Xeb::Forms
{

class GeneralDataPropGridUtils : public ModelPropGridUtils
{
public:
    GeneralDataPropGridUtils(IPropGrid& grid, CXebDoc* doc, IGeneralDataViews& views)
        : ModelPropGridUtils(grid, doc), m_views(views)
    {
    }
    // Items are numbered 1 to 22, with GroupPushover (7) inside that range; the three top-level
    // groups use 101 and up.
    enum : PropId
    {
        ItemSoilModel = 1,
        ItemFactorSoilE = 2,
        ItemLoadCase = 3,
        ItemIncrements = 4,
        ItemIncrementType = 5,
        ItemAnalysisType = 6,
        GroupPushover = 7,
        ItemCurve = 8,
        ItemTolerance = 9,
        ItemInitialLoad1 = 10,
        ItemInitialLoad2 = 11,
        ItemLayeredSoil = 12,
        ItemSpacingRatio = 13,
        ItemMaxNodes = 14,
        ItemMaxSpacing = 15,
        ItemUsePartialFactors = 16,
        ItemConcreteCode = 17,
        ItemSteelCode = 18,
        ItemSteelStiffness = 19,
        ItemBendingAxis = 20,
        ItemInput = 21,
        ItemToeLevel = 22,
        GroupGeneral = 101,
        GroupNodeGeneration = 102,
        GroupSectionWizard = 103,
    };

    void AddProperties() override;
    bool GetValues() override;
    void SetFields(PropId changed) override;
    void SetValues() override;
    // The field range 1 to 22 covers every item and also GroupPushover.
    PropId FirstGridFieldID() const override { return 1; }
    PropId LastGridFieldID() const override { return 22; }
    std::string CreatePropertyDesc(PropId id) const override;

    // The concrete design codes offered: code number to name.
    static void FillConcreteCodeNames(std::map<int, std::string>& names);

    // Read-only view of the input mode and spacing that the last load or store left.
    const AppliedState& Applied() const { return m_applied; }

private:
    // Held by reference, so the views object must outlive the pane.
    IGeneralDataViews& m_views;
    AppliedState m_applied;
};

} // namespace Xeb::Forms

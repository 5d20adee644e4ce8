#pragma once
// Grid utilities: what a property pane shows and how an edit reaches the model. The
// pane builds its grid with AddProperties (then SetFields for the items whose showing
// depends on others), refreshes it with SetValues, and after the user changed an item
// calls SetFields(item) and GetValues, then tells the document's views (its hint).

#include "views/input/forms/PropGrid.h"

#include "document/XebDoc.h"

#include <string>

namespace Xeb::Forms
{

class PropGridUtils
{
public:
    explicit PropGridUtils(IPropGrid& grid) : m_grid(grid) {}
    virtual ~PropGridUtils() = default;
    PropGridUtils(const PropGridUtils&) = delete;
    PropGridUtils& operator=(const PropGridUtils&) = delete;

    // Builds the items (and their descriptions).
    virtual void AddProperties() = 0;
    // Stores the items; false when nothing was stored (nothing to tell the views).
    virtual bool GetValues() = 0;
    // Shows and hides items after a change of item changed (0: all of them).
    virtual void SetFields(PropId /*changed*/) {}
    // Sets the items from the data.
    virtual void SetValues() = 0;
    virtual PropId FirstGridFieldID() const = 0;
    virtual PropId LastGridFieldID() const = 0;
    virtual std::string CreatePropertyDesc(PropId /*id*/) const { return {}; }

protected:
    // Sets the description of every item from CreatePropertyDesc.
    void AddDescriptions();
    IPropGrid& m_grid;
};

// A grid utility over the active model document (none: doc is null).
class ModelPropGridUtils : public PropGridUtils
{
public:
    ModelPropGridUtils(IPropGrid& grid, CXebDoc* doc) : PropGridUtils(grid), m_pDoc(doc) {}

    bool HasModelData() const { return m_pDoc != nullptr; }
    // The model holds no result: items that could change results may be edited.
    bool CanEdit() const { return m_pDoc && m_pDoc->m_model.m_vResults.empty(); }
    const Vexal::Data::CUnit& GetUnits() const { return m_pDoc->m_model.Units(); }

protected:
    // A stored value in the user's unit of a dimension (StoredFromShown takes it back).
    double Shown(double stored, int dimension) const;
    // text + " " + the unit in brackets ("Maximum node spacing [m]").
    std::string AppendUnitsSuffix(const std::string& text, int dimension) const;

    CXebDoc* m_pDoc;
};

// The Convergence Control pane: items 1 to 5 of the convergence record.
class ConvergencePropGridUtils : public ModelPropGridUtils
{
public:
    using ModelPropGridUtils::ModelPropGridUtils;
    enum : PropId
    {
        ItemIterations = 1,
        ItemDispTolerance,
        ItemPressureTolerance,
        ItemDamping,
        ItemMaxIncrementalDisp,
        GroupConvergence = 100,
    };
    void AddProperties() override;
    bool GetValues() override;
    void SetValues() override;
    PropId FirstGridFieldID() const override { return 1; }
    PropId LastGridFieldID() const override { return 5; }
    std::string CreatePropertyDesc(PropId id) const override;
};

// The Titles pane: the model's titles.
class TitlesPropGridUtils : public ModelPropGridUtils
{
public:
    using ModelPropGridUtils::ModelPropGridUtils;
    enum : PropId
    {
        ItemJobNumber = 1,
        ItemJobTitle,
        ItemSubTitle,
        ItemCalcHeading,
        ItemInitials,
        ItemNotes,
        ItemChecker,
        ItemDateChecked,
        GroupTitles = 100,
    };
    void AddProperties() override;
    bool GetValues() override;
    void SetValues() override;
    PropId FirstGridFieldID() const override { return 1; }
    PropId LastGridFieldID() const override { return ItemDateChecked; }
    std::string CreatePropertyDesc(PropId id) const override;
};

// The Units pane: one list per dimension the model shows; a change also becomes the
// program's current unit set (what new models start with).
class UnitsPropGridUtils : public ModelPropGridUtils
{
public:
    using ModelPropGridUtils::ModelPropGridUtils;
    static constexpr PropId GroupUnits = 1000;
    // The dimensions offered (item id = dimension number) with their names.
    static const std::vector<std::pair<int, std::string>>& Dimensions();
    // The units a dimension can take, each written as its label ("kNm", "kN/m³"), as
    // every heading writes it; in the order of CUnit::UnitStrings.
    static std::vector<std::string> UnitLabels(int dimension);
    void AddProperties() override;
    bool GetValues() override;
    void SetValues() override;
    PropId FirstGridFieldID() const override;
    PropId LastGridFieldID() const override;
    std::string CreatePropertyDesc(PropId id) const override;
};

} // namespace Xeb::Forms

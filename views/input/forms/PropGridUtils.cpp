/*
 * Implements the shared grid-utility helpers and three model panes: convergence control, titles
 * and units. Each pane keeps a table of its items that drives AddProperties, SetValues, GetValues
 * and CreatePropertyDesc, so one table row is shown, refreshed, stored and described alike.
 * GetValues edits the model in place and compares it with a copy taken beforehand. On a change it
 * logs that copy for undo and sets the document's modified flag; otherwise it returns false.
 * AddProperties, SetValues and GetValues of each pane return early when there is no active
 * document.
 */
#include "views/input/forms/PropGridUtils.h"

#include "views/input/forms/FormText.h"

#include <algorithm>
#include <limits>

namespace Xeb::Forms
{

using namespace Vexal::Data;
using namespace Vexal;

namespace
{
// Upper bound of the real convergence items, so any large finite value is accepted.
constexpr double kMax = std::numeric_limits<double>::max();
} // namespace

std::vector<PropChoice> IndexedChoices(const std::vector<std::string>& labels)
{
    std::vector<PropChoice> out;
    for (std::size_t i = 0; i < labels.size(); ++i)
        out.push_back({labels[i], static_cast<int>(i)});
    return out;
}

void PropGridUtils::AddDescriptions()
{
    // Visits every id from first to last inclusive, so an id between them that has no item also
    // gets a description call.
    for (PropId id = FirstGridFieldID(); id <= LastGridFieldID(); ++id)
        m_grid.SetDescription(id, CreatePropertyDesc(id));
}

double ModelPropGridUtils::Shown(double stored, int dimension) const
{
    // Multiplies by the unit's conversion factor for the dimension; e.g. a stored 0.002 with a
    // factor of 1000 shows as 2. GetUnits needs a document, so callers check HasModelData first.
    return stored * GetUnits().Conversion(dimension);
}

std::string ModelPropGridUtils::AppendUnitsSuffix(const std::string& text, int dimension) const
{
    // Without a document there is no unit, and an empty or "[]" label leaves the text as it is.
    if (!m_pDoc) return text;
    const std::string unit = GetUnits().Label(dimension, true);
    return unit.empty() || unit == "[]" ? text : text + " " + unit;
}

// ---- convergence control ----------------------------------------------------------------

namespace
{
// One real item of the convergence record: its grid id, its label, and the dimension that picks
// both its unit suffix and its conversion.
struct ConvergenceItem
{
    PropId id;
    const char* label;
    int dimension;
};
constexpr ConvergenceItem kConvergenceReals[] = {
    {ConvergencePropGridUtils::ItemDispTolerance, "Tolerance for displacement convergence",
     DIM_DISPLACEMENT},
    {ConvergencePropGridUtils::ItemPressureTolerance, "Tolerance for pressure convergence",
     DIM_PRESSURE},
    {ConvergencePropGridUtils::ItemDamping, "Damping coefficient", DIM_NONE},
    {ConvergencePropGridUtils::ItemMaxIncrementalDisp, "Maximum incremental displacement",
     DIM_DISPLACEMENT},
};

// Maps a grid id to the field it edits. Every id not listed, ItemMaxIncrementalDisp included,
// reaches m_dMaxIncrementalDisp, so only ids from kConvergenceReals are passed in.
StoredDouble& ConvergenceValue(RuzXebConverge& c, PropId id)
{
    switch (id)
    {
    case ConvergencePropGridUtils::ItemDispTolerance:
        return c.m_dDispTolerance;
    case ConvergencePropGridUtils::ItemPressureTolerance:
        return c.m_dPressureTolerance;
    case ConvergencePropGridUtils::ItemDamping:
        return c.m_dDamping;
    default:
        return c.m_dMaxIncrementalDisp;
    }
}
} // namespace

void ConvergencePropGridUtils::AddProperties()
{
    if (!HasModelData()) return;
    // Items stay read-only while the model holds results; the same check makes GetValues store
    // nothing then.
    const bool editable = CanEdit();
    RuzXebConverge& c = m_pDoc->m_model.m_Converge;
    m_grid.AddGroup(GroupConvergence, "Convergence Control");
    m_grid.AddIntItem(ItemIterations, GroupConvergence, "Max number of iterations",
                      c.m_nMaxIterations, editable);
    // Values are shown in the user's units, bounded from 1e-12 up to kMax; items with DIM_NONE get
    // no unit suffix.
    for (const auto& item : kConvergenceReals)
        m_grid.AddDoubleItem(
            item.id, GroupConvergence,
            item.dimension == DIM_NONE ? std::string(item.label)
                                       : AppendUnitsSuffix(item.label, item.dimension),
            Shown(ConvergenceValue(c, item.id), item.dimension), 1e-12, kMax, editable);
    AddDescriptions();
}

void ConvergencePropGridUtils::SetValues()
{
    if (!HasModelData()) return;
    RuzXebConverge& c = m_pDoc->m_model.m_Converge;
    m_grid.SetInt(ItemIterations, c.m_nMaxIterations);
    for (const auto& item : kConvergenceReals)
        m_grid.SetDouble(item.id, Shown(ConvergenceValue(c, item.id), item.dimension));
}

bool ConvergencePropGridUtils::GetValues()
{
    if (!HasModelData() || !CanEdit()) return false;
    RuzXebConverge& c = m_pDoc->m_model.m_Converge;
    // The copy is both the base for the comparison and the state handed to the undo log.
    const RuzXebConverge before = c;
    c.m_nMaxIterations = m_grid.GetInt(ItemIterations);
    for (const auto& item : kConvergenceReals)
    {
        StoredDouble& value = ConvergenceValue(c, item.id);
        // Converts the shown value back through the same conversion factor Shown used, passing
        // along the value stored now.
        value = StoredFromShown(m_grid.GetDouble(item.id), value,
                                GetUnits().Conversion(item.dimension));
    }
    if (c == before) return false;
    // Logged only after a real change, with the state from before the edit.
    m_pDoc->m_undo.Log(UndoKeyConverge, 1, 0, &before);
    m_pDoc->SetModifiedFlag(true);
    return true;
}

std::string ConvergencePropGridUtils::CreatePropertyDesc(PropId id) const
{
    for (const auto& item : kConvergenceReals)
        if (item.id == id)
            return item.dimension == DIM_NONE ? item.label
                                              : AppendUnitsSuffix(item.label, item.dimension);
    // Every id not in the table, ItemIterations included, gets this text.
    return "Max number of iterations";
}

// ---- titles -------------------------------------------------------------------------------

namespace
{
struct TitleItem
{
    PropId id;
    const char* label;
    const char* description;
    // Member-function pointers let one table drive both reading and writing each title.
    const std::string& (CTitles::*get)() const;
    void (CTitles::*set)(const std::string&);
};
// Table order is grid order: Checker and Date checked come before Notes, although ItemNotes has
// the lower id.
const TitleItem kTitleItems[] = {
    {TitlesPropGridUtils::ItemJobNumber, "Job number", "The job number", &CTitles::JobNumber,
     &CTitles::SetJobNumber},
    {TitlesPropGridUtils::ItemJobTitle, "Job title", "The title of the job", &CTitles::JobTitle,
     &CTitles::SetJobTitle},
    {TitlesPropGridUtils::ItemSubTitle, "Subtitle", "The subtitle of the job", &CTitles::SubTitle,
     &CTitles::SetSubTitle},
    {TitlesPropGridUtils::ItemCalcHeading, "Calculation heading", "The heading of the calculation",
     &CTitles::CalcHeading, &CTitles::SetCalcHeading},
    {TitlesPropGridUtils::ItemInitials, "Initials", "The initials of the engineer",
     &CTitles::Initials, &CTitles::SetInitials},
    {TitlesPropGridUtils::ItemChecker, "Checker",
     "The initials of the engineer who checked the model", &CTitles::Checker, &CTitles::SetChecker},
    {TitlesPropGridUtils::ItemDateChecked, "Date checked", "The date the model was checked",
     &CTitles::DateChecked, &CTitles::SetDateChecked},
    {TitlesPropGridUtils::ItemNotes, "Notes", "Notes on the model", &CTitles::Notes,
     &CTitles::SetNotes},
};
} // namespace

void TitlesPropGridUtils::AddProperties()
{
    if (!HasModelData()) return;
    const CTitles& t = m_pDoc->m_model.Titles();
    m_grid.AddGroup(GroupTitles, "Titles");
    // Titles change no result: they stay editable with results.
    for (const auto& item : kTitleItems)
        m_grid.AddStringItem(item.id, GroupTitles, item.label, (t.*item.get)(), true);
    AddDescriptions();
}

void TitlesPropGridUtils::SetValues()
{
    if (!HasModelData()) return;
    const CTitles& t = m_pDoc->m_model.Titles();
    for (const auto& item : kTitleItems)
        m_grid.SetString(item.id, (t.*item.get)());
}

bool TitlesPropGridUtils::GetValues()
{
    if (!HasModelData()) return false;
    CTitles& t = m_pDoc->m_model.Titles();
    const CTitles before = t;
    // Every title is written from the grid before the comparison, so the undo entry covers the
    // whole set even when one field changed.
    for (const auto& item : kTitleItems)
        (t.*item.set)(m_grid.GetString(item.id));
    if (t == before) return false;
    m_pDoc->m_undo.Log(UndoKeyTitles, 1, 0, &before);
    m_pDoc->SetModifiedFlag(true);
    return true;
}

std::string TitlesPropGridUtils::CreatePropertyDesc(PropId id) const
{
    for (const auto& item : kTitleItems)
        if (item.id == id) return item.description;
    return {};
}

// ---- units ----------------------------------------------------------------------------------

const std::vector<std::pair<int, std::string>>& UnitsPropGridUtils::Dimensions()
{
    // Built once, on the first call. The int of each pair is both the dimension passed to CUnit
    // and the item's grid id.
    static const std::vector<std::pair<int, std::string>> dims = {
        {DIM_FORCE, "Force"},
        {DIM_LENGTH, "Length"},
        {DIM_DISPLACEMENT, "Displacement"},
        {DIM_STRESS, "Stress"},
        {DIM_PRESSURE, "Pressure"},
        {DIM_MOMENT, "Moment"},
        {DIM_FORCE_PER_LENGTH, "Force per length"},
        {DIM_ROTATIONAL_STIFFNESS, "Rotational stiffness"},
        {DIM_BENDING_STIFFNESS, "Bending stiffness"},
        {DIM_UNIT_WEIGHT, "Unit weight"},
        {DIM_CURVATURE, "Curvature"},
        {DIM_ROTATION, "Rotation"},
        {DIM_STRAIN, "Strain"},
    };
    return dims;
}

std::vector<std::string> UnitsPropGridUtils::UnitLabels(int dimension)
{
    std::vector<std::string> labels;
    for (const std::string& text : CUnit::UnitStrings(dimension))
    {
        // A throwaway CUnit set to just this unit yields the label the headings use.
        CUnit one;
        one.SetUnitString(dimension, text);
        labels.push_back(one.Label(dimension));
    }
    return labels;
}

PropId UnitsPropGridUtils::FirstGridFieldID() const
{
    return DIM_FORCE;
}

PropId UnitsPropGridUtils::LastGridFieldID() const
{
    return DIM_STRAIN;
}

namespace
{
int UnitIndex(const CUnit& units, int dimension)
{
    const auto texts = CUnit::UnitStrings(dimension);
    const auto it = std::find(texts.begin(), texts.end(), units.UnitString(dimension));
    // Returns -1 when the model's unit string is not among the offered ones, so the list shows no
    // choice.
    return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
}
} // namespace

void UnitsPropGridUtils::AddProperties()
{
    if (!HasModelData()) return;
    m_grid.AddGroup(GroupUnits, "Units");
    // Units change how values are shown, never what is stored: editable with results.
    for (const auto& [dim, name] : Dimensions())
        m_grid.AddChoiceItem(dim, GroupUnits, name, IndexedChoices(UnitLabels(dim)),
                             UnitIndex(GetUnits(), dim), true);
    for (const auto& [dim, name] : Dimensions())
        m_grid.SetDescription(dim, CreatePropertyDesc(dim));
}

void UnitsPropGridUtils::SetValues()
{
    if (!HasModelData()) return;
    for (const auto& [dim, name] : Dimensions())
        m_grid.SetChoice(dim, UnitIndex(GetUnits(), dim));
}

bool UnitsPropGridUtils::GetValues()
{
    if (!HasModelData()) return false;
    const CUnit before = m_pDoc->m_model.Units();
    CUnit units = before;
    for (const auto& [dim, name] : Dimensions())
    {
        const auto texts = CUnit::UnitStrings(dim);
        const int i = m_grid.GetChoice(dim);
        // A choice outside the list, such as -1 when none is chosen, keeps that dimension's
        // current unit.
        if (i >= 0 && i < static_cast<int>(texts.size())) units.SetUnitString(dim, texts[i]);
    }
    if (units == before) return false;
    // The model changes units first; the undo entry then records the unit set from before.
    m_pDoc->m_model.ChangeUnits(units);
    m_pDoc->m_undo.Log(UndoKeyUnits, 1, 0, &before);
    // The program's current units follow the model's.
    m_pDoc->MakeUnitsCurrent();
    m_pDoc->SetModifiedFlag(true);
    return true;
}

std::string UnitsPropGridUtils::CreatePropertyDesc(PropId id) const
{
    // Descriptions read "The unit of Force" and so on; any other id gets an empty text.
    for (const auto& [dim, name] : Dimensions())
        if (static_cast<PropId>(dim) == id) return "The unit of " + name;
    return {};
}

} // namespace Xeb::Forms

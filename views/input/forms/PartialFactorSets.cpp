/*
 * Models the partial-factor dialog as a working copy of the program's library, a selected index
 * and the eight factor values shown. Select and ReadFields fill the shown values. Add and Modify
 * build a set from them and write it to both the copy and the library at the same index.
 * SetToApply hands back the selected set only while the shown values still equal it. The free
 * functions check whether the model uses partial factors and apply a chosen set to the document.
 */
#include "views/input/forms/PartialFactorSets.h"

#include "document/XebDoc.h"
#include "views/input/forms/FormText.h"

#include <cmath>

namespace Xeb::Forms
{

using Vexal::Data::RuzXebPartialFactor;

PartialFactorSets::PartialFactorSets(std::vector<RuzXebPartialFactor>& app)
    : m_app(app), m_sets(app)
{
    // m_nSelected starts at 1, so the second set is selected, or the first when the library has
    // fewer than two sets; with no sets at all, the default field values stay.
    SetSelectedIndex(m_nSelected);
}

std::vector<std::string> PartialFactorSets::Names() const
{
    std::vector<std::string> names;
    for (const auto& s : m_sets)
        names.push_back(s.Name());
    return names;
}

PartialFactorSets::Values PartialFactorSets::ValuesOf(const RuzXebPartialFactor& s)
{
    // The order must follow the Field enum, since SetToApply compares this array with the shown
    // fields position by position.
    return {s.m_dUnfavVariable.Value(),
            s.Get(RuzXebPartialFactor::FavourableVariable),
            s.m_dUnfavPermanent.Value(),
            s.Get(RuzXebPartialFactor::FavourablePermanent),
            s.Get(RuzXebPartialFactor::UnitWeight),
            s.Get(RuzXebPartialFactor::DrainedCohesion),
            s.Get(RuzXebPartialFactor::UndrainedCohesion),
            s.Get(RuzXebPartialFactor::FrictionAngle)};
}

void PartialFactorSets::SetSelectedIndex(int index)
{
    // A library that lost sets since the model chose one: the first set.
    m_nSelected = index >= 0 && index < static_cast<int>(m_sets.size()) ? index : 0;
    if (!m_sets.empty()) m_fields = ValuesOf(m_sets[static_cast<size_t>(m_nSelected)]);
}

std::string PartialFactorSets::FieldText(int field) const
{
    // A field id out of range gives an empty text.
    return field >= 0 && field < FieldCount ? FormatNumber(m_fields[static_cast<size_t>(field)])
                                            : std::string();
}

void PartialFactorSets::Select(int index)
{
    // The index must fit both the library and the dialog's list; otherwise the selection and the
    // fields stay as they were.
    if (index < 0 || index >= static_cast<int>(m_app.size()) ||
        index >= static_cast<int>(m_sets.size()))
        return;
    m_nSelected = index;
    m_fields = ValuesOf(m_app[static_cast<size_t>(index)]);
}

std::optional<int> PartialFactorSets::ReadFields(const Texts& texts)
{
    // All eight texts are parsed before m_fields changes; the index of the first failing field is
    // returned.
    Values v{};
    for (int f = 0; f < FieldCount; ++f)
    {
        const auto d = ParseNumber(texts[static_cast<size_t>(f)]);
        if (!d || !std::isfinite(*d)) return f;
        v[static_cast<size_t>(f)] = *d;
    }
    m_fields = v;
    return std::nullopt;
}

RuzXebPartialFactor PartialFactorSets::MakeSet(const std::string& name) const
{
    RuzXebPartialFactor s;
    const Values& f = m_fields;
    // The fields are picked by enum name, so the argument order does not depend on the enum's
    // order.
    s.Set(name, f[PermanentRestoring], f[VariableRestoring], f[PermanentDisturbing],
          f[VariableDisturbing], f[UnitWeight], f[DrainedCohesion], f[UndrainedCohesion],
          f[FrictionAngle], true);
    return s;
}

std::string PartialFactorSets::UniqueName(const std::string& name, int skip) const
{
    // Each set holding the name turns it into "<that name>(<sets after an addition>)".
    std::string result = name;
    // For example, with sets "A" and "B", Add("A") matches "A" and gets "A(3)"; the loop then goes
    // on, comparing later sets against the new name.
    for (int i = 0; i < static_cast<int>(m_sets.size()); ++i)
        if (i != skip && m_sets[static_cast<size_t>(i)].Name() == result)
            result = m_sets[static_cast<size_t>(i)].Name() + "(" +
                     std::to_string(m_sets.size() + 1) + ")";
    return result;
}

std::string PartialFactorSets::Add(const std::string& listText)
{
    const RuzXebPartialFactor set = MakeSet(UniqueName(listText, -1));
    m_sets.push_back(set);
    m_app.push_back(set);
    // The new set is selected: what Apply applies is what is shown.
    m_nSelected = static_cast<int>(m_sets.size()) - 1;
    return set.Name();
}

bool PartialFactorSets::Modify(int listSelection, const std::string& listText)
{
    const size_t i = static_cast<size_t>(m_nSelected);
    // Both the currently selected set and a newly chosen one must be user sets, or nothing
    // changes.
    if (i >= m_app.size() || i >= m_sets.size() || !m_app[i].m_bUserSet.Value()) return false;
    // A typed name leaves no selection in the list: the selected set stays the target.
    if (listSelection >= 0 && listSelection < static_cast<int>(m_sets.size()) &&
        listSelection < static_cast<int>(m_app.size()))
    {
        if (!m_app[static_cast<size_t>(listSelection)].m_bUserSet.Value()) return false;
        m_nSelected = listSelection;
    }
    const RuzXebPartialFactor set = MakeSet(UniqueName(listText, m_nSelected));
    m_app[static_cast<size_t>(m_nSelected)] = set;
    m_sets[static_cast<size_t>(m_nSelected)] = set;
    return true;
}

std::optional<RuzXebPartialFactor> PartialFactorSets::SetToApply() const
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_sets.size())) return std::nullopt;
    const RuzXebPartialFactor& s = m_sets[static_cast<size_t>(m_nSelected)];
    // The comparison is exact: any shown factor edited since the set was loaded or stored refuses
    // the apply.
    if (ValuesOf(s) != m_fields) return std::nullopt;
    return s;
}

std::optional<std::string> PartialFactorsRefusal(const CXebDoc& doc)
{
    if (doc.m_model.m_PartialFactor.IsUsed()) return std::nullopt;
    return std::string("Partial factors are currently not activated, please select the 'use "
                       "partial factors' option in the general data dialog");
}

int ModelPartialFactorIndex(const CXebDoc& doc)
{
    return doc.m_model.m_PartialFactor.m_nLibraryIndex.Value();
}

bool ApplyPartialFactorSet(CXebDoc& doc, RuzXebPartialFactor set, int libraryIndex,
                           const void* sender)
{
    const RuzXebPartialFactor& used = doc.m_model.m_PartialFactor;
    // The results question is asked only when the chosen set differs from the model's or the
    // model's factors are not in use; the comparison is made before use and index are set on the
    // chosen set.
    if (!(used == set) || !used.IsUsed())
        if (!doc.ConfirmResultsInvalidation()) return false;
    set.m_nUse = 1;
    set.m_nLibraryIndex = libraryIndex;
    doc.m_model.m_PartialFactor = set;
    doc.SetModifiedFlag(true);
    doc.UpdateAllViewsAndPanes(sender, HintUnits);
    return true;
}

} // namespace Xeb::Forms

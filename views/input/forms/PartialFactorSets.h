#pragma once
// The partial-factor dialog without a window: the sets it offers (a copy of the
// program's library), the selected set, the eight factors it shows, and Add, Modify
// and Apply with their naming rule and refusals. The program's own library grows and
// changes with Add and Modify as the dialog's list does.

#include "model/PartialFactor.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CXebDoc;

namespace Xeb::Forms
{

class PartialFactorSets
{
public:
    // The eight fields, in the dialog's order.
    enum Field
    {
        VariableDisturbing,
        VariableRestoring,
        PermanentDisturbing,
        PermanentRestoring,
        UnitWeight,
        DrainedCohesion,
        UndrainedCohesion,
        FrictionAngle,
        FieldCount
    };
    using Values = std::array<double, FieldCount>;
    using Texts = std::array<std::string, FieldCount>;

    static constexpr const char* kRefusal =
        "This partial factor set may not be modified.\nPlease provide an alternative name "
        "and\n add as a new set of partial factors.";
    static constexpr const char* kNotANumber = "Please enter a number.";
    static constexpr const char* kNotStored =
        "The factors shown are not those of the selected set.\nPlease modify the set or add "
        "them as a new set of partial factors first.";

    // app: the program's library of sets, which Add and Modify change too. The dialog's
    // own list starts as a copy of it.
    explicit PartialFactorSets(std::vector<Vexal::Data::RuzXebPartialFactor>& app);

    const std::vector<Vexal::Data::RuzXebPartialFactor>& Sets() const { return m_sets; }
    std::vector<std::string> Names() const;
    // The selected set; an index outside the list selects the first set.
    void SetSelectedIndex(int index);
    int SelectedIndex() const { return m_nSelected; }
    // The fields shown (as loaded from a set, or as read from the edits).
    const Values& Fields() const { return m_fields; }
    // A field as the edit shows it (locale-free).
    std::string FieldText(int field) const;

    // Selection change of the list: the set at index of the program's library is shown.
    void Select(int index);
    // Reads the eight edit texts; on a text that is not a number nothing is read and the
    // field is named.
    std::optional<int> ReadFields(const Texts& texts);

    // "Add": a set of the shown factors named after the list's text (a name already
    // held gets "(n)" with n the number of sets after the addition), appended to the
    // dialog's list and the program's library and selected. The new name.
    std::string Add(const std::string& listText);
    // "Modify": the selected set takes the shown factors and the list's text as name
    // (made unique against the other sets as Add does). listSelection: the list's
    // selection, -1 when a name was typed (the selection then stays). False, with
    // nothing changed, when the selected set may not be modified (kRefusal).
    bool Modify(int listSelection, const std::string& listText);
    // "Apply": the set to apply, or nothing when the factors shown are not those of the
    // selected set (kNotStored).
    std::optional<Vexal::Data::RuzXebPartialFactor> SetToApply() const;

    static Values ValuesOf(const Vexal::Data::RuzXebPartialFactor& set);

private:
    Vexal::Data::RuzXebPartialFactor MakeSet(const std::string& name) const;
    std::string UniqueName(const std::string& name, int skip) const;

    std::vector<Vexal::Data::RuzXebPartialFactor>& m_app;
    std::vector<Vexal::Data::RuzXebPartialFactor> m_sets;
    int m_nSelected = 1;
    Values m_fields{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0};
};

// What the main frame's partial-factor command says instead of opening the dialog
// (the model does not use partial factors), or nothing.
std::optional<std::string> PartialFactorsRefusal(const CXebDoc& doc);
// The model's set as a library index (0 when it is none of the library's).
int ModelPartialFactorIndex(const CXebDoc& doc);
// Applies a set chosen in the dialog: marked used, copied into the model with its
// library index, the document marked modified, hint 7 to every view and pane. Other
// factors than the model's invalidate its results: the document's results question
// comes first, and a refusal applies nothing (false).
bool ApplyPartialFactorSet(CXebDoc& doc, Vexal::Data::RuzXebPartialFactor set, int libraryIndex,
                           const void* sender = nullptr);

} // namespace Xeb::Forms

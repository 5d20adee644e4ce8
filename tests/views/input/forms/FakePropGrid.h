/*
 * Stands in for the property-grid interface in tests. Each Add call records an item in a map keyed
 * by id and appends the id to a list, and the getters and setters read and write the stored
 * variant. Edit adds the checks a user's change would meet, and tests call it before handing the
 * id to the code under test. Each item's variant keeps the alternative its Add call chose, so a
 * getter of another kind throws std::bad_variant_access. At throws std::out_of_range for an
 * unknown id.
 */
#pragma once
// A property grid in memory: items keyed by id with their kind, value, bounds, flags and
// description; Edit changes an item as a user would (refused when the item is hidden,
// read-only or the value out of bounds).

#include "views/input/forms/PropGrid.h"

#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct FakePropGrid : Xeb::Forms::IPropGrid
{
    using PropId = Xeb::Forms::PropId;
    using Value = std::variant<int, double, bool, std::string>;
    enum class Kind
    {
        Group,
        Choice,
        Double,
        Int,
        Bool,
        String
    };
    struct Item
    {
        // A group keeps the variant's default, an int 0, because AddGroup sets no value; Edit
        // refuses groups whatever they hold.
        Kind kind = Kind::Group;
        std::string label;
        // For a group item this holds the parent id passed to AddGroup.
        PropId group = 0;
        std::vector<Xeb::Forms::PropChoice> choices;
        Value value;
        // Only Edit reads these, and only for Double items; Int items keep 0 and 0 and take any
        // int.
        double lower = 0, upper = 0;
        bool editable = true;
        bool shown = true;
        std::string description;
    };
    // Adding an existing id replaces its item, but Add still appends the id to order again, so
    // order can list an id twice.
    std::map<PropId, Item> items;
    std::vector<PropId> order; // in the order they were added

    Item& At(PropId id)
    {
        auto it = items.find(id);
        if (it == items.end()) throw std::out_of_range("no item " + std::to_string(id));
        return it->second;
    }
    // Reuses the non-const lookup through const_cast, so the same out_of_range rule holds; it only
    // reads.
    const Item& At(PropId id) const { return const_cast<FakePropGrid*>(this)->At(id); }
    static Item Make(Kind kind, const std::string& label, PropId group)
    {
        Item i;
        i.kind = kind;
        i.label = label;
        i.group = group;
        return i;
    }
    void Add(PropId id, Item item)
    {
        items[id] = std::move(item);
        order.push_back(id);
    }

    void Clear() override
    {
        items.clear();
        order.clear();
    }
    void AddGroup(PropId id, const std::string& label, PropId parent) override
    {
        Add(id, Make(Kind::Group, label, parent));
    }
    void AddChoiceItem(PropId id, PropId group, const std::string& label,
                       const std::vector<Xeb::Forms::PropChoice>& choices, int value,
                       bool editable) override
    {
        Item i = Make(Kind::Choice, label, group);
        i.choices = choices;
        // A value no entry carries is stored as -1: with entries 0 and 2, value 1 gives -1, and
        // ChoiceText then returns an empty string.
        i.value = HasChoice(choices, value) ? value : -1;
        i.editable = editable;
        Add(id, i);
    }
    void AddDoubleItem(PropId id, PropId group, const std::string& label, double value,
                       double lower, double upper, bool editable) override
    {
        Item i = Make(Kind::Double, label, group);
        i.value = value;
        i.lower = lower;
        i.upper = upper;
        i.editable = editable;
        Add(id, i);
    }
    void AddIntItem(PropId id, PropId group, const std::string& label, int value,
                    bool editable) override
    {
        Item i = Make(Kind::Int, label, group);
        i.value = value;
        i.editable = editable;
        Add(id, i);
    }
    void AddBoolItem(PropId id, PropId group, const std::string& label, bool value,
                     bool editable) override
    {
        Item i = Make(Kind::Bool, label, group);
        i.value = value;
        i.editable = editable;
        Add(id, i);
    }
    void AddStringItem(PropId id, PropId group, const std::string& label, const std::string& value,
                       bool editable) override
    {
        Item i = Make(Kind::String, label, group);
        i.value = value;
        i.editable = editable;
        Add(id, i);
    }

    int GetChoice(PropId id) const override { return std::get<int>(At(id).value); }
    void SetChoice(PropId id, int v) override
    {
        // Keeps AddChoiceItem's -1 rule. The other setters store whatever they get, with no
        // bounds, editability or visibility check.
        At(id).value = HasChoice(At(id).choices, v) ? v : -1;
    }
    double GetDouble(PropId id) const override { return std::get<double>(At(id).value); }
    void SetDouble(PropId id, double v) override { At(id).value = v; }
    int GetInt(PropId id) const override { return std::get<int>(At(id).value); }
    void SetInt(PropId id, int v) override { At(id).value = v; }
    bool GetBool(PropId id) const override { return std::get<bool>(At(id).value); }
    void SetBool(PropId id, bool v) override { At(id).value = v; }
    std::string GetString(PropId id) const override { return std::get<std::string>(At(id).value); }
    void SetString(PropId id, const std::string& v) override { At(id).value = v; }
    void ShowProperty(PropId id, bool shown) override { At(id).shown = shown; }
    void SetEditable(PropId id, bool editable) override { At(id).editable = editable; }
    void SetDescription(PropId id, const std::string& text) override
    {
        // An unknown id is ignored here, while every other setter throws through At.
        if (items.count(id)) At(id).description = text;
    }

    // What a user can do: false (and no change) for a hidden or read-only item, a value
    // of the wrong kind, a list value that is no entry or a number outside the bounds.
    bool Edit(PropId id, Value v)
    {
        Item& i = At(id);
        // The visibility, editability and kind checks come before the value is looked at.
        if (!i.shown || !i.editable || i.kind == Kind::Group) return false;
        // The alternative must match exactly: Edit(id, 1) on a Double item passes an int and is
        // refused, so tests pass 1.0 instead.
        if (i.value.index() != v.index()) return false;
        if (i.kind == Kind::Choice && !HasChoice(i.choices, std::get<int>(v))) return false;
        // Both bounds are inclusive: with bounds 0 and 1, 1.0 is accepted and 1.0000001 refused.
        if (i.kind == Kind::Double &&
            (std::get<double>(v) < i.lower || std::get<double>(v) > i.upper))
            return false;
        i.value = v;
        return true;
    }
    // The label of the chosen entry.
    std::string ChoiceText(PropId id) const
    {
        const Item& i = At(id);
        for (const auto& c : i.choices)
            if (c.value == std::get<int>(i.value)) return c.label;
        return {};
    }

    static bool HasChoice(const std::vector<Xeb::Forms::PropChoice>& choices, int v)
    {
        for (const auto& c : choices)
            if (c.value == v) return true;
        return false;
    }
};

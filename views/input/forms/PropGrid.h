#pragma once
// A property grid as the grid utilities see it: groups and items keyed by id, each item
// a value of one kind with an editable flag, bounds for real numbers, a description and
// a shown flag. The desktop puts a wx property grid behind it; tests use one in memory.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Xeb::Forms
{

using PropId = std::uint64_t;

// One entry of a list item: its text and its value.
struct PropChoice
{
    std::string label;
    int value = 0;
};

// Entries with the values 0, 1, 2, ... in order.
std::vector<PropChoice> IndexedChoices(const std::vector<std::string>& labels);

class IPropGrid
{
public:
    virtual ~IPropGrid() = default;

    virtual void Clear() = 0;
    // A group; parent 0 puts it at the top level, otherwise inside that group.
    virtual void AddGroup(PropId id, const std::string& label, PropId parent = 0) = 0;
    // A list; value is the chosen entry's value (none chosen when no entry has it).
    virtual void AddChoiceItem(PropId id, PropId group, const std::string& label,
                               const std::vector<PropChoice>& choices, int value,
                               bool editable) = 0;
    virtual void AddDoubleItem(PropId id, PropId group, const std::string& label, double value,
                               double lower, double upper, bool editable) = 0;
    virtual void AddIntItem(PropId id, PropId group, const std::string& label, int value,
                            bool editable) = 0;
    virtual void AddBoolItem(PropId id, PropId group, const std::string& label, bool value,
                             bool editable) = 0;
    virtual void AddStringItem(PropId id, PropId group, const std::string& label,
                               const std::string& value, bool editable) = 0;

    // The chosen entry's value; -1 (kNoChoice) when none is chosen.
    virtual int GetChoice(PropId id) const = 0;
    virtual void SetChoice(PropId id, int value) = 0;
    virtual double GetDouble(PropId id) const = 0;
    virtual void SetDouble(PropId id, double value) = 0;
    virtual int GetInt(PropId id) const = 0;
    virtual void SetInt(PropId id, int value) = 0;
    virtual bool GetBool(PropId id) const = 0;
    virtual void SetBool(PropId id, bool value) = 0;
    virtual std::string GetString(PropId id) const = 0;
    virtual void SetString(PropId id, const std::string& value) = 0;

    virtual void ShowProperty(PropId id, bool shown) = 0;
    virtual void SetEditable(PropId id, bool editable) = 0;
    virtual void SetDescription(PropId id, const std::string& text) = 0;
};

} // namespace Xeb::Forms

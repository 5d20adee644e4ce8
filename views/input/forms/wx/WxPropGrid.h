#pragma once
// The property grid of the panes on a wx property grid: groups as categories, lists as
// enumerations whose entries carry their values, numbers with bounds, read-only and
// hidden items, and the descriptions shown under the grid.

#include "views/input/forms/PropGrid.h"

#include <wx/defs.h>

#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>

#include <map>

namespace Xeb::Forms
{

class CWxPropGrid : public IPropGrid
{
public:
    explicit CWxPropGrid(wxPropertyGridManager* manager) : m_pManager(manager) {}

    // The item id of a property of this grid (0 when it is none of ours).
    PropId IdOf(wxPGProperty* p) const;
    wxPGProperty* Property(PropId id) const;
    wxPropertyGrid* Grid() const { return m_pManager->GetGrid(); }

    void Clear() override;
    void AddGroup(PropId id, const std::string& label, PropId parent) override;
    void AddChoiceItem(PropId id, PropId group, const std::string& label,
                       const std::vector<PropChoice>& choices, int value, bool editable) override;
    void AddDoubleItem(PropId id, PropId group, const std::string& label, double value,
                       double lower, double upper, bool editable) override;
    void AddIntItem(PropId id, PropId group, const std::string& label, int value,
                    bool editable) override;
    void AddBoolItem(PropId id, PropId group, const std::string& label, bool value,
                     bool editable) override;
    void AddStringItem(PropId id, PropId group, const std::string& label, const std::string& value,
                       bool editable) override;

    int GetChoice(PropId id) const override;
    void SetChoice(PropId id, int value) override;
    double GetDouble(PropId id) const override;
    void SetDouble(PropId id, double value) override;
    int GetInt(PropId id) const override;
    void SetInt(PropId id, int value) override;
    bool GetBool(PropId id) const override;
    void SetBool(PropId id, bool value) override;
    std::string GetString(PropId id) const override;
    void SetString(PropId id, const std::string& value) override;

    void ShowProperty(PropId id, bool shown) override;
    void SetEditable(PropId id, bool editable) override;
    void SetDescription(PropId id, const std::string& text) override;

private:
    void Append(PropId id, PropId group, wxPGProperty* p, bool editable);

    wxPropertyGridManager* m_pManager;
    std::map<PropId, wxPGProperty*> m_props;
};

} // namespace Xeb::Forms

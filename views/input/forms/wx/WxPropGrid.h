#pragma once
// The property grid of the panes on a wx property grid: groups as categories, lists as
// enumerations whose entries carry their values, numbers with bounds, read-only and
// hidden items, and the descriptions shown under the grid.

#include "views/input/forms/PropGrid.h"

#include <wx/defs.h>

#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>

#include <functional>
#include <map>
#include <string>

namespace Xeb::Forms
{

// A property grid that refuses a value with the program's text, never the toolkit's:
// the row's label (which names its unit) and what to enter, "Pile toe level [m]: enter
// a number.", handed to m_show (the pane's message route). The cell stays marked.
// An item's help shows in the description box under the grid: neither as a tip over the
// rows below the pointer nor in the main window's status bar, which stays the program's.
class CRefusingPropGrid : public wxPropertyGrid
{
public:
    std::function<void(const std::string&)> m_show;
    // The text of a refused value of p: failure is the toolkit's reason (empty when the
    // text is no number).
    static std::string RefusalOf(wxPGProperty* p, const wxString& failure);

protected:
    bool DoOnValidationFailure(wxPGProperty* property, wxVariant& invalidValue) override;
    wxStatusBar* GetStatusBar() override { return nullptr; }
};

// A property grid manager whose grid is a CRefusingPropGrid. Make it with the default
// constructor and then Create: the grid is made during Create.
class CRefusingPropGridManager : public wxPropertyGridManager
{
public:
    CRefusingPropGridManager() { Bind(wxEVT_SIZE, &CRefusingPropGridManager::OnFirstSize, this); }
    CRefusingPropGrid* Refusing() { return static_cast<CRefusingPropGrid*>(GetGrid()); }

protected:
    wxPropertyGrid* CreatePropertyGrid() const override { return new CRefusingPropGrid(); }

private:
    // The manager makes its description box at its first size, laying it out with the
    // size it had before (none: large negative widths the toolkit warns of); it is made
    // here with the size it is given.
    void OnFirstSize(wxSizeEvent& e);
};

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

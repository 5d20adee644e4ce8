#pragma once
// The ribbon's button bars: their buttons follow the commands' enabled and checked state
// as the menus do, and say which state they show.

#include <wx/ribbon/buttonbar.h>

#include <set>

namespace Xeb
{

class CRibbonButtonBar : public wxRibbonButtonBar
{
public:
    explicit CRibbonButtonBar(wxWindow* parent) : wxRibbonButtonBar(parent) {}

    void EnableButton(int buttonId, bool enable = true) override;
    void ToggleButton(int buttonId, bool checked) override;
    // The state the button is drawn in.
    bool IsButtonEnabled(int buttonId) const { return !m_disabled.count(buttonId); }
    bool IsButtonChecked(int buttonId) const { return m_checked.count(buttonId) != 0; }

private:
    std::set<int> m_disabled;
    std::set<int> m_checked;
};

} // namespace Xeb

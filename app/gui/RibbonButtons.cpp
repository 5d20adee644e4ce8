#include "app/gui/RibbonButtons.h"

namespace Xeb
{

namespace
{
void Mark(std::set<int>& ids, int id, bool in)
{
    if (in)
        ids.insert(id);
    else
        ids.erase(id);
}
} // namespace

void CRibbonButtonBar::EnableButton(int buttonId, bool enable)
{
    Mark(m_disabled, buttonId, !enable);
    wxRibbonButtonBar::EnableButton(buttonId, enable);
}

void CRibbonButtonBar::ToggleButton(int buttonId, bool checked)
{
    Mark(m_checked, buttonId, checked);
    wxRibbonButtonBar::ToggleButton(buttonId, checked);
}

} // namespace Xeb

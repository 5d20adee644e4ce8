#include "app/gui/RibbonButtons.h"

namespace Xeb
{

void CRibbonButtonBar::EnableButton(int buttonId, bool enable)
{
    if (enable)
        m_disabled.erase(buttonId);
    else
        m_disabled.insert(buttonId);
    wxRibbonButtonBar::EnableButton(buttonId, enable);
}

void CRibbonButtonBar::ToggleButton(int buttonId, bool checked)
{
    if (checked)
        m_checked.insert(buttonId);
    else
        m_checked.erase(buttonId);
    wxRibbonButtonBar::ToggleButton(buttonId, checked);
}

} // namespace Xeb

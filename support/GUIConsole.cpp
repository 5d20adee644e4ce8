/*
 * Opens the diagnostics console through the console hook when constructed, and closes it on
 * destruction only if opening succeeded.
 */
#include "support/GUIConsole.h"

#include "support/UiHooks.h"

namespace Zarn
{
CGUIConsole::CGUIConsole()
{
    const auto& hooks = GetUiHooks();
    m_bConsole = hooks.consoleOpen ? hooks.consoleOpen() : false;
}

CGUIConsole::~CGUIConsole()
{
    if (m_bConsole)
    {
        const auto& hooks = GetUiHooks();
        if (hooks.consoleClose) hooks.consoleClose();
    }
}
} // namespace Zarn

#pragma once

namespace Zarn
{
// The console of the diagnostics output; opened through the console hook.
class CGUIConsole
{
public:
    CGUIConsole();
    virtual ~CGUIConsole();
    CGUIConsole(const CGUIConsole&) = delete;
    CGUIConsole& operator=(const CGUIConsole&) = delete;
    bool HasConsole() const { return m_bConsole; }

private:
    bool m_bConsole = false;
};
} // namespace Zarn

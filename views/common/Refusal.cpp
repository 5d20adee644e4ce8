#include "views/common/Refusal.h"

namespace Xeb
{

namespace
{
// The text without mark-up tags, its blanks and line breaks folded to single blanks.
std::string Plain(std::string_view s)
{
    std::string out;
    bool blank = false;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char c = s[i];
        if (c == '<')
        {
            const size_t close = s.find('>', i);
            if (close != std::string_view::npos)
            {
                i = close;
                continue;
            }
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
        {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}
} // namespace

std::string RefusalText(std::string_view name, std::string_view unit, std::string_view what)
{
    std::string text = Plain(name);
    const std::string u = Plain(unit);
    if (!u.empty()) text += (text.empty() ? "" : " ") + u;
    return text.empty() ? std::string(what) : text + ": " + std::string(what);
}

} // namespace Xeb

#include "app/core/WebCommands.h"

#include <algorithm>
#include <cctype>

namespace Xeb
{

namespace
{
bool Plain(const std::string& s)
{
    return std::none_of(s.begin(), s.end(),
                        [](char c)
                        {
                            const auto u = static_cast<unsigned char>(c);
                            return u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '`' ||
                                   c == '\\' || c == '<' || c == '>';
                        });
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

std::optional<std::string> PageUrl(const std::string& stored)
{
    if (stored.empty() || !Plain(stored)) return std::nullopt;
    for (const std::string scheme : {"https://", "http://"})
        if (StartsWithNoCase(stored, scheme) && stored.size() > scheme.size() &&
            stored[scheme.size()] != '/')
            return stored;
    return std::nullopt;
}

std::optional<std::string> MailUrl(const std::string& stored)
{
    if (stored.empty() || !Plain(stored)) return std::nullopt;
    if (stored.find_first_of("?&%,;:/()[]") != std::string::npos) return std::nullopt;
    const auto at = stored.find('@');
    if (at == std::string::npos || at == 0 || stored.find('@', at + 1) != std::string::npos)
        return std::nullopt;
    const std::string domain = stored.substr(at + 1);
    if (domain.empty() || domain.front() == '.' || domain.back() == '.' ||
        domain.find('.') == std::string::npos)
        return std::nullopt;
    return "mailto:" + stored;
}

std::optional<std::string> WebCommandUrl(WebAddress a, const std::string& stored)
{
    return a == WebAddress::SupportMail ? MailUrl(stored) : PageUrl(stored);
}

std::string NoAddressText(WebAddress a)
{
    const std::string what =
        a == WebAddress::SupportMail ? "No support mail address is set" : "No web address is set";
    return what + ": set \"" + WebAddressName(a) + "\" in the \"Web\" section of the settings.";
}

} // namespace Xeb

#include "platform/sections/TextTokens.h"

namespace Vexal::Data
{

std::vector<std::string> SplitTokens(const std::string& text, const std::string& singles)
{
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&]
    {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    for (char c : text)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            flush();
        else if (singles.find(c) != std::string::npos)
        {
            flush();
            out.emplace_back(1, c);
        }
        else
            cur += c;
    }
    flush();
    return out;
}

std::string ToUpper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace Vexal::Data

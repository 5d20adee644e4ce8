/*
 * Builds the printable manual from a help book folder. ManualHtml reads the project file and takes
 * its [FILES] list through HelpProjectPages. For each HTML page it appends the body cut out by
 * PageBody, with its links stripped by WithoutLinks. The searches run on a lowercased copy, whose
 * positions match the original because the case change is byte for byte.
 */
#include "app/core/HelpManual.h"

#include "app/core/HelpContexts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Xeb
{

namespace
{
std::string Lower(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool ReadText(const std::filesystem::path& p, std::string& text)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
} // namespace

std::vector<std::string> HelpProjectPages(const std::string& projectText)
{
    std::vector<std::string> pages;
    std::istringstream lines(projectText);
    std::string line;
    bool inFiles = false;
    // Lines are trimmed first, and comment lines starting with ';' are skipped. Each section
    // header switches collection on only for [FILES], in any case. Example: "[OPTIONS]",
    // "Title=X", "[FILES]", "index.html" gives just index.html.
    while (std::getline(lines, line))
    {
        line = Trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[')
        {
            inFiles = Lower(line) == "[files]";
            continue;
        }
        if (inFiles) pages.push_back(line);
    }
    return pages;
}

std::string PageBody(const std::string& html)
{
    const std::string lower = Lower(html);
    auto open = lower.find("<body");
    if (open == std::string::npos) return html;
    open = lower.find('>', open);
    if (open == std::string::npos) return html;
    // The last </body is taken; when it is missing or lies before the opening tag, everything
    // after the opening tag is kept.
    const auto close = lower.rfind("</body");
    if (close == std::string::npos || close < open) return html.substr(open + 1);
    return html.substr(open + 1, close - open - 1);
}

std::string WithoutLinks(const std::string& html)
{
    const std::string lower = Lower(html);
    std::string out;
    out.reserve(html.size());
    size_t pos = 0;
    while (pos < html.size())
    {
        const size_t open = lower.find('<', pos);
        if (open == std::string::npos) break;
        size_t name = open + 1;
        if (name < lower.size() && lower[name] == '/') ++name;
        // Only a tag named exactly a counts: <abbr> or <area> stay, since the letter after 'a'
        // must be '>' or white space. Example: <a href="x">Go</a> becomes Go.
        const bool anchor =
            name + 1 < lower.size() && lower[name] == 'a' &&
            (lower[name + 1] == '>' || std::isspace(static_cast<unsigned char>(lower[name + 1])));
        const size_t close = anchor ? lower.find('>', name) : std::string::npos;
        // Not an anchor, or an anchor with no closing '>': the text up to and including '<' is
        // kept as it is.
        if (close == std::string::npos)
        {
            out.append(html, pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        out.append(html, pos, open - pos);
        pos = close + 1;
    }
    out.append(html, pos, std::string::npos);
    return out;
}

std::string ManualHtml(const std::string& folder, std::string& error)
{
    const std::filesystem::path dir(folder);
    std::string project;
    if (folder.empty() || !ReadText(dir / kHelpProjectFile, project))
    {
        error = "The help book was not found.";
        return {};
    }
    const auto pages = HelpProjectPages(project);
    if (pages.empty())
    {
        error = "The help book lists no pages.";
        return {};
    }
    std::string html = "<html><head><meta charset=\"utf-8\"><title>Xeb Manual</title></head>"
                       "<body><h1>Xeb Manual</h1>";
    bool first = true;
    for (const auto& page : pages)
    {
        const std::string ext = Lower(std::filesystem::path(page).extension().string());
        // Entries that are not HTML pages, such as images, are left out, and any unreadable page
        // fails the whole manual.
        if (ext != ".html" && ext != ".htm") continue;
        std::string text;
        if (!ReadText(dir / page, text))
        {
            error = "The help page " + page + " could not be read.";
            return {};
        }
        // Every page but the first starts on a new sheet.
        html += first ? "<div>" : "<div style=\"page-break-before:always\">";
        html += WithoutLinks(PageBody(text));
        html += "</div>";
        first = false;
    }
    html += "</body></html>";
    return html;
}

} // namespace Xeb

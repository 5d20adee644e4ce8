/*
 * Splits a label into runs of plain, subscript and superscript text by scanning for a fixed set of
 * tags, and joins the runs back into plain text.
 */
#include "views/input/forms/MarkupText.h"

namespace Xeb::Forms
{

std::vector<MarkupRun> MarkupRuns(const std::string& label)
{
    struct Tag
    {
        const char* text;
        MarkupRun::Kind kind; // the kind that follows the tag
    };
    // Tags switch the kind without nesting, so "</sub>" after "<sup>" also returns to plain text.
    static const Tag tags[] = {{"<sub>", MarkupRun::Sub},     {"</sub>", MarkupRun::Plain},
                               {"<\\sub>", MarkupRun::Plain}, {"<sup>", MarkupRun::Sup},
                               {"</sup>", MarkupRun::Plain},  {"<\\sup>", MarkupRun::Plain}};
    std::vector<MarkupRun> runs;
    MarkupRun current;
    auto flush = [&]
    {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
    };
    for (size_t i = 0; i < label.size();)
    {
        bool matched = false;
        if (label[i] == '<')
            for (const Tag& t : tags)
                if (label.compare(i, std::char_traits<char>::length(t.text), t.text) == 0)
                {
                    flush();
                    current.kind = t.kind;
                    i += std::char_traits<char>::length(t.text);
                    matched = true;
                    break;
                }
        // For example, "k<sub>q</sub>" gives Plain "k" then Sub "q"; the closing tag only flushes,
        // and the empty run after it is left out.
        if (!matched) current.text += label[i++];
    }
    flush();
    return runs;
}

std::string MarkupPlainText(const std::string& label)
{
    std::string s;
    for (const MarkupRun& r : MarkupRuns(label))
        s += r.text;
    return s;
}

} // namespace Xeb::Forms

#pragma once
// A label's small mark-up ("k<sub>q</sub>", "m<sup>2</sup>"; a closing tag may also be
// written with a backslash, "<\sub>") split into runs of plain, subscript and
// superscript text, for a label that draws them.

#include <string>
#include <vector>

namespace Xeb::Forms
{

struct MarkupRun
{
    enum Kind
    {
        Plain,
        Sub,
        Sup
    };
    Kind kind = Plain;
    std::string text;
    bool operator==(const MarkupRun&) const = default;
};

// The runs of a label, in order; any other '<' is text. Empty runs are left out.
std::vector<MarkupRun> MarkupRuns(const std::string& label);
// The label's text without its mark-up.
std::string MarkupPlainText(const std::string& label);

} // namespace Xeb::Forms

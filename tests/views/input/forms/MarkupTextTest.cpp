// Label mark-up split into plain, subscript and superscript runs.

#include "views/input/forms/MarkupText.h"

#include <gtest/gtest.h>

namespace
{

using Xeb::Forms::MarkupRun;
using Xeb::Forms::MarkupRuns;

TEST(MarkupText, SubscriptsSuperscriptsAndBackslashClosingsMakeRunsAndOtherTagsStayText)
{
    using V = std::vector<MarkupRun>;
    EXPECT_EQ(MarkupRuns("k<sub>q</sub> "),
              (V{{MarkupRun::Plain, "k"}, {MarkupRun::Sub, "q"}, {MarkupRun::Plain, " "}}));
    // The closing tag may be written "<\sup>" as well as "</sup>", and a tag that ends the text
    // leaves no empty plain run after it.
    EXPECT_EQ(MarkupRuns("kNm<sup>2<\\sup>"),
              (V{{MarkupRun::Plain, "kNm"}, {MarkupRun::Sup, "2"}}));
    // Tags other than sub and sup, and a lone "<", stay in the plain run as typed.
    EXPECT_EQ(MarkupRuns("a < b <b>"), (V{{MarkupRun::Plain, "a < b <b>"}}));
    // A sub tag that is never closed runs to the end of the text.
    EXPECT_EQ(MarkupRuns("<sub>open"), (V{{MarkupRun::Sub, "open"}}));
    EXPECT_TRUE(MarkupRuns("").empty());
    // MarkupPlainText keeps the text inside the tags and drops the tags.
    EXPECT_EQ(Xeb::Forms::MarkupPlainText("Drained cohesion (\u03B3<sub>c'</sub>)"),
              "Drained cohesion (\u03B3c')");
}

} // namespace

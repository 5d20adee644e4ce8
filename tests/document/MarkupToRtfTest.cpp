/*
 * Checks that MarkupToRtf turns a label tagged with <sub>, <sup> and <sym> into one exact RTF
 * string, and that SplitTaggedText cuts text into plain and tagged pieces. The helpers rebuild the
 * expected output piece by piece: the header H, one brace group per character with its font, size
 * and baseline shift, Blank groups, and a closing brace. Broken markup must give the header and
 * the error sentence, never partial output.
 */
#include "document/MarkupToRtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Fixed header with a font table of font 0 for ordinary text and font 1 for symbol characters; its
// opening brace is closed by the final "}" of each expected string.
const std::string H = "{\\rtf1\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 MS "
                      "Sans Serif;}{\\f1\\fbidi\\froman\\fcharset2\\fprq2 Symbol;}}";
std::string Plain(char c)
{
    return std::string("{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 ") + c + "}";
}
std::string Sub(char c)
{
    return std::string("{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\sub \\dn12 ") + c + "}";
}
std::string Sup(char c)
{
    return std::string("{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\super \\dn12 ") + c + "}";
}
// Symbol characters use font 1 at a larger size and are written as \' plus a two-digit hexadecimal
// code, so a tab gives "09", not "9".
std::string SymPlain(const char* hex)
{
    return std::string("{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs18 \\dn4 \\'") + hex + "}";
}
std::string SymSub(const char* hex)
{
    return std::string("{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs18 \\sub \\dn10 \\'") + hex + "}";
}
std::string SymSup(const char* hex)
{
    return std::string("{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs18 \\super \\up4 \\'") + hex + "}";
}
// Not bold and holding one space; the nested <sym> case expects two of these.
const std::string Blank = "{\\af0\\afs16 \\ltrch\\fcs0 \\f0\\fs16 \\dn6  }";

std::string Error()
{
    std::string s = H;
    for (char c : std::string("Error!Check syntax."))
        s += Plain(c);
    return s + "}";
}

TEST(MarkupToRtf, GivesTheExactRichTextOfEachLabel)
{
    struct Case
    {
        std::string label;
        std::string rtf;
    };
    const Case cases[] = {
        {"E<sub>ir<\\sub>", H + Plain('E') + Sub('i') + Sub('r') + Blank + "}"},
        {"<sym>a<\\sym><sub>r<\\sub>", H + SymPlain("61") + Sub('r') + Blank + "}"},
        {"q<sub>ur<\\sub>", H + Plain('q') + Sub('u') + Sub('r') + Blank + "}"},
        {"", H + Blank + "}"},
        {"x<sup>2<\\sup>", H + Plain('x') + Sup('2') + Blank + "}"},
        {"<sym>s<sub>v<\\sub><sup>x<\\sup><\\sym>",
         H + SymPlain("73") + SymSub("76") + SymSup("78") + Blank + Blank + "}"},
        // Symbol characters always take two hexadecimal digits.
        {"<sym>\xC3\xA9<\\sym>", H + SymPlain("E9") + Blank + "}"},
        {"<sym>\t<\\sym>", H + SymPlain("09") + Blank + "}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Xeb::MarkupToRtf(c.label), c.rtf);
    }
    // RTF's own special characters are escaped in the normal font.
    EXPECT_EQ(Xeb::MarkupToRtf("{\\}"),
              H + "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 \\{}" +
                  "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 \\\\}" +
                  "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 \\}}" + "}");
}

TEST(MarkupToRtf, BrokenMarkupGivesTheErrorText)
{
    for (const char* label :
         {"E<sub>ir</sub>", "<sub>a<sub>b<\\sub><\\sub>", "a<\\sub>b", "a<sub>b", "<sym>a",
          "a<\\sym>", "<sym>a<sub>b<\\sym>", "x<sup>a<sup>b<\\sup><\\sup>"})
    {
        SCOPED_TRACE(label);
        EXPECT_EQ(Xeb::MarkupToRtf(label), Error());
    }
}

TEST(SplitTaggedText, SplitsIntoPlainAndTaggedPiecesInOrder)
{
    std::vector<std::string> tagged, plain;
    std::vector<int> order;
    // The order vector holds 0 for a plain piece and 1 for a tagged one, so "a", "b", "c" give 0,
    // 1, 0.
    ASSERT_TRUE(Xeb::SplitTaggedText("a<sub>b<\\sub>c", "<sub>", "<\\sub>", tagged, plain, order));
    EXPECT_EQ(plain, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(tagged, (std::vector<std::string>{"b"}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0}));

    // The same vectors come back holding only this call's pieces; a text opening with a tag gets
    // no leading plain piece, but an empty plain piece follows each tagged one.
    ASSERT_TRUE(Xeb::SplitTaggedText("<sub>b<\\sub><sub>c<\\sub>", "<sub>", "<\\sub>", tagged,
                                     plain, order));
    EXPECT_EQ(tagged, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(plain, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(order, (std::vector<int>{1, 0, 1, 0}));

    // A closing tag without its ">" makes the split fail.
    EXPECT_FALSE(Xeb::SplitTaggedText("<sub><\\sub", "<sub>", "<\\sub>", tagged, plain, order));
}

} // namespace

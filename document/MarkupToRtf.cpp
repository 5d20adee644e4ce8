/*
 * Turns a heading label with <sym>, <sub> and <sup> tags into one RTF document. MarkupToRtf splits
 * the label at the symbol tags, AppendSubSupRtf splits each piece at the subscript tags and then
 * each plain part of that at the superscript tags, and AppendRuns writes every character as a
 * group of its own. SplitTaggedText does each split and reports unbalanced or nested tags, and any
 * such failure turns the whole result into ErrorText.
 */
#include "document/MarkupToRtf.h"

#include <cstdint>
#include <cstdio>

namespace Xeb
{

namespace
{

// Opens the document's outer group, which the final '}' of MarkupToRtf or ErrorText closes, and
// declares font 0 and font 1 (Symbol) that RunPrefix selects with \f0 and \f1.
constexpr std::string_view kHeader =
    "{\\rtf1\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 MS Sans "
    "Serif;}{\\f1\\fbidi\\froman\\fcharset2\\fprq2 Symbol;}}";

enum class Kind
{
    Plain,
    Sub,
    Super
};

// The prefix of one character's group, by kind and font.
std::string_view RunPrefix(Kind kind, bool symbol)
{
    // Each prefix opens a bold group that AppendRuns closes after its one character.
    switch (kind)
    {
    case Kind::Sub:
        return symbol ? "{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs18 \\sub \\dn10 "
                      : "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\sub \\dn12 ";
    case Kind::Super:
        return symbol ? "{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs18 \\super \\up4 "
                      : "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\super \\dn12 ";
    case Kind::Plain:
        break;
    }
    return symbol ? "{\\af1\\afs18 \\ltrch\\fcs0 \\b \\f1\\fs18 \\dn4 "
                  : "{\\af0\\afs16 \\ltrch\\fcs0 \\b \\f0\\fs16 \\dn6 ";
}

void AppendHexByte(std::string& out, unsigned byte)
{
    char buf[8];
    // Writes the RTF hexadecimal escape, so 0xE9 becomes \'E9; its four characters and the
    // terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "\\'%02X", byte & 0xFFu);
    out += buf;
}

// Decodes the next UTF-8 character at text[i] (a stray byte stands for itself).
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes follows from the lead byte; bytes 0x00 to 0xBF take none
    // and are returned as they are.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size())
    {
        ++i;
        return b0;
    }
    // The mask keeps the payload bits of the lead byte: for C3 A9, extra is 1, cp starts as 0xC3 &
    // 0x1F = 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = b0 & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k)
    {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // A byte that is not a continuation byte makes the lead byte stand alone, and decoding
        // goes on right after it.
        if ((b & 0xC0u) != 0x80u)
        {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// One group per character: in the Symbol font as a hexadecimal code, in the normal
// font as the character itself (RTF's special characters and anything outside
// printable ASCII escaped). Only the low eight bits of a character count.
void AppendRuns(std::string& out, std::string_view piece, Kind kind, bool symbol)
{
    // An empty piece still gives one group, holding a space.
    if (piece.empty())
    {
        out += "{\\af0\\afs16 \\ltrch\\fcs0 \\f0\\fs16 \\dn6  }";
        return;
    }
    for (std::size_t i = 0; i < piece.size();)
    {
        // Only the low byte is kept, so U+00E9 gives 0xE9, while a character above U+00FF loses
        // its upper bits.
        const unsigned c = NextCodePoint(piece, i) & 0xFFu;
        out += RunPrefix(kind, symbol);
        if (symbol || c < 0x20 || c > 0x7E)
            AppendHexByte(out, c);
        else
        {
            // Backslash and braces are RTF control characters, so each needs a backslash before
            // it.
            if (c == '\\' || c == '{' || c == '}') out += '\\';
            out += static_cast<char>(c);
        }
        out += '}';
    }
}

std::string ErrorText()
{
    std::string out(kHeader);
    AppendRuns(out, "Error!Check syntax.", Kind::Plain, false);
    out += '}';
    return out;
}

} // namespace

bool SplitTaggedText(std::string_view text, std::string_view openTag, std::string_view closeTag,
                     std::vector<std::string>& tagged, std::vector<std::string>& plain,
                     std::vector<int>& order)
{
    tagged.clear();
    plain.clear();
    order.clear();
    // Text up to lastCloseEnd is consumed; each plain piece starts there.
    std::size_t lastCloseEnd = 0;
    std::size_t searchFrom = 0;
    for (;;)
    {
        const std::size_t open = text.find(openTag, searchFrom);
        if (open == std::string_view::npos)
        {
            if (text.find(closeTag, lastCloseEnd) != std::string_view::npos) return false;
            plain.emplace_back(text.substr(lastCloseEnd));
            order.push_back(0);
            return true;
        }
        // An open tag before the end of the last close means nesting: in "<sub><sub>x<\sub><\sub>"
        // the second open is found at 5, before 17.
        if (open < lastCloseEnd) return false;
        // A tag at the very start gives no leading plain piece, while the text after the last
        // close is always pushed, even when empty.
        if (open != 0)
        {
            plain.emplace_back(text.substr(lastCloseEnd, open - lastCloseEnd));
            order.push_back(0);
        }
        const std::size_t close = text.find(closeTag, lastCloseEnd);
        // A close tag found before this open tag ends, such as a stray close, makes the text
        // unbalanced.
        if (close == std::string_view::npos || close < open + openTag.size()) return false;
        tagged.emplace_back(text.substr(open + openTag.size(), close - open - openTag.size()));
        order.push_back(1);
        lastCloseEnd = close + closeTag.size();
        // Traced: "a<sub>1<\sub>b" gives plain "a", tagged "1", plain "b" and order 0, 1, 0.
        searchFrom = open + 1;
    }
}

bool AppendSubSupRtf(std::string_view piece, std::string& out, bool symbolFont)
{
    out.clear();
    std::vector<std::string> subs, plains, tagged, rest;
    std::vector<int> order, order2;
    // Subscripts are split out first and written directly, so a <sup> inside a subscript stays
    // literal text.
    if (!SplitTaggedText(piece, "<sub>", "<\\sub>", subs, plains, order))
    {
        out = ErrorText();
        return false;
    }
    std::size_t iSub = 0, iPlain = 0;
    for (int kind : order)
    {
        if (kind == 1) // not-a-code: a run of the local order (1 sub- or superscript)
        {
            AppendRuns(out, subs[iSub++], Kind::Sub, symbolFont);
            continue;
        }
        // Each split clears tagged, rest and order2, so their indices restart at 0 for every plain
        // piece.
        if (!SplitTaggedText(plains[iPlain++], "<sup>", "<\\sup>", tagged, rest, order2))
        {
            out = ErrorText();
            return false;
        }
        std::size_t iSup = 0, iRest = 0;
        for (int k : order2)
        {
            if (k == 1)
                AppendRuns(out, tagged[iSup++], Kind::Super, symbolFont);
            else
                AppendRuns(out, rest[iRest++], Kind::Plain, symbolFont);
        }
    }
    return true;
}

std::string MarkupToRtf(std::string_view label)
{
    std::vector<std::string> symbols, plains;
    std::vector<int> order;
    if (!SplitTaggedText(label, "<sym>", "<\\sym>", symbols, plains, order)) return ErrorText();
    std::string out(kHeader);
    std::string runs;
    std::size_t iSym = 0, iPlain = 0;
    for (int kind : order)
    {
        const bool symbol = kind == 1; // not-a-code: a run of the local order (1 symbol)
        // On failure runs already holds the whole error document, which replaces the partial
        // output.
        if (!AppendSubSupRtf(symbol ? symbols[iSym++] : plains[iPlain++], runs, symbol))
            return runs;
        out += runs;
    }
    out += '}';
    return out;
}

} // namespace Xeb

#pragma once
// Grid-heading labels with a small mark-up turned into rich text (RTF).
//
// "<sym>" ... "<\sym>" shows its text in the Symbol font, "<sub>" ... "<\sub>" as a
// subscript and "<sup>" ... "<\sup>" as a superscript; closing tags are written
// with a backslash. Tags do not nest, except that sub- and superscripts may stand
// inside and outside a symbol piece. A label that breaks these rules gives the
// rich text of "Error!Check syntax.".

#include <string>
#include <string_view>
#include <vector>

namespace Xeb
{

// Splits text at the tag pair. Fills the tagged pieces, the plain pieces and, for
// every piece in text order, 1 for a tagged and 0 for a plain one. False when the
// tags are unbalanced or nested.
bool SplitTaggedText(std::string_view text, std::string_view openTag, std::string_view closeTag,
                     std::vector<std::string>& tagged, std::vector<std::string>& plain,
                     std::vector<int>& order);

// Fills out with the character runs of one piece (sub- and superscripts inside it).
// On failure out holds the error text and the result is false.
bool AppendSubSupRtf(std::string_view piece, std::string& out, bool symbolFont);

// The whole label as an RTF string.
std::string MarkupToRtf(std::string_view label);

} // namespace Xeb

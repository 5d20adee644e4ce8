#pragma once
// The report mark-up writer: static operations that append report mark-up to a
// string the caller owns. Every writer of the tabular report builds its text
// through these operations plus a few tags of its own: "<backcolor>" just
// before StartTableRow and "</backcolor>" just before EndTableRow around a
// striped row, and "<sub>", "</sub>", "<symbol>", "</symbol>" inside texts.
//
// The structure is written with private-use characters (U+E000 to U+E00F)
// that the operations strip from every text they are given, so no text can
// break the report's structure. Model text (titles, names, notes) goes
// through Literal() first: its '<' then can never start a tag.

#include <string>
#include <string_view>
#include <vector>

namespace Vexal
{

// Styles of table cells: bit 0 emphasis plus one placement bit.
enum ReportStyle : int
{
    StyleEmphasis = 0x000001,
    StyleLeft = 0x100000,
    StyleRight = 0x200000,
    StyleCentre = 0x400000,
    StyleTitle = 0x400001,    // column titles
    StyleUnit = 0x400000,     // unit rows and empty heading cells
    StyleRowLabel = 0x100001, // row labels
    StyleLevel = 0x200001,    // pile-property levels
    StyleText = 0x100000,     // text cells of the section and bar tables
    StyleData = 0,            // other data cells
};

namespace ReportMarkup
{
// The structure characters (as UTF-8 they are three bytes each).
inline constexpr std::string_view kEnd = "\xEE\x80\x80";       // U+E000 end of an element
inline constexpr std::string_view kHeader = "\xEE\x80\x81";    // U+E001
inline constexpr std::string_view kLine = "\xEE\x80\x82";      // U+E002
inline constexpr std::string_view kBlank = "\xEE\x80\x83";     // U+E003
inline constexpr std::string_view kTable = "\xEE\x80\x84";     // U+E004
inline constexpr std::string_view kRow = "\xEE\x80\x85";       // U+E005
inline constexpr std::string_view kRowEnd = "\xEE\x80\x86";    // U+E006
inline constexpr std::string_view kHeadCell = "\xEE\x80\x87";  // U+E007
inline constexpr std::string_view kText = "\xEE\x80\x88";      // U+E008 parameters | text
inline constexpr std::string_view kDataCell = "\xEE\x80\x89";  // U+E009
inline constexpr std::string_view kTableEnd = "\xEE\x80\x8A";  // U+E00A
inline constexpr std::string_view kLiteralLt = "\xEE\x80\x8E"; // U+E00E a literal '<'

// The text without structure characters (a literal '<' kept when keepLiteral).
std::string Clean(std::string_view text, bool keepLiteral = true);
} // namespace ReportMarkup

// Model text in a report: every '<' stays a '<' and never starts a tag.
std::string Literal(std::string_view text);

class CTavFormat
{
public:
    // A heading; level 3 for sections, 5 for "Titles".
    static void AddHeader(std::string& report, std::string_view text, int emphasis, int level);
    // One line of text.
    static void AddString(std::string& report, std::string_view text, int flags = 0);
    static void AddBlankLine(std::string& report);
    // widths: null, or one per column (a shorter list leaves the last columns free).
    static void StartTable(std::string& report, int columns,
                           const std::vector<int>* widths = nullptr, int flags = 0,
                           const void* alignments = nullptr, std::string_view caption = {});
    static void StartTableRow(std::string& report);
    static void EndTableRow(std::string& report);
    static void AddTableHeader(std::string& report, std::string_view text, int style, int span = 1,
                               int flags = 1);
    static void AddTableData(std::string& report, std::string_view text, int style, int span = 1,
                             int flags = 1, bool wrap = true);
    static void EndTable(std::string& report);
};

} // namespace Vexal

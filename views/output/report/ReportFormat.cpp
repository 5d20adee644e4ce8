/*
 * Builds the report's mark-up by appending elements to a string the caller owns. Each element is
 * its kind character, then numeric parameters, then the U+E008 separator, then the cleaned text,
 * then the U+E000 end mark. Clean strips structure characters from every text. Literal also turns
 * each '<' into the U+E00E marker, which Clean keeps when Element passes the text through.
 */
#include "views/output/report/ReportFormat.h"

namespace Vexal
{
namespace ReportMarkup
{
std::string Clean(std::string_view text, bool keepLiteral)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // U+E000..U+E00F are EE 80 80..8F in UTF-8.
        if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEE &&
            static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) & 0xF0) == 0x80)
        {
            // Only U+E00E can survive, and only with keepLiteral, so a marker made by Literal
            // outlives the later Clean in Element; every other structure character is dropped.
            if (keepLiteral && static_cast<unsigned char>(text[i + 2]) == 0x8E)
                out.append(text.substr(i, 3));
            // Skips two bytes here and the loop's ++i skips the third, so the whole three-byte
            // character is consumed.
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}
} // namespace ReportMarkup

using namespace ReportMarkup;

std::string Literal(std::string_view text)
{
    // With keepLiteral false, any U+E00E already in the model text is dropped, so every marker in
    // the result stands for a '<' replaced below.
    std::string clean = Clean(text, false);
    std::string out;
    out.reserve(clean.size());
    for (char c : clean)
    {
        if (c == '<')
            out.append(kLiteralLt);
        else
            out.push_back(c);
    }
    return out;
}

namespace
{
void Element(std::string& report, std::string_view kind, const std::string& params,
             std::string_view text)
{
    // Parameters are not cleaned; every caller here builds them only from integers and commas.
    report.append(kind);
    report.append(params);
    report.append(kText);
    report.append(Clean(text));
    report.append(kEnd);
}
} // namespace

void CTavFormat::AddHeader(std::string& report, std::string_view text, int, int level)
{
    Element(report, kHeader, std::to_string(level), text);
}

void CTavFormat::AddString(std::string& report, std::string_view text, int)
{
    Element(report, kLine, {}, text);
}

void CTavFormat::AddBlankLine(std::string& report)
{
    report.append(kBlank);
}

void CTavFormat::StartTable(std::string& report, int columns, const std::vector<int>* widths, int,
                            const void*, std::string_view)
{
    // Negative counts become 0. With columns 5 and widths {8,4,5,8,8}, the parameters read
    // "5,8,4,5,8,8"; flags, alignments and caption are not written.
    std::string params = std::to_string(columns < 0 ? 0 : columns);
    if (widths)
        for (int w : *widths)
            params += "," + std::to_string(w);
    Element(report, kTable, params, {});
}

void CTavFormat::StartTableRow(std::string& report)
{
    report.append(kRow);
}

void CTavFormat::EndTableRow(std::string& report)
{
    report.append(kRowEnd);
}

void CTavFormat::AddTableHeader(std::string& report, std::string_view text, int style, int span,
                                int)
{
    Element(report, kHeadCell, std::to_string(style) + "," + std::to_string(span), text);
}

void CTavFormat::AddTableData(std::string& report, std::string_view text, int style, int span, int,
                              bool)
{
    Element(report, kDataCell, std::to_string(style) + "," + std::to_string(span), text);
}

void CTavFormat::EndTable(std::string& report)
{
    report.append(kTableEnd);
}

} // namespace Vexal

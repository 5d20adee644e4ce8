/*
 * Converts curves between a one-line "(x sep y) (x sep y)" text and point lists, and holds the
 * editable rows of the curve dialog. Points are kept in stored units: formatting multiplies each
 * value by its dimension's unit factor and parsing divides by it, so text is always in display
 * units. CurveDefinitionModel converts a table's points to display units when it is built. The
 * dialog then edits, inserts, deletes, pastes or replaces rows, with blank cells held as NaN.
 * Result divides the rows back into stored units and refuses half-filled rows.
 */
#include "views/input/tables/CurveText.h"

#include "views/input/tables/TableCore.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <locale>

namespace Xeb::Tables
{

char ListSeparatorFor(char decimalMark)
{
    // A comma decimal mark would be confused with a comma between x and y, so ';' separates them
    // then; for example '.' gives ','.
    return decimalMark == ',' ? ';' : ',';
}

char ListSeparator()
{
    try
    {
        // std::locale("") is the locale of the user's environment, and its numpunct facet supplies
        // the decimal mark.
        return ListSeparatorFor(
            std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
    }
    catch (const std::exception&)
    {
        // std::locale("") throws std::runtime_error when the environment names a locale the
        // library does not provide; the '.' convention is used then.
        return ListSeparatorFor('.');
    }
}

namespace
{
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    // Empty or all-blank input returns here, before find_last_not_of would also return npos.
    if (a == std::string::npos) return {};
    // For example "  1.5\t" gives a = 2 and a last non-blank of 4, so the length is 3 and the
    // result is "1.5".
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string Digits(double value, int digits)
{
    return Vexal::FileIO::FormatSignificant(value, digits);
}
} // namespace

std::string FormatCurveText(const CurvePoints& points, const Vexal::Data::CUnit& units, int xDim,
                            int yDim, int digits, char listSeparator)
{
    std::string text;
    for (const auto& [x, y] : points)
    {
        // Blanks go only between points, so an empty list gives "".
        if (!text.empty()) text += ' ';
        // The factor converts stored values to display units; a stored 0.002 with a factor of 1000
        // is written as 2.
        text += '(' + Digits(x * units.Conversion(xDim), digits) + listSeparator +
                Digits(y * units.Conversion(yDim), digits) + ')';
    }
    return text;
}

std::optional<CurvePoints> ParseCurveText(const std::string& input, const Vexal::Data::CUnit& units,
                                          int xDim, int yDim, char listSeparator)
{
    std::string text;
    // Quotes are dropped anywhere in the text, so "\"(1,2)\"" parses like (1,2).
    for (char c : Trim(input))
        if (c != '"') text += c;
    CurvePoints points;
    char sep = listSeparator;
    // A ';' anywhere decides the separator; otherwise any '.' or ',' selects ','. For example,
    // "(1.5,2)" uses ','.
    if (text.find(';') != std::string::npos)
        sep = ';';
    else if (text.find_first_of(".,") != std::string::npos)
        sep = ',';
    // The numbers never depend on the locale.
    while (!(text = Trim(text)).empty())
    {
        // Each pass reads the first group. For "(1,2) (3,4)" with ',': open = 0, mid = 2 and close
        // = 4, x is "1" and y is "2". Erasing through close leaves " (3,4)", which is trimmed on
        // the next pass.
        const size_t open = text.find('('), mid = text.find(sep), close = text.find(')');
        // A group missing a bracket or the separator, or with them out of order, fails the whole
        // text rather than being skipped.
        if (open == std::string::npos || mid == std::string::npos || close == std::string::npos ||
            !(open < mid && mid < close))
            return std::nullopt;
        const auto x = ParseCellNumber(text.substr(open + 1, mid - open - 1));
        const auto y = ParseCellNumber(text.substr(mid + 1, close - mid - 1));
        if (!x || !y) return std::nullopt;
        // Dividing by the factor turns the typed display values back into stored units.
        points.emplace_back(*x / units.Conversion(xDim), *y / units.Conversion(yDim));
        text.erase(0, close + 1);
    }
    // Blank input never enters the loop and yields an empty curve, not nullopt.
    return points;
}

// ---- the curve dialog's model
// -----------------------------------------------------------------------

CurveDefinitionModel::CurveDefinitionModel(const Vexal::Data::CTableD& table,
                                           const Vexal::Data::CUnit& units)
    : m_sName(table.Name()), m_units(units), m_nXDim(table.XDimension()),
      m_nYDim(table.YDimension())
{
    // Rows hold display units; Result divides by the same factors.
    for (const auto& p : table.Points())
        m_rows.emplace_back(p.x * units.Conversion(m_nXDim), p.y * units.Conversion(m_nYDim));
}

std::string CurveDefinitionModel::ColumnHeading(int col) const
{
    // Any column other than 0 is treated as the y column.
    const int dim = col == 0 ? m_nXDim : m_nYDim;
    std::string name = dim == Vexal::DIM_CURVATURE ? "Curvature"
                       : dim == Vexal::DIM_MOMENT  ? "Moment"
                                                   : (col == 0 ? "X" : "Y");
    const std::string unit = m_units.Label(dim, true, false);
    // An empty label or "[]" is left off, so the heading is the bare name.
    return unit.empty() || unit == "[]" ? name : name + " " + unit;
}

std::string CurveDefinitionModel::CellText(int row, int col) const
{
    // Rows out of range read as blank instead of indexing past the vector.
    if (row < 0 || row >= RowCount()) return {};
    const auto& r = m_rows[static_cast<size_t>(row)];
    return FormatFull(col == 0 ? r.first : r.second);
}

bool CurveDefinitionModel::SetCell(int row, int col, const std::string& text)
{
    if (row < 0 || col < 0 || col > 1) return false;
    // Blank text leaves NaN, which clears the cell.
    double value = std::nan("");
    if (!Trim(text).empty())
    {
        const auto v = ParseCellNumber(text);
        // A refused text returns before any resize, so the row count is unchanged too.
        if (!v) return false;
        value = *v;
    }
    // Writing past the end fills every new row with NaN pairs; setting row 5 of 3 rows adds rows 3
    // to 5, and rows 3 and 4 stay blank.
    if (row >= RowCount())
        m_rows.resize(static_cast<size_t>(row) + 1, {std::nan(""), std::nan("")});
    (col == 0 ? m_rows[static_cast<size_t>(row)].first : m_rows[static_cast<size_t>(row)].second) =
        value;
    return true;
}

void CurveDefinitionModel::InsertRow(int before)
{
    // A negative position inserts at the top; one past the end appends.
    const int at = std::clamp(before, 0, RowCount());
    m_rows.insert(m_rows.begin() + at, {std::nan(""), std::nan("")});
}

void CurveDefinitionModel::DeleteRow(int row)
{
    if (row >= 0 && row < RowCount()) m_rows.erase(m_rows.begin() + row);
}

std::optional<std::vector<std::pair<double, double>>>
CurveDefinitionModel::ParseRows(const std::string& text)
{
    std::vector<std::pair<double, double>> rows;
    size_t pos = 0;
    // The "<=" lets a last line with no newline be read; setting pos to size + 1 ends the loop.
    while (pos <= text.size())
    {
        size_t nl = text.find('\n', pos);
        // With no newline left, the npos count takes the rest of the text. Trim also removes a
        // '\r' from Windows line ends.
        std::string line = Trim(text.substr(pos, nl == std::string::npos ? nl : nl - pos));
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (line.empty()) continue;
        // Tabs, semicolons and commas all become blanks, so the first blank splits x from the rest
        // of the line.
        for (char& c : line)
            if (c == '\t' || c == ';' || c == ',') c = ' ';
        const size_t gap = line.find(' ');
        if (gap == std::string::npos) return std::nullopt;
        const auto x = ParseCellNumber(line.substr(0, gap));
        const auto y = ParseCellNumber(line.substr(gap));
        if (!x || !y) return std::nullopt;
        rows.emplace_back(*x, *y);
    }
    return rows;
}

bool CurveDefinitionModel::PasteRows(int row, const std::string& text)
{
    // The whole text is parsed first, so a bad line leaves every row untouched.
    const auto pasted = ParseRows(text);
    if (!pasted) return false;
    // A start past the end begins at the append position.
    row = std::clamp(row, 0, RowCount());
    for (size_t i = 0; i < pasted->size(); ++i)
    {
        const size_t r = static_cast<size_t>(row) + i;
        // The rows grow by one at a time, and each added row is overwritten on the next line.
        if (r >= m_rows.size()) m_rows.resize(r + 1);
        m_rows[r] = (*pasted)[i];
    }
    return true;
}

bool CurveDefinitionModel::ReplaceRows(const std::string& text)
{
    auto rows = ParseRows(text);
    if (!rows) return false;
    // A failed parse returns before this, so the old rows stay.
    m_rows = std::move(*rows);
    return true;
}

std::optional<Vexal::Data::CTableD> CurveDefinitionModel::Result(std::string& error) const
{
    Vexal::Data::CTableD table(m_nXDim, m_nYDim, 0);
    table.SetName(m_sName);
    for (int i = 0; i < RowCount(); ++i)
    {
        const auto& [x, y] = m_rows[static_cast<size_t>(i)];
        // Rows blank in both cells, such as freshly inserted ones, are skipped.
        if (std::isnan(x) && std::isnan(y)) continue;
        if (std::isnan(x) || std::isnan(y))
        {
            // Row numbers are shown counting from 1.
            error = "Row " + std::to_string(i + 1) + " needs both values.";
            return std::nullopt;
        }
        table.m_vPoints.emplace_back(x / m_units.Conversion(m_nXDim),
                                     y / m_units.Conversion(m_nYDim));
    }
    return table;
}

} // namespace Xeb::Tables

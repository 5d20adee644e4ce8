#pragma once
// A curve as one line of text, "(x,y) (x,y) ...", as the moment-curvature table shows
// and takes it, and the model of the curve dialog: one curve as a table of points in
// the user's units.

#include "model/TableD.h"
#include "platform/core/Unit.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Xeb::Tables
{

using CurvePoints = std::vector<std::pair<double, double>>;

// The list separator of the user's number format: ";" where the decimal mark is ",",
// "," otherwise.
char ListSeparatorFor(char decimalMark);
char ListSeparator();

// Each point as "(" x sep y ")" with x and y times their unit factors, written with
// the given number of significant digits, the points separated by one blank. No points
// give an empty text.
std::string FormatCurveText(const CurvePoints& points, const Vexal::Data::CUnit& units, int xDim,
                            int yDim, int digits, char listSeparator);

// The points of a curve text (values divided by their unit factors), or nothing when
// the text is not a list of "(x sep y)" groups. Double quotes are ignored; the
// separator is ";" when the text holds one, "," when it holds "." or ",", the list
// separator otherwise. An empty text is a curve without points.
std::optional<CurvePoints> ParseCurveText(const std::string& text, const Vexal::Data::CUnit& units,
                                          int xDim, int yDim, char listSeparator);

// The curve dialog's data: a name and rows of (x, y) in the user's units, blank cells
// held as NaN.
class CurveDefinitionModel
{
public:
    CurveDefinitionModel(const Vexal::Data::CTableD& table, const Vexal::Data::CUnit& units);

    std::string m_sTitle;      // the dialog's title
    std::string m_sRecordText; // what one curve is called ("Moment Curvature")
    std::string m_sName;

    int XDimension() const { return m_nXDim; }
    int YDimension() const { return m_nYDim; }
    // "Curvature [1/m]" and "Moment [kN m]": the axis names with the user's units.
    std::string ColumnHeading(int col) const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The text of a cell (col 0 x, col 1 y; 12 significant digits, blank for none).
    std::string CellText(int row, int col) const;
    // Sets a cell from text; false (the cell unchanged) when it is not a number. An
    // empty text clears the cell; a row past the end is appended.
    bool SetCell(int row, int col, const std::string& text);
    void InsertRow(int before);
    void DeleteRow(int row);
    // Rows of two numbers (separated by tabs, blanks, commas or semicolons) from row on,
    // overwriting or appending; false (nothing changed) when a line is not two numbers.
    bool PasteRows(int row, const std::string& text);
    // The same text in place of all the rows (a file of points).
    bool ReplaceRows(const std::string& text);

    // The curve in stored units: rows without values are dropped. Empty and error set
    // when a row holds only one of its values.
    std::optional<Vexal::Data::CTableD> Result(std::string& error) const;

private:
    // The rows of a text of points; nothing when a line is not two numbers.
    static std::optional<std::vector<std::pair<double, double>>> ParseRows(const std::string& text);
    Vexal::Data::CUnit m_units;
    int m_nXDim, m_nYDim;
    std::vector<std::pair<double, double>> m_rows;
};

} // namespace Xeb::Tables

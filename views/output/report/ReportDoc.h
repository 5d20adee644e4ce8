#pragma once
// A report parsed from its mark-up (see ReportFormat.h): headings, lines,
// blank lines and tables of rows and cells with style, span and inline runs
// (plain, subscript, symbol font). It renders as HTML (for display, printing
// and the HTML export; every text escaped) and as plain text with aligned
// columns (the text export).

#include <string>
#include <string_view>
#include <vector>

namespace Vexal
{

enum class ReportRunKind
{
    Plain,
    Sub,
    Symbol,
};

struct ReportRun
{
    std::string text; // UTF-8; for Symbol the Latin letters of the symbol font
    ReportRunKind kind = ReportRunKind::Plain;
};

// The text of runs as a reader sees it: symbol letters become Greek letters.
std::string PlainText(const std::vector<ReportRun>& runs);
// The Greek letter that the symbol font shows for a Latin letter ("a" -> "α").
std::string SymbolLetter(char c);

struct ReportCell
{
    std::vector<ReportRun> runs;
    int style = 0;
    int span = 1;
    bool heading = false;
    std::string Text() const { return PlainText(runs); }
};

// Where a cell's text sits: its style's placement; else headings centred, numbers
// right and words left (StyleLeft, StyleRight or StyleCentre).
int Placement(const ReportCell& c);

struct ReportRow
{
    std::vector<ReportCell> cells;
    bool striped = false;
};

struct ReportBlock
{
    enum Kind
    {
        Heading,
        Line,
        Blank,
        Table,
    };
    Kind kind = Line;
    int level = 0;               // headings: 3 section, 5 "Titles"
    std::vector<ReportRun> runs; // headings and lines
    int columns = 0;             // tables
    std::vector<int> widths;     // tables: as given (may be shorter than columns)
    std::vector<ReportRow> rows; // tables
    std::string Text() const { return PlainText(runs); }
};

class ReportDoc
{
public:
    static ReportDoc Parse(std::string_view markup);

    std::string Html(std::string_view title = {}) const;
    std::string Text() const;

    std::vector<ReportBlock> blocks;
};

} // namespace Vexal

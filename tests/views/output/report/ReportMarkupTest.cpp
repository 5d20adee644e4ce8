#include "model/Results.h"
#include "views/output/report/NumberFormat.h"
#include "views/output/report/ReportDoc.h"
#include "views/output/report/ReportFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Vexal;
using F = CTavFormat;

namespace
{
// A small report: heading, line, a 3-column table with a span-2 cell, a striped
// row and a row with one cell past the column count.
std::string SmallReport()
{
    std::string r;
    F::AddHeader(r, "Results", 1, 3);
    F::AddString(r, "first line");
    F::AddBlankLine(r);
    const std::vector<int> w{4, 8};
    F::StartTable(r, 3, &w);
    F::StartTableRow(r);
    F::AddTableHeader(r, "K<sub>q</sub>", StyleTitle, 2);
    F::AddTableHeader(r, "<symbol>a</symbol><sub>r</sub>", StyleTitle);
    F::EndTableRow(r);
    r += "<backcolor>";
    F::StartTableRow(r);
    F::AddTableData(r, "1", 0);
    F::AddTableData(r, "2.5", 0);
    F::AddTableData(r, "300", 0);
    F::AddTableData(r, " P", 0);
    r += "</backcolor>";
    F::EndTableRow(r);
    F::EndTable(r);
    return r;
}
} // namespace

TEST(ReportDoc, ParsesHeadingsLinesTablesSpansStripesAndTheCellPastTheLastColumn)
{
    const ReportDoc d = ReportDoc::Parse(SmallReport());
    ASSERT_EQ(d.blocks.size(), 4u);
    EXPECT_EQ(d.blocks[0].kind, ReportBlock::Heading);
    EXPECT_EQ(d.blocks[0].level, 3);
    EXPECT_EQ(d.blocks[1].Text(), "first line");
    EXPECT_EQ(d.blocks[2].kind, ReportBlock::Blank);
    const ReportBlock& t = d.blocks[3];
    ASSERT_EQ(t.kind, ReportBlock::Table);
    EXPECT_EQ(t.columns, 3);
    EXPECT_EQ(t.widths, (std::vector<int>{4, 8}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_FALSE(t.rows[0].striped);
    EXPECT_TRUE(t.rows[1].striped);
    EXPECT_EQ(t.rows[0].cells[0].span, 2);
    EXPECT_TRUE(t.rows[0].cells[0].heading);
    EXPECT_EQ(t.rows[0].cells[0].style, StyleTitle);
    EXPECT_EQ(t.rows[0].cells[0].Text(), "Kq");
    EXPECT_EQ(t.rows[0].cells[1].Text(), "αr");
    ASSERT_EQ(t.rows[1].cells.size(), 4u);
    EXPECT_EQ(t.rows[1].cells[3].Text(), " P");
}

TEST(ReportDoc, TextFormAlignsColumnsAndKeepsTheMark)
{
    const std::string text = ReportDoc::Parse(SmallReport()).Text();
    EXPECT_EQ(text, "Results\n"
                    "-------\n"
                    "first line\n"
                    "\n"
                    "  Kq    αr\n"
                    "1  2.5  300   P\n");
}

TEST(ReportDoc, HtmlFormStripesRowsAndMarksSubscripts)
{
    const std::string html = ReportDoc::Parse(SmallReport()).Html("t");
    EXPECT_NE(html.find("<h3>Results</h3>"), std::string::npos);
    EXPECT_NE(html.find("K<sub>q</sub>"), std::string::npos);
    EXPECT_NE(html.find("colspan=\"2\""), std::string::npos);
    EXPECT_NE(html.find("<tr bgcolor="), std::string::npos);
    EXPECT_NE(html.find("α<sub>r</sub>"), std::string::npos);
}

TEST(ReportDoc, HostileModelTextShowsLiterallyAndCannotBreakTheStructure)
{
    // Model text with tags, entities, a table end and the structure characters themselves.
    const std::string hostile = std::string("<b>A & B</table><sub>x</sub>") +
                                std::string(ReportMarkup::kTableEnd) + "\n2nd" +
                                std::string(ReportMarkup::kRowEnd);
    std::string r;
    F::StartTable(r, 2);
    F::StartTableRow(r);
    F::AddTableHeader(r, "Job Title:", StyleRowLabel);
    F::AddTableData(r, Literal(hostile), 0);
    F::EndTableRow(r);
    F::EndTable(r);
    F::AddString(r, Literal("<backcolor>after"));

    const ReportDoc d = ReportDoc::Parse(r);
    ASSERT_EQ(d.blocks.size(), 2u);
    ASSERT_EQ(d.blocks[0].rows.size(), 1u);
    ASSERT_EQ(d.blocks[0].rows[0].cells.size(), 2u);
    EXPECT_EQ(d.blocks[0].rows[0].cells[1].Text(), "<b>A & B</table><sub>x</sub>\n2nd");
    EXPECT_EQ(d.blocks[1].Text(), "<backcolor>after");

    const std::string html = d.Html("<title>");
    EXPECT_NE(html.find("&lt;b&gt;A &amp; B&lt;/table&gt;&lt;sub&gt;x&lt;/sub&gt;<br>2nd"),
              std::string::npos);
    EXPECT_EQ(html.find("<b>A"), std::string::npos);
    EXPECT_NE(html.find("<title>&lt;title&gt;</title>"), std::string::npos);
    EXPECT_NE(d.Text().find("<b>A & B</table><sub>x</sub>"), std::string::npos);
}

TEST(ReportDoc, MultiLineCellsMakeTallRowsInTheTextForm)
{
    std::string r;
    F::StartTable(r, 2);
    F::StartTableRow(r);
    F::AddTableHeader(r, "Top\nnode", StyleTitle);
    F::AddTableHeader(r, "E", StyleTitle);
    F::EndTableRow(r);
    F::EndTable(r);
    EXPECT_EQ(ReportDoc::Parse(r).Text(), "Top   E\nnode\n");
}

TEST(NumberFormat, SignificantFiguresDecimalsAndZeroThreshold)
{
    struct Case
    {
        double v;
        int figures;
        int decimals; // -1: significant figures
        const char* text;
    };
    const Case cases[] = {
        {1234.5678, 6, -1, "1234.57"},
        {0.000123456789, 4, -1, "0.0001235"},
        {1.5e-31, 6, -1, "0"},
        {-1e-40, 6, -1, "0"},
        {12345678.0, 4, -1, "1.235e+07"},
        {2.0, 6, 3, "2.000"},
        {-0.0004, 6, 2, "0.00"},
        {1.23456, 6, 2, "1.23"},
    };
    for (const Case& c : cases)
    {
        Util::CFormat f(c.figures, 1e-30);
        if (c.decimals >= 0) f.SetDecimalPlaces(c.decimals, true);
        EXPECT_EQ(Zarn::StringFrom(c.v, f), c.text) << c.v;
    }
}

// Runs a check under a comma-decimal locale when the machine has one.
class CommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name))
            {
                m_bOn = true;
                return;
            }
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    bool m_bOn = false;
};

TEST_F(CommaLocale, NumbersAndTheIterationLineReadBackIgnoreTheLocale)
{
    if (!m_bOn) GTEST_SKIP() << "no comma-decimal locale on this machine";
    Util::CFormat f(6, 1e-30);
    EXPECT_EQ(Zarn::StringFrom(1.5, f), "1.5");
    EXPECT_EQ(Util::Fixed(2.25, 2), "2.25");
    int it = 0, node = 0;
    double d = 0, de = 0, pe = 0;
    EXPECT_EQ(Vexal::Data::ScanIterationLine("  12\t   1.50\t7\t 0.0012\t   3.25", it, d, node, de, pe),
              5);
    EXPECT_EQ(it, 12);
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_EQ(node, 7);
    EXPECT_DOUBLE_EQ(pe, 3.25);
}

TEST(ScanIterationLine, StopsAtTheFirstFieldThatIsNoNumber)
{
    int it = 0, node = 0;
    double d = 0, de = 0, pe = 0;
    EXPECT_EQ(Vexal::Data::ScanIterationLine("Analysis stopped: no convergence", it, d, node, de, pe), 0);
    EXPECT_EQ(Vexal::Data::ScanIterationLine("3\t0.5\tx", it, d, node, de, pe), 2);
    EXPECT_EQ(Vexal::Data::ScanIterationLine("3 0.5 4 1e-3 -2", it, d, node, de, pe), 5);
    EXPECT_DOUBLE_EQ(pe, -2.0);
}

// Reports of the bundled examples after an analysis, in both forms.
#include "document/XebDoc.h"
#include "tests/document/FakeHost.h"
#include "tests/document/TempFolder.h"
#include "views/output/report/ReportDoc.h"
#include "views/output/report/ReportWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Vexal;
namespace fs = std::filesystem;

TEST(ReportExamples, EachExampleAnalysedRendersEveryInputSectionAndItsIncrements)
{
    const fs::path examples = fs::path(XEB_SOURCE_DIR) / "examples";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(examples))
    {
        if (entry.path().extension() != ".xbw") continue;
        ++seen;
        TempFolder tmp;
        Xeb::CDocumentContext ctx;
        ctx.workingFolder = tmp.path / "work";
        std::ostringstream err;
        ctx.err = &err;
        FakeHost host;
        CXebDoc doc(ctx, host);
        const fs::path copy = tmp.path / entry.path().filename();
        fs::copy_file(entry.path(), copy);
        ASSERT_TRUE(doc.OnOpenDocument(copy.string())) << entry.path();
        ASSERT_TRUE(doc.RunAnalysis()) << entry.path() << err.str();
        ASSERT_FALSE(doc.m_model.m_vResults.empty());

        // The figures the engine keeps are those of the lines it writes (which round them).
        const double fDisp = doc.m_model.Units().Conversion(DIM_DISPLACEMENT);
        for (const Data::RuzXebResult& r : doc.m_model.m_vResults)
        {
            ASSERT_FALSE(r.m_vIterations.empty() && !r.m_vNodeResults.empty()) << entry.path();
            Data::RuzXebResult read = r;
            read.m_vIterations.clear(); // as a result read from a file
            const auto fromText = read.IterationFigures(fDisp);
            ASSERT_EQ(fromText.size(), r.m_vIterations.size()) << entry.path();
            for (size_t i = 0; i < fromText.size(); ++i)
            {
                const auto& kept = r.m_vIterations[i];
                EXPECT_EQ(kept.iteration, fromText[i].iteration);
                EXPECT_EQ(kept.node, fromText[i].node);
                EXPECT_EQ(kept.line, fromText[i].line);
                EXPECT_NEAR(kept.maxIncrementalDisp, fromText[i].maxIncrementalDisp,
                            0.0051 / fDisp);
                EXPECT_NEAR(kept.displacementError, fromText[i].displacementError, 0.51e-7);
                EXPECT_NEAR(kept.pressureError, fromText[i].pressureError, 5.1);
            }
        }

        doc.m_nOutputItem = ReportAllInputAndResults;
        const ReportContext c = MakeReportContext(doc, false, true);
        const ReportDoc report = ReportDoc::Parse(WriteReport(c));
        const std::string text = report.Text();
        const std::string html = report.Html(doc.GetTitle());
        for (const char* h :
             {"Titles", "General Data", "Convergence Control", "Soil Data", "Sections",
              "Pile Properties", "Geometry and Initial state", "EXTREME values so far:-"})
            EXPECT_NE(text.find(h), std::string::npos) << entry.path() << ": " << h;
        const bool pushover = doc.m_model.m_General.m_nAnalysisType.Value() == 1;
        EXPECT_NE(
            text.find(pushover ? "Output for pushover point 1" : "Output for load increment 1"),
            std::string::npos)
            << entry.path();
        EXPECT_NE(html.find("<table"), std::string::npos);
        // No structure character leaks into either form.
        EXPECT_EQ(text.find("\xEE\x80"), std::string::npos);
        EXPECT_EQ(html.find("\xEE\x80"), std::string::npos);
        if (const char* dump = std::getenv("XEB_REPORT_DUMP"))
        {
            std::ofstream(fs::path(dump) / (entry.path().stem().string() + ".txt")) << text;
            std::ofstream(fs::path(dump) / (entry.path().stem().string() + ".html")) << html;
        }
    }
    EXPECT_GE(seen, 3);
}

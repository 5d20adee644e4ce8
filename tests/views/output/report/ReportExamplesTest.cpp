// Reports of the bundled examples after an analysis, in both forms.
#include "document/XebDoc.h"
#include "document/modules/XebDataFile.h"
#include "platform/core/NumberText.h"
#include "tests/document/FakeHost.h"
#include "tests/document/TempFolder.h"
#include "views/output/report/ReportDoc.h"
#include "views/output/report/ReportWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

using namespace Vexal;
namespace fs = std::filesystem;

namespace
{
// A private working folder for documents, with a copy of one bundled example in it.
struct ExampleCopy
{
    TempFolder tmp;
    Xeb::CDocumentContext ctx;
    std::ostringstream err;
    FakeHost host;
    fs::path copy;

    explicit ExampleCopy(const fs::path& example) : copy(tmp.path / example.filename())
    {
        ctx.workingFolder = tmp.path / "work";
        ctx.err = &err;
        fs::copy_file(example, copy);
    }
};
} // namespace

TEST(ReportExamples, EachExampleAnalysedRendersEveryInputSectionAndItsIncrements)
{
    const fs::path examples = fs::path(XEB_SOURCE_DIR) / "examples";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(examples))
    {
        if (entry.path().extension() != ".xbw") continue;
        ++seen;
        ExampleCopy e(entry.path());
        auto& err = e.err;
        CXebDoc doc(e.ctx, e.host);
        const fs::path& copy = e.copy;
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

namespace
{
// a within 1e-9 of b, relative; a zero only as zero.
bool WithinOneInABillion(double a, double b)
{
    return b == 0.0 ? a == 0.0 : std::fabs(a - b) <= 1e-9 * std::fabs(b);
}

// The units of one step: displacement and pressure (with force and length to match).
struct UnitStep
{
    const char* displacement;
    const char* pressure;
    const char* force = "kN";
    const char* length = "m";
};

// SI, US and mixed profiles, one after another.
const UnitStep kUnitSteps[] = {
    {"m", "Pa"},
    {"in", "psf", "kip", "ft"},
    {"ft", "ksf", "kip", "ft"},
    {"cm", "MPa"},
    {"mm", "GPa"},
    {"m", "N/mm2"},
    {"in", "psi", "lbf"},
    {"ft", "ksi", "kip"},
    {"mm", "kPa"},
};

// The model's units changed to those of one step.
Data::CUnit UnitsOf(const Data::CUnit& from, const UnitStep& step)
{
    Data::CUnit units = from;
    EXPECT_TRUE(units.SetUnitString(DIM_DISPLACEMENT, step.displacement));
    EXPECT_TRUE(units.SetUnitString(DIM_PRESSURE, step.pressure));
    EXPECT_TRUE(units.SetUnitString(DIM_FORCE, step.force));
    EXPECT_TRUE(units.SetUnitString(DIM_LENGTH, step.length));
    return units;
}
} // namespace

// The iteration figures of a run in mm keep their value through every change of units and
// every save and reopening, in both forms of the file: the displacement units m, in, ft
// (and every other), the pressure errors under ft/kip/psf (and every other pressure unit).
// The report shows none that is not zero as zero.
TEST(ReportExamples, IterationFiguresKeepTheirValueThroughUnitChangesAndSaves)
{
    for (const char* form : {"xbw", "json"})
    {
        SCOPED_TRACE(form);
        ExampleCopy e(fs::path(XEB_SOURCE_DIR) / "examples" / "bored-concrete-sand.xbw");
        auto& err = e.err;
        auto doc = std::make_unique<CXebDoc>(e.ctx, e.host);
        ASSERT_TRUE(doc->OnOpenDocument(e.copy.string()));
        Data::CUnit units = doc->m_model.Units();
        ASSERT_TRUE(units.SetUnitString(DIM_DISPLACEMENT, "mm"));
        ASSERT_TRUE(units.SetUnitString(DIM_PRESSURE, "kPa"));
        doc->m_model.ChangeUnits(units);
        ASSERT_TRUE(doc->RunAnalysis()) << err.str();
        // The figures of the run, in stored units.
        std::vector<std::vector<Data::RuzIterationFigures>> exact;
        for (const Data::RuzXebResult& r : doc->m_model.m_vResults)
            exact.push_back(r.m_vIterations);
        ASSERT_FALSE(exact.empty());
        ASSERT_FALSE(exact.back().empty());

        int saves = 0;
        for (const UnitStep& step : kUnitSteps)
        {
            SCOPED_TRACE(std::string(step.displacement) + ", " + step.pressure);
            units = UnitsOf(doc->m_model.Units(), step);
            doc->m_model.ChangeUnits(units);
            const fs::path saved = e.tmp.path / ("saved" + std::to_string(++saves) + "." + form);
            ASSERT_TRUE(doc->OnSaveDocument(saved.string())) << err.str();
            doc->OnCloseDocument();
            doc = std::make_unique<CXebDoc>(e.ctx, e.host);
            ASSERT_TRUE(doc->OnOpenDocument(saved.string())) << err.str();
            const Data::XebData& m = doc->m_model;
            ASSERT_TRUE(m.Units() == units);
            ASSERT_EQ(m.m_vResults.size(), exact.size());
            for (size_t k = 0; k < exact.size(); ++k)
            {
                const auto read =
                    m.m_vResults[k].IterationFigures(m.Units().Factor(DIM_DISPLACEMENT));
                ASSERT_EQ(read.size(), exact[k].size()) << "increment " << k + 1;
                for (size_t i = 0; i < read.size(); ++i)
                {
                    const Data::RuzIterationFigures& a = read[i];
                    const Data::RuzIterationFigures& b = exact[k][i];
                    EXPECT_EQ(a.iteration, b.iteration);
                    EXPECT_EQ(a.node, b.node);
                    EXPECT_PRED2(WithinOneInABillion, a.maxIncrementalDisp, b.maxIncrementalDisp)
                        << m.m_vResults[k].m_vMessages[static_cast<size_t>(a.line)];
                    EXPECT_PRED2(WithinOneInABillion, a.displacementError, b.displacementError);
                    EXPECT_PRED2(WithinOneInABillion, a.pressureError, b.pressureError);
                }
            }

            // The report's iteration tables: one row per figure, none that is not zero
            // shown as zero.
            doc->m_nOutputItem = ReportAllInputAndResults;
            const ReportDoc report =
                ReportDoc::Parse(WriteReport(MakeReportContext(*doc, false, false)));
            size_t k = 0;
            bool next = false;
            for (const ReportBlock& b : report.blocks)
            {
                if (b.kind == ReportBlock::Heading)
                    next = b.Text().rfind("Output for load increment", 0) == 0;
                if (b.kind != ReportBlock::Table || !next) continue;
                next = false;
                ASSERT_LT(k, exact.size());
                const auto& figures = exact[k++];
                ASSERT_EQ(b.rows.size(), figures.size() + 2);
                for (size_t i = 0; i < figures.size(); ++i)
                {
                    const ReportRow& row = b.rows[i + 2];
                    ASSERT_EQ(row.cells.size(), 5u);
                    const double stored[] = {figures[i].maxIncrementalDisp,
                                             figures[i].displacementError,
                                             figures[i].pressureError};
                    const int column[] = {1, 3, 4};
                    for (int j = 0; j < 3; ++j)
                    {
                        const std::string shown = row.cells[static_cast<size_t>(column[j])].Text();
                        const double v = FileIO::LeadingDouble(shown);
                        if (stored[j] != 0.0) EXPECT_NE(v, 0.0) << shown;
                    }
                }
            }
            EXPECT_EQ(k, exact.size());
        }
    }
}

// Every stored result of a run with layered-soil adjustments (the node results, the restraint
// forces and each node's adjustment record) reads back to the bit after every change of units
// and every save and reopening, in both forms of the file.
TEST(ReportExamples, LayeredResultsKeepEveryFigureThroughUnitChangesAndSaves)
{
    for (const char* form : {"xbw", "json"})
    {
        SCOPED_TRACE(form);
        ExampleCopy e(fs::path(XEB_SOURCE_DIR) / "examples" / "rock-socket.xbw");
        auto doc = std::make_unique<CXebDoc>(e.ctx, e.host);
        ASSERT_TRUE(doc->OnOpenDocument(e.copy.string()));
        doc->m_model.m_General.m_bLayeredSoil = true;
        ASSERT_TRUE(doc->RunAnalysis()) << e.err.str();
        const std::vector<Data::RuzXebResult> before = doc->m_model.m_vResults;
        ASSERT_FALSE(before.empty());
        const auto& adjustments = before.front().m_vPYAdjustments.Values();
        ASSERT_FALSE(adjustments.empty());
        // Layered: the records carry their figures, not the defaults.
        EXPECT_TRUE(std::any_of(adjustments.begin(), adjustments.end(),
                                [](const auto& a) { return a.m_dRealDepth.Value() != -1.0; }));

        int saves = 0;
        for (const UnitStep& step : kUnitSteps)
        {
            SCOPED_TRACE(std::string(step.displacement) + ", " + step.pressure);
            const Data::CUnit units = UnitsOf(doc->m_model.Units(), step);
            doc->m_model.ChangeUnits(units);
            const fs::path saved = e.tmp.path / ("saved" + std::to_string(++saves) + "." + form);
            ASSERT_TRUE(doc->OnSaveDocument(saved.string())) << e.err.str();
            doc->OnCloseDocument();
            doc = std::make_unique<CXebDoc>(e.ctx, e.host);
            ASSERT_TRUE(doc->OnOpenDocument(saved.string())) << e.err.str();
            const Data::XebData& m = doc->m_model;
            ASSERT_TRUE(m.Units() == units);
            EXPECT_TRUE(m.m_General.m_bLayeredSoil.Value());
            ASSERT_EQ(m.m_vResults.size(), before.size());
            for (size_t k = 0; k < before.size(); ++k)
            {
                SCOPED_TRACE("increment " + std::to_string(k + 1));
                const Data::RuzXebResult& a = m.m_vResults[k];
                const Data::RuzXebResult& b = before[k];
                EXPECT_EQ(a.m_nTermination.Value(), b.m_nTermination.Value());
                EXPECT_TRUE(a.m_vNodeResults == b.m_vNodeResults);
                EXPECT_TRUE(a.m_vRestForces == b.m_vRestForces);
                EXPECT_TRUE(a.m_vPYAdjustments == b.m_vPYAdjustments);
            }
        }
    }
}

namespace
{
// The units a user picks for every dimension a model shows: one profile.
struct Profile
{
    const char* name;
    std::vector<std::pair<int, const char*>> units;
};

const Profile kProfiles[] = {
    {"SI",
     {{DIM_FORCE, "kN"},
      {DIM_LENGTH, "m"},
      {DIM_DISPLACEMENT, "mm"},
      {DIM_STRESS, "kPa"},
      {DIM_MOMENT, "kN.m"},
      {DIM_PRESSURE, "kPa"},
      {DIM_FORCE_PER_LENGTH, "kN/m"},
      {DIM_ROTATIONAL_STIFFNESS, "kN.m/rad"},
      {DIM_BENDING_STIFFNESS, "kN.m2"},
      {DIM_BAR_POSITION, "mm"},
      {DIM_CURVATURE, "1/m"},
      {DIM_UNIT_WEIGHT, "kN/m3"},
      {DIM_ROTATION, "rad"}}},
    {"US",
     {{DIM_FORCE, "kip"},
      {DIM_LENGTH, "ft"},
      {DIM_DISPLACEMENT, "in"},
      {DIM_STRESS, "ksf"},
      {DIM_MOMENT, "kip.ft"},
      {DIM_PRESSURE, "psf"},
      {DIM_FORCE_PER_LENGTH, "kip/in"},
      {DIM_ROTATIONAL_STIFFNESS, "kip.ft/rad"},
      {DIM_BENDING_STIFFNESS, "kip.ft2"},
      {DIM_BAR_POSITION, "in"},
      {DIM_CURVATURE, "1/ft"},
      {DIM_UNIT_WEIGHT, "pcf"},
      {DIM_ROTATION, "rad"}}},
    {"mixed",
     {{DIM_FORCE, "kN"},
      {DIM_LENGTH, "ft"},
      {DIM_DISPLACEMENT, "mm"},
      {DIM_STRESS, "psi"},
      {DIM_MOMENT, "kip.in"},
      {DIM_PRESSURE, "kPa"},
      {DIM_FORCE_PER_LENGTH, "lbf/in"},
      {DIM_ROTATIONAL_STIFFNESS, "N.m/rad"},
      {DIM_BENDING_STIFFNESS, "kip.in2"},
      {DIM_BAR_POSITION, "cm"},
      {DIM_CURVATURE, "1/in"},
      {DIM_UNIT_WEIGHT, "kcf"},
      {DIM_ROTATION, "deg"}}},
};

// The whole model as the text file holds it: every stored figure, bit for bit. Its file
// history is left out: each write dates it, and it holds no figure.
std::string StoredText(Data::XebData& model)
{
    std::ostringstream out;
    EXPECT_TRUE(Data::WriteXebData(out, model, false).ok);
    std::string text = out.str();
    if (const auto history = text.find("MODULE 10 "); history != std::string::npos)
        text.erase(history, text.find("END\n", history) + 4 - history);
    return text;
}

std::string ReportText(CXebDoc& doc)
{
    doc.m_nOutputItem = ReportAllInputAndResults;
    return WriteReport(MakeReportContext(doc, false, false));
}
} // namespace

// Every bundled example, analysed, its units changed to each profile, saved in each form and
// opened again: the file reads back without a word (no default named, nothing dropped or
// unread), every stored figure to the bit and the whole report, every figure in the user's
// units, as it was before the save.
TEST(ReportExamples, EveryFigureSurvivesAUnitsChangeAndASaveInEveryProfile)
{
    const fs::path examples = fs::path(XEB_SOURCE_DIR) / "examples";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(examples))
    {
        if (entry.path().extension() != ".xbw") continue;
        ++seen;
        for (const char* form : {"xbw", "json"})
            for (const Profile& profile : kProfiles)
            {
                SCOPED_TRACE(entry.path().filename().string() + ", " + form + ", " + profile.name);
                ExampleCopy e(entry.path());
                auto doc = std::make_unique<CXebDoc>(e.ctx, e.host);
                ASSERT_TRUE(doc->OnOpenDocument(e.copy.string())) << e.err.str();
                ASSERT_TRUE(doc->RunAnalysis()) << e.err.str();
                Data::CUnit units = doc->m_model.Units();
                for (const auto& [dimension, unit] : profile.units)
                    ASSERT_TRUE(units.SetUnitString(dimension, unit)) << unit;
                doc->m_model.ChangeUnits(units);

                const fs::path saved = e.tmp.path / (std::string("saved.") + form);
                ASSERT_TRUE(doc->OnSaveDocument(saved.string())) << e.err.str();
                const std::string stored = StoredText(doc->m_model);
                const std::string report = ReportText(*doc);
                doc->OnCloseDocument();

                e.host.messages.clear();
                doc = std::make_unique<CXebDoc>(e.ctx, e.host);
                ASSERT_TRUE(doc->OnOpenDocument(saved.string())) << e.err.str();
                EXPECT_FALSE(doc->ReadInPart());
                EXPECT_FALSE(doc->ResultsDropped());
                EXPECT_TRUE(doc->UnreadContent().empty());
                EXPECT_TRUE(e.host.messages.empty()) << e.host.messages.front();
                EXPECT_TRUE(doc->m_model.Units() == units);
                EXPECT_FALSE(doc->m_model.m_vResults.empty());
                EXPECT_EQ(StoredText(doc->m_model), stored);
                EXPECT_EQ(ReportText(*doc), report);
                doc->OnCloseDocument();
            }
    }
    EXPECT_GE(seen, 4);
}

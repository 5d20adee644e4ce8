// The one analysis entry point as the document uses it: data checks first, a pushover
// request runs a pushover, and the outcome says which increments or points failed.
#include "document/AnalyseFile.h"
#include "tests/document/DocFixture.h"

#include <filesystem>

namespace
{

namespace fs = std::filesystem;
using namespace Vexal::Data;

fs::path Example(const char* name)
{
    return fs::path(XEB_SOURCE_DIR) / "examples" / name;
}

struct Entry : DocFixture
{
    // The bundled sand example, open in the document.
    void OpenSand()
    {
        const fs::path copy = tmp.path / "sand.xbw";
        fs::copy_file(Example("bored-concrete-sand.xbw"), copy);
        ASSERT_TRUE(doc->OnOpenDocument(copy.string()));
    }
};

TEST_F(Entry, AModelWithADataErrorIsRefusedAndNothingRuns)
{
    OpenSand();
    doc->m_model.m_vLoads[0].SetForce(std::nan(""));
    int passes = 0;
    doc->m_analysisPass = [&](XebData&) { ++passes; };
    const auto outcome = doc->Analyse();
    EXPECT_TRUE(outcome.refused);
    EXPECT_FALSE(outcome.Sound());
    EXPECT_EQ(passes, 0);
    ASSERT_FALSE(outcome.Problems().empty());
    EXPECT_NE(outcome.Problems().front().find("Load 1: the horizontal force is nan"),
              std::string::npos);
}

TEST_F(Entry, APushoverRequestRunsAPushoverAndNamesThePointsThatFailed)
{
    OpenSand();
    XebData& m = doc->m_model;
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nPushoverCurveType = 1;
    m.m_General.m_dInitialLoad1 = 1000.0;
    m.m_General.m_dInitialLoad2 = 2000.0;
    m.m_General.m_dPushoverTolerance = 1e-6;
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.01, 1, 1);
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.02, 1, 1);
    // Every trial gives the same displacement: no point can be bracketed.
    int passes = 0;
    doc->m_analysisPass = [&](XebData& model)
    {
        ++passes;
        RuzXebResult r;
        r.m_vNodeResults.resize(model.m_vNodes.size());
        model.m_vResults.push_back(r);
    };
    const auto outcome = doc->Analyse();
    ASSERT_FALSE(outcome.refused) << outcome.Problems().front();
    EXPECT_TRUE(outcome.pushover);
    EXPECT_GE(passes, 2) << "a pushover runs trials, not one standard run";
    EXPECT_FALSE(outcome.Sound());
    ASSERT_EQ(outcome.pushoverFailures.size(), 2u);
    EXPECT_NE(outcome.pushoverFailures[0].find("Pushover point 1 not solved"), std::string::npos);
    EXPECT_NE(outcome.pushoverFailures[1].find("Pushover point 2 not solved"), std::string::npos);
}

TEST_F(Entry, AnUnconvergedIncrementMakesTheOutcomeUnsound)
{
    OpenSand();
    doc->m_model.m_vLoads[0].SetForce(100.0 * doc->m_model.m_vLoads[0].GetForce());
    const auto outcome = doc->Analyse();
    ASSERT_FALSE(outcome.refused);
    ASSERT_FALSE(outcome.increments.empty());
    EXPECT_FALSE(outcome.Sound());
    EXPECT_EQ(outcome.increments.back().termination, 4);
    EXPECT_TRUE(outcome.increments.front().Converged());
    const auto problems = outcome.Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("Increment " + std::to_string(outcome.increments.size()), 0), 0u);
}

TEST_F(Entry, AFileReadInPartIsNeitherAnalysedNorSaved)
{
    // The sand example cut inside its loads module.
    const std::string whole = Slurp(Example("bored-concrete-sand.xbw"));
    std::size_t cut = 0;
    for (int line = 0; line < 30; ++line)
        cut = whole.find('\n', cut) + 1;
    const fs::path part = tmp.path / "part.xbw";
    std::ofstream(part, std::ios::binary) << whole.substr(0, cut);
    std::ostringstream log;
    const auto r = Xeb::AnalyseFileWithoutWindow(part.string(), log);
    EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::FileProblem);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(Xeb::AnalysedFilePath(part.string())));
    EXPECT_NE(log.str().find("only in part"), std::string::npos) << log.str();
}

} // namespace

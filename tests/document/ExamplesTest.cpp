// The bundled example models: how they are built (through the new-model wizard's
// answers and our own writer), and that each one opens, analyses to its last
// increment and saves its results without a window.

#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "engine/nodegen/NodeGenerator.h"
#include "tests/document/DocFixture.h"
#include "tests/document/FileText.h"

#include <algorithm>
#include <cmath>

namespace
{

using namespace Vexal;
using namespace Vexal::Data;
namespace fs = std::filesystem;

struct Example
{
    const char* file;
    Xeb::CNewModelAnswers answers;
    void (*finish)(XebData&); // what the wizard does not ask
};

// A steel pipe pile, 914 mm x 16 mm, 20 m long, standing 1 m above soft clay,
// pushed by 150 kN at its head.
Example SteelPipeInSoftClay()
{
    Example e{"steel-pipe-soft-clay.xbw", {}, nullptr};
    Xeb::CNewModelAnswers& a = e.answers;
    a.jobTitle = "Steel pipe pile in soft clay";
    a.subtitle = "914 x 16 mm pipe, free head, 1 m stick-up";
    a.jobNumber = "EX-1";
    a.soilMode = 2;
    a.numIncrements = 10;
    a.noGroundwater = false;
    a.groundwaterLevel = 0.0;
    a.waterUnitWeight = 10.0;
    a.topLevel = 1.0;
    a.toeLevel = -19.0;
    a.width = 0.914;
    const double d = 0.914, di = 0.914 - 2 * 0.016;
    a.bendingStiffness = 2.1e8 * M_PI / 64.0 * (std::pow(d, 4) - std::pow(di, 4)); // kN.m2
    a.loadLevel = 1.0;
    a.horizontalForce = 150.0;
    a.soilTopLevel = 0.0;
    a.soilUnitWeight = 17.0;
    a.cohesionTop = 15.0;
    a.cohesionGradient = 1.5;
    a.maxNodes = 80;
    a.nodeSpacingRatio = 1.5;
    e.finish = [](XebData& m)
    {
        RuzXebSoil& clay = m.m_vSoils.front();
        clay.m_nSoilType = ToStored(SoilType::SoftClay);
        clay.m_dE = 0.02; // strain at half the maximum stress
    };
    return e;
}

// A bored concrete pile, 1.2 m diameter, 25 m long, in dense sand below a water table
// 2 m down, with a head force of 400 kN and a head moment of 600 kN.m.
Example BoredPileInSand()
{
    Example e{"bored-concrete-sand.xbw", {}, nullptr};
    Xeb::CNewModelAnswers& a = e.answers;
    a.jobTitle = "Bored concrete pile in sand";
    a.subtitle = "1200 mm bored pile, head force and moment";
    a.jobNumber = "EX-2";
    a.soilMode = 2;
    a.numIncrements = 8;
    a.noGroundwater = false;
    a.groundwaterLevel = -2.0;
    a.waterUnitWeight = 10.0;
    a.topLevel = 0.0;
    a.toeLevel = -25.0;
    a.width = 1.2;
    a.bendingStiffness = 3.3e7 * M_PI / 64.0 * std::pow(1.2, 4); // kN.m2
    a.loadLevel = 0.0;
    a.horizontalForce = 400.0;
    a.moment = 600.0;
    a.soilTopLevel = 0.0;
    a.soilUnitWeight = 19.0;
    a.maxNodes = 100;
    a.nodeSpacingRatio = 1.5;
    e.finish = [](XebData& m)
    {
        RuzXebSoil& sand = m.m_vSoils.front();
        sand.m_nSoilType = ToStored(SoilType::SandReese);
        sand.m_dFrictionAngle = 36.0;
        sand.m_dK0 = 0.4;
        sand.m_dK1 = 2.4e7; // initial modulus of subgrade reaction, N/m3
    };
    return e;
}

// A 0.6 m steel tube socketed into weak rock under 3 m of stiff clay.
Example RockSocket()
{
    Example e{"rock-socket.xbw", {}, nullptr};
    Xeb::CNewModelAnswers& a = e.answers;
    a.jobTitle = "Rock socket";
    a.subtitle = "600 mm tube, 3 m of stiff clay over weak rock";
    a.jobNumber = "EX-3";
    a.soilMode = 2;
    a.numIncrements = 10;
    a.noGroundwater = true;
    a.topLevel = 0.0;
    a.toeLevel = -10.0;
    a.width = 0.6;
    const double d = 0.6, di = 0.6 - 2 * 0.02;
    a.bendingStiffness = 2.1e8 * M_PI / 64.0 * (std::pow(d, 4) - std::pow(di, 4)); // kN.m2
    a.loadLevel = 0.0;
    a.horizontalForce = 300.0;
    a.soilTopLevel = 0.0;
    a.soilUnitWeight = 20.0;
    a.cohesionTop = 60.0;
    a.cohesionGradient = 5.0;
    a.maxNodes = 80;
    a.nodeSpacingRatio = 1.5;
    e.finish = [](XebData& m)
    {
        RuzXebSoil& clay = m.m_vSoils.front();
        clay.m_nSoilType = ToStored(SoilType::StiffClay);
        clay.m_dE = 0.007;
        RuzXebSoil rock;
        rock.m_nSoilType = ToStored(SoilType::WeakRock);
        rock.m_dTopLevel = -3.0;
        rock.m_dUnitWeight = 22000.0;
        rock.m_dRockStrength = 5.0e6; // q_ur, Pa
        rock.m_dAlphaR = 1.0;
        rock.m_dKrm = 0.0005;
        rock.m_dEir = 5.0e8;
        m.m_vSoils.push_back(rock);
    };
    return e;
}

// A 0.9 m bored pile, 15 m long with 1 m above ground, pushed at its head to 5, 10,
// 20, 40 and 60 mm, and to 5, 10 and 20 mm measured at ground level: a pushover under
// displacement control, two load-displacement curves.
Example PushoverBoredPile()
{
    Example e{"pushover-bored-pile.xbw", {}, nullptr};
    Xeb::CNewModelAnswers& a = e.answers;
    a.jobTitle = "Pushover of a bored pile";
    a.subtitle = "900 mm bored pile in firm clay, head pushed to 60 mm";
    a.jobNumber = "EX-4";
    a.soilMode = 0;
    a.soilModulusFactor = 1.0;
    a.numIncrements = 5;
    a.analysisType = 1;
    a.pushoverCurveType = 1;        // displacement control
    a.pushoverTolerance = 0.01;     // mm
    a.pushoverInitialLoad1 = 50.0;  // kN
    a.pushoverInitialLoad2 = 100.0; // kN
    a.noGroundwater = false;
    a.groundwaterLevel = -1.0;
    a.waterUnitWeight = 10.0;
    a.topLevel = 1.0;
    a.toeLevel = -14.0;
    a.width = 0.9;
    a.bendingStiffness = 3.0e7 * M_PI / 64.0 * std::pow(0.9, 4); // kN.m2
    a.loadLevel = 1.0;
    a.horizontalForce = 0.0;
    a.soilTopLevel = 0.0;
    a.soilModulus = 30000.0;
    a.soilUnitWeight = 19.0;
    a.coefficientKq = 3.0;
    a.coefficientKc = 6.0;
    a.cohesionTop = 20.0;
    a.cohesionGradient = 4.0;
    a.maxNodes = 80;
    a.nodeSpacingRatio = 1.5;
    e.finish = [](XebData& m)
    {
        for (double mm : {5.0, 10.0, 20.0, 40.0, 60.0})
            m.m_vPushoverData.emplace_back(1.0, 1.0, 0.0, mm / 1000.0, 0, 0);
        for (double mm : {5.0, 10.0, 20.0})
            m.m_vPushoverData.emplace_back(1.0, 0.0, 0.0, mm / 1000.0, 0, 0);
    };
    return e;
}

std::vector<Example> Examples()
{
    return {SteelPipeInSoftClay(), BoredPileInSand(), RockSocket(), PushoverBoredPile()};
}

fs::path ExamplesFolder()
{
    return fs::path(XEB_SOURCE_DIR) / "examples";
}

using Examples_ = DocFixture;

// Writes the bundled examples again; run with --gtest_also_run_disabled_tests after a
// change of the models above or of the file format.
TEST_F(Examples_, DISABLED_WriteBundledExamples)
{
    ctx.prefs.useNewModelWizard = true;
    for (const Example& e : Examples())
    {
        host.wizard = e.answers;
        auto d = Another();
        ASSERT_TRUE(d->OnNewDocument()) << e.file;
        e.finish(d->m_model);
        ASSERT_TRUE(d->RegenerateNodes()) << e.file;
        d->m_model.UpdateWidthAndEI();
        ASSERT_TRUE(d->OnSaveDocument((ExamplesFolder() / e.file).string())) << e.file;
        d->OnCloseDocument();
    }
}

TEST_F(Examples_, EachBundledExampleAnalysesWithoutAWindowAndSavesItsResults)
{
    for (const Example& e : Examples())
    {
        SCOPED_TRACE(e.file);
        const fs::path copy = tmp.path / e.file;
        fs::copy_file(ExamplesFolder() / e.file, copy);
        std::ostringstream log;
        const Xeb::FileWriteCounts before = Xeb::CountedFileWrites();
        const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(copy.string(), log);
        const Xeb::FileWriteCounts after = Xeb::CountedFileWrites();
        ASSERT_TRUE(r.ok) << log.str();
        EXPECT_EQ(r.savedPath, Xeb::AnalysedFilePath(copy.string()));
        // The run keeps one file, the analysed model: formatted once, made durable by one
        // fsync of it and one of its folder (the working copy of the open is not).
        EXPECT_EQ(after.formatted - before.formatted, 1);
        EXPECT_LE(after.syncs - before.syncs, 2);

        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(r.savedPath));
        const XebData& m = d->m_model;
        // A pushover stores one result per target, each a point of the pushover curve.
        const bool pushover = e.answers.analysisType == 1;
        const int expected =
            pushover ? static_cast<int>(m.m_vPushoverData.size()) : e.answers.numIncrements;
        EXPECT_EQ(r.increments, expected);
        ASSERT_EQ(static_cast<int>(m.m_vResults.size()), expected);
        // The nodes follow the levels, in the example and in the model the run saved: the
        // open names nothing of them, and keeps the results.
        EXPECT_EQ(Vexal::Engine::NodeListDisagreements(m), std::vector<std::string>{});
        XebData example;
        ASSERT_TRUE(ReadXebDataFile(ExamplesFolder() / e.file, example).ok);
        EXPECT_EQ(Vexal::Engine::NodeListDisagreements(example), std::vector<std::string>{});
        for (const RuzXebResult& result : m.m_vResults)
            EXPECT_EQ(result.m_nTermination.Value(), 0);
        ASSERT_EQ(m.m_vResults.back().m_vNodeResults.size(), m.m_vNodes.size());
        const double head = m.m_vResults.back().m_vNodeResults.front().m_dDeflection.Value();
        if (pushover)
        {
            ASSERT_EQ(m.m_vPushoverResults.size(), m.m_vPushoverData.size());
            for (std::size_t i = 0; i < m.m_vPushoverResults.size(); ++i)
            {
                const RuzXebPushoverResult& p = m.m_vPushoverResults[i];
                EXPECT_EQ(p.m_nTarget.Value(), static_cast<int>(i));
                // The target reached within the tolerance, held by a force against it.
                EXPECT_NEAR(p.m_dDisplacement.Value(), m.m_vPushoverData[i].m_dDisplacement.Value(),
                            1e-5);
                EXPECT_LT(p.m_dLoad.Value(), 0.0);
            }
        }
        else
        {
            // The head moves with the load: a positive force gives a negative deflection.
            EXPECT_LT(head, 0.0);
        }
        // The file the example came from is untouched.
        EXPECT_EQ(Slurp(copy), Slurp(ExamplesFolder() / e.file));
        d->OnCloseDocument();
    }
}

// The steel pipe example cut into thousands of equal elements: its stiff pipe in soft clay
// puts the condition of the total stiffness where the solve alone loses up to several per
// cent of the moments (it was refused from about 3,500 nodes). Runs of 3,501 and 4,981
// nodes are accepted, and every profile of the finer one's last increment lies within
// 1e-3 of its peak from the other (interpolated between the finer run's nodes; the two
// differ by their discretisation, about 2.5e-4).
TEST_F(Examples_, TheSteelPipeExampleCutIntoThousandsOfNodesIsSolvedSoundly)
{
    // 20 m from the head at +1 m, a node at the top of the clay at 0 m.
    auto analyse = [&](int elements)
    {
        auto d = Another();
        EXPECT_TRUE(d->OnOpenDocument((ExamplesFolder() / SteelPipeInSoftClay().file).string()));
        XebData& m = d->m_model;
        const RuzXebPile head = m.m_vNodes.front();
        m.m_vNodes.assign(elements + 1, head);
        for (int i = 0; i <= elements; ++i)
            m.m_vNodes[i].SetLevel(1.0 - 20.0 * i / elements);
        // The clay from the node at 0 m.
        m.m_vSoils.front().m_nTopNode = elements / 20 + 1;
        // Converged tightly, so that the runs differ by their discretisation alone.
        m.m_Converge.m_dPressureTolerance = 1e-5;
        m.m_Converge.m_dDispTolerance = 1e-6;
        m.m_Converge.m_nMaxIterations = 10000;
        const Vexal::Engine::AnalysisOutcome out = d->Analyse();
        EXPECT_TRUE(out.Sound()) << elements << " elements: "
                                 << (out.Problems().empty() ? "" : out.Problems().back());
        std::vector<RuzXebNodeResult> r;
        if (!m.m_vResults.empty()) r = m.m_vResults.back().m_vNodeResults;
        d->OnCloseDocument();
        return r;
    };
    const std::vector<RuzXebNodeResult> coarse = analyse(3500);
    ASSERT_FALSE(coarse.empty());
    using Field = double (*)(const RuzXebNodeResult&);
    const Field fields[] = {
        [](const RuzXebNodeResult& r) { return r.m_dDeflection.Value(); },
        [](const RuzXebNodeResult& r) { return r.m_dRotation.Value(); },
        [](const RuzXebNodeResult& r) { return r.m_dSoilPressure.Value(); },
        [](const RuzXebNodeResult& r) { return r.m_dMoment.Value(); },
        [](const RuzXebNodeResult& r) { return r.m_dShearBelow.Value(); },
    };
    // The data checks take 5,000 nodes.
    const std::vector<RuzXebNodeResult> fine = analyse(4980);
    ASSERT_EQ(fine.size(), 4981u);
    for (Field f : fields)
    {
        double peak = 0, worst = 0;
        std::size_t j = 0;
        for (const RuzXebNodeResult& c : coarse)
        {
            // The finer run's element holding this level (levels fall down the pile).
            while (j + 2 < fine.size() && fine[j + 1].m_dLevel > c.m_dLevel)
                ++j;
            const RuzXebNodeResult &a = fine[j], &b = fine[j + 1];
            const double t = (a.m_dLevel - c.m_dLevel) / (a.m_dLevel - b.m_dLevel);
            const double v = f(a) + t * (f(b) - f(a));
            peak = std::max(peak, std::abs(f(c)));
            worst = std::max(worst, std::abs(v - f(c)));
        }
        EXPECT_LT(worst, 1e-3 * peak);
    }
}

// Opening a bundled example and saving it again writes the same bytes: values that only
// older files hold add nothing to the files of models without them.
TEST_F(Examples_, ResavingABundledExampleKeepsItsBytes)
{
    for (const Example& e : Examples())
    {
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument((ExamplesFolder() / e.file).string())) << e.file;
        const fs::path copy = tmp.path / e.file;
        ASSERT_TRUE(d->OnSaveDocument(copy.string())) << e.file;
        // The titles name the file's place and the history gains the save; every other
        // module is as it was.
        EXPECT_EQ(WithoutTitlesAndHistory(Slurp(copy)),
                  WithoutTitlesAndHistory(Slurp(ExamplesFolder() / e.file)))
            << e.file;
        d->OnCloseDocument();
    }
}

TEST(AnalysedFilePath, SitsBesideTheModel)
{
    EXPECT_EQ(Xeb::AnalysedFilePath("/a/Pile A.xbw"), "/a/Pile A_analysed.xbw");
    EXPECT_EQ(Xeb::AnalysedFilePath("/a.b/pile"), "/a.b/pile_analysed.xbw");
    EXPECT_EQ(Xeb::AnalysedFilePath("m.JSON"), "m_analysed.JSON");
}

} // namespace

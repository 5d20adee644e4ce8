// Stored results read beside a model they were not made from: results whose node records,
// levels, increments, actions, pushover points or sand coefficients are not those of the
// model are dropped and named, in both forms; results that are the model's are kept, in
// every file the program writes.
#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "engine/ModelAnalysis.h"
#include "tests/document/HeadConditions.h"
#include "tests/document/TempFolder.h"
#include "tests/document/modules/ModuleTestModel.h"
#include "tests/engine/RefusedPiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vexal::Data;
using ModuleTest::Joined;
using ModuleTest::ReadAnalysedExample;
using ModuleTest::WriteToText;

// Each case reads a bundled analysed example, applies its edit, writes the model in one form and
// reads it back. The case then checks whether the reader kept or dropped the results and what it
// said. The cases share a single loop, so adding one needs only a row in the table.
TEST(StoredResults, ResultsOfAnotherModelAreDroppedAndNamedInBothForms)
{
    // One row per case; the edit is the only difference from the example as it was analysed.
    const struct
    {
        const char* what;
        // Name of a bundled example, read with its stored results by ReadAnalysedExample.
        const char* example;
        // Runs on the freshly read model before it is written, so it may change results, loads or
        // settings alike.
        std::function<void(XebData&)> edit;
        // Looked for as a substring of all messages joined, so it may stop short of a number
        // (point 3's load). Messages count increments, nodes, points and targets from 1: the
        // stored target 8 is named target 9.
        const char* told; // empty: the results are the model's and are kept
    } cases[] = {
        {"the pile as analysed", "steel-pipe-soft-clay.xbw", [](XebData&) {}, ""},
        {"the pushover pile as analysed", "pushover-bored-pile.xbw", [](XebData&) {}, ""},
        {"levels rounded as an older file may round them", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         {
             // A shift of 1e-6 keeps the results while half a metre drops them, so the level check
             // allows some slack that lies between the two.
             for (auto& r : m.m_vResults)
                 for (auto& n : r.m_vNodeResults)
                     n.m_dLevel = n.m_dLevel.Value() + 1e-6;
         },
         ""},
        {"a node record less in the last increment", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vResults.back().m_vNodeResults.pop_back(); },
         "Xeb Results: increment 10 holds 14 node results for the model's 15 nodes"},
        {"every increment of a pile with half the nodes", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         {
             // Every increment loses every second record; the reader names increment 1, the first
             // it meets.
             for (auto& r : m.m_vResults)
             {
                 std::vector<RuzXebNodeResult> half;
                 // Stepping by 2 over the example's 15 records keeps indices 0, 2, …, 14, which is
                 // 8 records, the count in the expected message.
                 for (std::size_t j = 0; j < r.m_vNodeResults.size(); j += 2)
                     half.push_back(r.m_vNodeResults[j]);
                 // Replaces the whole list, so each increment ends up with 8 records while the
                 // model still has 15 nodes.
                 r.m_vNodeResults = half;
             }
         },
         "Xeb Results: increment 1 holds 8 node results for the model's 15 nodes"},
        {"the node records of a pile half a metre lower", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         {
             // Node 1 lies at 1.000 m, so its record moves to 0.500 m, as the message expects.
             for (auto& r : m.m_vResults)
                 for (auto& n : r.m_vNodeResults)
                     n.m_dLevel = n.m_dLevel.Value() - 0.5;
         },
         "Xeb Results: increment 1: the result of node 1 is at level 0.500 m, the node at "
         "1.000 m"},
        {"two node records in each other's place", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         { std::swap(m.m_vResults[4].m_vNodeResults[2], m.m_vResults[4].m_vNodeResults[3]); },
         "Xeb Results: increment 5: the result of node 3 is at level"},
        {"a restraint force more than the model's restraints", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vResults[0].m_vRestForces.push_back(RuzXebRestForce()); },
         "Xeb Results: increment 1 holds 1 restraint force for the model's 0 restraints"},
        {"sand coefficients of another node count", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vApiSandCoeffs.pop_back(); },
         "API21 PY Sand Coefficients: 14 records for the model's 15 nodes"},
        {"a pushover point more than the targets", "pushover-bored-pile.xbw",
         [](XebData& m) { m.m_vPushoverResults.push_back(m.m_vPushoverResults.back()); },
         "Pushover Results: 9 points for the model's 8 pushover targets"},
        {"a pushover point of a target the model lacks", "pushover-bored-pile.xbw",
         [](XebData& m) { m.m_vPushoverResults.back().m_nTarget = 8; },
         "Pushover Results: point 8 is of target 9, the model has 8 pushover targets"},
        {"a pushover point with a moment more than the pile has sections",
         "pushover-bored-pile.xbw",
         [](XebData& m) { m.m_vPushoverResults.front().m_vSectionValues.push_back(1.0); },
         "Pushover Results: point 1 holds 2 largest moments for the 1 pile section of the "
         "model's nodes"},
        // What the model fixes of each increment: how many there are, their order, and the
        // loads they carry under the increment rule and the partial factors.
        {"an increment more than the model plans", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vResults.push_back(m.m_vResults.back()); },
         "Xeb Results: 11 increments for the model's 10 increments"},
        {"the increments in reverse order", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { std::reverse(m.m_vResults.begin(), m.m_vResults.end()); },
         "Xeb Results: increment 1: node 1 carries a force of 150 kN (the step of its shear), "
         "where the model's loads apply 15 kN"},
        {"a load of 150 kN made 200 kN", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vLoads[0].SetForce(200e3); },
         "Xeb Results: increment 1: node 1 carries a force of 15 kN (the step of its shear), "
         "where the model's loads apply 20 kN"},
        {"the partial factors switched on", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_PartialFactor.m_nUse = ToStored(PartialFactorUse::Used); },
         "Xeb Results: increment 1: node 1 carries a force of 15 kN (the step of its shear), "
         "where the model's loads apply 20.25 kN"},
        {"the loads applied in full from the first increment", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_General.SetIncrementType(IncrementType::DisplacementOnly); },
         "Xeb Results: increment 1: node 1 carries a force of 15 kN (the step of its shear), "
         "where the model's loads apply 150 kN"},
        {"a load moved to the next node", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vLoads[0].m_nNode = 2; },
         "Xeb Results: increment 1: node 1 carries a force of 15 kN (the step of its shear), "
         "where the model's loads apply 0 kN"},
        {"a moment of 600 kNm made 700 kNm", "bored-concrete-sand.xbw",
         [](XebData& m) { m.m_vLoads[0].SetMoment(700e3); },
         "Xeb Results: increment 1: node 1 carries a moment of 75 kNm (its moment step), where "
         "the model's loads apply 87.5 kNm"},
        {"a load at a node the pile lacks", "steel-pipe-soft-clay.xbw",
         [](XebData& m) { m.m_vLoads[0].m_nNode = 16; },
         "Xeb Results: the model's load 1 is at node 16, not a node of its 15 nodes, and no "
         "analysis of it completes an increment"},
        {"every level at the mark of a level not stored", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         {
             // Written at this version's layout, the mark is read as a missing level and the
             // results fall. The older layout in the last test keeps them.
             for (auto& r : m.m_vResults)
                 for (auto& n : r.m_vNodeResults)
                     n.m_dLevel = RuzXebNodeResult::kLevelNotStored;
         },
         "Xeb Results: increment 1: the result of node 1 holds no level (1.7976931348623157e+308, "
         "the mark of a layout that stored none)"},
        {"an increment more than the pushover has targets", "pushover-bored-pile.xbw",
         [](XebData& m) { m.m_vResults.push_back(m.m_vResults.back()); },
         "Xeb Results: 9 increments for the model's 8 pushover targets"},
        {"a pushover point's load changed", "pushover-bored-pile.xbw",
         [](XebData& m)
         { m.m_vPushoverResults[2].m_dLoad = m.m_vPushoverResults[2].m_dLoad.Value() * 1.1; },
         "Pushover Results: point 3 is the result of no increment: none carries its load of "},
        {"a pushover's increments in reverse order", "pushover-bored-pile.xbw",
         [](XebData& m) { std::reverse(m.m_vResults.begin(), m.m_vResults.end()); },
         "Pushover Results: point 2 is the result of no increment: none carries its load of "
         "-316.601 kN at node 1 with its displacement of 10.0004 mm at node 1"},
        {"a pushover's points in reverse order", "pushover-bored-pile.xbw",
         [](XebData& m) { std::reverse(m.m_vPushoverResults.begin(), m.m_vPushoverResults.end()); },
         "Pushover Results: point 2 is of target 7, after a point of target 8"},
        {"a load of 0 kN made 10 kN beside a pushover's increments", "pushover-bored-pile.xbw",
         [](XebData& m) { m.m_vLoads[0].SetForce(10e3); },
         "Pushover Results: point 1 is the result of no increment: none carries its load of "
         "-189.556 kN at node 1 with its displacement of 5 mm at node 1"},
    };
    // The model is read afresh for each form because the edit changes it in place.
    for (const auto& c : cases)
        for (const bool json : {false, true})
        {
            // Labels any failure with the case and the form it was written in.
            SCOPED_TRACE(std::string(c.what) + (json ? " (JSON)" : " (text)"));
            XebData model;
            ReadAnalysedExample(c.example, model);
            // Every case needs results to keep or drop; without them each check below would pass
            // vacuously.
            ASSERT_FALSE(model.m_vResults.empty());
            // Taken before the edit, so the kept cases compare against what the example held.
            const bool pushover = !model.m_vPushoverResults.empty();
            c.edit(model);
            XebData back;
            // A round trip through a string: the edited model is written in the chosen form and
            // parsed into a separate model.
            const XebFileResult read = ReadXebData(WriteToText(model, json), json, back);
            const std::string all = Joined(read.messages);
            // Results that do not match the model count as a results failure, not a failed read or
            // a failed module, so the rest of the model still loads.
            ASSERT_TRUE(read.ok) << all;
            EXPECT_FALSE(read.state.moduleFailed) << all;
            // The input is read whole either way.
            EXPECT_EQ(back.m_vNodes.size(), model.m_vNodes.size());
            EXPECT_EQ(back.m_vPushoverData.size(), model.m_vPushoverData.size());
            // An empty told marks a case whose results must survive; only its first character is
            // tested.
            if (*c.told == '\0')
            {
                // A kept case must raise no message at all, not even a warning.
                EXPECT_TRUE(read.messages.empty()) << all;
                EXPECT_FALSE(read.state.resultsFailed);
                EXPECT_EQ(back.m_vResults.size(), model.m_vResults.size());
                // Pushover results come back exactly when the unedited example had them.
                EXPECT_EQ(back.m_vPushoverResults.empty(), !pushover);
                continue;
            }
            // Node results, pushover points and sand coefficients are dropped together, even when
            // only one of them disagrees.
            EXPECT_TRUE(read.state.resultsFailed);
            EXPECT_TRUE(back.m_vResults.empty() && back.m_vPushoverResults.empty() &&
                        back.m_vApiSandCoeffs.empty());
            // One message says so; a load moved off its level is also named as such (the
            // node list no longer follows the levels of the pile, entered by level).
            ASSERT_FALSE(read.messages.empty());
            // rfind with position 0 matches only at the start, so this tests that the last message
            // begins with the warning.
            EXPECT_EQ(read.messages.back().rfind("Warning reading data - the results in the file "
                                                 "are not whole, and the model holds no results: "
                                                 "analyse it again",
                                                 0),
                      0u)
                << all;
            // Every message before the last must be the node-list warning; with one message the
            // loop does not run.
            for (std::size_t i = 0; i + 1 < read.messages.size(); ++i)
                EXPECT_EQ(read.messages[i].rfind("Warning reading data - the node list does not "
                                                 "follow the pile's levels",
                                                 0),
                          0u)
                    << all;
            // With the example's 150 kN in 10 increments, each step is 15 kN. Making the load 200
            // kN gives 20; the factor 1.35 gives 20.25; applying it in full gives 150. The moment
            // case's 600 kNm in steps of 75 means 8 increments, so 700 kNm gives 87.5.
            EXPECT_NE(all.find(c.told), std::string::npos) << all;
        }
}

namespace
{

// A model analysed as the engine's tests analyse it (without the data checks), every
// increment of it run to its end.
void AnalyseAsTheEngineTestsDo(XebData& m, const std::string& what)
{
    // Default options apart from the data checks, which are turned off.
    Vexal::Engine::AnalysisOptions options;
    options.check = false;
    const Vexal::Engine::AnalysisOutcome run = Vexal::Engine::AnalyseModelChecked(m, options);
    // The outcome's failure text is printed so a failed analysis shows why.
    EXPECT_FALSE(run.refused || run.failed) << what << ": " << run.failure;
    // A pushover target that fails would leave its points out of the file under test.
    EXPECT_TRUE(run.pushoverFailures.empty()) << what;
    EXPECT_FALSE(m.m_vResults.empty()) << what;
    // Each increment must end Completed; ToStored gives the enum's stored form for comparison with
    // the stored field.
    for (const RuzXebResult& r : m.m_vResults)
        EXPECT_EQ(r.m_nTermination.Value(), ToStored(Termination::Completed)) << what;
}

// The free-head long pile of the engine's closed-form check (EI 1e6 kN·m², k 1e4 kPa, 100 kN
// at its head).
void ClosedFormPile(XebData& m, int increments)
{
    // The arguments are those the engine's tests use for the pile named in the comment above.
    PileTests::MakePile(m, 30.0, 121, 1e9);
    PileTests::AddElasticSoil(m, 1e7);
    PileTests::AddLoad(m, 1, 100e3, 0.0);
    // Callers vary the increment count from 1 to 5, so each increment rule is met with one step
    // and with several.
    m.m_General.m_nIncrements = increments;
}

} // namespace

// Every analysed file the program writes opens with its results: the bundled examples as the
// batch tool analyses them in both forms (the pushover among them), the head conditions with
// their restraints and moments, and the closed-form piles of the engine's tests under each
// increment rule, with partial factors on loads of each kind, several at one node, with
// restraints, and a pushover in load mode whose trial loads take the partial factors.
TEST(StoredResults, EveryAnalysedFileTheProgramWritesOpensWithItsResults)
{
    namespace fs = std::filesystem;
    // The folder holds every copied, converted, analysed and written file of the test.
    const TempFolder folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ModuleTest::Examples()))
    {
        // Only the bundled .xbw files are taken; each gives a text and a JSON input.
        if (entry.path().extension() != ".xbw") continue;
        for (const bool json : {false, true})
        {
            const fs::path input =
                folder.path / (entry.path().stem().string() + (json ? ".json" : ".xbw"));
            // The JSON input is the example read and written again to a .json path, so both forms
            // start from the same model.
            if (json)
            {
                XebData m;
                ASSERT_TRUE(ReadXebDataFile(entry.path(), m).ok) << entry.path();
                ASSERT_TRUE(WriteXebDataFile(input, m).ok) << input;
            }
            else
                fs::copy_file(entry.path(), input);
            std::ostringstream log;
            // The batch path analyses and saves the file; its log is printed only when a check
            // fails.
            const Xeb::CAnalyseFileResult run = Xeb::AnalyseFileWithoutWindow(input.string(), log);
            EXPECT_EQ(run.status, Xeb::AnalyseFileStatus::Sound) << input << "\n" << log.str();
            // The saved path, not the input, is the file checked at the end.
            ASSERT_FALSE(run.savedPath.empty()) << input << "\n" << log.str();
            files.push_back(run.savedPath);
        }
    }
    // Two files per example, so this holds only while there are four bundled .xbw examples.
    ASSERT_EQ(files.size(), 8u);
    // Head-condition files come already analysed and saved into the same folder.
    for (const XebTest::HeadCondition& h : XebTest::AnalysedHeadConditions(folder.path))
        files.push_back(h.path);

    // Models built in code, analysed here, then written in both forms.
    const struct
    {
        const char* name;
        std::function<void(XebData&)> make;
    } models[] = {
        {"closed-form-one-increment", [](XebData& m) { ClosedFormPile(m, 1); }},
        {"closed-form-four-increments", [](XebData& m) { ClosedFormPile(m, 4); }},
        {"closed-form-fixed-head",
         [](XebData& m)
         {
             ClosedFormPile(m, 1);
             // Adds a restraint at node 1, the node that carries the head load.
             PileTests::AddRestraint(m, 1, 0.0, 1e15);
         }},
        {"closed-form-head-moment",
         [](XebData& m)
         {
             ClosedFormPile(m, 2);
             // The first load is the one ClosedFormPile adds at node 1; it keeps its place but
             // carries a moment instead of a force.
             m.m_vLoads[0].SetForce(0.0);
             m.m_vLoads[0].SetMoment(100e3);
         }},
        {"loads-alone-soil-displaced-at-once",
         [](XebData& m)
         {
             ClosedFormPile(m, 3);
             // A second load partway down the pile, with a further argument, under the LoadOnly
             // increment rule.
             PileTests::AddLoad(m, 61, 0.0, 0.0, 0.010);
             m.m_General.SetIncrementType(IncrementType::LoadOnly);
         }},
        {"displacements-alone-loads-at-once",
         [](XebData& m)
         {
             ClosedFormPile(m, 3);
             // The same node takes a force and a moment too, under the DisplacementOnly rule.
             PileTests::AddLoad(m, 61, 20e3, -15e3, 0.010);
             m.m_General.SetIncrementType(IncrementType::DisplacementOnly);
         }},
        {"loads-and-displacements-in-steps",
         [](XebData& m)
         {
             ClosedFormPile(m, 5);
             PileTests::AddLoad(m, 61, 20e3, -15e3, 0.010);
             m.m_General.SetIncrementType(IncrementType::LoadAndDisplacement);
         }},
        {"partial-factors-on-loads-of-each-kind",
         [](XebData& m)
         {
             ClosedFormPile(m, 3);
             // The factor set alone does not apply it; m_nUse is set to Used on the next line.
             m.m_PartialFactor.Set("DA1-1", 0.9, 0.3, 1.35, 1.5, 1.0, 1.0, 1.0, 1.0, true);
             m.m_PartialFactor.m_nUse = ToStored(PartialFactorUse::Used);
             // A variable restoring load and a moment at the head beside the permanent one;
             // a variable disturbing load and moment below it.
             PileTests::AddLoad(m, 1, -20e3, 50e3);
             // The head gets a second load, variable and restoring, beside the permanent load from
             // ClosedFormPile.
             m.m_vLoads.back().SetLoadType(LoadType::Variable);
             m.m_vLoads.back().SetLoadEffect(LoadEffect::Restoring);
             // A further load at node 40, variable and left at its default effect.
             PileTests::AddLoad(m, 40, 30e3, -10e3);
             m.m_vLoads.back().SetLoadType(LoadType::Variable);
         }},
        {"restraints-at-head-and-toe",
         [](XebData& m)
         {
             PileTests::MakePile(m, 9.0, 10, 1e9);
             PileTests::AddElasticSoil(m, 1e6);
             PileTests::AddLoad(m, 1, 50e3, 0.0);
             // Two restraints at the head and one at the toe, node 10 of the 10-node pile.
             PileTests::AddRestraint(m, 1, 1e6, 0.0);
             PileTests::AddRestraint(m, 1, 0.0, 3e7);
             PileTests::AddRestraint(m, 10, 0.0, 1e8);
             m.m_General.m_nIncrements = 3;
         }},
        {"pushover-in-load-mode-with-partial-factors",
         [](XebData& m)
         {
             // Starts from the pushover example, without the analysis it was saved with.
             ASSERT_TRUE(ReadXebDataFile(ModuleTest::Examples() / "pushover-bored-pile.xbw", m).ok);
             // Switches the example's curve to load mode, so each target becomes a trial load.
             m.m_General.SetPushoverCurveType(PushoverCurveType::Loads);
             for (std::size_t i = 0; i < m.m_vPushoverData.size(); ++i)
                 m.m_vPushoverData[i].m_dLoad = 40e3 * static_cast<double>(i + 1);
             // Turned on so the trial loads are factored as well.
             m.m_PartialFactor.m_nUse = ToStored(PartialFactorUse::Used);
         }},
    };
    // Each model is analysed once; the same results are then written in both forms.
    for (const auto& c : models)
    {
        XebData m;
        c.make(m);
        AnalyseAsTheEngineTestsDo(m, c.name);
        for (const bool json : {false, true})
        {
            const fs::path path = folder.path / (std::string(c.name) + (json ? ".json" : ".xbw"));
            ASSERT_TRUE(WriteXebDataFile(path, m).ok) << path;
            files.push_back(path);
        }
    }

    // Each file written above is read back with no messages, with its results neither failed nor
    // set aside.
    for (const fs::path& path : files)
    {
        SCOPED_TRACE(path.filename().string());
        XebData written;
        const XebFileResult read = ReadXebDataFile(path, written);
        const std::string all = Joined(read.messages);
        EXPECT_TRUE(read.ok) << all;
        EXPECT_TRUE(read.messages.empty()) << all;
        EXPECT_FALSE(read.state.resultsFailed || read.state.resultsSetAside) << all;
        EXPECT_FALSE(written.m_vResults.empty());
        // Pushover results must come back exactly when the model has pushover data.
        EXPECT_EQ(written.m_vPushoverResults.empty(), written.m_vPushoverData.empty());
    }
}

// Restraints and moments edited beside the results they gave: a restraint whose stiffness is
// not the one its force was made with, a moment moved or changed.
TEST(StoredResults, RestraintsAndMomentsEditedBesideTheirResultsAreNamed)
{
    const TempFolder folder;
    const std::vector<XebTest::HeadCondition> analysed =
        XebTest::AnalysedHeadConditions(folder.path);
    // Looks up a head condition by name; an unknown name throws, which fails the test.
    auto find = [&](const std::string& name) -> const XebTest::HeadCondition&
    {
        for (const XebTest::HeadCondition& h : analysed)
            if (h.name == name) return h;
        throw std::runtime_error(name);
    };
    const struct
    {
        const char* what;
        const char* condition;
        std::function<void(XebData&)> edit;
        const char* told;
    } cases[] = {
        {"a restraint twice as stiff", "restrained-head",
         [](XebData& m) { m.m_vRestraints[0].SetRotationalStiffness(4.0e8); },
         "Xeb Results: increment 1: restraint 1 holds a moment of "},
        {"a restraint at another node", "fixed-head",
         [](XebData& m) { m.m_vRestraints[0].m_nNode = 2; },
         "Xeb Results: increment 1: restraint 1 holds a moment of "},
        {"the head moment halved", "head-moment",
         [](XebData& m) { m.m_vLoads[0].SetMoment(600.0e3); },
         "Xeb Results: increment 1: node 1 carries a moment of 120 kNm (its moment step), where "
         "the model's loads apply 60 kNm"},
        {"a moment moved a node down", "moment-below-head",
         [](XebData& m) { m.m_vLoads.back().m_nNode = 3; },
         "Xeb Results: increment 1: node 2 carries a moment of 90 kNm (its moment step), where "
         "the model's loads apply 0 kNm"},
    };
    for (const auto& c : cases)
        for (const bool json : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (json ? " (JSON)" : " (text)"));
            XebData model;
            // Each case starts from the analysed file of its head condition.
            ASSERT_TRUE(ReadXebDataFile(find(c.condition).path, model).ok);
            ASSERT_FALSE(model.m_vResults.empty());
            // In the halved-moment case, 600 kNm over steps of 60 means 10 increments, so the
            // stored 120 kNm step came from 1200 kNm.
            c.edit(model);
            XebData back;
            const XebFileResult read = ReadXebData(WriteToText(model, json), json, back);
            const std::string all = Joined(read.messages);
            EXPECT_TRUE(read.ok) << all;
            // The file still reads; only its results are refused.
            EXPECT_TRUE(read.state.resultsFailed) << all;
            EXPECT_TRUE(back.m_vResults.empty()) << all;
            EXPECT_NE(all.find(c.told), std::string::npos) << all;
        }
}

// The node results of an older results module hold no levels: each is the mark of a level not
// stored, and the results are kept; in the layout of this version (and in JSON) the mark is
// no level (the table above).
TEST(StoredResults, AnOlderLayoutWithoutLevelsKeepsItsResults)
{
    XebData model;
    ReadAnalysedExample("steel-pipe-soft-clay.xbw", model);
    const std::string text = WriteToText(model, false);
    // The results module as version 6 wrote it: no layout number, no level in a node result.
    const std::size_t header = text.find("MODULE 206200 7 ");
    ASSERT_NE(header, std::string::npos);
    // The slice stops before the newline in front of END, so the rebuilt module must supply its
    // own last newline.
    const std::size_t end = text.find("\nEND\n", header);
    std::istringstream in(text.substr(header, end - header));
    std::string line, module;
    std::getline(in, line);
    // The header keeps its fields after the version; only the version changes to 6.
    module = "MODULE 206200 6 " + line.substr(std::string("MODULE 206200 7 ").size()) + "\n";
    while (std::getline(in, line))
    {
        std::istringstream record(line);
        std::string termination, reserved, layout, count;
        // Each record opens with a termination, a reserved field, the layout and the node count.
        record >> termination >> reserved >> layout >> count;
        // The rebuild below assumes 9 fields per node result, which holds only for layout 4.
        ASSERT_EQ(layout, "4");
        // The older record has no layout field.
        module += termination + " " + reserved + " " + count;
        for (int node = 0; node < std::stoi(count); ++node)
            for (int field = 0; field < 9; ++field)
            {
                std::string value;
                record >> value;
                // Field 0 of each node result is its level, the one field the older layout lacks.
                if (field != 0) module += " " + value;
            }
        std::string rest;
        std::getline(record, rest);
        // Whatever follows the node results is copied as it stands.
        module += rest + "\n";
    }
    // end + 1 skips the newline that the module already ends with, so END follows it directly.
    const std::string older = text.substr(0, header) + module + text.substr(end + 1);
    XebData back;
    const XebFileResult read = ReadXebData(older, false, back);
    const std::string all = Joined(read.messages);
    EXPECT_TRUE(read.ok) << all;
    EXPECT_TRUE(read.messages.empty()) << all;
    // The results are kept with every increment.
    ASSERT_EQ(back.m_vResults.size(), model.m_vResults.size());
    for (std::size_t k = 0; k < back.m_vResults.size(); ++k)
        for (std::size_t j = 0; j < back.m_vResults[k].m_vNodeResults.size(); ++j)
        {
            RuzXebNodeResult expected = model.m_vResults[k].m_vNodeResults[j];
            // Apart from the level, which reads as the not-stored mark, each node result matches
            // the analysed one.
            expected.m_dLevel = RuzXebNodeResult::kLevelNotStored;
            EXPECT_TRUE(back.m_vResults[k].m_vNodeResults[j] == expected) << k << ", " << j;
        }
}

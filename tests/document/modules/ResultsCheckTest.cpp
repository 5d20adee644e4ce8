// Stored results read beside a model they were not made from: results whose node records,
// levels, pushover points or sand coefficients are not those of the model are dropped and
// named, in both forms; results that are the model's are kept.
#include "document/modules/XebDataFile.h"
#include "tests/document/modules/ModuleTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Vexal::Data;
using ModuleTest::Joined;
using ModuleTest::ReadAnalysedExample;
using ModuleTest::WriteToText;

TEST(StoredResults, ResultsOfAnotherModelAreDroppedAndNamedInBothForms)
{
    const struct
    {
        const char* what;
        const char* example;
        std::function<void(XebData&)> edit;
        const char* told; // empty: the results are the model's and are kept
    } cases[] = {
        {"the pile as analysed", "steel-pipe-soft-clay.xbw", [](XebData&) {}, ""},
        {"the pushover pile as analysed", "pushover-bored-pile.xbw", [](XebData&) {}, ""},
        {"levels rounded as an older file may round them", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         {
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
             for (auto& r : m.m_vResults)
             {
                 std::vector<RuzXebNodeResult> half;
                 for (std::size_t j = 0; j < r.m_vNodeResults.size(); j += 2)
                     half.push_back(r.m_vNodeResults[j]);
                 r.m_vNodeResults = half;
             }
         },
         "Xeb Results: increment 1 holds 8 node results for the model's 15 nodes"},
        {"the node records of a pile half a metre lower", "steel-pipe-soft-clay.xbw",
         [](XebData& m)
         {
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
    };
    for (const auto& c : cases)
        for (const bool json : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (json ? " (JSON)" : " (text)"));
            XebData model;
            ReadAnalysedExample(c.example, model);
            ASSERT_FALSE(model.m_vResults.empty());
            const bool pushover = !model.m_vPushoverResults.empty();
            c.edit(model);
            XebData back;
            const XebFileResult read = ReadXebData(WriteToText(model, json), json, back);
            const std::string all = Joined(read.messages);
            ASSERT_TRUE(read.ok) << all;
            EXPECT_FALSE(read.state.moduleFailed) << all;
            // The input is read whole either way.
            EXPECT_EQ(back.m_vNodes.size(), model.m_vNodes.size());
            EXPECT_EQ(back.m_vPushoverData.size(), model.m_vPushoverData.size());
            if (*c.told == '\0')
            {
                EXPECT_TRUE(read.messages.empty()) << all;
                EXPECT_FALSE(read.state.resultsFailed);
                EXPECT_EQ(back.m_vResults.size(), model.m_vResults.size());
                EXPECT_EQ(back.m_vPushoverResults.empty(), !pushover);
                continue;
            }
            EXPECT_TRUE(read.state.resultsFailed);
            EXPECT_TRUE(back.m_vResults.empty() && back.m_vPushoverResults.empty() &&
                        back.m_vApiSandCoeffs.empty());
            ASSERT_EQ(read.messages.size(), 1u) << all;
            EXPECT_NE(all.find("the results in the file are not whole, and the model holds no "
                               "results: analyse it again"),
                      std::string::npos)
                << all;
            EXPECT_NE(all.find(c.told), std::string::npos) << all;
        }
}

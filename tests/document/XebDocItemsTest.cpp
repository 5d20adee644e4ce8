/*
 * Tests which explorer items a document reports as available and how many records each item
 * reports, by putting the fixture's model into several states and comparing the results with
 * expected code sets. Available scans a fixed code range, so each expected set must list every
 * reachable code in it. kAlways holds the codes expected in every state, and Populate fills the
 * lists that bring in the extra items.
 */
#include "tests/document/DocFixture.h"

#include <set>

namespace
{

using namespace Vexal::Data;

using Items = DocFixture;

std::set<int> Available(const CXebDoc& doc)
{
    std::set<int> out;
    // Scans -1 through 60 inclusive, so an available code outside this range would never show up
    // in the set comparison.
    for (int code = -1; code <= 60; ++code)
        if (doc.IsExplorerItemAvailable(code)) out.insert(code);
    return out;
}

// a is taken by value, so the caller's set is untouched, and codes present in both sets appear
// once.
std::set<int> Join(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Codes expected even for an empty model; every availability case includes them.
const std::set<int> kAlways = {1,  2,  3,  4,  6,  7,  8,  9,  10, 11,
                               12, 14, 15, 16, 19, 21, 22, 23, 24, 39};

// Gives each list at least one row and sets the partial-factor use to 1; from this the "filled"
// case expects 5, 25, 28 to 32 and 35 to 38 beyond kAlways.
void Populate(XebData& m)
{
    m.m_vModificationFactors.resize(1);
    m.m_vMomentCurvature.resize(2);
    m.m_vSections.push_back(RuzPileSect("S", 0.5, 1e8, 0));
    m.m_vWater.resize(1);
    m.m_vRestraints.resize(3);
    m.m_vSurcharges.resize(1);
    m.m_vNodes.resize(4);
    m.m_vResults.resize(2);
    m.m_PartialFactor.m_nUse = 1;
}

TEST_F(Items, AvailabilityFollowsTheModelState)
{
    struct Case
    {
        const char* state;
        void (*make)(XebData&);
        std::set<int> expected;
    };
    const std::set<int> filled = {5, 25, 28, 29, 30, 31, 32, 35, 36, 37, 38};
    // Both pushover cases add 13, 33 and 42, then curve type 1 adds 43 to 45 and type 0 adds 46 to
    // 48; pushover with empty lists adds only 13 and 33.
    const Case cases[] = {
        {"empty model", [](XebData&) {}, kAlways},
        {"filled, not pushover", Populate, Join(kAlways, filled)},
        {"filled, pushover, curve type 1",
         [](XebData& m)
         {
             Populate(m);
             m.m_General.m_nAnalysisType = 1;
             m.m_General.m_nPushoverCurveType = 1;
         },
         Join(Join(kAlways, filled), {13, 33, 42, 43, 44, 45})},
        {"filled, pushover, curve type 0",
         [](XebData& m)
         {
             Populate(m);
             m.m_General.m_nAnalysisType = 1;
             m.m_General.m_nPushoverCurveType = 0;
         },
         Join(Join(kAlways, filled), {13, 33, 42, 46, 47, 48})},
        {"pushover without results",
         [](XebData& m)
         {
             m.m_General.m_nAnalysisType = 1;
             m.m_PartialFactor.m_nUse = 2;
         },
         Join(kAlways, {13, 33})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        // Each case builds its own document, so one state cannot leak into the next.
        auto d = Another();
        c.make(d->m_model);
        EXPECT_EQ(Available(*d), c.expected);
        // These codes are absent from every expected set and must stay unavailable in each state.
        for (int never : {17, 18, 20, 26, 27, 34, 40, 41, 49, 0})
            EXPECT_FALSE(d->IsExplorerItemAvailable(never)) << never;
    }
}

TEST_F(Items, RecordCounts)
{
    XebData& m = doc->m_model;
    // On the fixture's document, codes 1 to 5 report one record each, 17 reports none and 12 has
    // no records.
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(doc->GetNumItemRecords(code), 1);
    EXPECT_EQ(doc->GetNumItemRecords(17), 0);
    EXPECT_FALSE(doc->HasItemRecords(12));

    // The count for code 7 depends on the soil model as well as the list: three soils give 1
    // record with model 2 but 3 with model 0.
    m.m_General.m_nSoilModel = 2;
    m.m_vSoils.resize(3);
    m.m_vSoils[0].m_nSoilType = 0;
    m.m_vSoils[1].m_nSoilType = 3;
    m.m_vSoils[2].m_nSoilType = -1;
    EXPECT_EQ(doc->GetNumItemRecords(7), 1);
    m.m_General.m_nSoilModel = 0;
    EXPECT_EQ(doc->GetNumItemRecords(7), 3);

    // One pile level still gives 0 records for code 11, while two water rows give 2 for code 12.
    m.m_vPileLevels.resize(1);
    EXPECT_EQ(doc->GetNumItemRecords(11), 0);
    EXPECT_FALSE(doc->HasItemRecords(11));
    m.m_vWater.resize(2);
    EXPECT_EQ(doc->GetNumItemRecords(12), 2);
    EXPECT_TRUE(doc->HasItemRecords(12));
}

} // namespace

// Records by their 1-based numbers and the typed codes over stored numbers: the range
// checks at both ends, the copies of width and EI, and numbers that name no code.
#include "model/Numbering.h"
#include "model/Codes.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Vexal::Data;

namespace
{

// Each case pairs a list and a 1-based number with the address expected back. Number n must give
// element n-1 itself (1 gives &three[0], 3 gives &three[2]), while 0, negatives, size+1 and any
// number on an empty list must give nullptr.
TEST(Numbering, FindsOnlyNumbersInsideTheList)
{
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> none;
    struct Case
    {
        const std::vector<int>* list;
        int number;
        // A null value here means no element is expected; otherwise the result must be that very
        // element's address, not the address of an equal copy.
        const int* expected;
    };
    const Case cases[] = {
        {&three, 1, &three[0]}, {&three, 3, &three[2]}, {&three, 0, nullptr}, {&three, 4, nullptr},
        {&three, -1, nullptr},  {&none, 1, nullptr},    {&none, 0, nullptr},
    };
    // The streamed text names the number and the list size, because a failure inside this loop
    // otherwise reports only the loop's line.
    for (const Case& c : cases)
        EXPECT_EQ(FindByNumber(*c.list, c.number), c.expected)
            << "number " << c.number << " of " << c.list->size();
}

TEST(Numbering, AtNumberThrowsNamingTheKindAndTheRange)
{
    std::vector<int> three{10, 20, 30};
    // AtNumber returns a writable reference, so writing through number 2 changes three[1], which
    // shows the 1-based shift.
    AtNumber(three, 2) = 21;
    EXPECT_EQ(three[1], 21);
    try
    {
        // The third argument is a kind word that goes into the message. Number 4 on three elements
        // gives the kind, the number and the range 1 to the size.
        AtNumber(three, 4, "node");
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_EQ(std::string(e.what()), "node 4 is outside 1 to 3");
    }
    const std::vector<int> none;
    // An empty list has no valid number, so even number 1 throws, whatever kind word is given.
    EXPECT_THROW(AtNumber(none, 1, "stratum"), std::out_of_range);
    // Without a kind word, numbers 0 and below still throw rather than returning a reference.
    EXPECT_THROW(AtNumber(three, 0), std::out_of_range);
    EXPECT_THROW(AtNumber(three, -2), std::out_of_range);
}

// Two explicit sections; node 1 of section 2, node 2 of a section that does not exist.
class NumberedModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.m_General.SetPileInput(PileInput::ByNode);
        // Section 2 gets width 2.0 and EI 3e8, the values the copy test expects to see on node 1.
        m.m_vSections.emplace_back("S1", 1.0, 1e8, 0);
        m.m_vSections.emplace_back("S2", 2.0, 3e8, 0);
        // Node 1 refers to section 2, which exists, and node 2 to section 3, which is past the two
        // sections. Both start with width and EI 9.0, so a copy that failed to overwrite them
        // would show.
        for (int section : {2, 3})
        {
            RuzXebPile p;
            p.SetSection(section);
            p.SetWidth(9.0);
            p.SetEI(9.0);
            m.m_vNodes.push_back(p);
        }
    }
    XebData m;
};

TEST_F(NumberedModel, RecordsByNumber)
{
    EXPECT_EQ(m.FindSection(2), &m.m_vSections[1]);
    // Number 3 is one past the two sections, so the lookup finds nothing.
    EXPECT_EQ(m.FindSection(3), nullptr);
    EXPECT_EQ(m.FindNode(1), &m.m_vNodes[0]);
    EXPECT_EQ(m.FindNode(0), nullptr);
    // No strata exist yet, so even stratum 1 is missing until one is added.
    EXPECT_EQ(m.FindStratum(1), nullptr);
    m.m_vSoils.emplace_back();
    EXPECT_EQ(m.FindStratum(1), &m.m_vSoils[0]);
}

TEST_F(NumberedModel, MaterialsByKindAndNumber)
{
    // Each kind has its own list: concrete 2 is the second concrete record, and 3 is past the two
    // added.
    EXPECT_EQ(m.FindMaterial(Design::MatConcrete, 1), nullptr);
    m.m_vConcreteMaterials.emplace_back();
    m.m_vConcreteMaterials.emplace_back();
    EXPECT_EQ(m.FindMaterial(Design::MatConcrete, 2), &m.m_vConcreteMaterials[1]);
    EXPECT_EQ(m.FindMaterial(Design::MatConcrete, 3), nullptr);
    // The rebar list is not assumed to be empty; one past its current size must give null.
    const int rebars = static_cast<int>(m.m_vRebarMaterials.size());
    EXPECT_EQ(m.FindMaterial(Design::MatRebar, rebars + 1), nullptr);
    m.m_vSteelMaterials.emplace_back();
    EXPECT_EQ(m.FindMaterial(Design::MatSteel, 1), &m.m_vSteelMaterials[0]);
    EXPECT_EQ(m.FindMaterial(Design::MatSteel, 2), nullptr);
    EXPECT_EQ(m.FindMaterial(3, 1), nullptr); // no such kind
}

TEST_F(NumberedModel, CopiesOfWidthAndEIComeFromTheSection)
{
    // Node 1 refers to section 2, so its width and EI of 9.0 become 2.0 and 3e8.
    m.CopySectionWidthAndEI(m.m_vNodes[0]);
    EXPECT_DOUBLE_EQ(m.m_vNodes[0].GetWidth(), 2.0);
    EXPECT_DOUBLE_EQ(m.m_vNodes[0].GetEI(), 3e8);
    // A section number outside the list gives zeros, not the old copy.
    m.CopySectionWidthAndEI(m.m_vNodes[1]);
    EXPECT_EQ(m.m_vNodes[1].GetWidth(), 0.0);
    EXPECT_EQ(m.m_vNodes[1].GetEI(), 0.0);
    // The node queries read the section, whatever the copy holds.
    m.m_vNodes[0].SetWidth(7.0);
    // The node queries take a 0-based index. Index 0 is node 1 and reads 2.0 from its section even
    // though its copy now holds 7.0. Index 1 points to a missing section, index 2 is past the
    // nodes, and -1 is negative; all three give 0.
    EXPECT_DOUBLE_EQ(m.GetWidthAtNode(0), 2.0);
    EXPECT_EQ(m.GetWidthAtNode(1), 0.0);
    EXPECT_EQ(m.GetEIAtNode(2), 0.0);
    EXPECT_EQ(m.GetEIAtNode(-1), 0.0);
}

TEST(Codes, StoredNumbersThatNameNoCodeSurviveTheTypedAccessors)
{
    RuzXebGeneral g;
    // The stored numbers 0, 2, 7 and -3 include values that name no code. A round trip through the
    // typed getter and setter must leave the raw stored number unchanged.
    for (int stored : {0, 2, 7, -3})
    {
        g.m_nSoilModel = stored;
        g.SetSoilModel(g.GetSoilModel());
        EXPECT_EQ(g.m_nSoilModel, stored);
        g.m_nAnalysisType = stored;
        g.SetAnalysisType(g.GetAnalysisType());
        EXPECT_EQ(g.m_nAnalysisType.Value(), stored);
    }
    // Only the stored 1 is a pushover analysis and only 1 is input by node.
    g.m_nAnalysisType = 2;
    EXPECT_FALSE(g.IsPushover());
    g.m_nInputByNode = 2;
    EXPECT_FALSE(g.IsInputByNode());
    // Setting input by node through the setter stores exactly 1, which then reads as input by
    // node.
    g.SetPileInput(PileInput::ByNode);
    EXPECT_TRUE(g.IsInputByNode());
    EXPECT_EQ(g.m_nInputByNode.Value(), 1);
}

TEST(Codes, DefaultsAreTheStoredDefaults)
{
    // Each typed getter on a default record must give the enumerator listed, so the typed defaults
    // match the stored ones.
    const RuzXebGeneral g;
    EXPECT_EQ(g.GetSoilModel(), SoilModel::ElasticPlastic);
    EXPECT_EQ(g.GetPushoverCurveType(), PushoverCurveType::Displacements);
    EXPECT_EQ(g.GetPileInput(), PileInput::ByLevel);
    EXPECT_EQ(g.GetAnalysisType(), AnalysisType::Standard);
    EXPECT_EQ(RuzXebSoil().GetSoilType(), SoilType::NotSet);
    const RuzLoadData l;
    EXPECT_EQ(l.GetLoadType(), LoadType::Permanent);
    EXPECT_EQ(l.GetLoadEffect(), LoadEffect::Disturbing);
}

} // namespace

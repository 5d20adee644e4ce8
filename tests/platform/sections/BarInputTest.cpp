/*
 * Exercises the one-line reinforcement grammar of CBarInput. Canonical lines must print back
 * unchanged, both directly and after a round trip through millimetres. Loose spellings in the
 * user's unit are normalised, and invalid or overfull lines are refused with a reason. Parse and
 * IsDescriptionValid take the text, the user length units per metre and an optional error string.
 * Description with a unit writes the canonical text in that unit. A failed SetDescription must
 * leave the object unchanged. Descriptions made by CBarGroup feed back into the same grammar.
 */
#include "platform/sections/BarInput.h"

#include <gtest/gtest.h>

using namespace Vexal::Data;

TEST(BarInputGrammar, CanonicalLinesPrintBackIdentically)
{
    const char* lines[] = {
        "POINTS 0.1 0.2 -0.1 0.2 0.025",
        "POINTS 0 0 0.1 0 0.2 0 0.02 + 0.016 ALT",
        "LINE -0.2 -0.25 0.2 -0.25 5*0.025/2",
        "ARC -0.3 0 0.3 0 0 0.3 8*0.02 @0.1",
        "CIRCLE 0 0 0.4 12*0.032",
        "RING 20*0.025 ROW 0.03; 16*0.02",
        "RING 4*0.025 + 6*0.02",
        "RING 0.025 + 0.02 + 0.016 @0.15 ALT",
        "PERIMETER 20*0.025/3; 0.02 @0.2 EXTENT 0.25 0.75",
        "LINKS 0.01/2 @0.2",
        "LINKS 0.012 @0.15 EXTENT 0 0.5",
    };
    for (const char* l : lines)
    {
        std::string err;
        // A unit of 1.0 means lengths are typed in metres.
        auto in = CBarInput::Parse(l, 1.0, &err);
        ASSERT_TRUE(in) << l << ": " << err;
        EXPECT_EQ(in->Description(), l);
        // The millimetre text parsed with 1000 units per metre must give back the same metre text,
        // so scaling loses nothing for these values.
        auto mm = CBarInput::Parse(in->Description(1000.0), 1000.0, &err);
        ASSERT_TRUE(mm) << in->Description(1000.0) << ": " << err;
        EXPECT_EQ(mm->Description(), l);
    }
}

TEST(BarInputGrammar, LooseSpellingReadsInTheUsersUnit)
{
    // Lower case, spaces around * and /, and ROW before ALT are all accepted. A semicolon starts a
    // new layer.
    auto in = CBarInput::Parse("ring 20 * 25 / 2 + 6*20 alt row 30 ;16*20", 1000.0);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->RebarDefinition(), BarDefCircular);
    ASSERT_EQ(in->GetLayers().size(), 2u);
    const CBarInformation& l = in->GetLayers()[0];
    // Counting with sub bars gives 20 main bundles plus 6 of the second size, 26 in all; without
    // sub bars the count is 20.
    EXPECT_EQ(l.NumBundle(true), 26);
    EXPECT_EQ(l.NumBundle(false), 20);
    EXPECT_DOUBLE_EQ(l.BarDiameter(), 0.025);
    EXPECT_EQ(l.NumInBundle(), 2);
    EXPECT_TRUE(l.AlternatelyPlaced());
    EXPECT_DOUBLE_EQ(l.RowSpacing(), 0.03);
    ASSERT_EQ(l.SubBarInfo().size(), 1u);
    EXPECT_DOUBLE_EQ(l.SubBarInfo()[0].bar, 0.02);
    // The canonical form is upper case, puts ALT after ROW and writes lengths in the unit asked
    // for.
    EXPECT_EQ(in->Description(1000.0), "RING 20*25/2 + 6*20 ROW 30 ALT; 16*20");
}

TEST(BarInputGrammar, InvalidLinesAreRefusedWithAReason)
{
    const char* bad[] = {
        "",
        "SPIRAL 20*0.025",
        "RING",
        "RING 20*",
        "RING 0*0.025",
        "RING 20*0.025/5", // bundles of more than four bars
        "RING 20*0.025/0",
        "RING 20*-0.025",
        "RING 0.025", // neither a number of bundles nor a pitch
        "RING 20*0.025 @0",
        "RING 20*0.025 ROW",
        "RING 20*0.025 @0.1 @0.2",
        "RING 20*0.025 EXTENT 0.5 0.2",
        "RING 20*0.025 FAST",
        "RING 20*0.025;",
        "RING 2.5*0.025",
        "LINE 0 0 0 0 3*0.02",
        "LINE 0 0 1 3*0.02",
        "CIRCLE 0 0 0 8*0.02",
        "POINTS 0.02",
        "POINTS 0 0 0.1 0.02",
        "POINTS 0 0 3*0.02",
        "POINTS 0 0 0.02; 0.02",
        "LINKS 0.01",
        "LINKS 2*0.01 @0.2",
        "LINKS 0.01 + 0.01 @0.2",
    };
    for (const char* l : bad)
    {
        std::string err;
        EXPECT_FALSE(CBarInput::IsDescriptionValid(l, 1.0, &err)) << l;
        // A refusal must always come with a reason.
        EXPECT_FALSE(err.empty()) << l;
    }
}

// A layer holds a bounded number of bundles, and bundles closer than a bar would overlap:
// both are refused when typed, with what a layer can hold (lengths in the user's unit).
TEST(BarInputGrammar, CountsAndPitchesBeyondWhatALayerHoldsAreRefused)
{
    struct Case
    {
        const char* line;
        double unit;       // user length units per metre
        const char* error; // "" when the line is accepted
    };
    // One layer holds at most 10000 bundles and a section 20000. Messages quote lengths in the
    // user's unit, as the millimetre pitch case shows. A pitch equal to the bar diameter is
    // accepted.
    const Case cases[] = {
        {"RING 2000000000*0.025", 1.0, "2000000000 bundles: a layer holds at most 10000"},
        {"RING 6000*0.025 + 6000*0.032", 1.0, "12000 bundles: a layer holds at most 10000"},
        {"RING 0.025 @1e-6", 1.0,
         "a pitch of 1e-06 is below the bar diameter, 0.025: the bundles would overlap"},
        {"RING 25 @10", 1000.0,
         "a pitch of 10 is below the bar diameter, 25: the bundles would overlap"},
        {"RING 10000*0.025", 1.0, ""},
        // Layers together: a section holds at most twice a full layer.
        {"RING 10000*0.025; 10000*0.025", 1.0, ""},
        {"RING 10000*0.025; 10000*0.025; 1*0.025", 1.0,
         "20001 bundles: a section holds at most 20000"},
        {"CIRCLE 0 0 400 10000*0.001; 10000*0.001; 10000*0.001; 10000*0.001", 1.0,
         "40000 bundles: a section holds at most 20000"},
        {"RING 0.025 @0.025", 1.0, ""},
    };
    for (const Case& c : cases)
    {
        std::string err;
        // An empty expected error marks a line that must be accepted.
        EXPECT_EQ(CBarInput::IsDescriptionValid(c.line, c.unit, &err), *c.error == '\0') << c.line;
        EXPECT_EQ(err, c.error) << c.line;
    }
}

TEST(BarInput, SetDescriptionKeepsEverythingOnFailure)
{
    CBarInput in("Outer");
    in.SetGrade("B500B");
    ASSERT_TRUE(in.SetDescription("RING 12*0.025"));
    const CBarInput before = in;
    std::string err;
    // Six bars per bundle break the limit of four, and the error text names that limit.
    EXPECT_FALSE(in.SetDescription("RING 12*0.025/6", 1.0, &err));
    EXPECT_NE(err.find("at most 4"), std::string::npos) << err;
    // The grade and the earlier layers both survive the failed call.
    EXPECT_EQ(in, before);
}

TEST(BarInput, LayerIndexIsTheTagsTrailingNumber)
{
    EXPECT_EQ(CBarInput::LayerIndex("U3"), 3);
    EXPECT_EQ(CBarInput::LayerIndex("L12"), 12);
    // A tag with no trailing digits, or an empty tag, gives layer 0.
    EXPECT_EQ(CBarInput::LayerIndex("U"), 0);
    EXPECT_EQ(CBarInput::LayerIndex(""), 0);
}

TEST(BarInput, CircleGroupsDescribeThemselvesAsRings)
{
    CBarGroup g(0.025, 12, 2, 0, 'P', CBarGroup::DefCircle);
    g.SetRefPoint(0, {0.0, 0.4});
    EXPECT_EQ(g.RebarDescription(), "RING 12*0.025/2");
    EXPECT_EQ(g.RebarDescription(1000.0), "RING 12*25/2");
    // A group's description is itself valid input, so groups and typed lines share one form.
    EXPECT_TRUE(CBarInput::IsDescriptionValid(g.RebarDescription()));
    g.SetRefPoint(1, {0.1, 0.0}); // not about the centroid
    // Once a reference point moves off the centre, no ring text can describe the group and the
    // description is empty. Line groups have none either.
    EXPECT_EQ(g.RebarDescription(), "");
    EXPECT_EQ(CBarGroup(0.02, 3, 1, 0, 'G', CBarGroup::DefLine).RebarDescription(), "");
}

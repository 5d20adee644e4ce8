// The unit set and its form in the data files.
#include "platform/core/Unit.h"
#include "platform/core/DataFile.h"
#include "platform/core/UnitFile.h"

#include <gtest/gtest.h>

using namespace Vexal;
using namespace Vexal::Data;

TEST(Unit, ForceUnitsGiveTheirFactors)
{
    CUnit u;
    ASSERT_TRUE(u.SetUnitString(DIM_FORCE, "N"));
    // Conversion is the number of chosen units per stored unit: 1 N gives 1 N, and 1 N is 0.001
    // kN. Likewise a length in metres shows as 1000 mm.
    EXPECT_EQ(u.Conversion(DIM_FORCE), 1.0);
    ASSERT_TRUE(u.SetUnitString(DIM_FORCE, "kN"));
    EXPECT_EQ(u.Conversion(DIM_FORCE), 0.001);
    EXPECT_EQ(u.UnitString(DIM_FORCE), "kN");
}

TEST(Unit, UnknownTextOrDimensionChangesNothing)
{
    CUnit u;
    ASSERT_TRUE(u.SetUnitString(DIM_LENGTH, "mm"));
    const CUnit before = u;
    // Matching is exact. Case matters, so "KN" and "kn" fail, and a trailing space is refused.
    for (const char* text : {"", "furlong", "KN", "kn", "mm "})
        EXPECT_FALSE(u.SetUnitString(DIM_LENGTH, text)) << text;
    EXPECT_FALSE(u.SetUnitString(9999, "m"));
    EXPECT_FALSE(u.SetUnitString(DIM_FORCE, "m")); // a unit of another dimension
    // Each refused call leaves the whole set as it was, compared against the copy taken before.
    EXPECT_EQ(u, before);
    EXPECT_EQ(u.Conversion(DIM_LENGTH), 1000.0);
}

TEST(Unit, EveryDimensionInUseHasAPositiveFactorAndALabel)
{
    CUnit u;
    for (int dim :
         {1, 2, 4, 6, 7, 8, 11, 12, 13, 112, 113, 115, 117, 119, 121, 130, 134, 144, 174, 201})
    {
        EXPECT_GT(u.Conversion(dim), 0.0) << dim;
        EXPECT_FALSE(u.UnitString(dim).empty()) << dim;
        EXPECT_FALSE(u.Label(dim).empty()) << dim;
        // Each dimension's keyword maps back to the same dimension id.
        EXPECT_EQ(CUnit::DimensionID(CUnit::DimensionKeyword(dim)), dim);
        // Every unit of the dimension can be chosen and gives a positive factor.
        CUnit v;
        for (const std::string& s : CUnit::UnitStrings(dim))
        {
            EXPECT_TRUE(v.SetUnitString(dim, s)) << dim << " " << s;
            EXPECT_GT(v.Conversion(dim), 0.0) << dim << " " << s;
        }
    }
    EXPECT_EQ(u.Conversion(DIM_NONE), 1.0);
    // No dimension, or an unknown one, gives a factor of 1, so values pass through unscaled.
    EXPECT_EQ(u.Conversion(555), 1.0);
    EXPECT_EQ(CUnit::DimensionID("nonsense"), DIM_NONE);
}

TEST(Unit, LabelsAndDefaults)
{
    CUnit u;
    // With the first flag the label is bracketed; with the second the exponent is written as HTML
    // superscript.
    EXPECT_EQ(u.Label(DIM_UNIT_WEIGHT, true, false), "[kN/m³]");
    EXPECT_EQ(u.Label(DIM_UNIT_WEIGHT, false, true), "kN/m<sup>3</sup>");
    EXPECT_EQ(u.UnitString(DIM_LENGTH, true), "[m]");
    EXPECT_EQ(u.Conversion(DIM_DISPLACEMENT), 1000.0);
    EXPECT_EQ(u.Conversion(DIM_ANGLE), 1.0);                // angles are stored in degrees
    EXPECT_TRUE(u.SetUnitString(DIM_UNIT_WEIGHT, "kN/m³")); // the label is accepted too
    CUnit v = u;
    EXPECT_EQ(u, v);
    v.SetUnitString(DIM_STRESS, "MPa");
    EXPECT_FALSE(u == v);
    // SetDefaults restores exactly the set a fresh CUnit holds.
    v.SetDefaults();
    EXPECT_EQ(v, CUnit());
}

TEST(Unit, UnitSetRoundTripsInBothForms)
{
    CUnit u;
    u.SetUnitString(DIM_FORCE, "N");
    u.SetUnitString(DIM_LENGTH, "ft");
    u.SetUnitString(DIM_BENDING_STIFFNESS, "kip.in2");
    for (bool bJson : {false, true})
    {
        std::unique_ptr<FileIO::CDataFile> w;
        if (bJson)
            w = std::make_unique<FileIO::CJSONDataFile>();
        else
        {
            w = std::make_unique<FileIO::CDataFile>();
            w->SetMode(1);
        }
        // The module's header is taken from the key table and marked as holding one record.
        CKeyParam h = KeyInfo(200020);
        h.m_nCount = 1;
        w->WriteHeader(h);
        if (bJson)
            JSONDecorator::WriteUserDisplayUnitsJson(*w, u);
        else
            RuzGlobal::WriteRuzUnitToFile(*w, u, -1);
        w->WriteArrayEnd(0);
        w->WriteEnd();
        // LastError explains a failed Close in the test output.
        ASSERT_TRUE(w->Close()) << w->LastError();

        FileIO::CDataFile r;
        CUnit read;
        if (bJson)
        {
            // In the JSON form, the units array is found by name inside the module container. The
            // display units are then read from the base item before the object is closed.
            ASSERT_TRUE(r.ParseJsonText(w->Output()));
            ASSERT_TRUE(r.OpenModuleContainer());
            ASSERT_TRUE(r.SelectCurrentArrayByName("Units"));
            RuzGlobal::ReadRuzUnitFromFile(r, read, -1);
            r.SetBaseArrayRJItem();
            EXPECT_TRUE(JSONDecorator::ReadUserDisplayUnitsJson(r, read));
            r.FinishCurrentObject();
        }
        else
        {
            r.SetText(w->Output());
            ASSERT_TRUE(r.ReadHeader(h));
            // The text form's reader is given the major version read from the header, so it can
            // follow that version's layout.
            EXPECT_TRUE(RuzGlobal::ReadRuzUnitFromFile(r, read, h.m_Version.Major()));
        }
        EXPECT_EQ(read, u) << (bJson ? "JSON" : "text");
    }
}

TEST(Unit, MalformedUnitsModuleChangesNothing)
{
    FileIO::CDataFile r;
    r.SetText("XEBDATA 3\nMODULE 200020 9 0 1 \"Units\"\n2 1 \"N\" 2 ;\nEND\n");
    CKeyParam h;
    ASSERT_TRUE(r.ReadHeader(h));
    CUnit u;
    // A malformed record is reported by throwing DataFileError, not by returning false.
    EXPECT_THROW(RuzGlobal::ReadRuzUnitFromFile(r, u, 9), FileIO::DataFileError);
    EXPECT_EQ(u, CUnit()); // the force unit read before the error was not kept
}

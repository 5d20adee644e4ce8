// The soil type table: what the views that read one column for every type rely on, and
// the keywords of the data files.

#include "model/SoilTypes.h"
#include "model/Keywords.h"
#include "model/Soil.h"

#include <gtest/gtest.h>

using namespace Vexal::Data;

// The generated soil table and the report give each parameter one column for every
// generated type: the types must agree on its quantity. The elastic-plastic stratum's
// modulus is a stress, the clays' E50 (the same field) a strain.
TEST(SoilTypes, GeneratedTypesAgreeOnEachQuantity)
{
    for (const SoilTypeRow& row : SoilTypes())
    {
        if (!row.generated) continue;
        for (const SoilParamDef& def : SoilParams())
            EXPECT_EQ(row.Use(def.param).quantity,
                      SoilParamQuantity(SoilModel::GeneratedPY, def.param))
                << row.name << ": " << def.name;
    }
    EXPECT_EQ(SoilParamQuantity(SoilModel::ElasticPlastic, SoilParam::Modulus),
              Quantity(Vexal::DIM_STRESS));
    EXPECT_EQ(SoilParamQuantity(SoilModel::GeneratedPY, SoilParam::Modulus),
              Quantity(Vexal::DIM_STRAIN));
}

// Each type's keyword reads back as its type; the generated types are numbered 1 to 6 in
// the order of the type column; an unknown keyword falls back to strong rock, "Unknown
// Type" to no type.
TEST(SoilTypes, KeywordsAndNumbersOfTheFiles)
{
    const struct
    {
        SoilType type;
        const char* keyword;
        const char* name;
    } expected[] = {
        {SoilType::ElasticPlastic, "ELASTIC_PLASTIC", "Elastic-plastic"},
        {SoilType::SoftClay, "SOFT_CLAY", "Soft Clay"},
        {SoilType::StiffClay, "STIFF_CLAY", "Stiff Clay"},
        {SoilType::SandReese, "SAND_REESE", "Sand (Reese et al.)"},
        {SoilType::SandApi, "SAND_API21", "Sand (API 21)"},
        {SoilType::WeakRock, "WEAK_ROCK", "Weak Rock"},
        {SoilType::StrongRock, "STRONG_ROCK", "Strong Rock"},
    };
    ASSERT_EQ(SoilTypes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        const SoilTypeRow& row = SoilTypes()[i];
        EXPECT_EQ(row.type, expected[i].type);
        EXPECT_STREQ(row.keyword, expected[i].keyword);
        EXPECT_STREQ(row.name, expected[i].name);
        EXPECT_EQ(row.generated, expected[i].type != SoilType::ElasticPlastic);
        EXPECT_EQ(SoilTypeKeyword(ToStored(row.type)), row.keyword);
        EXPECT_EQ(SoilTypeFromKeyword(row.keyword), ToStored(row.type));
    }
    EXPECT_EQ(SoilTypeKeyword(ToStored(SoilType::NotSet)), kUnknownTypeKeyword);
    EXPECT_EQ(SoilTypeKeyword(7), kUnknownTypeKeyword);
    EXPECT_EQ(SoilTypeFromKeyword(kUnknownTypeKeyword), ToStored(SoilType::NotSet));
    EXPECT_EQ(SoilTypeFromKeyword("CHALK"), ToStored(SoilType::StrongRock));
    EXPECT_EQ(FindSoilType(FromStored<SoilType>(9)), nullptr);
}

// In the elastic-plastic soil model every stratum reads as elastic-plastic, whatever
// type it was left with; otherwise by its type, none for a stratum without one.
TEST(SoilTypes, AStratumReadsByItsSoilModel)
{
    RuzXebSoil s;
    s.SetSoilType(SoilType::WeakRock);
    EXPECT_EQ(SoilTypeOfStratum(SoilModel::ElasticPlastic, s)->type, SoilType::ElasticPlastic);
    EXPECT_EQ(SoilTypeOfStratum(SoilModel::GeneratedPY, s)->type, SoilType::WeakRock);
    s.SetSoilType(SoilType::NotSet);
    EXPECT_EQ(SoilTypeOfStratum(SoilModel::GeneratedPY, s), nullptr);
    // Each parameter reaches its own field.
    for (const SoilParamDef& def : SoilParams())
    {
        RuzXebSoil t;
        SoilParamField(t, def.param) = 1234.5;
        int set = 0;
        for (const SoilParamDef& other : SoilParams())
            set += SoilParamValue(t, other.param) == 1234.5;
        EXPECT_EQ(set, 1) << def.name;
    }
}

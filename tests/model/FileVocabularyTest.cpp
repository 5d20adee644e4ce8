// The program's file vocabulary: the JSON name of every id the records and modules use
// and the module key table, as registered with the data-file layer.
#include "model/FileVocabulary.h"
#include "platform/core/JsonNames.h"
#include "platform/core/KeyParam.h"

#include <gtest/gtest.h>

#include <set>

using namespace Vexal;

// Every JSON name id that the records and modules of the model use.
const int kIdsInUse[] = {
    60,  135, 232, 297, 397, 398, 399,  400,  401,  402,  403,  404,  405,  406, 407, 408, 409,
    410, 411, 412, 413, 415, 416, 417,  418,  419,  420,  421,  422,  423,  424, 425, 426, 427,
    428, 429, 430, 431, 432, 433, 434,  435,  436,  437,  438,  439,  441,  442, 443, 444, 445,
    446, 447, 448, 449, 450, 453, 454,  455,  456,  457,  458,  459,  460,  461, 462, 463, 465,
    466, 467, 468, 469, 470, 471, 472,  473,  474,  476,  477,  478,  479,  480, 482, 483, 484,
    485, 486, 487, 488, 489, 490, 491,  492,  493,  495,  496,  497,  498,  499, 500, 501, 502,
    503, 504, 507, 508, 510, 511, 512,  513,  514,  515,  517,  518,  522,  523, 525, 526, 527,
    528, 529, 530, 531, 532, 533, 534,  535,  536,  537,  538,  539,  540,  541, 542, 543, 544,
    545, 548, 549, 550, 552, 553, 1206, 1212, 1287, 1350, 1498, 1576, 1700, 1753};

// Each id in use needs a non-empty name that no other id shares, and the name must lead back to
// the same id, or a member written under one id would be read under another.
TEST(JsonNames, EveryIdInUseHasItsOwnName)
{
    std::set<std::string> names;
    for (int id : kIdsInUse)
    {
        const std::string& name = JsonName(id);
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_TRUE(names.insert(name).second) << "repeated name " << name;
        EXPECT_EQ(JsonNameIdFromName(name), id);
    }
    // The whole table: one name per id and no name twice.
    std::set<std::string> all;
    // The same uniqueness over every pair the table holds, not only the ids listed.
    for (const auto& [id, name] : JsonNameTable())
    {
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_TRUE(all.insert(name).second) << "repeated name " << name;
    }
    // Id 0 stands for no name both ways: it has an empty name, and an unknown name looks up as 0.
    EXPECT_TRUE(JsonName(0).empty());
    EXPECT_EQ(JsonNameIdFromName("NoSuchMember"), 0);
}

TEST(JsonNames, RegistrationRefusesClashes)
{
    // Id 20001 is outside the listed ids; registering the same pair a second time is accepted, so
    // a repeated registration does no harm.
    EXPECT_TRUE(RegisterJsonName(20001, "TestOnlyMember"));
    EXPECT_TRUE(RegisterJsonName(20001, "TestOnlyMember")); // the same pair again
    EXPECT_EQ(JsonName(20001), "TestOnlyMember");
    // An id or a name already bound to something else is refused, whichever side clashes; Level
    // belongs to id 433, as the last check shows.
    EXPECT_FALSE(RegisterJsonName(20001, "Other")); // id taken
    EXPECT_FALSE(RegisterJsonName(20002, "Level")); // name taken
    EXPECT_FALSE(RegisterJsonName(433, "Level2"));  // id taken
    // Id 0 and an empty name are refused, which keeps both free as the not-found values.
    EXPECT_FALSE(RegisterJsonName(0, "Zero"));
    EXPECT_FALSE(RegisterJsonName(20003, ""));
    EXPECT_EQ(JsonName(433), "Level");
}

TEST(KeyInfo, KnownModulesAndUnknownKeys)
{
    // Each row holds a module key, its description and the major version of its module.
    struct
    {
        int key;
        const char* description;
        int version;
    } modules[] = {{10, "File history", 9},
                   {200020, "Units", 9},
                   {206010, "General Data", 15},
                   {206020, "Convergence Control", 3},
                   {206100, "Soil Data", 5},
                   {206140, "Partial Factors", 2},
                   {206130, "API21 PY Sand Coefficients", 2},
                   {206080, "LegacyGroundwaterData", 3},
                   {200090, "Water Data", 1},
                   {206150, "Xeb Levels Data", 6},
                   {206050, "Applied Loads and Soil Displacements", 5},
                   {206011, "Xeb Moment Curvature Data", 5},
                   {206030, "Node Coordinates Data", 6},
                   {206170, "Pushover Data", 2},
                   {206180, "Pushover Results", 2},
                   {206090, "Restraints", 5},
                   {206200, "Xeb Results", 7},
                   {206160, "Pile Sections", 4},
                   {206110, "Spec PY Data", 6},
                   {206070, "Surcharges", 2},
                   {206012, "ModificationFactorsData", 1},
                   {206165, "Pile Section Data", 5}};
    std::set<std::string> names;
    for (auto m : modules)
    {
        Data::CKeyParam k = Data::KeyInfo(m.key);
        // Leading 1 marks a known key; the unknown key at the end gives 0.
        EXPECT_EQ(k.m_nLeading, 1) << m.key;
        EXPECT_EQ(k.m_nKey, m.key);
        EXPECT_EQ(k.m_sDescription, m.description);
        EXPECT_EQ(k.m_Version.Major(), m.version) << m.key;
        // Module names must be distinct so that a lookup by name finds exactly one key.
        EXPECT_TRUE(names.insert(k.m_sName).second) << k.m_sName;
        EXPECT_EQ(Data::KeyInfoFromName(k.m_sName).m_nKey, m.key);
    }
    // Every registered key, not only those listed above, must round-trip through its name.
    for (const Data::CKeyParam& k : Data::AllKeyInfos())
        EXPECT_EQ(Data::KeyInfoFromName(k.m_sName).m_nKey, k.m_nKey) << k.m_sName;
    // 206120 falls among the known keys but is none of them; the result still carries the key
    // asked for.
    Data::CKeyParam unknown = Data::KeyInfo(206120);
    EXPECT_EQ(unknown.m_nLeading, 0);
    EXPECT_EQ(unknown.m_nKey, 206120);
    EXPECT_EQ(Data::KeyInfoFromName("Nothing").m_nLeading, 0);
}


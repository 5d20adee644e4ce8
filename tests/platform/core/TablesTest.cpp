// The string table and the modules the program adds to the key table.
#include "platform/core/KeyParam.h"
#include "platform/core/StringTable.h"

#include <gtest/gtest.h>

using namespace Vexal;

TEST(StringTable, RegisteredTextsLoadByNumber)
{
    EXPECT_TRUE(RegisterStrings({{990001, "First"}, {990002, "Second %d"}}));
    EXPECT_EQ(LoadString(990001), "First");
    EXPECT_EQ(LoadString(990002), "Second %d");
    EXPECT_TRUE(HasString(990001));
    EXPECT_EQ(LoadString(990003), "");
    EXPECT_FALSE(HasString(990003));
    EXPECT_TRUE(RegisterString(990001, "First"));  // the same text again
    EXPECT_FALSE(RegisterString(990001, "Other")); // a clash is refused
    EXPECT_EQ(LoadString(990001), "First");
}

TEST(KeyInfo, ModulesAddedByTheProgram)
{
    EXPECT_TRUE(Data::RegisterKeyInfo(990100, "TestOnlyModule", "Test Only Module", 3));
    EXPECT_TRUE(Data::RegisterKeyInfo(990100, "TestOnlyModule", "Test Only Module", 3));
    const Data::CKeyParam k = Data::KeyInfo(990100);
    EXPECT_EQ(k.m_nLeading, 1);
    EXPECT_EQ(k.m_sName, "TestOnlyModule");
    EXPECT_EQ(k.m_sDescription, "Test Only Module");
    EXPECT_EQ(k.m_Version.Major(), 3);
    EXPECT_EQ(Data::KeyInfoFromName("TestOnlyModule").m_nKey, 990100);
    // Clashes with an added or a library module, and empty or non-positive entries.
    struct
    {
        int key;
        const char* name;
        int version;
    } refused[] = {
        {990100, "Other", 3}, {990100, "TestOnlyModule", 4}, {990101, "TestOnlyModule", 3},
        {1, "NotTitles", 1},  {990102, "Units", 1},          {0, "Zero", 1},
        {990103, "", 1}};
    for (const auto& r : refused)
        EXPECT_FALSE(Data::RegisterKeyInfo(r.key, r.name, "Test Only Module", r.version))
            << r.key << " " << r.name;
    EXPECT_EQ(Data::KeyInfo(990101).m_nLeading, 0);
    int found = 0;
    int previous = 0;
    for (const Data::CKeyParam& m : Data::AllKeyInfos())
    {
        EXPECT_LT(previous, m.m_nKey); // ascending, each key once
        previous = m.m_nKey;
        found += m.m_nKey == 990100;
    }
    EXPECT_EQ(found, 1);
}

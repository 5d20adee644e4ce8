#include "AutoFixture.h"
#include "WholeJob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Xeb;
using namespace XebAutoTest;

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An analysed model through the method table, as a client would build it.
class GraphicsExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const ScriptCall& c : WholeJobScript(dir / "job.xbw"))
        {
            std::vector<AutoValue> out;
            ASSERT_TRUE(FindAutoMethod(c.method)->call(object, c.args, out).Succeeded())
                << c.method;
        }
    }
    AutoResult Export(const std::string& path, int d, int r, int p, int b, int s)
    {
        return object.ExportGraphicalOutput(path, d, r, p, b, s);
    }
    TempDir dir;
    CHeadlessAutomationHost host;
    CXebAuto object{host};
};

TEST_F(GraphicsExport, WritesAPlaceableMetafileWithTheCurvesOfItsFlags)
{
    ASSERT_TRUE(Ok(Export(dir / "all.wmf", 1, 1, 1, 1, 1)));
    const std::string all = ReadAll(dir / "all.wmf");
    ASSERT_GT(all.size(), 22u);
    EXPECT_EQ(all.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    for (const char* entry : {"Calc Displacements", "Rotations", "Pressure", "Bending Moment",
                              "Shear Force", "Output for load increment 1"})
        EXPECT_NE(all.find(entry), std::string::npos) << entry;

    // Each flag stands for its own quantity, in the order of the arguments.
    struct Case
    {
        int flags[5];
        const char* shown;
    };
    const Case cases[] = {{{1, 0, 0, 0, 0}, "Calc Displacements"},
                          {{0, 1, 0, 0, 0}, "Rotations"},
                          {{0, 0, 1, 0, 0}, "Pressure"},
                          {{0, 0, 0, 1, 0}, "Bending Moment"},
                          {{0, 0, 0, 0, 1}, "Shear Force"}};
    for (const Case& c : cases)
    {
        const std::string path = dir / "one.wmf";
        ASSERT_TRUE(Ok(Export(path, c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4])));
        const std::string one = ReadAll(path);
        for (const Case& other : cases)
            EXPECT_EQ(one.find(other.shown) != std::string::npos, &other == &c)
                << c.shown << " / " << other.shown;
        // The groundwater line is drawn whatever is shown, and the legend names it.
        EXPECT_NE(one.find("Water Table"), std::string::npos) << c.shown;
    }

    ASSERT_TRUE(Ok(Export(dir / "none.wmf", 0, 0, 0, 0, 0)));
    const std::string none = ReadAll(dir / "none.wmf");
    for (const auto& c : cases)
        EXPECT_EQ(none.find(c.shown), std::string::npos) << c.shown;
    EXPECT_NE(none.find("Output for load increment 1"), std::string::npos);
}

TEST_F(GraphicsExport, SamePictureEveryTime)
{
    ASSERT_TRUE(Ok(Export(dir / "a.wmf", 1, 0, 1, 1, 0)));
    ASSERT_TRUE(Ok(Export(dir / "b.wmf", 1, 0, 1, 1, 0)));
    EXPECT_EQ(ReadAll(dir / "a.wmf"), ReadAll(dir / "b.wmf"));
}

TEST_F(GraphicsExport, AFileThatCannotBeWrittenIsRefusedAndTheOldOneKept)
{
    EXPECT_TRUE(Refused(Export("", 1, 1, 1, 1, 1)));
    EXPECT_TRUE(Refused(Export(dir / "no-such-folder/x.wmf", 1, 1, 1, 1, 1)));
    std::filesystem::create_directory(dir / "busy.wmf"); // a folder in the way
    EXPECT_TRUE(Refused(Export(dir / "busy.wmf", 1, 1, 1, 1, 1)));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.wmf"));
}

TEST(GraphicsExportNoDocument, IsRefused)
{
    CHeadlessAutomationHost host;
    CXebAuto object(host);
    EXPECT_TRUE(Refused(object.ExportGraphicalOutput("/tmp/x.wmf", 1, 1, 1, 1, 1)));
}

} // namespace

#include "PlotFixture.h"

#include "views/output/graphics/PlotExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Xeb::Plot::Test
{
namespace
{

namespace fs = std::filesystem;

std::uint16_t Word(const std::vector<std::uint8_t>& b, size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct MetafileTest : ::testing::Test
{
    PlotModel pm;
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("xeb-plot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        pm.Nodes({0.0, -2.0, -4.0, -6.0});
        pm.Soil(1);
        pm.Water(-1.0, 0.0);
        pm.Load(1, 0.0, 10000.0, 2000.0);
        pm.Restraint(3, -4.0, 1000.0, 1000.0);
        pm.Increment();
    }
    void TearDown() override { fs::remove_all(dir); }

    MetafilePlotDC Picture()
    {
        ResultsPlot plot;
        plot.SetShown(true, false, true, true, true);
        return ResultsMetafile(plot, pm.m, pm.u);
    }
};

TEST_F(MetafileTest, PlaceableHeaderHasTheKeyTheBoxAndAValidChecksum)
{
    const auto b = Picture().Bytes();
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(b[0], 0xD7);
    EXPECT_EQ(b[1], 0xCD);
    EXPECT_EQ(b[2], 0xC6);
    EXPECT_EQ(b[3], 0x9A);
    std::uint16_t sum = 0;
    for (size_t i = 0; i < 10; ++i)
        sum ^= Word(b, 2 * i);
    EXPECT_EQ(Word(b, 20), sum);
    EXPECT_EQ(Word(b, 14), 254); // units per inch: a tenth of a millimetre
    EXPECT_EQ(Word(b, 10), kExportPageWidth);
    EXPECT_EQ(Word(b, 12), kExportPageHeight);
    // The metafile header: in memory, 9 words, version 3, the size of the rest in words.
    EXPECT_EQ(Word(b, 22), 1);
    EXPECT_EQ(Word(b, 24), 9);
    EXPECT_EQ(Word(b, 26), 0x0300);
    const std::uint32_t words = Word(b, 28) | (std::uint32_t(Word(b, 30)) << 16);
    EXPECT_EQ(words * 2u, b.size() - 22u);
    // Ends with the end-of-file record.
    EXPECT_EQ(Word(b, b.size() - 6), 3);
    EXPECT_EQ(Word(b, b.size() - 2), 0);
}

TEST_F(MetafileTest, ConvertsWithWmf2svgAndShowsTheTitle)
{
    if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    const fs::path wmf = dir / "plot.wmf", svg = dir / "plot.svg";
    std::string error;
    ASSERT_TRUE(Picture().Save(wmf.string(), error)) << error;
    const std::string cmd = "wmf2svg -o '" + svg.string() + "' '" + wmf.string() + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    EXPECT_NE(text.str().find("Output for load increment 1"), std::string::npos);
    EXPECT_NE(text.str().find("Bending Moment"), std::string::npos);
}

TEST_F(MetafileTest, AFailedSaveSaysSoAndLeavesTheOldFile)
{
    std::string error;
    EXPECT_FALSE(Picture().Save((dir / "missing" / "plot.wmf").string(), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(Picture().Save("", error));
    // When the temporary file cannot be made the old file keeps its contents.
    const fs::path old = dir / "old.wmf";
    std::ofstream(old) << "old";
    fs::create_directory(dir / "old.wmf.tmp-plot");
    EXPECT_FALSE(Picture().Save(old.string(), error));
    std::ifstream in(old);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "old");
}

} // namespace
} // namespace Xeb::Plot::Test

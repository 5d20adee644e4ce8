#include "PlotFixture.h"

#include "document/WorkingFiles.h"
#include "views/output/graphics/PlotExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(Picture().Save("", error));
    // A write that fails part way (a full disk) leaves the old picture and no temporary.
    const fs::path old = dir / "old.wmf";
    std::ofstream(old) << "old";
    for (const FileStep step :
         {FileStep::CreateTemporary, FileStep::Write, FileStep::Flush, FileStep::Rename})
    {
        InjectFileFault(step);
        EXPECT_FALSE(Picture().Save(old.string(), error));
        InjectFileFault(FileStep::None);
        EXPECT_NE(error.find("cannot write " + old.string() + ": "), std::string::npos) << error;
        std::ifstream in(old);
        std::string s;
        in >> s;
        EXPECT_EQ(s, "old");
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1u);
}

// As a model's save: a FIFO, a folder or a link to nothing at the target is refused with
// the reason, a link planted at a temporary name is never written through, and a link
// of another user (root only can plant one) is refused.
TEST_F(MetafileTest, TheTargetIsWrittenAsSafelyAsAModel)
{
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    const fs::path fifo = dir / "pipe.wmf", folder = dir / "folder.wmf",
                   dangling = dir / "gone.wmf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    fs::create_symlink(dir / "nothing", dangling);
    for (const fs::path& target : {fifo, folder, dangling})
    {
        std::string error;
        EXPECT_FALSE(Picture().Save(target.string(), error)) << target;
        EXPECT_NE(error.find("cannot write " + target.string() + ": the file "), std::string::npos)
            << error;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(fs::exists(dir / "nothing"));

    // The names a picture save once wrote first: links to the victim planted there.
    const fs::path target = dir / "plot.wmf";
    fs::create_symlink(victim, dir / "plot.wmf.tmp-plot");
    fs::create_symlink(victim, dir / "plot.wmf.tmp-picture");
    std::string error;
    ASSERT_TRUE(Picture().Save(target.string(), error)) << error;
    EXPECT_FALSE(fs::is_symlink(target));
    std::ifstream in(victim);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "keep");

    if (::geteuid() == 0)
    {
        const fs::path foreign = dir / "foreign.wmf";
        fs::create_symlink(victim, foreign);
        ASSERT_EQ(::lchown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(Picture().Save(foreign.string(), error));
        EXPECT_NE(error.find("does not belong to you"), std::string::npos) << error;
        std::ifstream again(victim);
        again >> s;
        EXPECT_EQ(s, "keep");
    }
}

} // namespace
} // namespace Xeb::Plot::Test

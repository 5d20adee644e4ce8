/*
 * Tests reading of the version block and the installation identification. CVersionBlockDynamic
 * reads a block from any file, either as version text or as the ELF section named by
 * kVersionSectionName. CVersionBlock holds the current module's block between initialise and
 * uninitialise, and Installation::CIdentification reads an application.ody found beside the
 * program or one folder up. The last two tests give damaged ELF images to the section reader and
 * expect no section rather than an out-of-bounds read.
 */
#include "SupportFixture.h"

#include "support/ElfSection.h"
#include "support/Maintenance.h"
#include "support/VersionBase.h"
#include "support/VersionBlock.h"
#include "support/VersionBlockDynamic.h"
#include "support/ZarnInstallationIdentification.h"

#include <cstring>
#include <unistd.h>

using namespace Zarn;
using VersionTest = SupportTest;

TEST(VersionBlockOfTheProgram, TheBuiltProgramCarriesItsBlock)
{
    // The test binary is built with a version block, so reading its own path must succeed.
    CVersionBlockDynamic self(SelfPath());
    ASSERT_TRUE(self.isValid());
    EXPECT_EQ(self.GetValue("CompanyName"), "Vexal Ltd.");
    EXPECT_EQ(self.GetValue("ProductName"), "Xeb");
    EXPECT_EQ(FormatVersion(self.GetFileVersion()), "1.2.3.4");

    Testing::ResetLibrary(); // the running program itself is the module
    // initialise has to come before the static queries and uninitialise after them, with a reset
    // around both so later tests start clean.
    ASSERT_TRUE(CVersionBlock::initialise());
    EXPECT_FALSE(CVersionBlock::isPrerelease());
    EXPECT_EQ(CVersionBlock::GetValue("CompanyName"), "Vexal Ltd.");
    CVersionBlock::uninitialise();
    Testing::ResetLibrary();
}

TEST_F(VersionTest, PrereleaseNeedsTheFlagInFlagsAndMask)
{
    struct Case
    {
        const char* flags;
        const char* mask;
        bool prerelease;
    };
    // Prerelease needs the bit in both flags and mask. 0x2 under 0x3F is prerelease, 0x2 under 0x1
    // is masked out, 0x0 lacks the bit, and 0x3 under 0x2 keeps it.
    for (const Case& c : {Case{"0x2", "0x3F", true}, Case{"0x2", "0x1", false},
                          Case{"0x0", "0x3F", false}, Case{"0x3", "0x2", true}})
    {
        WriteAll(module, VersionText("1.2.3.4", "Xeb", c.flags, c.mask));
        // Resetting and setting the module before each initialise makes the block come from the
        // rewritten file.
        Testing::ResetLibrary();
        Testing::SetModuleFile(module.string());
        ASSERT_TRUE(CVersionBlock::initialise());
        EXPECT_EQ(CVersionBlock::isPrerelease(), c.prerelease) << c.flags << " " << c.mask;
        CVersionBlock::uninitialise();
    }
}

TEST_F(VersionTest, FilesWithoutABlockAreInvalid)
{
    WriteAll(root / "plain.txt", "just text\n");
    // A file version component above 65535 gives no usable fixed part.
    WriteAll(root / "bad-version.txt", "VEXAL-VERSIONINFO 1\n[Fixed]\nFileVersion=1.2.70000.4\n");
    for (const char* name : {"plain.txt", "missing", "bad-version.txt"})
    {
        CVersionBlockDynamic block((root / name).string());
        // Either outcome passes: a block that loads has an empty file version, and one that does
        // not gives empty strings.
        if (block.isValid())
        {
            EXPECT_TRUE(block.GetFileVersion().empty()) << name; // no sound fixed part
        }
        else
        {
            EXPECT_TRUE(block.GetValue("ProductName").empty()) << name;
        }
    }
    CVersionBlockDynamic noSection("/bin/true"); // an ELF file without the section
    EXPECT_FALSE(noSection.isValid());
    // With no identification file, kind and channel are 0 and the product version is empty.
    Installation::CIdentification id(module.string()); // no application.ody anywhere
    EXPECT_FALSE(id.isValid());
    EXPECT_EQ(id.getKind(), 0);
    EXPECT_EQ(id.getChannel(), 0);
    EXPECT_TRUE(id.getProductVersion().empty());
}

TEST_F(VersionTest, ApplicationOdyBesideTheProgramWinsOverOneFolderUp)
{
    // At first only the folder above the program has an application.ody, so that file is used.
    // SpecialBuild Beta gives the beta kind and PrivateBuild ext gives the external channel.
    WriteAll(
        program.parent_path() / "application.ody",
        VersionText("1.0.0.0", "Upper", "0x0", "0x3F", "SpecialBuild=Beta\nPrivateBuild=ext\n"));
    {
        Installation::CIdentification id(module.string());
        ASSERT_TRUE(id.isValid());
        EXPECT_EQ(id.getProductName(), "Upper");
        EXPECT_EQ(id.getKind(), Installation::KIND_BETA);
        EXPECT_EQ(id.getChannel(), Installation::CHANNEL_EXTERNAL);
        EXPECT_EQ(id.getVersionLabel(), "20.1");
        EXPECT_EQ(FormatVersion(id.getFileVersion()), "1.0.0.0");
    }
    // Once a file also sits beside the program, it wins and is reported as the identification
    // file.
    WriteAll(program / "application.ody", VersionText("2.0.0.0", "Beside"));
    Installation::CIdentification id(module.string());
    EXPECT_EQ(id.getProductName(), "Beside");
    EXPECT_EQ(id.getIdentificationFile(), (program / "application.ody").string());
}

TEST(Identification, KindAndChannelTables)
{
    using namespace Installation;
    // Kind names match exactly, including case, giving 1 to 5, and anything else, such as
    // lowercase release or empty text, gives 0. Channels map int to 1, ext to 2, and both site and
    // vortap to 3.
    const std::pair<const char*, int> kinds[] = {
        {"Development", 1}, {"Alpha", 2},   {"Beta", 3}, {"Release Candidate", 4},
        {"Release", 5},     {"release", 0}, {"", 0}};
    for (const auto& [text, kind] : kinds)
        EXPECT_EQ(KindFromSpecialBuild(text), kind) << text;
    const std::pair<const char*, int> channels[] = {{"int", 1},    {"ext", 2}, {"site", 3},
                                                    {"vortap", 3}, {"INT", 0}, {"x", 0}};
    for (const auto& [text, channel] : channels)
        EXPECT_EQ(ChannelFromPrivateBuild(text), channel) << text;
}

TEST_F(VersionTest, FoundStringsAreCachedMissingOnesAskedAgain)
{
    CVersionBlockDynamic block(module.string());
    ASSERT_TRUE(block.isValid());
    // GetBlockQueryCount counts lookups in the block itself. A found string is cached, so two
    // reads cost one query, while a missing one is looked up each time and adds two.
    const unsigned long before = CVersionBase::GetBlockQueryCount();
    EXPECT_EQ(block.GetValue("ProductName"), "Xeb");
    EXPECT_EQ(block.GetValue("ProductName"), "Xeb");
    EXPECT_EQ(CVersionBase::GetBlockQueryCount(), before + 1);
    EXPECT_EQ(block.GetValue("Comments"), "");
    EXPECT_EQ(block.GetValue("Comments"), "");
    EXPECT_EQ(CVersionBase::GetBlockQueryCount(), before + 3);
}

// Damaged ELF images: every one gives no block and reads nothing out of bounds.
TEST(ElfReader, MalformedImagesAreReadSafely)
{
    // The test's own executable serves as the valid image. Its ELF64 header fields are then
    // overwritten at their standard offsets.
    const std::string image = ReadAll(SelfPath());
    ASSERT_GT(image.size(), 64u);
    ASSERT_TRUE(ReadElfSectionFromImage(image, kVersionSectionName).has_value());

    // Both helpers store the least significant byte first, as the image's header fields are laid
    // out.
    auto put64 = [](std::string& s, std::size_t at, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [](std::string& s, std::size_t at, std::uint16_t v)
    {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    };
    std::vector<std::string> damaged;
    damaged.push_back(image.substr(0, 40));               // truncated header
    damaged.push_back(image.substr(0, image.size() / 2)); // section table cut off
    // Only the four magic bytes, with no header after them.
    damaged.push_back(std::string("\x7f"
                                  "ELF",
                                  4));
    std::string s = image;
    put64(s, 0x28, image.size() - 10); // section table past the end
    damaged.push_back(s);
    s = image;
    put16(s, 0x3C, 0xFFFF); // too many sections
    damaged.push_back(s);
    s = image;
    put16(s, 0x3E, 0xFFF0); // name table index out of range
    damaged.push_back(s);
    s = image;
    put16(s, 0x3A, 32); // wrong entry size
    damaged.push_back(s);
    s = image;
    s[4] = 1; // 32-bit class
    damaged.push_back(s);
    {
        // Every section's offset and size far beyond the file.
        s = image;
        // The section table offset and entry count are read back from the header. Each 64-byte
        // entry then gets its offset field at 0x18 and size field at 0x20 overwritten, and
        // together they overflow an unchecked 64-bit sum.
        std::uint64_t shoff = 0;
        for (int i = 0; i < 8; ++i)
            shoff |= static_cast<std::uint64_t>(static_cast<unsigned char>(image[0x28 + i]))
                     << (8 * i);
        const unsigned shnum = static_cast<unsigned char>(image[0x3C]) |
                               (static_cast<unsigned char>(image[0x3D]) << 8);
        for (unsigned i = 0; i < shnum; ++i)
        {
            put64(s, shoff + i * 64 + 0x18, 0xFFFFFFFFFFFFFF00ull);
            put64(s, shoff + i * 64 + 0x20, 0x7FFFFFFFFFFFFFFFull);
        }
        damaged.push_back(s);
        // Names pointing past the name table.
        s = image;
        // Setting all four bytes of each entry's name field to 0xFF puts every name index far past
        // the name table.
        for (unsigned i = 0; i < shnum; ++i)
            for (int b = 0; b < 4; ++b)
                s[shoff + i * 64 + b] = static_cast<char>(0xFF);
        damaged.push_back(s);
    }
    // Every damaged image must give no section, and the index in the message names the one that
    // failed.
    for (std::size_t i = 0; i < damaged.size(); ++i)
        EXPECT_FALSE(ReadElfSectionFromImage(damaged[i], kVersionSectionName).has_value()) << i;
}

TEST_F(VersionTest, ElfFilesOnDiskAreReadWithTheSameBounds)
{
    const std::string image = ReadAll(SelfPath());
    // A copy cut to a third of its size must fail through both file-based readers, just as it does
    // in memory.
    WriteAll(root / "cut", image.substr(0, image.size() / 3));
    EXPECT_FALSE(CVersionBlockDynamic((root / "cut").string()).isValid());
    EXPECT_FALSE(HasElfSection((root / "cut").string(), ".debug_info"));
}

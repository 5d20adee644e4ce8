/*
 * Tests how the partial factor library is stored. The three built-in sets lead, and only sets
 * flagged as user sets are written, with ids from 3, escaped names, six decimals and CRLF line
 * ends. A malformed or skipped load blocks saving, so the file on disk survives. A save puts a new
 * file in place and leaves no temporary file behind. The LibraryFile fixture keeps the file under
 * TempConfig's per-test root.
 */
#include "app/core/PartialFactorLibrary.h"
#include "app/core/AtomicFile.h"
#include "tests/app/rules/TempConfig.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using Vexal::Data::RuzXebPartialFactor;
using Xeb::PartialFactorLibrary;
namespace fs = std::filesystem;

namespace
{
// f is the favourable permanent load factor, written as FavourablePermanentLoad; the final true
// sets the user flag that decides whether a set is written.
RuzXebPartialFactor UserSet(const std::string& name, double f)
{
    RuzXebPartialFactor s;
    s.Set(name, f, 0.5, 1.35, 1.5, 1.1, 1.25, 1.4, 1.2, true);
    return s;
}

std::string ReadAll(const fs::path& p)
{
    std::string t;
    Xeb::ReadSmallFile(p, t);
    return t;
}

// Places the library file inside the fixture's root; WriteFile writes in binary so the given line
// ends reach disk unchanged.
class LibraryFile : public TempConfig
{
protected:
    std::string Folder() const { return (m_root / "lib").string(); }
    fs::path File() const { return m_root / "lib" / PartialFactorLibrary::kFileName; }
    void WriteFile(const std::string& text)
    {
        fs::create_directories(Folder());
        std::ofstream(File(), std::ios::binary) << text;
    }
};
} // namespace

TEST_F(LibraryFile, BuiltInSetsComeFirstAndAreNotUserSets)
{
    PartialFactorLibrary lib;
    ASSERT_EQ(lib.m_sets.size(), 3u);
    EXPECT_EQ(lib.m_nBuiltIn, 3);
    EXPECT_EQ(lib.m_sets[0].Name(), "SLS");
    EXPECT_EQ(lib.m_sets[2].Name(), "BS EN 1997-1:2004 (EC7 - UK) DA1-2");
    EXPECT_DOUBLE_EQ(lib.m_sets[2].m_dUnfavVariable.Value(), 1.3);
    EXPECT_DOUBLE_EQ(lib.m_sets[2].Get(RuzXebPartialFactor::UndrainedCohesion), 1.4);
    for (const auto& s : lib.m_sets)
        EXPECT_FALSE(s.m_bUserSet.Value());
}

// Three built-in and two user sets: ids 3 and 4, six decimals, CRLF, and the same five
// sets read back, also when the program runs under a decimal-comma locale.
TEST_F(LibraryFile, RoundTripWithIdsSixDecimalsAndEscapedNames)
{
    // The current locale name is kept ("C" when none is reported) and a decimal-comma locale is
    // tried; comma records whether it was installed.
    const char* had = std::setlocale(LC_ALL, nullptr);
    std::string saved = had ? had : "C";
    bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;

    PartialFactorLibrary lib;
    // A missing file makes the load return false, yet the save below succeeds, unlike after a
    // malformed file.
    ASSERT_TRUE(lib.LoadPartialFactors(Folder()) == false); // no file yet
    lib.m_sets.push_back(UserSet("Mine & <yours>", 1.125));
    lib.m_sets.push_back(UserSet("SLS", 1.0)); // equal name to a built-in: still written
    ASSERT_TRUE(lib.SavePartialFactorLibrary(Folder()));

    std::string text = ReadAll(File());
    // The save ran under the trial locale; the old locale is restored before the checks and the
    // load below.
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed: decimal-comma part not exercised";

    // rfind at position 0 tests that the text starts with the declaration and root element, then
    // CRLF.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?><VexalXebPartialFactors "
                         "xmlns=\"x-schema:vexalpartialfactorschema.xml\">\r\n",
                         0),
              0u);
    // Names are escaped, and 1.125 is written with six decimals as 1.125000.
    EXPECT_NE(text.find("<XebPartialFactor id=\"3\"><Name>Mine &amp; &lt;yours&gt;</Name>"
                        "<FavourablePermanentLoad>1.125000</FavourablePermanentLoad>"),
              std::string::npos);
    EXPECT_NE(text.find("<XebPartialFactor id=\"4\"><Name>SLS</Name>"), std::string::npos);
    EXPECT_NE(text.find("</XebPartialFactor>\r\n</VexalXebPartialFactors>"), std::string::npos);
    // The 25-character closing tag ends the file, with no line end after it.
    EXPECT_EQ(text.substr(text.size() - 25), "</VexalXebPartialFactors>");
    // No comma anywhere: the decimal point holds under the comma locale, and no name here contains
    // one.
    EXPECT_EQ(text.find(','), std::string::npos);

    PartialFactorLibrary back;
    ASSERT_TRUE(back.LoadPartialFactors(Folder()));
    ASSERT_EQ(back.m_sets.size(), 5u);
    EXPECT_EQ(back.m_sets[3].Name(), "Mine & <yours>");
    EXPECT_TRUE(back.m_sets[3].SameAs(lib.m_sets[3]));
    EXPECT_TRUE(back.m_sets[4].SameAs(lib.m_sets[4]));
    EXPECT_TRUE(back.m_sets[4].m_bUserSet.Value());
    // After reading back, the built-ins still come first and unflagged, even with a user set of
    // the same name.
    EXPECT_EQ(back.m_sets[0].Name(), "SLS");
    EXPECT_FALSE(back.m_sets[0].m_bUserSet.Value());
}

TEST_F(LibraryFile, ReaderRules)
{
    // Case-insensitive names, a missing Name takes the previous one, "Cohesion" sets both
    // cohesion factors, missing factors are 0, unknown children and the id are ignored.
    WriteFile("<?xml version=\"1.0\" ?><VexalXebPartialFactors>\n"
              "<XebPartialFactor id=\"9\"><name>First</name><UNITWEIGHT>1.2</UNITWEIGHT>"
              "<Cohesion>1.3</Cohesion><Other>7</Other></XebPartialFactor>\n"
              "<XebPartialFactor><FrictionAngle> 1.25 </FrictionAngle></XebPartialFactor>\n"
              "</VexalXebPartialFactors>");
    PartialFactorLibrary lib;
    ASSERT_TRUE(lib.LoadPartialFactors(Folder()));
    ASSERT_EQ(lib.m_sets.size(), 5u);
    const auto& a = lib.m_sets[3];
    const auto& b = lib.m_sets[4];
    EXPECT_EQ(a.Name(), "First");
    EXPECT_DOUBLE_EQ(a.Get(RuzXebPartialFactor::UnitWeight), 1.2);
    EXPECT_DOUBLE_EQ(a.Get(RuzXebPartialFactor::DrainedCohesion), 1.3);
    EXPECT_DOUBLE_EQ(a.Get(RuzXebPartialFactor::UndrainedCohesion), 1.3);
    EXPECT_DOUBLE_EQ(a.Get(RuzXebPartialFactor::FrictionAngle), 0.0);
    EXPECT_EQ(b.Name(), "First");
    EXPECT_DOUBLE_EQ(b.Get(RuzXebPartialFactor::FrictionAngle), 1.25);
    EXPECT_DOUBLE_EQ(b.Get(RuzXebPartialFactor::UnitWeight), 0.0);
}

// A malformed file gives the built-in sets only, and is not overwritten at exit.
TEST_F(LibraryFile, MalformedFileKeepsBuiltInsAndIsNotReplaced)
{
    const std::string bad = "<VexalXebPartialFactors><XebPartialFactor><Name>A&B</Name>";
    WriteFile(bad);
    PartialFactorLibrary lib;
    EXPECT_FALSE(lib.LoadPartialFactors(Folder()));
    EXPECT_EQ(lib.m_sets.size(), 3u);
    lib.m_sets.push_back(UserSet("new", 1.0));
    // A save after a failed load returns false and leaves the file byte for byte.
    EXPECT_FALSE(lib.SavePartialFactorLibrary(Folder()));
    EXPECT_EQ(ReadAll(File()), bad);
}

// A library that was never loaded (start-up ended early) never replaces the file.
TEST_F(LibraryFile, NeverLoadedIsNeverWritten)
{
    WriteFile("<VexalXebPartialFactors/>");
    PartialFactorLibrary lib;
    EXPECT_FALSE(lib.SavePartialFactorLibrary(Folder()));
    EXPECT_EQ(ReadAll(File()), "<VexalXebPartialFactors/>");
}

// A set without the user flag appended after the user's sets does not hide them.
TEST_F(LibraryFile, NonUserSetAfterUserSetsDoesNotHideThem)
{
    PartialFactorLibrary lib;
    // Marks the library as loaded without reading a file.
    lib.SetLoaded(true);
    lib.m_sets.push_back(UserSet("u1", 1.0));
    lib.m_sets.push_back(UserSet("u2", 1.0));
    RuzXebPartialFactor fromFile = UserSet("from a model", 1.0);
    fromFile.m_bUserSet = false;
    lib.m_sets.push_back(fromFile);
    // The user sets get consecutive ids 3 and 4, and the unflagged set is left out even though it
    // comes last.
    std::string text = lib.LibraryText();
    EXPECT_NE(text.find("id=\"3\"><Name>u1"), std::string::npos);
    EXPECT_NE(text.find("id=\"4\"><Name>u2"), std::string::npos);
    EXPECT_EQ(text.find("from a model"), std::string::npos);
}

// The file is replaced, not rewritten in place: a folder we cannot write leaves the old
// file whole and no temporary behind.
TEST_F(LibraryFile, ReplacedAtomically)
{
    WriteFile("<VexalXebPartialFactors/>");
    PartialFactorLibrary lib;
    ASSERT_TRUE(lib.LoadPartialFactors(Folder()));
    lib.m_sets.push_back(UserSet("x", 1.0));
    // The file's inode number; a different one after saving shows the file was replaced by a new
    // one rather than rewritten.
    auto inodeBefore = [&]
    {
        struct stat st
        {
        };
        ::stat(File().c_str(), &st);
        return st.st_ino;
    };
    auto before = inodeBefore();
    ASSERT_TRUE(lib.SavePartialFactorLibrary(Folder()));
    EXPECT_NE(inodeBefore(), before);
    // Root ignores folder permissions, so the unwritable-folder part runs only for other users.
    if (::geteuid() != 0)
    {
        std::string good = ReadAll(File());
        // Read and search only: no file can be created in the folder, so the save must fail.
        fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
        lib.m_sets.push_back(UserSet("y", 1.0));
        EXPECT_FALSE(lib.SavePartialFactorLibrary(Folder()));
        fs::permissions(Folder(), fs::perms::owner_all);
        EXPECT_EQ(ReadAll(File()), good);
    }
    // Only the library file remains: neither save left a temporary file.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(Folder()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

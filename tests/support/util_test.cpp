/*
 * Tests the support utility layer: string and path helpers, exception texts, file tests, text file
 * writing, and program launching through Util::executeApplication. Tests without state use plain
 * TEST, while those touching the disk or the environment use the fixture's temporary root. The
 * launch tests learn what a started script saw by having it write its arguments, an inherited
 * descriptor check and its working folder to a file named in the environment.
 */
#include "SupportFixture.h"

#include "support/BaseUtil.h"
#include "support/Exceptions.h"
#include "support/FileUtilities.h"
#include "support/Maintenance.h"
#include "support/Versions.h"
#include "support/private/FileUtilities_TextFiles.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using UtilTest = SupportTest;
using namespace Zarn;

TEST(JoinLines, RemovesOnlyTrailingSeparators)
{
    // JoinLines drops only trailing empty entries. An empty entry in the middle still gives two
    // separators in a row.
    EXPECT_EQ(Util::JoinLines({"a", "b", ""}, '\n'), "a\nb");
    EXPECT_EQ(Util::JoinLines({"a", "", "b"}, '\n'), "a\n\nb");
    EXPECT_EQ(Util::JoinLines({}, '\n'), "");
}

TEST(Exceptions, TextsAndBoundedCopies)
{
    std::string text;
    // The text is the message, then the detail in parentheses when it is not empty, then a full
    // stop.
    CGenericException("m", "d").GetErrorText(text);
    EXPECT_EQ(text, "m (d).");
    CGenericException("Unable to retrieve net statistics", "").GetErrorText(text);
    EXPECT_EQ(text, "Unable to retrieve net statistics.");
    EXPECT_STREQ(CGenericException("m", "").what(), "m.");

    const CGenericException ten("123456789", ""); // ten characters with the full stop
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    unsigned help = 7;
    // With size 5, four characters and a terminator are written and the call returns true even
    // though the text was cut. The help value becomes 0, and bytes past the size stay untouched.
    EXPECT_TRUE(ten.GetErrorMessage(buffer, 5, &help));
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(help, 0u);
    EXPECT_EQ(buffer[5], 'x');
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(ten.GetErrorMessage(buffer, 0)); // no room: nothing is written
    EXPECT_EQ(buffer[0], 'x');
}

TEST(OSVersion, NoKindMatchesThisSystem)
{
    // Every kind from -1 to 13 gives false on this system.
    for (int kind = -1; kind <= 13; ++kind)
        EXPECT_FALSE(IsOSVersion(kind)) << kind;
}

TEST(PathHelpers, Table)
{
    // A folder result keeps its trailing separator, and a bare file name has an empty folder.
    EXPECT_EQ(Util::GetFolderOfPath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(Util::GetFolderOfPath("c.txt"), "");
    EXPECT_EQ(Util::GetParentFolder("/a/b/"), "/a/");
    EXPECT_EQ(Util::GetFileName("/a/b/x.exe.log"), "x.exe.log");
    // GetFileName removes an extension only when one is passed, while GetFileBaseName strips the
    // extension when there is one.
    EXPECT_EQ(Util::GetFileName("/a/x.log", ".log"), "x");
    EXPECT_EQ(Util::GetFileBaseName("/a/b/xeb.debug"), "xeb");
    EXPECT_EQ(Util::GetFileBaseName("/a/b/xeb"), "xeb");
    EXPECT_EQ(Util::AddTrailingBackslash("/a"), "/a/");
    EXPECT_EQ(Util::AddTrailingBackslash("/a/"), "/a/");
    // GetFullPath resolves .. and . and collapses doubled separators on paths that need not exist.
    EXPECT_EQ(Util::GetFullPath("/a/b/Components/../"), "/a/b/");
    EXPECT_EQ(Util::GetFullPath("/a//b/./c"), "/a/b/c");
    EXPECT_TRUE(Util::StartsWithNoCase("XEB.20250101", "xeb."));
    EXPECT_FALSE(Util::StartsWithNoCase("xe", "xeb"));
}

TEST_F(UtilTest, FileTestsNeverBlockAndKnowFolders)
{
    const fs::path file = root / "f.txt";
    WriteAll(file, "x");
    const fs::path fifo = root / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // Opening a FIFO would block until its other end is opened. Finishing within two seconds shows
    // that none of these calls waited on it.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(FileExists(file.string()));
    // FileExists is true only for a regular file. A folder, the FIFO and a missing path all give
    // false.
    EXPECT_FALSE(FileExists(root.string()));
    EXPECT_FALSE(FileExists(fifo.string()));
    EXPECT_FALSE(ZarnFile::FileIsWritable(fifo.string()));
    EXPECT_FALSE(FileExists((root / "missing").string()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    EXPECT_TRUE(IsFolder(root.string()));
    EXPECT_FALSE(IsFolder(file.string()));
    EXPECT_TRUE(ZarnFile::FolderExists(root.string()));
    EXPECT_FALSE(ZarnFile::FolderExists(file.string()));
    // On a regular file both FolderExists and FolderIsWritable give false.
    EXPECT_TRUE(ZarnFile::FolderIsWritable(root.string()));
    EXPECT_FALSE(ZarnFile::FolderIsWritable(file.string()));
}

TEST_F(UtilTest, RecursiveCreateDirectory)
{
    // A trailing separator is accepted and an existing folder counts as success. A path through a
    // regular file fails, and so does an empty path.
    EXPECT_TRUE(ZarnFile::RecursiveCreateDirectory((root / "a" / "b" / "c/").string()));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    EXPECT_TRUE(ZarnFile::RecursiveCreateDirectory((root / "a").string())); // exists
    WriteAll(root / "file", "x");
    EXPECT_FALSE(ZarnFile::RecursiveCreateDirectory((root / "file" / "a" / "b").string()));
    EXPECT_FALSE(ZarnFile::RecursiveCreateDirectory(""));
}

TEST_F(UtilTest, TextFilesAreUtf8PrivateAndDoNotFollowLinks)
{
    const fs::path file = root / "t.log";
    // Both calls end every line with a newline, keep UTF-8 bytes as given, and leave the file at
    // mode 0600.
    ZarnFile::WriteTextFile(file.string(), {"one", "zwei ü"});
    ZarnFile::AppendTextFile(file.string(), {"three"});
    EXPECT_EQ(ReadAll(file), "one\nzwei ü\nthree\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const fs::path victim = root / "victim";
    WriteAll(victim, "keep");
    // Writing through a symlink throws CFileException and leaves the link target's contents
    // unchanged.
    fs::create_symlink(victim, root / "link.log");
    EXPECT_THROW(ZarnFile::WriteTextFile((root / "link.log").string(), {"x"}), CFileException);
    EXPECT_EQ(ReadAll(victim), "keep");
}

TEST_F(UtilTest, StartsProgramsFromArgumentListsWithoutAShell)
{
    const fs::path folder = root / "a b";
    const fs::path script = folder / "record me";
    const fs::path out = root / "out.txt";
    // The script records the argument count, each argument in brackets, whether the descriptor
    // named by MARK is open in the child, and the working folder, all into the file named by OUT.
    WriteAll(script, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; "
                     "[ -e /proc/$$/fd/$MARK ] && echo leaked || echo clean; pwd; } > \"$OUT\"\n");
    fs::permissions(script, fs::perms::owner_all);
    setenv("OUT", out.c_str(), 1);
    // Opened without O_CLOEXEC, so only the launcher's own descriptor handling can keep it from
    // the child.
    const int marker = open(root.c_str(), O_RDONLY); // inheritable on purpose
    ASSERT_GE(marker, 3);
    setenv("MARK", std::to_string(marker).c_str(), 1);

    // Arguments with a space, command substitution and a semicolon arrive as three literal
    // arguments, so no shell parsed them. The script prints root as its working folder.
    ASSERT_TRUE(Util::executeApplication({script.string(), "x y", "$(id)", ";z"}, root.string(),
                                         true, true, nullptr));
    const std::string text = ReadAll(out);
    EXPECT_EQ(text.substr(0, text.find("\n", text.find("[;z]"))), "3\n[x y]\n[$(id)]\n[;z]");
    // No descriptor of the parent beyond the standard ones reaches the child.
    EXPECT_NE(text.find("[;z]\nclean\n" + root.string() + "\n"), std::string::npos) << text;
    close(marker);

    fs::remove(out);
    // The single-string form splits on spaces and honours double quotes, which gives two arguments
    // here. An unbalanced quote makes the call fail.
    ASSERT_TRUE(
        Util::executeApplication("\"" + script.string() + "\" one \"two three\"", {}, true));
    EXPECT_EQ(ReadAll(out).substr(0, 20), "2\n[one]\n[two three]\n");

    EXPECT_FALSE(Util::executeApplication("\"" + script.string() + " one", {}, true));
    // A program path that does not exist makes the launch fail.
    EXPECT_FALSE(Util::executeApplication({(root / "missing").string()}, {}, true, true, nullptr));
    EXPECT_FALSE(
        Util::executeApplication({"sh", "-c", "true"}, {}, true, true, nullptr)); // no PATH search
}

TEST_F(UtilTest, EnvironmentAndFolderOpening)
{
    const fs::path script = root / "env";
    const fs::path out = root / "env.txt";
    WriteAll(script, "#!/bin/sh\necho \"$ONLY\" > \"$TARGET\"\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::vector<std::string> environment = {"ONLY=given", "TARGET=" + out.string()};
    // Entries of the given environment list reach the child as variables.
    ASSERT_TRUE(Util::executeApplication({script.string()}, {}, true, true, &environment));
    EXPECT_EQ(ReadAll(out), "given\n");

    std::string opened;
    // ExploreFolder passes the folder to the openFolder hook installed by SetUiHooks, and here
    // returns the hook's true.
    UiHooks hooks;
    hooks.openFolder = [&opened](const std::string& folder)
    {
        opened = folder;
        return true;
    };
    SetUiHooks(hooks);
    EXPECT_TRUE(Util::ExploreFolder("/some/folder/"));
    EXPECT_EQ(opened, "/some/folder/");
    EXPECT_FALSE(HeadlessOpenFolder("relative")); // never passed on as an option
}

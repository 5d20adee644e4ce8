/*
 * Checks the diagnostics log. The first line written creates a working log named after the
 * program, boot time, start time and process id, headed by host and location facts. A clean stop
 * turns it into the final log. A new boot removes only the working logs of the program's earlier
 * boots. The tests also cover what happens with no boot time, planted links, a linked diagnostics
 * folder and no temporary folder. Further tests check line ends on the console, formatted output
 * while diagnostics are off, the processor line and the time zone header lines. DiagnosticsTest
 * fixes the boot time through a replaceable source, so names and cleanup can be predicted.
 */
#include "SupportFixture.h"

#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/Prerelease.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace Zarn;

namespace
{
// Fixed boot times fed to the library. The trailing comments give the stamps they yield in file
// names.
constexpr std::time_t kBootA = 1700000000; // 20231114221320
constexpr std::time_t kBootB = 1700100000; // 20231116020000

class DiagnosticsTest : public SupportTest
{
protected:
    void SetUp() override
    {
        SupportTest::SetUp();
        // Every test starts at boot A unless it sets another boot.
        SetBoot(kBootA);
    }
    void SetBoot(std::optional<std::time_t> boot)
    {
        // The source returns the captured value on each call, and std::nullopt means the boot time
        // is unknown.
        Testing::SetBootTimeSource([boot] { return boot; });
    }
    std::vector<std::string> LogLines(const fs::path& p)
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadAll(p));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> FolderNames()
    {
        std::vector<std::string> names;
        // Returns the names sorted, and an empty list when the folder does not exist.
        if (fs::exists(DiagnosticsFolder()))
            for (const auto& e : fs::directory_iterator(DiagnosticsFolder()))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
} // namespace

TEST_F(DiagnosticsTest, FirstLineCreatesTheWorkingLogWithItsHeader)
{
    StartDiagnostics();
    OutputDiagnostic("x\n\n");
    OutputDiagnostic("a\nb");
    const std::string working = GetLocation(LOCATION_FILE_WORKINGLOG);
    const std::string name = fs::path(working).filename().string();
    // "xeb." plus the 14-digit boot stamp plus "_" is 19 characters.
    EXPECT_EQ(name.substr(0, 19), "xeb.20231114221320_");
    // The 14-digit start stamp follows at 19, so from position 33 on comes "_", the process id and
    // ".log".
    EXPECT_EQ(name.substr(33), "_" + std::to_string(getpid()) + ".log");
    EXPECT_TRUE(IsWorkingLogName(name, "xeb"));

    const auto lines = LogLines(working);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("Diagnostics started (LOCAL time): ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("UTC time: ", 0), 0u);
    // The header ends at this separator line, which is followed by a lone ":" line and then the
    // diagnostics.
    const auto sep = std::find(lines.begin(), lines.end(), ":-------------------------");
    ASSERT_NE(sep, lines.end());
    ASSERT_LT(sep + 4, lines.end() + 1);
    EXPECT_EQ(*(sep + 1), ":");
    auto stamped = [](const std::string& line, const std::string& text)
    {
        // A stamped line is "[hh:mm:ss] " (11 characters) then the text, with ':' at 3 and 6 and
        // "] " at 9.
        return line.size() == 11 + text.size() && line[0] == '[' && line[3] == ':' &&
               line[6] == ':' && line.substr(9) == "] " + text;
    };
    // "x\n\n" gives a single stamped "x": the trailing line ends produce no empty lines.
    EXPECT_TRUE(stamped(*(sep + 2), "x")) << *(sep + 2);
    EXPECT_TRUE(stamped(*(sep + 3), "a")) << *(sep + 3);
    // The second line of "a\nb" is written without a stamp.
    EXPECT_EQ(*(sep + 4), "b");
    EXPECT_EQ(sep + 5, lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PathLocation::LOCATION_FILE_MODULE=" + module.string()),
              lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("::HostName=", 0) == 0; }),
              lines.end());

    struct stat st;
    ASSERT_EQ(stat(DiagnosticsFolder().c_str(), &st), 0);
    // The folder is 0700 and the log 0600, both owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(working.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DiagnosticsTest, CleanStopLeavesOnlyTheFinalLog)
{
    StartDiagnostics();
    OutputDiagnostic("one");
    StopDiagnostics();
    // After a clean stop the working log has become xeb.log, and nothing else is in the folder.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"xeb.log"});
    const auto lines = LogLines(DiagnosticsFolder() / "xeb.log");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("] one"), std::string::npos);
    // After the stop nothing more reaches a file, and the folder listing stays the same.
    OutputDiagnostic("after stop"); // console only
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"xeb.log"});
}

TEST_F(DiagnosticsTest, NewBootRemovesOnlyTheOldBootsWorkingLogs)
{
    const fs::path d = DiagnosticsFolder();
    fs::create_directories(d);
    fs::permissions(d, fs::perms::owner_all, fs::perm_options::replace);
    // Only working logs of this program from boot A count as old, whatever their case. Other
    // boots, final logs, siblings' files and names that do not fit the pattern are kept.
    const std::vector<std::string> planted = {
        "xeb.20231114221320_20231114230000_11.log",       // boot A: removed after boot B
        "XEB.20231114221320_20231114230001_12.LOG",       // boot A, other case: removed
        "xeb.20231116020000_20231116030000_13.log",       // boot B: kept
        "xeb.log",                                        // final log: kept
        "xeb-batch.log",                                  // a sibling program's final log: kept
        "xeb-batch.20231114221320_20231114230000_14.log", // a sibling's working log: kept
        "xeb.20231114221320_notes.log",                   // not a working log: kept
        "xebby.log"};
    for (const auto& n : planted)
        WriteAll(d / n, "x\n");
    // A matching name outside the diagnostics folder must be left alone.
    WriteAll(root / "cache" / "xeb.20231114221320_20231114230000_15.log", "outside\n");

    SetBoot(kBootB);
    StartDiagnostics();
    // Indices 2 to 7 are the planted names expected to survive.
    std::vector<std::string> expected = {planted[2], planted[3], planted[4],
                                         planted[5], planted[6], planted[7]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
    EXPECT_TRUE(fs::exists(root / "cache" / "xeb.20231114221320_20231114230000_15.log"));
}

TEST_F(DiagnosticsTest, UnknownBootTimeDegradesQuietly)
{
    const fs::path d = DiagnosticsFolder();
    fs::create_directories(d);
    fs::permissions(d, fs::perms::owner_all, fs::perm_options::replace);
    WriteAll(d / "xeb.20231114221320_20231114230000_11.log", "x\n");
    // With no boot time the stamp is empty, the old log is kept because no boot can be compared,
    // and the working log uses fourteen zeros in place of the stamp.
    SetBoot(std::nullopt);
    EXPECT_EQ(GetBootTimeStamp(), "");
    EXPECT_NO_THROW(StartDiagnostics());
    EXPECT_NO_THROW(OutputDiagnostic("still works"));
    EXPECT_TRUE(fs::exists(d / "xeb.20231114221320_20231114230000_11.log"));
    EXPECT_NE(GetLocation(LOCATION_FILE_WORKINGLOG).find("xeb.00000000000000_"), std::string::npos);
    EXPECT_TRUE(fs::exists(GetLocation(LOCATION_FILE_WORKINGLOG)));
}

TEST_F(DiagnosticsTest, PlantedSymlinksAreNotFollowed)
{
    const fs::path victim = root / "victim.txt";
    WriteAll(victim, "precious\n");
    StartDiagnostics();
    const std::string working = GetLocation(LOCATION_FILE_WORKINGLOG);
    fs::create_directories(DiagnosticsFolder());
    // A link to the victim file is planted at the working log's path after the name is known.
    fs::create_symlink(victim, working);
    const auto start = std::chrono::steady_clock::now();
    OutputDiagnostic("x");
    // Writing must neither hang nor block on the planted link.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(ReadAll(victim), "precious\n");
}

TEST_F(DiagnosticsTest, ASymlinkedDiagnosticsFolderIsRefused)
{
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere, DiagnosticsFolder());
    StartDiagnostics();
    OutputDiagnostic("x");
    StopDiagnostics();
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(DiagnosticsTest, NoTemporaryFolderMeansNoLogFiles)
{
    // XDG_CACHE_HOME points at a plain file, so no temporary folder can be found.
    WriteAll(root / "cache-file", "x");
    setenv("XDG_CACHE_HOME", (root / "cache-file").c_str(), 1);
    const fs::path cwd = fs::current_path();
    fs::create_directories(root / "cwd");
    // The current folder is switched to an empty one to show that logs never fall back to it.
    fs::current_path(root / "cwd");
    StartDiagnostics();
    OutputDiagnostic("x");
    StopDiagnostics();
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(root / "cwd"));
    // The console still gets the line.
    EXPECT_NE(console.find("] x"), std::string::npos);
}

// On the console each diagnostic is a line of its own, however its text ended.
TEST_F(DiagnosticsTest, ConsoleLinesEndWithOneLineEnd)
{
    StartDiagnostics();
    console.clear();
    OutputDiagnostic("first");
    OutputDiagnostic("second\r\n");
    EXPECT_NE(console.find("] first\n["), std::string::npos) << console;
    // "] second\n" is 9 characters: the trailing "\r\n" became one "\n".
    EXPECT_EQ(console.substr(console.size() - 9), "] second\n") << console;
}

TEST_F(DiagnosticsTest, FormattedOutputIsSkippedWhenOff)
{
    // Before StartDiagnostics, formatted output reaches neither the log nor the console.
    OutputDiagnosticF("%s", "invisible");
    EXPECT_TRUE(console.empty());
    StartDiagnostics();
    OutputDiagnosticF("n=%d %s", 3, "z");
    EXPECT_NE(console.find("] n=3 z"), std::string::npos);
}

TEST(ProcessorLine, EmptyWhenAFactIsMissing)
{
    const std::string full = "vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
                             "model name\t: X\nstepping\t: 7\ncpu MHz\t\t: 2999.998\n";
    // The MHz value 2999.998 is cut to 2999, and "x86_64" is added by the description rather than
    // taken from the input.
    EXPECT_EQ(ProcessorDescriptionFrom(full),
              "Hardware::id= 2999 MHz, GenuineIntel, x86_64 Family 6 Model 85 Stepping 7");
    std::string noMhz = full.substr(0, full.find("cpu MHz"));
    // Without the "cpu MHz" line the whole description is empty.
    EXPECT_EQ(ProcessorDescriptionFrom(noMhz), "");
}

TEST_F(DiagnosticsTest, HeaderTimeZoneLinesWithoutDaylightSaving)
{
    const char* saved = std::getenv("TZ");
    const std::string savedValue = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    const auto lines = GetDiagnosticsHeader();
    // TZ is restored or removed and tzset is called again, so later tests see the original zone.
    saved ? setenv("TZ", savedValue.c_str(), 1) : unsetenv("TZ");
    tzset();
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Timezone name: UTC no DST");
    EXPECT_EQ(lines[3], "Standard bias: 0.0 (0)");
}

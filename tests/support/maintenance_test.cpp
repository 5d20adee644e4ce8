/*
 * Tests the library's start-up and shutdown through InitialiseLibrary and UninitialiseLibrary, and
 * which diagnostics each start turns on. Each case runs on the SupportTest fixture, which provides
 * the module path, a temporary root, the captured console text and the list of shown assertion
 * reports. Per-user switches are written under kSwitchKey before InitialiseLibrary is called,
 * because that call reads them during start-up. The call's return value reports the AssertStartup
 * switch, which is separate from whether assertions end up enabled.
 */
#include "SupportFixture.h"

#include "support/Check.h"
#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"

using namespace Zarn;
using MaintenanceTest = SupportTest;

namespace
{
const char* const kSwitchKey = "Software\\Vexal Ltd.\\Xeb";
}

TEST_F(MaintenanceTest, PlainStartHasNoDiagnostics)
{
    // With no switch written, the call returns false and only the mini dumper is installed. Output
    // still creates no log file and writes nothing to the console.
    EXPECT_FALSE(InitialiseLibrary("Xeb", GetProgramModuleHandle(), true, true));
    EXPECT_TRUE(IsLibraryInitialised());
    EXPECT_TRUE(CMiniDumper::IsInstalled());
    EXPECT_FALSE(AreAssertionsEnabled());
    EXPECT_FALSE(IsConsoleOutputOn());
    EXPECT_FALSE(IsLogFileOutputOn());
    EXPECT_TRUE(AreLogsFinalised());
    OutputDiagnostic("nothing");
    EXPECT_FALSE(fs::exists(DiagnosticsFolder() / "xeb.log"));
    EXPECT_TRUE(console.empty());

    // Uninitialising removes the dump handler and sets the application name back to empty.
    UninitialiseLibrary();
    EXPECT_FALSE(CMiniDumper::IsInstalled());
    EXPECT_EQ(GetApplicationName(), "");
}

TEST_F(MaintenanceTest, AssertStartupSwitchTable)
{
    struct Case
    {
        const char* name;
        int kind; // 0 missing, 1 DWORD, 2 string
        std::uint32_t value;
        bool on;
    };
    for (const Case& c : {Case{"missing", 0, 0, false}, Case{"dword 1", 1, 1, true},
                          Case{"dword 2", 1, 2, false}, Case{"string 1", 2, 1, false}})
    {
        // Each case starts from a reset library and a deleted per-user config folder, so a switch
        // written by an earlier case cannot reach the next one.
        Testing::ResetLibrary();
        Testing::SetModuleFile(module.string());
        fs::remove_all(root / "config" / "Vexal");
        // Only a DWORD of exactly 1 turns assertions on. A DWORD of 2 and the string "1" both
        // leave them off, as the on column shows.
        if (c.kind == 1)
            WriteUserDword(kSwitchKey, "AssertStartup", c.value);
        else if (c.kind == 2)
            WriteUserString(kSwitchKey, "AssertStartup", "1");
        EXPECT_EQ(InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true), c.on) << c.name;
        EXPECT_EQ(AreAssertionsEnabled(), c.on) << c.name;
        // The assert switch on its own never starts log file output.
        EXPECT_FALSE(IsLogFileOutputOn()) << c.name;
        UninitialiseLibrary();
    }
}

TEST_F(MaintenanceTest, DebugStartupStartsDiagnosticsButReturnsTheAssertSwitch)
{
    // DebugStartup turns on assertions, console output and the log file. InitialiseLibrary still
    // returns false because AssertStartup is unset.
    WriteUserDword(kSwitchKey, "DebugStartup", 1);
    EXPECT_FALSE(InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true));
    EXPECT_TRUE(AreAssertionsEnabled());
    EXPECT_TRUE(IsConsoleOutputOn());
    EXPECT_TRUE(IsLogFileOutputOn());
    OutputDiagnostic("hello");
    EXPECT_NE(console.find("] hello"), std::string::npos);
    UninitialiseLibrary();
    // Shutdown closes the log file but leaves the file itself in the diagnostics folder.
    EXPECT_FALSE(IsLogFileOutputOn());
    EXPECT_TRUE(IsConsoleOutputOn()); // stays on, as checks do
    EXPECT_TRUE(AreAssertionsEnabled());
    EXPECT_TRUE(fs::exists(DiagnosticsFolder() / "xeb.log"));
}

TEST_F(MaintenanceTest, PrereleaseBuildStartsDiagnostics)
{
    // Version text with flags 0x2 under mask 0x3F marks the module as prerelease, and that alone
    // starts log file output.
    WriteAll(module, VersionText("1.2.3.4", "Xeb", "0x2", "0x3F"));
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true);
    EXPECT_TRUE(IsLogFileOutputOn());
}

TEST_F(MaintenanceTest, SecondInitialiseOnlyReports)
{
    // With assertions on, the second call reports both the repeated initialisation and the empty
    // name. The name from the first call is kept.
    EnableAssertions();
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), true, true);
    InitialiseLibrary("", GetProgramModuleHandle(), true, true);
    EXPECT_EQ(CountReports(shown, "!G_bLibraryInitialised"), 1);
    EXPECT_EQ(CountReports(shown, "!CString(sApplicationName).IsEmpty()"), 1);
    EXPECT_EQ(GetApplicationName(), "Xeb");
    UninitialiseLibrary();
    // The handler of the first call was removed, and no second one stayed behind.
    EXPECT_FALSE(CMiniDumper::IsInstalled());
}

TEST_F(MaintenanceTest, AfterUninitialiseModuleQueriesReportAndIdentificationIsRebuilt)
{
    EnableAssertions();
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true);
    // While the library is initialised, asking with another path still returns the first
    // identification.
    auto first = Installation::GetIdentification();
    EXPECT_EQ(first, Installation::GetIdentification("/other/path"));
    UninitialiseLibrary();
    EXPECT_EQ(GetApplicationName(), "");
    // Clearing shown here makes the count below cover only the module query made after shutdown.
    shown.clear();
    EXPECT_EQ(GetCurrentModule(), nullptr);
    EXPECT_EQ(CountReports(shown, "G_bLibraryInitialised"), 1);
    // After shutdown, a new identification is built rather than the earlier one being returned.
    EXPECT_NE(first, Installation::GetIdentification());
}

TEST_F(MaintenanceTest, ChecksAlwaysActEvenWhenOff)
{
    // The checked expression is evaluated whether or not assertions are on, and only the report
    // depends on them. act() therefore runs once per check: actions goes from 0 to 1 to 2, and
    // only the second check is reported.
    int actions = 0;
    auto act = [&actions] { return ++actions > 100; };
    ZARN_CHECK(act());
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(shown.empty());
    EnableAssertions();
    ZARN_CHECK(act());
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(CountReports(shown, "act()"), 1);
}

TEST(DebuggerTest, TracerPidIsReadFromStatusText)
{
    // TracerPidFromStatus takes the number from the TracerPid line of status text. Empty text
    // gives 0.
    EXPECT_EQ(TracerPidFromStatus("Name:\tx\nTracerPid:\t0\n"), 0);
    EXPECT_EQ(TracerPidFromStatus("Name:\tx\nTracerPid:\t4242\nUid:\t0\n"), 4242);
    EXPECT_EQ(TracerPidFromStatus(""), 0);
    EXPECT_FALSE(IsDebuggerAttached());
}

TEST_F(MaintenanceTest, WithoutFinalisingEveryLogIsKept)
{
    // The boot time source is pinned to a fixed value, so the run does not depend on the host's
    // real boot time.
    Testing::SetBootTimeSource([] { return std::optional<std::time_t>(1700100000); });
    fs::create_directories(DiagnosticsFolder());
    fs::permissions(DiagnosticsFolder(), fs::perms::owner_all, fs::perm_options::replace);
    const fs::path earlier = DiagnosticsFolder() / "xeb.20231114221320_20231114230000_11.log";
    WriteAll(earlier, "x\n");
    WriteUserDword(kSwitchKey, "DebugStartup", 1);
    // The final false skips finalising. The earlier log and the working log both survive shutdown,
    // and no plain log is produced.
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, false);
    OutputDiagnostic("kept");
    // The working log's path is taken while the library is still initialised and checked after
    // shutdown.
    const std::string working = GetLocation(LOCATION_FILE_WORKINGLOG);
    UninitialiseLibrary();
    EXPECT_TRUE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(working));
    EXPECT_FALSE(fs::exists(DiagnosticsFolder() / "xeb.log"));
}

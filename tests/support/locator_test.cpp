/*
 * Checks GetLocation's mapping of location ids to folders and files under the fixture's root and
 * program folder. Folder results end in "/" and file results do not. Further tests cover the
 * documents folder from user-dirs.dirs and a program placed in a Components folder. They also
 * cover the TEMP, TMP and cache order for the temporary folder, and empty results with reports for
 * unknown ids. Finally they check directory redirections, which are cached and ignored when
 * missing or relative, and the order of the domain settings search.
 */
#include "SupportFixture.h"

#include "support/BaseUtil.h"
#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/Prerelease.h"
#include "support/SupportFileLocator.h"

using namespace Zarn;
using LocatorTest = SupportTest;

TEST_F(LocatorTest, FoldersFollowTheTable)
{
    const std::string r = root.string();
    struct Case
    {
        int id;
        std::string path;
    };
    const Case cases[] = {
        {LOCATION_FILE_MODULE, module.string()},
        {LOCATION_DIR_PROGRAM, program.string() + "/"},
        {LOCATION_DIR_INSTALLATION, program.string() + "/"},
        {LOCATION_DIR_HELPDOCS, program.string() + "/HelpDocs/"},
        {LOCATION_FILE_HELP, program.string() + "/HelpDocs/Lorvane.hlp"},
        {LOCATION_FILE_STANDARDSETTINGS, program.string() + "/support/StandardSettings.txt"},
        {LOCATION_DIR_TEMP, r + "/cache/"},
        {LOCATION_DIR_USERAPPDATA, r + "/data/"},
        {LOCATION_DIR_USERLOCALAPPDATA, r + "/state/"},
        {LOCATION_DIR_USERVEXALDATA, r + "/data/Vexal/"},
        {LOCATION_DIR_USERLOCALVEXALDATA, r + "/state/Vexal/"},
        {LOCATION_DIR_USERLORVANEDATA, r + "/data/Lorvane/"},
        {LOCATION_DIR_COMMONVEXALFILES, "/opt/Vexal/"},
        {LOCATION_DIR_COMMONVEXALFILES64, "/opt/Vexal/"},
        {LOCATION_DIR_COMMONVEXALFILESX86, "/opt/Vexal/"},
        {LOCATION_DIR_WINDOWS, "/"},
        {LOCATION_DIR_SYSTEM, "/usr/bin/"},
        {LOCATION_DIR_COMMONFILES, "/opt/"},
        {LOCATION_DIR_PROGRAMFILES, "/opt/"},
        {LOCATION_DIR_COMMONAPPDATA, "/var/opt/"},
        {LOCATION_DIR_COMMONVEXALDATA, "/var/opt/Vexal/"},
        {LOCATION_DIR_PERSONAL, r + "/home/"},
        {LOCATION_FILE_FINALLOG, r + "/cache/Vexal Diagnostics/xeb.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLocation(c.id), c.path) << c.id;
    // The working log's name is not fixed, so only its pattern is checked; LOCATION_FILE_LOG gives
    // the same path.
    EXPECT_TRUE(IsWorkingLogName(Util::GetFileName(GetLocation(LOCATION_FILE_WORKINGLOG)), "xeb"));
    EXPECT_EQ(GetLocation(LOCATION_FILE_LOG), GetLocation(LOCATION_FILE_WORKINGLOG));
}

TEST_F(LocatorTest, DocumentsFolderComesFromUserDirs)
{
    // "$HOME" in the documents entry is expanded to the fixture's home folder.
    WriteAll(root / "config" / "user-dirs.dirs", "# x\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(GetLocation(LOCATION_DIR_PERSONAL), (root / "home" / "Dokumente").string() + "/");
}

TEST_F(LocatorTest, ComponentsFolderBelongsToTheInstallation)
{
    const fs::path components = root / "inst" / "Components";
    // With the module inside a folder named Components, the program folder is Components and the
    // installation is its parent.
    Testing::SetModuleFile((components / "xeb").string());
    WriteAll(components / "xeb", "x");
    EXPECT_EQ(GetLocation(LOCATION_DIR_PROGRAM), components.string() + "/");
    EXPECT_EQ(GetLocation(LOCATION_DIR_INSTALLATION), (root / "inst").string() + "/");
}

TEST_F(LocatorTest, TemporaryFolderFollowsTempThenTmpThenCache)
{
    const fs::path tmp = root / "tmp-folder";
    fs::create_directories(tmp);
    // A TEMP that does not exist is skipped in favour of TMP.
    setenv("TEMP", (root / "no-such-folder").c_str(), 1); // not writable: missing
    setenv("TMP", tmp.c_str(), 1);
    EXPECT_EQ(GetLocation(LOCATION_DIR_TEMP), tmp.string() + "/");
    setenv("TEMP", tmp.c_str(), 1);
    unsetenv("TMP");
    EXPECT_EQ(FindTempFolder(), tmp.string() + "/");
    unsetenv("TEMP");
    EXPECT_EQ(FindTempFolder(), (root / "cache").string() + "/");
    // A relative TEMP is ignored just like a missing one, so the cache folder is used.
    setenv("TEMP", "relative/folder", 1); // never relative to the current folder
    EXPECT_EQ(FindTempFolder(), (root / "cache").string() + "/");
}

TEST_F(LocatorTest, NoTemporaryFolderMeansNoDiagnosticsFolder)
{
    WriteAll(root / "cache-file", "x");
    setenv("XDG_CACHE_HOME", (root / "cache-file").c_str(), 1);
    // HOME is pointed at the same file too, so no fallback folder under it can be found either.
    setenv("HOME", (root / "cache-file").c_str(), 1);
    EXPECT_EQ(GetLocation(LOCATION_DIR_TEMP), "");
    EXPECT_EQ(GetDiagnosticsFolder(), "");
    EXPECT_EQ(GetLocation(LOCATION_FILE_WORKINGLOG), "");
}

TEST_F(LocatorTest, UnknownIdsGiveNothingAndReport)
{
    EnableAssertions();
    struct Case
    {
        int id;
        int reports;
    };
    // Each id gives an empty path and the given number of reports. shown is cleared every round,
    // so the final count covers only id -1, whose one report has the expression "false".
    for (const Case& c : {Case{0, 2}, Case{21, 2}, Case{29, 1}, Case{-1, 1}})
    {
        shown.clear();
        EXPECT_EQ(GetLocation(c.id), "") << c.id;
        EXPECT_EQ(static_cast<int>(shown.size()), c.reports) << c.id;
    }
    EXPECT_EQ(CountReports(shown, "false"), 1);
}

TEST_F(LocatorTest, HelpDocsRedirection)
{
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true);
    const fs::path docs = root / "Docs";
    fs::create_directories(docs);
    // The HelpDocs redirection names an existing absolute folder, so both the folder and the help
    // file move there.
    WriteMachine("Software\\Vexal Ltd.\\Xeb\\Directory Redirections", "HelpDocs", docs.string());
    EXPECT_EQ(GetLocation(LOCATION_DIR_HELPDOCS), docs.string() + "/");
    EXPECT_EQ(GetLocation(LOCATION_FILE_HELP), (docs / "Lorvane.hlp").string());

    auto redirections = Support::File::GetRedirections();
    const unsigned long reads = redirections->GetReadCount();
    EXPECT_EQ(redirections->Resolve("helpdocs"), docs.string() + "/");
    // An unchanged read count shows the lower-case name was served from the cached entry.
    EXPECT_EQ(redirections->GetReadCount(), reads); // one cached entry, ignoring case
}

TEST_F(LocatorTest, RedirectionToAMissingOrRelativeFolderIsIgnored)
{
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true);
    WriteMachine("Software\\Vexal Ltd.\\Xeb\\Directory Redirections", "HelpDocs",
                 (root / "gone").string());
    WriteMachine("Software\\Vexal Ltd.\\Xeb\\Directory Redirections", "support", "relative");
    // A redirection to a missing folder or a relative path is ignored, and the defaults stay.
    EXPECT_EQ(GetLocation(LOCATION_DIR_HELPDOCS), program.string() + "/HelpDocs/");
    EXPECT_EQ(GetLocation(LOCATION_FILE_STANDARDSETTINGS),
              program.string() + "/support/StandardSettings.txt");
}

TEST_F(LocatorTest, DomainSettingsSearch)
{
    // None exists: the last candidate, two folders above the installation.
    EXPECT_EQ(GetLocation(LOCATION_DIR_DOMAINSETTINGS), (root / "DomainSettings").string() + "/");
    // Once this candidate exists it is chosen ahead of the last one.
    fs::create_directories(root / "inst" / "DomainSettings");
    EXPECT_EQ(GetLocation(LOCATION_FILE_DOMAINSETTINGS),
              (root / "inst" / "DomainSettings" / "DomainSettings.txt").string());

    // The remote-configurable value comes first.
    const fs::path remote = root / "remote";
    fs::create_directories(remote);
    WriteMachine("Software\\Vexal\\Xeb\\Remote Configurable", "Domain Settings", remote.string());
    WriteMachine("Software\\Vexal\\Xeb\\Remote Configurable\\Stamps", "Domain Settings", "1");
    // Initialising again after writing the settings makes them take effect, and diagnostics are
    // started so the search is logged.
    InitialiseLibrary("Xeb", GetProgramModuleHandle(), false, true);
    StartDiagnostics();
    console.clear();
    EXPECT_EQ(FindDomainSettingsFolder(), remote.string());
    // The log shows the remote folder as candidate 0, found.
    EXPECT_NE(
        console.find("Testing for DomainSettings: 0: \"" + remote.string() + "\", bFound = 1"),
        std::string::npos)
        << console;
}

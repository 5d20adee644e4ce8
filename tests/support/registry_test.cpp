/*
 * Tests the registry emulation in Zarn::Registry, which keeps Windows-style keys and typed values
 * in user and machine store files that wxFileConfig can also edit. Keys are opened with OpenKey,
 * written with the Set calls and read back with the Query calls or ReadString. The tests cover
 * value typing, case-insensitive key paths, the store file's mode, damaged and oversized stores,
 * concurrent writers, and the stamp-driven copy of remote configurable values from the machine
 * store to the user store.
 */
#include "SupportFixture.h"

#include "support/Maintenance.h"
#include "support/Registry.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/fileconf.h>

namespace R = Zarn::Registry;

using RegistryTest = SupportTest;

TEST_F(RegistryTest, ValuesKeepTheirTypes)
{
    const std::string key = "Software\\Vexal Ltd.\\Xeb";
    {
        // The writing key lives only inside this block, so it is closed before the key is reopened
        // read-only below.
        R::Key k;
        ASSERT_TRUE(R::OpenKey(R::HKEY_CURRENT_USER, key, k, true));
        ASSERT_TRUE(R::SetDWORD(k, "One", 1));
        ASSERT_TRUE(R::SetDWORD(k, "Two", 2));
        ASSERT_TRUE(R::SetString(k, "DigitOne", "1"));
        ASSERT_TRUE(R::SetString(k, "Path", "$HOME/x", R::ValueType::ExpandString));
        ASSERT_TRUE(R::SetString(k, "Tricky", "dword:00000001"));
        ASSERT_TRUE(R::SetString(k, "Quoted", " a \"b\" \\ c\td "));
        ASSERT_TRUE(R::SetMultiString(k, "List", {"a", "b,\"c\"", "", "d"}));
    }
    R::Key k;
    // A path with different case opens the same key, so key names are matched without regard to
    // case.
    ASSERT_TRUE(R::OpenKey(R::HKEY_CURRENT_USER, "software\\VEXAL LTD.\\xeb", k, false));

    struct BoolCase
    {
        const char* name;
        bool readable;
        bool value;
    };
    // QueryBool reads only DWORD values, and value names also match case-insensitively, so "two"
    // finds Two and DWORD 2 reads as false. The string "1", the DWORD-looking string and a missing
    // name all fail to read.
    for (const BoolCase& c : {BoolCase{"One", true, true}, BoolCase{"two", true, false},
                              BoolCase{"DigitOne", false, false}, BoolCase{"Missing", false, false},
                              BoolCase{"Tricky", false, false}})
    {
        bool value = false;
        EXPECT_EQ(R::QueryBool(k, c.name, value), c.readable) << c.name;
        if (c.readable)
        {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
    std::string text;
    EXPECT_TRUE(R::QueryString(k, "Path", text));
    EXPECT_EQ(text, "$HOME/x"); // never expanded
    EXPECT_TRUE(R::QueryString(k, "Tricky", text));
    EXPECT_EQ(text, "dword:00000001");
    EXPECT_TRUE(R::QueryString(k, "Quoted", text));
    EXPECT_EQ(text, " a \"b\" \\ c\td ");
    // QueryString fails on a DWORD value instead of converting it.
    EXPECT_FALSE(R::QueryString(k, "One", text));

    // QueryMultiString appends to the vector instead of replacing it, and "d" after the empty
    // entry is never reached. A plain string value makes it fail.
    std::vector<std::string> list{"before"};
    EXPECT_TRUE(R::QueryMultiString(k, "List", list));
    EXPECT_EQ(list, (std::vector<std::string>{"before", "a", "b,\"c\""})); // ends at the empty one
    EXPECT_FALSE(R::QueryMultiString(k, "Path", list));
}

TEST_F(RegistryTest, MissingKeysDoNotOpenAndTheMachineStoreIsNeverWritten)
{
    R::Key k;
    // A missing key does not open for reading. Even a write-open on the machine store fails, and
    // no machine store file is created.
    EXPECT_FALSE(R::OpenKey(R::HKEY_CURRENT_USER, "Software\\Nothing", k, false));
    EXPECT_FALSE(R::OpenKey(R::HKEY_LOCAL_MACHINE, "Software\\Nothing", k, true));
    std::string text;
    EXPECT_FALSE(R::ReadString(R::HKEY_LOCAL_MACHINE, "Software\\Nothing", "x", text));
    EXPECT_FALSE(fs::exists(root / "etc" / "Vexal" / "registry.conf"));
}

TEST_F(RegistryTest, UserStoreIsPrivateAndKeepsOtherWritersValues)
{
    // stale is opened before another key writes B. Saving z through stale must merge with the
    // store on disk rather than write back an older snapshot, otherwise y would be lost.
    WriteUserString("Software\\A", "x", "1");
    R::Key stale;
    ASSERT_TRUE(R::OpenKey(R::HKEY_CURRENT_USER, "Software\\A", stale, true));
    WriteUserString("Software\\B", "y", "2"); // written meanwhile through another key
    ASSERT_TRUE(R::SetString(stale, "z", "3"));

    std::string text;
    EXPECT_TRUE(R::ReadString(R::HKEY_CURRENT_USER, "Software\\B", "y", text));
    EXPECT_EQ(text, "2");
    EXPECT_TRUE(R::ReadString(R::HKEY_CURRENT_USER, "Software\\A", "z", text));
    struct stat st;
    // The user store file carries owner read and write only, mode 0600.
    ASSERT_EQ(stat(R::GetUserStorePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, DamagedOrHugeStoresAreReadSafely)
{
    const fs::path store = root / "config" / "Vexal" / "registry.conf";
    std::string noise;
    for (int i = 0; i < 5000; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    // A valid section is followed by arbitrary bytes and malformed section lines. The open may
    // succeed or fail, but it must return.
    WriteAll(store, "[Software/A]\nx=1\n" + noise + "\n[[[\n=\n");
    R::Key k;
    std::string text;
    R::OpenKey(R::HKEY_CURRENT_USER, "Software\\A", k, false); // no crash, either answer

    // A store too large to read whole is neither read nor written over.
    WriteAll(store, std::string(5 * 1024 * 1024, 'a'));
    // Reading, write-opening and EditUserStore all fail on this 5 MiB file. The unchanged size
    // confirms that nothing was saved.
    EXPECT_FALSE(R::ReadString(R::HKEY_CURRENT_USER, "Software\\A", "x", text));
    R::Key writable;
    EXPECT_FALSE(R::OpenKey(R::HKEY_CURRENT_USER, "Software\\A", writable, true));
    EXPECT_FALSE(R::EditUserStore([](wxFileConfig&) {}));
    EXPECT_EQ(fs::file_size(store), 5u * 1024 * 1024);
}

TEST_F(RegistryTest, RemoteConfigurableValuesFollowTheMachineStamp)
{
    const std::string key = "Software\\Vexal\\Xeb\\Remote Configurable";
    const fs::path adminFolder = root / "admin";
    // The machine store holds the value plus a stamp under the Stamps subkey.
    WriteMachine(key, "Domain Settings", adminFolder.string());
    WriteMachine(key + "\\Stamps", "Domain Settings", "stamp-1");

    std::string value;
    // ReadRemoteConfigurable copies the machine value and stamp into the user store when the user
    // stamp differs, then returns the user value. Traced: no user stamp against stamp-1 copies the
    // value; stamp-1 against stamp-1 keeps the user's /users/own; stamp-2 copies again and
    // replaces the edit.
    ASSERT_TRUE(Zarn::ReadRemoteConfigurable("Domain Settings", value, "Xeb"));
    EXPECT_EQ(value, adminFolder.string());
    std::string userStamp;
    EXPECT_TRUE(
        R::ReadString(R::HKEY_CURRENT_USER, key + "\\Stamps", "Domain Settings", userStamp));
    EXPECT_EQ(userStamp, "stamp-1");

    WriteUserString(key, "Domain Settings", "/users/own");
    ASSERT_TRUE(Zarn::ReadRemoteConfigurable("Domain Settings", value, "Xeb"));
    EXPECT_EQ(value, "/users/own"); // the user's edit is kept while the stamp stays

    WriteMachine(key + "\\Stamps", "Domain Settings", "stamp-2");
    ASSERT_TRUE(Zarn::ReadRemoteConfigurable("Domain Settings", value, "Xeb"));
    EXPECT_EQ(value, adminFolder.string()); // a new stamp overwrites
}

TEST_F(RegistryTest, RemoteConfigurableWithoutStampIsNotCopied)
{
    const std::string key = "Software\\Vexal\\Xeb\\Remote Configurable";
    WriteMachine(key, "Other", "machine");
    std::string value;
    // With no machine stamp nothing is copied, so the read fails until the user store has its own
    // value. That value is then returned.
    EXPECT_FALSE(Zarn::ReadRemoteConfigurable("Other", value, "Xeb"));
    WriteUserString(key, "Other", "mine");
    EXPECT_TRUE(Zarn::ReadRemoteConfigurable("Other", value, "Xeb"));
    EXPECT_EQ(value, "mine");
}

TEST_F(RegistryTest, RemoteConfigurableKeyUsesTheApplicationNameWithoutIdentification)
{
    // With no application.ody present, the product part of the key is the application name.
    Zarn::InitialiseLibrary("Xeb", Zarn::GetProgramModuleHandle(), false, true);
    EXPECT_EQ(Zarn::GetRemoteConfigurableKey(), "Software\\Vexal\\Xeb\\Remote Configurable");
    WriteAll(program / "application.ody", VersionText("5.6.7.8", "Xeb Suite"));
    Zarn::UninitialiseLibrary(); // releases the identification
    // After re-initialising, the product name from the new application.ody replaces the
    // application name in the key.
    Zarn::InitialiseLibrary("Xeb", Zarn::GetProgramModuleHandle(), false, true);
    EXPECT_EQ(Zarn::GetRemoteConfigurableKey(), "Software\\Vexal\\Xeb Suite\\Remote Configurable");
}

TEST_F(RegistryTest, DesktopEditsShareTheUserStore)
{
    // Values written through the registry API and through wxFileConfig in EditUserStore land in
    // one file. Backslash key paths correspond to slash-separated config paths, so each route
    // reads the other's values and the earlier DWORD survives the edit.
    WriteUserDword("Software\\Vexal Ltd.\\Xeb", "AssertStartup", 1);
    ASSERT_TRUE(
        R::EditUserStore([](wxFileConfig& config)
                         { config.Write("/Software/Vexal/Xeb/Settings/Recent1", "/m/a.xbw"); }));
    bool on = false;
    R::Key k;
    ASSERT_TRUE(R::OpenKey(R::HKEY_CURRENT_USER, "Software\\Vexal Ltd.\\Xeb", k, false));
    EXPECT_TRUE(R::QueryBool(k, "AssertStartup", on));
    EXPECT_TRUE(on);
    std::string text;
    EXPECT_TRUE(
        R::ReadString(R::HKEY_CURRENT_USER, "Software\\Vexal\\Xeb\\Settings", "Recent1", text));
    EXPECT_EQ(text, "/m/a.xbw");
    // LoadUserStore gives a separate snapshot of the same store, which also sees the edit.
    auto snapshot = R::LoadUserStore();
    EXPECT_EQ(snapshot->Read("/Software/Vexal/Xeb/Settings/Recent1", ""), "/m/a.xbw");
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing)
{
    std::vector<pid_t> children;
    // Three forked children each write 15 distinct DWORDs and reopen the key for every write, so
    // their store updates interleave. All 45 values being present afterwards shows that no child's
    // save overwrote another's.
    for (int c = 0; c < 3; ++c)
    {
        // Flushing stdio before fork stops buffered output from being written once by each
        // process.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0)
        {
            bool ok = true;
            for (int i = 0; i < 15; ++i)
            {
                R::Key k;
                ok = ok && R::OpenKey(R::HKEY_CURRENT_USER, "Software\\Shared", k, true) &&
                     R::SetDWORD(k, "v" + std::to_string(c) + "_" + std::to_string(i), 7);
            }
            // _exit ends the child without running atexit handlers or flushing stdio, which leaves
            // test teardown to the parent.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child exits with 0 only if every open and set call it made succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    R::Key k;
    ASSERT_TRUE(R::OpenKey(R::HKEY_CURRENT_USER, "Software\\Shared", k, false));
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 15; ++i)
        {
            std::uint32_t value = 0;
            EXPECT_TRUE(R::QueryDWORD(k, "v" + std::to_string(c) + "_" + std::to_string(i), value));
            EXPECT_EQ(value, 7u);
        }
}

#include "app/automation/AutoServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(RegisterServer, APlantedLinkOrSpecialFileIsNotWrittenThrough)
{
    std::string pattern = (fs::temp_directory_path() / "xebreg.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    const fs::path file = Xeb::UserServiceFilePath();
    fs::create_directories(file.parent_path());

    std::string error;
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, file);
    const bool foreign = ::geteuid() == 0 && ::lchown(file.c_str(), 65534, 65534) == 0;
    if (foreign)
    {
        EXPECT_FALSE(Xeb::RegisterServer("/usr/bin/xeb", error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(Slurp(victim), "keep");
    }
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(Xeb::RegisterServer("/usr/bin/xeb", error));
    EXPECT_TRUE(fs::is_fifo(file));
    fs::remove(file);
    EXPECT_TRUE(Xeb::RegisterServer("/usr/bin/xeb", error)) << error;
    EXPECT_NE(Slurp(file).find("/usr/bin/xeb"), std::string::npos);

    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}

// Without HOME and XDG_DATA_HOME the file goes into the account's home, never under "/".
TEST(RegisterServer, WithoutHomeTheAccountsHomeFolderIsUsed)
{
    const struct passwd* pw = ::getpwuid(::geteuid());
    if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/') GTEST_SKIP() << "the account has no home";
    const std::string accountHome = pw->pw_dir;
    std::string saved[2];
    const char* names[2] = {"HOME", "XDG_DATA_HOME"};
    bool had[2] = {};
    for (int i = 0; i < 2; ++i)
        if (const char* v = std::getenv(names[i]))
        {
            had[i] = true;
            saved[i] = v;
        }
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const std::string file = Xeb::UserServiceFilePath();
    for (int i = 0; i < 2; ++i)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(file, (fs::path(accountHome) / ".local/share/dbus-1/services" /
                     "com.vexal.xebLib_20_0.XebAuto.service")
                        .string());
}

} // namespace

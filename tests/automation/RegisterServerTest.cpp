#include "app/automation/AutoServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

} // namespace

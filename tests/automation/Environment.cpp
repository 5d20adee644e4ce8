// Working copies and backups of the test documents go to a folder of this test run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

class WorkingFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("xeb_auto_state_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        ::setenv("XDG_STATE_HOME", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WorkingFolderEnvironment);

} // namespace

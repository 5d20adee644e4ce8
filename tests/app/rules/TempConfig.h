/*
 * Gives each test a fresh temporary folder and points XDG_CONFIG_HOME at its "config" subfolder,
 * then restores the earlier value and deletes the folder.
 */
#pragma once
// A private XDG config home for one test.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class TempConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "xeb-app-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of tmpl in place, so tmpl then names the created folder.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_root = tmpl;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_saved = old;
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_saved.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::filesystem::path m_root;
    std::string m_saved;
};

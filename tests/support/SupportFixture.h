#pragma once
// A temporary world for the support library's tests: XDG folders, a program folder with a
// module file that carries a version block, spy hooks, and a library reset around each test.
#include <gtest/gtest.h>

#include "support/Registry.h"
#include "support/Testing.h"
#include "support/UiHooks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

struct ShownMessage
{
    std::string caption;
    std::string text;
};

inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The path of this test program.
inline std::string SelfPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

inline void WriteAll(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string VersionText(const std::string& fileVersion, const std::string& product,
                               const std::string& flags = "0x0", const std::string& mask = "0x3F",
                               const std::string& extraStrings = {})
{
    return "VEXAL-VERSIONINFO 1\n[Fixed]\nFileVersion=" + fileVersion +
           "\nProductVersion=20.1.0.0\nFileFlagsMask=" + mask + "\nFileFlags=" + flags +
           "\n[Strings]\nCompanyName=Vexal Ltd.\nProductName=" + product +
           "\nProductVersion=20.1\n" + extraStrings;
}

class SupportTest : public ::testing::Test
{
protected:
    fs::path root;
    fs::path program; // the program folder
    fs::path module;  // the module file
    std::vector<ShownMessage> shown;
    std::string console;

    void SetUp() override
    {
        char pattern[] = "/tmp/zarn-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* d : {"home", "config", "etc", "cache", "data", "state"})
            fs::create_directories(root / d);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "etc").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        unsetenv("TEMP");
        unsetenv("TMP");
        program = root / "inst" / "bin";
        module = program / "xeb";
        WriteAll(module, VersionText("1.2.3.4", "Xeb"));
        Zarn::Testing::ResetLibrary();
        Zarn::Testing::SetModuleFile(module.string());
        InstallSpies();
    }

    void TearDown() override
    {
        Zarn::Testing::ResetLibrary();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void InstallSpies()
    {
        Zarn::UiHooks hooks;
        hooks.messageBox =
            [this](const std::string& caption, const std::string& text, Zarn::MessageKind kind)
        {
            shown.push_back({caption, text});
            return kind == Zarn::MessageKind::YesNoQuestion ? Zarn::MessageAnswer::No
                                                            : Zarn::MessageAnswer::Ok;
        };
        hooks.consoleWrite = [this](const std::string& text) { console += text; };
        Zarn::SetUiHooks(hooks);
    }

    fs::path DiagnosticsFolder() const { return root / "cache" / "Vexal Diagnostics"; }

    // Writes a value into the machine store (read only for the library).
    void WriteMachine(const std::string& key, const std::string& name, const std::string& value)
    {
        WriteStore(root / "etc", key, name, value);
    }

    void WriteUserString(const std::string& key, const std::string& name, const std::string& value)
    {
        WriteStore(root / "config", key, name, value);
    }

    void WriteUserDword(const std::string& key, const std::string& name, std::uint32_t value)
    {
        namespace R = Zarn::Registry;
        R::Key k;
        ASSERT_TRUE(R::OpenKey(R::HKEY_CURRENT_USER, key, k, true));
        ASSERT_TRUE(R::SetDWORD(k, name, value));
    }

private:
    void WriteStore(const fs::path& base, const std::string& key, const std::string& name,
                    const std::string& value)
    {
        namespace R = Zarn::Registry;
        const std::string saved = std::getenv("XDG_CONFIG_HOME");
        setenv("XDG_CONFIG_HOME", base.c_str(), 1);
        R::Key k;
        const bool opened = R::OpenKey(R::HKEY_CURRENT_USER, key, k, true);
        const bool written = opened && R::SetString(k, name, value);
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        ASSERT_TRUE(written) << key << " " << name;
    }
};

// Counts the shown assertion reports whose text names the expression.
inline int CountReports(const std::vector<ShownMessage>& shown, const std::string& expression)
{
    int n = 0;
    for (const auto& m : shown)
        if (m.text.find("Assertion : <" + expression + ">") != std::string::npos) ++n;
    return n;
}

// The desktop entry, the model file type and the icons: where they go, what they say,
// and that removing them leaves nothing behind.
#include "app/core/DesktopIntegration.h"
#include "app/core/Icons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace Xeb;

// An absolute XDG folder wins for root and for users alike; root without one gets
// /usr/local/share; a relative or empty XDG value falls back to home plus .local/share; with
// neither set there is no folder.
TEST(DesktopIntegration, DataFolder)
{
    struct Case
    {
        bool root;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {false, "/x/data", "/home/u", "/x/data"},
        {true, "/x/data", "/root", "/x/data"},
        {true, nullptr, "/root", "/usr/local/share"},
        {false, "relative/data", "/home/u", "/home/u/.local/share"},
        {false, "", "/home/u", "/home/u/.local/share"},
        {false, nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopDataFolder(c.root, c.xdg, c.home), c.folder)
            << c.root << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}

TEST(DesktopIntegration, ExecLineQuotesTheProgramPath)
{
    // Worked quoting: in the Exec line, a quote becomes \\", a dollar \\$, a percent %% and a
    // backslash four backslashes, and the whole path is wrapped in quotes before %f.
    const std::string entry = DesktopEntryText("/opt/my piles/x\"y$z%\\bin/xeb");
    EXPECT_NE(entry.find("Exec=\"/opt/my piles/x\\\\\"y\\\\$z%%\\\\\\\\bin/xeb\" %f\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("MimeType=application/x-xeb-model;\n"), std::string::npos);
    EXPECT_NE(MimePackageText().find("<glob pattern=\"*.xbw\"/>"), std::string::npos);
}

TEST(DesktopIntegration, InstallThenRemove)
{
    const fs::path data = fs::temp_directory_path() / ("xeb-desk-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::string error;
    // Starts from a removed folder, so each file checked below must have been written by this
    // install.
    ASSERT_TRUE(InstallDesktopIntegration("/usr/bin/xeb", data.string(), error)) << error;
    for (const auto& f : DesktopIntegrationFiles())
    {
        ASSERT_TRUE(fs::is_regular_file(data / f)) << f;
        std::ifstream in(data / f);
        std::stringstream text;
        text << in.rdbuf();
        // Icons must also begin with an svg tag, not just exist.
        if (f.ends_with(".svg"))
        {
            EXPECT_EQ(text.str().rfind("<svg", 0), 0u) << f;
        }
    }
    ASSERT_TRUE(RemoveDesktopIntegration(data.string(), error)) << error;
    // Nothing is left of ours, nor caches generated for it alone.
    for (const auto& e : fs::recursive_directory_iterator(data))
        EXPECT_FALSE(e.is_regular_file()) << e.path();
    // Removing twice still succeeds when nothing is left to remove.
    EXPECT_TRUE(RemoveDesktopIntegration(data.string(), error)) << error; // again: nothing to do

    // A data folder that cannot be written: an error, and nothing half-written.
    EXPECT_FALSE(InstallDesktopIntegration("/usr/bin/xeb", "", error));
    // A regular file where the data folder should be, so install must fail and say it cannot
    // write.
    std::ofstream(data / "file") << "x";
    EXPECT_FALSE(InstallDesktopIntegration("/usr/bin/xeb", (data / "file").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    fs::remove_all(data);
}

TEST(DesktopIntegration, EveryIconIsAnSvg)
{
    ASSERT_FALSE(EmbeddedIcons().empty());
    for (const auto& icon : EmbeddedIcons())
        EXPECT_EQ(std::string(icon.svg).rfind("<svg", 0), 0u) << icon.name;
    // Lookup by name gives null for an unknown icon rather than some default.
    EXPECT_NE(IconSvg("xeb"), nullptr);
    EXPECT_EQ(IconSvg("no such icon"), nullptr);
}

/*
 * Installs the program into an XDG data folder and removes it again. DesktopDataFolder picks the
 * folder, and DesktopEntryText and MimePackageText build the entry and the MIME package.
 * InstallDesktopIntegration writes these and the two embedded icons at the paths from
 * DesktopIntegrationFiles, and only then runs update-mime-database and update-desktop-database
 * through RunQuietly. RemoveDesktopIntegration deletes the same four paths. It then either
 * refreshes each cache, or deletes the generated cache data when no package or entry is left in
 * that folder.
 */
#include "app/core/DesktopIntegration.h"

#include "app/core/AtomicFile.h"
#include "app/core/Icons.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

extern char** environ;

namespace Xeb
{

namespace fs = std::filesystem;

namespace
{
constexpr const char* kDesktopFile = "applications/xeb.desktop";
constexpr const char* kMimeFile = "mime/packages/xeb-model.xml";
constexpr const char* kAppIcon = "icons/hicolor/scalable/apps/xeb.svg";
constexpr const char* kMimeIcon = "icons/hicolor/scalable/mimetypes/application-x-xeb-model.svg";

// Runs a program with its arguments (no shell) and waits; a program that is not there is
// no error: the caches are then refreshed when the desktop next looks.
void RunQuietly(const std::vector<std::string>& argv)
{
    // args points into the buffers of argv's strings, so argv must outlive the spawn; posix_spawnp
    // needs the array ended by a null pointer.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool's output and errors go to /dev/null, so nothing reaches the program's own terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH; when the tool is missing the spawn fails and nothing is waited
    // for. The tool's exit status is never looked at.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// A desktop entry's Exec argument: in double quotes, with ", `, $ and \ escaped by a
// backslash, then every backslash doubled for the entry's string value; % doubled.
std::string QuotedExec(const std::string& path)
{
    // Each quote, backtick or dollar gets two backslashes before it and each backslash becomes
    // four, so a$b turns into "a\\$b" and 50% into "50%%".
    std::string q = "\"";
    for (char c : path)
    {
        if (c == '"' || c == '`' || c == '$') q += "\\\\";
        if (c == '\\') q += "\\\\\\";
        if (c == '%') q += '%';
        q += c;
    }
    return q + "\"";
}
} // namespace

std::string DesktopDataFolder(bool root, const char* xdgDataHome, const char* home)
{
    // A relative XDG_DATA_HOME is ignored, since the XDG rules require an absolute one; root
    // without it gets the system folder even when HOME is set.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return xdgDataHome;
    if (root) return "/usr/local/share";
    if (home && *home) return (fs::path(home) / ".local" / "share").string();
    return {};
}

std::vector<std::string> DesktopIntegrationFiles()
{
    return {kDesktopFile, kMimeFile, kAppIcon, kMimeIcon};
}

std::string DesktopEntryText(const std::string& programPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Xeb\n"
           "GenericName=Laterally loaded pile analysis\n"
           "Comment=Analyse single piles under lateral load\n"
           "Exec=" +
           QuotedExec(programPath) +
           " %f\n"
           "Icon=xeb\n"
           "Terminal=false\n"
           "Categories=Science;Engineering;\n"
           "MimeType=" +
           kModelMimeType + ";\n";
}

std::string MimePackageText()
{
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           kModelMimeType +
           "\">\n"
           "    <comment>Xeb pile model</comment>\n"
           "    <icon name=\"application-x-xeb-model\"/>\n"
           "    <glob pattern=\"*.xbw\"/>\n"
           "    <magic priority=\"60\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"XEBDATA \"/>\n"
           "    </magic>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool InstallDesktopIntegration(const std::string& programPath, const std::string& dataFolder,
                               std::string& error)
{
    if (dataFolder.empty())
    {
        error = "no data folder for the desktop entries (HOME is not set)";
        return false;
    }
    const fs::path data(dataFolder);
    // A missing icon becomes empty text, which the loop below reports as a file that cannot be
    // written.
    const std::pair<const char*, std::string> files[] = {
        {kDesktopFile, DesktopEntryText(programPath)},
        {kMimeFile, MimePackageText()},
        {kAppIcon, IconSvg("xeb") ? IconSvg("xeb") : ""},
        {kMimeIcon, IconSvg("application-x-xeb-model") ? IconSvg("application-x-xeb-model") : ""},
    };
    // Files are written in this order and the first failure stops the loop, so the files written
    // before it stay in place.
    for (const auto& [relative, text] : files)
    {
        const fs::path path = data / relative;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (text.empty() || ec || !WriteFileAtomically(path, text))
        {
            error = "cannot write " + path.string();
            return false;
        }
    }
    // The caches are refreshed only once all four files are in place.
    RunQuietly({"update-mime-database", (data / "mime").string()});
    RunQuietly({"update-desktop-database", (data / "applications").string()});
    return true;
}

bool RemoveDesktopIntegration(const std::string& dataFolder, std::string& error)
{
    if (dataFolder.empty())
    {
        error = "no data folder for the desktop entries (HOME is not set)";
        return false;
    }
    const fs::path data(dataFolder);
    for (const auto& relative : DesktopIntegrationFiles())
    {
        std::error_code ec;
        // Removing a file that is not there leaves ec clear, so only a real failure stops the
        // loop; the files before it are already gone.
        fs::remove(data / relative, ec);
        if (ec)
        {
            error = "cannot remove " + (data / relative).string() + ": " + ec.message();
            return false;
        }
    }
    // The caches are refreshed; a cache that now describes nothing of this folder (no
    // package or entry left) is generated data only and goes too.
    auto holds = [&data](const char* folder, const std::string& extension)
    {
        std::error_code ec;
        // A folder that cannot be read counts as holding nothing.
        for (fs::directory_iterator it(data / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == extension) return true;
        return false;
    };
    std::error_code ec;
    // With no package left the whole mime folder goes, not only its caches; errors of these
    // removals are not reported and the result is still true.
    if (fs::is_directory(data / "mime", ec))
    {
        if (holds("mime/packages", ".xml"))
            RunQuietly({"update-mime-database", (data / "mime").string()});
        else
            fs::remove_all(data / "mime", ec);
    }
    if (fs::is_directory(data / "applications", ec))
    {
        if (holds("applications", ".desktop"))
            RunQuietly({"update-desktop-database", (data / "applications").string()});
        else
            fs::remove(data / "applications" / "mimeinfo.cache", ec);
    }
    return true;
}

} // namespace Xeb

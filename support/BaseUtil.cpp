/*
 * Provides the platform layer behind the Util helpers: environment and home-folder lookup,
 * XDG-style special folders, command-line splitting, process launching through posix_spawn, and
 * string-based path handling. Folder lookups build on each other: HomeFolder feeds XdgFolder, both
 * feed DocumentsFolder, and GetSpecialFolder picks among these or fixed system paths. The string
 * form of executeApplication splits its text with SplitCommandLine and hands the argument list to
 * the vector form, which spawns the program directly, with no shell. Most path helpers work only
 * on the positions of '/' in the string; getLongPathName and GetFullPath also consult the file
 * system.
 */
#include "support/BaseUtil.h"

#include "support/Check.h"
#include "support/Locator.h"
#include "support/Prerelease.h"
#include "support/UiHooks.h"
#include "support/VersionBlock.h"
#include "support/private/Env.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Zarn
{
namespace Detail
{
// secure_getenv returns null in secure-execution (set-user-ID style) processes, so such processes
// see every variable as unset and get "".
std::string GetEnv(const char* name)
{
    const char* value = secure_getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool IsEnvSet(const char* name)
{
    return secure_getenv(name) != nullptr;
}

// HOME is used only when it is absolute. Otherwise the password entry of the effective user is
// used, and only if its home is absolute. If both fail, for example when the 4096-byte buffer is
// too small for the entry, the result is "".
std::string HomeFolder()
{
    std::string home = GetEnv("HOME");
    if (!home.empty() && home[0] == '/') return home;
    struct passwd pw;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/')
        return result->pw_dir;
    return {};
}

// Example: with XDG_DATA_HOME unset and HOME=/home/u, ("XDG_DATA_HOME", ".local/share") gives
// "/home/u/.local/share". A relative variable value is ignored like an unset one. With no usable
// home the result is "".
std::string XdgFolder(const char* variable, const char* homeRelativeFallback)
{
    std::string value = GetEnv(variable);
    if (!value.empty() && value[0] == '/') return value;
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return Util::AddTrailingBackslash(home) + homeRelativeFallback;
}
} // namespace Detail

namespace
{
// The documents folder from the user's user-dirs.dirs ("$HOME/..." or absolute values).
std::string DocumentsFolder()
{
    // home is both the $HOME substitute for the file's values and the result when no usable line
    // is found.
    const std::string home = Detail::HomeFolder();
    const std::string config = Detail::XdgFolder("XDG_CONFIG_HOME", ".config");
    if (!config.empty())
    {
        std::ifstream in(Util::AddTrailingBackslash(config) + "user-dirs.dirs");
        std::string line;
        // Lines are scanned in order, and the first tagged line whose value ends up absolute wins.
        // Relative values are skipped and the scan goes on.
        while (in && std::getline(in, line))
        {
            static const std::string kTag = "XDG_DOCUMENTS_DIR=";
            if (line.compare(0, kTag.size(), kTag) != 0) continue;
            std::string value = line.substr(kTag.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // Example: XDG_DOCUMENTS_DIR="$HOME/Documents" with home "/home/u" becomes
            // "/home/u/Documents" once the quotes are stripped.
            if (value.compare(0, 5, "$HOME") == 0 && !home.empty()) value = home + value.substr(5);
            if (!value.empty() && value[0] == '/') return value;
        }
    }
    return home;
}
} // namespace

namespace Util
{
bool SplitCommandLine(const std::string& commandLine, std::vector<std::string>& arguments)
{
    arguments.clear();
    std::size_t i = 0;
    // A leading quoted program path ends at the next quote, with no escaping, so a path may
    // contain blanks. Text right after that closing quote starts the next argument.
    if (!commandLine.empty() && commandLine[0] == '"')
    {
        const std::size_t close = commandLine.find('"', 1);
        if (close == std::string::npos) return false;
        arguments.push_back(commandLine.substr(1, close - 1));
        i = close + 1;
    }
    std::string current;
    bool bInWord = false;
    bool bQuoted = false;
    for (; i < commandLine.size(); ++i)
    {
        const char c = commandLine[i];
        // A quote toggles grouping and marks a word as started, so "" on its own yields an empty
        // argument, and a"b c" yields the single argument "ab c".
        if (c == '"')
        {
            bQuoted = !bQuoted;
            bInWord = true;
        }
        else if ((c == ' ' || c == '\t') && !bQuoted)
        {
            if (bInWord) arguments.push_back(current);
            current.clear();
            bInWord = false;
        }
        else
        {
            current += c;
            bInWord = true;
        }
    }
    // An unbalanced quote fails the whole split. An empty or all-blank line also returns false,
    // because no argument was produced.
    if (bQuoted) return false;
    if (bInWord) arguments.push_back(current);
    return !arguments.empty();
}

bool executeApplication(const std::vector<std::string>& arguments, const std::string& startFolder,
                        bool bWait, bool bHidden, const std::vector<std::string>* environment)
{
    if (arguments.empty() || arguments[0].empty()) return false;
    // argv and envp point into the callers' strings, so arguments and environment must stay
    // unchanged until posix_spawn returns.
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment != nullptr)
    {
        for (const auto& e : *environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!startFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, startFolder.c_str());
    if (bHidden)
    {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // In the child, every inherited descriptor above the standard streams is closed, so open files
    // of this process do not leak into the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    // Every signal is reset to its default action and the mask is emptied. Ignored or blocked
    // signals of this process therefore do not carry over to the child.
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    // posix_spawn, not posix_spawnp: the path is used as given, never searched for.
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(),
                                  environment != nullptr ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself rather than setting errno, which is why strerror
    // is given error.
    if (error != 0)
    {
        std::string commandLine;
        for (const auto& a : arguments)
            commandLine += (commandLine.empty() ? "" : " ") + a;
        OutputDiagnosticF("last error = \"%s\"\n",
                          ("sExecString = \"" + commandLine + "\", sStartDir = \"" + startFolder +
                           "\", Error = \"" + std::strerror(error) + "\"")
                              .c_str());
        return false;
    }
    if (bWait)
    {
        int status = 0;
        // waitpid is retried when a signal interrupts it. The child's exit status is not
        // inspected, so true means only that the program started.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    return true;
}

bool executeApplication(const std::string& commandLine, const std::string& startFolder, bool bWait,
                        bool bHidden, const std::vector<std::string>* environment)
{
    std::vector<std::string> arguments;
    if (!SplitCommandLine(commandLine, arguments)) return false;
    return executeApplication(arguments, startFolder, bWait, bHidden, environment);
}

bool ExploreFolder(const std::string& folder)
{
    const auto& hooks = GetUiHooks();
    return hooks.openFolder ? hooks.openFolder(folder) : false;
}

std::string GetSpecialFolder(int folderId, bool bTrailingSlash)
{
    std::string path;
    // Unknown ids leave path empty, which makes the check below fire and returns "".
    switch (folderId)
    {
    case CSIDL_APPDATA:
        path = Detail::XdgFolder("XDG_DATA_HOME", ".local/share");
        break;
    case CSIDL_LOCAL_APPDATA:
        path = Detail::XdgFolder("XDG_STATE_HOME", ".local/state");
        break;
    case CSIDL_PROGRAM_FILES_COMMONX86:
    case CSIDL_PROGRAM_FILES_COMMON:
    case CSIDL_PROGRAM_FILES:
        path = "/opt";
        break;
    case CSIDL_WINDOWS:
        path = "/";
        break;
    case CSIDL_SYSTEM:
        path = "/usr/bin";
        break;
    case CSIDL_COMMON_APPDATA:
        path = "/var/opt";
        break;
    case CSIDL_PERSONAL:
        path = DocumentsFolder();
        break;
    default:
        break;
    }
    const bool bValid = !path.empty();
    if (!bValid)
    {
        ZARN_CHECK_TEXT(bValid && "Unable to obtain shell special folder",
                        "bValid && _T(\"Unable to obtain shell special folder\")");
        return {};
    }
    return bTrailingSlash ? AddTrailingBackslash(path) : path;
}

std::string GetHostName()
{
    char buffer[HOST_NAME_MAX + 1] = {};
    // The buffer is zero-filled and one byte shorter is passed, so the text stays terminated even
    // if gethostname truncates it.
    if (gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0') return "Unknown";
    return buffer;
}

std::string GetCompanyName()
{
    return CVersionBlock::GetValue("CompanyName");
}
std::string GetProductName()
{
    return CVersionBlock::GetValue("ProductName");
}

std::string getLongPathName(const std::string& path)
{
    // realpath resolves symlinks and needs the path to exist. With a null buffer it allocates the
    // result, which is freed after copying.
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
    {
        OutputDiagnosticF("*** Failed to obtain long path length (%s).\n", path.c_str());
        OutputDiagnosticF("%s\n", std::strerror(errno));
        return {};
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string GetFullPath(const std::string& path)
{
    if (path.empty()) return path;
    std::error_code ec;
    // A relative path is made absolute against the current folder. If that fails, the input is
    // returned unchanged.
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) return path;
    std::string normal = full.lexically_normal().string();
    // "a/.." normalises to "a/../" style "." forms; keep the folder form of the input.
    if (normal.size() > 1 && normal.back() == '/' && path.back() != '/') normal.pop_back();
    return normal;
}

std::string AddTrailingBackslash(const std::string& path)
{
    if (!path.empty() && path.back() == '/') return path;
    return path + '/';
}

std::string GetFolderOfPath(const std::string& path)
{
    // Examples: "/a/b.txt" gives "/a/", and "b.txt" gives "".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string GetFileName(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!extension.empty())
    {
        const std::size_t dot = name.rfind('.');
        // The extension must match the text from the last dot exactly, case included: ("/a/b.txt",
        // ".txt") gives "b", and ("/a/b.TXT", ".txt") gives "b.TXT".
        if (dot != std::string::npos && name.substr(dot) == extension) name.erase(dot);
    }
    return name;
}

std::string GetFileBaseName(const std::string& path)
{
    std::string name = GetFileName(path);
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 is kept, so ".bashrc" stays whole. Only the last suffix goes: "a.tar.gz"
    // gives "a.tar".
    if (dot != std::string::npos && dot != 0) name.erase(dot);
    return name;
}

std::string GetParentFolder(const std::string& folderPath)
{
    std::string path = folderPath;
    // One trailing "/" is dropped first, so "/a/b/" gives "/a/". A lone "/" is kept and gives "/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return GetFolderOfPath(path);
}

std::string GetModuleName()
{
    const std::string module = GetLocation(LOCATION_FILE_MODULE);
    const std::string longForm = getLongPathName(module);
    // A program file replaced while the program runs has no long form any more.
    return GetFileName(longForm.empty() ? module : longForm);
}

static char Lower(char c)
{
    // Only ASCII letters are folded, so the no-case comparisons below treat other bytes as exact.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    return true;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    // With the sizes already equal, a case-insensitive prefix match covers the whole string.
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

void FindFiles(const std::string& pattern, std::set<std::string>& found)
{
    const std::string folder = GetFolderOfPath(pattern);
    const std::string namePattern = GetFileName(pattern);
    // A pattern with no folder part searches the current folder, and its matches are added without
    // any folder prefix.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (struct dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // FNM_PERIOD lets a leading dot in a name match only a literal leading dot in the pattern,
        // and FNM_CASEFOLD ignores case. found is added to, never cleared.
        if (fnmatch(namePattern.c_str(), name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0)
            found.insert(folder + name);
    }
    closedir(dir);
}

std::string JoinLines(const std::vector<std::string>& lines, char separator)
{
    std::string joined;
    for (const auto& line : lines)
    {
        joined += line;
        joined += separator;
    }
    // Trailing separators are stripped, including ones that came from the lines themselves, so
    // trailing empty lines vanish: {"a","b",""} with ',' gives "a,b".
    while (!joined.empty() && joined.back() == separator)
        joined.pop_back();
    return joined;
}
} // namespace Util
} // namespace Zarn

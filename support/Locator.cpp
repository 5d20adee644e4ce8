/*
 * Turns numbered location ids into absolute paths for program, user, system and log locations, and
 * searches for the temporary and domain settings folders. GetLocation asks BuildLocation for a raw
 * path, then makes it full and ends folder ids with a separator. Many cases in BuildLocation call
 * GetLocation again for a parent location and append a subfolder or file name. The module file is
 * read once from the executable link and cached until the locator is reset or a test sets an
 * override. The network folder set by SetDomainSettingsNetworkFolder is shared state that only the
 * domain settings search reads.
 */
#include "support/Locator.h"

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/FileUtilities.h"
#include "support/Maintenance.h"
#include "support/Prerelease.h"
#include "support/Registry.h"
#include "support/SupportFileLocator.h"
#include "support/Testing.h"
#include "support/private/Env.h"
#include "support/private/State.h"

#include <climits>
#include <mutex>
#include <unistd.h>

namespace Zarn
{
namespace
{
// Becomes true once g_sModuleFile holds the read result, even an empty one, so a failed read is
// not repeated.
bool g_bModuleCached = false;
std::string g_sModuleFile;
// When non-empty, this path is used as the module file instead of the executable link; within this
// file only Testing::SetModuleFile sets it.
std::string g_sModuleOverride;
std::string g_sNetworkFolder;
// Application name for which g_sNetworkFolder is skipped; when empty, the network folder is never
// skipped.
std::string g_sNetworkSkippedProduct;

// Returns the override when one is set, else the target of /proc/self/exe, or empty when the link
// cannot be read.
std::string ReadModuleFile()
{
    if (!g_sModuleOverride.empty()) return g_sModuleOverride;
    (void)GetCurrentModule(); // reports use before initialise, as every module query does
    char buffer[PATH_MAX + 1];
    // readlink adds no terminator, so the string is built from the returned length and not from
    // the buffer's contents.
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    // The kernel appends this suffix to the link once the executable file has been removed.
    // Stripping it gives the started path, e.g. "/opt/app/run (deleted)" becomes "/opt/app/run". A
    // path that is only the suffix is kept as it is.
    static const std::string kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() &&
        path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        path.erase(path.size() - kDeleted.size());
    return path;
}

std::string WithName(const std::string& folder, const char* name)
{
    // A folder that cannot be found gives nothing, never a path relative to the current one.
    return folder.empty() ? std::string() : Util::AddTrailingBackslash(folder) + name;
}

// Returns the raw path for one id. Derived cases go through GetLocation, so the parent path they
// get is already full and ends in a separator, which WithName relies on. Unknown ids, including
// the two marker ids, reach the check and return empty.
std::string BuildLocation(int iWhere)
{
    switch (iWhere)
    {
    case LOCATION_DIR_PROGRAM:
        return Util::GetFolderOfPath(GetLocation(LOCATION_FILE_MODULE));
    // When the program folder's long form ends in "/Components/" (compared without regard to
    // case), the installation is its parent. For example, "/opt/x/Components/" gives
    // "/opt/x/Components/../".
    case LOCATION_DIR_INSTALLATION:
    {
        const std::string program = GetLocation(LOCATION_DIR_PROGRAM);
        const std::string longForm = Util::AddTrailingBackslash(Util::getLongPathName(program));
        static const std::string kComponents = "Components/";
        // The path needs at least 12 characters, the 11 of "Components/" plus the leading slash,
        // before the tail can be taken and compared.
        if (longForm.size() >= kComponents.size() + 1 &&
            Util::EqualsNoCase(longForm.substr(longForm.size() - kComponents.size() - 1),
                               "/" + kComponents))
            return program + "../";
        return program;
    }
    case LOCATION_DIR_HELPDOCS:
        return Support::File::GetRedirections()->Resolve("HelpDocs/");
    case LOCATION_DIR_DOMAINSETTINGS:
        return FindDomainSettingsFolder();
    case LOCATION_DIR_TEMP:
        return FindTempFolder();
    case LOCATION_DIR_USERAPPDATA:
        return Util::GetSpecialFolder(CSIDL_APPDATA, true);
    case LOCATION_DIR_USERLOCALAPPDATA:
        return Util::GetSpecialFolder(CSIDL_LOCAL_APPDATA, true);
    case LOCATION_DIR_USERVEXALDATA:
        return WithName(GetLocation(LOCATION_DIR_USERAPPDATA), "Vexal");
    case LOCATION_DIR_USERLOCALVEXALDATA:
        return WithName(GetLocation(LOCATION_DIR_USERLOCALAPPDATA), "Vexal");
    case LOCATION_DIR_USERLORVANEDATA:
        return WithName(GetLocation(LOCATION_DIR_USERAPPDATA), "Lorvane");
    case LOCATION_DIR_COMMONVEXALFILES:
        return WithName(GetLocation(LOCATION_DIR_COMMONFILES), "Vexal");
    // Both variants resolve to the same common folder.
    case LOCATION_DIR_COMMONVEXALFILES64:
    case LOCATION_DIR_COMMONVEXALFILESX86:
        return GetLocation(LOCATION_DIR_COMMONVEXALFILES);
    case LOCATION_DIR_WINDOWS:
        return Util::GetSpecialFolder(CSIDL_WINDOWS, true);
    case LOCATION_DIR_SYSTEM:
        return Util::GetSpecialFolder(CSIDL_SYSTEM, true);
    case LOCATION_DIR_COMMONFILES:
        return Util::GetSpecialFolder(CSIDL_PROGRAM_FILES_COMMON, true);
    case LOCATION_DIR_PROGRAMFILES:
        return Util::GetSpecialFolder(CSIDL_PROGRAM_FILES, true);
    case LOCATION_DIR_COMMONAPPDATA:
        return Util::GetSpecialFolder(CSIDL_COMMON_APPDATA, true);
    case LOCATION_DIR_COMMONVEXALDATA:
        return WithName(GetLocation(LOCATION_DIR_COMMONAPPDATA), "Vexal");
    case LOCATION_DIR_PERSONAL:
        return Util::GetSpecialFolder(CSIDL_PERSONAL, true);
    case LOCATION_FILE_HELP:
        return WithName(GetLocation(LOCATION_DIR_HELPDOCS), "Lorvane.hlp");
    case LOCATION_FILE_WORKINGLOG:
    // The working log and the plain log share one path.
    case LOCATION_FILE_LOG:
        return GetWorkingLogPath(Util::GetModuleName());
    case LOCATION_FILE_FINALLOG:
        return GetFinalLogPath(Util::GetModuleName());
    // Read once and cached; ResetLocator and Testing::SetModuleFile clear the cache.
    case LOCATION_FILE_MODULE:
        if (!g_bModuleCached)
        {
            g_sModuleFile = ReadModuleFile();
            g_bModuleCached = true;
        }
        return g_sModuleFile;
    case LOCATION_FILE_DOMAINSETTINGS:
        return WithName(GetLocation(LOCATION_DIR_DOMAINSETTINGS), "DomainSettings.txt");
    case LOCATION_FILE_STANDARDSETTINGS:
        return WithName(Support::File::GetRedirections()->Resolve("support/"),
                        "StandardSettings.txt");
    default:
        break;
    }
    ZARN_CHECK(false);
    return {};
}
} // namespace

// Normalises the raw path with GetFullPath. For folder ids, which are those below LOCATION_FILES,
// it then adds the trailing separator.
std::string GetLocation(int iWhere)
{
    if (iWhere == LOCATION_DIRS || iWhere == LOCATION_FILES)
        ZARN_CHECK((iWhere != LOCATION_DIRS) && (iWhere != LOCATION_FILES));
    std::string path = BuildLocation(iWhere);
    // An empty result means the location was not found, and it is returned without normalising.
    if (path.empty()) return path;
    path = Util::GetFullPath(path);
    if (iWhere < LOCATION_FILES) path = Util::AddTrailingBackslash(path);
    return path;
}

// Tries TEMP, then TMP, then the user's cache folder, and returns the first writable one with a
// trailing separator, or empty when none is writable. TEMP and TMP values that are not absolute
// are ignored.
std::string FindTempFolder()
{
    std::vector<std::string> candidates;
    for (const char* variable : {"TEMP", "TMP"})
    {
        const std::string value = Detail::GetEnv(variable);
        if (!value.empty() && value[0] == '/') candidates.push_back(value);
    }
    // Last, the user's own cache folder (never a folder shared with other users).
    const std::string cache = Detail::XdgFolder("XDG_CACHE_HOME", ".cache");
    if (!cache.empty())
    {
        // A missing cache folder is created with mode 0700 so that it can pass the writable test
        // on a fresh account. If creation fails, the folder simply fails that test.
        if (!ZarnFile::IsDirectory(cache)) ZarnFile::RecursiveCreateDirectory(cache, 0700);
        candidates.push_back(cache);
    }
    for (const auto& candidate : candidates)
        if (ZarnFile::FolderIsWritable(candidate)) return Util::AddTrailingBackslash(candidate);
    return {};
}

void SetDomainSettingsNetworkFolder(const std::string& folder, const std::string& skippedProduct)
{
    g_sNetworkFolder = folder;
    g_sNetworkSkippedProduct = skippedProduct;
}

// Tries candidates in order: the remotely configured folder, then the network folder, then the
// folders one and two levels above the installation. The first one that exists wins, and each test
// is logged. When none exists, the last candidate is still returned; the result is empty only when
// there are no candidates at all.
std::string FindDomainSettingsFolder()
{
    std::vector<std::string> candidates;
    std::string remote;
    if (ReadRemoteConfigurable("Domain Settings", remote, GetRegistryProductName()))
        candidates.push_back(remote);
    // An empty skipped product never matches, so in that case the network folder is always tried.
    if (!g_sNetworkFolder.empty() &&
        !(g_sNetworkSkippedProduct.size() > 0 && GetApplicationName() == g_sNetworkSkippedProduct))
        candidates.push_back(g_sNetworkFolder);
    const std::string installation = GetLocation(LOCATION_DIR_INSTALLATION);
    if (!installation.empty())
    {
        candidates.push_back(installation + "../DomainSettings");
        candidates.push_back(installation + "../../DomainSettings");
    }
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const bool bFound = ZarnFile::FolderExists(candidates[i]);
        OutputDiagnosticF("Testing for DomainSettings: %d: \"%s\", bFound = %d\n",
                          static_cast<int>(i), candidates[i].c_str(), bFound ? 1 : 0);
        if (bFound) return candidates[i];
    }
    return candidates.empty() ? std::string() : candidates.back();
}

namespace Detail
{
std::string ModuleFile()
{
    return GetLocation(LOCATION_FILE_MODULE);
}

// Clears every cached and set value, so the next module query reads the link again and the network
// folder is forgotten.
void ResetLocator()
{
    g_bModuleCached = false;
    g_sModuleFile.clear();
    g_sModuleOverride.clear();
    g_sNetworkFolder.clear();
    g_sNetworkSkippedProduct.clear();
}
} // namespace Detail

namespace Testing
{
// Also clears the cache, so the next module query returns the new path rather than one cached
// earlier.
void SetModuleFile(const std::string& path)
{
    g_sModuleOverride = path;
    g_bModuleCached = false;
    g_sModuleFile.clear();
}
} // namespace Testing
} // namespace Zarn

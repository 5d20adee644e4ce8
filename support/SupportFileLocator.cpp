/*
 * Maps installation folder names to absolute folders. A name is looked up first in the machine
 * hive's "Directory Redirections" key, where only an absolute path to an existing folder counts,
 * and otherwise resolves to the installation folder plus the name. Results, empty ones included,
 * are cached per name ignoring case. GetRedirections lazily creates one shared instance under a
 * mutex, and ResetRedirections drops it so the next call builds a fresh cache.
 */
#include "support/SupportFileLocator.h"

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/FileUtilities.h"
#include "support/Locator.h"
#include "support/Registry.h"
#include "support/VersionBlock.h"
#include "support/ZarnInstallationIdentification.h"
#include "support/private/State.h"

#include <mutex>

namespace Zarn::Support::File
{
namespace
{
// A shared_ptr lets callers that still hold the old instance keep using it after a reset.
std::shared_ptr<CRedirections> g_pRedirections;
std::mutex g_redirectionsLock;
} // namespace

// Compares bytes after std::tolower, and a prefix sorts first: "Help" comes before "helpdocs".
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

CRedirections::CRedirections()
    : m_pIdentification(std::make_unique<Installation::CIdentification>(std::string()))
{
}

CRedirections::~CRedirections() = default;

std::string CRedirections::GetRegistryKey() const
{
    // An empty company gives "Software\\\\<product>..."; opening a key drops empty path parts, so
    // this is read as "Software\\<product>...".
    const std::string company =
        CVersionBlock::isInitialised() ? CVersionBlock::GetValue("CompanyName") : std::string();
    std::string product;
    if (m_pIdentification->isValid())
        product = m_pIdentification->getProductName();
    else if (CVersionBlock::isInitialised())
        product = CVersionBlock::GetValue("ProductName");
    return "Software\\" + company + "\\" + product + "\\Directory Redirections";
}

std::string CRedirections::ReadRedirection(const std::string& keyPath,
                                           const std::string& name) const
{
    // The name must be a single part; a separator would make the lookup reach into a subkey.
    const bool bPlainName =
        name.find('\\') == std::string::npos && name.find('/') == std::string::npos;
    ZARN_CHECK_TEXT(bPlainName, "sRedirectionKey.Find(_T('\\\\')) == -1");
    if (!bPlainName) return {};
    // Counts every lookup that reaches the store, failed ones included.
    ++m_ulReads;
    std::string folder;
    if (!Registry::ReadString(Registry::HKEY_LOCAL_MACHINE, keyPath, name, folder)) return {};
    // Only an absolute path to an existing folder moves the folder.
    if (folder.empty() || folder[0] != '/' || !ZarnFile::FolderExists(folder)) return {};
    return Util::AddTrailingBackslash(folder);
}

std::string CRedirections::Resolve(const std::string& folderName)
{
    std::string key = folderName;
    // Trailing separators are stripped for the cache key, so "HelpDocs/" and "helpdocs" share one
    // entry; the fallback still appends the name as given.
    while (!key.empty() && (key.back() == '/' || key.back() == '\\'))
        key.pop_back();
    auto found = m_map.find(key);
    if (found == m_map.end())
    {
        std::string path = ReadRedirection(GetRegistryKey(), key);
        if (path.empty())
        {
            if (m_sInstallationFolder.empty())
                m_sInstallationFolder = GetLocation(LOCATION_DIR_INSTALLATION);
            path =
                m_sInstallationFolder.empty() ? std::string() : m_sInstallationFolder + folderName;
        }
        // Empty results are cached as well, so a failed lookup is never retried.
        found = m_map.emplace(key, path).first;
    }
    return found->second;
}

std::shared_ptr<CRedirections> GetRedirections()
{
    std::lock_guard<std::mutex> lock(g_redirectionsLock);
    if (!g_pRedirections) g_pRedirections = std::make_shared<CRedirections>();
    return g_pRedirections;
}
} // namespace Zarn::Support::File

namespace Zarn::Detail
{
void ResetRedirections()
{
    std::lock_guard<std::mutex> lock(Support::File::g_redirectionsLock);
    Support::File::g_pRedirections.reset();
}
} // namespace Zarn::Detail

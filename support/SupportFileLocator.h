#pragma once
#include <map>
#include <memory>
#include <string>

namespace Zarn::Installation
{
class CIdentification;
}

namespace Zarn::Support::File
{
struct NoCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Folders of the installation ("HelpDocs/", "support/") that an administrator can move
// through the machine's "Directory Redirections" key.
class CRedirections
{
public:
    CRedirections();
    virtual ~CRedirections();
    std::string Resolve(const std::string& folderName);
    std::string GetRegistryKey() const;
    std::string ReadRedirection(const std::string& keyPath, const std::string& name) const;
    // How many redirections were read from the store (for tests of the cache).
    unsigned long GetReadCount() const { return m_ulReads; }

private:
    std::map<std::string, std::string, NoCaseLess> m_map;
    std::string m_sInstallationFolder;
    std::unique_ptr<Installation::CIdentification> m_pIdentification;
    mutable unsigned long m_ulReads = 0;
};

std::shared_ptr<CRedirections> GetRedirections();
} // namespace Zarn::Support::File

#pragma once
#include "support/VersionBase.h"

namespace Zarn
{
// The version block of any file, read on demand.
class CVersionBlockDynamic : public CVersionBase
{
public:
    explicit CVersionBlockDynamic(const std::string& filePath);
    virtual ~CVersionBlockDynamic();
    std::string GetValue(const std::string& name);
    std::vector<std::uint16_t> GetFileVersion();
    std::vector<std::uint16_t> GetProductVersion();
    bool isValid() const { return m_bValid; }

private:
    VersionBuffer m_pVersionBuffer;
    bool m_bValid = false;
    StringCache m_cache;
};
} // namespace Zarn

/*
 * Loads the version block of any given file once, at construction, and answers its string values
 * and version numbers. Each object keeps its own buffer and string cache.
 */
#include "support/VersionBlockDynamic.h"

#include "support/Check.h"

namespace Zarn
{
CVersionBlockDynamic::CVersionBlockDynamic(const std::string& filePath)
    : m_pVersionBuffer(LoadVersionBlock(filePath)), m_bValid(m_pVersionBuffer != nullptr)
{
}

CVersionBlockDynamic::~CVersionBlockDynamic()
{
    m_pVersionBuffer.reset();
    m_cache.clear();
}

std::string CVersionBlockDynamic::GetValue(const std::string& name)
{
    // Past the check, a null block makes the lookup give "".
    ZARN_CHECK(m_bValid);
    return GetStringValue(name, m_pVersionBuffer, m_cache);
}

std::vector<std::uint16_t> CVersionBlockDynamic::GetFileVersion()
{
    ZARN_CHECK(m_bValid);
    if (!m_bValid) return {};
    return GetFileVersionNumbers(m_pVersionBuffer);
}

std::vector<std::uint16_t> CVersionBlockDynamic::GetProductVersion()
{
    ZARN_CHECK(m_bValid);
    if (!m_bValid) return {};
    return GetProductVersionNumbers(m_pVersionBuffer);
}
} // namespace Zarn

/*
 * Holds the program's own version block in file-scope statics. initialise loads it from the module
 * file and derives the pre-release flag once; GetValue and isPrerelease read it afterwards, and
 * uninitialise drops it. String lookups share one cache under a mutex.
 */
#include "support/VersionBlock.h"

#include "support/Check.h"
#include "support/Locator.h"
#include "support/VersionBase.h"
#include "support/private/State.h"

#include <mutex>

namespace Zarn
{
namespace
{
VersionBuffer m_pBuffer;
bool m_bInitialised = false;
bool m_bPrerelease = false;
StringCache m_cache;
std::mutex m_cacheLock;
} // namespace

bool CVersionBlock::initialise()
{
    ZARN_CHECK(!m_bInitialised);
    m_pBuffer = CVersionBase::LoadVersionBlock(GetLocation(LOCATION_FILE_MODULE));
    // A failed load leaves the block uninitialised, so initialise may be called again.
    m_bInitialised = m_pBuffer != nullptr;
    if (!m_bInitialised) return false;
    m_bPrerelease = false;
    // Pre-release needs the flag bit in both FileFlags and FileFlagsMask: flags 0x2 with mask 0x0
    // gives false.
    if (const FixedFileInfo* info = CVersionBase::GetFixedFileInfo(m_pBuffer))
        m_bPrerelease = (info->fileFlags & VS_FF_PRERELEASE) != 0 &&
                        (info->fileFlagsMask & VS_FF_PRERELEASE) != 0;
    return true;
}

void CVersionBlock::uninitialise()
{
    ZARN_CHECK(m_bInitialised);
    // The string cache survives uninitialise; only ResetVersionBlock clears it.
    m_pBuffer.reset();
    m_bInitialised = false;
    m_bPrerelease = false;
}

bool CVersionBlock::isInitialised()
{
    return m_bInitialised;
}

std::string CVersionBlock::GetValue(const std::string& name)
{
    ZARN_CHECK(m_bInitialised);
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return CVersionBase::GetStringValue(name, m_pBuffer, m_cache);
}

bool CVersionBlock::isPrerelease()
{
    ZARN_CHECK(m_bInitialised);
    return m_bPrerelease;
}

namespace Detail
{
void ResetVersionBlock()
{
    m_pBuffer.reset();
    m_bInitialised = false;
    m_bPrerelease = false;
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_cache.clear();
}
} // namespace Detail
} // namespace Zarn

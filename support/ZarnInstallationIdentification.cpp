/*
 * Identifies an installation from the version block of an "application.ody" file found beside the
 * module or one folder above it. The constructor finds the file, loads it through
 * CVersionBlockDynamic and copies its names, version strings, numbers and build strings. It then
 * derives the kind, the channel and the product flag from them.
 */
#include "support/ZarnInstallationIdentification.h"

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/FileUtilities.h"
#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/Prerelease.h"
#include "support/VersionBlockDynamic.h"

#include <cstdio>

namespace Zarn::Installation
{
// Exact, case-sensitive match on the SpecialBuild text: "Beta" gives KIND_BETA, while "beta" or ""
// gives KIND_UNKNOWN.
int KindFromSpecialBuild(const std::string& text)
{
    if (text == "Development") return KIND_DEVELOPMENT;
    if (text == "Alpha") return KIND_ALPHA;
    if (text == "Beta") return KIND_BETA;
    if (text == "Release Candidate") return KIND_RELEASE_CANDIDATE;
    if (text == "Release") return KIND_RELEASE;
    return KIND_UNKNOWN;
}

// Exact match on PrivateBuild; two spellings give CHANNEL_SITE, and anything else gives
// CHANNEL_UNKNOWN.
int ChannelFromPrivateBuild(const std::string& text)
{
    if (text == "int") return CHANNEL_INTERNAL;
    if (text == "ext") return CHANNEL_EXTERNAL;
    if (text == "site" || text == "vortap") return CHANNEL_SITE;
    return CHANNEL_UNKNOWN;
}

CIdentification::CIdentification(const std::string& modulePath)
{
    if (IsLogFileOutputOn() || IsConsoleOutputOn())
        OutputDiagnosticF("Zarn::Installation::CIdentification::CIdentification(%s)\n",
                          ("Module=\"" + modulePath + "\"").c_str());
    // An empty path means the running program's own module file.
    m_sModulePath = modulePath.empty() ? GetLocation(LOCATION_FILE_MODULE) : modulePath;

    const std::string folder = Util::GetFolderOfPath(m_sModulePath);
    const std::string candidates[] = {folder + "application.ody",
                                      Util::GetParentFolder(folder) + "application.ody"};
    // The folder beside the module is tried before its parent, and the first existing file wins.
    // With an empty folder neither is taken, the path stays "" and the block load fails.
    for (const auto& candidate : candidates)
    {
        if (!folder.empty() && ZarnFile::FileExists(candidate))
        {
            m_sIdentificationFile = candidate;
            break;
        }
    }
    OutputDiagnosticF("** sODY = \"%s\"\n", m_sIdentificationFile.c_str());

    CVersionBlockDynamic block(m_sIdentificationFile);
    m_bValid = block.isValid();
    // Without a block every later field keeps its default: empty strings, kind and channel 0, and
    // no product flag.
    if (!m_bValid) return;

    m_sProductName = block.GetValue("ProductName");
    ZARN_CHECK_TEXT(!m_sProductName.empty(), "!m_sProductName.IsEmpty()");
    OutputDiagnosticF("** ProductName = \"%s\"\n", m_sProductName.c_str());
    m_sProductVersion = block.GetValue("ProductVersion");
    ZARN_CHECK_TEXT(!m_sProductVersion.empty(), "!m_sProductVersion.IsEmpty()");
    OutputDiagnosticF("** ProductVersion (String) = \"%s\"\n", m_sProductVersion.c_str());
    m_vProductVersion = block.GetProductVersion();
    ZARN_CHECK(m_vProductVersion.size() == 4);
    OutputDiagnosticF("** ProductVersion (Number) = %s\n",
                      FormatVersion(m_vProductVersion).c_str());
    m_vFileVersion = block.GetFileVersion();
    ZARN_CHECK(m_vFileVersion.size() == 4);
    OutputDiagnosticF("** FileVersion (Number) = %s\n", FormatVersion(m_vFileVersion).c_str());
    if (m_vProductVersion.size() >= 2)
    {
        // The label is the first two product numbers: {3,1,0,7} gives "3.1". 32 bytes hold the
        // longest label, "65535.65535".
        char label[32];
        std::snprintf(label, sizeof label, "%hu.%hu", m_vProductVersion[0], m_vProductVersion[1]);
        m_sVersionLabel = label;
    }
    OutputDiagnosticF("** VersionLabel (String) = \"%s\"\n", m_sVersionLabel.c_str());
    m_sPrivateBuild = block.GetValue("PrivateBuild");
    OutputDiagnosticF("** PrivateBuild (String) = \"%s\"\n", m_sPrivateBuild.c_str());
    m_sSpecialBuild = block.GetValue("SpecialBuild");
    OutputDiagnosticF("** SpecialBuild (String) = \"%s\"\n", m_sSpecialBuild.c_str());

    m_iKind = KindFromSpecialBuild(m_sSpecialBuild);
    m_iChannel = ChannelFromPrivateBuild(m_sPrivateBuild);
    // The flag needs the product name to equal kFlaggedProductName exactly.
    m_bProduct = m_sProductName == kFlaggedProductName;
}

const std::string& CIdentification::getProductName() const
{
    ZARN_CHECK(isValid());
    return m_sProductName;
}
} // namespace Zarn::Installation

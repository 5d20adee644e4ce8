/*
 * Declares the build kinds and release channels of an installation, and the mappings from the
 * version block's SpecialBuild and PrivateBuild strings to them. It also declares CIdentification,
 * which reads everything in its constructor and afterwards only answers from its fields.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Zarn::Installation
{
// Stored as int by CIdentification; 0 is the answer for an unrecognised SpecialBuild.
enum Kind
{
    KIND_UNKNOWN = 0,
    KIND_DEVELOPMENT = 1,
    KIND_ALPHA = 2,
    KIND_BETA = 3,
    KIND_RELEASE_CANDIDATE = 4,
    KIND_RELEASE = 5
};
// 0 is the answer for an unrecognised PrivateBuild.
enum Channel
{
    CHANNEL_UNKNOWN = 0,
    CHANNEL_INTERNAL = 1,
    CHANNEL_EXTERNAL = 2,
    CHANNEL_SITE = 3
};

int KindFromSpecialBuild(const std::string& text);
int ChannelFromPrivateBuild(const std::string& text);
// The other product of the maker for which the product flag is set.
constexpr const char* kFlaggedProductName = "Lorvane Suite";

// The identification of an installation: the version block of "application.ody" beside
// the program or one folder above it.
class CIdentification
{
public:
    // Does all the work, file search and parsing included; an empty path means the running module.
    explicit CIdentification(const std::string& modulePath);
    virtual ~CIdentification() = default;

    bool isValid() const { return m_bValid; }
    // Checks validity first; the other getters answer their defaults on an invalid object.
    const std::string& getProductName() const;
    const std::string& getProductVersion() const { return m_sProductVersion; }
    const std::string& getVersionLabel() const { return m_sVersionLabel; }
    const std::string& getSpecialBuild() const { return m_sSpecialBuild; }
    const std::string& getPrivateBuild() const { return m_sPrivateBuild; }
    const std::string& getModulePath() const { return m_sModulePath; }
    const std::string& getIdentificationFile() const { return m_sIdentificationFile; }
    int getKind() const { return m_iKind; }
    int getChannel() const { return m_iChannel; }
    bool isFlaggedProduct() const { return m_bProduct; }
    // Empty when the object is invalid or the block lacked fixed information.
    const std::vector<std::uint16_t>& getFileVersion() const { return m_vFileVersion; }
    const std::vector<std::uint16_t>& getProductVersionNumbers() const { return m_vProductVersion; }

private:
    bool m_bValid = false;
    bool m_bProduct = false;
    std::string m_sModulePath;
    std::string m_sIdentificationFile;
    std::string m_sProductName;
    std::string m_sProductVersion;
    std::string m_sVersionLabel;
    std::string m_sSpecialBuild;
    std::string m_sPrivateBuild;
    int m_iKind = 0;
    int m_iChannel = 0;
    std::vector<std::uint16_t> m_vFileVersion;
    std::vector<std::uint16_t> m_vProductVersion;
};
} // namespace Zarn::Installation

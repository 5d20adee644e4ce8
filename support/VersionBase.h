#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zarn
{
// The file flag of a pre-release build.
constexpr std::uint32_t VS_FF_PRERELEASE = 0x2;
// The ELF section that carries a program's version block.
constexpr const char* kVersionSectionName = ".vexal_version";
// The first line of a version block's text.
constexpr const char* kVersionBlockHeader = "VEXAL-VERSIONINFO 1";

struct FixedFileInfo
{
    std::array<std::uint16_t, 4> fileVersion{};
    std::array<std::uint16_t, 4> productVersion{};
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
};

// A parsed version block.
struct VersionBlockData
{
    bool hasFixed = false;
    FixedFileInfo fixed;
    bool hasStrings = false;
    std::map<std::string, std::string> strings;
};

using VersionBuffer = std::shared_ptr<const VersionBlockData>;
using StringCache = std::map<std::string, std::string>;

class CVersionBase
{
public:
    // The block of a file: the version section of an ELF file, or a text file in the
    // version block's own form; none otherwise.
    static VersionBuffer LoadVersionBlock(const std::string& filePath);
    // Parses the text form; none when it is not one.
    static VersionBuffer ParseVersionText(const std::string& text);
    static const FixedFileInfo* GetFixedFileInfo(const VersionBuffer& block);
    // Four numbers, or an empty list without fixed information.
    static std::vector<std::uint16_t> GetFileVersionNumbers(const VersionBuffer& block);
    static std::vector<std::uint16_t> GetProductVersionNumbers(const VersionBuffer& block);
    static std::string GetStringValue(const std::string& name, const VersionBuffer& block,
                                      StringCache& cache);
    // How many times a string value was looked up in a block (not the cache).
    static unsigned long GetBlockQueryCount();
};

// "a.b.c.d"
std::string FormatVersion(const std::vector<std::uint16_t>& numbers);
} // namespace Zarn

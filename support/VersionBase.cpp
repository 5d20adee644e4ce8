/*
 * Reads a version block from an ELF section or a plain text file and parses it into a shared,
 * read-only VersionBlockData. After its header line, the text holds "[Fixed]" keys for the
 * four-part versions and flag words, and "[Strings]" name=value pairs. Fixed information counts
 * only when both versions parse, and string lookups go through a cache the caller owns.
 */
#include "support/VersionBase.h"

#include "support/Check.h"
#include "support/ElfSection.h"
#include "support/FileUtilities.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zarn
{
namespace
{
// Counts lookups that missed the cache and reached a block with a Strings section, whether the
// name was found or not.
std::atomic<unsigned long> g_ulBlockQueries{0};

// Strips spaces, tabs and carriage returns at both ends, so CRLF lines parse like LF ones.
std::string Trim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Decimal, or hexadecimal after "0x"/"0X", and only when every character is a digit: "0x1F" gives
// 31, while "12a", "" and a bare "0x" fail.
bool ParseNumber(const std::string& text, std::uint32_t& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        first += 2;
        base = 16;
    }
    const auto result = std::from_chars(first, last, value, base);
    return result.ec == std::errc() && result.ptr == last && first != last;
}

// Needs exactly four dot-separated numbers, each at most 65535: "1.2.3" fails at the third part,
// where a dot is needed, and "1.2.3.4.5" fails at the fourth, where none may be. On failure, the
// earlier parts are already written.
bool ParseVersion(const std::string& text, std::array<std::uint16_t, 4>& numbers)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::size_t dot = text.find('.', start);
        const bool bLast = i == 3;
        if (bLast != (dot == std::string::npos)) return false;
        std::uint32_t value = 0;
        if (!ParseNumber(text.substr(start, bLast ? std::string::npos : dot - start), value) ||
            value > 0xFFFF)
            return false;
        numbers[i] = static_cast<std::uint16_t>(value);
        start = dot + 1;
    }
    return true;
}

} // namespace

VersionBuffer CVersionBase::ParseVersionText(const std::string& raw)
{
    std::string text = raw;
    // Trailing NULs, such as section padding, are dropped; a NUL left inside rejects the text.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    if (text.find('\0') != std::string::npos) return nullptr;
    auto block = std::make_shared<VersionBlockData>();
    std::size_t pos = 0;
    bool bHeader = false;
    std::string section;
    bool bFileVersion = false;
    bool bProductVersion = false;
    // With "<=" the last line is read even without a final newline; a final newline adds one empty
    // line, which is skipped below.
    while (pos <= text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (!bHeader)
        {
            if (line.empty()) continue;
            if (line != kVersionBlockHeader) return nullptr;
            bHeader = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']')
        {
            // Keys outside Fixed and Strings are ignored; the Strings flag is set by the heading
            // even when no pairs follow.
            section = line.substr(1, line.size() - 2);
            if (section == "Strings") block->hasStrings = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue; // a malformed line is skipped
        const std::string name = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (section == "Fixed")
        {
            if (name == "FileVersion")
                bFileVersion = ParseVersion(value, block->fixed.fileVersion);
            else if (name == "ProductVersion")
                bProductVersion = ParseVersion(value, block->fixed.productVersion);
            else if (name == "FileFlagsMask")
                ParseNumber(value, block->fixed.fileFlagsMask);
            else if (name == "FileFlags")
                ParseNumber(value, block->fixed.fileFlags);
        }
        else if (section == "Strings" && !name.empty())
            block->strings[name] = value;
    }
    // Empty or all-blank text never meets the header and is rejected.
    if (!bHeader) return nullptr;
    block->hasFixed = bFileVersion && bProductVersion;
    return block;
}

VersionBuffer CVersionBase::LoadVersionBlock(const std::string& filePath)
{
    // An empty path gives no block, and so does an ELF file that lacks the section.
    if (filePath.empty()) return nullptr;
    if (IsElfFile(filePath))
    {
        const auto section = ReadElfSection(filePath, kVersionSectionName);
        return section ? ParseVersionText(*section) : nullptr;
    }
    const auto text = ZarnFile::ReadSmallFile(filePath, kMaxSectionBytes);
    return text ? ParseVersionText(*text) : nullptr;
}

const FixedFileInfo* CVersionBase::GetFixedFileInfo(const VersionBuffer& block)
{
    const FixedFileInfo* info = (block && block->hasFixed) ? &block->fixed : nullptr;
    ZARN_CHECK_TEXT(info != nullptr, "pFixedFileInfo != NULL");
    return info;
}

namespace
{
using VersionField = std::array<std::uint16_t, 4> FixedFileInfo::*;

std::vector<std::uint16_t> VersionNumbers(const VersionBuffer& block, VersionField field)
{
    std::vector<std::uint16_t> vectorReturn;
    if (const FixedFileInfo* info = CVersionBase::GetFixedFileInfo(block))
        vectorReturn.assign((info->*field).begin(), (info->*field).end());
    ZARN_CHECK(vectorReturn.size() == 4);
    return vectorReturn;
}
} // namespace

std::vector<std::uint16_t> CVersionBase::GetFileVersionNumbers(const VersionBuffer& block)
{
    return VersionNumbers(block, &FixedFileInfo::fileVersion);
}

std::vector<std::uint16_t> CVersionBase::GetProductVersionNumbers(const VersionBuffer& block)
{
    return VersionNumbers(block, &FixedFileInfo::productVersion);
}

std::string CVersionBase::GetStringValue(const std::string& name, const VersionBuffer& block,
                                         StringCache& cache)
{
    // A cached name neither needs a block nor counts. Only found names are cached, so each lookup
    // of a missing name reaches the block again. The cache belongs to the caller, and callers must
    // keep it from concurrent use.
    const auto cached = cache.find(name);
    if (cached != cache.end()) return cached->second;
    if (!block || !block->hasStrings) return {};
    ++g_ulBlockQueries;
    const auto found = block->strings.find(name);
    if (found == block->strings.end()) return {};
    cache[name] = found->second;
    return found->second;
}

unsigned long CVersionBase::GetBlockQueryCount()
{
    return g_ulBlockQueries;
}

std::string FormatVersion(const std::vector<std::uint16_t>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i ? "." : "") + std::to_string(numbers[i]);
    return text;
}
} // namespace Zarn

#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Zarn
{
// A bounded reader of ELF files (64-bit, little-endian): every offset and size is checked
// against the file, and section contents are capped.
constexpr std::size_t kMaxSectionBytes = 64 * 1024;

bool IsElfFile(const std::string& path);
// The contents of the named section; nothing when the file is not a sound ELF file, has
// no such section or the section is larger than maxBytes.
std::optional<std::string> ReadElfSection(const std::string& path, const std::string& name,
                                          std::size_t maxBytes = kMaxSectionBytes);
// The same over a file already in memory.
std::optional<std::string> ReadElfSectionFromImage(const std::string& image,
                                                   const std::string& name,
                                                   std::size_t maxBytes = kMaxSectionBytes);
bool HasElfSection(const std::string& path, const std::string& name);
} // namespace Zarn

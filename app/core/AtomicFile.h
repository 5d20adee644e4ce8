#pragma once
// Small whole-file reads and writes for the program's own settings files.

#include <filesystem>
#include <string>

namespace Xeb
{
// Writes text to a temporary file beside path, flushes it to disk and renames it over
// path. False (path untouched, temporary removed) on any failure.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text);
// Reads a regular file of at most maxBytes; false when it cannot.
bool ReadSmallFile(const std::filesystem::path& path, std::string& text,
                   std::uintmax_t maxBytes = 16u << 20);
} // namespace Xeb

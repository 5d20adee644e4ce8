#pragma once
#include <string>
#include <vector>

// UTF-8 text files with LF line ends, opened without following a symbolic link and
// created with mode 0600. Failures throw Zarn::CFileException.
namespace ZarnFile
{
// Returns an open descriptor for appending (bAppend) or for a new or truncated file.
int OpenTextFile(const std::string& path, bool bAppend);
void WriteTextFileLines(const std::string& path, const std::vector<std::string>& lines,
                        bool bAppend);
inline void AppendTextFile(const std::string& path, const std::vector<std::string>& lines)
{
    WriteTextFileLines(path, lines, true);
}
inline void WriteTextFile(const std::string& path, const std::vector<std::string>& lines)
{
    WriteTextFileLines(path, lines, false);
}
} // namespace ZarnFile

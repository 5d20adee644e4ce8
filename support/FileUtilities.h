#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

// File and folder tests. None of them blocks on a FIFO or throws.
namespace ZarnFile
{
// An existing regular file that opens for reading.
bool FileExists(const std::string& path);
// The path exists and is a folder.
bool IsDirectory(const std::string& path);
inline bool IsFolder(const std::string& path)
{
    return IsDirectory(path);
}
// An existing regular file that opens for writing (never created or truncated).
bool FileIsWritable(const std::string& path);
bool FolderExists(const std::string& path);
bool FolderIsWritable(const std::string& path);
// Creates the folder and its missing parents with the mode; true when it exists afterwards.
bool RecursiveCreateDirectory(const std::string& path, mode_t mode = 0777);
// The contents of a regular file of at most maxBytes, read without blocking on a FIFO;
// nothing when it is missing, not a regular file, unreadable or larger.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);
// The folder is a real folder (not a symbolic link) owned by this user that no one else may
// write to; with bCreate, it is first created with mode 0700 when missing.
bool EnsurePrivateFolder(const std::string& path, bool bCreate);
} // namespace ZarnFile

// Callers of the start-up code use these two names unqualified.
using ZarnFile::FileExists;
using ZarnFile::IsFolder;

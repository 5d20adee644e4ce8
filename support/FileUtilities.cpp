/*
 * Provides file-system checks and small-file I/O on POSIX calls: existence and writability probes,
 * recursive and private folder creation, bounded whole-file reads and line-oriented text writes.
 * Opens add O_NONBLOCK and O_NOCTTY, so that a FIFO at the path does not block and a terminal is
 * not taken as controlling terminal. The descriptor is then checked with fstat to be a regular
 * file. Failures come back as false or nullopt, except in OpenTextFile and WriteTextFileLines,
 * which throw CFileException carrying the errno and path.
 */
#include "support/FileUtilities.h"

#include "support/Check.h"
#include "support/Exceptions.h"
#include "support/private/FileUtilities_TextFiles.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZarnFile
{
namespace
{
// Opens without blocking on a FIFO and checks that a regular file was opened.
bool OpensAsRegularFile(const std::string& path, int accessMode)
{
    if (path.empty()) return false;
    // Because the file is actually opened, a file the process may not open counts as absent or not
    // writable. O_WRONLY without O_TRUNC leaves the contents untouched.
    const int fd = open(path.c_str(), accessMode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool bRegular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return bRegular;
}

std::string WithoutTrailingSlash(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}
} // namespace

bool FileExists(const std::string& path)
{
    return OpensAsRegularFile(path, O_RDONLY);
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    // stat follows symlinks, so a link to a folder counts as a folder.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileIsWritable(const std::string& path)
{
    return OpensAsRegularFile(path, O_WRONLY);
}

bool FolderExists(const std::string& path)
{
    if (path.empty()) return false;
    // Unlike IsDirectory, this needs the folder to be openable for reading.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool FolderIsWritable(const std::string& path)
{
    // Writable here also requires search permission, checked against the effective ids.
    return IsDirectory(path) && faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool RecursiveCreateDirectory(const std::string& path, mode_t mode)
{
    if (path.empty()) return false;
    const std::string folder = WithoutTrailingSlash(path);
    if (IsDirectory(folder)) return true;
    const std::size_t slash = folder.rfind('/');
    // Example: "a/b/c" recurses to "a/b", then to "a", whose parent "." already exists. The
    // folders are then made outermost first.
    const std::string parent = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : folder.substr(0, slash);
    // This stops the recursion at "." or "/" when they are not usable folders.
    if (parent == folder) return false;
    if (!RecursiveCreateDirectory(parent, mode)) return false;
    if (mkdir(folder.c_str(), mode) == 0) return true;
    // Another process may have made it meanwhile.
    return errno == EEXIST && IsDirectory(folder);
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    if (path.empty()) return std::nullopt;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > maxBytes)
    {
        close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    // The read loop ignores the size from fstat and stops one buffer past maxBytes at most, so a
    // file that grew meanwhile is still rejected.
    while (text.size() <= maxBytes)
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (text.size() > maxBytes) return std::nullopt;
    return text;
}

bool EnsurePrivateFolder(const std::string& path, bool bCreate)
{
    if (path.empty()) return false;
    const std::string folder = WithoutTrailingSlash(path);
    struct stat st;
    // lstat does not follow symlinks, so a link at the path fails the S_ISDIR test below.
    if (lstat(folder.c_str(), &st) != 0)
    {
        if (!bCreate || errno != ENOENT) return false;
        const std::size_t slash = folder.rfind('/');
        // Missing parents are made with mode 0700. Parents that already exist are not checked or
        // changed.
        if (slash != std::string::npos && slash > 0 &&
            !RecursiveCreateDirectory(folder.substr(0, slash), 0700))
            return false;
        // EEXIST is tolerated here because the lstat and ownership checks that follow decide the
        // result anyway.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (lstat(folder.c_str(), &st) != 0) return false;
    }
    // The folder is accepted only if it is owned by the effective user and writable by no group or
    // other.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int OpenTextFile(const std::string& path, bool bAppend)
{
    // O_NOFOLLOW makes the open fail if the last component is a symlink. Mode 0600 applies only to
    // a newly created file. The caller owns the returned descriptor.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                      (bAppend ? O_APPEND : O_TRUNC);
    const int fd = open(path.c_str(), flags, 0600);
    if (fd < 0) throw Zarn::CFileException(errno, path);
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        const int error = errno;
        close(fd);
        throw Zarn::CFileException(error, path);
    }
    if (!S_ISREG(st.st_mode))
    {
        close(fd);
        throw Zarn::CFileException(EINVAL, path);
    }
    // The file was opened without blocking; writes should block as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void WriteTextFileLines(const std::string& path, const std::vector<std::string>& lines,
                        bool bAppend)
{
    // Every line, the last one included, gets a '\n'. The whole text is then written in a loop,
    // because write may write only part of it.
    const int fd = OpenTextFile(path, bAppend);
    std::string text;
    for (const auto& line : lines)
    {
        text += line;
        text += '\n';
    }
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            // A write of zero bytes has no errno, so it is reported as EIO.
            const int error = n < 0 ? errno : EIO;
            // The close inside the check is always performed, whether or not checks are on, so the
            // descriptor is released before the throw.
            ZARN_CHECK_TEXT(close(fd) == 0, "::fclose(pOutput) == 0");
            throw Zarn::CFileException(error, path);
        }
        done += static_cast<std::size_t>(n);
    }
    // A failing close is reported as well, since written data may fail to reach the file only at
    // that point.
    if (close(fd) != 0) throw Zarn::CFileException(errno, path);
}
} // namespace ZarnFile

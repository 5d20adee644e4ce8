#pragma once
// The files a document keeps beside the user's file: the rules that name its
// working copy and backup, the private working folder they live in, the claim
// that keeps two documents (or two program instances) off each other's files,
// and the safe replacement of a file (write a temporary file in the target's
// folder, flush it, rename it over the target).

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>

namespace Xeb
{

namespace fs = std::filesystem;

// The text after the last "." of path when that "." comes after the last "/";
// otherwise empty. The case is kept.
std::string FileExtension(const std::string& path);

// Lower-cased FileExtension, for the tests "json", "xbw", "xbt".
std::string FileExtensionLower(const std::string& path);

// The file-name part of path (after the last "/"; the whole path when there is none).
std::string FileNamePart(const std::string& path);

// The folder part of path, without the last "/" (empty when there is none).
std::string FolderPart(const std::string& path);

// folder / (stem + infix + "." + extension), where the stem is the file name up to its
// last "." and an empty extension becomes "xbw". infix is "_M" or "_bak".
std::string WorkingFilePath(const fs::path& folder, const std::string& path,
                            const std::string& infix, int serial = 1);

inline constexpr const char* kWorkingCopyInfix = "_M";
inline constexpr const char* kBackupInfix = "_bak";

// The per-user working folder: $XDG_STATE_HOME/xeb/work, or ~/.local/state/xeb/work.
fs::path DefaultWorkingFolder();

// Creates folder (and its parents) when missing and makes it private to its owner
// (mode 0700). False with ec set when it is not a folder or cannot be made.
bool MakePrivateFolder(const fs::path& folder, std::error_code& ec);

// A pair of working-copy and backup names in the working folder, held for one
// document. The names are the plain rule's names unless a file of that name
// exists already or another document holds them: then "stem(2)", "stem(3)", ...
// An advisory lock on a ".lock" file beside each name keeps other documents and
// other program instances off it for as long as the claim lives.
class CWorkingNames
{
public:
    CWorkingNames() = default;
    CWorkingNames(CWorkingNames&& o) noexcept;
    CWorkingNames& operator=(CWorkingNames&& o) noexcept;
    CWorkingNames(const CWorkingNames&) = delete;
    CWorkingNames& operator=(const CWorkingNames&) = delete;
    ~CWorkingNames();

    // Claims the first free pair for the file path. False (and nothing held) when the
    // working folder cannot hold the lock files.
    static bool Claim(const fs::path& folder, const std::string& path, CWorkingNames& out);

    bool IsHeld() const { return m_fdWorking >= 0; }
    const std::string& WorkingCopy() const { return m_sWorking; }
    const std::string& Backup() const { return m_sBackup; }

    // Lets the names go: removes the lock files (the working copy and the backup
    // themselves are the document's business).
    void Release();

private:
    std::string m_sWorking;
    std::string m_sBackup;
    int m_fdWorking = -1;
    int m_fdBackup = -1;
};

// True when path is a working copy or backup name that a document (of this or
// another program instance) holds.
bool IsHeldWorkingName(const fs::path& path);

// Steps of the safe file replacement, for tests that make one of them fail.
enum class FileStep
{
    None,
    CreateTemporary,
    Write,
    Flush,
    Rename,
};
// Makes the given step of the following safe writes fail (FileStep::None: none),
// after letting the first `skip` of them pass.
void InjectFileFault(FileStep step, int skip = 0);

// Writes target through a temporary file in target's folder: write(stream) fills
// it, then it is flushed to disk and renamed over target (a symbolic link is
// followed, and an existing target's permission bits are kept). On any failure the
// temporary file is removed, target is untouched, and ec says why.
bool WriteFileSafely(const fs::path& target, const std::function<bool(std::ostream&)>& write,
                     std::error_code& ec);

// Copies source over target the same way.
bool ReplaceFileSafely(const fs::path& source, const fs::path& target, std::error_code& ec);

} // namespace Xeb

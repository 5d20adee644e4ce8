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
// last "." and an empty extension becomes "xbw". infix is "_M" or "_bak". A stem too long
// for the name and its ".lock" to fit in a folder entry is shortened (FitFileName).
fs::path WorkingFilePath(const fs::path& folder, const std::string& path, const std::string& infix,
                         int serial = 1);

// The longest name of one folder entry.
inline constexpr std::size_t kMaxFileNameLength = 255;

// name when it has at most room bytes; else its start (whole characters) and "~" with a
// hash of the whole name, room bytes in all. Long names so keep names of their own.
std::string FitFileName(const std::string& name, std::size_t room);

inline constexpr const char* kWorkingCopyInfix = "_M";
inline constexpr const char* kBackupInfix = "_bak";

// Reasons of our own for refusing a file, with messages a user can act on.
enum class FileRefusal
{
    NotRegularFile = 1, // the target exists and is a FIFO, a device, a folder, ...
    ForeignLink,        // a link (or the file it leads to) not owned by the running user
    DanglingLink,       // a link that leads to no file
    ForeignFolder,      // a folder not owned by the running user, or open to others
    ChangedMeanwhile,   // the target changed (another program wrote it) while it was written
    OpenModelFile,      // the file of an open model, its working copy or backup, or a held
                        // lock (IsOpenDocumentFile)
};
const std::error_category& FileRefusalCategory();
std::error_code MakeErrorCode(FileRefusal why);

// The per-user working folder: $XDG_STATE_HOME/xeb/work, else <home>/.local/state/xeb/work
// where home is $HOME or the account's home folder; without either, a folder in the
// temporary folder named after the user id (never a shared name).
fs::path DefaultWorkingFolder();

// The user's home folder: $HOME when it is an absolute path, else the account's home
// folder from the user database; empty when neither gives one.
std::string AccountHomeFolder();

// True when path is an existing regular file (or a link to one) that nobody may write,
// or that the running user may not write: a file the user made read-only.
bool IsReadOnlyFile(const fs::path& path);

// Creates folder (and its parents) when missing and makes it private to its owner
// (mode 0700). False with ec set when it is not a folder, cannot be made, is a link or
// a folder of another user, or lies in a folder that another user could swap.
bool MakePrivateFolder(const fs::path& folder, std::error_code& ec);

// MakePrivateFolder, and once per folder and program run the removal of what an
// earlier run that was killed left there: working copies, lock files and temporary
// files whose lock nobody holds. Backups stay (they may hold the only copy of
// unsaved work); a name whose lock is held is never touched.
bool PrepareWorkingFolder(const fs::path& folder, std::error_code& ec);

// Removes stale working files in folder now (see PrepareWorkingFolder).
void CleanStaleWorkingFiles(const fs::path& folder);

// Removes the temporary files of a safe write to target (".<name>.XXXXXX" beside it)
// that a killed run left: only files of the running user whose lock nobody holds.
void CleanStaleTemporaries(const fs::path& target);
// The same for every model file in folder (".xbw", ".json", ".xbt"): what a killed save to
// another file of the folder left (a Save As to a new name, say) goes at the next open of
// any file there.
void CleanStaleModelTemporaries(const fs::path& folder);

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
    static bool Claim(const fs::path& folder, const fs::path& path, CWorkingNames& out);
    // The same, with the reason when nothing could be claimed (a name too long for the
    // folder, a folder that cannot be written, ...).
    static bool Claim(const fs::path& folder, const fs::path& path, CWorkingNames& out,
                      std::error_code& why);

    bool IsHeld() const { return m_fdWorking >= 0; }
    const fs::path& WorkingCopy() const { return m_working; }
    const fs::path& Backup() const { return m_backup; }

    // Lets the names go: removes the lock files (the working copy and the backup
    // themselves are the document's business).
    void Release();

private:
    fs::path m_working;
    fs::path m_backup;
    int m_fdWorking = -1;
    int m_fdBackup = -1;
};

// The lock file at path held shared (LOCK_SH), as every document on one user's file holds
// its open locks; elsewhere tells whether someone else held it too. Made when missing under
// a name no clean-up looks at, locked, and only then given its name, so that no other run
// ever finds it unlocked; opened never through a link, and it must be a regular file of the
// running user. -1 with the reason in ec when it cannot be held.
int ShareLockFile(const fs::path& path, bool& elsewhere, std::error_code& ec);

// The lock files in the working folder that say a user's file is open in a document (held
// shared by every document on it, in any program instance): one named by the file's full
// path (links followed), one by its device and inode, which every name of the file (a hard
// link) meets.
std::string OpenPathLockName(const fs::path& path);
std::string OpenFileLockName(unsigned long long dev, unsigned long long ino);

// True when path is a working copy or backup name that a document (of this or another
// program instance) holds.
bool IsHeldWorkingName(const fs::path& path);

// The same for path however it is spelled: relative, with "." or ".." or doubled "/", or
// through symbolic links; and for the lock file beside such a name. (Another hard link of
// a working file is another name: a safe write replaces that name alone.)
// Given the working folder the documents share, also when path is the user's file of an
// open document (of any program instance, known by its open locks) under any spelling,
// another hard link of it included, and when it is a lock file someone holds: no export may
// replace a model that is open, nor what says that it is.
bool IsOpenDocumentFile(const fs::path& path, const fs::path& workingFolder = {});

// Why a file for which IsOpenDocumentFile holds is refused as the target of an export or a
// save: "<path> is the file of an open model, or the working copy or backup of one; choose
// another file".
std::string OpenDocumentFileRefusal(const std::string& path);

// Steps of the safe file replacement, for tests that make one of them fail.
enum class FileStep
{
    None,
    CreateTemporary,
    Write,
    Flush,
    Close,
    Rename,
};
// Makes the given step of the following safe writes fail (FileStep::None: none),
// after letting the first `skip` of them pass.
void InjectFileFault(FileStep step, int skip = 0);

// For tests: runs in every following safe write once its temporary file is complete, just
// before the last look at the target and the rename (an empty hook: none). The hook gets
// the target's real path; it may write the target as another program would.
void SetBeforeReplaceHook(std::function<void(const fs::path& target)> hook);

// For tests: runs each time a working file, lock file or temporary file of a safe write has
// just been made in folder, before this run has locked it (an empty hook: none). Another run
// starting at that moment cleans the folder (CleanStaleWorkingFiles, ...): the hook can.
void SetAfterCreateHook(std::function<void(const fs::path& folder)> hook);

// Asked just before the rename of a safe write: false leaves the target as it is then
// and fails the write with FileRefusal::ChangedMeanwhile.
using StillUnchanged = std::function<bool()>;

// What a safe write does with a symbolic link at its target's name.
enum class LinkAtTarget
{
    Follow,  // writes the file the link leads to (when the link and the file are the user's)
    Replace, // replaces the link itself: the target's name gets the new file, and what the
             // link led to is not touched (a name the program made up, never the user's)
};

// Writes target through a temporary file in target's folder: write(stream) fills
// it, every byte written (a short write goes on, an error fails), flushed to disk and
// closed, each step checked, and the file is renamed over target. The temporary file
// is created exclusively and written through the descriptor that created it. A target
// that exists and is not a regular file is refused; a symbolic link is followed only
// when the link and the file it leads to belong to the running user. An existing
// target's permission bits are kept; a new target gets modeFrom's bits when given
// (and existing), else what the umask allows. On any failure the temporary file is
// removed, target is untouched, and ec says why (ENOSPC, EACCES, ... as such).
// What write(stream) gives goes to the file in pieces as it comes (the stream holds one
// buffer of it, never the whole file); a failed write sets the stream bad, and ec says
// why.
// durable: the file is flushed to disk before the rename and its folder after it (one
// fsync each); without, neither (for files that no crash must keep: working copies).
// unchanged, when given, is asked immediately before the rename (see StillUnchanged).
// links: LinkAtTarget::Replace replaces a symbolic link at target (a new file there, with
// modeFrom's bits) instead of following it.
bool WriteFileSafely(const fs::path& target, const std::function<bool(std::ostream&)>& write,
                     std::error_code& ec, const fs::path& modeFrom = {}, bool durable = true,
                     const StillUnchanged& unchanged = {},
                     LinkAtTarget links = LinkAtTarget::Follow);

// Copies source over target the same way: a clone of its blocks where the file system
// allows, else a copy of the bytes (never a second formatting of the content).
bool ReplaceFileSafely(const fs::path& source, const fs::path& target, std::error_code& ec,
                       const fs::path& modeFrom = {}, bool durable = true,
                       const StillUnchanged& unchanged = {});

// What the safe writes of this process did so far: fsyncs and the time they took,
// files formatted (WriteFileSafely) and files copied (ReplaceFileSafely). For the
// bench and the tests that count them.
struct FileWriteCounts
{
    long syncs = 0;
    double syncSeconds = 0;
    long formatted = 0;
    long copied = 0;
};
FileWriteCounts CountedFileWrites();

} // namespace Xeb

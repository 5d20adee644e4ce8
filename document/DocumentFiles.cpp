#include "document/DocumentFiles.h"

#include <utility>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Xeb
{

bool SameFile(const fs::path& a, const fs::path& b)
{
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    // Spellings of one name ("./", "..", a doubled "/"), the file there or not.
    std::error_code ea, eb;
    const fs::path la = fs::absolute(a, ea).lexically_normal();
    const fs::path lb = fs::absolute(b, eb).lexically_normal();
    return !ea && !eb && la == lb;
}

namespace
{
// Whether two paths name the same entry of a folder (links to it followed): the name a save
// replaces. Another hard link of the same file is another name, which a save replaces alone.
bool SameName(const fs::path& a, const fs::path& b)
{
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(a, ea);
    const fs::path cb = fs::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}
} // namespace

CDocumentFiles::CDocumentFiles(fs::path workingFolder) : m_workingFolder(std::move(workingFolder))
{
}

CDocumentFiles::~CDocumentFiles()
{
    Close();
}

bool CDocumentFiles::PrepareFolder(std::error_code& ec)
{
    m_bFolderFailed = !PrepareWorkingFolder(m_workingFolder, ec);
    return !m_bFolderFailed;
}

bool CDocumentFiles::StartNew(std::error_code& ec)
{
    Close();
    m_path.clear();
    if (!PrepareFolder(ec)) return false;
    if (!CWorkingNames::Claim(m_workingFolder, "", m_names, ec)) return false;
    return true;
}

bool CDocumentFiles::OpenCopy(const fs::path& path, std::error_code& ec)
{
    Close();
    if (!PrepareFolder(ec)) return false;
    CleanStaleTemporaries(path);
    CleanStaleModelTemporaries(path.parent_path());
    CWorkingNames names;
    if (!CWorkingNames::Claim(m_workingFolder, path, names, ec)) return false;
    if (!fs::is_regular_file(path, ec))
    {
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // A working copy is never needed after a crash (the next start removes it): it is
    // not flushed to disk.
    if (!ReplaceFileSafely(path, names.WorkingCopy(), ec, {}, false)) return false;
    // The copy is ours to write whatever the user's file allows.
    fs::permissions(names.WorkingCopy(), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, ec);
    ec.clear();
    m_names = std::move(names);
    m_path = path;
    m_bWorkingCreated = true;
    m_bBackupCreated = false;
    m_stamp = StampOf(path);
    ClaimOpenFile();
    return true;
}

CDocumentFiles::FileStamp CDocumentFiles::StampOf(const fs::path& path, bool ofName)
{
    FileStamp s;
    struct stat st
    {
    };
    if (path.empty() || (ofName ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0)
        return s;
    s.known = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = static_cast<unsigned long long>(st.st_size);
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.ctimeSec = st.st_ctim.tv_sec;
    s.ctimeNsec = st.st_ctim.tv_nsec;
    return s;
}

bool CDocumentFiles::ChangedOnDisk(const fs::path& target) const
{
    if (!m_stamp.known || m_path.empty() || !SameFile(target, m_path)) return false;
    const FileStamp now = StampOf(m_path);
    return now.known && !(now == m_stamp);
}

bool CDocumentFiles::ClaimOpenLock(OpenLock& lock, const std::string& name)
{
    const fs::path path = m_workingFolder / name;
    std::error_code ec;
    bool elsewhere = false;
    const int fd = ShareLockFile(path, elsewhere, ec);
    if (fd < 0)
    {
        // Never through a link: a link in a lock's place is told, not followed.
        struct stat st
        {
        };
        const bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        if (m_sOpenLockProblem.empty())
            m_sOpenLockProblem = path.string() + (link ? " is a link, which is never followed"
                                                       : ": " + ec.message());
        return false;
    }
    lock.fd = fd;
    lock.path = path;
    return elsewhere;
}

void CDocumentFiles::ReleaseOpenLock(OpenLock& lock)
{
    if (lock.fd >= 0)
    {
        // The last holder removes the lock file.
        if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) ::unlink(lock.path.c_str());
        ::close(lock.fd);
    }
    lock = {};
}

void CDocumentFiles::ClaimOpenFile()
{
    ReleaseOpenFile();
    if (m_path.empty()) return;
    // One lock file per user's file, named by a hash of its full path (the same in every
    // instance of the program), in the working folder the instances share.
    const std::string name = OpenPathLockName(m_path);
    m_bOpenElsewhere = ClaimOpenLock(m_pathLock, name);
    // And one named by the file itself, which its other names (hard links) meet.
    if (m_stamp.known)
    {
        m_bOpenElsewhere = ClaimOpenLock(m_inodeLock, OpenFileLockName(m_stamp.dev, m_stamp.ino)) ||
                           m_bOpenElsewhere;
        m_lockedDev = m_stamp.dev;
        m_lockedIno = m_stamp.ino;
    }
}

void CDocumentFiles::FollowOpenFile()
{
    if (!m_stamp.known || m_path.empty()) return;
    if (m_stamp.dev == m_lockedDev && m_stamp.ino == m_lockedIno && m_inodeLock.fd >= 0) return;
    // The new file's lock is taken before the old one goes.
    OpenLock old = std::exchange(m_inodeLock, {});
    ClaimOpenLock(m_inodeLock, OpenFileLockName(m_stamp.dev, m_stamp.ino));
    m_lockedDev = m_stamp.dev;
    m_lockedIno = m_stamp.ino;
    ReleaseOpenLock(old);
}

void CDocumentFiles::ReleaseOpenFile()
{
    ReleaseOpenLock(m_pathLock);
    ReleaseOpenLock(m_inodeLock);
    m_lockedDev = m_lockedIno = 0;
    m_bOpenElsewhere = false;
    m_sOpenLockProblem.clear();
}

bool CDocumentFiles::IsOwnFile(const fs::path& path) const
{
    return SameFile(path, m_names.WorkingCopy()) || SameFile(path, m_names.Backup());
}

bool CDocumentFiles::RefusesTarget(const fs::path& target, SaveTarget kind) const
{
    const bool ownName = kind == SaveTarget::CopyToOwnName;
    // A link at a name the program made up is replaced: what it leads to is not written.
    struct stat entry
    {
    };
    if (ownName && ::lstat(target.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) return false;
    if (IsOwnFile(target)) return true;
    // The document's own file is its own to save, by any name of it; a name the program made
    // up never stands for it.
    if (!ownName && SameFile(target, m_path)) return false;
    return IsOpenDocumentFile(target, m_workingFolder);
}

SaveResult CDocumentFiles::Save(const fs::path& target, const Writer& write, SaveTarget kind)
{
    SaveResult r;
    // A name the program made up: a symbolic link there is replaced, never followed.
    const bool ownName = kind == SaveTarget::CopyToOwnName;
    // The target as this save finds it, before the model is formatted (which may take
    // seconds): a file that differs from it just before the replace was written by another
    // program meanwhile. A file gone meanwhile has lost nothing.
    const FileStamp before = StampOf(target, ownName);
    const StillUnchanged unchanged = [&]
    {
        const FileStamp now = StampOf(target, ownName);
        return !now.known || now == before;
    };
    // Writes file through the writer; the outcome says which step failed.
    auto writeTo = [&](const fs::path& file, bool& created, bool durable,
                       const fs::path& modeFrom = {}, const StillUnchanged& same = {})
    {
        bool called = false;
        bool streamFailed = false;
        WriteStatus status = WriteStatus::Ok;
        const bool ok = WriteFileSafely(
            file,
            [&](std::ostream& out)
            {
                called = true;
                status = write(out);
                streamFailed = !out;
                return status == WriteStatus::Ok;
            },
            r.error, modeFrom, durable, same,
            ownName ? LinkAtTarget::Replace : LinkAtTarget::Follow);
        if (ok)
        {
            created = true;
            r.writer = WriteStatus::Ok;
            return SaveOutcome::Saved;
        }
        if (r.error == MakeErrorCode(FileRefusal::ChangedMeanwhile))
            return SaveOutcome::ChangedMeanwhile;
        if (!called) return SaveOutcome::CannotOpen;
        // The writer's own failure has its own message; a file error (also one met while
        // the writer streamed into the file) keeps its reason.
        if (status != WriteStatus::Ok && !streamFailed) r.error.clear();
        r.writer = status == WriteStatus::Ok ? WriteStatus::DataFailed : status;
        return SaveOutcome::WriteFailed;
    };

    if (target.empty()) return r;

    // The backup is written directly.
    if (m_names.IsHeld() && target == m_names.Backup())
    {
        r.toBackup = true;
        r.outcome = writeTo(target, m_bBackupCreated, true);
        return r;
    }

    // Never over a working copy or backup of this or another document, nor over the file of
    // another open model or a lock someone holds: the rule of every export.
    if (RefusesTarget(target, kind))
    {
        r.error = MakeErrorCode(FileRefusal::OpenModelFile);
        return r;
    }

    std::error_code ec;
    if (!PrepareFolder(ec))
    {
        r.error = ec;
        return r;
    }

    // The document's own name (or a link to it); another hard link of its file is written
    // as any other name: the save replaces that name only, and the document moves to it.
    const bool sameFile =
        !ownName && m_names.IsHeld() && !m_path.empty() && SameName(target, m_path);
    if (!sameFile && kind != SaveTarget::Move)
    {
        // A copy under another name that the document does not follow (the batch tool's
        // analysed model, automation's Save As): written straight to the target, formatted
        // once. A new file takes the permission bits of the document's own file.
        bool written = false;
        r.outcome = writeTo(target, written, true, m_path, unchanged);
        return r;
    }
    CWorkingNames fresh;
    if (!sameFile && !CWorkingNames::Claim(m_workingFolder, target, fresh, r.error)) return r;
    const fs::path working = sameFile ? m_names.WorkingCopy() : fresh.WorkingCopy();
    bool freshCreated = false;
    bool& created = sameFile ? m_bWorkingCreated : freshCreated;

    // The working copy is formatted once and not flushed to disk (no crash needs it);
    // the target gets its bytes, flushed to disk with its folder.
    r.outcome = writeTo(working, created, false);
    if (r.outcome != SaveOutcome::Saved) return r;
    // A new file takes the permission bits of the document's own file (a private
    // model stays private in its analysed copy and under a new name).
    if (!ReplaceFileSafely(working, target, r.error, m_path, true, unchanged))
    {
        r.outcome = r.error == MakeErrorCode(FileRefusal::ChangedMeanwhile)
                        ? SaveOutcome::ChangedMeanwhile
                        : SaveOutcome::CopyFailed;
        if (freshCreated) fs::remove(working, ec);
        return r;
    }
    r.outcome = SaveOutcome::Saved;
    if (!sameFile)
    {
        // The document moves to the target: its old files go, unless one of them
        // is the very file just written.
        DeleteOwn(m_names.WorkingCopy(), m_bWorkingCreated, target);
        DeleteOwn(m_names.Backup(), m_bBackupCreated, target);
        m_names = std::move(fresh);
        m_bWorkingCreated = true;
        m_bBackupCreated = false;
        m_path = target;
        r.moved = true;
        m_stamp = StampOf(m_path);
        ClaimOpenFile();
        return r;
    }
    m_stamp = StampOf(m_path);
    FollowOpenFile();
    return r;
}

void CDocumentFiles::DeleteOwn(const fs::path& path, bool& created, const fs::path& keep)
{
    if (created && !path.empty() && !SameFile(path, keep))
    {
        std::error_code ec;
        fs::remove(path, ec);
    }
    created = false;
}

void CDocumentFiles::DeleteWorkingCopy()
{
    DeleteOwn(m_names.WorkingCopy(), m_bWorkingCreated, {});
}

void CDocumentFiles::DeleteBackup()
{
    DeleteOwn(m_names.Backup(), m_bBackupCreated, {});
}

void CDocumentFiles::Close()
{
    DeleteOwn(m_names.Backup(), m_bBackupCreated, {});
    DeleteOwn(m_names.WorkingCopy(), m_bWorkingCreated, {});
    m_names.Release();
    ReleaseOpenFile();
    m_stamp = {};
}

} // namespace Xeb

#pragma once
// The files of one open document: the user's file it stands for, and the working
// copy and backup it keeps in the working folder. The user's file is never read
// or written in place: opening copies it to the working copy, saving writes a
// working copy and then replaces the target with it through a temporary file.
// A save succeeds only when both steps succeed; on failure the target keeps its
// bytes and the document keeps its files and path. On close the document deletes
// only the files it created itself.

#include "document/WorkingFiles.h"

#include <functional>
#include <ostream>
#include <string>
#include <system_error>

namespace Xeb
{

// What a model writer reports.
enum class WriteStatus
{
    Ok,
    HeaderFailed,
    DataFailed,
};

enum class SaveOutcome
{
    Saved,
    CannotOpen,  // the file to write could not be made (or the target is not ours to write)
    WriteFailed, // the writer failed (see the writer status)
    CopyFailed,  // the working copy could not replace the target (see the error code)
    // Another program wrote the target while this save ran (found just before the
    // replace): the target is left as that program wrote it.
    ChangedMeanwhile,
};

struct SaveResult
{
    SaveOutcome outcome = SaveOutcome::CannotOpen;
    WriteStatus writer = WriteStatus::Ok;
    std::error_code error;
    bool toBackup = false; // the save wrote the backup directly
    bool moved = false;    // the document now stands for the target (new names)

    bool Ok() const { return outcome == SaveOutcome::Saved; }
};

// What a save does with its target.
enum class SaveTarget
{
    Move, // the document stands for the target afterwards (the desktop's saves)
    Copy, // a copy the document does not follow (automation's Save As), written to the name
          // the caller gave (a link of the user's there is followed, as by every save)
    // A copy under a name the program made up (the batch tool's "<name>_analysed.<ext>"):
    // whatever stands at that name is replaced, a symbolic link too, never the file the
    // link leads to.
    CopyToOwnName,
};

class CDocumentFiles
{
public:
    using Writer = std::function<WriteStatus(std::ostream&)>;

    explicit CDocumentFiles(fs::path workingFolder);
    CDocumentFiles(const CDocumentFiles&) = delete;
    CDocumentFiles& operator=(const CDocumentFiles&) = delete;
    ~CDocumentFiles();

    const fs::path& WorkingFolder() const { return m_workingFolder; }
    // The user's file (empty for a model never saved).
    const fs::path& Path() const { return m_path; }
    const fs::path& WorkingCopy() const { return m_names.WorkingCopy(); }
    const fs::path& Backup() const { return m_names.Backup(); }
    bool HasNames() const { return m_names.IsHeld(); }

    // Names for a new model (no file yet). False when the working folder is unusable.
    bool StartNew(std::error_code& ec);

    // Copies the user's file to a fresh working copy. False, with nothing left
    // behind, when the copy fails: the open must then fail.
    bool OpenCopy(const fs::path& path, std::error_code& ec);

    // Writes target. The backup path is written directly; the document's file and a
    // target it moves to (SaveTarget::Move) are written as their working copy, which then
    // replaces target by a copy of its bytes; a target other than the document's file that
    // it does not move to (a copy) is written directly. With Move the target becomes the
    // document's file (its old working copy and backup go); another hard link of the
    // document's file is another name (the save replaces that name alone), a symbolic link
    // to it is the document's file (but for CopyToOwnName, which replaces the link).
    // A target RefusesTarget refuses fails (SaveOutcome::CannotOpen,
    // FileRefusal::OpenModelFile) and is left as it was. Each file
    // is formatted once; the target and the backup are flushed to disk with their
    // folder, a working copy is not (no crash needs it: the next start removes it).
    // The target as the save begins is looked at again immediately before it is replaced:
    // when another program wrote (or made) it meanwhile, it is left as that program wrote
    // it and the save fails with SaveOutcome::ChangedMeanwhile (the document keeps its
    // files, path and stamp, so the next save over that file still asks).
    SaveResult Save(const fs::path& target, const Writer& write,
                    SaveTarget kind = SaveTarget::Move);

    // Whether a save of this document (of that kind) must not write target: a working copy
    // or backup (this document's or another's) and, unless it is this document's own file
    // (by any name of it), the file of another open model under any name of it or a lock
    // someone holds (IsOpenDocumentFile, which every export asks too). A symbolic link that
    // a CopyToOwnName save replaces is no such file, whatever it leads to. (The backup's
    // own writes, Save(Backup()), are not asked about.)
    bool RefusesTarget(const fs::path& target, SaveTarget kind = SaveTarget::Move) const;

    // Delete the working copy or the backup, when this document wrote it.
    void DeleteWorkingCopy();
    void DeleteBackup();

    // Deletes the backup and the working copy this document wrote, and lets the names go.
    void Close();

    bool CreatedWorkingCopy() const { return m_bWorkingCreated; }
    bool CreatedBackup() const { return m_bBackupCreated; }

    // Whether the last StartNew, OpenCopy or Save failed because the working folder could
    // not be made or used.
    bool WorkingFolderFailed() const { return m_bFolderFailed; }

    // The document's working copy or backup.
    bool IsOwnFile(const fs::path& path) const;

    // Whether another document (of this or another program instance) had the user's file
    // open, under this name or another name of the same file (a hard link), when OpenCopy
    // or a Save that moved to it last claimed it.
    bool OpenElsewhere() const { return m_bOpenElsewhere; }
    // Why the file could not be marked as open (empty when it was): another document on
    // it will then not hear of this one. A link found at a lock's name is never followed.
    const std::string& OpenLockProblem() const { return m_sOpenLockProblem; }
    // Whether target is the document's file and that file changed on disk (another
    // program, or another instance, saved it) since this document last read or wrote it:
    // another file in its place, another size or modification time, or another change
    // time (which nobody can set back, so a rewrite of the same size whose modification
    // time was put back is seen too). A file that is gone is not changed: writing it
    // loses nothing.
    bool ChangedOnDisk(const fs::path& target) const;

private:
    bool PrepareFolder(std::error_code& ec);
    void DeleteOwn(const fs::path& path, bool& created, const fs::path& keep);
    // Takes (shared) the locks that say the user's file is open, one named by its path and
    // one by its device and inode (which every name of the file shares), and notes whether
    // someone else holds either too; lets go of those held before.
    void ClaimOpenFile();
    void ReleaseOpenFile();
    // After a save replaced the file (a new inode): the inode's lock follows it.
    void FollowOpenFile();
    struct OpenLock
    {
        int fd = -1;
        fs::path path;
    };
    // Takes the shared lock named name in the working folder; true when someone else
    // holds it too. A lock that cannot be taken is told in m_sOpenLockProblem.
    bool ClaimOpenLock(OpenLock& lock, const std::string& name);
    static void ReleaseOpenLock(OpenLock& lock);

    fs::path m_workingFolder;
    fs::path m_path;
    CWorkingNames m_names;
    bool m_bWorkingCreated = false;
    bool m_bBackupCreated = false;
    bool m_bFolderFailed = false;
    // The user's file as this document last read or wrote it.
    struct FileStamp
    {
        bool known = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        long long ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // ofName: of the entry at path itself (a link is not followed).
    static FileStamp StampOf(const fs::path& path, bool ofName = false);
    FileStamp m_stamp;
    OpenLock m_pathLock;  // named by the file's full path
    OpenLock m_inodeLock; // named by its device and inode
    unsigned long long m_lockedDev = 0, m_lockedIno = 0;
    bool m_bOpenElsewhere = false;
    std::string m_sOpenLockProblem;
};

// Same file: equal paths, two names of one existing file (links, hard links), or two
// spellings of one name ("./", "..").
bool SameFile(const fs::path& a, const fs::path& b);

} // namespace Xeb

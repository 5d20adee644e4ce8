#include "document/DocumentFiles.h"

#include "tests/document/FileText.h"
#include "tests/document/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using namespace Xeb;

CDocumentFiles::Writer Text(std::string text)
{
    return [text](std::ostream& o)
    { return (o << text) ? WriteStatus::Ok : WriteStatus::DataFailed; };
}

struct Files : ::testing::Test
{
    TempFolder tmp;
    fs::path wf = tmp.path / "work";
    fs::path user = tmp.path / "user";
    void TearDown() override { InjectFileFault(FileStep::None); }
};

TEST_F(Files, OpenSaveBackupAndCloseKeepTheWorkingFilesInTheWorkingFolder)
{
    Put(user / "Pile A.xbw", "v1");
    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy((user / "Pile A.xbw").string(), ec)) << ec.message();
    EXPECT_EQ(doc.WorkingCopy(), (wf / "Pile A_M.xbw").string());
    EXPECT_EQ(doc.Backup(), (wf / "Pile A_bak.xbw").string());
    EXPECT_EQ(Slurp(doc.WorkingCopy()), "v1");

    SaveResult r = doc.Save(doc.Backup(), Text("backup"));
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.toBackup);
    EXPECT_EQ(Slurp(wf / "Pile A_bak.xbw"), "backup");
    EXPECT_EQ(Slurp(user / "Pile A.xbw"), "v1") << "a backup never touches the user's file";

    r = doc.Save((user / "Pile A.xbw").string(), Text("v2"));
    EXPECT_TRUE(r.Ok());
    EXPECT_FALSE(r.moved);
    EXPECT_EQ(Slurp(user / "Pile A.xbw"), "v2");
    EXPECT_EQ(Slurp(doc.WorkingCopy()), "v2");

    doc.Close();
    EXPECT_FALSE(fs::exists(wf / "Pile A_M.xbw"));
    EXPECT_FALSE(fs::exists(wf / "Pile A_bak.xbw"));
    EXPECT_EQ(Slurp(user / "Pile A.xbw"), "v2");
}

TEST_F(Files, AFailedWriteOrCopyLeavesTheTargetByteIdenticalAndTheDocumentWhereItWas)
{
    Put(user / "X.xbw", "original");
    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy((user / "X.xbw").string(), ec));
    const std::string target = (user / "X.xbw").string();
    const std::string other = (user / "Y.xbw").string();

    struct Case
    {
        FileStep fault;
        SaveOutcome outcome;
    };
    // The first safe write is the working copy, the second the copy over the target;
    // a fault injected here hits the first, so both paths fail before the target.
    for (Case c : {Case{FileStep::CreateTemporary, SaveOutcome::CannotOpen},
                   Case{FileStep::Write, SaveOutcome::WriteFailed},
                   Case{FileStep::Flush, SaveOutcome::WriteFailed},
                   Case{FileStep::Rename, SaveOutcome::WriteFailed}})
    {
        for (const std::string& t : {target, other})
        {
            InjectFileFault(c.fault);
            SaveResult r = doc.Save(t, Text("new"));
            InjectFileFault(FileStep::None);
            EXPECT_EQ(r.outcome, c.outcome);
            EXPECT_FALSE(r.moved);
        }
    }
    // A writer that fails (a header, say).
    SaveResult r = doc.Save(target,
                            [](std::ostream& o)
                            {
                                o << "half";
                                return WriteStatus::HeaderFailed;
                            });
    EXPECT_EQ(r.outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(r.writer, WriteStatus::HeaderFailed);

    // A copy that fails: a target in a folder that does not exist.
    r = doc.Save((user / "no such folder" / "X.xbw").string(), Text("new"));
    EXPECT_EQ(r.outcome, SaveOutcome::CopyFailed);
    EXPECT_TRUE(r.error);

    EXPECT_EQ(Slurp(target), "original");
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(doc.Path(), target);
    EXPECT_EQ(doc.WorkingCopy(), (wf / "X_M.xbw").string());
    // Nothing but the document's own working copy (and its lock files, the one that says
    // its file is open among them) is left.
    for (const auto& e : fs::directory_iterator(wf))
    {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.rfind("X_M.xbw", 0) == 0 || name == "X_bak.xbw.lock" ||
                    name.rfind("open-", 0) == 0)
            << name;
    }
}

TEST_F(Files, TwoFilesOfTheSameNameFromDifferentFoldersKeepApart)
{
    Put(user / "a" / "X.xbw", "a");
    Put(user / "b" / "X.xbw", "b");
    CDocumentFiles docA(wf), docB(wf);
    std::error_code ec;
    ASSERT_TRUE(docA.OpenCopy((user / "a" / "X.xbw").string(), ec));
    ASSERT_TRUE(docB.OpenCopy((user / "b" / "X.xbw").string(), ec));
    EXPECT_NE(docA.WorkingCopy(), docB.WorkingCopy());
    EXPECT_NE(docA.Backup(), docB.Backup());
    ASSERT_TRUE(docA.Save(docA.Backup(), Text("backup a")).Ok());
    ASSERT_TRUE(docB.Save(docB.Backup(), Text("backup b")).Ok());
    EXPECT_EQ(Slurp(docA.WorkingCopy()), "a");
    EXPECT_EQ(Slurp(docB.WorkingCopy()), "b");

    const std::string bWorking = docB.WorkingCopy(), bBackup = docB.Backup();
    docA.Close();
    EXPECT_EQ(Slurp(bWorking), "b");
    EXPECT_EQ(Slurp(bBackup), "backup b");

    // Two new models never share files either.
    CDocumentFiles n1(wf), n2(wf);
    ASSERT_TRUE(n1.StartNew(ec));
    ASSERT_TRUE(n2.StartNew(ec));
    EXPECT_NE(n1.Backup(), n2.Backup());
}

TEST_F(Files, ALeftoverBackupSurvivesAndNobodyWritesOverAnotherDocumentsFiles)
{
    Put(wf / "X_bak.xbw", "crash recovery");
    Put(user / "X.xbw", "x");
    CDocumentFiles doc(wf), other(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy((user / "X.xbw").string(), ec));
    ASSERT_TRUE(doc.Save(doc.Backup(), Text("mine")).Ok());
    EXPECT_NE(doc.Backup(), (wf / "X_bak.xbw").string());

    // Save As onto its own working copy, or onto another document's, is refused.
    Put(user / "Z.xbw", "z");
    ASSERT_TRUE(other.OpenCopy((user / "Z.xbw").string(), ec));
    EXPECT_EQ(doc.Save(doc.WorkingCopy(), Text("oops")).outcome, SaveOutcome::CannotOpen);
    EXPECT_EQ(doc.Save(other.WorkingCopy(), Text("oops")).outcome, SaveOutcome::CannotOpen);
    EXPECT_EQ(doc.Save(other.Backup(), Text("oops")).outcome, SaveOutcome::CannotOpen);
    EXPECT_EQ(Slurp(other.WorkingCopy()), "z");
    EXPECT_EQ(Slurp(doc.WorkingCopy()), "x");

    doc.Close();
    other.Close();
    EXPECT_EQ(Slurp(wf / "X_bak.xbw"), "crash recovery");
}

TEST_F(Files, SaveAsMovesTheDocumentAndDeletesOnlyItsOwnOldFiles)
{
    Put(user / "X.xbw", "x");
    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy((user / "X.xbw").string(), ec));
    ASSERT_TRUE(doc.Save(doc.Backup(), Text("b")).Ok());
    const std::string oldWorking = doc.WorkingCopy(), oldBackup = doc.Backup();

    SaveResult r = doc.Save((user / "Y.json").string(), Text("{}"));
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(r.moved);
    EXPECT_EQ(doc.Path(), (user / "Y.json").string());
    EXPECT_EQ(doc.WorkingCopy(), (wf / "Y_M.json").string());
    EXPECT_EQ(doc.Backup(), (wf / "Y_bak.json").string());
    EXPECT_FALSE(fs::exists(oldWorking));
    EXPECT_FALSE(fs::exists(oldBackup));
    EXPECT_EQ(Slurp(user / "X.xbw"), "x");
    EXPECT_EQ(Slurp(user / "Y.json"), "{}");
}

TEST_F(Files, AnOpenWhoseCopyFailsFailsAndLeavesNothing)
{
    CDocumentFiles doc(wf);
    std::error_code ec;
    Put(wf / "Gone_M.xbw", "stale from an earlier run");
    EXPECT_FALSE(doc.OpenCopy((user / "Gone.xbw").string(), ec));
    EXPECT_TRUE(ec);
    EXPECT_FALSE(doc.HasNames());
    Put(user / "Gone.xbw", "fresh");
    InjectFileFault(FileStep::Write);
    EXPECT_FALSE(doc.OpenCopy((user / "Gone.xbw").string(), ec));
    InjectFileFault(FileStep::None);
    ASSERT_TRUE(doc.OpenCopy((user / "Gone.xbw").string(), ec));
    EXPECT_EQ(Slurp(doc.WorkingCopy()), "fresh") << "never the stale file";
}

} // namespace

namespace
{

TEST_F(Files, ASaveThatDoesNotMoveLeavesTheDocumentWhereItWas)
{
    Put(user / "X.xbw", "x");
    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy((user / "X.xbw").string(), ec));
    SaveResult r = doc.Save((user / "copy.json").string(), Text("copy"), SaveTarget::Copy);
    ASSERT_TRUE(r.Ok());
    EXPECT_FALSE(r.moved);
    EXPECT_EQ(Slurp(user / "copy.json"), "copy");
    EXPECT_EQ(doc.Path(), (user / "X.xbw").string());
    EXPECT_FALSE(fs::exists(wf / "copy_M.json"));
    EXPECT_FALSE(IsHeldWorkingName(wf / "copy_M.json"));
    doc.DeleteWorkingCopy();
    EXPECT_FALSE(fs::exists(wf / "X_M.xbw"));
}

} // namespace

namespace
{

// The files of an open model that no export may replace: its own file under any spelling
// (another hard link included), known by its open locks in the working folder, and its
// working copy and backup. A save of the document over its own file is still its own.
// Once the document closes, nothing is held.
TEST_F(Files, TheFilesOfAnOpenModelAreKnownUnderEverySpellingUntilItCloses)
{
    Put(user / "Pile A.xbw", "v1");
    Put(user / "Pile B.xbw", "other");
    fs::create_symlink(user / "Pile A.xbw", user / "link.xbw");
    fs::create_hard_link(user / "Pile A.xbw", user / "second name.xbw");
    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy((user / "Pile A.xbw").string(), ec)) << ec.message();
    ASSERT_TRUE(doc.Save(doc.Backup(), Text("backup")).Ok());
    const fs::path cwd = fs::current_path();
    fs::current_path(user);
    const std::vector<fs::path> model = {
        user / "Pile A.xbw",
        user / "." / "Pile A.xbw",
        fs::path(user.string() + "//Pile A.xbw"),
        user / ".." / "user" / "Pile A.xbw",
        "Pile A.xbw",
        "./Pile A.xbw",
        user / "link.xbw",
        user / "second name.xbw",
    };
    for (const fs::path& p : model)
    {
        EXPECT_TRUE(IsOpenDocumentFile(p, wf)) << p;
        // Without the working folder only the working copies and backups are known.
        EXPECT_FALSE(IsOpenDocumentFile(p)) << p;
    }
    for (const fs::path& p : {doc.WorkingCopy(), doc.Backup()})
    {
        EXPECT_TRUE(IsOpenDocumentFile(p, wf)) << p;
        EXPECT_TRUE(IsOpenDocumentFile(p)) << p;
    }
    // The open locks themselves.
    int locks = 0;
    for (const auto& entry : fs::directory_iterator(wf))
        if (entry.path().filename().string().rfind("open-", 0) == 0)
        {
            EXPECT_TRUE(IsOpenDocumentFile(entry.path(), wf)) << entry.path();
            ++locks;
        }
    EXPECT_EQ(locks, 2);
    for (const fs::path& p : {user / "Pile B.xbw", user / "new.xbw", wf / "Pile B_M.xbw"})
        EXPECT_FALSE(IsOpenDocumentFile(p, wf)) << p;
    // No save of another document writes them, whatever its kind; but a link at a name the
    // program made up (CopyToOwnName) is replaced, and leads nowhere that is written.
    {
        CDocumentFiles other(wf);
        ASSERT_TRUE(other.OpenCopy((user / "Pile B.xbw").string(), ec)) << ec.message();
        std::vector<fs::path> files = model;
        files.push_back(doc.WorkingCopy());
        files.push_back(doc.Backup());
        for (const fs::path& p : files)
            for (const SaveTarget kind :
                 {SaveTarget::Move, SaveTarget::Copy, SaveTarget::CopyToOwnName})
            {
                const bool link = p == user / "link.xbw" && kind == SaveTarget::CopyToOwnName;
                EXPECT_EQ(other.RefusesTarget(p, kind), !link) << p;
                if (link) continue;
                const SaveResult r = other.Save(p, Text("other"), kind);
                EXPECT_FALSE(r.Ok()) << p;
                EXPECT_EQ(r.error, MakeErrorCode(FileRefusal::OpenModelFile)) << p;
            }
        EXPECT_EQ(Slurp(user / "Pile A.xbw"), "v1");
        EXPECT_EQ(Slurp(doc.Backup()), "backup");
        EXPECT_TRUE(fs::is_symlink(user / "link.xbw"));
        other.Close();
    }
    fs::current_path(cwd);

    // The document saves its own file, and the file is known still (a new file now).
    EXPECT_TRUE(doc.Save(user / "Pile A.xbw", Text("v2")).Ok());
    EXPECT_EQ(Slurp(user / "Pile A.xbw"), "v2");
    EXPECT_TRUE(IsOpenDocumentFile(user / "Pile A.xbw", wf));

    doc.Close();
    for (const fs::path& p : model)
        EXPECT_FALSE(IsOpenDocumentFile(user / p, wf)) << p;
    EXPECT_TRUE(fs::is_empty(wf)) << "the open locks go with the document";
}

} // namespace

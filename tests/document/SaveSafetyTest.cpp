// What a save may and may not do to the user's files when the disk is full, the target
// is something other than a file, a link was planted, or an earlier run was killed.
#include "document/AnalyseFile.h"
#include "document/DocumentFiles.h"
#include "document/XebDoc.h"
#include "document/modules/XebDataFile.h"

#include "tests/document/FailingAllocations.h"
#include "tests/document/FileText.h"
#include "tests/document/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Xeb;

constexpr uid_t kOtherUser = 65534; // nobody

// The names in folder other than the ones listed.
std::vector<std::string> Others(const fs::path& folder, std::vector<std::string> known)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
    {
        const std::string n = e.path().filename().string();
        if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
    }
    return out;
}

mode_t Mode(const fs::path& p)
{
    struct stat st
    {
    };
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

bool WriteText(const fs::path& target, const std::string& text, std::error_code& ec)
{
    return WriteFileSafely(
        target, [&](std::ostream& o) { return bool(o << text); }, ec);
}

CDocumentFiles::Writer WriterOf(std::string text)
{
    return [text](std::ostream& o)
    { return (o << text) ? WriteStatus::Ok : WriteStatus::DataFailed; };
}

struct Safety : ::testing::Test
{
    TempFolder tmp;
    fs::path wf = tmp.path / "work";
    fs::path user = tmp.path / "user";
    void SetUp() override { fs::create_directories(user); }
    void TearDown() override { InjectFileFault(FileStep::None); }
};

// A tmpfs of 64 KiB, or nothing (with the reason) where it cannot be mounted.
struct SmallDisk
{
    fs::path path;
    std::string why;
    explicit SmallDisk(const fs::path& at) : path(at)
    {
        fs::create_directories(path);
        if (::mount("xebtest", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") !=
            0)
            why = std::string("cannot mount a small tmpfs here (needs root): ") +
                  std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (why.empty()) ::umount2(path.c_str(), MNT_DETACH);
    }
    // Fills the disk until fewer than `left` bytes are free.
    void Fill(std::size_t left)
    {
        std::ofstream f(path / "ballast", std::ios::binary);
        const std::string block(1024, 'b');
        for (int i = 0; i < 64; ++i)
            f << block;
        f.close();
        // Give back what is needed.
        fs::resize_file(path / "ballast", fs::file_size(path / "ballast") > left
                                              ? fs::file_size(path / "ballast") - left
                                              : 0);
    }
};

TEST_F(Safety, ASaveOntoAFullDiskFailsSayingSoAndLeavesTheModelWhole)
{
    SmallDisk disk(tmp.path / "disk");
    if (!disk.why.empty()) GTEST_SKIP() << disk.why;
    const fs::path model = disk.path / "model.xbw";
    const std::string original(8000, 'o');
    Put(model, original);
    disk.Fill(12000);
    const std::string big(40000, 'n');
    const fs::path source = user / "big.xbw";
    Put(source, big);

    std::error_code ec;
    EXPECT_FALSE(ReplaceFileSafely(source, model, ec));
    EXPECT_EQ(ec, std::errc::no_space_on_device) << ec.message();
    EXPECT_EQ(ec.message(), "No space left on device");
    EXPECT_FALSE(WriteText(model, big, ec));
    EXPECT_EQ(ec, std::errc::no_space_on_device) << ec.message();
    EXPECT_EQ(Slurp(model), original);
    EXPECT_TRUE(Others(disk.path, {"model.xbw", "ballast"}).empty());

    // A document whose working folder is full cannot open the model, and says why.
    CDocumentFiles doc(disk.path / "work");
    EXPECT_FALSE(doc.OpenCopy(source.string(), ec));
    EXPECT_EQ(ec, std::errc::no_space_on_device) << ec.message();
    EXPECT_FALSE(doc.HasNames());

    // Nor can a save onto the full disk replace the model.
    CDocumentFiles other(wf);
    ASSERT_TRUE(other.OpenCopy(source.string(), ec)) << ec.message();
    const SaveResult r = other.Save(model.string(), WriterOf(big));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.error, std::errc::no_space_on_device) << r.error.message();
    EXPECT_EQ(Slurp(model), original);
}

// The same short write without a small disk: a file size limit makes the kernel stop
// writing part way, as a full disk does.
TEST_F(Safety, AWriteCutShortFailsAndLeavesTheTargetWhole)
{
    const fs::path model = user / "model.xbw";
    const fs::path source = user / "big.xbw";
    Put(model, "original");
    Put(source, std::string(200000, 'n'));

    struct rlimit old
    {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 65536;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::error_code copyError, writeError;
    const bool copied = ReplaceFileSafely(source, model, copyError);
    const bool written = WriteText(model, std::string(100000, 'w'), writeError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied);
    EXPECT_EQ(copyError, std::errc::file_too_large) << copyError.message();
    EXPECT_FALSE(written);
    EXPECT_EQ(writeError, std::errc::file_too_large) << writeError.message();
    EXPECT_EQ(Slurp(model), "original");
    EXPECT_TRUE(Others(user, {"model.xbw", "big.xbw"}).empty());
}

TEST_F(Safety, EachFailedStepIsReportedForWhatItIs)
{
    const fs::path model = user / "model.xbw";
    Put(model, "original");
    struct Case
    {
        FileStep step;
        std::errc expected;
    };
    for (const Case& c : {Case{FileStep::CreateTemporary, std::errc::permission_denied},
                          Case{FileStep::Write, std::errc::no_space_on_device},
                          Case{FileStep::Flush, std::errc::no_space_on_device},
                          Case{FileStep::Close, std::errc::no_space_on_device},
                          Case{FileStep::Rename, std::errc::permission_denied}})
    {
        SCOPED_TRACE(static_cast<int>(c.step));
        InjectFileFault(c.step);
        std::error_code ec;
        EXPECT_FALSE(WriteText(model, std::string(5000, 'n'), ec));
        EXPECT_EQ(ec, c.expected) << ec.message();
        EXPECT_EQ(Slurp(model), "original");
        EXPECT_TRUE(Others(user, {"model.xbw"}).empty());
    }
    // A real refusal: a folder we may not write to (root may write anywhere).
    InjectFileFault(FileStep::None);
    if (::geteuid() != 0)
    {
        fs::permissions(user, fs::perms::owner_read | fs::perms::owner_exec);
        std::error_code ec;
        EXPECT_FALSE(WriteText(model, "new", ec));
        EXPECT_EQ(ec, std::errc::permission_denied) << ec.message();
        fs::permissions(user, fs::perms::owner_all);
    }
}

// The model is formatted straight into the file. When memory runs out or a write falls
// short part way through, the save fails as such and the user's file keeps its bytes.
TEST_F(Safety, AStreamedSaveThatRunsOutOfMemoryOrSpaceFailsAndLeavesTheTargetWhole)
{
    CDocumentContext ctx;
    ctx.workingFolder = wf;
    ctx.automation = true;
    std::ostringstream err;
    ctx.err = &err;
    struct : CSilentHost
    {
        std::string log;
        void LogMessage(const std::string& text) override { log += text + "\n"; }
    } host;
    CXebDoc doc(ctx, host);
    const fs::path model = user / "model.xbw";
    fs::copy_file(fs::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw", model);
    ASSERT_TRUE(doc.OnOpenDocument(model.string()));
    // Enough increments that the file takes several pieces of the write buffer.
    doc.m_model.m_General.m_nIncrements = 300;
    ASSERT_TRUE(doc.Analyse().Sound());
    const std::string original = Slurp(model);

    for (bool json : {false, true})
    {
        SCOPED_TRACE(json ? "json" : "text");
        const std::string ext = json ? ".json" : ".xbw";
        const fs::path target = user / ("analysed" + ext);
        const fs::path probe = user / ("probe" + ext);
        Put(target, "the user's file");
        // The model's own writer, streaming into the file; failAt > 0 makes that
        // allocation of it fail.
        long failAt = 0, allocations = 0;
        const CDocumentFiles::Writer writer = [&](std::ostream& out)
        {
            const long start = FailingAllocations::Allocations();
            FailingAllocations::FailAllocation(failAt);
            const bool ok = Vexal::Data::WriteXebData(out, doc.m_model, json).ok;
            FailingAllocations::Stop();
            allocations = FailingAllocations::Allocations() - start;
            return ok ? WriteStatus::Ok : WriteStatus::DataFailed;
        };
        CDocumentFiles files(wf);
        std::error_code ec;
        ASSERT_TRUE(files.OpenCopy(model, ec)) << ec.message();
        // Twice: the first save also makes what the program keeps for later ones.
        ASSERT_TRUE(files.Save(probe, writer, SaveTarget::Copy).Ok());
        ASSERT_TRUE(files.Save(probe, writer, SaveTarget::Copy).Ok());
        // Several pieces of the buffer reach the file before the writer ends.
        ASSERT_GT(fs::file_size(probe), std::uintmax_t{3} << 16);
        const long total = allocations;
        ASSERT_GT(total, 8);
        for (long n : {1L, total / 4, total / 2, 3 * total / 4, total})
        {
            SCOPED_TRACE(n);
            failAt = n;
            EXPECT_FALSE(files.Save(target, writer, SaveTarget::Copy).Ok());
            EXPECT_TRUE(Slurp(target) == "the user's file");
        }
        failAt = 0;
        files.Close();

        // A write cut short part way through the document's streamed save.
        InjectFileFault(FileStep::Write);
        EXPECT_FALSE(doc.OnSaveDocument(target.string()));
        InjectFileFault(FileStep::None);
        EXPECT_TRUE(Slurp(target) == "the user's file");
        EXPECT_NE(host.log.find("No space left on device"), std::string::npos) << host.log;
        // Nothing left behind, and the model still saves whole.
        EXPECT_TRUE(
            Others(user, {"model.xbw", "analysed.xbw", "analysed.json", "probe.xbw", "probe.json"})
                .empty());
        ASSERT_TRUE(doc.OnSaveDocument(target.string()));
        EXPECT_EQ(fs::file_size(target), fs::file_size(probe));
    }
    EXPECT_EQ(Slurp(model), original);
    doc.OnCloseDocument();
}

TEST_F(Safety, ATargetThatIsNotARegularFileIsRefused)
{
    const fs::path fifo = user / "pipe.xbw";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(user / "folder.xbw");
    const fs::path source = user / "m.xbw";
    Put(source, "model");
    for (const fs::path& target : {fifo, user / "folder.xbw"})
    {
        SCOPED_TRACE(target);
        std::error_code ec;
        EXPECT_FALSE(WriteText(target, "x", ec));
        EXPECT_EQ(ec, MakeErrorCode(FileRefusal::NotRegularFile));
        EXPECT_FALSE(ec.message().empty());
        EXPECT_FALSE(ReplaceFileSafely(source, target, ec));
        EXPECT_EQ(ec, MakeErrorCode(FileRefusal::NotRegularFile));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(user / "folder.xbw"));

    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy(source.string(), ec));
    const SaveResult r = doc.Save(fifo.string(), WriterOf("x"));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.error, MakeErrorCode(FileRefusal::NotRegularFile));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(doc.Path(), source.string());
}

TEST_F(Safety, APlantedLinkIsFollowedOnlyWhenItAndItsFileAreTheUsers)
{
    const fs::path victim = tmp.path / "victim.xbw";
    Put(victim, "someone's model");
    struct Case
    {
        const char* name;
        bool foreignLink;
        bool foreignFile;
        bool dangling;
        bool followed;
    };
    const Case cases[] = {
        {"own link to own file", false, false, false, true},
        {"link of another user", true, false, false, false},
        {"own link to another user's file", false, true, false, false},
        {"link to nothing", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if ((c.foreignLink || c.foreignFile) && ::geteuid() != 0)
            continue; // only root can give a file to another user
        Put(victim, "someone's model");
        ::chown(victim.c_str(), c.foreignFile ? kOtherUser : ::geteuid(), ::getegid());
        const fs::path link = user / "m_analysed.xbw";
        fs::remove(link);
        fs::create_symlink(c.dangling ? tmp.path / "nothing" : victim, link);
        if (c.foreignLink)
        {
            ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
        }

        std::error_code ec;
        EXPECT_EQ(WriteText(link, "written", ec), c.followed) << ec.message();
        EXPECT_EQ(Slurp(victim), c.followed ? "written" : "someone's model");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(tmp.path / "nothing"));
        if (!c.followed)
        {
            EXPECT_EQ(ec.category(), FileRefusalCategory()) << ec.message();
        }
    }
}

TEST_F(Safety, ALockFileIsNeverOpenedThroughALink)
{
    fs::create_directories(wf);
    const fs::path victim = tmp.path / "victim";
    Put(victim, "keep");
    fs::create_symlink(victim, wf / "X_M.xbw.lock");
    CWorkingNames names;
    if (CWorkingNames::Claim(wf, "/a/X.xbw", names))
    {
        EXPECT_NE(names.WorkingCopy(), (wf / "X_M.xbw").string());
    }
    EXPECT_EQ(Slurp(victim), "keep");
    const int fd = ::open(victim.c_str(), O_RDONLY);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the victim was locked";
    ::close(fd);
    EXPECT_FALSE(IsHeldWorkingName(wf / "X_M.xbw"));
}

TEST(WorkingFolderSafety, WithoutHomeTheFolderIsStillTheUsersOwn)
{
    const char* home = std::getenv("HOME");
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string savedHome = home ? home : "", savedState = state ? state : "";
    unsetenv("HOME");
    unsetenv("XDG_STATE_HOME");
    const fs::path wf = DefaultWorkingFolder();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    if (state) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    const std::string text = wf.string();
    // Not a shared folder's fixed name: the account's home, or a per-user name.
    EXPECT_NE(text.rfind("/tmp/.local", 0), 0u) << text;
    EXPECT_TRUE(text.find("/.local/state/xeb/work") != std::string::npos ||
                text.find("xeb-" + std::to_string(::geteuid())) != std::string::npos)
        << text;
}

TEST_F(Safety, AWorkingFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another user";
    // Made by someone else first (as in a shared temporary folder).
    const fs::path theirs = tmp.path / "xeb-0" / "work";
    fs::create_directories(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    std::error_code ec;
    EXPECT_FALSE(MakePrivateFolder(theirs, ec));
    EXPECT_EQ(ec, MakeErrorCode(FileRefusal::ForeignFolder));
    // Our folder inside a folder of theirs, which they could swap.
    ASSERT_EQ(::chown(theirs.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(theirs.parent_path().c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_FALSE(MakePrivateFolder(theirs, ec));
    EXPECT_EQ(ec, MakeErrorCode(FileRefusal::ForeignFolder));
    // A link planted in place of the folder.
    fs::create_directories(tmp.path / "mine");
    fs::create_directory_symlink(tmp.path / "mine", tmp.path / "planted");
    ASSERT_EQ(::lchown((tmp.path / "planted").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_FALSE(MakePrivateFolder(tmp.path / "planted", ec));

    CDocumentFiles doc(theirs);
    EXPECT_FALSE(doc.StartNew(ec));
    EXPECT_TRUE(Others(theirs, {}).empty());
}

// Opening a file of a folder removes what killed saves to any model file there left (a Save
// As to a new name is never saved again); files of other programs and temporaries that a
// save is writing right now stay.
TEST_F(Safety, OpeningAFileRemovesWhatKilledSavesInItsFolderLeft)
{
    const fs::path model = user / "model.xbw";
    Put(model, "original");
    const struct
    {
        const char* name;
        bool removed;
    } cases[] = {{".model.xbw.a1B2c3", true},   {".renamed.xbw.Zz9xY8", true},
                 {".Pile A.JSON.q1w2e3", true}, {".old.xbt.000000", true},
                 {".notes.txt.a1B2c3", false},  {".renamed.xbw.a1-2c3", false},
                 {".renamed.xbw.a1B2c", false}, {".busy.xbw.Busy01", false}};
    for (const auto& c : cases)
        Put(user / c.name, "half");
    const int held = ::open((user / ".busy.xbw.Busy01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy(model, ec)) << ec.message();
    for (const auto& c : cases)
        EXPECT_EQ(!fs::exists(user / c.name), c.removed) << c.name;
    ::close(held);
}

TEST_F(Safety, WhatAKilledSaveLeftIsCleanedOnTheNextStart)
{
    const fs::path model = user / "model.xbw";
    Put(model, "original");
    // A save killed part way (kill -9 while the temporary file is being written).
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        std::error_code ec;
        WriteFileSafely(
            model,
            [](std::ostream& o)
            {
                o << "half";
                ::kill(::getpid(), SIGKILL);
                return true;
            },
            ec);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Others(user, {"model.xbw"}).size(), 1u) << "the killed save left its temporary file";
    EXPECT_EQ(Slurp(model), "original");

    // A temporary file another save is writing right now stays.
    const fs::path busy = user / ".model.xbw.Busy01";
    Put(busy, "in use");
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::error_code ec;
    ASSERT_TRUE(WriteText(model, "saved", ec)) << ec.message();
    EXPECT_EQ(Others(user, {"model.xbw"}), std::vector<std::string>{busy.filename().string()});
    ::close(held);

    // In the working folder: a working copy and lock file of a killed run go, a backup
    // (perhaps the only copy of unsaved work) and the files of a live document stay.
    fs::create_directories(wf);
    Put(wf / "Dead_M.xbw", "stale copy");
    Put(wf / "Dead_M.xbw.lock", "");
    Put(wf / "Dead_bak.xbw", "autosave");
    Put(wf / ".Dead_M.xbw.a1B2c3", "half");
    CWorkingNames live;
    ASSERT_TRUE(CWorkingNames::Claim(wf, "/x/Live.xbw", live));
    Put(live.WorkingCopy(), "live");
    CDocumentFiles doc(wf);
    ASSERT_TRUE(doc.StartNew(ec)) << ec.message();
    EXPECT_FALSE(fs::exists(wf / "Dead_M.xbw"));
    EXPECT_FALSE(fs::exists(wf / "Dead_M.xbw.lock"));
    EXPECT_FALSE(fs::exists(wf / ".Dead_M.xbw.a1B2c3"));
    EXPECT_EQ(Slurp(wf / "Dead_bak.xbw"), "autosave");
    EXPECT_EQ(Slurp(live.WorkingCopy()), "live");
    EXPECT_TRUE(IsHeldWorkingName(live.WorkingCopy()));
}

TEST_F(Safety, ANewFileKeepsThePermissionsOfTheModelItCameFrom)
{
    const fs::path model = user / "private.xbw";
    Put(model, "model");
    fs::permissions(model, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    ::umask(022);
    CDocumentFiles doc(wf);
    std::error_code ec;
    ASSERT_TRUE(doc.OpenCopy(model.string(), ec));
    const fs::path analysed = user / "private_analysed.xbw";
    ASSERT_TRUE(doc.Save(analysed.string(), WriterOf("analysed"), SaveTarget::CopyToOwnName).Ok());
    EXPECT_EQ(Mode(analysed), 0600u);
    // An existing target keeps its own bits.
    Put(user / "shared.xbw", "old");
    fs::permissions(user / "shared.xbw",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(doc.Save((user / "shared.xbw").string(), WriterOf("new"), SaveTarget::Copy).Ok());
    EXPECT_EQ(Mode(user / "shared.xbw"), 0644u);
}

} // namespace

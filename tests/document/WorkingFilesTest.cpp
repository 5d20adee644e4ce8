#include "document/WorkingFiles.h"

#include "document/AnalyseFile.h"
#include "tests/document/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Xeb;

// Names of the longest stems still fit, with their ".lock", in one folder entry; stems
// that differ only past the cut keep names of their own; a character of several bytes is
// never cut in two.
TEST(WorkingFilePath, LongStemsAreShortenedToFitWithTheirLock)
{
    const std::string a(300, 'a'), b = std::string(299, 'a') + "b";
    std::string accented;
    for (int i = 0; i < 130; ++i)
        accented += "\u00e9"; // two bytes each
    for (const std::string& stem : {a, b, std::string(234, 'p') + "_analysed", accented})
        for (const char* infix : {kWorkingCopyInfix, kBackupInfix})
            for (int serial : {1, 12})
            {
                const std::string name =
                    WorkingFilePath("/wf", "/x/" + stem + ".xbw", infix, serial).filename();
                EXPECT_LE(name.size() + std::string(".lock").size(), kMaxFileNameLength) << name;
                EXPECT_EQ(name.substr(name.size() - std::string(infix).size() - 4),
                          std::string(infix) + ".xbw");
            }
    EXPECT_NE(WorkingFilePath("/wf", "/x/" + a + ".xbw", kBackupInfix),
              WorkingFilePath("/wf", "/x/" + b + ".xbw", kBackupInfix));
    // A short stem stays as it was.
    EXPECT_EQ(WorkingFilePath("/wf", "/x/Pile A.xbw", kBackupInfix), "/wf/Pile A_bak.xbw");
    // Cut at whole characters: the shortened stem is valid UTF-8 up to its "~".
    const std::string cut = FitFileName(accented, 101);
    EXPECT_LE(cut.size(), 101u);
    const std::string kept = cut.substr(0, cut.find('~'));
    EXPECT_EQ(kept.size() % 2, 0u);
}

TEST(WorkingFilePath, FollowsThePathRules)
{
    struct Case
    {
        const char* path;
        const char* infix;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/a/Pile A.xbw", kWorkingCopyInfix, "/wf/Pile A_M.xbw"},
        {"/home/a/Pile A.xbw", kBackupInfix, "/wf/Pile A_bak.xbw"},
        {"/other/Pile A.xbw", kWorkingCopyInfix, "/wf/Pile A_M.xbw"},
        {"/home/a/pile", kWorkingCopyInfix, "/wf/pile_M.xbw"},
        {"/home/a.b/pile", kBackupInfix, "/wf/pile_bak.xbw"},
        {"/home/a/model.JSON", kWorkingCopyInfix, "/wf/model_M.JSON"},
        {"/home/a/old.v2.xbt", kWorkingCopyInfix, "/wf/old.v2_M.xbt"},
        {"rel.xbw", kBackupInfix, "/wf/rel_bak.xbw"},
        {"", kWorkingCopyInfix, "/wf/_M.xbw"},
        // Back-slashes and colons are ordinary characters of a file name here.
        {"/home/a/x\\y:z.xbw", kWorkingCopyInfix, "/wf/x\\y:z_M.xbw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingFilePath("/wf", c.path, c.infix), c.expected) << c.path;
    EXPECT_EQ(WorkingFilePath("/wf", "/a/Pile A.xbw", kWorkingCopyInfix, 2), "/wf/Pile A(2)_M.xbw");
    EXPECT_EQ(FileExtensionLower("/a/b.JSON"), "json");
    EXPECT_EQ(FileExtension("/a.d/b"), "");
    EXPECT_EQ(FolderPart("/a/b/c.xbw"), "/a/b");
    EXPECT_EQ(FileNamePart("/a/b/c.xbw"), "c.xbw");
}

TEST(WorkingFolder, IsUnderTheStateHomeAndPrivate)
{
    TempFolder tmp;
    const char* old = std::getenv("XDG_STATE_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_STATE_HOME", tmp.path.c_str(), 1);
    const fs::path wf = DefaultWorkingFolder();
    EXPECT_EQ(wf, tmp.path / "xeb" / "work");
    setenv("XDG_STATE_HOME", "relative/ignored", 1);
    EXPECT_NE(DefaultWorkingFolder().string().rfind("relative", 0), 0u);
    if (old)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");

    std::error_code ec;
    fs::create_directories(wf);
    fs::permissions(wf, fs::perms::all);
    ASSERT_TRUE(MakePrivateFolder(wf, ec)) << ec.message();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(wf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ofstream(tmp.path / "file") << "x";
    EXPECT_FALSE(MakePrivateFolder(tmp.path / "file", ec));
}

TEST(WorkingNames, TwoDocumentsOfTheSameNameGetDifferentFiles)
{
    TempFolder wf;
    CWorkingNames a, b, c;
    ASSERT_TRUE(CWorkingNames::Claim(wf.path, "/one/X.xbw", a));
    ASSERT_TRUE(CWorkingNames::Claim(wf.path, "/two/X.xbw", b));
    EXPECT_EQ(a.WorkingCopy(), (wf.path / "X_M.xbw").string());
    EXPECT_EQ(a.Backup(), (wf.path / "X_bak.xbw").string());
    EXPECT_EQ(b.WorkingCopy(), (wf.path / "X(2)_M.xbw").string());
    EXPECT_EQ(b.Backup(), (wf.path / "X(2)_bak.xbw").string());
    EXPECT_TRUE(IsHeldWorkingName(a.WorkingCopy()));
    EXPECT_TRUE(IsHeldWorkingName(b.Backup()));

    a.Release();
    EXPECT_FALSE(IsHeldWorkingName(wf.path / "X_M.xbw"));
    ASSERT_TRUE(CWorkingNames::Claim(wf.path, "/three/X.xbw", c));
    EXPECT_EQ(c.WorkingCopy(), (wf.path / "X_M.xbw").string()) << "a released name is free again";
}

TEST(WorkingNames, ALeftoverFileIsNeverReused)
{
    TempFolder wf;
    std::ofstream(wf.path / "X_bak.xbw") << "left by a crashed run";
    CWorkingNames n;
    ASSERT_TRUE(CWorkingNames::Claim(wf.path, "/a/X.xbw", n));
    EXPECT_EQ(n.WorkingCopy(), (wf.path / "X(2)_M.xbw").string());
    EXPECT_EQ(n.Backup(), (wf.path / "X(2)_bak.xbw").string());
    n.Release();
    EXPECT_TRUE(fs::exists(wf.path / "X_bak.xbw"));
    CWorkingNames none;
    EXPECT_FALSE(CWorkingNames::Claim(wf.path / "missing", "/a/X.xbw", none));
    EXPECT_FALSE(none.IsHeld());
}

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SafeWrite, AFailureAtAnyStepLeavesTheTargetByteIdentical)
{
    TempFolder tmp;
    const fs::path target = tmp.path / "model.xbw";
    const fs::path source = tmp.path / "source.xbw";
    std::ofstream(target, std::ios::binary) << "original\r\nbytes";
    std::ofstream(source, std::ios::binary) << "new contents";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    for (FileStep step :
         {FileStep::CreateTemporary, FileStep::Write, FileStep::Flush, FileStep::Rename})
    {
        SCOPED_TRACE(static_cast<int>(step));
        InjectFileFault(step);
        std::error_code ec;
        EXPECT_FALSE(ReplaceFileSafely(source, target, ec));
        EXPECT_TRUE(ec);
        EXPECT_FALSE(WriteFileSafely(
            target, [](std::ostream& o) { return bool(o << "x"); }, ec));
        EXPECT_EQ(Slurp(target), "original\r\nbytes");
    }
    InjectFileFault(FileStep::None);
    std::error_code ec;
    EXPECT_FALSE(WriteFileSafely(
        target, [](std::ostream&) { return false; }, ec));
    EXPECT_FALSE(ReplaceFileSafely(tmp.path / "missing", target, ec));
    EXPECT_EQ(Slurp(target), "original\r\nbytes");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(tmp.path))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);

    ASSERT_TRUE(ReplaceFileSafely(source, target, ec)) << ec.message();
    EXPECT_EQ(Slurp(target), "new contents");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SafeWrite, FollowsALinkAndCopiesAnEmptyFile)
{
    TempFolder tmp;
    fs::create_directories(tmp.path / "real");
    const fs::path real = tmp.path / "real" / "m.xbw";
    std::ofstream(real) << "old";
    fs::create_symlink(real, tmp.path / "link.xbw");
    std::error_code ec;
    ASSERT_TRUE(WriteFileSafely(
        tmp.path / "link.xbw", [](std::ostream& o) { return bool(o << "via link"); }, ec));
    EXPECT_TRUE(fs::is_symlink(tmp.path / "link.xbw"));
    EXPECT_EQ(Slurp(real), "via link");

    std::ofstream(tmp.path / "empty");
    ASSERT_TRUE(ReplaceFileSafely(tmp.path / "empty", real, ec)) << ec.message();
    EXPECT_EQ(Slurp(real), "");
}

} // namespace

namespace
{

// A file a run made under the name no clean-up takes and could not name before it ended
// (killed in between) is removed by the clean-ups once it is older than any file being made;
// a fresh one, or one a live run holds locked, stays.
TEST(RunsSideBySide, AFileMadeButNeverNamedIsCleanedUpOnceStale)
{
    namespace fs = std::filesystem;
    const TempFolder work, models;
    for (const fs::path& folder : {work.path, models.path})
    {
        const fs::path old = folder / ".xeb~Ab12Cd";
        const fs::path fresh = folder / ".xeb~Zz99Yy";
        const fs::path held = folder / ".xeb~Hh00Ll";
        for (const fs::path& p : {old, fresh, held})
            std::ofstream(p) << "x";
        const struct timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0},
                                                  {::time(nullptr) - 120, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), twoMinutesAgo, 0), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), twoMinutesAgo, 0), 0);
        const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        if (folder == work.path)
            CleanStaleWorkingFiles(folder);
        else
            CleanStaleModelTemporaries(folder);
        EXPECT_FALSE(fs::exists(old)) << folder;
        EXPECT_TRUE(fs::exists(fresh)) << folder;
        EXPECT_TRUE(fs::exists(held)) << folder;
        ::close(fd);
    }
}

// The runs of the batch tool side by side: each on its own file of one folder, all with one
// working folder. Each run cleans the working folder and the model folder the instant any
// of its files has been made and not yet locked (the worst moment for it at which another
// run can start), so a file of a run that another run's clean-up could take is taken every
// time, not by chance. Every run must end as it ends alone, and leave nothing behind.
TEST(RunsSideBySide, RunsAtOnceInOneWorkingFolderEachEndAsTheyDoAlone)
{
    namespace fs = std::filesystem;
    const TempFolder models, state;
    const fs::path work = state.path / "xeb" / "work";
    constexpr int kRuns = 8, kRounds = 25;
    for (int i = 0; i < kRuns; ++i)
        fs::copy_file(fs::path(XEB_SOURCE_DIR) / "examples" / "rock-socket.xbw",
                      models.path / ("run " + std::to_string(i) + ".xbw"));
    // Alone, without any clean-up between: what every run must do again.
    const char* old = std::getenv("XDG_STATE_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_STATE_HOME", state.path.c_str(), 1);
    std::ostringstream aloneLog;
    const CAnalyseFileResult alone =
        AnalyseFileWithoutWindow((models.path / "run 0.xbw").string(), aloneLog);
    if (old)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(alone.status, AnalyseFileStatus::Sound) << aloneLog.str();
    ASSERT_GT(alone.increments, 0);
    fs::remove(alone.savedPath);

    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid > 0)
        {
            children.push_back(pid);
            continue;
        }
        // The run: its own exit code says how it ended (0 as alone, else the round + 1).
        ::setenv("XDG_STATE_HOME", state.path.c_str(), 1);
        SetAfterCreateHook(
            [&](const fs::path&)
            {
                CleanStaleWorkingFiles(work);
                CleanStaleModelTemporaries(models.path);
            });
        const std::string path = (models.path / ("run " + std::to_string(i) + ".xbw")).string();
        int code = 0;
        for (int round = 0; round < kRounds && code == 0; ++round)
        {
            std::ostringstream log;
            const CAnalyseFileResult r = AnalyseFileWithoutWindow(path, log);
            if (r.status != alone.status || r.increments != alone.increments ||
                log.str() != aloneLog.str() || r.savedPath != AnalysedFilePath(path))
            {
                std::fprintf(stderr, "%s, round %d:\n%s", path.c_str(), round, log.str().c_str());
                code = round + 1;
            }
        }
        std::fflush(stderr);
        ::_exit(code);
    }
    for (const pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a run ended otherwise than alone (status " << status << ")";
    }
    // Nothing left: no working copy, lock or temporary file, and beside the models only
    // their analysed copies.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(work))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(models.path))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("run ", 0) == 0 && name[0] != '.') << name;
        ++files;
    }
    EXPECT_EQ(files, 2 * kRuns);
}

} // namespace

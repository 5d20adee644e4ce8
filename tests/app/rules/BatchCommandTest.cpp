// The batch regression test from the command line: its report is written as every export is.
#include "app/core/BatchCommand.h"
#include "document/XebDoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/document/FileText.h"

namespace
{

namespace fs = std::filesystem;

// A folder of the test's own, which is also the program's state folder (its working folder
// is there, where the test's model holds its open locks).
struct BatchCommand : ::testing::Test
{
    fs::path root;
    std::string savedState;
    bool hadState = false;
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "xeb-batch-command-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        if (const char* old = std::getenv("XDG_STATE_HOME"))
        {
            savedState = old;
            hadState = true;
        }
        ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadState)
            ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The report never replaces the file of an open model (by any name of it), its working copy
// or its backup: the command is refused before any file is analysed, with the exports'
// reason, status 2, and the file keeps its bytes. Another file takes the report as ever.
TEST_F(BatchCommand, TheReportIsNeverWrittenOverTheFileOfAnOpenModel)
{
    const fs::path models = root / "models";
    fs::create_directories(models);
    const fs::path model = models / "sand.xbw";
    fs::copy_file(fs::path(XEB_SOURCE_DIR) / "examples" / "bored-concrete-sand.xbw", model);
    Xeb::CDocumentContext ctx;
    std::ostringstream errors;
    ctx.err = &errors;
    Xeb::CSilentHost host;
    CXebDoc doc(ctx, host);
    ASSERT_TRUE(doc.OnOpenDocument(model.string()));
    ASSERT_TRUE(doc.WriteBackup());
    const fs::path link = root / "report.html";
    fs::create_symlink(model, link);
    const std::vector<fs::path> files = {model, fs::path(doc.m_sWorkingCopyPath),
                                         fs::path(doc.m_sBackupPath)};
    std::vector<std::string> bytes;
    for (const fs::path& f : files)
        bytes.push_back(Slurp(f));

    Xeb::CommandLine cl;
    cl.action = Xeb::CommandLine::Action::BatchTest;
    cl.batchInput = models.string();
    for (const fs::path& target : {model, models / "." / "sand.xbw", link, files[1], files[2]})
    {
        SCOPED_TRACE(target.string());
        cl.reportPath = target.string();
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int status = Xeb::RunBatchCommand(cl);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2);
        EXPECT_NE(err.find(target.string() + " is the file of an open model, or the working copy "
                                             "or backup of one; choose another file"),
                  std::string::npos)
            << err;
        EXPECT_EQ(out, "") << "a file was analysed";
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(Slurp(files[i]) == bytes[i]) << files[i];
        EXPECT_TRUE(fs::is_symlink(link));
    }

    cl.reportPath = (root / "other.html").string();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_NE(Xeb::RunBatchCommand(cl), 2);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(Slurp(root / "other.html").find("<html"), std::string::npos);

    // An update does not write a data file that a window has open either: it fails for that
    // file, which stays as it was, and writes it once the window closed it.
    cl.update = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Xeb::RunBatchCommand(cl), 1);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Slurp(model) == bytes[0]);
    EXPECT_NE(Slurp(root / "other.html").find("is the file of an open model"), std::string::npos);
    doc.OnCloseDocument();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Xeb::RunBatchCommand(cl), 0);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Slurp(model) == bytes[0]);
}

} // namespace

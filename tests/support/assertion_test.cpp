/*
 * Checks how a failed assertion is reported. The message box gets a caption, and its text lists
 * the module, the expression, the file and the line, followed by a stack part. The same failure is
 * also written to the working log. In batch and automation run modes the report goes to standard
 * error instead of a box. With checks off, nothing is reported. A check that fails while a report
 * is being shown does not start a second report.
 */
#include "SupportFixture.h"

#include "support/Check.h"
#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/Prerelease.h"

#include <unistd.h>

using namespace Zarn;
using AssertionTest = SupportTest;

TEST_F(AssertionTest, ReportWithoutSymbolsHasAnEmptyStackPart)
{
    EnableAssertions();
    StartDiagnostics();
    ReportAssertion("src/a.cpp", 12, "x != 0");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Assertion Failure: xeb");
    EXPECT_EQ(shown[0].text,
              "Module : <xeb>\nAssertion : <x != 0>\nFile : <src/a.cpp>\nLine : 12\n\n");

    // The working log's last two lines belong to this report: the stamped assertion line and then
    // a stamp with no text.
    std::istringstream in(ReadAll(GetLocation(LOCATION_FILE_WORKINGLOG)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("] src/a.cpp(12): Assertion in \"xeb\" (x != 0)."),
              std::string::npos);
    // "[hh:mm:ss] " is 11 characters, so a last line of exactly that length has an empty stack
    // part after the stamp.
    EXPECT_EQ(lines.back().size(), std::string("[hh:mm:ss] ").size()); // the stamp only
}

TEST_F(AssertionTest, ReportWithSymbolsNamesTheFunctions)
{
    Testing::SetModuleFile(SelfPath()); // this test program, built with debugging information
    EnableAssertions();
    ZARN_CHECK(1 + 1 == 3);
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0].text;
    EXPECT_EQ(shown[0].caption, "Assertion Failure: test_support");
    EXPECT_NE(text.find("Assertion : <1 + 1 == 3>"), std::string::npos);
    EXPECT_NE(text.find("assertion_test.cpp"), std::string::npos);
    // The stack part starts after the blank line that ends the "Line :" entry.
    const std::string stack = text.substr(text.find("\n\n") + 2);
    EXPECT_NE(stack.find("ReportWithSymbolsNamesTheFunctions_Test::TestBody() at "),
              std::string::npos)
        << stack;
    EXPECT_NE(stack.find("assertion_test.cpp:"), std::string::npos) << stack;
    // At most 49 line ends keeps the stack part bounded in length.
    EXPECT_LE(std::count(stack.begin(), stack.end(), '\n'), 49);
}

TEST_F(AssertionTest, BatchAndAutomationRunsNeverShowABox)
{
    EnableAssertions();
    for (int mode : {RUNMODE_BATCH, RUNMODE_AUTOMATION})
    {
        SetRunMode(mode);
        testing::internal::CaptureStderr();
        ReportAssertion("b.cpp", 3, "y");
        const std::string err = testing::internal::GetCapturedStderr();
        // In both non-interactive modes no box is recorded, yet the caption still reaches standard
        // error.
        EXPECT_TRUE(shown.empty()) << mode;
        EXPECT_NE(err.find("Assertion Failure: xeb"), std::string::npos) << mode;
    }
    // Switching back to interactive mode brings the box back for the same report.
    SetRunMode(RUNMODE_INTERACTIVE);
    ReportAssertion("b.cpp", 3, "y");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AssertionTest, ChecksOffShowAndWriteNothing)
{
    StartDiagnostics(); // this turns checks on; a fresh library has them off
    // ResetLibrary leaves checks off, so the module file and spies are set again on the fresh
    // library.
    Testing::ResetLibrary();
    Testing::SetModuleFile(module.string());
    InstallSpies();
    ZARN_CHECK(false);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(console.empty());
}

TEST_F(AssertionTest, AFailingCheckDuringAReportDoesNotReportAgain)
{
    EnableAssertions();
    UiHooks hooks;
    hooks.messageBox = [this](const std::string& c, const std::string& t, MessageKind)
    {
        shown.push_back({c, t});
        // This check fails inside the box hook, while the first report is still running.
        ZARN_CHECK(false); // a check inside the report
        return MessageAnswer::Ok;
    };
    SetUiHooks(hooks);
    testing::internal::CaptureStderr();
    ReportAssertion("c.cpp", 1, "z");
    testing::internal::GetCapturedStderr();
    // One entry means the nested failure added no second box.
    EXPECT_EQ(shown.size(), 1u);
}

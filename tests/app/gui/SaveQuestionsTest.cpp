// The questions before a save that would replace a file, answered from the keyboard as a
// user does: the desktop opens a model, another program saves the same file (job number
// EX-9), the desktop edits the initials and saves. Enter, and Escape, at the question
// keep the other program's save; so they do at the read-only file's question.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/gui/DocView.h"
#include "app/gui/XebApp.h"
#include "document/XebDoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::Pump;
using GuiTest::Slurp;

namespace
{

struct SaveQuestions : ::testing::Test
{
    fs::path dir;
    fs::path file;

    void SetUp() override
    {
        const char* src = std::getenv("XEB_SOURCE_DIR");
        dir = fs::temp_directory_path() / ("xeb-questions-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "F.xbw";
        fs::copy_file(fs::path(src ? src : XEB_SOURCE_DIR) / "examples" /
                          "steel-pipe-soft-clay.xbw",
                      file, fs::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        GuiTest::ShowDialogs(false);
        GuiTest::CloseDocumentsIn(dir);
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        ec);
        fs::remove_all(dir, ec);
    }
    CXebWxDoc* OpenInDesktop()
    {
        auto* d = dynamic_cast<CXebWxDoc*>(wxGetApp().DocManager()->CreateDocument(
            wxString::FromUTF8(file.string()), wxDOC_SILENT));
        if (d) ViewHost().OpenView(d, TplNodeLevels);
        GuiTest::MainFrame().Raise();
        Pump(300);
        return d;
    }
    // Another program (here the program without a window, as automation runs it) saves the
    // file with job number EX-9.
    void AnotherProgramSaves()
    {
        CDocumentContext ctx;
        ctx.runMode = RunAutomation;
        ctx.automation = true;
        ctx.workingFolder = dir / "other-work";
        std::ostringstream err;
        ctx.err = &err;
        CSilentHost host;
        CXebDoc other(ctx, host);
        ASSERT_TRUE(other.OnOpenDocument(file.string())) << err.str();
        other.m_model.Titles().SetJobNumber("EX-9");
        ASSERT_TRUE(other.OnSaveDocument(file.string())) << err.str();
        other.OnCloseDocument();
        ASSERT_NE(Slurp(file).find("EX-9"), std::string::npos);
    }
};

TEST_F(SaveQuestions, EnterOrEscapeAtAReplaceQuestionKeepsTheOtherProgramsSave)
{
    struct Case
    {
        const char* what;
        int key;
        bool readOnly;
        const char* question;
    };
    const Case cases[] = {
        {"Enter, changed on disk", WXK_RETURN, false, "was changed on disk since it was opened"},
        {"Escape, changed on disk", WXK_ESCAPE, false, "was changed on disk since it was opened"},
        {"Enter, read-only", WXK_RETURN, true, "is read-only.\nReplace it?"},
        {"Escape, read-only", WXK_ESCAPE, true, "is read-only.\nReplace it?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CXebWxDoc* doc = OpenInDesktop();
        ASSERT_NE(doc, nullptr);
        AnotherProgramSaves();
        if (c.readOnly)
            fs::permissions(
                file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        const std::string theirs = Slurp(file);

        doc->Doc().m_model.Titles().SetInitials("ZZ");
        doc->Modify(true);
        {
            GuiTest::KeyInMessageBox box(c.key, GuiTest::kGtkResponseYes, "replace-question");
            GuiTest::ShowDialogs(true);
            EXPECT_FALSE(doc->Save());
            GuiTest::ShowDialogs(false);
            EXPECT_EQ(box.texts.size(), 1u) << "one question, and only one";
            const std::string asked = box.texts.empty() ? std::string() : box.texts.front();
            EXPECT_NE(asked.find(c.question), std::string::npos) << asked;
        }
        EXPECT_EQ(Slurp(file), theirs) << "the other program's save is gone";
        EXPECT_TRUE(doc->IsModified()) << "the desktop's edit is kept, unsaved";

        GuiTest::CloseDocumentsIn(dir);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
    }
}

} // namespace

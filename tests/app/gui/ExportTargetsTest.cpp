// The desktop's own exports (the text report's Export, a table's Export, a picture saved from
// a plot or a chart) never replace an open model: its file under any spelling, its working copy or
// its backup, of this document or of another one.
#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/gui/DocView.h"
#include "app/gui/XebApp.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/graphics/wx/GraphicsView.h"
#include "views/output/report/wx/ResultsView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Xeb;

namespace
{

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopExports, TheFilesOfOpenModelsAreNoTargetsOfTheReportOrAPicture)
{
    GuiTest::ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    ASSERT_TRUE(ex.Analyse());
    GuiTest::ExampleDoc other("rock-socket.xbw");
    ASSERT_NE(other.doc, nullptr);
    ASSERT_TRUE(ex.doc->Doc().WriteBackup());
    ASSERT_TRUE(other.doc->Doc().WriteBackup());

    auto* plot = dynamic_cast<CGraphicsView*>(ViewHost().OpenView(ex.doc, TplGraphics));
    ASSERT_NE(plot, nullptr);
    auto* report = dynamic_cast<ResultsView*>(ViewHost().OpenView(ex.doc, TplTextResults));
    ASSERT_NE(report, nullptr);
    auto* table = dynamic_cast<CTableView*>(ViewHost().OpenView(ex.doc, TplSoil));
    ASSERT_NE(table, nullptr);
    GuiTest::Pump(300);

    const fs::path folder = ex.Folder();
    const fs::path model = folder / "steel-pipe-soft-clay.xbw";
    const fs::path working = ex.doc->Doc().m_sWorkingCopyPath;
    const fs::path backup = ex.doc->Doc().m_sBackupPath;
    const fs::path otherModel = other.Folder() / "rock-socket.xbw";
    const fs::path otherWorking = other.doc->Doc().m_sWorkingCopyPath;
    const fs::path link = folder / "link to the model.svg";
    fs::create_symlink(model, link);
    const std::vector<fs::path> targets = {
        model,
        folder / "." / model.filename(),
        fs::path(folder.string() + "//" + model.filename().string()),
        folder / ".." / folder.filename() / model.filename(),
        link,
        working,
        backup,
        working.parent_path() / "." / working.filename(),
        otherModel,
        otherWorking,
        other.doc->Doc().m_sBackupPath,
    };
    std::map<fs::path, std::string> bytes;
    for (const fs::path& file : {model, working, backup, otherModel, otherWorking})
        bytes[file] = ReadAll(file);
    for (const fs::path& target : targets)
    {
        SCOPED_TRACE(target.string());
        std::string why;
        EXPECT_FALSE(report->ExportTo(target.string(), why));
        EXPECT_NE(why.find(" is the file of an open model, or the working copy or backup of one"),
                  std::string::npos)
            << why;
        why.clear();
        EXPECT_FALSE(plot->SavePicture(target.string(), why));
        EXPECT_NE(why.find(" is the file of an open model, or the working copy or backup of one"),
                  std::string::npos)
            << why;
        why.clear();
        EXPECT_FALSE(table->ExportTo(target.string(), why));
        EXPECT_NE(why.find(" is the file of an open model, or the working copy or backup of one"),
                  std::string::npos)
            << why;
        for (const auto& [file, kept] : bytes)
            EXPECT_TRUE(ReadAll(file) == kept) << file;
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // Beside them, a file of the user's own is written as ever.
    std::string why;
    EXPECT_TRUE(report->ExportTo((folder / "report.txt").string(), why)) << why;
    EXPECT_TRUE(plot->SavePicture((folder / "plot.svg").string(), why)) << why;
    EXPECT_TRUE(table->ExportTo((folder / "soils.txt").string(), why)) << why;
    EXPECT_NE(ReadAll(folder / "soils.txt").find('\t'), std::string::npos);
}

// The report's Export refuses the file of an open model with its reason, and then offers
// its dialog again on that name, so that the user chooses another file at once; Cancel
// there ends it.
TEST(DesktopExports, TheReportsExportOffersItsDialogAgainAfterARefusal)
{
    const GuiTest::ScopedLargeMainFrame large;
    GuiTest::ExampleDoc ex("steel-pipe-soft-clay.xbw");
    ASSERT_NE(ex.doc, nullptr);
    auto* report = dynamic_cast<ResultsView*>(ViewHost().OpenView(ex.doc, TplTextInput));
    ASSERT_NE(report, nullptr);
    GuiTest::Pump(300);
    const fs::path folder = ex.Folder();
    const fs::path model = folder / "steel-pipe-soft-clay.xbw";
    const std::string kept = ReadAll(model);
    using Round = GuiTest::SaveDialogScript::Round;
    {
        GuiTest::ShowDialogs(true);
        GuiTest::SaveDialogScript user(
            {Round{model.string(), -1, {}},
             Round{(folder / "report").string(), 1, "report-export-after-a-refusal"}},
            {});
        wxCommandEvent exportCommand(wxEVT_MENU, ReportCmd::Export);
        report->ProcessEvent(exportCommand);
        GuiTest::Pump(300);
        GuiTest::ShowDialogs(false);
        ASSERT_EQ(user.proposed.size(), 2u);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_NE(user.messages[0].find(" is the file of an open model"), std::string::npos)
            << user.messages[0];
        // Offered again on the name refused.
        EXPECT_EQ(fs::path(user.proposed[1]), model);
        EXPECT_FALSE(user.toolkitPrompt);
        EXPECT_TRUE(ReadAll(model) == kept);
        // The HTML type chosen for a name without an extension.
        EXPECT_NE(ReadAll(folder / "report.html").find("<html"), std::string::npos);
    }
    // Cancel at once writes nothing and asks nothing more.
    {
        GuiTest::SaveDialogScript user({}, {});
        wxCommandEvent exportCommand(wxEVT_MENU, ReportCmd::Export);
        report->ProcessEvent(exportCommand);
        GuiTest::Pump(200);
        EXPECT_EQ(user.proposed.size(), 1u);
        EXPECT_TRUE(user.messages.empty());
    }
}

} // namespace

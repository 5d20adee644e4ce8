// An automation document that a desktop shows as well: the desktop hears of its views,
// explorers and titles while it shows it, the client keeps the reasons of its calls, and
// the model closes only when the last of its owners lets go.

#include "AutoFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Xeb;
using namespace XebAutoTest;
namespace fs = std::filesystem;

namespace
{

// A host whose documents another owner (a desktop) holds as well.
class SharingHost : public CHeadlessAutomationHost
{
public:
    std::vector<std::shared_ptr<CAutoDocument>> kept;

protected:
    void DocumentAdded(DocHandle, const std::shared_ptr<CAutoDocument>& doc) override
    {
        kept.push_back(doc);
    }
};

// The desktop side: what it was told.
class RecordingDesktop : public CSilentHost
{
public:
    std::vector<long> hints;
    std::vector<std::string> logged;
    int explorerRefreshes = 0;
    void UpdateAllViewsAndPanes(const void*, long hint, const void*) override
    {
        hints.push_back(hint);
    }
    void RefreshInputExplorerItem(int) override { ++explorerRefreshes; }
    void LogMessage(const std::string& text) override { logged.push_back(text); }
};

std::string ExampleFile()
{
    return (fs::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw").string();
}

} // namespace

TEST(SharedDocument, TheModelClosesWhenItsLastOwnerLetsGo)
{
    TempDir dir;
    const std::string file = dir / "shared.xbw";
    fs::copy_file(ExampleFile(), file);

    // Held by the host alone: closing it ends it at once.
    {
        CHeadlessAutomationHost host;
        std::string reason;
        const DocHandle h = host.OpenDocument(file, reason);
        ASSERT_NE(h, 0u) << reason;
        auto* doc = dynamic_cast<CAutoDocument*>(host.Find(h));
        ASSERT_NE(doc, nullptr);
        const std::string workingCopy = doc->Doc().m_sWorkingCopyPath;
        ASSERT_TRUE(fs::exists(workingCopy));
        host.CloseDocument(h);
        EXPECT_FALSE(fs::exists(workingCopy));
    }
    // Held by a desktop too: the client's handle finds nothing after the close, the
    // desktop's model stays open until the desktop lets go.
    SharingHost host;
    CXebAuto object(host);
    std::int16_t status = -1;
    ASSERT_TRUE(Ok(object.Open(file, &status)));
    ASSERT_EQ(host.kept.size(), 1u);
    const std::string workingCopy = host.kept[0]->Doc().m_sWorkingCopyPath;
    ASSERT_TRUE(Ok(object.Close()));
    EXPECT_EQ(host.NumOpenDocuments(), 0);
    EXPECT_TRUE(Refused(object.GetNumNodes(&status)));
    EXPECT_TRUE(fs::exists(workingCopy));
    EXPECT_FALSE(host.kept[0]->Model().m_vPileLevels.empty());
    host.kept.clear();
    EXPECT_FALSE(fs::exists(workingCopy));
}

TEST(SharedDocument, TheDesktopHearsOfViewsWhileItShowsTheModelAndTheClientKeepsItsReasons)
{
    SharingHost host;
    CXebAuto object(host);
    ASSERT_TRUE(Ok(object.New("model")));
    CAutoDocument& doc = *host.kept.at(0);
    RecordingDesktop desktop;
    doc.SetDesktop(&desktop);

    ASSERT_TRUE(Ok(object.UpdateViews()));
    EXPECT_EQ(desktop.hints, std::vector<long>{0});
    doc.ModelImported();
    EXPECT_GT(desktop.explorerRefreshes, 0);

    // A refused save answers the client with its reason; the desktop shows no message.
    TempDir dir;
    const auto saved = object.SaveAs(dir / "no-such-folder/model.xbw");
    EXPECT_TRUE(Refused(saved));
    EXPECT_TRUE(desktop.logged.empty());

    // Once the desktop has let go it hears nothing more.
    const std::size_t heard = desktop.hints.size();
    doc.SetDesktop(nullptr);
    ASSERT_TRUE(Ok(object.UpdateViews()));
    EXPECT_EQ(desktop.hints.size(), heard);
}

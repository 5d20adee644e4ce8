// The input explorer's items from a document: which appear, their counts and images,
// refreshes by code and what a double-click asks for.

#include "views/input/explorers/InputExplorer.h"
#include "tests/views/input/explorers/ExplorerFixture.h"

#include <gtest/gtest.h>

using namespace Xeb::Explorers;
using namespace Vexal::Data;

namespace
{
// ImageOf matches the exact text, so it finds an item only while that item's text has no record
// count appended.
struct InputExplorer : ExplorerFixture
{
    CInputExplorerItems explorer{tree};
    int ImageOf(const std::string& text) const { return FakeTree::N(tree.Find(text))->image; }
};

// The top-level texts of a new document with every list empty, partial factors unused and a
// standard analysis, in tree order; Partial Factors and Pushover Data are absent.
const std::vector<std::string> kFourteen = {
    "Titles",      "Units",           "General Data",         "Convergence Control",
    "Node Levels", "Soil Data",       "Modification Factors", "Moment Curvature",
    "Sections",    "Pile Properties", "Groundwater",          "App. Loads and Disp.",
    "Restraints",  "Surcharges"};
} // namespace

TEST_F(InputExplorer, ItemsFollowPartialFactorsAndPushoverAfterAWholeRefresh)
{
    explorer.SetDocument(doc.get());
    EXPECT_EQ(tree.Texts(), kFourteen);

    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    // Code 7 is Soil Data: refreshing it updates only that item, so the Pushover Data item is not
    // added even though the analysis type has changed.
    explorer.RefreshItem(7); // an item refresh adds nothing
    EXPECT_EQ(tree.Texts().size(), 14u);
    // For each of these codes the test checks that RefreshItem adds or drops Pushover Data to
    // match the analysis type; 1257 is not an item code at all.
    for (int code : {0, 3, 1257})
    {
        Model().m_General.SetAnalysisType(AnalysisType::Pushover);
        explorer.RefreshItem(code);
        auto texts = tree.Texts();
        ASSERT_EQ(texts.size(), 15u) << code;
        // Pushover Data goes between Groundwater and App. Loads and Disp., at index 11 of 15.
        EXPECT_EQ(texts[10], "Groundwater");
        EXPECT_EQ(texts[11], "Pushover Data");
        EXPECT_EQ(texts[12], "App. Loads and Disp.");
        Model().m_General.SetAnalysisType(AnalysisType::Standard);
        explorer.RefreshItem(code);
        EXPECT_EQ(tree.Texts(), kFourteen) << code;
    }

    // With partial factors in use and a pushover analysis all 16 items show, and Partial Factors
    // comes right after Convergence Control.
    Model().m_PartialFactor.m_nUse = 1;
    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    explorer.RefreshItem(3);
    EXPECT_EQ(tree.Texts().size(), 16u);
    EXPECT_EQ(tree.Texts()[4], "Partial Factors");
    // Each item's word is its code, in code order.
    int code = 1;
    // With all 16 items shown, the words run 1 to 16 in tree order, so an item's code is its
    // position plus one. For example, Groundwater is at index 11, which makes its code 12, the
    // code the next test refreshes.
    for (TreeItem i : tree.Children(nullptr))
        EXPECT_EQ(tree.Data(i), static_cast<std::uint32_t>(code++));
}

TEST_F(InputExplorer, CountsAndImagesFollowTheRecords)
{
    explorer.SetDocument(doc.get());
    EXPECT_EQ(ImageOf("Groundwater"), ImageBlankPage);
    EXPECT_EQ(ImageOf("Soil Data"), ImageBlankPage);
    // The single records always hold data.
    EXPECT_EQ(ImageOf("Titles"), ImageLinedPage);

    // One groundwater record appends the count " (1)" to the text and switches to the lined page;
    // emptying the list again restores both.
    Model().m_vWater.resize(1);
    explorer.RefreshItem(12);
    TreeItem water = explorer.ItemOf(12);
    EXPECT_EQ(tree.Text(water), "Groundwater (1)");
    EXPECT_EQ(FakeTree::N(water)->image, ImageLinedPage);
    Model().m_vWater.clear();
    explorer.RefreshItem(12);
    EXPECT_EQ(tree.Text(water), "Groundwater");
    EXPECT_EQ(FakeTree::N(water)->image, ImageBlankPage);

    // A refresh of a single record keeps its lined page.
    explorer.RefreshItem(1);
    EXPECT_EQ(FakeTree::N(explorer.ItemOf(1))->image, ImageLinedPage);
    // A code not in the tree changes nothing.
    const std::string before = tree.Outline();
    // Code 13 is Pushover Data, which a standard analysis does not show, and 42 is not an input
    // code; comparing the whole outline shows that neither refresh touched anything.
    explorer.RefreshItem(13);
    explorer.RefreshItem(42);
    EXPECT_EQ(tree.Outline(), before);
}

TEST_F(InputExplorer, DocumentChangesRefillTheTreeAndNoneShowsNoModel)
{
    explorer.SetDocument(doc.get());
    EXPECT_EQ(tree.Texts().front(), "Titles");
    // A null document leaves a single placeholder item. RefreshItem and DoubleClick then do
    // nothing, even with that placeholder selected.
    explorer.SetDocument(nullptr);
    EXPECT_EQ(tree.Texts(), std::vector<std::string>{kNoModelOpen});
    explorer.RefreshItem(0); // without a document: nothing
    EXPECT_EQ(tree.Texts(), std::vector<std::string>{kNoModelOpen});
    tree.Select(tree.Children(nullptr).front());
    EXPECT_EQ(explorer.DoubleClick(), std::nullopt);

    // Each SetDocument rebuilds the tree from the document it is given: this one shows Partial
    // Factors (15 items), and going back to the first gives 14.
    CXebDoc other(ctx, host);
    other.OnNewDocument();
    other.m_model.m_PartialFactor.m_nUse = 1;
    explorer.SetDocument(&other);
    EXPECT_EQ(tree.Texts().size(), 15u);
    explorer.SetDocument(doc.get());
    EXPECT_EQ(tree.Texts().size(), 14u);
}

TEST_F(InputExplorer, DoubleClickSendsTheDataCommandOfTheItem)
{
    Model().m_PartialFactor.m_nUse = 1;
    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    explorer.SetDocument(doc.get());
    // Pins the command that a double-click returns for each of the 16 item codes; the command
    // numbers are compared exactly as they stand.
    const std::pair<int, int> cases[] = {
        {1, 32794},  {2, 32789},  {3, 32782},  {4, 32772},  {5, 32770},  {6, 32773},
        {7, 32783},  {8, 32916},  {9, 32915},  {10, 32769}, {11, 32777}, {12, 32778},
        {13, 32840}, {14, 32779}, {15, 32780}, {16, 32781},
    };
    for (auto [code, command] : cases)
    {
        tree.Select(explorer.ItemOf(code));
        EXPECT_EQ(explorer.DoubleClick(), command) << code;
    }
    // Nothing selected, a disabled mark, or a word that is no code: nothing.
    tree.Select(nullptr);
    EXPECT_EQ(explorer.DoubleClick(), std::nullopt);
    // The disabled mark rejects a word even when its low bits hold a valid code, here 7. A word of
    // 0 and a word of 17 (past the 16 codes) are rejected too.
    EXPECT_EQ(InputCommandOfWord(7u | kDisabledMark), std::nullopt);
    EXPECT_EQ(InputCommandOfWord(0), std::nullopt);
    EXPECT_EQ(InputCommandOfWord(17), std::nullopt);
}

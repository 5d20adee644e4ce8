// The output explorer's tree from a document: groups, offered items, disabled charts,
// refreshes by code and double-click actions.

#include "views/input/explorers/OutputExplorer.h"
#include "tests/views/input/explorers/ExplorerFixture.h"

#include <gtest/gtest.h>

using namespace Xeb::Explorers;
using namespace Vexal::Data;
using K = OutputAction::Kind;

namespace
{
// Pushover sets up a pushover analysis with one result record and one pushover result record. It
// adds one pushover data record unless withData is false, and whether that record exists decides
// whether the charts are enabled.
struct OutputExplorer : ExplorerFixture
{
    COutputExplorerTree explorer{tree};
    // A pushover analysis with results, of the curve type given.
    void Pushover(PushoverCurveType type, bool withData = true)
    {
        Model().m_General.SetAnalysisType(AnalysisType::Pushover);
        Model().m_General.SetPushoverCurveType(type);
        Model().m_vResults.resize(1);
        Model().m_vPushoverResults.resize(1);
        if (withData) Model().m_vPushoverData.resize(1);
    }
};

// The outline written two blanks a level, as Outline does. With every list empty, Input holds only
// the three single-record sections, and there is neither a Results item nor a Charts folder.
const char* const kNewModel = "Text\n"
                              "  All Input Data & Results\n"
                              "  Input\n"
                              "    All Input Data\n"
                              "    Titles\n"
                              "    General Data\n"
                              "    Convergence Control\n"
                              "Graphics\n";
} // namespace

TEST_F(OutputExplorer, NewModelShowsTextInputAndGraphicsOnly)
{
    explorer.SetDocument(doc.get());
    EXPECT_EQ(tree.Outline(), kNewModel);
    // Folders carry kFolderWord rather than an item code and start with the closed image; the open
    // image is stored as their expanded image.
    for (const char* folder : {"Text", "Input"})
    {
        TreeItem f = tree.Find(folder);
        EXPECT_EQ(tree.Data(f), kFolderWord);
        EXPECT_EQ(FakeTree::N(f)->image, ImageFolderClosed);
        EXPECT_EQ(FakeTree::N(f)->expandedImage, ImageFolderOpen);
    }
    EXPECT_EQ(FakeTree::N(tree.Find("Graphics"))->image, ImageGraphics);
    EXPECT_EQ(FakeTree::N(tree.Find("Titles"))->image, ImageTextPage);
}

TEST_F(OutputExplorer, SectionsAppearWhenTheirListsHoldRecords)
{
    Model().m_vSections.resize(1);
    Model().m_vWater.resize(1);
    Model().m_vRestraints.resize(1);
    Model().m_vSurcharges.resize(1);
    Model().m_vModificationFactors.resize(1);
    Model().m_vMomentCurvature.resize(1);
    Model().m_vNodes.resize(3);
    Model().m_vLoads.resize(1);
    Model().m_vSoils.resize(1);
    Model().m_PartialFactor.m_nUse = 1;
    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    // SetDocument builds the tree from the model as it stands at this call, so every record has to
    // be filled in before it.
    explorer.SetDocument(doc.get());
    // Node levels, soil data and loads never appear as report sections.
    EXPECT_EQ(
        tree.Texts(tree.Find("Input")),
        (std::vector<std::string>{"All Input Data", "Titles", "General Data", "Convergence Control",
                                  "Partial Factors", "Modification Factors", "Moment Curvature",
                                  "Sections", "Pile Properties", "Groundwater", "Pushover Data",
                                  "Restraints", "Surcharges", "Geometry and Initial state"}));
    // No results, no charts: the pushover folder is not shown.
    EXPECT_EQ(tree.Find("Charts"), nullptr);
}

TEST_F(OutputExplorer, ResultsComeAfterAnAnalysisAndGoWithThem)
{
    explorer.SetDocument(doc.get());
    Model().m_vResults.resize(1);
    // Neither this code nor 17 below is in the tree before its refresh, yet after each refresh the
    // tree matches the model: Results appears, and then the new model's outline returns.
    explorer.RefreshItem(49);
    EXPECT_EQ(tree.Texts(tree.Find("Text")),
              (std::vector<std::string>{"All Input Data & Results", "Input", "Results"}));
    Model().m_vResults.clear();
    explorer.RefreshItem(17);
    EXPECT_EQ(tree.Outline(), kNewModel);

    // An item offered but not in the tree rebuilds it; one in the tree keeps its place.
    Model().m_vWater.resize(1);
    // After this refresh Groundwater is present. Comparing the whole outline below catches any
    // rebuild that adds or reorders items.
    explorer.RefreshItem(32);
    EXPECT_NE(tree.Find("Groundwater"), nullptr);
    const std::string before = tree.Outline();
    explorer.RefreshItem(23);
    explorer.RefreshItem(26); // never offered
    EXPECT_EQ(tree.Outline(), before);
}

TEST_F(OutputExplorer, PushoverChartsByCurveType)
{
    // With displacement curves the top level gains Charts after Graphics, holding one Pushover
    // Data folder of four chart items whose titles depend on the curve type.
    Pushover(PushoverCurveType::Displacements);
    explorer.SetDocument(doc.get());
    TreeItem charts = tree.Find("Charts");
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(tree.Texts(), (std::vector<std::string>{"Text", "Graphics", "Charts"}));
    TreeItem folder = tree.Children(charts).front();
    EXPECT_EQ(tree.Text(folder), "Pushover Data");
    EXPECT_EQ(tree.Data(folder), kFolderWord);
    EXPECT_EQ(tree.Texts(folder),
              (std::vector<std::string>{"Force vs Displacement", "Max. Moment vs Displacement",
                                        "Rotation vs Displacement", "Force vs Max. Moment"}));
    for (TreeItem c : tree.Children(folder))
    {
        EXPECT_EQ(FakeTree::N(c)->image, ImageChart);
        EXPECT_TRUE(IsEnabledWord(tree.Data(c)));
    }

    // Refreshing code 3 after changing to load curves relabels the charts: the first title stays,
    // the middle two are plotted against lateral load, and the last becomes Displacement vs Max.
    // Moment.
    Model().m_General.SetPushoverCurveType(PushoverCurveType::Loads);
    explorer.RefreshItem(3);
    EXPECT_EQ(
        tree.Texts(tree.Find("Pushover Data", tree.Find("Charts"))),
        (std::vector<std::string>{"Force vs Displacement", "Max. Moment vs Lateral Load",
                                  "Rotation vs Lateral Load", "Displacement vs Max. Moment"}));
}

TEST_F(OutputExplorer, ChartsWithoutPushoverDataAreDisabledAndDoNothing)
{
    // Without pushover data the charts are still listed, but each word carries the disabled mark
    // and a double-click gives the empty OutputAction.
    Pushover(PushoverCurveType::Displacements, false);
    explorer.SetDocument(doc.get());
    TreeItem folder = tree.Find("Pushover Data", tree.Find("Charts"));
    ASSERT_NE(folder, nullptr);
    for (TreeItem c : tree.Children(folder))
    {
        EXPECT_FALSE(IsEnabledWord(tree.Data(c))) << tree.Text(c);
        tree.Select(c);
        EXPECT_EQ(explorer.DoubleClick(), OutputAction{});
    }
    // Once the data are there, a refresh of the item enables it.
    Model().m_vPushoverData.resize(1);
    // Refreshing code 42 clears its disabled mark, and the double-click then returns a Chart
    // action carrying that same code.
    explorer.RefreshItem(42);
    TreeItem force = explorer.ItemOf(42);
    EXPECT_TRUE(IsEnabledWord(tree.Data(force)));
    tree.Select(force);
    EXPECT_EQ(explorer.DoubleClick(), (OutputAction{K::Chart, 42}));
}

TEST_F(OutputExplorer, DoubleClickSetsTheOutputItemAndNamesTheCommand)
{
    // Three nodes and one result record are what add Geometry and Initial state and Results here,
    // compared with the new model's outline.
    Model().m_vNodes.resize(3);
    Model().m_vResults.resize(1);
    explorer.SetDocument(doc.get());
    struct Case
    {
        const char* text;
        OutputAction action;
        int outputItem; // after the double-click
    };
    // The cases run in order, and m_nOutputItem is read after each one. Graphics and the Text
    // folder leave it at 38, the value Results set, and the folder gives the empty action. The
    // numbers are compared as they stand.
    const Case cases[] = {
        {"All Input Data & Results", {K::Command, 3899}, 19},
        {"All Input Data", {K::Command, 31775}, 21},
        {"Titles", {K::Command, 31775}, 22},
        {"Geometry and Initial state", {K::Command, 31775}, 37},
        {"Results", {K::Command, 3899}, 38},
        {"Graphics", {K::Command, 32825}, 38}, // the output item stays
        {"Text", {}, 38},                      // a folder
    };
    for (const Case& c : cases)
    {
        tree.Select(tree.Find(c.text));
        EXPECT_EQ(explorer.DoubleClick(), c.action) << c.text;
        EXPECT_EQ(doc->m_nOutputItem, c.outputItem) << c.text;
    }
    // Words 41 and 48 give Chart actions carrying the word itself, 20 gives the empty action, and
    // the disabled mark also gives the empty action whatever the low bits hold.
    EXPECT_EQ(OutputActionOfWord(41), (OutputAction{K::Chart, 41}));
    EXPECT_EQ(OutputActionOfWord(48), (OutputAction{K::Chart, 48}));
    EXPECT_EQ(OutputActionOfWord(20), OutputAction{});
    EXPECT_EQ(OutputActionOfWord(22u | kDisabledMark), OutputAction{});

    // With no document the tree holds a single placeholder item, and double-clicking it gives the
    // empty action.
    explorer.SetDocument(nullptr);
    EXPECT_EQ(tree.Texts(), std::vector<std::string>{"(no model open)"});
    tree.Select(tree.Children(nullptr).front());
    EXPECT_EQ(explorer.DoubleClick(), OutputAction{});
}

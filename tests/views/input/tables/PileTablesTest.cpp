// The node-level and pile-property tables: the list each shows by node and by level,
// the toe of the pile levels, the order check, which nodes may be deleted, the
// information-only node table by level, the section combo, and the requests to the
// windows around the tables.

#include "views/input/tables/PileTables.h"
#include "tests/views/input/tables/TableFixture.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/TableFactory.h"

#include <cmath>

namespace
{

using namespace Xeb::Tables;
using namespace Vexal::Data;
using Xeb::MessageAnswer;
using Edit = TableCore::EditResult;
using Store = TableCore::StoreResult;
using Req = PileViewRequest;

constexpr const char* kResultsQuestion =
    "This change will invalidate your results and they will be deleted.";

struct PileTables : TableFixture
{
    std::vector<Req> requests;

    template <class T> T& OpenPile()
    {
        auto& t = Open<T>();
        t.m_request = [this](Req r) { requests.push_back(r); };
        return t;
    }
    // Sections S1 (width 1), S2 (width 2), ... with bending stiffness 1000 x width.
    void Sections(int n)
    {
        for (int i = 1; i <= n; ++i)
            Model().m_vSections.emplace_back("S" + std::to_string(i), double(i), 1000.0 * i, 0);
    }
    void ByLevel(std::initializer_list<std::pair<double, int>> levels)
    {
        Model().m_General.SetPileInput(PileInput::ByLevel);
        for (auto [level, section] : levels)
        {
            RuzXebPile p;
            p.SetLevel(level);
            p.SetSection(section);
            Model().m_vPileLevels.push_back(p);
        }
        Model().UpdateWidthAndEI();
    }
    std::vector<std::pair<double, int>> Levels() const
    {
        std::vector<std::pair<double, int>> out;
        for (const auto& p : doc->m_model.m_vPileLevels)
            out.emplace_back(p.GetLevel(), p.GetSection());
        return out;
    }
};

TEST_F(PileTables, FactoryMakesBothTablesWithTheirTitlesAndColumns)
{
    auto node = MakeTable(Xeb::TplNodeLevels, *doc);
    auto pile = MakeTable(Xeb::TplPileProps, *doc);
    ASSERT_TRUE(node && pile);
    node->Initialise();
    pile->Initialise();
    EXPECT_EQ(node->Title(), "Node Levels");
    EXPECT_EQ(pile->Title(), "Pile Properties");
    // A new model is entered by level: the pile table names its rows by section.
    EXPECT_EQ(pile->ColumnName(0), "Pile\n Section");
    EXPECT_EQ(node->ColumnName(0), "Node");
    EXPECT_EQ(pile->ColumnName(1), "Level");
    EXPECT_EQ(pile->ColumnUnit(1), "[m]");
    EXPECT_EQ(pile->TooltipText(1), "Level of node or pile section (enter in descending order)");
    EXPECT_EQ(pile->ColumnName(2), "Section Type");
    EXPECT_EQ(pile->Field(2).kind, FieldKind::Combo);

    ByNode(3);
    pile->Update(Xeb::HintGeneral);
    EXPECT_EQ(pile->ColumnName(0), "Node");
    EXPECT_EQ(pile->RecordCount(), 3);
}

TEST_F(PileTables, ByLevelFromNothingMakesTheLevelAndAToeBelowIt)
{
    Sections(2);
    Model().m_General.SetPileInput(PileInput::ByLevel);
    auto& t = OpenPile<PileDataTable>();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(Row(1, {{1, "5"}, {2, "S2"}}), Store::Stored);
    EXPECT_EQ(Levels(), (std::vector<std::pair<double, int>>{{5.0, 2}, {-5.0, 2}}));
    EXPECT_DOUBLE_EQ(Model().m_vPileLevels[1].GetWidth(), 2.0);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.DisplayText(1, 1), "5.00");
    EXPECT_EQ(t.DisplayText(1, 2), "S2");
    // Two levels: the nodes follow them, and an open node table is reopened.
    EXPECT_FALSE(Model().m_vNodes.empty());
    EXPECT_DOUBLE_EQ(Model().m_vNodes.front().GetLevel(), 5.0);
    EXPECT_EQ(requests, (std::vector<Req>{Req::RepaintSketch, Req::ReloadGeneralData,
                                          Req::ReopenNodeLevels, Req::RaisePileProperties}));
    EXPECT_EQ(host.Calls("input item"),
              (std::vector<std::string>{"input item 6", "input item 11"}));
    // The whole store is one undo step back to nothing.
    EXPECT_TRUE(doc->OnEditUndo());
    EXPECT_TRUE(Model().m_vPileLevels.empty());
}

TEST_F(PileTables, TheToeNeverMovesAndTakesTheSectionOfTheDeepestLevelAboveIt)
{
    Sections(3);
    ByLevel({{0.0, 1}, {-10.0, 2}, {-20.0, 3}});
    auto& t = OpenPile<PileDataTable>();
    ASSERT_EQ(t.RecordCount(), 2); // the toe is not shown

    const struct
    {
        const char* level;
        const char* section;
        std::vector<std::pair<double, int>> after;
    } cases[] = {
        // The second level changes section: the toe follows it.
        {"-10", "S3", {{0.0, 1}, {-10.0, 3}, {-20.0, 3}}},
        // The second level goes below the toe: the toe keeps its level and takes the
        // section of the first.
        {"-25", "S2", {{0.0, 1}, {-25.0, 2}, {-20.0, 1}}},
        // At the toe's level exactly, the level counts as above it.
        {"-20", "S2", {{0.0, 1}, {-20.0, 2}, {-20.0, 2}}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Row(2, {{1, c.level}, {2, c.section}}), Store::Stored) << c.level;
        EXPECT_EQ(Levels(), c.after) << c.level;
    }
    // The toe's width and stiffness are its new section's.
    EXPECT_DOUBLE_EQ(Model().m_vPileLevels.back().GetWidth(), 2.0);
}

TEST_F(PileTables, LevelsMustDescendButTheFirstRowAndAnEqualLevelPass)
{
    ByNode(0);
    Model().m_vNodes.resize(2);
    Model().m_vNodes[0].SetLevel(0.1); // as read from a file, not from a cell
    Model().m_vNodes[1].SetLevel(-1.0);
    auto& t = OpenPile<NodeDataTable>();
    const struct
    {
        int row;
        const char* level;
        bool accepted;
    } cases[] = {
        {1, "100", true}, // the first row is never compared
        {2, "0.1", true}, // equal to the row above
        {2, "0.11", false}, {3, "-1", true}, {3, "-0.5", false},
    };
    for (const auto& c : cases)
    {
        host.messages.clear();
        EXPECT_EQ(t.EditCell(c.row, 1, c.level) == Edit::Accepted, c.accepted)
            << c.row << " " << c.level;
        EXPECT_EQ(host.messages, c.accepted ? std::vector<std::string>{}
                                            : std::vector<std::string>{kDescendingOrder});
        t.CancelPending();
    }
    // A paste is not checked cell by cell, nor row by row.
    EXPECT_EQ(t.Paste(2, 1, "5\n"), 1);
    EXPECT_DOUBLE_EQ(Model().m_vNodes[1].GetLevel(), 5.0);
}

TEST_F(PileTables, DeletingNodesThatLoadsRestraintsOrStrataUseIsRefused)
{
    const struct
    {
        const char* what;
        int load, restraint, soil;
        bool refused;
    } cases[] = {
        {"load at the last node", 5, 0, 0, true},
        {"restraint at the last node", 0, 5, 0, true},
        {"stratum from the last node", 0, 0, 5, true},
        {"everything at node 4 or above", 4, 4, 4, false},
    };
    for (const auto& c : cases)
    {
        Model().m_vLoads.clear();
        Model().m_vRestraints.clear();
        Model().m_vSoils.clear();
        ByNode(5);
        if (c.load) Model().m_vLoads.emplace_back().m_nNode = c.load;
        if (c.restraint) Model().m_vRestraints.emplace_back().m_nNode = c.restraint;
        if (c.soil) Model().m_vSoils.emplace_back().m_nTopNode = c.soil;
        for (bool pileTable : {false, true})
        {
            Model().m_vNodes.resize(5);
            TableCore& t = pileTable ? static_cast<TableCore&>(OpenPile<PileDataTable>())
                                     : OpenPile<NodeDataTable>();
            EXPECT_EQ(t.DeleteRows(2, 2), !c.refused) << c.what << (pileTable ? " pile" : "");
            EXPECT_EQ(Model().m_vNodes.size(), c.refused ? 5u : 4u) << c.what;
            EXPECT_EQ(host.messages, c.refused ? std::vector<std::string>{kNodesReferenced}
                                               : std::vector<std::string>{})
                << c.what;
        }
    }
}

TEST_F(PileTables, NodeTableByLevelIsForInformationOnlyAndKeepsTheResults)
{
    Sections(1);
    ByLevel({{0.0, 1}, {-10.0, 1}});
    ASSERT_TRUE(doc->RegenerateNodes());
    WithResults();
    auto& t = OpenPile<NodeDataTable>();
    EXPECT_EQ(t.RecordCount(), static_cast<int>(Model().m_vNodes.size()));
    // No row to type a new node into; by node the table has one.
    EXPECT_EQ(t.RowCount(), t.RecordCount());
    EXPECT_EQ(t.State(1, 1), StateReadOnly);
    EXPECT_EQ(t.EditCell(1, 1, "3"), Edit::Refused);
    EXPECT_FALSE(t.DeleteRows(1, 1));
    EXPECT_FALSE(t.InsertRows(1, 1));
    // The message comes before any results question, and nothing is deleted.
    EXPECT_EQ(host.messages, (std::vector<std::string>{kNodeTableByLevel, kNodeTableByLevel}));
    EXPECT_EQ(Model().m_vResults.size(), 1u);
    EXPECT_TRUE(requests.empty());
}

TEST_F(PileTables, ResultsQuestionComesOnceBeforeARowOperation)
{
    ByNode(4);
    WithResults();
    auto& t = OpenPile<NodeDataTable>();
    EXPECT_EQ(t.RowCount(), t.RecordCount() + 1);
    host.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(t.DeleteRows(1, 2));
    EXPECT_EQ(Model().m_vNodes.size(), 4u);
    EXPECT_EQ(Model().m_vResults.size(), 1u);
    EXPECT_EQ(host.messages, (std::vector<std::string>{kResultsQuestion}));

    host.messages.clear();
    EXPECT_TRUE(t.DeleteRows(1, 2));
    EXPECT_EQ(Model().m_vNodes.size(), 2u);
    EXPECT_TRUE(Model().m_vResults.empty());
    EXPECT_EQ(host.messages, (std::vector<std::string>{kResultsQuestion}));
    // A change of the node table reopens the pile table and raises its own view.
    EXPECT_EQ(requests, (std::vector<Req>{Req::ReloadGeneralData, Req::RepaintSketch,
                                          Req::ReopenPileProperties, Req::RaiseNodeLevels}));
}

TEST_F(PileTables, WithoutSectionsTheComboSaysSoAndSectionsStayAsTheyWere)
{
    ByNode(2);
    Model().m_vNodes[0].SetSection(3);
    auto& t = OpenPile<PileDataTable>();
    EXPECT_FALSE(t.SectionsAvailable());
    EXPECT_EQ(t.Field(2).entries, (std::vector<std::string>{kNoValidSections}));
    EXPECT_EQ(t.DisplayText(1, 2), "");
    EXPECT_EQ(Row(1, {{1, "2"}, {2, kNoValidSections}}), Store::Stored);
    EXPECT_DOUBLE_EQ(Model().m_vNodes[0].GetLevel(), 2.0);
    EXPECT_EQ(Model().m_vNodes[0].GetSection(), 3);

    // A stored section redefines the table with the new list.
    Sections(2);
    t.Update(Xeb::HintSections);
    EXPECT_TRUE(t.SectionsAvailable());
    EXPECT_EQ(t.Field(2).entries, (std::vector<std::string>{"S1", "S2"}));
}

TEST_F(PileTables, BlankSectionOfANewRowKeepsTheRecordsSection)
{
    Sections(2);
    ByNode(2);
    for (auto& n : Model().m_vNodes)
        n.SetSection(2);
    OpenPile<NodeDataTable>();
    // Only the level of the append row is typed: the combo reads no entry.
    EXPECT_EQ(Row(3, {{1, "-5"}}), Store::Stored);
    ASSERT_EQ(Model().m_vNodes.size(), 3u);
    EXPECT_EQ(Model().m_vNodes[2].GetSection(), 1);
    EXPECT_DOUBLE_EQ(Model().m_vNodes[2].GetWidth(), 1.0);
    // An existing row's section is the combo's.
    EXPECT_EQ(Row(1, {{2, "S1"}}), Store::Stored);
    EXPECT_EQ(Model().m_vNodes[0].GetSection(), 1);
    EXPECT_DOUBLE_EQ(Model().m_vNodes[0].GetEI(), 1000.0);
}

TEST_F(PileTables, PileTableByLevelShowsTheLevelsEvenWithoutNodes)
{
    Sections(1);
    ByLevel({{2.0, 1}, {-3.0, 1}, {-8.0, 1}});
    ASSERT_TRUE(Model().m_vNodes.empty());
    auto& t = OpenPile<PileDataTable>();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.DisplayText(2, 1), "-3.00");
    EXPECT_EQ(t.DisplayText(2, 2), "S1");
}

TEST_F(PileTables, DeletingLevelsBelowTwoEmptiesTheNodesAndClosesTheNodeTable)
{
    Sections(1);
    ByLevel({{0.0, 1}, {-5.0, 1}, {-10.0, 1}});
    ASSERT_TRUE(doc->RegenerateNodes());
    auto& t = OpenPile<PileDataTable>();
    EXPECT_TRUE(t.DeleteRows(2, 2));
    EXPECT_EQ(Levels(), (std::vector<std::pair<double, int>>{{0.0, 1}, {-10.0, 1}}));
    EXPECT_FALSE(Model().m_vNodes.empty());
    EXPECT_EQ(requests.at(requests.size() - 2), Req::ReopenNodeLevels);

    requests.clear();
    EXPECT_TRUE(t.DeleteRows(1, 1));
    EXPECT_EQ(Levels().size(), 1u);
    EXPECT_TRUE(Model().m_vNodes.empty());
    EXPECT_EQ(requests, (std::vector<Req>{Req::RepaintSketch, Req::CloseNodeLevels,
                                          Req::RaisePileProperties}));
}

} // namespace

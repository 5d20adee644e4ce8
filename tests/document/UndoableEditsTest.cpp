/*
 * Exercises the undoable list edits: each edit changes a vector of rows and logs records on a
 * CUndoRedoManager, whose callback replays a record through ApplyUndoRecordToList onto the same
 * list. The tests check the list after each edit, undo and redo, how a deletion past the end is
 * logged, that LogBegin and LogEnd group edits into one step, and that records not fitting the
 * list are refused.
 */
#include "document/UndoableEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Vexal;

struct Row
{
    // Inserted rows hold this default, which is why the insert cases expect "-".
    std::string v = "-";
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(std::initializer_list<const char*> names)
{
    std::vector<Row> out;
    for (const char* n : names)
        out.push_back(Row{n});
    return out;
}

constexpr std::uint32_t kKey = 206100;

// One list under one manager whose callback applies records to the list.
struct Fixture
{
    std::vector<Row> list = Rows({"a", "b", "c", "d", "e"});
    // The callback captures this, so a copy of a Fixture would still apply records to the
    // original's list and manager.
    CUndoRedoManager undo{320, 321,
                          [this](const CUndoRecord& r) { ApplyUndoRecordToList(undo, r, list); }};
};

TEST(UndoableEdits, DeleteRowsThenUndoRedoUndoGivesTheExpectedListAtEachStep)
{
    Fixture f;
    // Rows are numbered from 1 and the range is inclusive: 2 to 4 removes b, c and d, leaving a
    // and e.
    ASSERT_TRUE(UndoableDeleteRows(f.undo, kKey, f.list, 2, 4));
    EXPECT_EQ(f.list, Rows({"a", "e"}));
    ASSERT_TRUE(f.undo.Undo());
    EXPECT_EQ(f.list, Rows({"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(f.undo.Redo());
    EXPECT_EQ(f.list, Rows({"a", "e"}));
    ASSERT_TRUE(f.undo.Undo());
    EXPECT_EQ(f.list, Rows({"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(f.undo.CanUndo());
}

TEST(UndoableEdits, DeleteRowsPastTheEndDeletesWhatExistsAndLogsItsCount)
{
    Fixture f;
    // Rows 4 to 9 of five remove only d and e; the step logs a record per deleted row at its
    // original index (4 carrying d, then 5), then a record at 4 with delta 2 and no row, giving
    // the count.
    ASSERT_TRUE(UndoableDeleteRows(f.undo, kKey, f.list, 4, 9));
    EXPECT_EQ(f.list, Rows({"a", "b", "c"}));
    const auto& step = f.undo.TopUndoStep();
    ASSERT_EQ(step.size(), 3u);
    EXPECT_EQ(step[0].index, 4);
    EXPECT_EQ(*step[0].Entity<Row>(), Row{"d"});
    EXPECT_EQ(step[1].index, 5);
    EXPECT_EQ(step[2].index, 4);
    EXPECT_EQ(step[2].delta, 2);
    EXPECT_FALSE(step[2].HasEntity());

    // Starting past the end or at row 0 fails and adds no step, so the list and the single step
    // stay.
    EXPECT_FALSE(UndoableDeleteRows(f.undo, kKey, f.list, 7, 9)) << "starts past the end";
    EXPECT_FALSE(UndoableDeleteRows(f.undo, kKey, f.list, 0, 1));
    EXPECT_EQ(f.list, Rows({"a", "b", "c"}));
    EXPECT_EQ(f.undo.NumUndoSteps(), 1u);
}

TEST(UndoableEdits, ReplaceAppendAndInsertUndoAndRedo)
{
    struct Case
    {
        const char* name;
        void (*edit)(Fixture&);
        std::vector<Row> afterEdit;
    };
    // Setting any row past the end appends one row, even at 40; inserting past the end appends the
    // blank rows.
    const Case cases[] = {
        {"replace row 3", [](Fixture& f) { UndoableSetRow(f.undo, kKey, f.list, 3, Row{"X"}); },
         Rows({"a", "b", "X", "d", "e"})},
        {"append", [](Fixture& f) { UndoableSetRow(f.undo, kKey, f.list, 6, Row{"X"}); },
         Rows({"a", "b", "c", "d", "e", "X"})},
        {"append far past the end",
         [](Fixture& f) { UndoableSetRow(f.undo, kKey, f.list, 40, Row{"X"}); },
         Rows({"a", "b", "c", "d", "e", "X"})},
        {"insert two before row 1",
         [](Fixture& f) { UndoableInsertRows(f.undo, kKey, f.list, 1, 2); },
         Rows({"-", "-", "a", "b", "c", "d", "e"})},
        {"insert two past the end",
         [](Fixture& f) { UndoableInsertRows(f.undo, kKey, f.list, 9, 2); },
         Rows({"a", "b", "c", "d", "e", "-", "-"})},
        {"delete one row", [](Fixture& f) { UndoableDeleteRow(f.undo, kKey, f.list, 2); },
         Rows({"a", "c", "d", "e"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.edit(f);
        EXPECT_EQ(f.list, c.afterEdit);
        ASSERT_TRUE(f.undo.Undo());
        EXPECT_EQ(f.list, Rows({"a", "b", "c", "d", "e"}));
        ASSERT_TRUE(f.undo.Redo());
        EXPECT_EQ(f.list, c.afterEdit);
        ASSERT_TRUE(f.undo.Undo());
        EXPECT_EQ(f.list, Rows({"a", "b", "c", "d", "e"}));
    }
}

TEST(UndoableEdits, APasteBetweenMarkersIsOneStep)
{
    Fixture f;
    // Three edits between the markers, the last appending R at row 6, undo and redo as one step.
    f.undo.LogBegin();
    UndoableSetRow(f.undo, kKey, f.list, 2, Row{"P"});
    UndoableSetRow(f.undo, kKey, f.list, 3, Row{"Q"});
    UndoableSetRow(f.undo, kKey, f.list, 6, Row{"R"});
    f.undo.LogEnd();
    EXPECT_EQ(f.list, Rows({"a", "P", "Q", "d", "e", "R"}));
    EXPECT_EQ(f.undo.NumUndoSteps(), 1u);
    f.undo.Undo();
    EXPECT_EQ(f.list, Rows({"a", "b", "c", "d", "e"}));
    f.undo.Redo();
    EXPECT_EQ(f.list, Rows({"a", "P", "Q", "d", "e", "R"}));
}

TEST(UndoableEdits, RecordsThatDoNotFitTheListChangeNothing)
{
    Fixture f;
    // A record holding a string instead of a Row, one at row 0 and one past the end each change
    // nothing.
    CUndoRecord wrongType{kKey, 1, 0, std::string("not a row")};
    EXPECT_FALSE(ApplyUndoRecordToList(f.undo, wrongType, f.list));
    CUndoRecord noRow{kKey, 0, 0, {}};
    EXPECT_FALSE(ApplyUndoRecordToList(f.undo, noRow, f.list));
    CUndoRecord pastEnd{kKey, 9, 0, {}};
    EXPECT_FALSE(ApplyUndoRecordToList(f.undo, pastEnd, f.list));
    EXPECT_EQ(f.list, Rows({"a", "b", "c", "d", "e"}));
    // Applying records directly logs no undo step.
    EXPECT_FALSE(f.undo.CanUndo());
}

} // namespace

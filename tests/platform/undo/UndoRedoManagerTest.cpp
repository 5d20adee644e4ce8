#include "platform/undo/UndoRedoManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Vexal::CUndoRecord;
using Vexal::CUndoRedoManager;

// Keeps every record handed back, and logs each one's "inverse" (the same record
// with the sign of delta flipped) so that replays fill the other side.
struct Recorder
{
    std::vector<std::string> seen;
    CUndoRedoManager undo{320, 321, [this](const CUndoRecord& r) { Apply(r); }};

    void Apply(const CUndoRecord& r)
    {
        seen.push_back(std::to_string(r.key) + ":" + std::to_string(r.index) + ":" +
                       std::to_string(r.delta));
        undo.LogBegin(); // markers inside a replay are ignored
        undo.Log(r.key, r.index, -r.delta);
        undo.LogEnd();
    }
};

TEST(UndoRedoManager, ReplaysAStepLastLoggedFirstAndFillsTheOtherSide)
{
    Recorder rec;
    EXPECT_EQ(rec.undo.StartBatchID(), 320u);
    EXPECT_EQ(rec.undo.EndBatchID(), 321u);
    EXPECT_FALSE(rec.undo.CanUndo());
    EXPECT_FALSE(rec.undo.Undo());

    rec.undo.LogBegin();
    rec.undo.Log(1, 1, 0);
    rec.undo.Log(1, 2, 0);
    rec.undo.Log(1, 1, 2);
    EXPECT_FALSE(rec.undo.CanUndo()) << "a step is open until its end marker";
    rec.undo.LogEnd();
    ASSERT_TRUE(rec.undo.CanUndo());
    EXPECT_FALSE(rec.undo.CanRedo());

    EXPECT_TRUE(rec.undo.Undo());
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"1:1:2", "1:2:0", "1:1:0"}));
    EXPECT_FALSE(rec.undo.CanUndo());
    ASSERT_TRUE(rec.undo.CanRedo());
    EXPECT_EQ(rec.undo.TopRedoStep().size(), 3u) << "markers logged during a replay are dropped";

    rec.seen.clear();
    EXPECT_TRUE(rec.undo.Redo());
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"1:1:0", "1:2:0", "1:1:-2"}));
    EXPECT_TRUE(rec.undo.CanUndo());
    EXPECT_FALSE(rec.undo.CanRedo());
}

TEST(UndoRedoManager, RecordsOutsideMarkersAreStepsOfTheirOwnAndANewStepClearsRedo)
{
    Recorder rec;
    rec.undo.Log(7, 1, 0);
    rec.undo.Log(7, 2, 0);
    EXPECT_EQ(rec.undo.NumUndoSteps(), 2u);
    rec.undo.Undo();
    EXPECT_EQ(rec.undo.NumRedoSteps(), 1u);
    rec.undo.Log(7, 3, 0);
    EXPECT_EQ(rec.undo.NumRedoSteps(), 0u);
    EXPECT_EQ(rec.undo.NumUndoSteps(), 2u);
}

TEST(UndoRedoManager, NestedMarkersMakeOneStepAndAStrayEndIsIgnored)
{
    Recorder rec;
    rec.undo.LogEnd();
    rec.undo.LogBegin();
    rec.undo.Log(1, 1, 0);
    rec.undo.LogBegin();
    rec.undo.Log(1, 2, 0);
    rec.undo.LogEnd();
    EXPECT_EQ(rec.undo.NumUndoSteps(), 0u);
    rec.undo.LogEnd();
    EXPECT_EQ(rec.undo.NumUndoSteps(), 1u);
    EXPECT_EQ(rec.undo.TopUndoStep().size(), 2u);
    // An empty batch makes no step.
    rec.undo.LogBegin();
    rec.undo.LogEnd();
    EXPECT_EQ(rec.undo.NumUndoSteps(), 1u);
}

TEST(UndoRedoManager, KeepsItsOwnCopyOfTheRow)
{
    std::string seenRow;
    CUndoRedoManager undo(320, 321,
                          [&](const CUndoRecord& r)
                          {
                              ASSERT_NE(r.Entity<std::string>(), nullptr);
                              EXPECT_EQ(r.Entity<int>(), nullptr)
                                  << "a row of another type is not handed out";
                              seenRow = *r.Entity<std::string>();
                          });
    std::string row = "old";
    undo.Log(5, 1, 0, &row);
    row = "changed";
    undo.Undo();
    EXPECT_EQ(seenRow, "old");
    const std::string* none = nullptr;
    undo.Log(5, 1, 0, none);
    EXPECT_FALSE(undo.TopUndoStep().front().HasEntity());
}

TEST(UndoRedoManager, DisablingForgetsAndStopsRecordingAndTheStepLimitDropsTheOldest)
{
    Recorder rec;
    rec.undo.Log(1, 1, 0);
    rec.undo.EnableUndo(false);
    EXPECT_FALSE(rec.undo.CanUndo());
    rec.undo.Log(1, 1, 0);
    EXPECT_FALSE(rec.undo.CanUndo());
    rec.undo.EnableUndo(true);

    rec.undo.SetMaxSteps(2);
    for (int i = 1; i <= 4; ++i)
        rec.undo.Log(1, i, 0);
    EXPECT_EQ(rec.undo.NumUndoSteps(), 2u);
    rec.undo.Undo();
    rec.undo.Undo();
    EXPECT_FALSE(rec.undo.Undo());
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"1:4:0", "1:3:0"}));

    rec.undo.ClearUndoRedo();
    EXPECT_FALSE(rec.undo.CanRedo());
}

TEST(UndoRedoManager, ACallbackThatThrowsLeavesTheManagerUsable)
{
    int calls = 0;
    CUndoRedoManager undo(320, 321,
                          [&](const CUndoRecord& r)
                          {
                              ++calls;
                              if (r.index == 2) throw std::runtime_error("boom");
                              undo.Log(r.key, r.index, 0);
                          });
    undo.LogBegin();
    undo.Log(1, 1, 0);
    undo.Log(1, 2, 0);
    undo.LogEnd();
    EXPECT_THROW(undo.Undo(), std::runtime_error);
    EXPECT_FALSE(undo.IsReplaying());
    undo.Log(1, 9, 0);
    EXPECT_TRUE(undo.CanUndo());
}

} // namespace

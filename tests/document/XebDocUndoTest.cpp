/*
 * Tests the document's undo and redo through its undo log. Edits are recorded with
 * UndoableDeleteRows or UndoableSetRow, or logged directly. OnEditUndo and OnEditRedo then replay
 * them while the host fixture records refresh calls and messages. Tops reduces the soil list to
 * its top levels so states compare as vectors, and FiveStrata seeds five soils with tops 0, -1,
 * -2, -3 and -4. The tests cover grouping with LogBegin and LogEnd, the refreshes each undo key
 * causes, the prompt when results exist, and the preference that turns recording off.
 */
#include "document/UndoableEdits.h"
#include "tests/document/DocFixture.h"

#include <cmath>

namespace
{

using namespace Vexal::Data;
using Vexal::UndoableDeleteRows;
using Vexal::UndoableSetRow;

using Undo = DocFixture;

std::vector<double> Tops(const XebData& m)
{
    std::vector<double> out;
    for (const RuzXebSoil& s : m.m_vSoils)
        out.push_back(s.m_dTopLevel);
    return out;
}

void FiveStrata(XebData& m)
{
    m.m_vSoils.resize(5);
    for (int i = 0; i < 5; ++i)
        m.m_vSoils[static_cast<std::size_t>(i)].m_dTopLevel = -i;
}

TEST_F(Undo, DeletingRowsTwoToFourThenUndoRedoUndo)
{
    FiveStrata(doc->m_model);
    // Rows are 1-based and inclusive: deleting 2 to 4 removes tops -1, -2 and -3, leaving {0, -4}.
    UndoableDeleteRows(doc->m_undo, Xeb::UndoKeySoil, doc->m_model.m_vSoils, 2, 4);
    EXPECT_EQ(Tops(doc->m_model), (std::vector<double>{0, -4}));
    EXPECT_FALSE(doc->OnUpdateEditRedo());
    ASSERT_TRUE(doc->OnUpdateEditUndo());

    // Cleared so only the calls made by this undo are compared.
    host.calls.clear();
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Tops(doc->m_model), (std::vector<double>{0, -1, -2, -3, -4}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->OnUpdateEditRedo());
    // Every applied record refreshes the soil and node items and sends hint 10.
    std::vector<std::string> expected;
    // The undo is expected to apply four records, each giving the same three calls in this order.
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), {"input item 7", "input item 6", "hint 10"});
    std::vector<std::string> refresh;
    for (const auto& c : host.calls)
        if (c.rfind("input", 0) == 0 || c.rfind("hint", 0) == 0) refresh.push_back(c);
    EXPECT_EQ(refresh, expected);

    ASSERT_TRUE(doc->OnEditRedo());
    EXPECT_EQ(Tops(doc->m_model), (std::vector<double>{0, -4}));
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Tops(doc->m_model), (std::vector<double>{0, -1, -2, -3, -4}));
    // After undo, redo and undo again, nothing is left to undo, so OnEditUndo returns false.
    EXPECT_FALSE(doc->OnEditUndo());
}

TEST_F(Undo, APasteIsOneStep)
{
    FiveStrata(doc->m_model);
    auto& soils = doc->m_model.m_vSoils;
    RuzXebSoil pasted;
    pasted.m_dTopLevel = -10;
    doc->m_undo.LogBegin();
    // Rows 2 and 3 overwrite tops -1 and -2, and row 6, one past the five soils, appends a sixth
    // row, giving {0, -10, -10, -3, -4, -10}.
    for (int row : {2, 3, 6})
        UndoableSetRow(doc->m_undo, Xeb::UndoKeySoil, soils, row, pasted);
    doc->m_undo.LogEnd();
    EXPECT_EQ(Tops(doc->m_model), (std::vector<double>{0, -10, -10, -3, -4, -10}));
    // One undo reverts all three writes, and nothing is left to undo afterwards, so the bracketed
    // writes formed a single step.
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Tops(doc->m_model), (std::vector<double>{0, -1, -2, -3, -4}));
    EXPECT_FALSE(doc->OnUpdateEditUndo());
}

TEST_F(Undo, EachListRefreshesItsItemsAndSendsItsHint)
{
    struct Row
    {
        std::uint32_t key;
        std::vector<std::string> refresh;
    };
    // Each key maps to the input items refreshed and the hint sent; key 999999 expects no refresh
    // at all.
    const Row rows[] = {
        {200090, {"input item 12", "hint 8"}},
        {206011, {"input item 9", "hint 8"}},
        {206012, {"input item 8", "hint 8"}},
        {206050, {"input item 6", "input item 14", "hint 8"}},
        {206070, {"input item 16", "hint 8"}},
        {206090, {"input item 15", "input item 6", "hint 8"}},
        {206100, {"input item 7", "input item 6", "hint 10"}},
        {206110, {"input item 7", "input item 6", "hint 8"}},
        {206120, {"input item 7", "input item 6", "hint 8"}},
        {206150, {"input item 11", "input item 6", "hint 8"}},
        {206030, {"input item 11", "input item 6", "hint 8"}},
        {206165, {"input item 10", "input item 11", "input item 6", "hint 9"}},
        {999999, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        auto d = Another();
        // An append, whose undo deletes the appended row again.
        d->m_undo.Log(row.key, 1, 0);
        XebData& m = d->m_model;
        // Every list gets one row, so whichever list the key names has a row for the undo to
        // delete.
        m.m_vWater.resize(1);
        m.m_vMomentCurvature.resize(1);
        m.m_vModificationFactors.resize(1);
        m.m_vLoads.resize(1);
        m.m_vSurcharges.resize(1);
        m.m_vRestraints.resize(1);
        m.m_vSoils.resize(1);
        m.m_vPYCurves.resize(1);
        m.m_vPileLevels.resize(1);
        m.m_vNodes.resize(1);
        m.m_vSections.resize(1);
        host.calls.clear();
        ASSERT_TRUE(d->OnEditUndo());
        std::vector<std::string> refresh;
        for (const auto& c : host.calls)
            if (c.rfind("input", 0) == 0 || c.rfind("hint", 0) == 0) refresh.push_back(c);
        EXPECT_EQ(refresh, row.refresh);
        const std::size_t left = m.m_vWater.size() + m.m_vMomentCurvature.size() +
                                 m.m_vModificationFactors.size() + m.m_vLoads.size() +
                                 m.m_vSurcharges.size() + m.m_vRestraints.size() +
                                 m.m_vSoils.size() + m.m_vPYCurves.size() + m.m_vPileLevels.size() +
                                 m.m_vNodes.size() + m.m_vSections.size();
        // There are 11 lists with one row each: a known key removes one row, leaving 10, and an
        // unknown key leaves all 11.
        EXPECT_EQ(left, row.refresh.empty() ? 11u : 10u) << "exactly one list lost its row";
    }
}

TEST_F(Undo, APileTableStepReturnsToTheListItWasLoggedFor)
{
    XebData& m = doc->m_model;
    m.m_vNodes.resize(3);
    m.m_vPileLevels.resize(2);
    // With input by node set to 1, the pile list is the node list and its undo key is
    // UndoKeyNodes.
    m.m_General.m_nInputByNode = 1;
    EXPECT_EQ(doc->PileListUndoKey(), Xeb::UndoKeyNodes);
    EXPECT_EQ(&doc->PileList(), &m.m_vNodes);
    RuzXebPile node;
    node.SetLevel(-7);
    // Row 2 is m_vNodes[1], because rows are 1-based.
    UndoableSetRow(doc->m_undo, doc->PileListUndoKey(), doc->PileList(), 2, node);
    // The mode is switched before undo, yet the undo still restores the node list, because the key
    // was recorded with the edit.
    m.m_General.m_nInputByNode = 0;
    EXPECT_EQ(doc->PileListUndoKey(), Xeb::UndoKeyPileLevels);
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_TRUE(std::isnan(m.m_vNodes[1].GetLevel())) << "the node list got its old row back";
    EXPECT_EQ(m.m_vPileLevels.size(), 2u);
}

TEST_F(Undo, ASectionEditIsUndone)
{
    XebData& m = doc->m_model;
    m.m_vSections.push_back(RuzPileSect("A", 0.5, 1e8, 0));
    // Row 1 overwrites m_vSections[0], changing its width from 0.5 to 0.9.
    UndoableSetRow(doc->m_undo, Xeb::UndoKeySections, m.m_vSections, 1,
                   RuzPileSect("B", 0.9, 2e8, 0));
    EXPECT_DOUBLE_EQ(m.m_vSections[0].GetUserWidth(), 0.9);
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_DOUBLE_EQ(m.m_vSections[0].GetUserWidth(), 0.5);
    ASSERT_TRUE(doc->OnEditRedo());
    EXPECT_DOUBLE_EQ(m.m_vSections[0].GetUserWidth(), 0.9);
}

TEST_F(Undo, UndoWithResultsAsksDeletesThemAndMarksTheDocumentModified)
{
    XebData& m = doc->m_model;
    FiveStrata(m);
    UndoableDeleteRows(doc->m_undo, Xeb::UndoKeySoil, m.m_vSoils, 1, 1);
    m.m_vResults.resize(3);

    // The queued Cancel answer makes the undo return false, leaving the soils, the results and the
    // modified flag unchanged.
    host.answers = {Xeb::MessageAnswer::Cancel};
    EXPECT_FALSE(doc->OnEditUndo());
    EXPECT_EQ(m.m_vSoils.size(), 4u);
    EXPECT_EQ(m.m_vResults.size(), 3u);
    EXPECT_FALSE(doc->IsModified());

    // The second undo goes ahead, restoring the fifth soil and clearing all results.
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(m.m_vSoils.size(), 5u);
    EXPECT_TRUE(m.m_vResults.empty());
    EXPECT_TRUE(doc->IsModified());
    // The invalidation message is shown on both attempts, including the cancelled one.
    EXPECT_EQ(host.Calls("show: This change will invalidate").size(), 2u);
}

TEST_F(Undo, TheUndoPreferenceSwitchesRecording)
{
    // Set before Another(), so the new document is created with recording off and the deletion
    // leaves nothing to undo.
    ctx.prefs.undoOn = false;
    auto d = Another();
    d->m_model.m_vSoils.resize(2);
    UndoableDeleteRows(d->m_undo, Xeb::UndoKeySoil, d->m_model.m_vSoils, 1, 1);
    EXPECT_FALSE(d->OnUpdateEditUndo());
}

} // namespace

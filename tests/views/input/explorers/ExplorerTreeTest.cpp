// The expansion menu's states, the folder images that follow expansion and the
// disabled mark, over a tree in memory.

#include "tests/views/input/explorers/FakeTree.h"

#include <gtest/gtest.h>

using namespace Xeb::Explorers;

namespace
{
// A folder "A" holding the folder "B" (with "b1") and the item "a2"; then the folder
// "C" (with "c1"); then the item "D".
struct Nested : ::testing::Test
{
    FakeTree t;
    TreeItem a, b, b1, a2, c, c1, d;
    Nested()
    {
        a = t.Append(nullptr, "A", 0, 1, 52);
        b = t.Append(a, "B", 0, 1, 52);
        b1 = t.Append(b, "b1", 2, -1, 22);
        a2 = t.Append(a, "a2", 2, -1, 23);
        c = t.Append(nullptr, "C", 0, 1, 52);
        c1 = t.Append(c, "c1", 2, -1, 24);
        d = t.Append(nullptr, "D", 2, -1, 25);
    }
    std::string State(TreeItem hit) const
    {
        ExpansionMenuState s = MenuState(t, hit);
        return std::string(s.expandAll ? "E" : "-") + (s.expandItem ? "e" : "-") +
               (s.collapseAll ? "C" : "-") + (s.collapseItem ? "c" : "-");
    }
};
} // namespace

TEST(ExplorerTree, MenuHasTheFourCommandsAroundASeparator)
{
    const auto& m = ExpansionMenu();
    EXPECT_EQ(m[0].command, CmdExpandAll);
    EXPECT_STREQ(m[0].text, "&Expand All");
    EXPECT_EQ(m[1].command, CmdExpandItem);
    EXPECT_STREQ(m[1].text, "E&xpand Item");
    EXPECT_EQ(m[2].command, 0);
    EXPECT_EQ(m[3].command, CmdCollapseAll);
    EXPECT_STREQ(m[3].text, "&Collapse All");
    EXPECT_EQ(m[4].command, CmdCollapseItem);
    EXPECT_STREQ(m[4].text, "C&ollapse Item");
}

// Items without children offer none of the four commands, wherever the pointer is.
TEST(ExplorerTree, FlatTreeGreysAllFour)
{
    FakeTree t;
    TreeItem x = t.Append(nullptr, "x", 2, -1, 1);
    TreeItem y = t.Append(nullptr, "y", 2, -1, 2);
    for (TreeItem hit : {x, y, TreeItem{}})
    {
        ExpansionMenuState s = MenuState(t, hit);
        EXPECT_FALSE(s.expandAll || s.expandItem || s.collapseAll || s.collapseItem);
    }
    FakeTree empty;
    ExpansionMenuState s = MenuState(empty, nullptr);
    EXPECT_FALSE(s.expandAll || s.collapseAll);
}

TEST_F(Nested, MenuStatesFollowTheTreeAndTheItemHit)
{
    // All collapsed: only the expand commands, and Expand Item only on a folder.
    EXPECT_EQ(State(nullptr), "E---");
    EXPECT_EQ(State(a), "Ee--");
    EXPECT_EQ(State(d), "E---");
    EXPECT_EQ(State(b1), "E---");

    // A open, B closed: both "All" commands; empty space greys the item commands.
    t.SetExpanded(a, true);
    EXPECT_EQ(State(nullptr), "E-C-");
    EXPECT_EQ(State(a), "E-Cc");
    EXPECT_EQ(State(b), "EeC-");

    // Only the nested B open (its parent closed): still something to collapse.
    t.SetExpanded(a, false);
    t.SetExpanded(b, true);
    EXPECT_EQ(State(nullptr), "E-C-");

    // Everything open: nothing left to expand.
    for (TreeItem f : {a, b, c})
        t.SetExpanded(f, true);
    EXPECT_EQ(State(nullptr), "--C-");
    EXPECT_EQ(State(c), "--Cc");
}

// Collapsing a folder collapses its subfolders too, each with the closed image; the
// items without children keep their own image.
TEST_F(Nested, CollapseItemClosesNestedFoldersWithTheClosedImage)
{
    RunMenuCommand(t, CmdExpandAll, nullptr);
    for (TreeItem f : {a, b, c})
    {
        EXPECT_TRUE(t.IsExpanded(f));
        EXPECT_EQ(FakeTree::N(f)->image, ImageFolderOpen);
    }
    EXPECT_EQ(t.scrolledTo, a);
    EXPECT_TRUE(IsAllExpanded(t, nullptr));

    RunMenuCommand(t, CmdCollapseItem, a);
    EXPECT_EQ(t.Selected(), a);
    for (TreeItem f : {a, b})
    {
        EXPECT_FALSE(t.IsExpanded(f));
        EXPECT_EQ(FakeTree::N(f)->image, ImageFolderClosed);
    }
    EXPECT_TRUE(t.IsExpanded(c));
    EXPECT_EQ(FakeTree::N(b1)->image, 2);
    EXPECT_FALSE(IsAllCollapsed(t, nullptr));
    EXPECT_TRUE(IsAllCollapsed(t, a));

    RunMenuCommand(t, CmdCollapseAll, nullptr);
    EXPECT_TRUE(IsAllCollapsed(t, nullptr));
    RunMenuCommand(t, CmdExpandItem, b);
    EXPECT_TRUE(t.IsExpanded(b));
    EXPECT_FALSE(t.IsExpanded(a));
}

TEST_F(Nested, ItemCommandsWithoutAnItemDoNothing)
{
    RunMenuCommand(t, CmdExpandItem, nullptr);
    RunMenuCommand(t, CmdCollapseItem, nullptr);
    EXPECT_TRUE(IsAllCollapsed(t, nullptr));
    EXPECT_EQ(t.Selected(), nullptr);
    // An item without children is selected but nothing changes.
    RunMenuCommand(t, CmdExpandItem, d);
    EXPECT_EQ(t.Selected(), d);
    EXPECT_FALSE(t.IsExpanded(d));
    EXPECT_EQ(FakeTree::N(d)->image, 2);
}

TEST_F(Nested, DisabledMarkIsTheTopBitOfTheWord)
{
    EnableItem(t, c1, false);
    EXPECT_EQ(t.Data(c1), 24u | kDisabledMark);
    EXPECT_FALSE(IsEnabledWord(t.Data(c1)));
    EnableItem(t, c1, false);
    EXPECT_EQ(t.Data(c1), 24u | kDisabledMark);
    EnableItem(t, c1, true);
    EXPECT_EQ(t.Data(c1), 24u);
    EnableItem(t, nullptr, false); // no item: nothing
    EXPECT_EQ(ImageOnExpanding(true), ImageFolderOpen);
    EXPECT_EQ(ImageOnExpanding(false), ImageFolderClosed);
}

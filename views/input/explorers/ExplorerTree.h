#pragma once
// What the two explorer panes share: a small tree interface that the widgets implement
// over their tree control (and the tests over a fake), the disabled mark in an item's
// data word, the folder images that follow expansion and the expansion menu.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Xeb::Explorers
{

// A tree item as the tree names it; null is no item (and, as a parent, the root).
using TreeItem = const void*;

// The top bit of an item's data word marks it disabled: a disabled item's word
// matches no code.
constexpr std::uint32_t kDisabledMark = 0x80000000u;

// Images both panes share.
enum FolderImage : int
{
    ImageFolderClosed = 0,
    ImageFolderOpen = 1,
};

class ITree
{
public:
    virtual ~ITree() = default;
    // The root items (parent null) or the children of parent, in order.
    virtual std::vector<TreeItem> Children(TreeItem parent) const = 0;
    virtual bool IsExpanded(TreeItem item) const = 0;
    virtual void SetExpanded(TreeItem item, bool expanded) = 0;
    // Image and selected image.
    virtual void SetImage(TreeItem item, int image) = 0;
    virtual std::uint32_t Data(TreeItem item) const = 0;
    virtual void SetData(TreeItem item, std::uint32_t word) = 0;
    virtual std::string Text(TreeItem item) const = 0;
    virtual void SetText(TreeItem item, const std::string& text) = 0;
    // Appends an item to parent's children (null: a root item). expandedImage is the
    // image shown while the item is expanded (folders), or -1.
    virtual TreeItem Append(TreeItem parent, const std::string& text, int image, int expandedImage,
                            std::uint32_t word) = 0;
    virtual void Delete(TreeItem item) = 0;
    virtual void DeleteAll() = 0;
    virtual void EnsureVisible(TreeItem item) = 0;
    virtual TreeItem Selected() const = 0;
    virtual void Select(TreeItem item) = 0;
    // Scrolls so that item is the first visible one.
    virtual void ScrollTo(TreeItem item) = 0;
};

bool HasChildren(const ITree& tree, TreeItem item);
// Every item with children in item's subtree (item included; the whole tree for null)
// is expanded / none is.
bool IsAllExpanded(const ITree& tree, TreeItem item);
bool IsAllCollapsed(const ITree& tree, TreeItem item);
// Expands or collapses item and every folder below it, each showing the open or the
// closed folder. Items without children are left alone.
void ExpandBranch(ITree& tree, TreeItem item, bool expand);
// Clears (enable) or sets (disable) the disabled mark of item's data word.
void EnableItem(ITree& tree, TreeItem item, bool enable);
constexpr bool IsEnabledWord(std::uint32_t word)
{
    return (word & kDisabledMark) == 0;
}
// The image of a folder the tree's own button expands or collapses (that folder only).
constexpr int ImageOnExpanding(bool expanding)
{
    return expanding ? ImageFolderOpen : ImageFolderClosed;
}

// The expansion menu.
enum MenuCommand : int
{
    CmdExpandAll = 33333,
    CmdCollapseAll = 33334,
    CmdExpandItem = 33337,
    CmdCollapseItem = 33338,
};
struct MenuEntry
{
    int command; // 0: a separator
    const char* text;
};
const std::array<MenuEntry, 5>& ExpansionMenu();

// Which of the four commands the menu offers, for the item under the pointer (null:
// empty space).
struct ExpansionMenuState
{
    bool expandAll = false;
    bool expandItem = false;
    bool collapseAll = false;
    bool collapseItem = false;
    bool Enabled(int command) const;
};
ExpansionMenuState MenuState(const ITree& tree, TreeItem hit);

// Runs a menu command; hit is the item under the point where the menu was opened.
// The item commands select the hit item first and do nothing without one.
void RunMenuCommand(ITree& tree, int command, TreeItem hit);

} // namespace Xeb::Explorers

#include "views/input/explorers/ExplorerTree.h"

namespace Xeb::Explorers
{

bool HasChildren(const ITree& tree, TreeItem item)
{
    return item && !tree.Children(item).empty();
}

bool IsAllExpanded(const ITree& tree, TreeItem item)
{
    if (HasChildren(tree, item) && !tree.IsExpanded(item)) return false;
    for (TreeItem child : tree.Children(item))
        if (!IsAllExpanded(tree, child)) return false;
    return true;
}

bool IsAllCollapsed(const ITree& tree, TreeItem item)
{
    if (HasChildren(tree, item) && tree.IsExpanded(item)) return false;
    for (TreeItem child : tree.Children(item))
        if (!IsAllCollapsed(tree, child)) return false;
    return true;
}

void ExpandBranch(ITree& tree, TreeItem item, bool expand)
{
    if (!HasChildren(tree, item)) return;
    tree.SetExpanded(item, expand);
    tree.SetImage(item, expand ? ImageFolderOpen : ImageFolderClosed);
    for (TreeItem child : tree.Children(item))
        ExpandBranch(tree, child, expand);
}

void EnableItem(ITree& tree, TreeItem item, bool enable)
{
    if (!item) return;
    const std::uint32_t word = tree.Data(item);
    tree.SetData(item, enable ? word & ~kDisabledMark : word | kDisabledMark);
}

const std::array<MenuEntry, 5>& ExpansionMenu()
{
    static const std::array<MenuEntry, 5> menu = {{{CmdExpandAll, "&Expand All"},
                                                   {CmdExpandItem, "E&xpand Item"},
                                                   {0, ""},
                                                   {CmdCollapseAll, "&Collapse All"},
                                                   {CmdCollapseItem, "C&ollapse Item"}}};
    return menu;
}

bool ExpansionMenuState::Enabled(int command) const
{
    switch (command)
    {
    case CmdExpandAll:
        return expandAll;
    case CmdCollapseAll:
        return collapseAll;
    case CmdExpandItem:
        return expandItem;
    case CmdCollapseItem:
        return collapseItem;
    default:
        return false;
    }
}

ExpansionMenuState MenuState(const ITree& tree, TreeItem hit)
{
    ExpansionMenuState s;
    for (TreeItem root : tree.Children(nullptr))
    {
        const bool folder = HasChildren(tree, root);
        if (folder && !tree.IsExpanded(root)) s.expandAll = true;
        if (folder && tree.IsExpanded(root)) s.collapseAll = true;
        for (TreeItem child : tree.Children(root))
        {
            if (!IsAllExpanded(tree, child)) s.expandAll = true;
            if (!IsAllCollapsed(tree, child)) s.collapseAll = true;
        }
    }
    if (HasChildren(tree, hit))
    {
        s.expandItem = !tree.IsExpanded(hit);
        s.collapseItem = tree.IsExpanded(hit);
    }
    return s;
}

void RunMenuCommand(ITree& tree, int command, TreeItem hit)
{
    switch (command)
    {
    case CmdExpandAll:
    {
        const auto roots = tree.Children(nullptr);
        for (TreeItem root : roots)
            ExpandBranch(tree, root, true);
        if (!roots.empty()) tree.ScrollTo(roots.front());
        break;
    }
    case CmdCollapseAll:
        for (TreeItem root : tree.Children(nullptr))
            ExpandBranch(tree, root, false);
        break;
    case CmdExpandItem:
    case CmdCollapseItem:
        if (!hit) return;
        tree.Select(hit);
        ExpandBranch(tree, hit, command == CmdExpandItem);
        break;
    default:
        break;
    }
}

} // namespace Xeb::Explorers

/*
 * Implements the explorer tree interface over nodes held in memory, so the explorer rules can run
 * without a window and be checked afterwards. Each TreeItem handle is a pointer to a Node. Append
 * creates a node and links it into its parent's children or into the roots, and the test helpers
 * Find, Texts and Outline walk the same child lists the explorer reads through Children.
 * Selection, the item scrolled to and the count of EnsureVisible calls are only recorded, so tests
 * can check what the explorer asked for.
 */
#pragma once
// A tree in memory for the explorer rules: items with text, images, data word and
// expansion; the selection and the item scrolled to are kept for the tests.

#include "views/input/explorers/ExplorerTree.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

struct FakeTree : Xeb::Explorers::ITree
{
    using TreeItem = Xeb::Explorers::TreeItem;
    // One tree item, holding what a real tree control would keep for it; parent is null for a
    // top-level item.
    struct Node
    {
        Node* parent = nullptr;
        std::string text;
        int image = 0;
        // Stored by Append and read only by tests; SetExpanded does not switch the item to this
        // image.
        int expandedImage = -1;
        // The item's data word: tests compare it with item codes, kFolderWord and codes carrying
        // kDisabledMark.
        std::uint32_t word = 0;
        bool expanded = false;
        std::vector<Node*> children;
    };
    // A std::list keeps each node at a fixed address as more are appended, which matters because
    // handles, roots and children all hold raw pointers to these nodes.
    std::list<Node> nodes;
    std::vector<Node*> roots;
    TreeItem selected = nullptr;
    TreeItem scrolledTo = nullptr;
    int ensureVisibleCalls = 0;

    // Turns a handle back into the Node it came from; const is cast away so the const accessors
    // can use it too. A null handle gives a null pointer, which only Children and Append check.
    static Node* N(TreeItem i) { return const_cast<Node*>(static_cast<const Node*>(i)); }

    // A null parent stands for the top level. The list is returned as a new vector, so a caller
    // may add or delete items while looping over it.
    std::vector<TreeItem> Children(TreeItem parent) const override
    {
        const auto& list = parent ? N(parent)->children : roots;
        return {list.begin(), list.end()};
    }
    bool IsExpanded(TreeItem i) const override { return N(i)->expanded; }
    void SetExpanded(TreeItem i, bool e) override { N(i)->expanded = e; }
    void SetImage(TreeItem i, int image) override { N(i)->image = image; }
    std::uint32_t Data(TreeItem i) const override { return N(i)->word; }
    void SetData(TreeItem i, std::uint32_t w) override { N(i)->word = w; }
    std::string Text(TreeItem i) const override { return N(i)->text; }
    void SetText(TreeItem i, const std::string& t) override { N(i)->text = t; }
    TreeItem Append(TreeItem parent, const std::string& text, int image, int expandedImage,
                    std::uint32_t word) override
    {
        Node& n = nodes.emplace_back();
        n.parent = N(parent);
        n.text = text;
        n.image = image;
        n.expandedImage = expandedImage;
        n.word = word;
        (parent ? N(parent)->children : roots).push_back(&n);
        return &n;
    }
    // The node is only unlinked, not freed: it stays in nodes, so older handles to it and to its
    // children still point at live memory, though those children can no longer be reached through
    // the tree. The item must be in its parent's list.
    void Delete(TreeItem i) override
    {
        Node* n = N(i);
        auto& list = n->parent ? n->parent->children : roots;
        list.erase(std::find(list.begin(), list.end(), n));
        if (selected == i) selected = nullptr;
    }
    // Frees every node, so every handle taken before this call is invalid afterwards.
    void DeleteAll() override
    {
        roots.clear();
        nodes.clear();
        selected = nullptr;
    }
    void EnsureVisible(TreeItem) override { ++ensureVisibleCalls; }
    TreeItem Selected() const override { return selected; }
    void Select(TreeItem i) override { selected = i; }
    void ScrollTo(TreeItem i) override { scrolledTo = i; }

    // The first item (depth first) with this text.
    TreeItem Find(const std::string& text, TreeItem under = nullptr) const
    {
        for (TreeItem c : Children(under))
        {
            if (Text(c) == text) return c;
            // Pre-order: an item is checked before its descendants, and its whole subtree before
            // its later siblings. In the Nested tree, Find("b1") visits A, B, then b1.
            if (TreeItem f = Find(text, c)) return f;
        }
        return nullptr;
    }
    // Only the direct children of under, in order; deeper items are left out.
    std::vector<std::string> Texts(TreeItem under = nullptr) const
    {
        std::vector<std::string> t;
        for (TreeItem c : Children(under))
            t.push_back(Text(c));
        return t;
    }
    // The tree as one line per item, indented two blanks a level.
    std::string Outline(TreeItem under = nullptr, int depth = 0) const
    {
        std::string s;
        // For the Nested tree this gives "A\n  B\n    b1\n  a2\nC\n  c1\nD\n".
        for (TreeItem c : Children(under))
            s += std::string(static_cast<size_t>(depth) * 2, ' ') + Text(c) + "\n" +
                 Outline(c, depth + 1);
        return s;
    }
};

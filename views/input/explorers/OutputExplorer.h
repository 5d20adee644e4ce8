#pragma once
// The output explorer's tree: the text report's items (all input and results, each
// input section, the results), the graphical output and the pushover charts, grouped
// in folders; a double-click sets the document's output item and names the command
// or the chart that opens the view.

#include "views/input/explorers/ExplorerTree.h"

#include <map>
#include <string>

class CXebDoc;

namespace Xeb::Explorers
{

// The output pane's images.
enum OutputImage : int
{
    ImageTextPage = 2,
    ImageGraphics = 3,
    ImageChart = 4,
};
// The data word of a folder.
constexpr std::uint32_t kFolderWord = 52;

// The title of an output item code (from the explorer items' table; "" for codes without
// a title and for input items).
std::string OutputItemTitle(int code);

// What a double-click on an output item asks of the main window.
struct OutputAction
{
    enum class Kind
    {
        None,
        Command, // send the command number id
        Chart,   // open the pushover chart of item id
    };
    Kind kind = Kind::None;
    int id = 0;
    bool operator==(const OutputAction&) const = default;
};
// The action of an item's data word (a disabled mark or a folder: none).
OutputAction OutputActionOfWord(std::uint32_t word);

class COutputExplorerTree
{
public:
    explicit COutputExplorerTree(ITree& tree) : m_tree(tree) {}

    // As the input explorer: a different document refills the tree; none shows only
    // "(no model open)".
    void SetDocument(CXebDoc* doc);
    const CXebDoc* Document() const { return m_pDoc; }

    void RebuildTree();
    // 3, 17 (results deleted, general data changed) and 49 (an analysis ended)
    // rebuild; an item in the tree reloads its text and state; an item offered but not
    // in the tree rebuilds.
    void RefreshItem(int code);
    // Sets the document's output item for the text items and returns the action.
    OutputAction DoubleClick();

    TreeItem ItemOf(int code) const;

    bool m_bEnsureVisible = true;

private:
    // g is shared by every level of the recursion and only grows.
    void InsertItems(int& g, TreeItem parent, int first, int last);
    void UpdateItemState(int code);
    bool Offered(int code) const;

    ITree& m_tree;
    CXebDoc* m_pDoc = nullptr;
    std::map<int, TreeItem> m_items;
};

} // namespace Xeb::Explorers

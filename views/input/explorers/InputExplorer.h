#pragma once
// The input explorer's items: one per input module of the document (titles, units,
// general data, ... surcharges), each with its record count and an image that says
// whether it holds data; a double-click asks the main window for the module's data
// command.

#include "views/input/explorers/ExplorerTree.h"

#include <map>
#include <optional>
#include <string>

class CXebDoc;

namespace Xeb::Explorers
{

// The text of the tree without a document.
inline constexpr const char* kNoModelOpen = "(no model open)";

// The input pane's images.
enum InputImage : int
{
    ImageBlankPage = 2,
    ImageLinedPage = 3,
    ImageGraphicsSymbol = 4, // in the list, not used by this pane
};

// The data command (by number) that opens the view of an input item code; none for a
// word that is no item code (a disabled mark, a placeholder, a folder).
std::optional<int> InputCommandOfWord(std::uint32_t word);

class CInputExplorerItems
{
public:
    explicit CInputExplorerItems(ITree& tree) : m_tree(tree) {}

    // The document of the active window (null: none). A different document empties the
    // tree and fills it with that document's items; without one the tree shows only
    // kNoModelOpen.
    void SetDocument(const CXebDoc* doc);
    const CXebDoc* Document() const { return m_pDoc; }

    // Inserts the available items first..last not in the tree yet.
    void InsertItems(int first, int last);
    // After an edit: RefreshInput, GeneralData (which decides whether partial factors and
    // pushover data exist) and RebuildInputTree rebuild the tree; another code reloads its
    // item's text and image.
    void RefreshItem(int code);
    // The command number a double-click sends for the selected item.
    std::optional<int> DoubleClick() const;

    TreeItem ItemOf(int code) const;
    std::string ItemText(int code) const;
    int ItemImage(int code) const;

    bool m_bEnsureVisible = true;

private:
    void Rebuild();
    ITree& m_tree;
    const CXebDoc* m_pDoc = nullptr;
    std::map<int, TreeItem> m_items;
};

} // namespace Xeb::Explorers

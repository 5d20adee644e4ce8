#pragma once
// The two explorer panes: a tree control over the explorer rules, with 16-pixel images
// of our own, disabled items drawn in grey, folder images that follow expansion, the
// expansion menu on a right click and the double-click that asks the main window for
// a command or a chart.

#include "views/input/explorers/InputExplorer.h"
#include "views/input/explorers/OutputExplorer.h"

#include <wx/defs.h>

#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>

class CXebDoc;

namespace Xeb::Explorers
{

// The ITree of a wxTreeCtrl with a hidden root.
class CWxTree : public ITree
{
public:
    explicit CWxTree(wxTreeCtrl& tree) : m_tree(tree) {}
    static TreeItem Of(const wxTreeItemId& id) { return id.GetID(); }
    static wxTreeItemId Id(TreeItem item) { return wxTreeItemId(const_cast<void*>(item)); }

    std::vector<TreeItem> Children(TreeItem parent) const override;
    bool IsExpanded(TreeItem item) const override;
    void SetExpanded(TreeItem item, bool expanded) override;
    void SetImage(TreeItem item, int image) override;
    std::uint32_t Data(TreeItem item) const override;
    void SetData(TreeItem item, std::uint32_t word) override;
    std::string Text(TreeItem item) const override;
    void SetText(TreeItem item, const std::string& text) override;
    TreeItem Append(TreeItem parent, const std::string& text, int image, int expandedImage,
                    std::uint32_t word) override;
    void Delete(TreeItem item) override;
    void DeleteAll() override;
    void EnsureVisible(TreeItem item) override;
    TreeItem Selected() const override;
    void Select(TreeItem item) override;
    void ScrollTo(TreeItem item) override;

private:
    wxTreeItemId Parent(TreeItem parent) const;
    wxTreeCtrl& m_tree;
};

// The images of a pane (input: folders, blank and lined page, graphics; output:
// folders, text page, graphics, chart), drawn here.
enum class PaneKind
{
    Input,
    Output,
};
std::unique_ptr<wxImageList> MakeExplorerImages(PaneKind kind);

class CExplorerPane : public wxPanel
{
public:
    CExplorerPane(wxWindow* parent, PaneKind kind, const wxString& name);

    PaneKind Kind() const { return m_kind; }
    wxTreeCtrl* Tree() const { return m_pTree; }
    ITree& Items() { return *m_pAdapter; }

    // Shows doc's items (null: "(no model open)").
    void SetDocument(CXebDoc* doc);
    const CXebDoc* Document() const;
    // A refresh request of the document shown (codes as the rules take them).
    void RefreshItem(int code);

    // The pane width that shows every label of the items now on show whole.
    int WidthForLabels() const;

    // Acts as a double-click on the selected item.
    void ActivateSelected();
    // The expansion menu's states for the item at a point of the tree's client area.
    ExpansionMenuState MenuStateAt(const wxPoint& clientPoint) const;
    // Runs an expansion command (33333, 33334, 33337, 33338) for the item under the
    // point remembered when the menu opened.
    void RunExpansionCommand(int command);

    // What the pane asks of the main window: a command by number, a pushover chart.
    std::function<void(int)> m_sendCommand;
    std::function<void(int)> m_openChart;

private:
    wxTreeItemId HitItem(const wxPoint& clientPoint) const;
    void OnContextMenu(wxContextMenuEvent& event);
    void OnExpanding(wxTreeEvent& event);

    PaneKind m_kind;
    wxTreeCtrl* m_pTree = nullptr;
    std::unique_ptr<wxImageList> m_pImages;
    std::unique_ptr<CWxTree> m_pAdapter;
    std::unique_ptr<CInputExplorerItems> m_pInput;
    std::unique_ptr<COutputExplorerTree> m_pOutput;
    wxPoint m_menuPoint; // client point of the last context menu
};

} // namespace Xeb::Explorers

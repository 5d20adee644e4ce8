#include "views/input/explorers/wx/ExplorerPane.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace Xeb::Explorers
{

namespace
{
// The data word of an item.
class CWordData : public wxTreeItemData
{
public:
    explicit CWordData(std::uint32_t word) : m_word(word) {}
    std::uint32_t m_word;
};

// The toolkit's menu ids stop below 32768: the expansion commands take n - 20000.
constexpr int MenuId(int command)
{
    return command - 20000;
}
constexpr int CommandOfMenuId(int id)
{
    return id + 20000;
}
} // namespace

// ---- the tree ---------------------------------------------------------------------------

wxTreeItemId CWxTree::Parent(TreeItem parent) const
{
    return parent ? Id(parent) : m_tree.GetRootItem();
}

std::vector<TreeItem> CWxTree::Children(TreeItem parent) const
{
    std::vector<TreeItem> items;
    wxTreeItemId p = Parent(parent);
    if (!p.IsOk()) return items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = m_tree.GetFirstChild(p, cookie); c.IsOk();
         c = m_tree.GetNextChild(p, cookie))
        items.push_back(Of(c));
    return items;
}

bool CWxTree::IsExpanded(TreeItem item) const
{
    return m_tree.IsExpanded(Id(item));
}

void CWxTree::SetExpanded(TreeItem item, bool expanded)
{
    if (expanded)
        m_tree.Expand(Id(item));
    else
        m_tree.Collapse(Id(item));
}

void CWxTree::SetImage(TreeItem item, int image)
{
    m_tree.SetItemImage(Id(item), image, wxTreeItemIcon_Normal);
    m_tree.SetItemImage(Id(item), image, wxTreeItemIcon_Selected);
}

std::uint32_t CWxTree::Data(TreeItem item) const
{
    auto* d = dynamic_cast<CWordData*>(m_tree.GetItemData(Id(item)));
    return d ? d->m_word : 0;
}

void CWxTree::SetData(TreeItem item, std::uint32_t word)
{
    if (auto* d = dynamic_cast<CWordData*>(m_tree.GetItemData(Id(item))))
        d->m_word = word;
    else
        m_tree.SetItemData(Id(item), new CWordData(word));
    // A disabled item is drawn in grey.
    m_tree.SetItemTextColour(Id(item), IsEnabledWord(word)
                                           ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                           : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}

std::string CWxTree::Text(TreeItem item) const
{
    return m_tree.GetItemText(Id(item)).utf8_string();
}

void CWxTree::SetText(TreeItem item, const std::string& text)
{
    m_tree.SetItemText(Id(item), wxString::FromUTF8(text));
}

TreeItem CWxTree::Append(TreeItem parent, const std::string& text, int image, int expandedImage,
                         std::uint32_t word)
{
    wxTreeItemId id =
        m_tree.AppendItem(Parent(parent), wxString::FromUTF8(text), image, image, nullptr);
    if (expandedImage >= 0)
    {
        m_tree.SetItemImage(id, expandedImage, wxTreeItemIcon_Expanded);
        m_tree.SetItemImage(id, expandedImage, wxTreeItemIcon_SelectedExpanded);
    }
    SetData(Of(id), word);
    return Of(id);
}

void CWxTree::Delete(TreeItem item)
{
    m_tree.Delete(Id(item));
}

void CWxTree::DeleteAll()
{
    m_tree.DeleteChildren(m_tree.GetRootItem());
}

void CWxTree::EnsureVisible(TreeItem item)
{
    m_tree.EnsureVisible(Id(item));
}

TreeItem CWxTree::Selected() const
{
    wxTreeItemId id = m_tree.GetSelection();
    return id.IsOk() ? Of(id) : nullptr;
}

void CWxTree::Select(TreeItem item)
{
    m_tree.SelectItem(Id(item));
}

void CWxTree::ScrollTo(TreeItem item)
{
    m_tree.ScrollTo(Id(item));
}

// ---- images -----------------------------------------------------------------------------

namespace
{
constexpr int kImageSize = 16;

wxBitmap DrawImage(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bmp(kImageSize, kImageSize, 32);
    bmp.UseAlpha();
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    // White is transparent.
    wxImage img = bmp.ConvertToImage();
    img.SetMaskColour(255, 255, 255);
    return wxBitmap(img);
}

void Folder(wxDC& dc, bool open)
{
    const wxColour edge(150, 110, 20), fill(240, 200, 80), front(250, 220, 120);
    dc.SetPen(wxPen(edge));
    dc.SetBrush(wxBrush(fill));
    wxPoint tab[] = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
    dc.DrawPolygon(6, tab);
    if (open)
    {
        dc.SetBrush(wxBrush(front));
        wxPoint lid[] = {{3, 7}, {15, 7}, {13, 13}, {1, 13}};
        dc.DrawPolygon(4, lid);
    }
    else
        dc.DrawLine(1, 6, 14, 6);
}

void Page(wxDC& dc, bool lines)
{
    dc.SetPen(wxPen(wxColour(90, 90, 90)));
    dc.SetBrush(wxBrush(wxColour(254, 254, 254)));
    wxPoint page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
    dc.DrawPolygon(5, page);
    dc.DrawLine(10, 1, 10, 4);
    dc.DrawLine(10, 4, 13, 4);
    if (!lines) return;
    dc.SetPen(wxPen(wxColour(40, 80, 170)));
    for (int y = 6; y <= 12; y += 2)
        dc.DrawLine(5, y, 12, y);
}

void Graphics(wxDC& dc)
{
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.DrawLine(7, 1, 7, 15); // the pile
    dc.SetPen(wxPen(wxColour(200, 30, 30), 2));
    wxPoint curve[] = {{7, 2}, {11, 5}, {12, 8}, {10, 11}, {7, 14}};
    dc.DrawLines(5, curve);
}

void Chart(wxDC& dc)
{
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.DrawLine(2, 1, 2, 14);
    dc.DrawLine(2, 14, 15, 14);
    dc.SetPen(wxPen(wxColour(30, 60, 200), 2));
    wxPoint curve[] = {{3, 13}, {6, 7}, {9, 5}, {14, 4}};
    dc.DrawLines(4, curve);
}
} // namespace

std::unique_ptr<wxImageList> MakeExplorerImages(PaneKind kind)
{
    auto list = std::make_unique<wxImageList>(kImageSize, kImageSize, true);
    list->Add(DrawImage([](wxDC& dc) { Folder(dc, false); }));
    list->Add(DrawImage([](wxDC& dc) { Folder(dc, true); }));
    if (kind == PaneKind::Input)
    {
        list->Add(DrawImage([](wxDC& dc) { Page(dc, false); }));
        list->Add(DrawImage([](wxDC& dc) { Page(dc, true); }));
        list->Add(DrawImage(Graphics));
    }
    else
    {
        list->Add(DrawImage([](wxDC& dc) { Page(dc, true); }));
        list->Add(DrawImage(Graphics));
        list->Add(DrawImage(Chart));
    }
    return list;
}

// ---- the pane ---------------------------------------------------------------------------

CExplorerPane::CExplorerPane(wxWindow* parent, PaneKind kind, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(220, 300)), m_kind(kind)
{
    SetName(name);
    m_pTree = new wxTreeCtrl(
        this, kind == PaneKind::Input ? 342 : 341, wxDefaultPosition, wxDefaultSize,
        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_THEME);
    m_pTree->SetName(name);
    m_pImages = MakeExplorerImages(kind);
    m_pTree->SetImageList(m_pImages.get());
    m_pTree->AddRoot(kind == PaneKind::Input ? "Input Explorer" : "Output Explorer");
    m_pAdapter = std::make_unique<CWxTree>(*m_pTree);
    if (kind == PaneKind::Input)
        m_pInput = std::make_unique<CInputExplorerItems>(*m_pAdapter);
    else
        m_pOutput = std::make_unique<COutputExplorerTree>(*m_pAdapter);
    SetDocument(nullptr);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTree, 1, wxEXPAND);
    SetSizer(sizer);

    m_pTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent&) { ActivateSelected(); });
    m_pTree->Bind(wxEVT_TREE_ITEM_EXPANDING, &CExplorerPane::OnExpanding, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_COLLAPSING, &CExplorerPane::OnExpanding, this);
    m_pTree->Bind(wxEVT_CONTEXT_MENU, &CExplorerPane::OnContextMenu, this);
    for (const MenuEntry& e : ExpansionMenu())
        if (e.command)
            Bind(
                wxEVT_MENU,
                [this](wxCommandEvent& ev) { RunExpansionCommand(CommandOfMenuId(ev.GetId())); },
                MenuId(e.command));
}

void CExplorerPane::SetDocument(CXebDoc* doc)
{
    if (doc == Document() && doc) return;
    if (m_pInput)
        m_pInput->SetDocument(doc);
    else
        m_pOutput->SetDocument(doc);
    // A new model shows from its first item.
    wxTreeItemIdValue cookie;
    wxTreeItemId first = m_pTree->GetFirstChild(m_pTree->GetRootItem(), cookie);
    if (first.IsOk()) m_pTree->ScrollTo(first);
}

const CXebDoc* CExplorerPane::Document() const
{
    return m_pInput ? m_pInput->Document() : m_pOutput->Document();
}

void CExplorerPane::RefreshItem(int code)
{
    if (m_pInput)
        m_pInput->RefreshItem(code);
    else
        m_pOutput->RefreshItem(code);
}

int CExplorerPane::WidthForLabels() const
{
    int right = 0;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = m_pTree->GetFirstChild(parent, cookie); c.IsOk();
             c = m_pTree->GetNextChild(parent, cookie))
        {
            wxRect r;
            if (m_pTree->GetBoundingRect(c, r, true))
                right = std::max(right, m_pTree->CalcUnscrolledPosition(r.GetBottomRight()).x);
            if (m_pTree->IsExpanded(c)) walk(c);
        }
    };
    walk(m_pTree->GetRootItem());
    // The tree's borders and a vertical scroll bar beside the labels, and a little room.
    const int frame = GetSize().x - m_pTree->GetClientSize().x;
    return right + std::max(frame, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pTree)) + 8;
}

void CExplorerPane::ActivateSelected()
{
    if (m_pInput)
    {
        if (auto command = m_pInput->DoubleClick(); command && m_sendCommand)
            m_sendCommand(*command);
        return;
    }
    const OutputAction a = m_pOutput->DoubleClick();
    if (a.kind == OutputAction::Kind::Command && m_sendCommand) m_sendCommand(a.id);
    if (a.kind == OutputAction::Kind::Chart && m_openChart) m_openChart(a.id);
}

wxTreeItemId CExplorerPane::HitItem(const wxPoint& clientPoint) const
{
    int flags = 0;
    wxTreeItemId id = m_pTree->HitTest(clientPoint, flags);
    if (!(flags &
          (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMBUTTON |
           wxTREE_HITTEST_ONITEMINDENT | wxTREE_HITTEST_ONITEMRIGHT)))
        return {};
    return id;
}

ExpansionMenuState CExplorerPane::MenuStateAt(const wxPoint& clientPoint) const
{
    wxTreeItemId hit = HitItem(clientPoint);
    return MenuState(*m_pAdapter, hit.IsOk() ? CWxTree::Of(hit) : nullptr);
}

void CExplorerPane::RunExpansionCommand(int command)
{
    if (!Document()) return;
    wxTreeItemId hit = HitItem(m_menuPoint);
    RunMenuCommand(*m_pAdapter, command, hit.IsOk() ? CWxTree::Of(hit) : nullptr);
}

void CExplorerPane::OnContextMenu(wxContextMenuEvent& event)
{
    // No menu without a model.
    if (!Document()) return;
    wxPoint screen = event.GetPosition();
    if (screen == wxDefaultPosition)
    {
        // From the keyboard: at the selected item.
        wxRect r;
        wxTreeItemId sel = m_pTree->GetSelection();
        if (sel.IsOk() && m_pTree->GetBoundingRect(sel, r, true))
            screen = m_pTree->ClientToScreen(r.GetPosition());
        else
            screen = m_pTree->ClientToScreen(wxPoint(0, 0));
    }
    m_menuPoint = m_pTree->ScreenToClient(screen);
    wxTreeItemId hit = HitItem(m_menuPoint);
    if (hit.IsOk()) m_pTree->SelectItem(hit);
    const ExpansionMenuState state = MenuStateAt(m_menuPoint);
    wxMenu menu;
    for (const MenuEntry& e : ExpansionMenu())
    {
        if (!e.command)
        {
            menu.AppendSeparator();
            continue;
        }
        menu.Append(MenuId(e.command), e.text);
        menu.Enable(MenuId(e.command), state.Enabled(e.command));
    }
    PopupMenu(&menu, ScreenToClient(screen));
}

void CExplorerPane::OnExpanding(wxTreeEvent& event)
{
    // The tree's own button: that folder only changes its image.
    if (event.GetItem().IsOk() && m_pTree->ItemHasChildren(event.GetItem()))
        m_pAdapter->SetImage(CWxTree::Of(event.GetItem()),
                             ImageOnExpanding(event.GetEventType() == wxEVT_TREE_ITEM_EXPANDING));
    event.Skip();
}

} // namespace Xeb::Explorers

#include "views/input/explorers/InputExplorer.h"

#include "document/XebDoc.h"
#include "model/Codes.h"
#include "model/ExplorerItems.h"
#include "views/common/ViewKinds.h"

namespace Xeb::Explorers
{

namespace
{
using Vexal::Data::ExplorerItem;

constexpr int kFirstItem = Vexal::Data::ToStored(ExplorerItem::Titles);
constexpr int kLastItem = Vexal::Data::ToStored(ExplorerItem::Surcharges);

bool IsRebuildCode(int code)
{
    using Vexal::Data::FromStored;
    switch (FromStored<ExplorerItem>(code))
    {
    case ExplorerItem::RefreshInput:
    case ExplorerItem::GeneralData:
    case ExplorerItem::RebuildInputTree:
        return true;
    default:
        return false;
    }
}
} // namespace

std::optional<int> InputCommandOfWord(std::uint32_t word)
{
    if (word < kFirstItem || word > kLastItem) return std::nullopt;
    const int command = DataCommandOfExplorerItem(static_cast<int>(word));
    if (command == DataCmd::None) return std::nullopt;
    return command;
}

void CInputExplorerItems::SetDocument(const CXebDoc* doc)
{
    if (doc == m_pDoc && (doc || !m_tree.Children(nullptr).empty())) return;
    m_pDoc = doc;
    m_tree.DeleteAll();
    m_items.clear();
    if (doc)
        InsertItems(kFirstItem, kLastItem);
    else
        m_tree.Append(nullptr, kNoModelOpen, ImageBlankPage, -1, 0);
}

std::string CInputExplorerItems::ItemText(int code) const
{
    std::string text = Vexal::Data::GetModuleTitle(code);
    const int count = m_pDoc ? m_pDoc->m_model.GetRecordCount(code) : 0;
    if (count > 0) text += " (" + std::to_string(count) + ")";
    return text;
}

int CInputExplorerItems::ItemImage(int code) const
{
    return m_pDoc && m_pDoc->HasItemRecords(code) ? ImageLinedPage : ImageBlankPage;
}

TreeItem CInputExplorerItems::ItemOf(int code) const
{
    auto it = m_items.find(code);
    return it == m_items.end() ? nullptr : it->second;
}

void CInputExplorerItems::InsertItems(int first, int last)
{
    if (!m_pDoc) return;
    for (int code = first; code <= last; ++code)
    {
        if (!m_pDoc->IsExplorerItemAvailable(code) || m_items.count(code)) continue;
        TreeItem item = m_tree.Append(nullptr, ItemText(code), ItemImage(code), -1,
                                      static_cast<std::uint32_t>(code));
        if (m_bEnsureVisible) m_tree.EnsureVisible(item);
        m_items[code] = item;
    }
}

void CInputExplorerItems::Rebuild()
{
    m_bEnsureVisible = true;
    m_tree.DeleteAll();
    m_items.clear();
    InsertItems(kFirstItem, kLastItem);
    m_bEnsureVisible = false;
}

void CInputExplorerItems::RefreshItem(int code)
{
    if (!m_pDoc) return;
    if (IsRebuildCode(code))
    {
        Rebuild();
        return;
    }
    TreeItem item = ItemOf(code);
    if (!item || !m_pDoc->IsExplorerItemAvailable(code)) return;
    m_tree.SetText(item, ItemText(code));
    // The image says whether the module holds data, as at insertion (the single
    // records, titles to partial factors, always do).
    m_tree.SetImage(item, ItemImage(code));
}

std::optional<int> CInputExplorerItems::DoubleClick() const
{
    TreeItem item = m_tree.Selected();
    if (!item || !m_pDoc) return std::nullopt;
    return InputCommandOfWord(m_tree.Data(item));
}

} // namespace Xeb::Explorers

#include "views/input/explorers/OutputExplorer.h"

#include "document/XebDoc.h"
#include "model/Codes.h"
#include "model/ExplorerItems.h"
#include "views/common/ViewKinds.h"
#include "views/input/explorers/InputExplorer.h"

#include <algorithm>

namespace Xeb::Explorers
{

namespace
{
using Vexal::Data::ExplorerItem;

constexpr int Code(ExplorerItem item)
{
    return Vexal::Data::ToStored(item);
}

constexpr int kFirstCode = Code(ExplorerItem::TextGroup);
constexpr int kLastCode = Code(ExplorerItem::DisplacementVsMaxMoment);
constexpr int kFirstChart = Code(ExplorerItem::ForceVsDisplacement);
constexpr int kLastChart = Code(ExplorerItem::DisplacementVsMaxMoment);
// The code before the first chart: names nothing, opens the charts' group.
constexpr int kChartsFolder = kFirstChart - 1;

struct Group
{
    const char* title;
    int first, last;
};
constexpr Group kGroups[] = {
    {"Text", Code(ExplorerItem::AllInputAndResults), Code(ExplorerItem::Results)},
    {"Input", Code(ExplorerItem::AllInput), Code(ExplorerItem::GeometryAndInitialState)},
    {"Charts", kChartsFolder, kLastChart},
    {"Pushover Data", kFirstChart, kLastChart},
};
constexpr int kGroupCount = static_cast<int>(std::size(kGroups));

int ImageOf(int code)
{
    if (code == Code(ExplorerItem::Graphics)) return ImageGraphics;
    if (code >= kChartsFolder && code <= kLastChart) return ImageChart;
    return ImageTextPage;
}

// The codes of the text group: the report's output items.
constexpr bool IsTextItem(std::uint32_t word)
{
    return word >= Code(ExplorerItem::AllInputAndResults) && word <= Code(ExplorerItem::Results);
}
} // namespace

std::string OutputItemTitle(int code)
{
    if (code < kFirstCode || code > kLastCode) return {};
    return Vexal::Data::ExplorerItemTitle(code);
}

OutputAction OutputActionOfWord(std::uint32_t word)
{
    using K = OutputAction::Kind;
    if (word == Code(ExplorerItem::AllInputAndResults) || word == Code(ExplorerItem::Results))
        return {K::Command, DataCmd::TextOutputResults};
    if (word >= Code(ExplorerItem::AllInput) && word <= Code(ExplorerItem::GeometryAndInitialState))
        return {K::Command, DataCmd::TextOutputInput};
    if (word == Code(ExplorerItem::Graphics)) return {K::Command, DataCmd::GraphicalOutput};
    if (word >= kChartsFolder && word <= kLastChart) return {K::Chart, static_cast<int>(word)};
    return {};
}

bool COutputExplorerTree::Offered(int code) const
{
    return m_pDoc && m_pDoc->IsExplorerItemAvailable(code);
}

TreeItem COutputExplorerTree::ItemOf(int code) const
{
    auto it = m_items.find(code);
    return it == m_items.end() ? nullptr : it->second;
}

void COutputExplorerTree::SetDocument(CXebDoc* doc)
{
    if (doc == m_pDoc && (doc || !m_tree.Children(nullptr).empty())) return;
    m_pDoc = doc;
    m_tree.DeleteAll();
    m_items.clear();
    if (doc)
    {
        int g = 0;
        InsertItems(g, nullptr, kFirstCode, kLastCode);
    }
    else
        m_tree.Append(nullptr, kNoModelOpen, ImageTextPage, -1, 0);
}

void COutputExplorerTree::RebuildTree()
{
    m_bEnsureVisible = true;
    m_tree.DeleteAll();
    m_items.clear();
    int g = 0;
    InsertItems(g, nullptr, kFirstCode, kLastCode);
    m_bEnsureVisible = false;
}

void COutputExplorerTree::InsertItems(int& g, TreeItem parent, int first, int last)
{
    TreeItem previous = nullptr;
    for (int code = first; code <= last; ++code)
    {
        if (g < kGroupCount && code == kGroups[g].first)
        {
            const Group& group = kGroups[g];
            // The folder after the previous item is reused when it has the group's title.
            const auto children = m_tree.Children(parent);
            TreeItem next = nullptr;
            if (!previous)
                next = children.empty() ? nullptr : children.front();
            else if (auto it = std::find(children.begin(), children.end(), previous);
                     it != children.end() && it + 1 != children.end())
                next = *(it + 1);
            TreeItem folder = next && m_tree.Text(next) == group.title ? next : nullptr;
            if (!folder)
            {
                folder = m_tree.Append(parent, group.title, ImageFolderClosed, ImageFolderOpen,
                                       kFolderWord);
                if (m_bEnsureVisible) m_tree.EnsureVisible(folder);
            }
            ++g;
            InsertItems(g, folder, code, group.last);
            if (m_tree.Children(folder).empty())
                m_tree.Delete(folder);
            else
                previous = folder;
            // The group's codes are met again at this level: they are in the tree by now.
        }
        if (!Offered(code)) continue;
        if (TreeItem item = ItemOf(code))
            previous = item;
        else if (const std::string title = OutputItemTitle(code); !title.empty())
        {
            item =
                m_tree.Append(parent, title, ImageOf(code), -1, static_cast<std::uint32_t>(code));
            if (m_bEnsureVisible) m_tree.EnsureVisible(item);
            m_items[code] = item;
            previous = item;
        }
        UpdateItemState(code);
    }
}

void COutputExplorerTree::UpdateItemState(int code)
{
    TreeItem item = ItemOf(code);
    if (!item || !Offered(code)) return;
    const bool chart = code >= kFirstChart && code <= kLastChart;
    const bool charted =
        !m_pDoc->m_model.m_vPushoverData.empty() && !m_pDoc->m_model.m_vPushoverResults.empty();
    EnableItem(m_tree, item, !chart || charted);
}

void COutputExplorerTree::RefreshItem(int code)
{
    if (!m_pDoc) return;
    if (code == Code(ExplorerItem::GeneralData) || code == Code(ExplorerItem::RebuildOutput) ||
        code == Code(ExplorerItem::AnalysisFinished))
    {
        RebuildTree();
        return;
    }
    if (TreeItem item = ItemOf(code))
    {
        if (!Offered(code)) return;
        std::string text = OutputItemTitle(code);
        const int count = m_pDoc->m_model.GetRecordCount(code);
        if (count > 0) text += " (" + std::to_string(count) + ")";
        m_tree.SetText(item, text);
        UpdateItemState(code);
        return;
    }
    if (Offered(code)) RebuildTree();
}

OutputAction COutputExplorerTree::DoubleClick()
{
    TreeItem item = m_tree.Selected();
    if (!item || !m_pDoc) return {};
    const std::uint32_t word = m_tree.Data(item);
    if (IsTextItem(word)) m_pDoc->m_nOutputItem = static_cast<std::int32_t>(word);
    return OutputActionOfWord(word);
}

} // namespace Xeb::Explorers

#include "views/input/tables/PileTables.h"
#include "views/input/tables/TableFactory.h"

#include "model/Numbering.h"
#include "platform/core/StringTable.h"

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplNodeLevels, NodeDataTable);
XEB_TABLE_OF_KIND(TplPileProps, PileDataTable);

using namespace Vexal::Data;

namespace
{
const Vexal::StringTableEntry kPileStrings[] = {
    {255, "Node Levels"},
    {257, "Pile Properties"},
    {45100, "Level of node or pile section (enter in descending order)"},
};

std::string PileText(int id)
{
    static const bool registered =
        Vexal::RegisterStrings(kPileStrings, sizeof kPileStrings / sizeof kPileStrings[0]);
    (void)registered;
    return Vexal::LoadString(id);
}
} // namespace

std::vector<RuzXebPile>& DataTable::ShownList()
{
    return PileTableByLevel() ? Model().m_vPileLevels : Model().m_vNodes;
}

void DataTable::LoadSectionNames()
{
    m_sectionNames.clear();
    for (const RuzPileSect& s : Model().m_vSections)
        m_sectionNames.push_back(s.Name());
    m_bSectionsAvailable = !m_sectionNames.empty();
    if (!m_bSectionsAvailable) m_sectionNames.push_back(kNoValidSections);
}

void DataTable::DefineTable()
{
    LoadSectionNames();
    Heading(0, PileTableByLevel() ? "Pile\n Section" : "Node", "");
    // By level the node table only shows the generated nodes; its row operations are
    // answered with a message (ValidateMove), so the rows stay, read-only.
    const int state = NodeTableByLevel() ? StateReadOnly : StateEditable;
    Heading(FLevel, "Level", Quantity(DIM_LENGTH));
    AddFloatField(12, 2, state, 45100);
    PileText(45100); // the tooltip's text
    Heading(FSection, "Section Type", "");
    AddComboField(20, state, m_sectionNames, 0);
    // Nor does it take a typed row: it shows none to type into.
    SetNoAppendRow(NodeTableByLevel());
    SetUp(PileText(m_nKind == KindNodes ? 255 : 257),
          [this]
          {
              if (PileTableByLevel())
                  return std::max(0, static_cast<int>(Model().m_vPileLevels.size()) - 1);
              return NodeCount();
          });
}

bool DataTable::IsRedefineHint(long hint) const
{
    // The section list is read again on every definition.
    return hint == HintUnits || hint == HintGeneral || hint == HintSections;
}

void DataTable::LoadRec(int row)
{
    const RuzXebPile* found = Vexal::Data::FindByNumber(ShownList(), row);
    if (!found) return;
    const RuzXebPile& p = *found;
    Show(FLevel, p.GetLevel());
    if (m_bSectionsAvailable) SetFieldValue(FSection, p.GetSection());
    if (NodeTableByLevel())
    {
        SetDisplayFlag(row, FLevel, StateReadOnly);
        SetDisplayFlag(row, FSection, StateReadOnly);
    }
}

bool DataTable::CheckField(int row, int field, bool show)
{
    if (IsPasting()) return true;
    if (field != FLevel || row < 2) return true;
    const auto& list = ShownList();
    if (row - 2 >= static_cast<int>(list.size())) return true;
    // Compared as the cell holds it (single precision), so that a level typed equal to
    // the one above is accepted whatever its binary form.
    const float above =
        static_cast<float>(list[static_cast<size_t>(row - 2)].GetLevel() * FieldFactor(FLevel));
    if (!(GetFloatFieldValue(FLevel) > above)) return true;
    if (show) Message(kDescendingOrder, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

bool DataTable::ValidateCell(int row, int field)
{
    if (field == FLevel || (field == FSection && row < NodeCount()))
    {
        const int blank = BlankRule(field);
        if (blank == 0) return false;
        if (blank < 0) return true;
    }
    return CheckField(row, field, true);
}

bool DataTable::ValidateRec(int row)
{
    if (IsPasting()) return true;
    return CheckField(row, FLevel, false);
}

bool DataTable::CanDeleteNodes(int n)
{
    const int m = NodeCount() - n;
    bool outside = false;
    for (const auto& l : Model().m_vLoads)
        outside |= l.GetNode() > m;
    for (const auto& r : Model().m_vRestraints)
        outside |= r.GetNode() > m;
    for (const auto& s : Model().m_vSoils)
        outside |= s.m_nTopNode.Value() > m;
    if (!outside) return true;
    Message(kNodesReferenced, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

bool DataTable::ValidateMove(int kind, int first, int last, int)
{
    // The node table by level is for information only: say so before the results
    // question, so that no results are deleted for an operation that does nothing.
    if (NodeTableByLevel())
    {
        Message(kNodeTableByLevel, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    // Node numbers of loads, restraints and strata must stay inside the node list. The
    // pile table by node edits the same list, so its deletes are held to the same rule.
    const bool nodeList = m_nKind == KindNodes || (kind == MoveDelete && ByNode());
    if (nodeList && !CanDeleteNodes(last - first + 1)) return false;
    return Doc().ConfirmResultsInvalidation();
}

void DataTable::ApplySection(int b, RuzXebPile& pile) const
{
    if (!m_bSectionsAvailable || !IsValidNumber(b, Model().m_vSections.size())) return;
    pile.SetSection(b);
    Model().CopySectionWidthAndEI(pile);
}

void DataTable::StoreByLevel(int row, int b)
{
    auto& levels = Model().m_vPileLevels;
    auto& undo = Doc().m_undo;
    const auto key = static_cast<std::uint32_t>(UndoKeyPileLevels);
    // The whole store (the toe taken off and put back included) is one undo step.
    undo.LogBegin();
    RuzXebPile record = RecordOfRow(levels, row);
    Read(FLevel, record.m_dLevel);
    ApplySection(b, record);
    if (levels.empty())
    {
        // The first level: a toe 10 length units (as shown) below it.
        RuzXebPile top, toe;
        toe.SetLevel((GetDoubleFieldValue(FLevel) - 10.0) / FieldFactor(FLevel));
        ApplySection(b, toe);
        Vexal::UndoableSetRow(undo, key, levels, 1, top);
        Vexal::UndoableSetRow(undo, key, levels, 2, toe);
    }
    RuzXebPile toe = levels.back();
    Vexal::UndoableDeleteRow(undo, key, levels, static_cast<int>(levels.size()));
    Vexal::UndoableSetRow(undo, key, levels, row, record);
    // The toe takes the section of the deepest level at or above it.
    for (const RuzXebPile& p : levels)
    {
        if (toe.GetLevel() > p.GetLevel()) break;
        toe.SetSection(p.GetSection());
        Model().CopySectionWidthAndEI(toe);
    }
    Vexal::UndoableSetRow(undo, key, levels, static_cast<int>(levels.size()) + 1, toe);
    undo.LogEnd();
}

bool DataTable::SaveRec(int row)
{
    if (row < 1 || NodeTableByLevel()) return false;
    if (!Doc().ConfirmResultsInvalidation()) return false;
    const int b = GetComboFieldValue(FSection);
    if (ByNode())
    {
        auto& nodes = Model().m_vNodes;
        RuzXebPile record = RecordOfRow(nodes, row);
        Read(FLevel, record.m_dLevel);
        ApplySection(b, record);
        Vexal::UndoableSetRow(Doc().m_undo, Doc().PileListUndoKey(), nodes, row, record);
    }
    else
    {
        StoreByLevel(row, b);
        if (Model().m_vPileLevels.size() > 1) Doc().RegenerateNodes();
    }
    Model().UpdateWidthAndEI();
    Doc().SetModifiedFlag(true);
    Request(PileViewRequest::RepaintSketch);
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::NodeLevels));
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::PileProperties));
    Request(PileViewRequest::ReloadGeneralData);
    ReopenViews();
    return true;
}

bool DataTable::MoveRecs(int kind, int first, int last, int count)
{
    if (NodeTableByLevel())
    {
        Message(kNodeTableByLevel, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    if (kind == MoveMove) return false;
    auto& list = ShownList();
    const auto key = ByNode() ? Doc().PileListUndoKey() : std::uint32_t(UndoKeyPileLevels);
    bool done = false;
    if (kind == MoveDelete && Doc().ConfirmResultsInvalidation())
    {
        done = Vexal::UndoableDeleteRows(Doc().m_undo, key, list, first, last);
        if (ByNode())
            Request(PileViewRequest::ReloadGeneralData);
        else if (Model().m_vPileLevels.size() < 2)
            Model().m_vNodes.clear();
        else
            Doc().RegenerateNodes();
    }
    else if (kind == MoveInsert && Doc().ConfirmResultsInvalidation())
        done = Vexal::UndoableInsertRows(Doc().m_undo, key, list, first, count);
    Doc().SetModifiedFlag(true);
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::NodeLevels));
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::PileProperties));
    Request(PileViewRequest::RepaintSketch);
    ReopenViews();
    return done;
}

void DataTable::ReopenViews()
{
    if (m_nKind == KindPile)
    {
        Request(Model().m_vNodes.empty() ? PileViewRequest::CloseNodeLevels
                                         : PileViewRequest::ReopenNodeLevels);
        Request(PileViewRequest::RaisePileProperties);
    }
    else
    {
        Request(PileViewRequest::ReopenPileProperties);
        Request(PileViewRequest::RaiseNodeLevels);
    }
}

} // namespace Xeb::Tables

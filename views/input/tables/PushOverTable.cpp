#include "views/input/tables/PushOverTable.h"
#include "views/input/tables/TableFactory.h"

#include <algorithm>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplPushover, PushOverTable);

using Vexal::Data::PushoverCurveType;
using Vexal::Data::RuzXebPushoverData;

bool PushOverTable::Displacements() const
{
    return Model().m_General.GetPushoverCurveType() == PushoverCurveType::Displacements;
}

void PushOverTable::DefineTable()
{
    if (Displacements())
        Heading(FTarget, "Displacement", Quantity(DIM_DISPLACEMENT));
    else
        Heading(FTarget, "Load", Quantity(DIM_FORCE));
    AddFloatField(12, 2, StateEditable, 0);
    if (ByNode())
    {
        Heading(FDispAt, "Displacement \nNode", "");
        AddIntField(12, StateEditable, 0);
        Heading(FLoadAt, "Load \nNode", "");
        AddIntField(12, StateEditable, 0);
    }
    else
    {
        Heading(FDispAt, "Displacement \nElevation", Quantity(DIM_LENGTH));
        AddFloatField(12, 2, StateEditable, 0);
        Heading(FLoadAt, "Load \nElevation", Quantity(DIM_LENGTH));
        AddFloatField(12, 2, StateEditable, 0);
    }
    SetUp("Pushover data", [this] { return static_cast<int>(List().size()); });
}

void PushOverTable::LoadRec(int row)
{
    if (row < 1 || List().empty()) return;
    const RuzXebPushoverData& p = AtRow(List(), row);
    Show(FTarget, Displacements() ? p.m_dDisplacement : p.m_dLoad);
    if (ByNode())
    {
        SetFieldValue(FDispAt, p.m_nDispNode.Value());
        SetFieldValue(FLoadAt, p.m_nLoadNode.Value());
    }
    else
    {
        Show(FDispAt, p.m_dDispLevel);
        Show(FLoadAt, p.m_dLoadLevel);
    }
}

bool PushOverTable::SaveRec(int row)
{
    if (row < 1) return false;
    if (!Doc().ConfirmResultsInvalidation()) return false;
    const int count = static_cast<int>(List().size());
    RuzXebPushoverData p = RecordOfRow(List(), row);
    // A blank cell (a new row's untyped one) keeps the record's value.
    auto single = [this](int field, double stored)
    {
        if (IsFieldBlank(field)) return stored;
        return double(static_cast<float>(double(GetFloatFieldValue(field)) / FieldFactor(field)));
    };
    int dispNode = p.m_nDispNode, loadNode = p.m_nLoadNode;
    double dispLevel = p.m_dDispLevel, loadLevel = p.m_dLoadLevel;
    if (ByNode())
    {
        if (!IsFieldBlank(FDispAt)) dispNode = GetIntFieldValue(FDispAt);
        if (!IsFieldBlank(FLoadAt)) loadNode = GetIntFieldValue(FLoadAt);
        dispLevel = loadLevel = 0.0;
    }
    else
    {
        dispLevel = single(FDispAt, dispLevel);
        loadLevel = single(FLoadAt, loadLevel);
        dispNode = loadNode = 1;
    }
    double displacement = 0.0, load = 0.0;
    if (Displacements())
        displacement = single(FTarget, p.m_dDisplacement);
    else
        load = single(FTarget, p.m_dLoad);
    const RuzXebPushoverData stored(loadLevel, dispLevel, load, displacement, loadNode, dispNode);
    if (row > count)
    {
        List().push_back(stored);
        // The count changed.
        Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::PushoverData));
    }
    else
        AtRow(List(), row) = stored;
    return true;
}

bool PushOverTable::MoveRecs(int kind, int first, int last, int count)
{
    auto& list = List();
    bool done = false;
    if (Model().m_General.IsPushover())
    {
        const int size = static_cast<int>(list.size());
        switch (kind)
        {
        case MoveDelete:
            if (first >= 1 && first <= size && Doc().ConfirmResultsInvalidation())
            {
                list.erase(list.begin() + (first - 1), list.begin() + std::min(last, size));
                done = true;
            }
            break;
        case MoveMove:
            return false;
        case MoveAppend:
            list.insert(list.end(), static_cast<size_t>(std::max(0, count)), RuzXebPushoverData{});
            done = count > 0;
            break;
        case MoveInsert:
            if (count > 0 && Doc().ConfirmResultsInvalidation())
            {
                const int at = std::clamp(first, 1, size + 1);
                list.insert(list.begin() + (at - 1), static_cast<size_t>(count),
                            RuzXebPushoverData{});
                done = true;
            }
            break;
        default:
            break;
        }
    }
    // Also when the list did not change (a model without a pushover analysis).
    Doc().SetModifiedFlag(true);
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::PushoverData));
    return done;
}

bool PushOverTable::CheckField(int row, int field, bool show)
{
    if (IsPasting() || field != FDispAt || row == 1 || !ByNode()) return true;
    const int node = GetIntFieldValue(FDispAt);
    // The last node cannot be the node where the displacement is measured.
    if (node >= 1 && node < NodeCount()) return true;
    if (show) Message("Please enter number corresponding to node.");
    return NodeCount() == 0;
}

bool PushOverTable::ValidateCell(int row, int field)
{
    if (field == FTarget || row < NodeCount())
    {
        const int blank = BlankRule(field);
        if (blank == 0) return false;
        if (blank < 0) return true;
    }
    return CheckField(row, field, true);
}

bool PushOverTable::ValidateRec(int row)
{
    return CheckField(row, FDispAt, false);
}

} // namespace Xeb::Tables

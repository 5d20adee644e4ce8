/*
 * Defines the two record tables that edit the model's load list and restraint list, each row being
 * at a node or at a level. DefineTable lays out the columns and hands SetUp a callback that reads
 * the row count from the model. LoadRec copies a record into the fields and WriteRecord reads the
 * fields back into it. ValidateCell, ValidateRec and CheckField decide whether an edit is
 * accepted. Notify refreshes the explorer items that show the list.
 */
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/TableFactory.h"

#include <limits>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplLoadDisp, LoadDispTable);
XEB_TABLE_OF_KIND(TplRestraint, RestraintTable);

using namespace Vexal::Data;

// ---- applied loads and soil displacements
// ---------------------------------------------------------

void LoadDispTable::DefineTable()
{
    Heading(0, Text(45311), "");
    DefineNodeOrLevelField(Text(45312), "Level", 12, 45316);
    Heading(FForce, Text(45313), Quantity(DIM_FORCE));
    AddDoubleField(12, 2, StateEditable, 45317);
    Heading(FMoment, Text(45314), Quantity(DIM_MOMENT));
    AddDoubleField(16, 2, StateEditable, 45318);
    Heading(FSoilDisplacement, Text(45315), Quantity(DIM_DISPLACEMENT));
    AddDoubleField(16, 2, StateEditable, 45319);
    // The load type and effect columns exist only when partial factors are on. LoadRec and
    // WriteRecord test the same condition, so FLoadType and FLoadEffect are never used without
    // their columns.
    if (PartialFactors())
    {
        m_typeEntries = {"Permanent", "Variable"};
        m_effectEntries = {"Disturbing", "Restoring"};
        Heading(FLoadType, Text(45334) + "\n", "");
        AddComboField(10, StateEditable, m_typeEntries, 0);
        Heading(FLoadEffect, Text(45335) + "\n", "");
        AddComboField(10, StateEditable, m_effectEntries, 0);
    }
    // The row count is read from the model's list on each call, so the table follows the list's
    // size as it grows or shrinks.
    SetUp(Text(45310), [this] { return static_cast<int>(Model().m_vLoads.size()); });
}

void LoadDispTable::LoadRec(int row)
{
    const RuzLoadData& l = AtRow(Model().m_vLoads, row);
    LoadNodeOrLevel(FAt, l.m_nNode, l.m_dLevel);
    Show(FForce, l.GetForce());
    Show(FMoment, l.GetMoment());
    Show(FSoilDisplacement, l.GetSoilDisplacement());
    if (PartialFactors())
    {
        SetFieldValue(FLoadType, l.m_nLoadType.Value());
        SetFieldValue(FLoadEffect, l.m_nLoadEffect.Value());
    }
}

bool LoadDispTable::ValidateCell(int /*row*/, int field)
{
    // BlankRule gives three outcomes: 0 rejects the cell, a negative value accepts it without
    // further checks, and a positive value goes on to the checks below. Only the node or level
    // column has a further check here.
    const int blank = BlankRule(field);
    if (blank == 0) return false;
    if (blank < 0) return true;
    return field != FAt || CheckNode(FAt, true);
}

RuzLoadData LoadDispTable::NewRecord() const
{
    // Values not entered on a new row are none (not "no value").
    RuzLoadData l;
    l.SetForce(0.0);
    l.SetMoment(0.0);
    l.SetSoilDisplacement(0.0);
    return l;
}

// When partial factors are off, the type and effect of the record are left untouched, so they keep
// whatever values the record already had.
void LoadDispTable::WriteRecord(int, RuzLoadData& l)
{
    ReadNodeOrLevel(FAt, l.m_nNode, l.m_dLevel);
    Read(FForce, l, &RuzLoadData::SetForce);
    Read(FMoment, l, &RuzLoadData::SetMoment);
    Read(FSoilDisplacement, l, &RuzLoadData::SetSoilDisplacement);
    if (PartialFactors())
    {
        ReadInt(FLoadType, l.m_nLoadType);
        ReadInt(FLoadEffect, l.m_nLoadEffect);
    }
}

void LoadDispTable::Regenerate(int kind)
{
    // Loads are kept in order of level, the same way as restraints.
    RegenerateByLevel(kind);
}

void LoadDispTable::Notify(int)
{
    // Both items are refreshed because a load row names a node or a level and so changes what the
    // node levels item shows.
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::Loads));
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::NodeLevels));
}

// ---- restraints
// -------------------------------------------------------------------------------------

void RestraintTable::DefineTable()
{
    Heading(0, Text(45321), "");
    DefineNodeOrLevelField(Text(45322), "Level", 7, 0);
    Heading(FLateral, Text(45323), Quantity(DIM_FORCE_PER_LENGTH));
    AddDoubleField(12, 2, StateEditable, 0);
    Heading(FRotational, Text(45324), Quantity(DIM_ROTATIONAL_STIFFNESS));
    AddDoubleField(16, 2, StateEditable, 0);
    SetUp(Text(45320), [this] { return static_cast<int>(Model().m_vRestraints.size()); });
}

void RestraintTable::LoadRec(int row)
{
    const RuzPointData& p = AtRow(Model().m_vRestraints, row);
    LoadNodeOrLevel(FAt, p.m_nNode, p.m_dLevel);
    Show(FLateral, p.GetLateralStiffness());
    Show(FRotational, p.GetRotationalStiffness());
}

// With show true, a failed check also puts up a message; ValidateRec calls this with show false so
// that nothing is shown. A stiffness of 0 passes, but -5 fails, and for the lateral column that
// gives message 45650.
bool RestraintTable::CheckField(int field, bool show)
{
    switch (field)
    {
    case FAt:
        return CheckNode(FAt, show);
    case FLateral:
        if (GetDoubleFieldValue(FLateral) >= 0.0) return true;
        if (show) Message(Text(45650));
        return false;
    case FRotational:
        if (GetDoubleFieldValue(FRotational) >= 0.0) return true;
        if (show) Message(Text(45651));
        return false;
    default:
        return true;
    }
}

bool RestraintTable::ValidateCell(int /*row*/, int field)
{
    const int blank = BlankRule(field);
    if (blank == 0) return false;
    if (blank < 0) return true;
    return CheckField(field, true);
}

bool RestraintTable::ValidateRec(int)
{
    // This loop relies on FAt, FLateral and FRotational being consecutive (1, 2, 3), so every
    // column of a restraint is checked.
    for (int f = FAt; f <= FRotational; ++f)
        if (!CheckField(f, false)) return false;
    return true;
}

void RestraintTable::WriteRecord(int, RuzPointData& p)
{
    ReadNodeOrLevel(FAt, p.m_nNode, p.m_dLevel);
    Read(FLateral, p, &RuzPointData::SetLateralStiffness);
    Read(FRotational, p, &RuzPointData::SetRotationalStiffness);
    p.ClearReserved();
}

void RestraintTable::Regenerate(int kind)
{
    RegenerateByLevel(kind);
}

void RestraintTable::Notify(int)
{
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::Restraints));
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::NodeLevels));
}

} // namespace Xeb::Tables

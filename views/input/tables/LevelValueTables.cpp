/*
 * Defines the columns, row display and record writing of the surcharge and modification-factor
 * tables; the RecordTable base calls these hooks. DefineTable sets headings and fields and passes
 * SetUp a callback that reads the list size on each call, so the row count follows the model.
 * LoadRec shows a stored record, WriteRecord reads the edited fields back, and Notify refreshes
 * the matching explorer item.
 */
#include "views/input/tables/LevelValueTables.h"
#include "views/input/tables/TableFactory.h"

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplSurcharge, SurchargeTable);
XEB_TABLE_OF_KIND(TplModFactors, CTableModificationFactors);

using namespace Vexal::Data;

void SurchargeTable::DefineTable()
{
    Heading(0, Text(45331), "");
    Heading(FLevel, Text(45332), Quantity(DIM_LENGTH));
    AddDoubleField(7, 2, StateEditable, 0);
    Heading(FPressure, Text(45333), Quantity(DIM_PRESSURE));
    AddDoubleField(9, 2, StateEditable, 0);
    SetUp(Text(45330), [this] { return static_cast<int>(Model().m_vSurcharges.size()); });
}

void SurchargeTable::LoadRec(int row)
{
    const RuzXebSurcharge& s = AtRow(Model().m_vSurcharges, row);
    Show(FLevel, s.GetLevel());
    Show(FPressure, s.GetPressure());
}

RuzXebSurcharge SurchargeTable::NewRecord() const
{
    // A new surcharge starts at level 0 with no pressure; its third value keeps its default.
    RuzXebSurcharge s;
    s.SetLevel(0.0);
    s.SetPressure(0.0);
    return s;
}

void SurchargeTable::WriteRecord(int, RuzXebSurcharge& s)
{
    // Surcharge values are written through their setters.
    Read(FLevel, s, &RuzXebSurcharge::SetLevel);
    Read(FPressure, s, &RuzXebSurcharge::SetPressure);
}

void SurchargeTable::Notify(int)
{
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::Surcharges));
}

void CTableModificationFactors::DefineTable()
{
    Heading(0, "No.", "");
    Heading(FLevel, "Level", Quantity(DIM_LENGTH));
    AddDoubleField(10, 2, StateEditable, 0);
    // The factor has no quantity, so its heading carries no unit label.
    Heading(FFactor, "P", "");
    AddDoubleField(10, 2, StateEditable, 0);
    SetUp("Modification Factors",
          [this] { return static_cast<int>(Model().m_vModificationFactors.size()); });
}

void CTableModificationFactors::LoadRec(int row)
{
    const CRuzXebModificationFactors& m = AtRow(Model().m_vModificationFactors, row);
    Show(FLevel, m.GetLevel());
    Show(FFactor, m.GetFactor());
}

void CTableModificationFactors::WriteRecord(int, CRuzXebModificationFactors& m)
{
    // The factors are written straight into their fields.
    Read(FLevel, m.m_dLevel);
    Read(FFactor, m.m_dFactor);
}

void CTableModificationFactors::Notify(int)
{
    Doc().UpdateInputExplorerItem(Item(ExplorerItem::ModificationFactors));
}

} // namespace Xeb::Tables

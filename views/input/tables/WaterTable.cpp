#include "views/input/tables/WaterTable.h"
#include "views/input/tables/TableFactory.h"

#include <cmath>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplWater, WaterTable);

using Vexal::Data::CRuzWater;

void WaterTable::DefineTable()
{
    Heading(0, Text(45301), "");
    Heading(FLevel, Text(45302), Quantity(DIM_LENGTH));
    AddDoubleField(10, 2, StateEditable, 45305);
    Heading(FPressure, Text(45303), Quantity(DIM_PRESSURE));
    AddDoubleField(10, 2, StateEditable, 45306);
    Heading(FUnitWeight, Text(45304), Quantity(DIM_UNIT_WEIGHT));
    AddDoubleField(16, 2, StateEditable, 45307);
    SetUp(Text(45300), [this] { return static_cast<int>(Model().m_vWater.size()); });
}

void WaterTable::LoadRec(int row)
{
    const CRuzWater& w = AtRow(Model().m_vWater, row);
    Show(FLevel, w.GetLevel());
    Show(FPressure, w.GetPressure());
    if (row == 1)
        Show(FUnitWeight, w.GetUnitWeight());
    else
        SetDisplayFlag(row, FUnitWeight, StateNotApplicable);
}

bool WaterTable::CheckField(int row, int field, bool show)
{
    if (row > 1) SetDisplayFlag(row, FUnitWeight, StateNotApplicable);
    if (row == 1 && field == FPressure && std::abs(GetDoubleFieldValue(FPressure)) > 1e-6)
    {
        if (show) Message("First point must have zero pressure");
        return false;
    }
    return true;
}

bool WaterTable::ValidateCell(int row, int field)
{
    if (!(row > 1 && field == FUnitWeight))
    {
        const int blank = BlankRule(field);
        if (blank == 0) return false;
        if (blank < 0) return true;
    }
    return CheckField(row, field, true);
}

bool WaterTable::ValidateRec(int row)
{
    if (row > 1)
    {
        SetDisplayFlag(row, FUnitWeight, StateNotApplicable);
        return true;
    }
    return std::abs(GetDoubleFieldValue(FPressure)) <= 1e-6;
}

void WaterTable::WriteRecord(int row, CRuzWater& w)
{
    double level = w.GetLevel();
    Read(FLevel, level);
    w.SetLevel(level);
    if (row == 1)
    {
        w.SetPressure(0.0);
        double uw = w.GetUnitWeight();
        Read(FUnitWeight, uw);
        w.SetUnitWeight(uw);
        return;
    }
    double p = w.GetPressure();
    Read(FPressure, p);
    w.SetPressure(p);
    w.SetUnitWeight(Model().m_vWater.front().GetUnitWeight());
}

void WaterTable::Notify(int kind)
{
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::Groundwater));
    if (kind == MoveStore)
        Doc().RebuildOutputExplorer(Item(Vexal::Data::ExplorerItem::Groundwater));
}

} // namespace Xeb::Tables

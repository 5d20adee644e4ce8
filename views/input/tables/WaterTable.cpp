#include "views/input/tables/WaterTable.h"

#include <cmath>

namespace Xeb::Tables
{

using Vexal::Data::CRuzWater;

void WaterTable::DefineTable()
{
    Heading(0, Text(45301), "");
    Heading(FLevel, Text(45302), UnitLabel(DIM_LENGTH));
    AddDoubleField(10, 2, StateEditable, 45305);
    Heading(FPressure, Text(45303), UnitLabel(DIM_PRESSURE));
    AddDoubleField(10, 2, StateEditable, 45306);
    Heading(FUnitWeight, Text(45304), UnitLabel(DIM_UNIT_WEIGHT));
    AddDoubleField(16, 2, StateEditable, 45307);
    SetUp(Text(45300), [this] { return static_cast<int>(Model().m_vWater.size()); });
}

void WaterTable::LoadRec(int row)
{
    const CRuzWater& w = Model().m_vWater.at(static_cast<size_t>(row - 1));
    SetFieldValue(FLevel, w.GetLevel() * Factor(DIM_LENGTH));
    SetFieldValue(FPressure, w.GetPressure() * Factor(DIM_PRESSURE));
    if (row == 1)
        SetFieldValue(FUnitWeight, w.GetUnitWeight() * Factor(DIM_UNIT_WEIGHT));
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
    Read(FLevel, level, Factor(DIM_LENGTH));
    w.SetLevel(level);
    if (row == 1)
    {
        w.SetPressure(0.0);
        double uw = w.GetUnitWeight();
        Read(FUnitWeight, uw, Factor(DIM_UNIT_WEIGHT));
        w.SetUnitWeight(uw);
        return;
    }
    double p = w.GetPressure();
    Read(FPressure, p, Factor(DIM_PRESSURE));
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

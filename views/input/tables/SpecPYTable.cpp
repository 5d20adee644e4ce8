#include "views/input/tables/SpecPYTable.h"
#include "views/input/tables/TableFactory.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplSpecPY, SpecPYTable);

using Vexal::Data::RuzCurve;
using Vexal::Data::RuzCurvePoint;

namespace
{
std::string Numbered(int id, int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, Text(id).c_str(), i);
    return buf;
}
} // namespace

void SpecPYTable::DefineTable()
{
    Heading(0, Text(45043), "");
    for (int i = 1; i <= kPoints; ++i)
    {
        Heading(PField(i), Numbered(45044, i), Quantity(DIM_FORCE_PER_LENGTH));
        AddDoubleField(7, 0, StateEditable, 0);
        Heading(YField(i), Numbered(45045, i), Quantity(DIM_DISPLACEMENT));
        AddDoubleField(7, 1, StateEditable, 0);
    }
    SetUp(Text(45042), [this] { return static_cast<int>(Model().m_vPYCurves.size()); });
}

void SpecPYTable::LoadRec(int row)
{
    // Curves from files or automation may hold fewer than six points: the others show
    // blank; an empty point (NaN) shows blank too.
    const RuzCurve& c = AtRow(Model().m_vPYCurves, row);
    for (int i = 1; i <= kPoints && i <= c.NumPoints(); ++i)
    {
        const RuzCurvePoint& pt = c.Point(i - 1);
        Show(PField(i), pt.p);
        Show(YField(i), pt.y);
    }
}

bool SpecPYTable::ValidateCell(int, int field)
{
    const int blank = BlankRule(field);
    if (blank == 0) return false;
    if (blank < 0 || IsPasting()) return true;
    if (field == PField(1) && GetDoubleFieldValue(field) != 0.0)
    {
        Message("P1 should be zero");
        return false;
    }
    if (field == YField(1) && GetDoubleFieldValue(field) != 0.0)
    {
        Message("Y1 should be zero");
        return false;
    }
    return true;
}

bool SpecPYTable::ValidateRec(int)
{
    return IsPasting() ||
           (GetDoubleFieldValue(PField(1)) == 0.0 && GetDoubleFieldValue(YField(1)) == 0.0);
}

void SpecPYTable::WriteRecord(int, RuzCurve& c)
{
    c.SetNumPoints(kPoints);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 1; i <= kPoints; ++i)
    {
        // Every cell of the row was loaded from the curve: a blank one is an empty value.
        RuzCurvePoint& pt = c.Point(i - 1);
        pt.p =
            IsFieldBlank(PField(i)) ? nan : GetDoubleFieldValue(PField(i)) / FieldFactor(PField(i));
        pt.y =
            IsFieldBlank(YField(i)) ? nan : GetDoubleFieldValue(YField(i)) / FieldFactor(YField(i));
        if (std::isnan(pt.p) && std::isnan(pt.y))
            pt = RuzCurvePoint{};
        else if (std::isnan(pt.z))
            pt.z = 0.0;
    }
}

void SpecPYTable::Notify(int)
{
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::SoilData));
}

} // namespace Xeb::Tables

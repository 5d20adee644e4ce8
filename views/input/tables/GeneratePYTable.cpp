#include "views/input/tables/GeneratePYTable.h"
#include "model/SoilTypes.h"
#include "views/common/Refusal.h"
#include "views/input/tables/TableFactory.h"

#include <algorithm>
#include <limits>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplGeneratePY, GeneratePYTable);

using Vexal::Data::RuzXebSoil;
using Vexal::Data::SoilParam;
using Vexal::Data::SoilType;
using Vexal::Data::SoilTypeRow;

namespace
{
// The parameter of each parameter column, in column order.
struct ParamColumn
{
    int column;
    SoilParam param;
};
constexpr ParamColumn kParamColumns[] = {
    {GeneratePYTable::FE50, SoilParam::Modulus},
    {GeneratePYTable::FCuTop, SoilParam::CohesionTop},
    {GeneratePYTable::FCuGradient, SoilParam::CohesionGradient},
    {GeneratePYTable::FK0, SoilParam::K0},
    {GeneratePYTable::FK1, SoilParam::K1},
    {GeneratePYTable::FPhi, SoilParam::FrictionAngle},
    {GeneratePYTable::FRockStrength, SoilParam::RockStrength},
    {GeneratePYTable::FAlphaR, SoilParam::AlphaR},
    {GeneratePYTable::FKrm, SoilParam::Krm},
    {GeneratePYTable::FEir, SoilParam::Eir},
};

// The types of the soil mode, in the order of the type column's entries.
std::vector<const SoilTypeRow*> GeneratedTypes()
{
    std::vector<const SoilTypeRow*> rows;
    for (const SoilTypeRow& row : Vexal::Data::SoilTypes())
        if (row.generated) rows.push_back(&row);
    return rows;
}

// The row whose parameters a stratum's type opens: anything but a generated type (a
// stratum of the elastic-plastic model, one without a type) counts as a soft clay, as
// the run takes it.
const SoilTypeRow& OpenedBy(SoilType type)
{
    const SoilTypeRow* row = Vexal::Data::FindSoilType(type);
    return row && row->generated ? *row : *Vexal::Data::FindSoilType(SoilType::SoftClay);
}

Quantity ColumnQuantity(SoilParam p)
{
    return Vexal::Data::SoilParamQuantity(Vexal::Data::SoilModel::GeneratedPY, p);
}
} // namespace

std::vector<int> GeneratePYTable::OpenColumns(SoilType type)
{
    const SoilTypeRow& row = OpenedBy(type);
    std::vector<int> open;
    for (const ParamColumn& c : kParamColumns)
        if (row.Uses(c.param)) open.push_back(c.column);
    return open;
}

SoilType GeneratePYTable::TypeOfEntry(int entry)
{
    const std::vector<const SoilTypeRow*> rows = GeneratedTypes();
    if (entry < 1 || entry > static_cast<int>(rows.size())) return SoilType::NotSet;
    return rows[static_cast<std::size_t>(entry - 1)]->type;
}

int GeneratePYTable::EntryOfType(SoilType type)
{
    const std::vector<const SoilTypeRow*> rows = GeneratedTypes();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->type == type) return static_cast<int>(i) + 1;
    return 0;
}

void GeneratePYTable::DefineTable()
{
    Heading(0, Text(45021), "");
    DefineNodeOrLevelField(Text(45022), "Top\nLevel", 7, ByNode() ? 45032 : 45070);
    m_typeEntries.clear();
    for (const SoilTypeRow* row : GeneratedTypes())
        m_typeEntries.emplace_back(row->name);
    Heading(FType, Text(45023), "");
    AddComboField(12, StateEditable, m_typeEntries, 45033);
    Heading(FUnitWeight, Text(45024), ColumnQuantity(SoilParam::UnitWeight));
    AddDoubleField(8, 2, StateEditable, 45034);
    Heading(FE50, Text(45025), ColumnQuantity(SoilParam::Modulus));
    AddDoubleField(10, 4, StateEditable, 45035);
    Heading(FCuTop, Text(45026), ColumnQuantity(SoilParam::CohesionTop));
    AddDoubleField(7, 2, StateEditable, 45036);
    Heading(FCuGradient, Text(45027), ColumnQuantity(SoilParam::CohesionGradient));
    AddDoubleField(7, 2, StateEditable, 45037);
    Heading(FK0, Text(45028), ColumnQuantity(SoilParam::K0));
    AddDoubleField(7, 2, StateEditable, 45038);
    Heading(FK1, Text(45029), ColumnQuantity(SoilParam::K1));
    AddDoubleField(10, 2, StateEditable, 45039);
    // The angle is in degrees whatever the units: the column names them as its own
    // heading does.
    Heading(FPhi, Text(45030), "[deg]");
    AddDoubleField(7, 2, StateEditable, 45040);
    // The rock headings carry the label mark-up (subscripts, the symbol letter).
    Heading(FRockStrength, "q<sub>ur<\\sub>", ColumnQuantity(SoilParam::RockStrength));
    AddDoubleField(10, 4, StateEditable, 114);
    Heading(FAlphaR, "<sym>a<\\sym><sub>r<\\sub>", ColumnQuantity(SoilParam::AlphaR));
    AddDoubleField(10, 4, StateEditable, 115);
    Heading(FKrm, "k<sub>rm<\\sub>", ColumnQuantity(SoilParam::Krm));
    AddDoubleField(8, 5, StateEditable, 116);
    Heading(FEir, "E<sub>ir<\\sub>", ColumnQuantity(SoilParam::Eir));
    AddDoubleField(12, 4, StateEditable, 117);
    if (PartialFactors()) DefineDrainedField();
    SetUp(Text(45020), [this] { return static_cast<int>(Model().m_vSoils.size()); });
}

void GeneratePYTable::SetTypeStates(int row, SoilType type)
{
    const std::vector<int> open = OpenColumns(type);
    for (const ParamColumn& c : kParamColumns)
        SetDisplayFlag(row, c.column,
                       std::find(open.begin(), open.end(), c.column) != open.end()
                           ? StateEditable
                           : StateNotApplicable);
}

void GeneratePYTable::LoadRec(int row)
{
    const RuzXebSoil& s = AtRow(Model().m_vSoils, row);
    LoadNodeOrLevel(FTop, s.m_nTopNode, s.m_dTopLevel);
    const SoilType type = s.GetSoilType();
    // A stratum without a generated type (one of the elastic-plastic model) shows a blank
    // type and the clay columns.
    const int entry = EntryOfType(type);
    SetFieldValue(FType, entry > 0 ? double(entry) : std::numeric_limits<double>::quiet_NaN());
    Show(FUnitWeight, s.m_dUnitWeight);
    // Only the parameters the type takes: the others stay blank.
    const SoilTypeRow& opened = OpenedBy(type);
    for (const ParamColumn& c : kParamColumns)
        if (opened.Uses(c.param)) Show(c.column, Vexal::Data::SoilParamValue(s, c.param));
    SetTypeStates(row, type);
    if (PartialFactors()) SetFieldValue(FDrained, s.m_nDrained.Value());
}

bool GeneratePYTable::CheckField(int field)
{
    const bool weakRock = TypeOfEntry(GetComboFieldValue(FType)) == SoilType::WeakRock;
    switch (field)
    {
    case FTop:
        if (!ByNode()) return true;
        if (GetIntFieldValue(FTop) >= 1 && GetIntFieldValue(FTop) <= NodeCount()) return true;
        Message("Invalid node number");
        return false;
    case FAlphaR:
    {
        const double a = GetDoubleFieldValue(FAlphaR);
        if (!weakRock || (a >= -0.000001 && a <= 1.000001)) return true;
        Message("Enter a value between 0 and 1.");
        return false;
    }
    case FKrm:
    {
        const double k = GetDoubleFieldValue(FKrm);
        if (!weakRock || (k >= 0.000049 && k <= 0.000501)) return true;
        Message("krm must have a value between 0.00005 and 0.0005.", MessageButtons::Ok,
                MessageIcon::Error);
        return false;
    }
    default:
        return true;
    }
}

bool GeneratePYTable::ValidateCell(int row, int field)
{
    if (field >= FTop && field <= FUnitWeight)
    {
        // Also while pasting.
        const int blank = BlankRule(field);
        if (blank == 0) return false;
        if (blank < 0) return true;
    }
    SetTypeStates(row, TypeOfEntry(GetComboFieldValue(FType)));
    return CheckField(field);
}

bool GeneratePYTable::ValidateRec(int)
{
    // A row without a type is no stratum of this soil model: it is not stored.
    if (TypeOfEntry(GetComboFieldValue(FType)) == SoilType::NotSet)
    {
        Message(RefusalText(Text(45023), "", kChooseASoilType));
        return false;
    }
    return CheckField(FTop) && CheckField(FAlphaR) && CheckField(FKrm);
}

void GeneratePYTable::WriteRecord(int, RuzXebSoil& s)
{
    ReadNodeOrLevel(FTop, s.m_nTopNode, s.m_dTopLevel);
    int entry = 0;
    if (ReadInt(FType, entry) && TypeOfEntry(entry) != SoilType::NotSet)
        s.SetSoilType(TypeOfEntry(entry));
    Read(FUnitWeight, s.m_dUnitWeight);
    // Only the cells the user typed or pasted: a parameter of another type that this row
    // never showed keeps its stored value.
    for (const ParamColumn& c : kParamColumns)
        Read(c.column, Vexal::Data::SoilParamField(s, c.param));
    if (PartialFactors()) ReadInt(FDrained, s.m_nDrained);
}

void GeneratePYTable::Regenerate(int kind)
{
    // After the row is stored, so that the new nodes see its top level.
    if (kind == MoveStore) RegenerateByLevel(kind);
}

void GeneratePYTable::Notify(int)
{
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::SoilData));
}

} // namespace Xeb::Tables

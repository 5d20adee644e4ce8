#include "views/input/tables/GeneratePYTable.h"
#include "views/common/Refusal.h"
#include "views/input/tables/TableFactory.h"

#include <algorithm>
#include <limits>

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplGeneratePY, GeneratePYTable);

using Vexal::Data::RuzXebSoil;
using Vexal::Data::SoilType;

std::vector<int> GeneratePYTable::OpenColumns(int type)
{
    switch (static_cast<SoilType>(type))
    {
    case SoilType::SandReese:
        return {FK0, FK1, FPhi};
    case SoilType::SandApi:
        return {FPhi};
    case SoilType::WeakRock:
        return {FRockStrength, FAlphaR, FKrm, FEir};
    case SoilType::StrongRock:
        return {FRockStrength};
    default:
        return {FE50, FCuTop, FCuGradient};
    }
}

void GeneratePYTable::DefineTable()
{
    Heading(0, Text(45021), "");
    DefineNodeOrLevelField(Text(45022), "Top\nLevel", 7, ByNode() ? 45032 : 45070);
    m_typeEntries = {"Soft Clay",     "Stiff Clay", "Sand (Reese et al.)",
                     "Sand (API 21)", "Weak Rock",  "Strong Rock"};
    Heading(FType, Text(45023), "");
    AddComboField(12, StateEditable, m_typeEntries, 45033);
    Heading(FUnitWeight, Text(45024), Quantity(DIM_UNIT_WEIGHT));
    AddDoubleField(8, 2, StateEditable, 45034);
    Heading(FE50, Text(45025), Quantity(DIM_STRAIN));
    AddDoubleField(10, 4, StateEditable, 45035);
    Heading(FCuTop, Text(45026), Quantity(DIM_STRESS));
    AddDoubleField(7, 2, StateEditable, 45036);
    Heading(FCuGradient, Text(45027), Quantity(DIM_STRESS, DIM_LENGTH));
    AddDoubleField(7, 2, StateEditable, 45037);
    Heading(FK0, Text(45028), "");
    AddDoubleField(7, 2, StateEditable, 45038);
    Heading(FK1, Text(45029), Quantity(DIM_STRESS, DIM_LENGTH));
    AddDoubleField(10, 2, StateEditable, 45039);
    Heading(FPhi, Text(45030), "[deg]");
    AddDoubleField(7, 2, StateEditable, 45040);
    // The rock headings carry the label mark-up (subscripts, the symbol letter).
    Heading(FRockStrength, "q<sub>ur<\\sub>", Quantity(DIM_STRESS));
    AddDoubleField(10, 4, StateEditable, 114);
    Heading(FAlphaR, "<sym>a<\\sym><sub>r<\\sub>", "");
    AddDoubleField(10, 4, StateEditable, 115);
    Heading(FKrm, "k<sub>rm<\\sub>", "");
    AddDoubleField(8, 5, StateEditable, 116);
    Heading(FEir, "E<sub>ir<\\sub>", Quantity(DIM_STRESS));
    AddDoubleField(12, 4, StateEditable, 117);
    if (PartialFactors()) DefineDrainedField();
    SetUp(Text(45020), [this] { return static_cast<int>(Model().m_vSoils.size()); });
}

void GeneratePYTable::SetTypeStates(int row, int type)
{
    const std::vector<int> open = OpenColumns(type);
    for (int f = FE50; f <= FEir; ++f)
        SetDisplayFlag(row, f,
                       std::find(open.begin(), open.end(), f) != open.end() ? StateEditable
                                                                            : StateNotApplicable);
}

void GeneratePYTable::LoadRec(int row)
{
    const RuzXebSoil& s = AtRow(Model().m_vSoils, row);
    LoadNodeOrLevel(FTop, s.m_nTopNode, s.m_dTopLevel);
    const SoilType soilType = s.GetSoilType();
    const int type = Vexal::Data::ToStored(soilType);
    // A stratum without a generated type (one of the elastic-plastic model) shows a blank
    // type and the clay columns.
    SetFieldValue(FType, type >= Vexal::Data::ToStored(SoilType::SoftClay) &&
                                 type <= Vexal::Data::ToStored(SoilType::StrongRock)
                             ? double(type)
                             : std::numeric_limits<double>::quiet_NaN());
    Show(FUnitWeight, s.m_dUnitWeight);
    switch (soilType)
    {
    case SoilType::SandReese:
    case SoilType::SandApi:
        SetFieldValue(FK0, s.m_dK0);
        Show(FK1, s.m_dK1);
        SetFieldValue(FPhi, s.m_dFrictionAngle);
        break;
    case SoilType::WeakRock:
        Show(FRockStrength, s.m_dRockStrength);
        SetFieldValue(FAlphaR, s.m_dAlphaR);
        SetFieldValue(FKrm, s.m_dKrm);
        Show(FEir, s.m_dEir);
        break;
    case SoilType::StrongRock:
        Show(FRockStrength, s.m_dRockStrength);
        break;
    default:
        Show(FE50, s.m_dE);
        Show(FCuTop, s.m_dCohesionTop);
        Show(FCuGradient, s.m_dCohesionGradient);
        break;
    }
    SetTypeStates(row, type);
    if (PartialFactors()) SetFieldValue(FDrained, s.m_nDrained.Value());
}

bool GeneratePYTable::CheckField(int field)
{
    const bool weakRock = GetComboFieldValue(FType) == static_cast<int>(SoilType::WeakRock);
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
    SetTypeStates(row, GetComboFieldValue(FType));
    return CheckField(field);
}

bool GeneratePYTable::ValidateRec(int)
{
    // A row without a type is no stratum of this soil model: it is not stored.
    const int type = GetComboFieldValue(FType);
    if (type < Vexal::Data::ToStored(SoilType::SoftClay) ||
        type > Vexal::Data::ToStored(SoilType::StrongRock))
    {
        Message(RefusalText(Text(45023), "", kChooseASoilType));
        return false;
    }
    return CheckField(FTop) && CheckField(FAlphaR) && CheckField(FKrm);
}

void GeneratePYTable::WriteRecord(int, RuzXebSoil& s)
{
    ReadNodeOrLevel(FTop, s.m_nTopNode, s.m_dTopLevel);
    int type = static_cast<int>(s.GetSoilType());
    if (ReadInt(FType, type)) s.SetSoilType(static_cast<SoilType>(type));
    Read(FUnitWeight, s.m_dUnitWeight);
    // Only the cells the user typed or pasted: a parameter of another type that this row
    // never showed keeps its stored value.
    Read(FE50, s.m_dE);
    Read(FCuTop, s.m_dCohesionTop);
    Read(FCuGradient, s.m_dCohesionGradient);
    Read(FK0, s.m_dK0);
    Read(FK1, s.m_dK1);
    Read(FPhi, s.m_dFrictionAngle);
    Read(FRockStrength, s.m_dRockStrength);
    Read(FAlphaR, s.m_dAlphaR);
    Read(FKrm, s.m_dKrm);
    Read(FEir, s.m_dEir);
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

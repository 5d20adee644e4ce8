#include "views/input/tables/SoilTable.h"
#include "model/SoilTypes.h"
#include "views/input/tables/TableFactory.h"

namespace Xeb::Tables
{

XEB_TABLE_OF_KIND(TplSoil, SoilTable);

using Vexal::Data::RuzXebSoil;
using Vexal::Data::SoilParam;

namespace
{
// The entries of the coefficients column: Kq and Kc given, or calculated.
constexpr int kCoefficientsGiven = 1;
constexpr int kCoefficientsCalculated = 2;

// The quantity of an elastic-plastic stratum's parameter (the soil type table).
Quantity ElasticPlastic(Vexal::Data::SoilParam p)
{
    return Vexal::Data::SoilParamQuantity(Vexal::Data::SoilModel::ElasticPlastic, p);
}
} // namespace

void SoilTable::DefineTable()
{
    Heading(0, Text(35001), "");
    DefineNodeOrLevelField(Text(35002), Text(35011), 7, 45010);
    Heading(FE, Text(35003), ElasticPlastic(SoilParam::Modulus));
    AddDoubleField(12, 2, StateEditable, 45011);
    Heading(FUnitWeight, Text(35004), ElasticPlastic(SoilParam::UnitWeight));
    AddDoubleField(7, 2, StateEditable, 45012);
    m_coeffEntries = {"User Spec", "Calculated"};
    Heading(FCoeffMode, "Passive Res. Coeffs.", "");
    AddComboField(10, StateEditable, m_coeffEntries, 0);
    Heading(FPhi, Text(35005), "[deg]");
    AddDoubleField(7, 2, StateEditable, 131);
    Heading(FKq, PartialFactors() ? "Factored Kq" : Text(35006), "");
    AddDoubleField(7, 2, StateEditable, 45013);
    Heading(FKc, PartialFactors() ? "Factored Kc" : Text(35007), "");
    AddDoubleField(7, 2, StateEditable, 45014);
    Heading(FCohesion, Text(35008), ElasticPlastic(SoilParam::CohesionTop));
    AddDoubleField(7, 2, StateEditable, 45015);
    Heading(FGradient, Text(35009), ElasticPlastic(SoilParam::CohesionGradient));
    AddDoubleField(10, 2, StateEditable, 45016);
    if (PartialFactors()) DefineDrainedField();
    SetUp(Text(35000), [this] { return static_cast<int>(Model().m_vSoils.size()); });
}

void SoilTable::SetCoefficientStates(int row, int mode)
{
    const bool calculated = mode == kCoefficientsCalculated;
    SetDisplayFlag(row, FPhi, calculated ? StateEditable : StateNotApplicable);
    SetDisplayFlag(row, FKq, calculated ? StateNotApplicable : StateEditable);
    SetDisplayFlag(row, FKc, calculated ? StateNotApplicable : StateEditable);
}

void SoilTable::LoadRec(int row)
{
    const RuzXebSoil& s = AtRow(Model().m_vSoils, row);
    LoadNodeOrLevel(FTop, s.m_nTopNode, s.m_dTopLevel);
    Show(FE, s.m_dE);
    Show(FUnitWeight, s.m_dUnitWeight);
    const int mode = s.m_bCalcKqKc.Value() ? kCoefficientsCalculated : kCoefficientsGiven;
    SetFieldValue(FCoeffMode, mode);
    SetFieldValue(FPhi, s.m_dFrictionAngle);
    SetFieldValue(FKq, s.m_dKq);
    SetFieldValue(FKc, s.m_dKc);
    SetCoefficientStates(row, mode);
    Show(FCohesion, s.m_dCohesionTop);
    Show(FGradient, s.m_dCohesionGradient);
    if (PartialFactors()) SetFieldValue(FDrained, s.m_nDrained.Value());
}

bool SoilTable::CheckField(int row, int field, bool show)
{
    switch (field)
    {
    case FTop:
        return CheckNode(field, show);
    case FE:
    case FUnitWeight:
    case FCoeffMode:
        SetCoefficientStates(row, GetComboFieldValue(FCoeffMode));
        return true;
    case FPhi:
    {
        if (GetComboFieldValue(FCoeffMode) != kCoefficientsCalculated) return true;
        // The angle is held at single precision; the lower bound is compared in double
        // precision, so 0.005 itself (just below it as a float) is refused.
        const float phi = GetFloatFieldValue(FPhi);
        if (static_cast<double>(phi) >= 0.005 && phi <= 60.0f) return true;
        if (show)
            Message("Enter a value between 0.01 and 60.", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    default:
        return true;
    }
}

bool SoilTable::ValidateCell(int row, int field)
{
    if (!IsPasting())
    {
        const int blank = BlankRule(field);
        if (blank == 0) return false;
        if (blank < 0) return true;
    }
    return CheckField(row, field, true);
}

bool SoilTable::ValidateRec(int row)
{
    for (int f = FTop; f <= FKc; ++f)
        if (!CheckField(row, f, false)) return false;
    return true;
}

void SoilTable::WriteRecord(int row, RuzXebSoil& s)
{
    s.SetSoilType(Vexal::Data::SoilType::ElasticPlastic);
    ReadNodeOrLevel(FTop, s.m_nTopNode, s.m_dTopLevel);
    Read(FE, s.m_dE);
    Read(FUnitWeight, s.m_dUnitWeight);
    int mode = s.m_bCalcKqKc.Value() ? kCoefficientsCalculated : kCoefficientsGiven;
    ReadInt(FCoeffMode, mode);
    s.m_bCalcKqKc = mode == kCoefficientsCalculated;
    if (mode == kCoefficientsCalculated)
        Read(FPhi, s.m_dFrictionAngle);
    else
    {
        Read(FKq, s.m_dKq);
        Read(FKc, s.m_dKc);
    }
    SetCoefficientStates(row, mode);
    Read(FCohesion, s.m_dCohesionTop);
    Read(FGradient, s.m_dCohesionGradient);
    if (PartialFactors()) ReadInt(FDrained, s.m_nDrained);
}

void SoilTable::Regenerate(int /*kind*/)
{
    if (!ByNode() && Model().m_vPileLevels.size() > 1) Doc().RegenerateNodes();
}

void SoilTable::Notify(int kind)
{
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::SoilData));
    Doc().UpdateInputExplorerItem(Item(Vexal::Data::ExplorerItem::NodeLevels));
    if (kind == MoveStore) Doc().UpdateAllViewsAndPanes(nullptr, HintSoil);
}

} // namespace Xeb::Tables

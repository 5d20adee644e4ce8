/*
 * Maps concrete design code numbers to keywords, display names and one of eight data families,
 * each holding concrete grades, reinforcement grades, bar sizes and a formula for the concrete
 * modulus. All stored values are in SI units (Pa, metres), converted from MPa, GPa, mm, inch or
 * psi where the tables are written. CConcCode only ever stores a number that has a row in kCodes.
 * Data() resolves that number through FindCode to a Family, then through FamilyOf to a
 * function-local static FamilyData that is built on first use and kept for the program's life, so
 * returned pointers stay valid. Older files are served by kOldKeywords and kAliases, whose
 * keywords lead back to current numbers through FromString.
 */
#include "platform/sections/ConcCode.h"

#include <cmath>
#include <stdexcept>

namespace Vexal::Data::Design
{

namespace
{

// Unit factors to SI: every strength and modulus in the tables below ends up in pascals and every
// diameter in metres.
constexpr double MPa = 1.0e6;
constexpr double GPa = 1.0e9;
constexpr double mm = 1.0e-3;
constexpr double inch = 0.0254;
// Pascals per psi, used for the US customary ACI strengths and steel modulus.
constexpr double psi = 6894.757293168361;

// Grade data shared by a family: strengths of the grades, rebar grades and bar sizes.
struct ConcGradeDef
{
    // Grade name shown to the user; for the Eurocode grades the stored strength is the first
    // number of the name, e.g. 30 MPa for "C30/37".
    const char* name;
    double fc; // Pa
};

// One reinforcement grade row, passed field by field to the CMatRebar constructor in RebarGrades.
struct RebarDef
{
    const char* name;
    // Short bar prefix such as "H", "#" or "N"; several grades of one family may share it.
    const char* label;
    // In these tables 0 goes with the 250 MPa grades labelled "R" and 1 with every other grade.
    int barType;
    // Elastic modulus in Pa: 200 GPa everywhere except the ACI US grades, which use 29e6 psi
    // (about 199.9 GPa).
    double e;
    double fy;
    // Strain value carried with the grade, from 0.015 to 0.075 in these tables.
    double strain;
};

// One nominal bar size: the label shown to the user and the diameter in metres.
struct BarDef
{
    const char* label;
    double dia;
};

// ConcCodeData built from three fixed tables and an E formula; each accessor builds a new vector
// on every call, so callers own their copies and the tables never change after construction.
class FamilyData : public ConcCodeData
{
public:
    using EFormula = double (*)(double fc);
    // The formula pointer is called on every ConcreteE and ConcreteGrades call, so it must not be
    // null.
    FamilyData(const char* name, EFormula e, std::vector<ConcGradeDef> conc,
               std::vector<RebarDef> rebar, std::vector<BarDef> bars)
        : m_name(name), m_e(e), m_conc(std::move(conc)), m_rebar(std::move(rebar)),
          m_bars(std::move(bars))
    {
    }
    std::string FamilyName() const override { return m_name; }
    // Applies the family formula to any strength, not only to the listed grades.
    double ConcreteE(double fc) const override { return m_e(fc); }
    // Concrete modulus is not stored per grade but recomputed from fc with the family formula, so
    // changing a formula changes the E of every grade in that family.
    std::vector<CMatConc> ConcreteGrades() const override
    {
        std::vector<CMatConc> out;
        for (const auto& g : m_conc)
            out.emplace_back(g.name, m_e(g.fc), g.fc);
        return out;
    }
    std::vector<CMatRebar> RebarGrades() const override
    {
        std::vector<CMatRebar> out;
        for (const auto& r : m_rebar)
            out.emplace_back(r.name, r.label, r.barType, r.e, r.fy, r.strain);
        return out;
    }
    // Diameters come out in table order; every table below is written in ascending size, and
    // BarLabels must follow the same order.
    std::vector<double> BarSizes() const override
    {
        std::vector<double> out;
        for (const auto& b : m_bars)
            out.push_back(b.dia);
        return out;
    }
    // Same order as BarSizes, so index i of both lists names the same bar.
    std::vector<std::string> BarLabels() const override
    {
        std::vector<std::string> out;
        for (const auto& b : m_bars)
            out.emplace_back(b.label);
        return out;
    }

private:
    // Points at a string literal, which has static storage, so no copy is needed.
    const char* m_name;
    EFormula m_e;
    std::vector<ConcGradeDef> m_conc;
    std::vector<RebarDef> m_rebar;
    std::vector<BarDef> m_bars;
};

// Eurocode 2: Ecm = 22 ((fck + 8) / 10)^0.3 GPa, fck in MPa.
double EcEC2(double fc)
{
    // Example: fc = 30 MPa gives 22 x (38/10)^0.3 = 22 x 1.493, about 32.8 GPa, returned as about
    // 3.28e10 Pa.
    return 22.0 * std::pow((fc / MPa + 8.0) / 10.0, 0.3) * GPa;
}
// British cube-graded codes: Ec = 20 + 0.2 fcu GPa.
double EcBS(double fc)
{
    // Example: fc = 30 MPa gives 20 + 6 = 26 GPa.
    return (20.0 + 0.2 * fc / MPa) * GPa;
}
// Hong Kong codes: Ec = 3.46 sqrt(fcu) + 3.21 GPa.
double EcHK(double fc)
{
    // Example: fc = 30 MPa gives 3.46 x 5.477 + 3.21, about 22.2 GPa.
    return (3.46 * std::sqrt(fc / MPa) + 3.21) * GPa;
}
// ACI 318 (both unit systems): Ec = 4700 sqrt(fc') MPa (57000 sqrt(fc' psi) psi).
double EcACI(double fc)
{
    // Strength arrives in Pa whatever the table's units, so the US customary grades use the metric
    // form too: 4000 psi is 27.58 MPa, giving 4700 x 5.252, about 24.7 GPa.
    return 4700.0 * std::sqrt(fc / MPa) * MPa;
}
// AS 3600: Ec = rho^1.5 x 0.043 sqrt(f) MPa up to 40 MPa, rho^1.5 x (0.024 sqrt(f) + 0.12) MPa
// above, with rho = 2400 kg/m^3 and the grade strength for f.
double EcAS(double fc)
{
    const double f = fc / MPa;
    // 2400^1.5 is about 117575.5, the density factor shared by both branches.
    const double r15 = std::pow(2400.0, 1.5);
    // Example: f = 40 takes the first branch, 117575.5 x 0.043 x 6.325, about 31976 MPa; f = 50
    // takes the second, 117575.5 x (0.024 x 7.071 + 0.12), about 34062 MPa. At exactly 40 MPa the
    // second branch would give about 31956 MPa, so the <= decides which value that grade gets.
    return (f <= 40.0 ? r15 * 0.043 * std::sqrt(f) : r15 * (0.024 * std::sqrt(f) + 0.12)) * MPa;
}
// IS 456: Ec = 5000 sqrt(fck) MPa.
double EcIS(double fc)
{
    // Example: fck = 25 MPa gives 5000 x 5 = 25000 MPa.
    return 5000.0 * std::sqrt(fc / MPa) * MPa;
}
// CSA A23.3: Ec = 4500 sqrt(f'c) MPa.
double EcCSA(double fc)
{
    // Example: f'c = 30 MPa gives 4500 x 5.477, about 24650 MPa.
    return 4500.0 * std::sqrt(fc / MPa) * MPa;
}

// The function-local static is built on the first call only, with thread-safe initialisation, and
// lives until the program ends; FamilyOf hands out its address, so pointers from Data() never
// dangle.
const FamilyData& EC2Family()
{
    static const FamilyData d("Eurocode 2 family", EcEC2,
                              {{"C12/15", 12 * MPa},
                               {"C16/20", 16 * MPa},
                               {"C20/25", 20 * MPa},
                               {"C25/30", 25 * MPa},
                               {"C30/37", 30 * MPa},
                               {"C35/45", 35 * MPa},
                               {"C40/50", 40 * MPa},
                               {"C45/55", 45 * MPa},
                               {"C50/60", 50 * MPa},
                               {"C55/67", 55 * MPa},
                               {"C60/75", 60 * MPa},
                               {"C70/85", 70 * MPa},
                               {"C80/95", 80 * MPa},
                               {"C90/105", 90 * MPa}},
                              {{"B500A", "A", 1, 200 * GPa, 500 * MPa, 0.025},
                               {"B500B", "B", 1, 200 * GPa, 500 * MPa, 0.05},
                               {"B500C", "C", 1, 200 * GPa, 500 * MPa, 0.075}},
                              {{"6", 6 * mm},
                               {"8", 8 * mm},
                               {"10", 10 * mm},
                               {"12", 12 * mm},
                               {"14", 14 * mm},
                               {"16", 16 * mm},
                               {"20", 20 * mm},
                               {"25", 25 * mm},
                               {"28", 28 * mm},
                               {"32", 32 * mm},
                               {"40", 40 * mm}});
    return d;
}

// Returns a new vector on each call, so BSFamily and HKFamily each hold their own copy of the same
// grades.
std::vector<ConcGradeDef> CubeGrades()
{
    return {{"C20", 20 * MPa}, {"C25", 25 * MPa}, {"C30", 30 * MPa}, {"C35", 35 * MPa},
            {"C40", 40 * MPa}, {"C45", 45 * MPa}, {"C50", 50 * MPa}, {"C60", 60 * MPa}};
}

// Bar list of the two cube-graded families, copied into each by value.
std::vector<BarDef> BritishBars()
{
    return {{"6", 6 * mm},   {"8", 8 * mm},   {"10", 10 * mm}, {"12", 12 * mm}, {"16", 16 * mm},
            {"20", 20 * mm}, {"25", 25 * mm}, {"32", 32 * mm}, {"40", 40 * mm}};
}

const FamilyData& BSFamily()
{
    // Shares grades and bars with the Hong Kong family but has its own E formula and its own rebar
    // list, which adds Grade 460.
    static const FamilyData d("British cube-graded family", EcBS, CubeGrades(),
                              {{"Grade 250", "R", 0, 200 * GPa, 250 * MPa, 0.05},
                               {"Grade 460", "T", 1, 200 * GPa, 460 * MPa, 0.05},
                               {"Grade 500B", "H", 1, 200 * GPa, 500 * MPa, 0.05}},
                              BritishBars());
    return d;
}

const FamilyData& HKFamily()
{
    static const FamilyData d("Hong Kong family", EcHK, CubeGrades(),
                              {{"Grade 250", "R", 0, 200 * GPa, 250 * MPa, 0.05},
                               {"Grade 500B", "T", 1, 200 * GPa, 500 * MPa, 0.05}},
                              BritishBars());
    return d;
}

const FamilyData& ACIUSFamily()
{
    // Strengths and the steel modulus are converted from psi and diameters from inches here, so
    // this family's values are in Pa and metres like every other family's.
    static const FamilyData d("ACI 318 family (US customary)", EcACI,
                              {{"3000 psi", 3000 * psi},
                               {"4000 psi", 4000 * psi},
                               {"5000 psi", 5000 * psi},
                               {"6000 psi", 6000 * psi},
                               {"8000 psi", 8000 * psi},
                               {"10000 psi", 10000 * psi}},
                              {{"Grade 40", "#", 1, 29.0e6 * psi, 40000 * psi, 0.05},
                               {"Grade 60", "#", 1, 29.0e6 * psi, 60000 * psi, 0.05},
                               {"Grade 75", "#", 1, 29.0e6 * psi, 75000 * psi, 0.05},
                               {"Grade 80", "#", 1, 29.0e6 * psi, 80000 * psi, 0.05}},
                              {{"#3", 0.375 * inch},
                               {"#4", 0.5 * inch},
                               {"#5", 0.625 * inch},
                               {"#6", 0.75 * inch},
                               {"#7", 0.875 * inch},
                               {"#8", 1.0 * inch},
                               {"#9", 1.128 * inch},
                               {"#10", 1.27 * inch},
                               {"#11", 1.41 * inch},
                               {"#14", 1.693 * inch},
                               {"#18", 2.257 * inch}});
    return d;
}

const FamilyData& ACIMFamily()
{
    // The metric ACI family reuses EcACI; only the grade, rebar and bar tables differ from the US
    // customary family.
    static const FamilyData d("ACI 318M family (metric)", EcACI,
                              {{"20 MPa", 20 * MPa},
                               {"25 MPa", 25 * MPa},
                               {"28 MPa", 28 * MPa},
                               {"30 MPa", 30 * MPa},
                               {"35 MPa", 35 * MPa},
                               {"40 MPa", 40 * MPa},
                               {"50 MPa", 50 * MPa}},
                              {{"Grade 280", "#", 1, 200 * GPa, 280 * MPa, 0.05},
                               {"Grade 420", "#", 1, 200 * GPa, 420 * MPa, 0.05},
                               {"Grade 520", "#", 1, 200 * GPa, 520 * MPa, 0.05}},
                              {{"#10", 9.5 * mm},
                               {"#13", 12.7 * mm},
                               {"#16", 15.9 * mm},
                               {"#19", 19.1 * mm},
                               {"#22", 22.2 * mm},
                               {"#25", 25.4 * mm},
                               {"#29", 28.7 * mm},
                               {"#32", 32.3 * mm},
                               {"#36", 35.8 * mm},
                               {"#43", 43.0 * mm},
                               {"#57", 57.3 * mm}});
    return d;
}

const FamilyData& ASFamily()
{
    // The N grades lie on both sides of 40 MPa, so ConcreteGrades uses both branches of EcAS.
    static const FamilyData d("AS 3600 family", EcAS,
                              {{"N20", 20 * MPa},
                               {"N25", 25 * MPa},
                               {"N32", 32 * MPa},
                               {"N40", 40 * MPa},
                               {"N50", 50 * MPa},
                               {"N65", 65 * MPa},
                               {"N80", 80 * MPa},
                               {"N100", 100 * MPa}},
                              {{"D500N", "N", 1, 200 * GPa, 500 * MPa, 0.05},
                               {"D500L", "L", 1, 200 * GPa, 500 * MPa, 0.015},
                               {"R250N", "R", 0, 200 * GPa, 250 * MPa, 0.05}},
                              {{"N10", 10 * mm},
                               {"N12", 12 * mm},
                               {"N16", 16 * mm},
                               {"N20", 20 * mm},
                               {"N24", 24 * mm},
                               {"N28", 28 * mm},
                               {"N32", 32 * mm},
                               {"N36", 36 * mm},
                               {"N40", 40 * mm}});
    return d;
}

const FamilyData& ISFamily()
{
    static const FamilyData d("IS 456 family", EcIS,
                              {{"M20", 20 * MPa},
                               {"M25", 25 * MPa},
                               {"M30", 30 * MPa},
                               {"M35", 35 * MPa},
                               {"M40", 40 * MPa},
                               {"M45", 45 * MPa},
                               {"M50", 50 * MPa}},
                              {{"Fe250", "R", 0, 200 * GPa, 250 * MPa, 0.05},
                               {"Fe415", "T", 1, 200 * GPa, 415 * MPa, 0.05},
                               {"Fe500", "T", 1, 200 * GPa, 500 * MPa, 0.05},
                               {"Fe550", "T", 1, 200 * GPa, 550 * MPa, 0.05}},
                              {{"8", 8 * mm},
                               {"10", 10 * mm},
                               {"12", 12 * mm},
                               {"16", 16 * mm},
                               {"20", 20 * mm},
                               {"25", 25 * mm},
                               {"28", 28 * mm},
                               {"32", 32 * mm},
                               {"36", 36 * mm},
                               {"40", 40 * mm}});
    return d;
}

const FamilyData& CSAFamily()
{
    // The bar labels are nominal names, not diameters: "10M" is stored as 11.3 mm.
    static const FamilyData d("CSA family", EcCSA,
                              {{"25 MPa", 25 * MPa},
                               {"30 MPa", 30 * MPa},
                               {"35 MPa", 35 * MPa},
                               {"40 MPa", 40 * MPa},
                               {"45 MPa", 45 * MPa},
                               {"50 MPa", 50 * MPa}},
                              {{"400W", "M", 1, 200 * GPa, 400 * MPa, 0.05},
                               {"500W", "M", 1, 200 * GPa, 500 * MPa, 0.05}},
                              {{"10M", 11.3 * mm},
                               {"15M", 16.0 * mm},
                               {"20M", 19.5 * mm},
                               {"25M", 25.2 * mm},
                               {"30M", 29.9 * mm},
                               {"35M", 35.7 * mm},
                               {"45M", 43.7 * mm},
                               {"55M", 56.4 * mm}});
    return d;
}

// Family a code belongs to; None marks codes without grade data, for which FamilyOf returns null.
enum class Family
{
    None,
    EC2,
    BS,
    HK,
    ACIUS,
    ACIM,
    AS,
    IS,
    CSA
};

// One row of the code table; several codes share one Family and therefore one FamilyData instance.
struct CodeDef
{
    // Numbers in kCodes are unique, so the first match in FindCode is the only one.
    int number;
    // Keyword returned by String and matched exactly by FromString.
    const char* keyword;
    const char* fullName;
    const char* shortName;
    Family family;
    // Selects the codes returned by OfferedCodes; codes 0, 1, 2, 29, 35 and 36 are not offered but
    // still resolve by number and keyword.
    bool offered;
};

// Every code number the program knows, ascending. Codes that are not offered are those
// that older files may name.
constexpr CodeDef kCodes[] = {
    {0, "UNDEF", "Undefined", "Undefined", Family::None, false},
    {1, "AASHTO", "AASHTO LRFD", "AASHTO", Family::ACIUS, false},
    {2, "DIN1045", "DIN 1045", "DIN 1045", Family::EC2, false},
    {3, "ACI318_02", "ACI 318-02", "ACI 318-02", Family::ACIUS, true},
    {4, "AS3600_01", "AS 3600-2001", "AS 3600-2001", Family::AS, true},
    {5, "BS8110_97", "BS 8110-1:1997", "BS 8110-97", Family::BS, true},
    {6, "BS5400", "BS 5400-4:1990", "BS 5400", Family::BS, true},
    {7, "EC2_04", "EN 1992-1-1:2004 (Eurocode 2)", "EC2", Family::EC2, true},
    {8, "HKCP_87", "Hong Kong Code of Practice 1987", "HK CP 87", Family::HK, true},
    {9, "ACI318M_02", "ACI 318M-02", "ACI 318M-02", Family::ACIM, true},
    {10, "BS8110_85", "BS 8110-1:1985", "BS 8110-85", Family::BS, true},
    {11, "BS8110_05", "BS 8110-1:1997 (2005 amendment)", "BS 8110-05", Family::BS, true},
    {12, "HKCP_04", "Hong Kong Code of Practice 2004", "HK CP 04", Family::HK, true},
    {13, "HKSDM_02", "Hong Kong Structures Design Manual 2002", "HK SDM 02", Family::HK, true},
    {14, "IS456_2000", "IS 456:2000", "IS 456", Family::IS, true},
    {15, "BS5400_IAN70_06", "BS 5400-4:1990 with IAN 70/06", "BS 5400 IAN 70", Family::BS, true},
    {16, "HKCP_07", "Hong Kong Code of Practice 2004 (2007 edition)", "HK CP 07", Family::HK, true},
    {17, "ACI318_05", "ACI 318-05", "ACI 318-05", Family::ACIUS, true},
    {18, "ACI318M_05", "ACI 318M-05", "ACI 318M-05", Family::ACIM, true},
    {19, "BS_EC2_PD_06", "EN 1992-1-1 with UK national annex and PD 6687:2006", "EC2 UK PD 06",
     Family::EC2, true},
    {20, "BS_EC2_PD_10", "EN 1992-1-1 with UK national annex and PD 6687:2010", "EC2 UK PD 10",
     Family::EC2, true},
    {21, "ACI318_08", "ACI 318-08", "ACI 318-08", Family::ACIUS, true},
    {22, "ACI318M_08", "ACI 318M-08", "ACI 318M-08", Family::ACIM, true},
    {23, "AS3600_09", "AS 3600-2009", "AS 3600-2009", Family::AS, true},
    {24, "ACI318_11", "ACI 318-11", "ACI 318-11", Family::ACIUS, true},
    {25, "ACI318M_11", "ACI 318M-11", "ACI 318M-11", Family::ACIM, true},
    {26, "HKCP_13", "Hong Kong Code of Practice 2013", "HK CP 13", Family::HK, true},
    {27, "IRSBridge_97", "Indian Railway Standard Concrete Bridge Code 1997", "IRS Bridge 97",
     Family::IS, true},
    {28, "IRC112_2011", "IRC 112:2011", "IRC 112", Family::IS, true},
    {29, "NS3474", "NS 3473", "NS 3473", Family::EC2, false},
    {30, "CSA_A23_3_04", "CSA A23.3-04", "CSA A23.3-04", Family::CSA, true},
    {31, "CSA_A23_3_14", "CSA A23.3-14", "CSA A23.3-14", Family::CSA, true},
    {32, "CSA_S6_14", "CSA S6-14", "CSA S6-14", Family::CSA, true},
    {33, "ACI318_14", "ACI 318-14", "ACI 318-14", Family::ACIUS, true},
    {34, "ACI318M_14", "ACI 318M-14", "ACI 318M-14", Family::ACIM, true},
    {35, "BS_EC2_04", "EN 1992-1-1:2004 with UK national annex", "EC2 UK", Family::EC2, false},
    {36, "CCSA_S474_04", "CSA S474-04", "CSA S474-04", Family::CSA, false},
    {38, "EC2_DE_04", "EN 1992-1-1:2004 with German national annex", "EC2 (DE)", Family::EC2, true},
    {39, "EC2_DK_04", "EN 1992-1-1:2004 with Danish national annex", "EC2 (DK)", Family::EC2, true},
    {40, "EC2_ES_04", "EN 1992-1-1:2004 with Spanish national annex", "EC2 (ES)", Family::EC2,
     true},
    {42, "EC2_FR_04", "EN 1992-1-1:2004 with French national annex", "EC2 (FR)", Family::EC2, true},
    {43, "EC2_GB_04", "EN 1992-1-1:2004 with UK national annex", "EC2 (GB)", Family::EC2, true},
    {44, "EC2_IE_04", "EN 1992-1-1:2004 with Irish national annex", "EC2 (IE)", Family::EC2, true},
    {45, "EC2_IT_04", "EN 1992-1-1:2004 with Italian national annex", "EC2 (IT)", Family::EC2,
     true},
    {46, "EC2_NL_04", "EN 1992-1-1:2004 with Dutch national annex", "EC2 (NL)", Family::EC2, true},
    {49, "EC2_SG_04", "EN 1992-1-1:2004 with Singapore national annex", "EC2 (SG)", Family::EC2,
     true},
    {50, "EC2_2_05", "EN 1992-2:2005 (Eurocode 2, bridges)", "EC2-2", Family::EC2, true},
    {51, "EC2_2_DE_05", "EN 1992-2:2005 with German national annex", "EC2-2 (DE)", Family::EC2,
     true},
    {52, "EC2_2_DK_05", "EN 1992-2:2005 with Danish national annex", "EC2-2 (DK)", Family::EC2,
     true},
    {53, "EC2_2_ES_05", "EN 1992-2:2005 with Spanish national annex", "EC2-2 (ES)", Family::EC2,
     true},
    {54, "EC2_2_FR_05", "EN 1992-2:2005 with French national annex", "EC2-2 (FR)", Family::EC2,
     true},
    {55, "EC2_2_GB_05", "EN 1992-2:2005 with UK national annex", "EC2-2 (GB)", Family::EC2, true},
    {56, "EC2_2_IE_05", "EN 1992-2:2005 with Irish national annex", "EC2-2 (IE)", Family::EC2,
     true},
    {57, "EC2_2_IT_05", "EN 1992-2:2005 with Italian national annex", "EC2-2 (IT)", Family::EC2,
     true},
    {58, "EC2_2_NL_05", "EN 1992-2:2005 with Dutch national annex", "EC2-2 (NL)", Family::EC2,
     true},
    {59, "EC2_2_SG_05", "EN 1992-2:2005 with Singapore national annex", "EC2-2 (SG)", Family::EC2,
     true},
};

// Keywords of older files that name a code under another keyword.
struct Alias
{
    // Keyword as older files wrote it.
    const char* keyword;
    // Current code number it stands for; it must have a row in kCodes so that SetCode(keyword)
    // keeps m_nCode valid.
    int number;
};
// "EC2_UK_04" is old number 26 in kOldKeywords and has no row of its own in kCodes, so it resolves
// to code 43.
constexpr Alias kAliases[] = {{"EC2_UK_04", 43}};

// Keywords that files of the oldest layout stored by number 0..35.
constexpr const char* kOldKeywords[36] = {
    "UNDEF",      "AASHTO",     "ACI318_02", "AS3600_01",  "BS8110_97",       "BS5400",
    "DIN1045",    "EC2_04",     "HKCP_87",   "NS3474",     "ACI318M_02",      "BS8110_85",
    "BS8110_05",  "HKCP_04",    "HKSDM_02",  "IS456_2000", "BS5400_IAN70_06", "HKCP_07",
    "ACI318_05",  "ACI318M_05", "BS_EC2_04", "ACI318_08",  "EC2_DE_04",       "EC2_DK_04",
    "EC2_ES_04",  "EC2_FR_04",  "EC2_UK_04", "EC2_IT_04",  "EC2_NL_04",       "EC2_SG_04",
    "ACI318M_08", "AS3600_09",  "ACI318_11", "ACI318M_11", "CSA_A23_3_04",    "CCSA_S474_04"};

// Linear search of kCodes; numbers absent from the table, such as 37, 41, 47, 48 or any negative
// number, give null. The returned pointer refers to the constexpr table and stays valid.
const CodeDef* FindCode(int number)
{
    for (const auto& c : kCodes)
        if (c.number == number) return &c;
    return nullptr;
}

// Maps a family to its static data; the first call for a family builds that data.
const ConcCodeData* FamilyOf(Family f)
{
    switch (f)
    {
    case Family::EC2:
        return &EC2Family();
    case Family::BS:
        return &BSFamily();
    case Family::HK:
        return &HKFamily();
    case Family::ACIUS:
        return &ACIUSFamily();
    case Family::ACIM:
        return &ACIMFamily();
    case Family::AS:
        return &ASFamily();
    case Family::IS:
        return &ISFamily();
    case Family::CSA:
        return &CSAFamily();
    case Family::None:
        break;
    }
    // Reached for Family::None and for any value outside the listed enumerators.
    return nullptr;
}

} // namespace

// An unknown number is stored as 0 rather than rejected, so m_nCode always names a row of kCodes;
// country is kept without any check.
CConcCode::CConcCode(int code, int country)
    : m_nCode(FindCode(code) ? code : 0), m_nCountry(country)
{
}

// Code 0 is accepted too, since it has a row; Data() then returns null.
bool CConcCode::SetCode(int code)
{
    if (!FindCode(code)) return false;
    m_nCode = code;
    return true;
}

// Goes through FromString, so alias keywords are accepted: "EC2_UK_04" sets code 43.
bool CConcCode::SetCode(const std::string& keyword)
{
    const int n = FromString(keyword);
    if (n < 0) return false;
    m_nCode = n;
    return true;
}

// Returns the current keyword, never an alias: String(43) is "EC2_GB_04" even when the code was
// set from "EC2_UK_04".
std::string CConcCode::String(int code)
{
    const CodeDef* c = FindCode(code);
    return c ? c->keyword : std::string();
}

// Compares exactly and case-sensitively, kCodes first and kAliases second; -1 marks failure
// because 0 is the valid code of "UNDEF".
int CConcCode::FromString(const std::string& keyword)
{
    for (const auto& c : kCodes)
        if (keyword == c.keyword) return c.number;
    for (const auto& a : kAliases)
        if (keyword == a.keyword) return a.number;
    return -1;
}

// An unknown number gives an empty string rather than a throw.
std::string CConcCode::CodeName(int code, bool full)
{
    const CodeDef* c = FindCode(code);
    if (!c) return {};
    return full ? c->fullName : c->shortName;
}

// Comes out ascending because kCodes is written in ascending order.
std::vector<int> CConcCode::OfferedCodes()
{
    std::vector<int> out;
    for (const auto& c : kCodes)
        if (c.offered) out.push_back(c.number);
    return out;
}

// Old numbers are not current numbers: old 2 gives "ACI318_02", which FromString turns into code
// 3, and old 26 gives "EC2_UK_04", an alias of 43. Callers pass the result to FromString or
// SetCode to get the current code.
std::string CConcCode::OldConcCodeName(int oldNumber)
{
    // kOldKeywords has exactly 36 entries, so this check keeps the index in range.
    if (oldNumber < 0 || oldNumber > 35) throw std::invalid_argument("unsupported old code num");
    return kOldKeywords[oldNumber];
}

// Two lookups: number to table row, then family to static data. Code 0, the only Family::None row,
// gives null, so callers must check the result.
const ConcCodeData* CConcCode::Data() const
{
    const CodeDef* c = FindCode(m_nCode);
    return c ? FamilyOf(c->family) : nullptr;
}

// Free-function form of Data() for callers that hold only a CConcCode.
const ConcCodeData* ConcCodePtr(const CConcCode& code)
{
    return code.Data();
}

} // namespace Vexal::Data::Design

/*
 * Keeps lists of material entries, reinforcement grades and bar sizes, filled from a code's
 * ConcCodeData and from the model. Code grades get negative numbers from their position in the
 * code's list, -1 for the first, while model entries keep the number given. Each entry records the
 * number it was added with in codeNumber, and SetMatInfo and SetRebarGrade keep it and the code
 * flag when an entry is rewritten, so Find can still reach an entry by its original number after
 * renumbering. Bar sizes and labels are replaced together from the same data.
 */
#include "platform/sections/MatHelpers.h"

namespace Vexal::Util
{

namespace
{
CRebarGrade MakeGrade(int number, const std::string& name, const std::string& tag,
                      const std::string& label, int barType, double e, double fy, double strain,
                      double density, double thermal)
{
    CRebarGrade r;
    // number and codeNumber start equal; later edits may change number only.
    r.number = r.codeNumber = number;
    r.name = name;
    r.tag = tag;
    r.label = label;
    r.barType = barType;
    r.e = e;
    r.fy = fy;
    r.strain = strain;
    r.density = density;
    r.thermal = thermal;
    return r;
}
} // namespace

void CMatHelper::AddMatInfo(const CMatData& data, bool code)
{
    CMatData d = data;
    d.code = code;
    // Records the number at insertion; Find falls back to it when no current number matches.
    d.codeNumber = data.number;
    m_list.push_back(d);
}

CMatData CMatHelper::MatInfo(int i, bool) const
{
    // Out of range gives a default entry, not an exception; the second argument is ignored.
    return i >= 0 && i < static_cast<int>(m_list.size()) ? m_list[i] : CMatData();
}

bool CMatHelper::SetMatInfo(int i, const CMatData& data)
{
    if (i < 0 || i >= static_cast<int>(m_list.size())) return false;
    // Saved before the overwrite so the entry keeps its origin and stays findable by its first
    // number.
    const int codeNumber = m_list[i].codeNumber;
    const bool code = m_list[i].code;
    m_list[i] = data;
    m_list[i].codeNumber = codeNumber;
    m_list[i].code = code;
    return true;
}

const CMatData* CMatHelper::Find(int type, int number) const
{
    for (const auto& m : m_list)
        if (m.type == type && m.number == number) return &m;
    // Second pass only after no current number matched: if entry A was added as 1 and renumbered
    // to 3 while entry B now has 1, Find(type, 1) returns B.
    for (const auto& m : m_list)
        if (m.type == type && m.codeNumber == number) return &m;
    return nullptr;
}

void CGradeHelper::AddConcMat(const Data::Design::CConcCode& code, const std::string& filter)
{
    const auto* data = code.Data();
    // An undefined code, whose Data() is null, adds nothing.
    if (!data) return;
    int n = 0;
    for (const auto& g : data->ConcreteGrades())
    {
        // Counted before the filter, so numbers follow the full grade list: with filter "C3" on
        // the Eurocode grades, C30/37 gets -5 and C35/45 gets -6.
        ++n;
        if (!filter.empty() && g.Name().find(filter) == std::string::npos) continue;
        CMatData d(Data::Design::MatConcrete, -n, g.Name(),
                   {g.E(), 0.0, g.FurtherProperty(), g.Fc(), g.Density(), 0.0, 0.0, 0.0});
        CMatHelper::AddMatInfo(d, true);
    }
}

void CGradeHelper::AddSteelMat(const std::string& filter)
{
    const Data::Design::CMatSteel grades[] = {
        Data::Design::CMatSteel("S235", 2.1e11, 2.35e8, 8.1e10),
        Data::Design::CMatSteel("S275", 2.1e11, 2.75e8, 8.1e10),
        Data::Design::CMatSteel("S355", 2.1e11, 3.55e8, 8.1e10),
    };
    int n = 0;
    for (const auto& g : grades)
    {
        // Same numbering as the concrete grades; Find keeps steel -1 apart from concrete -1 by
        // type.
        ++n;
        if (!filter.empty() && g.Name().find(filter) == std::string::npos) continue;
        CMatData d(Data::Design::MatSteel, -n, g.Name(),
                   {g.E(), 0.0, g.FurtherProperty(), g.Fy(), g.Density(), 0.0, 0.0, 0.0});
        CMatHelper::AddMatInfo(d, true);
    }
}

void CGradeHelper::AddMatInfo(int type, int number, const std::string& name, double e,
                              double further, double density, double strength, double v6, double v7)
{
    // Model materials are added with code false and the number as given.
    CMatData d(type, number, name, {e, 0.0, further, strength, density, v6, v7, 0.0});
    CMatHelper::AddMatInfo(d, false);
}

void CRebarHelper::SetRebarGrades(const Data::Design::ConcCodeData* data, bool, bool)
{
    // Cleared first, so null data leaves an empty list.
    m_list.clear();
    if (!data) return;
    int n = 0;
    for (const auto& g : data->RebarGrades())
    {
        ++n;
        CRebarGrade r = MakeGrade(-n, g.Name(), g.Tag(), g.Label(), g.BarType(), g.E(), g.Fy(),
                                  g.Strain(), g.Density(), g.Thermal());
        r.code = true;
        m_list.push_back(r);
    }
}

void CRebarHelper::AddRebarGrade(int number, const std::string& name, const std::string& label,
                                 int barType, double e, double fy, double strain, double density,
                                 double thermal)
{
    // The name doubles as tag, so NumberOf matches this grade by either field.
    m_list.push_back(
        MakeGrade(number, name, name, label, barType, e, fy, strain, density, thermal));
}

std::string CRebarHelper::RebarGradeTag(int i, bool) const
{
    return i >= 0 && i < static_cast<int>(m_list.size()) ? m_list[i].tag : std::string();
}

bool CRebarHelper::SetRebarGrade(int i, int number, const std::string& name, const std::string& tag,
                                 int barType, double e, double fy, double strain, double density,
                                 double thermal)
{
    if (i < 0 || i >= static_cast<int>(m_list.size())) return false;
    CRebarGrade& r = m_list[i];
    // The label is kept from the existing entry, then code and codeNumber are restored.
    CRebarGrade n = MakeGrade(number, name, tag, r.label, barType, e, fy, strain, density, thermal);
    n.code = r.code;
    n.codeNumber = r.codeNumber;
    r = n;
    return true;
}

const CRebarGrade* CRebarHelper::Find(int number) const
{
    for (const auto& r : m_list)
        if (r.number == number) return &r;
    for (const auto& r : m_list)
        if (r.codeNumber == number) return &r;
    return nullptr;
}

int CRebarHelper::NumberOf(const std::string& name) const
{
    for (const auto& r : m_list)
        if (r.name == name || r.tag == name) return r.number;
    // 0 means not found; code grades are negative and model numbers start at 1.
    return 0;
}

void CBarHelper::SetBarSizes(const Data::Design::ConcCodeData* data)
{
    m_sizes.clear();
    m_labels.clear();
    if (!data) return;
    // Sizes and labels come from the same data in the same order, keeping the two lists
    // index-aligned.
    m_sizes = data->BarSizes();
    m_labels = data->BarLabels();
}

} // namespace Vexal::Util

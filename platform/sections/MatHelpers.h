// Material and bar lists that the section dialogs and the section stiffness work from:
// entries of the code's grades and of the model's own materials, each with a number
// (n >= 1 a model material, a negative n the code grade -n-1).
#pragma once

#include "platform/sections/ConcCode.h"

#include <array>
#include <string>
#include <vector>

namespace Vexal::Util
{

// One material entry: type (2 concrete, 1 steel), number, name, and values:
// [0] elastic modulus, [2] the further property, [3] strength, [4] density.
struct CMatData
{
    int type = 0;
    int number = 0;
    std::string name;
    std::array<double, 8> values{};
    bool code = false;  // an entry of the design code's grades
    int codeNumber = 0; // the number the entry had when it was added (never renumbered)

    CMatData() = default;
    CMatData(int t, int n, std::string nm, std::array<double, 8> v = {})
        : type(t), number(n), name(std::move(nm)), values(v)
    {
    }
    double E() const { return values[0]; }
};

class CMatHelper
{
public:
    virtual ~CMatHelper() = default;
    void Clear() { m_list.clear(); }
    // Appends an entry; code marks it as a design-code grade.
    void AddMatInfo(const CMatData& data, bool code = false);
    int NumMatInfo(bool all = true) const { return all ? static_cast<int>(m_list.size()) : 0; }
    CMatData MatInfo(int i, bool all = true) const;
    bool SetMatInfo(int i, const CMatData& data);
    // The entry of a type and number (its current number first, then the number it was
    // added with); null when there is none.
    const CMatData* Find(int type, int number) const;

protected:
    std::vector<CMatData> m_list;
};

// Material grades for the section dialogs: the code's grades and the model's materials.
class CGradeHelper : public CMatHelper
{
public:
    // Adds the code's concrete grades (names containing filter; all when it is empty),
    // numbered -1, -2, ...
    void AddConcMat(const Data::Design::CConcCode& code, const std::string& filter);
    // Adds the generic structural steel grades, numbered -1, -2, ...
    void AddSteelMat(const std::string& filter);
    // Model material of a type (numbered from 1).
    void AddMatInfo(int type, int number, const std::string& name, double e, double further,
                    double density, double strength, double v6, double v7);
    using CMatHelper::AddMatInfo;
};

// One reinforcement grade entry.
struct CRebarGrade
{
    int number = 0;
    int codeNumber = 0;
    bool code = false;
    std::string name;
    std::string tag;
    std::string label;
    int barType = 1;
    double e = 0.0;
    double fy = 0.0;
    double strain = 0.0;
    double density = 0.0;
    double thermal = 0.0;
};

class CRebarHelper
{
public:
    void Clear() { m_list.clear(); }
    // Replaces the list by the grades of the code data, numbered -1, -2, ...; nothing when
    // data is null.
    void SetRebarGrades(const Data::Design::ConcCodeData* data, bool, bool);
    void AddRebarGrade(int number, const std::string& name, const std::string& label, int barType,
                       double e, double fy, double strain, double density, double thermal);
    int NumRebarGrade(bool all = true) const { return all ? static_cast<int>(m_list.size()) : 0; }
    std::string RebarGradeTag(int i, bool all = true) const;
    const CRebarGrade& RebarGrade(int i) const { return m_list.at(i); }
    bool SetRebarGrade(int i, int number, const std::string& name, const std::string& tag,
                       int barType, double e, double fy, double strain, double density,
                       double thermal);
    // The grade of a number (current number first, then the number it was added with).
    const CRebarGrade* Find(int number) const;
    // The number of the grade whose name or tag is the given name; 0 when none.
    int NumberOf(const std::string& name) const;

private:
    std::vector<CRebarGrade> m_list;
};

class CBarHelper
{
public:
    // The bar sizes of the code data; emptied when data is null.
    void SetBarSizes(const Data::Design::ConcCodeData* data);
    const std::vector<double>& Sizes() const { return m_sizes; }
    const std::vector<std::string>& Labels() const { return m_labels; }
    int NumBarSizes() const { return static_cast<int>(m_sizes.size()); }

private:
    std::vector<double> m_sizes;
    std::vector<std::string> m_labels;
};

} // namespace Vexal::Util

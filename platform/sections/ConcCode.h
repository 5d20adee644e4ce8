// Concrete design codes: code numbers, keywords and names, and per code family the
// concrete grades, reinforcement grades and bar sizes written from the public standards.
// The data serve as starting values for section input; nothing here claims compliance
// with any standard.
#pragma once

#include "platform/sections/Materials.h"

#include <string>
#include <vector>

namespace Vexal::Data::Design
{

// The grade and bar-size data of one code family.
class ConcCodeData
{
public:
    virtual ~ConcCodeData() = default;
    // Name of the family (e.g. "Eurocode 2 family").
    virtual std::string FamilyName() const = 0;
    // Young's modulus of concrete by the family's own formula, from the grade strength in Pa.
    virtual double ConcreteE(double fc) const = 0;
    virtual std::vector<CMatConc> ConcreteGrades() const = 0;
    virtual std::vector<CMatRebar> RebarGrades() const = 0;
    // Nominal bar diameters in metres, ascending.
    virtual std::vector<double> BarSizes() const = 0;
    // Bar size labels in the order of BarSizes (e.g. "20", "#6", "N20").
    virtual std::vector<std::string> BarLabels() const = 0;
};

class CConcCode
{
public:
    static constexpr int Undefined = 0;
    static constexpr int DefaultCode = 7;

    // A code by number; an unknown number gives code 0 (undefined). country is kept as given.
    explicit CConcCode(int code = DefaultCode, int country = -1);

    int Code() const { return m_nCode; }
    int Country() const { return m_nCountry; }
    // Sets the code by number; false (and no change) for a number that names no code.
    bool SetCode(int code);
    // Sets the code from its keyword (String) or an older keyword; false and no change
    // for a keyword that names no code.
    bool SetCode(const std::string& keyword);

    // The keyword of a code number ("EC2_04" for 7); empty for a number that names no code.
    static std::string String(int code);
    // The code number of a keyword, older keywords included; -1 when none.
    static int FromString(const std::string& keyword);
    // Display name of a code; the full name when full, else the short one; empty when none.
    static std::string CodeName(int code, bool full);
    std::string CodeName(bool full) const { return CodeName(m_nCode, full); }
    // The code numbers offered for selection, ascending (fifty codes).
    static std::vector<int> OfferedCodes();
    // Keyword that older files stored for their code numbers 0..35; throws
    // std::invalid_argument("unsupported old code num") outside that range.
    static std::string OldConcCodeName(int oldNumber);

    // The grade data of this code; null for code 0 (undefined).
    const ConcCodeData* Data() const;

    bool operator==(const CConcCode&) const = default;

private:
    int m_nCode = DefaultCode;
    int m_nCountry = -1;
};

// The grade data of a code; null when it has none.
const ConcCodeData* ConcCodePtr(const CConcCode& code);

} // namespace Vexal::Data::Design

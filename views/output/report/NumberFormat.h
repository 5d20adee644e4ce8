#pragma once
// Number formats of the report and of plot labels: fixed decimals or
// significant figures, independent of the locale (a '.' decimal point
// whatever the user's locale says).

#include <string>
#include <string_view>

namespace Vexal::Util
{

// The digits of one number format.
class CNumFormat
{
public:
    CNumFormat() = default;
    int m_nDecimals = -1;   // fixed decimals when >= 0
    int m_nSigFigures = -1; // significant figures when >= 0
    bool m_bForce = false;  // decimals even for whole numbers
};

// A number format: significant figures by default ("engineering"), or fixed
// decimals. Values closer to zero than the zero threshold are written "0".
class CFormat
{
public:
    // figures: significant figures (1 to 17); zero: the zero threshold.
    explicit CFormat(int figures = 6, double zero = 1e-30);

    void SetSignificantFigures(int figures);
    // Fixed decimals; force keeps them for whole numbers too ("2.000").
    void SetDecimalPlaces(int decimals, bool force = true);
    void Apply(const CNumFormat& nf);

    bool IsFixed() const { return m_nDecimals >= 0; }
    int Decimals() const { return m_nDecimals; }
    int SignificantFigures() const { return m_nFigures; }
    double ZeroThreshold() const { return m_dZero; }

    std::string Format(double value) const;

private:
    int m_nFigures = 6;
    int m_nDecimals = -1;
    bool m_bForce = true;
    double m_dZero = 1e-30;
};

// printf-style pieces the report needs, locale-free.
std::string Fixed(double value, int decimals = 6); // "%f", "%.2f"
std::string Int(long long value);                  // "%d", "%i"

} // namespace Vexal::Util

namespace Zarn
{
std::string StringFrom(double value, const Vexal::Util::CFormat& format);
}

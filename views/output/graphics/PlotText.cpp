#include "views/output/graphics/PlotText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Xeb::Plot
{

namespace
{
std::string ToChars(double v, std::chars_format fmt, int precision)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    if (r.ec != std::errc()) return "?";
    return std::string(buf, r.ptr);
}

bool AllZeroDigits(const std::string& s)
{
    return std::none_of(s.begin(), s.end(), [](char c) { return c >= '1' && c <= '9'; });
}
} // namespace

std::string FixedText(double v, int decimals)
{
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    std::string s = ToChars(v, std::chars_format::fixed, std::max(0, decimals));
    if (!s.empty() && s[0] == '-' && AllZeroDigits(s)) s.erase(0, 1);
    return s;
}

std::string SignificantText(double v, int sig, double zero)
{
    if (!std::isfinite(v)) return FixedText(v, 0);
    if (std::fabs(v) < zero || v == 0.0) return "0";
    sig = std::max(1, sig);
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    std::string s;
    if (e >= -4 && e < 9)
    {
        // Digits beyond the significant ones are rounded away, not shown.
        if (e >= sig)
        {
            const double unit = std::pow(10.0, e - sig + 1);
            v = std::round(v / unit) * unit;
        }
        s = ToChars(v, std::chars_format::fixed, std::max(0, sig - 1 - e));
    }
    else
        s = ToChars(v, std::chars_format::scientific, sig - 1);
    // Drop trailing zeros of the fraction (not of an exponent).
    const auto ePos = s.find('e');
    std::string mantissa = s.substr(0, ePos);
    const std::string exponent = ePos == std::string::npos ? "" : s.substr(ePos);
    if (mantissa.find('.') != std::string::npos)
    {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + exponent;
}

std::string TickText(double v, double step)
{
    if (!(step > 0.0) || !std::isfinite(step)) return FixedText(v, 0);
    if (std::fabs(v) < step * 1e-6) v = 0.0;
    int decimals = 0;
    for (double s = step; decimals < 9 && std::fabs(s - std::round(s)) > 1e-9 * std::max(1.0, s);
         s *= 10.0)
        ++decimals;
    return FixedText(v, decimals);
}

} // namespace Xeb::Plot

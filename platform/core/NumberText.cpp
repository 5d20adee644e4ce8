#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace Vexal::FileIO
{
namespace
{
template <class T> std::string FormatReal(T v)
{
    if (std::isnan(v)) return std::signbit(v) ? "-NaN" : "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "NaN"; // cannot happen with 64 characters
    return std::string(buf, end);
}

template <class T> std::optional<T> ParseReal(std::string_view s)
{
    if (auto special = SpecialNumberFromText(s)) return static_cast<T>(*special);
    if (s.empty()) return std::nullopt;
    std::string_view body = s;
    // from_chars takes no leading '+'.
    if (body.front() == '+') body.remove_prefix(1);
    if (body.empty() || body.front() == '+' || body.front() == ' ') return std::nullopt;
    T v{};
    auto [ptr, ec] =
        std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
    {
        // Out of range: underflow gives a signed zero, overflow an infinity,
        // as the usual conversions do.
        if (ptr != body.data() + body.size()) return std::nullopt;
        bool bNeg = body.front() == '-';
        auto e = body.find_first_of("eE");
        bool bUnder = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
        T r = bUnder ? T(0) : std::numeric_limits<T>::infinity();
        return bNeg ? -r : r;
    }
    if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

// The shortest text of a finite double with a short decimal form, as std::to_chars
// gives it, written into buf; 0 when the value has none (std::to_chars then writes it).
// Reading a decimal m·10^-k back divides m by 10^k, both exact (m < 2^40, k ≤ 22), so
// the quotient is rounded once, as the reader rounds: m·10^-k reads back to |d| exactly
// when m / 10^k == |d|. Below 2^40 the doubles lie far closer than a unit of m, so at
// most one m reads back, and that m, its trailing zeros dropped, gives the fewest digits.
std::size_t ShortDecimalInto(char* buf, double d)
{
    static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Adding and taking away 2^52 rounds a value below 2^52 to a whole number.
    constexpr double kWhole = 0x1p52;
    const double a = std::abs(d);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int e2 = static_cast<int>(bits >> 52) - 1023; // a in [2^e2, 2^(e2 + 1)) when normal
    if (e2 > 49) return 0;                              // also NaN and the infinities
    int exp10 = 0;                                      // |d| = m·10^exp10
    std::uint64_t m = 0;
    if ((a + kWhole) - kWhole == a)
        m = static_cast<std::uint64_t>(a); // a whole number (or zero)
    else
    {
        if (e2 > 38) return 0;
        // The most decimals that keep a·10^k below 2^40: floor((39 - e2)·log10 2).
        const int k = std::min(22, ((39 - e2) * 78913) >> 18);
        const double t = a * kTen[k];
        const double r = (t + kWhole) - kWhole;
        // A decimal that reads back lies within 2^-13 of t, and t within 2^-13 of it.
        if (!(std::abs(t - r) < 0x1p-10) || r / kTen[k] != a) return 0;
        m = static_cast<std::uint64_t>(r);
        exp10 = -k;
    }
    if (m != 0)
    {
        while (m % 10000 == 0)
        {
            m /= 10000;
            exp10 += 4;
        }
        while (m % 10 == 0)
        {
            m /= 10;
            ++exp10;
        }
    }
    char digits[20];
    const int nd = static_cast<int>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
    const int sciExp = nd - 1 + exp10;
    const int absExp = sciExp < 0 ? -sciExp : sciExp;
    const int sciLength = nd + (nd > 1 ? 1 : 0) + 2 + (absExp >= 100 ? 3 : 2);
    const int fixedLength = exp10 >= 0 ? nd + exp10 : (nd > -exp10 ? nd + 1 : 2 - exp10);
    char* p = buf;
    if (std::signbit(d)) *p++ = '-';
    if (fixedLength <= sciLength)
    {
        if (exp10 >= 0)
        {
            p = std::copy(digits, digits + nd, p);
            p = std::fill_n(p, exp10, '0');
        }
        else if (nd > -exp10)
        {
            const int whole = nd + exp10;
            p = std::copy(digits, digits + whole, p);
            *p++ = '.';
            p = std::copy(digits + whole, digits + nd, p);
        }
        else
        {
            *p++ = '0';
            *p++ = '.';
            p = std::fill_n(p, -exp10 - nd, '0');
            p = std::copy(digits, digits + nd, p);
        }
    }
    else
    {
        *p++ = digits[0];
        if (nd > 1)
        {
            *p++ = '.';
            p = std::copy(digits + 1, digits + nd, p);
        }
        *p++ = 'e';
        *p++ = sciExp < 0 ? '-' : '+';
        if (absExp >= 100) *p++ = static_cast<char>('0' + absExp / 100);
        *p++ = static_cast<char>('0' + absExp / 10 % 10);
        *p++ = static_cast<char>('0' + absExp % 10);
    }
    return static_cast<std::size_t>(p - buf);
}
} // namespace

std::string FormatDouble(double d)
{
    return FormatReal(d);
}
std::size_t FormatDoubleInto(char* buf, double d)
{
    auto copy = [buf](std::string_view s)
    {
        s.copy(buf, s.size());
        return s.size();
    };
    if (const std::size_t n = ShortDecimalInto(buf, d)) return n;
    if (std::isnan(d)) return copy(std::signbit(d) ? "-NaN" : "NaN");
    if (std::isinf(d)) return copy(d < 0 ? "-Infinity" : "Infinity");
    // The shortest text of a double takes at most 24 characters.
    const auto [end, ec] = std::to_chars(buf, buf + kNumberTextSize, d);
    if (ec != std::errc()) return copy("NaN");
    return static_cast<std::size_t>(end - buf);
}
std::string FormatFloat(float f)
{
    return FormatReal(f);
}
std::string FormatInt(long long n)
{
    return std::to_string(n);
}

std::string FormatFixed(double v, int decimals)
{
    if (!std::isfinite(v)) return FormatReal(v);
    char buf[400]; // the widest double in fixed form with up to 40 decimals
    decimals = decimals < 0 ? 0 : (decimals > 40 ? 40 : decimals);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return FormatReal(v);
    return std::string(buf, end);
}

std::string FormatSignificant(double v, int figures)
{
    if (!std::isfinite(v)) return FormatReal(v);
    char buf[64];
    figures = figures < 1 ? 1 : (figures > 17 ? 17 : figures);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, figures);
    if (ec != std::errc()) return FormatReal(v);
    return std::string(buf, end);
}

namespace
{
// "nan", "inf" or "-inf" for a value that is not finite; nothing otherwise.
std::optional<std::string_view> NonFiniteColumnText(double v)
{
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return std::nullopt;
}
} // namespace

std::string FormatFixedWidth(double v, int decimals, int width, ZeroSign zero)
{
    std::string s;
    if (auto special = NonFiniteColumnText(v))
        s = *special;
    else
    {
        decimals = decimals < 0 ? 0 : (decimals > 40 ? 40 : decimals);
        // Exponent form with up to 40 decimals takes at most 49 characters.
        char buf[kFixedTextLimit];
        auto r = std::to_chars(buf, buf + kFixedTextLimit, v, std::chars_format::fixed, decimals);
        if (r.ec != std::errc())
            r = std::to_chars(buf, buf + kFixedTextLimit, v, std::chars_format::scientific,
                              decimals);
        s.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        if (zero == ZeroSign::Dropped && !s.empty() && s[0] == '-' &&
            s.find_first_not_of("-0.") == std::string::npos)
            s.erase(0, 1);
    }
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string FormatFixedExact(double v, int decimals, int width)
{
    std::string s;
    if (auto special = NonFiniteColumnText(v))
        s = *special;
    else
    {
        decimals = decimals < 0 ? 0 : (decimals > 40 ? 40 : decimals);
        const double magnitude = std::fabs(v);
        const bool exponent = magnitude != 0.0 && (magnitude >= 1e15 || magnitude < 1e-5);
        // The shortest text that reads back: at most 17 digits, a sign, a point and the
        // zeros after it below 1 (at most five of them here), or an exponent.
        char buf[kFixedTextLimit];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, v,
                          exponent ? std::chars_format::scientific : std::chars_format::fixed);
        s.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        if (!exponent)
        {
            const std::size_t point = s.find('.');
            const std::size_t have = point == std::string::npos ? 0 : s.size() - point - 1;
            if (point == std::string::npos && decimals > 0) s += '.';
            if (have < static_cast<std::size_t>(decimals))
                s.append(static_cast<std::size_t>(decimals) - have, '0');
        }
    }
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string FormatScientific(double v, int decimals)
{
    if (auto special = NonFiniteColumnText(v)) return std::string(*special);
    decimals = decimals < 0 ? 0 : (decimals > 40 ? 40 : decimals);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

std::string FormatFixedNonZero(double v, int decimals, int figures)
{
    if (!std::isfinite(v)) return FormatReal(v);
    if (v == 0.0) return FormatFixed(0.0, decimals); // never "-0"
    std::string s = FormatFixed(v, decimals);
    if (s.find_first_of("123456789") != std::string::npos) return s;
    figures = figures < 1 ? 1 : (figures > 17 ? 17 : figures);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const int wanted = figures - 1 - magnitude;
    if (wanted > 40) return FormatSignificant(v, figures);
    s = FormatFixed(v, wanted);
    if (s.find('.') != std::string::npos)
    {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string FormatFigures(double v, int figures)
{
    figures = figures < 1 ? 1 : (figures > 17 ? 17 : figures);
    const double a = std::fabs(v);
    if (!std::isfinite(v) || (a != 0.0 && (a < 1e-9 || a >= 1e15)))
        return FormatSignificant(v, figures);
    if (a == 0.0) return "0";
    // The figures and the exponent of the scientific form, written out.
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, figures - 1);
    if (ec != std::errc()) return FormatSignificant(v, figures);
    const std::string sci(buf, end);
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::stoi(sci.substr(e + 1));
    const int point = exponent + 1; // digits before the decimal point
    std::string out;
    if (point <= 0)
        out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (point >= static_cast<int>(digits.size()))
        out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    else
        out = digits.substr(0, static_cast<size_t>(point)) + "." +
              digits.substr(static_cast<size_t>(point));
    if (out.find('.') != std::string::npos)
    {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return v < 0 ? "-" + out : out;
}

std::optional<double> SpecialNumberFromText(std::string_view s)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (s == "NaN" || s == "1.#QNAN" || s == "<N>") return std::copysign(nan, 1.0);
    if (s == "-NaN" || s == "-1.#QNAN" || s == "-<N>") return std::copysign(nan, -1.0);
    if (s == "Infinity" || s == "1.#INF0" || s == "<I>") return inf;
    if (s == "-Infinity" || s == "-1.#INF0" || s == "-<I>") return -inf;
    return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view s)
{
    return ParseReal<double>(s);
}
std::optional<float> ParseFloat(std::string_view s)
{
    return ParseReal<float>(s);
}

std::optional<int> ParseInt(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

double LeadingDouble(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                            s[i] == '\f' || s[i] == '\v'))
        ++i;
    bool bNeg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    {
        bNeg = s[i] == '-';
        ++i;
    }
    std::string_view rest = s.substr(i);
    double v = 0.0;
    const char* first = rest.data();
    const char* last = rest.data() + rest.size();
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    {
        auto [ptr, ec] = std::from_chars(first + 2, last, v, std::chars_format::hex);
        if (ptr == first + 2)
            v = 0.0; // "0x" with no digits reads as the 0 before it
        else if (ec == std::errc::result_out_of_range)
            v = std::numeric_limits<double>::infinity();
    }
    else if (!rest.empty() && rest[0] != '-' && rest[0] != '+')
    {
        auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
        if (ptr == first) return 0.0;
        if (ec == std::errc::result_out_of_range)
        {
            auto e = rest.substr(0, static_cast<std::size_t>(ptr - first)).find_first_of("eE");
            bool bUnder = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
            v = bUnder ? 0.0 : std::numeric_limits<double>::infinity();
        }
    }
    else
        return 0.0;
    return bNeg ? -v : v;
}

} // namespace Vexal::FileIO

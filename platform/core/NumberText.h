#pragma once
// Locale-independent number texts for the data files (and for anyone else who
// must write numbers that are read back exactly, e.g. XML files).
//
// Writing gives the shortest text that reads back to the same bits
// (std::to_chars); NaN and infinities are "NaN", "-NaN", "Infinity" and
// "-Infinity". Reading (std::from_chars) accepts those, the other special
// texts of older files ("1.#QNAN", "<N>", "1.#INF0", "<I>" and their negative
// forms) and plain numbers, and never looks at the locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Vexal::FileIO
{

std::string FormatDouble(double d);
// The text of FormatDouble written into buf, which holds at least kNumberTextSize
// characters; returns its length. For writers that reuse one buffer.
inline constexpr std::size_t kNumberTextSize = 32;
std::size_t FormatDoubleInto(char* buf, double d);
std::string FormatFloat(float f);
std::string FormatInt(long long n);

// Texts for people (reports, labels), independent of the locale as well:
// fixed-point with the given decimals ("%.*f"), and the given significant
// figures in the shorter of fixed and exponent form, trailing zeros dropped
// ("%.*g"). NaN and infinities as FormatDouble gives them.
std::string FormatFixed(double v, int decimals);
std::string FormatSignificant(double v, int figures);
// Fixed-point with the given decimals, except that a value that is not zero never shows
// as zero: one that those decimals would round to nothing gets the decimals that show
// the given significant figures (plain notation, trailing zeros dropped; the exponent
// form only below 1e-40). A zero is never written "-0".
std::string FormatFixedNonZero(double v, int decimals, int figures);

// The special number texts only: NaN (with its sign) or an infinity.
std::optional<double> SpecialNumberFromText(std::string_view s);

// The whole text as a double (special texts included); nothing when the text
// is not exactly one number.
std::optional<double> ParseDouble(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
// The whole text as an int (decimal, optional '-' or '+'); nothing when it is
// not exactly one integer that fits.
std::optional<int> ParseInt(std::string_view s);

// The number at the start of a text, as the C library's string-to-double reads
// it (leading blanks, sign, decimal or "0x" hexadecimal, "inf", "nan"), but
// independent of the locale; 0 when the text starts with no number.
double LeadingDouble(std::string_view s);

} // namespace Vexal::FileIO

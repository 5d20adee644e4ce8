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
// The given significant figures written out in plain decimals, without an exponent
// ("0.00003937", "4282000000", "240000"), trailing zeros dropped; values below 1e-9 or
// from 1e15 up in FormatSignificant's form. For values people read in panes and dialogs.
std::string FormatFigures(double v, int figures);

// Whether a value that shows as zero keeps its minus sign ("-0.00" reads as a
// value below zero, so tables drop it).
enum class ZeroSign
{
    Kept,
    Dropped
};
// Fixed-point text for columns of figures: the given decimals (0 to 40),
// right-aligned in width (a longer text is kept whole, never cut). NaN and the
// infinities are "nan", "inf" and "-inf". A value whose fixed form takes more
// than kFixedTextLimit characters (1e61 and beyond with a few decimals) is
// written in exponent form with the same decimals instead.
inline constexpr std::size_t kFixedTextLimit = 64;
std::string FormatFixedWidth(double v, int decimals, int width = 0, ZeroSign zero = ZeroSign::Kept);
// A figure written as text that must keep its value: fixed-point with at least the given
// decimals and as many more as the value needs to read back to the same bits, right-aligned
// in width; a value from 1e15 up, or below 1e-5 but not zero, in the shortest exponent form
// that reads back ("1e+300", "-4.27186e-06"). NaN and the infinities as FormatFixedWidth
// gives them.
std::string FormatFixedExact(double v, int decimals, int width = 0);
// Exponent form with the given decimals ("1.5e+12"); NaN and the infinities as
// FormatFixedWidth gives them.
std::string FormatScientific(double v, int decimals);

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

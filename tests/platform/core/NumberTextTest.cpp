// Number texts: the C library's leading-number rule without its locale.
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

using namespace Vexal::FileIO;

// The longest leading number is read after skipping whitespace. "1e" stops before the bare
// exponent mark and reads as 1. "1e-400" underflows to 0. "2,5" stops at the comma. Text with no
// number reads as 0.
TEST(NumberText, LeadingNumberLikeTheCLibrary)
{
    struct
    {
        const char* text;
        double value;
    } cases[] = {{"12.5abc", 12.5}, {"  -3e2x", -300}, {"+4", 4},   {"0x1p4", 16},
                 {"abc", 0},        {"", 0},           {".5", 0.5}, {"-", 0},
                 {"1e", 1},         {"1e-400", 0},     {"2,5", 2},  {"\t7\n", 7}};
    for (auto c : cases)
        EXPECT_EQ(LeadingDouble(c.text), c.value) << c.text;
    // Out-of-range and spelled-out values are not errors: they read as infinity and NaN.
    EXPECT_TRUE(std::isinf(LeadingDouble("1e999")));
    EXPECT_TRUE(std::isnan(LeadingDouble("nan")));
}

// Unlike LeadingDouble, these parsers take the whole text or nothing. A trailing character, a
// comma decimal, a doubled sign or a hex form gives an empty result, as does an integer too large
// to fit.
TEST(NumberText, WholeTextParsing)
{
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
    EXPECT_EQ(ParseDouble("+2"), 2.0);
    EXPECT_FALSE(ParseDouble("0.1x"));
    EXPECT_FALSE(ParseDouble("0,1"));
    EXPECT_FALSE(ParseDouble(""));
    EXPECT_FALSE(ParseDouble("++1"));
    EXPECT_FALSE(ParseDouble("0x10"));
    EXPECT_EQ(ParseInt("-12"), -12);
    EXPECT_FALSE(ParseInt("12.0"));
    EXPECT_FALSE(ParseInt("99999999999"));
    // Negative zero keeps its sign, and 1e21 switches to exponent form.
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(-0.0), "-0");
    EXPECT_EQ(FormatDouble(1e21), "1e+21");
}

// Columns of figures: whatever the value, the text is the figure itself (never bytes
// beyond it), at least as wide as asked and never cut.
TEST(NumberText, FixedColumnsOfEveryValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // decimals is the count after the point. width is the least field size, padded with spaces on
    // the left. zero chooses whether a result that shows as zero keeps its minus sign. That is why
    // -0.001 gives "0.00" with Dropped, while -0.006 rounds to -0.01 and keeps it. A negative
    // decimal count acts as zero.
    struct
    {
        double value;
        int decimals, width;
        ZeroSign zero;
        const char* text;
    } cases[] = {
        {1.5, 3, 9, ZeroSign::Kept, "    1.500"},
        {12345.678, 2, 3, ZeroSign::Kept, "12345.68"}, // wider than asked: kept whole
        {1e70, 3, 16, ZeroSign::Kept, "       1.000e+70"},
        {-1e70, 2, 0, ZeroSign::Kept, "-1.00e+70"},
        {1e300, 5, 0, ZeroSign::Kept, "1.00000e+300"},
        {1e60, 3, 0, ZeroSign::Kept, nullptr}, // 64 characters: still fixed
        {1e61, 3, 0, ZeroSign::Kept, "1.000e+61"},
        {nan, 3, 8, ZeroSign::Kept, "     nan"},
        {-nan, 3, 0, ZeroSign::Dropped, "nan"},
        {inf, 1, 5, ZeroSign::Kept, "  inf"},
        {-inf, 0, 0, ZeroSign::Dropped, "-inf"},
        {-0.0, 2, 0, ZeroSign::Kept, "-0.00"},
        {-0.0, 2, 6, ZeroSign::Dropped, "  0.00"},
        {-0.001, 2, 0, ZeroSign::Dropped, "0.00"},
        {-0.006, 2, 0, ZeroSign::Dropped, "-0.01"},
        {-0.4, 0, 0, ZeroSign::Dropped, "0"},
        {2.5, -1, 0, ZeroSign::Kept, "2"},
    };
    for (const auto& c : cases)
    {
        const std::string s = FormatFixedWidth(c.value, c.decimals, c.width, c.zero);
        if (c.text)
            EXPECT_EQ(s, c.text) << c.value;
        else
        {
            // The fixed text of 1e60 is the double's full decimal expansion, beginning 9999
            // because 1e60 is not exact in binary, plus ".000". That fills exactly kFixedTextLimit
            // characters, so it stays fixed, while 1e61 would need more and goes to exponent form.
            EXPECT_EQ(s.size(), kFixedTextLimit);
            EXPECT_EQ(s.substr(0, 4), "9999");
            EXPECT_EQ(s.substr(s.size() - 4), ".000");
        }
    }
    // The exponent is written with at least two digits.
    EXPECT_EQ(FormatScientific(1.234e-5, 1), "1.2e-05");
    EXPECT_EQ(FormatScientific(-inf, 1), "-inf");
}

// Figures that must keep their value: the widths and decimals asked for where they read
// back, as many more figures as the value needs, and the exponent form at the ends.
TEST(NumberText, ExactFixedTextReadsBackToTheSameBits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Here the decimals asked for are a minimum. 0.008 at 2 decimals gives "0.008", and
    // -0.427186123456789 keeps every figure even past the width. Exponent form appears below about
    // 1e-5 and from 1e15, except where the fixed text is needed to keep the value, as with
    // 999999999999999.9.
    const struct
    {
        double value;
        int decimals, width;
        const char* text;
    } cases[] = {
        {0.5, 2, 7, "   0.50"},
        {3.25, 2, 7, "   3.25"},
        {12.0, 4, 7, "12.0000"},
        {0.0, 2, 7, "   0.00"},
        {-0.0, 2, 0, "-0.00"},
        {-0.427186123456789, 2, 7, "-0.427186123456789"},
        {0.008, 2, 7, "  0.008"},
        {0.1 + 0.2, 2, 0, "0.30000000000000004"},
        {123456789.125, 2, 0, "123456789.125"},
        {1.5e-5, 4, 0, "0.000015"},
        {9.9e-6, 4, 0, "9.9e-06"},
        {-1e-300, 2, 7, "-1e-300"},
        {1e300, 2, 7, " 1e+300"},
        {3.937007874015748e298, 2, 0, "3.937007874015748e+298"},
        {1e15, 2, 0, "1e+15"},
        {999999999999999.9, 2, 0, "999999999999999.90"},
        {nan, 2, 7, "    nan"},
        {-inf, 2, 0, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixedExact(c.value, c.decimals, c.width), c.text) << c.value;

    // Every magnitude a figure can take reads back whole, and never as zero.
    for (int e = -320; e <= 308; ++e)
        for (double m : {1.0, -2.718281828459045, 9.999999999999998})
        {
            // m times 10^e spans subnormals to near the largest double. Products that overflow,
            // such as -2.718e308, or that round to zero are skipped.
            const double v = m * std::pow(10.0, e);
            if (!std::isfinite(v) || v == 0.0) continue;
            const std::string s = FormatFixedExact(v, 2, 7);
            // The left padding is cut off so only the figure itself is parsed.
            const std::string_view t = std::string_view(s).substr(s.find_first_not_of(' '));
            EXPECT_EQ(ParseDouble(t), v) << s;
            // The longest exponent form, such as -2.718281828459045e-320, takes 23 characters, so
            // no case may grow past 24.
            EXPECT_LE(s.size(), 24u) << s;
        }
}

TEST(NumberText, FormattingIgnoresTheLocale)
{
    // The name is copied into a std::string because the pointer setlocale returns can be
    // overwritten by the next setlocale call.
    std::string sOld = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(FormatDouble(1.5), "1.5");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_EQ(LeadingDouble("1.5"), 1.5);
    // Under de_DE the C library would use a comma; the point shows the formatters do not follow
    // the locale.
    EXPECT_EQ(FormatFixedWidth(-1234.5, 1, 9), "  -1234.5");
    EXPECT_EQ(FormatFixedExact(-0.4271861, 2, 7), "-0.4271861");
    // Every check above is an EXPECT, not an ASSERT, so the test always reaches this restore and
    // later tests see the original locale.
    std::setlocale(LC_ALL, sOld.c_str());
}

// A value that is not zero never shows as zero; one the decimals show keeps them.
TEST(NumberText, FixedTextOfASmallValueKeepsItsFigures)
{
    // figures is the count of significant figures kept when the decimals alone would show zero.
    // Trailing zeros are not padded, so 0.000005 gives "0.000005" and not "0.00000500".
    struct Case
    {
        double value;
        int decimals, figures;
        const char* text;
    };
    const Case cases[] = {
        {1.2345, 2, 3, "1.23"},          // the decimals show it
        {0.005, 2, 3, "0.01"},           // rounds up to a figure
        {0.000005, 2, 3, "0.000005"},    // 5 kPa/m in MPa/mm: not "0.00"
        {-0.0004321, 3, 2, "-0.00043"},  // below the tolerance, sign kept
        {0.000123456, 0, 3, "0.000123"}, // no decimals asked
        {0.0, 2, 3, "0.00"},
        {-0.0, 2, 3, "0.00"},   // never "-0"
        {1e-45, 2, 3, "1e-45"}, // too small for plain notation
        {250.0, 0, 3, "250"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixedNonZero(c.value, c.decimals, c.figures), c.text) << c.value;
    // Unlike the fixed-width formatter's "nan", NaN is written capitalised here.
    EXPECT_EQ(FormatFixedNonZero(std::nan(""), 2, 3), "NaN");
}

TEST(NumberText, FiguresWrittenOutWithoutAnExponent)
{
    // Four significant figures are written out in full, with trailing fraction zeros dropped:
    // 47.244094 gives "47.24". Rounding can carry a digit: 9.99996 gives "10". Only very small or
    // very large values, such as 1e-12 and 2.5e16, fall back to an exponent.
    const std::pair<double, const char*> cases[] = {
        {3.93701e-05, "0.00003937"},
        {4.28151e+09, "4282000000"},
        {240000.0, "240000"},
        {47.244094, "47.24"},
        {0.787402, "0.7874"},
        {-1234.56, "-1235"},
        {9.99996, "10"},
        {0.0, "0"},
        {1200.0, "1200"},
        {1e-12, "1e-12"},
        {2.5e16, "2.5e+16"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(Vexal::FileIO::FormatFigures(v, 4), text) << v;
    // Infinity is spelled out in full here.
    EXPECT_EQ(Vexal::FileIO::FormatFigures(std::numeric_limits<double>::infinity(), 4), "Infinity");
}

// The files' number writer has its own way for values with a short decimal form; its
// text must be std::to_chars's shortest text to the byte, whichever way a value takes.
TEST(NumberText, FileNumbersAreTheShortestTextOfEveryValue)
{
    auto expectLikeToChars = [](double d)
    {
        char want[64];
        const auto r = std::to_chars(want, want + sizeof want, d);
        // FormatDoubleInto fills a caller buffer of kNumberTextSize and returns the character
        // count. No terminator is relied on; the text is built from the count.
        char got[kNumberTextSize];
        const std::size_t n = FormatDoubleInto(got, d);
        // A failing ASSERT leaves only this lambda, so the loop goes on. Hexfloat prints the exact
        // bits of the failing value.
        ASSERT_EQ(std::string(got, n), std::string(want, r.ptr)) << std::hexfloat << d;
    };
    // The cases cover the edges of the writer's short-decimal path: powers of ten around the
    // fixed/exponent switch, 2^50 and 2^53 with their neighbours where integers stop being exact,
    // and 2^53+1, which rounds to 2^53. They also include the largest finite double, the smallest
    // normal, the largest subnormal and the smallest subnormal.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1,
                            0.2,
                            0.1 + 0.2,
                            0.3,
                            1.5,
                            -2.75,
                            10.0,
                            100.0,
                            1000.0,
                            10000.0,
                            100000.0,
                            1e6,
                            123456.0,
                            1234567.0,
                            120000.0,
                            9.5,
                            99999.5,
                            0.001,
                            0.0001,
                            1e-5,
                            2.5e-5,
                            1e-7,
                            1.5e-10,
                            1e-22,
                            1e-23,
                            4.2e-300,
                            1e15,
                            1e15 + 1.0,
                            1e14 + 0.5,
                            123456789012345.0,
                            12345678901234.5,
                            0x1p50,
                            0x1p50 - 1.0,
                            0x1p49 + 0.5,
                            0x1p53,
                            0x1p53 + 2.0,
                            1e21,
                            1e22,
                            1e23,
                            1.7976931348623157e308,
                            2.2250738585072014e-308,
                            4.9406564584124654e-324,
                            2.2250738585072009e-308,
                            1.0 / 3.0,
                            2.0 / 3.0,
                            3.14159,
                            std::nextafter(1.0, 2.0),
                            std::nextafter(0.1, 1.0),
                            std::nextafter(100.0, 0.0),
                            5e-324,
                            0.5,
                            0.25,
                            0.125,
                            0.0625,
                            1.0 / 1024.0,
                            9007199254740993.0,
                            0.30000000000000004};
    for (double d : cases)
    {
        expectLikeToChars(d);
        // Each value is also tried negated, so the sign path is covered for every case.
        expectLikeToChars(-d);
    }
    // Short decimals of every size: m·10^e read from their text, and their neighbours.
    std::mt19937_64 random(20261215);
    for (int e = -30; e <= 30; ++e)
        for (int rep = 0; rep < 400; ++rep)
        {
            const int digits = 1 + static_cast<int>(random() % 17);
            // m is below 10^17, so it has at most 17 digits.
            std::uint64_t m = random() % 100000000000000000ULL;
            // Dividing 17 - digits times leaves at most digits figures. For example, with digits =
            // 3 the loop divides 14 times.
            for (int i = digits; i < 17; ++i)
                m /= 10;
            const std::string text = std::to_string(m) + "e" + std::to_string(e);
            double d = 0.0;
            // from_chars gives the double nearest the decimal text, which is the value a short
            // decimal form should print back.
            std::from_chars(text.data(), text.data() + text.size(), d);
            expectLikeToChars(d);
            expectLikeToChars(std::nextafter(d, 1e300));
            // The neighbours one step above and one step below are checked too, the lower one
            // negated. Their shortest text is long, so they go the other way through the writer.
            expectLikeToChars(-std::nextafter(d, 0.0));
        }
    // Any bits at all, subnormals and the largest values among them.
    for (int rep = 0; rep < 200000; ++rep)
    {
        const std::uint64_t bits = random();
        double d = 0.0;
        // memcpy reinterprets the random bits as a double without breaking aliasing rules.
        std::memcpy(&d, &bits, sizeof d);
        // Bit patterns with an all-ones exponent are infinities or NaNs and are left out; only
        // finite values are compared.
        if (std::isfinite(d)) expectLikeToChars(d);
    }
}

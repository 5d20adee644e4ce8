// Number texts: the C library's leading-number rule without its locale.
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace Vexal::FileIO;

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
    EXPECT_TRUE(std::isinf(LeadingDouble("1e999")));
    EXPECT_TRUE(std::isnan(LeadingDouble("nan")));
}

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
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(-0.0), "-0");
    EXPECT_EQ(FormatDouble(1e21), "1e+21");
}

TEST(NumberText, FormattingIgnoresTheLocale)
{
    std::string sOld = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(FormatDouble(1.5), "1.5");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_EQ(LeadingDouble("1.5"), 1.5);
    std::setlocale(LC_ALL, sOld.c_str());
}

// A value that is not zero never shows as zero; one the decimals show keeps them.
TEST(NumberText, FixedTextOfASmallValueKeepsItsFigures)
{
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
    EXPECT_EQ(FormatFixedNonZero(std::nan(""), 2, 3), "NaN");
}

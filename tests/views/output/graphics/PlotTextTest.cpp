#include "views/output/graphics/PlotText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Xeb::Plot
{
namespace
{

TEST(PlotText, NumbersAreWrittenWithAPointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FixedText(1.5, 2), "1.50");
    EXPECT_EQ(FixedText(-0.001, 2), "0.00");
    EXPECT_EQ(FixedText(-12.345, 2), "-12.35");
    EXPECT_EQ(SignificantText(2500.0, 4, 1e-6), "2500");
    EXPECT_EQ(SignificantText(0.012345, 4, 1e-6), "0.01235");
    EXPECT_EQ(SignificantText(1234567.0, 4, 1e-6), "1235000");
    EXPECT_EQ(SignificantText(1.5e-7, 4, 1e-6), "0");
    EXPECT_EQ(SignificantText(3e12, 4, 1e-6), "3e+12");
    EXPECT_EQ(TickText(2.5, 2.5), "2.5");
    EXPECT_EQ(TickText(-10.0, 5.0), "-10");
    EXPECT_EQ(TickText(1e-17, 0.25), "0.00");
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) GTEST_SKIP() << "no decimal-comma locale on this machine (checked in C only)";
}

} // namespace
} // namespace Xeb::Plot

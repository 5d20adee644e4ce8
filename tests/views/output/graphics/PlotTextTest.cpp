/*
 * Checks that tick labels keep a decimal point under a decimal-comma locale, and puts the previous
 * locale back afterwards.
 */
#include "views/output/graphics/PlotText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Xeb::Plot
{
namespace
{

TEST(PlotText, TickValuesAreWrittenWithAPointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(TickText(2.5, 2.5), "2.5");
    EXPECT_EQ(TickText(-10.0, 5.0), "-10");
    // Tiny values either side of zero print as an unsigned zero, with the two decimals of the 0.25
    // step.
    EXPECT_EQ(TickText(1e-17, 0.25), "0.00");
    EXPECT_EQ(TickText(-1e-17, 0.25), "0.00");
    EXPECT_EQ(TickText(0.005, 0.0025), "0.0050");
    // Restored before any skip, so later tests run in the saved locale.
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) GTEST_SKIP() << "no decimal-comma locale on this machine (checked in C only)";
}

} // namespace
} // namespace Xeb::Plot

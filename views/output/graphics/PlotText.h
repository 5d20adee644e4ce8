#pragma once
// Number texts of the plots, independent of the locale.

#include <string>

namespace Xeb::Plot
{

// Fixed-point with a number of decimals ("%.2f"); "-0.00" is written "0.00".
std::string FixedText(double v, int decimals);
// sig significant figures, trailing zeros dropped; "0" when |v| < zero.
std::string SignificantText(double v, int sig, double zero);
// An axis tick value: as many decimals as the tick step needs.
std::string TickText(double v, double step);

} // namespace Xeb::Plot

#pragma once
// Tick values of the plot axes, independent of the locale.

#include <string>

namespace Xeb::Plot
{

// An axis tick value: as many decimals as the tick step needs ("-10", "2.5", "0.00").
std::string TickText(double v, double step);

} // namespace Xeb::Plot

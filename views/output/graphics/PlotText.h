#pragma once
// Tick values of the plot axes, independent of the locale, and the room a text takes.

#include <cstddef>
#include <string>

namespace Xeb::Plot
{

// An axis tick value: as many decimals as the tick step needs ("-10", "2.5", "0.00").
std::string TickText(double v, double step);

// A generous width (logical units) of a text of so many characters in the plots' face at a
// font height: wide enough for its widest letters, so a text placed in a box of this
// width is never cut.
int GenerousTextWidth(std::size_t characters, int fontHeight);

} // namespace Xeb::Plot

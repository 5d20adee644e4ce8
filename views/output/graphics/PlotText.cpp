#include "views/output/graphics/PlotText.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace Xeb::Plot
{

std::string TickText(double v, double step)
{
    int decimals = 0;
    if (step > 0.0 && std::isfinite(step))
    {
        if (std::fabs(v) < step * 1e-6) v = 0.0;
        for (double s = step;
             decimals < 9 && std::fabs(s - std::round(s)) > 1e-9 * std::max(1.0, s); s *= 10.0)
            ++decimals;
    }
    std::string text = Vexal::FileIO::FormatFixed(v, decimals);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

int GenerousTextWidth(std::size_t characters, int fontHeight)
{
    return static_cast<int>(0.65 * fontHeight * static_cast<double>(characters));
}

} // namespace Xeb::Plot

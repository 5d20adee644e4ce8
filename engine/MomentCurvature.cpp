#include "engine/MomentCurvature.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{
namespace
{
constexpr double kNarrow = 1e-10;
using Range = Vexal::Util::CRange<double>;
} // namespace

CMomentCurvatureLaw::CMomentCurvatureLaw(const std::vector<double>& kappa,
                                         const std::vector<double>& moment)
{
    const std::size_t m = std::min(kappa.size(), moment.size());
    if (m < 2) throw Range(Range::NoInterval, 0.0);
    for (std::size_t j = 0; j < m; ++j)
    {
        if (!std::isfinite(kappa[j]) || !std::isfinite(moment[j]))
            throw Range(Range::NoInterval, 0.0);
        m_tTable.m_vPoints.emplace_back(kappa[j], moment[j]);
    }
    const double lastWidth = kappa[m - 1] - kappa[m - 2];
    if (!(std::abs(lastWidth) >= kNarrow)) throw Range(Range::NoInterval, 0.0);
    const double lastSlope = (moment[m - 1] - moment[m - 2]) / lastWidth;
    for (std::size_t j = 0; j < m; ++j)
    {
        double slope = lastSlope;
        for (std::size_t k = 1; k < m; ++k)
        {
            if (kappa[k - 1] <= kappa[j] && kappa[j] < kappa[k])
            {
                const double w = kappa[k] - kappa[k - 1];
                if (std::abs(w) < kNarrow) throw Range(Range::NoInterval, 0.0);
                slope = (moment[k] - moment[k - 1]) / w;
                break;
            }
        }
        m_tSlope.m_vPoints.emplace_back(moment[j], slope);
    }
}

} // namespace Vexal::Engine

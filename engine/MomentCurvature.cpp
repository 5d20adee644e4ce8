/*
 * Builds a moment-curvature law from paired curvature and moment samples and answers curvature
 * lookups the header's fast path cannot take. The constructor fills the (curvature, moment) table,
 * a slope table keyed by moment, and the moment range. When moments strictly rise, it also fills
 * per-piece slopes and windows for the header's lookups.
 */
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
    // Only the first m pairs are read; extra entries of the longer vector are ignored.
    const std::size_t m = std::min(kappa.size(), moment.size());
    if (m < 2) throw Range(Range::NoInterval, 0.0);
    for (std::size_t j = 0; j < m; ++j)
    {
        if (!std::isfinite(kappa[j]) || !std::isfinite(moment[j]))
            throw Range(Range::NoInterval, 0.0);
        m_tTable.m_vPoints.emplace_back(kappa[j], moment[j]);
    }
    // The last interval's slope is the fallback for any point whose curvature lies in no interval,
    // such as the last point.
    const double lastWidth = kappa[m - 1] - kappa[m - 2];
    if (!(std::abs(lastWidth) >= kNarrow)) throw Range(Range::NoInterval, 0.0);
    const double lastSlope = (moment[m - 1] - moment[m - 2]) / lastWidth;
    for (std::size_t j = 0; j < m; ++j)
    {
        double slope = lastSlope;
        for (std::size_t k = 1; k < m; ++k)
        {
            // Intervals hold their lower end only: with kappa {0,1,2} and moments {0,10,15}, the
            // point at kappa 2 matches none and takes the last slope, 5.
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
    const auto [lo, hi] = std::minmax_element(moment.begin(), moment.begin() + m);
    m_dMomentMin = *lo;
    m_dMomentMax = *hi;
    m_bRising = true;
    // A step below kNarrow, or a fall, marks the table as not rising and disables the fast lookups
    // and windows.
    for (std::size_t j = 1; j < m; ++j)
        if (!(moment[j] - moment[j - 1] >= kNarrow)) m_bRising = false;
    if (m_bRising)
    {
        for (std::size_t j = 1; j < m; ++j)
            m_vPieceSlope.push_back((moment[j] - moment[j - 1]) / (kappa[j] - kappa[j - 1]));
        m_bFromOrigin = kappa[0] == 0.0 && moment[0] == 0.0;
        // Windows are stored in pairs, positive at 2k and negative at 2k+1, as OnePieceWindow
        // indexes them.
        for (std::size_t k = 0; k + 1 < m; ++k)
        {
            m_vPieceWindows.push_back(MakeWindow(k, 1));
            m_vPieceWindows.push_back(MakeWindow(k, -1));
        }
        // MakeWindow reads m_vPieceSlope and m_bFromOrigin, so both must be set before any window
        // is made.
        if (m_bFromOrigin) m_wZero = MakeWindow(0, 0);
    }
}

double CMomentCurvatureLaw::CurvatureAtMomentSearched(double y) const
{
    if (y < m_dMomentMin) throw Range(Range::BelowRange, m_dMomentMin);
    if (y > m_dMomentMax) throw Range(Range::AboveRange, m_dMomentMax);
    if (!(y == y)) return 0.0; // as the table answers a moment that is not a number
    const auto& p = m_tTable.m_vPoints;
    if (m_bRising) return p.back().x; // the largest moment: the last point answers for itself
    int found = 0;
    double x = 0.0;
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
    {
        const auto& a = p[k];
        const auto& b = p[k + 1];
        // Each interval holds its lower end in either direction; the final point is checked
        // separately below.
        const bool inside = (a.y <= y && y < b.y) || (a.y >= y && y > b.y);
        if (inside && std::fabs(b.y - a.y) >= kNarrow)
        {
            // A moment held by two intervals has more than one curvature, so it gets no answer.
            if (++found > 1) throw Range(Range::NoInterval, 0.0);
            // Linear interpolation: a=(1,10), b=(2,20), y=15 gives x=1.5.
            x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        }
    }
    if (y == p.back().y)
    {
        if (++found > 1) throw Range(Range::NoInterval, 0.0);
        x = p.back().x;
    }
    if (found != 1) throw Range(Range::NoInterval, 0.0);
    return x;
}

} // namespace Vexal::Engine

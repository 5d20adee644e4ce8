#include "engine/MomentCurvature.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{
namespace
{

constexpr double kNarrow = 1e-10;

// Linear y at x over rows in table order (x ascending), as the double table answers it.
double YAtX(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    if (x < *lo) throw TableRangeError(1, *lo);
    if (x > *hi) throw TableRangeError(0, *hi);
    if (!(x >= *lo)) return 0.0; // NaN
    for (std::size_t k = 1; k < xs.size(); ++k)
    {
        if (xs[k - 1] <= x && x < xs[k])
        {
            const double w = xs[k] - xs[k - 1];
            if (std::abs(w) < kNarrow) throw TableRangeError(3, 0.0);
            return ys[k - 1] + (ys[k] - ys[k - 1]) * (x - xs[k - 1]) / w;
        }
    }
    if (x == xs.back()) return ys.back();
    throw TableRangeError(3, 0.0);
}

} // namespace

TableRangeError::TableRangeError(int code, double value)
    : std::runtime_error("value outside the table (code " + std::to_string(code) + ")"),
      m_nCode(code), m_dValue(value)
{
}

CMomentCurvatureLaw::CMomentCurvatureLaw(std::vector<double> curvature, std::vector<double> moment)
    : m_vCurvature(std::move(curvature)), m_vMoment(std::move(moment))
{
    const std::size_t m = std::min(m_vCurvature.size(), m_vMoment.size());
    m_vCurvature.resize(m);
    m_vMoment.resize(m);
    if (m < 2) throw TableRangeError(3, 0.0);
    const double lastWidth = m_vCurvature[m - 1] - m_vCurvature[m - 2];
    if (!(std::abs(lastWidth) >= kNarrow)) throw TableRangeError(3, 0.0);
    const double lastSlope = (m_vMoment[m - 1] - m_vMoment[m - 2]) / lastWidth;
    m_vSlope.resize(m);
    for (std::size_t j = 0; j < m; ++j)
    {
        const double kj = m_vCurvature[j];
        if (!std::isfinite(kj) || !std::isfinite(m_vMoment[j])) throw TableRangeError(3, 0.0);
        double slope = lastSlope;
        for (std::size_t k = 1; k < m; ++k)
        {
            if (m_vCurvature[k - 1] <= kj && kj < m_vCurvature[k])
            {
                const double w = m_vCurvature[k] - m_vCurvature[k - 1];
                if (std::abs(w) < kNarrow) throw TableRangeError(3, 0.0);
                slope = (m_vMoment[k] - m_vMoment[k - 1]) / w;
                break;
            }
        }
        m_vSlope[j] = slope;
    }
}

double CMomentCurvatureLaw::CurvatureAtMoment(double y) const
{
    const auto [lo, hi] = std::minmax_element(m_vMoment.begin(), m_vMoment.end());
    if (y < *lo) throw TableRangeError(1, *lo);
    if (y > *hi) throw TableRangeError(0, *hi);
    if (!(y >= *lo)) return 0.0; // NaN
    double found = 0.0;
    int count = 0;
    for (std::size_t k = 0; k + 1 < m_vMoment.size(); ++k)
    {
        const double y0 = m_vMoment[k], y1 = m_vMoment[k + 1];
        const bool inside = (y0 <= y && y < y1) || (y0 >= y && y > y1);
        if (inside && std::abs(y1 - y0) >= kNarrow)
        {
            found =
                m_vCurvature[k] + (m_vCurvature[k + 1] - m_vCurvature[k]) * (y - y0) / (y1 - y0);
            ++count;
        }
    }
    if (y == m_vMoment.back())
    {
        found = m_vCurvature.back();
        ++count;
    }
    if (count != 1) throw TableRangeError(3, 0.0);
    return found;
}

double CMomentCurvatureLaw::SlopeAtMoment(double m) const
{
    return YAtX(m_vMoment, m_vSlope, m);
}

} // namespace Vexal::Engine

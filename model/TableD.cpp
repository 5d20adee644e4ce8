/*
 * A table of (x, y) points kept in rows, with the dimension codes of both axes. It interpolates y
 * at an x and x at a y, builds a derivative table and edits rows. Lookups find the range of each
 * axis, skipping NaN values, and then walk neighbouring rows as straight-line intervals,
 * signalling failures by throwing CRange with a code and a bound. InsertPoint expects the rows to
 * be in ascending x, while SetPoint and InsertRows put rows wherever they are asked to.
 */
#include "model/TableD.h"

#include "platform/core/Dimension.h"

#include <stdexcept>

#include <cmath>

namespace Vexal::Data
{

namespace
{
// Intervals narrower than this are treated as zero width: they are not interpolated and they stop
// a derivative from being formed.
constexpr double kTiny = 1e-10;
}

template <typename T>
CTableT<T>::CTableT(int xDimension, int yDimension, int rows)
    : Vexal::NamedEntity(0, ""), m_nXDim(xDimension), m_nYDim(yDimension)
{
    // A negative count would wrap to a huge size_t in resize, so it is rejected first.
    if (rows < 0) throw std::length_error("a point table cannot have a negative number of rows");
    m_vPoints.resize(static_cast<size_t>(rows));
}

template <typename T>
static std::pair<T, T> RangeOf(const std::vector<CTablePoint<T>>& pts, bool wantX)
{
    T lo = std::numeric_limits<T>::max();
    T hi = std::numeric_limits<T>::lowest();
    bool any = false;
    for (const auto& p : pts)
    {
        const T v = wantX ? p.x : p.y;
        // Only NaN differs from itself, so NaN coordinates take no part in the range.
        if (v != v) continue;
        any = true;
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    // With no usable value, the low end returned is above the high end, so no x or y can fall
    // inside the range.
    if (!any) return {std::numeric_limits<T>::max(), std::numeric_limits<T>::min()};
    return {lo, hi};
}

template <typename T> std::pair<T, T> CTableT<T>::GetXRange() const
{
    return RangeOf(m_vPoints, true);
}

template <typename T> std::pair<T, T> CTableT<T>::GetYRange() const
{
    return RangeOf(m_vPoints, false);
}

// Inside the x range the first interval x(k-1) <= x < x(k) answers; an interval
// narrower than 1e-10 throws code 3, as does an x that no interval holds unless
// it equals the last row's x. Code 3 ignores the no-throw flag. Outside the
// range: 0 with the no-throw flag, else code 1 (below) or 0 (above).
template <typename T> T CTableT<T>::GetYAtX(T x, bool noThrow) const
{
    const auto [xmin, xmax] = GetXRange();
    if (xmin <= x && x <= xmax)
    {
        for (size_t k = 1; k < m_vPoints.size(); ++k)
        {
            const Point& a = m_vPoints[k - 1];
            const Point& b = m_vPoints[k];
            if (a.x <= x && x < b.x)
            {
                if (std::fabs(b.x - a.x) < kTiny) throw Vexal::Util::CRange<T>(3, 0);
                // Linear interpolation. For example, rows (0, 0) and (2, 10) with x = 1 give 0 +
                // 10 * 1 / 2 = 5.
                return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            }
        }
        if (!m_vPoints.empty() && x == m_vPoints.back().x) return m_vPoints.back().y;
        throw Vexal::Util::CRange<T>(3, 0);
    }
    if (noThrow) return 0;
    if (x < xmin) throw Vexal::Util::CRange<T>(1, xmin);
    if (x > xmax) throw Vexal::Util::CRange<T>(0, xmax);
    return 0; // NaN
}

template <typename T> std::vector<T> CTableT<T>::GetAllXAtY(T y) const
{
    std::vector<T> out;
    if (m_vPoints.empty()) return out;
    for (size_t k = 0; k + 1 < m_vPoints.size(); ++k)
    {
        const Point& a = m_vPoints[k];
        const Point& b = m_vPoints[k + 1];
        // The half-open test counts each vertex once, on the segment that starts there. A flat
        // segment matches nothing, and the last row is checked below. For example, with (0, 0),
        // (1, 5), (2, 0), y = 2.5 gives 0.5 and 1.5, while y = 5 gives only 1.
        const bool inside = (a.y <= y && y < b.y) || (a.y >= y && y > b.y);
        if (inside && std::fabs(b.y - a.y) >= kTiny)
            out.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
    }
    if (y == m_vPoints.back().y) out.push_back(m_vPoints.back().x);
    return out;
}

template <typename T> T CTableT<T>::GetXAtY(T y, bool noThrow) const
{
    const auto [ymin, ymax] = GetYRange();
    if (ymin <= y && y <= ymax)
    {
        const std::vector<T> all = GetAllXAtY(y);
        // Needs exactly one crossing. Two crossings, or none on a flat stretch, throw code 3 even
        // inside the range.
        if (all.size() == 1) return all.front();
        throw Vexal::Util::CRange<T>(3, 0);
    }
    if (noThrow) return 0;
    if (y < ymin) throw Vexal::Util::CRange<T>(1, ymin);
    if (y > ymax) throw Vexal::Util::CRange<T>(0, ymax);
    return 0;
}

template <typename T> CTableT<T> CTableT<T>::GetDerivative() const
{
    CTableT<T> d(*this);
    d.m_sTitle = "Derivative";
    // A derivative keeps the displacement or velocity code unless x is time, when the code is
    // replaced. Any other y dimension becomes 0.
    if (m_nYDim == DIM_DISPLACEMENT && m_nXDim == DIM_TIME)
        d.m_nYDim = 11;
    else if (m_nYDim == DIM_VELOCITY && m_nXDim == DIM_TIME)
        d.m_nYDim = 8;
    else if (m_nYDim == DIM_DISPLACEMENT || m_nYDim == DIM_VELOCITY)
        d.m_nYDim = m_nYDim;
    else
        d.m_nYDim = 0;

    const auto& p = m_vPoints;
    const size_t n = p.size();
    auto s = [&p](size_t a, size_t b) { return (p[b].y - p[a].y) / (p[b].x - p[a].x); };
    // A single row gets slope 0. For two rows closer than kTiny apart, the copied y values are
    // left in place.
    if (n == 1)
    {
        d.m_vPoints[0].y = 0;
    }
    else if (n == 2)
    {
        if (std::fabs(p[1].x - p[0].x) >= kTiny)
        {
            const T slope = s(0, 1);
            d.m_vPoints[0].y = slope;
            d.m_vPoints[1].y = slope;
        }
    }
    else if (n >= 3)
    {
        // Each end takes the slope at that end of the quadratic through three rows, and interior
        // rows weight the two neighbouring slopes by the opposite gap. For y = x² at x = 0, 1 and
        // 3 this gives 0, 2 and 6.
        d.m_vPoints[0].y = s(0, 1) - s(1, 2) + s(0, 2);
        d.m_vPoints[n - 1].y = s(n - 2, n - 1) - s(n - 3, n - 2) + s(n - 3, n - 1);
        for (size_t j = 1; j + 1 < n; ++j)
        {
            const T h1 = p[j].x - p[j - 1].x;
            const T h2 = p[j + 1].x - p[j].x;
            d.m_vPoints[j].y = s(j, j + 1) * h1 / (h1 + h2) + s(j - 1, j) * h2 / (h1 + h2);
        }
    }
    return d;
}

template <typename T> bool CTableT<T>::InsertPoint(const Point& pt)
{
    // Inserting into an empty table, or in front of the first x, always succeeds.
    if (m_vPoints.empty() || pt.x < m_vPoints.front().x)
    {
        m_vPoints.insert(m_vPoints.begin(), pt);
        return true;
    }
    if (pt.x > m_vPoints.back().x)
    {
        m_vPoints.push_back(pt);
        return true;
    }
    // Only a gap strictly between two neighbours takes the point. An x equal to an existing row's
    // x returns false and leaves the table as it was.
    for (size_t k = 1; k < m_vPoints.size(); ++k)
    {
        if (m_vPoints[k - 1].x < pt.x && pt.x < m_vPoints[k].x)
        {
            m_vPoints.insert(m_vPoints.begin() + static_cast<std::ptrdiff_t>(k), pt);
            return true;
        }
    }
    return false;
}

template <typename T> void CTableT<T>::InsertRows(int i, int n)
{
    // i must name an existing row, and the new default points go in before it, so rows cannot be
    // appended at the end this way.
    if (i < 0 || i >= NumRows() || n <= 0) return;
    m_vPoints.insert(m_vPoints.begin() + i, static_cast<size_t>(n), Point());
}

template <typename T> bool CTableT<T>::SetNumRows(int n)
{
    // A negative count empties the table, so the call always returns true.
    m_vPoints.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return true;
}

template <typename T> bool CTableT<T>::SetPoint(int i, const Point& pt)
{
    if (i < 0) return false;
    const auto idx = static_cast<size_t>(i);
    if (idx < m_vPoints.size())
    {
        m_vPoints[idx] = pt;
        return true;
    }
    // Writing past the end pads with (0, 0) rows. For example, SetPoint(4, pt) on two rows adds
    // rows 2 and 3 as zeros and puts pt at row 4.
    while (m_vPoints.size() < idx)
        m_vPoints.emplace_back(T(0), T(0));
    m_vPoints.push_back(pt);
    return true;
}

// Only float and double are instantiated, which lets the template's definitions stay in this
// source file.
template class CTableT<double>;
template class CTableT<float>;

} // namespace Vexal::Data

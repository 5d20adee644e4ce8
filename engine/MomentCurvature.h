#pragma once

// A moment-curvature relationship as the bending-stiffness update reads it:
// the curvature at a moment from the table, and the tangent slope dM/dκ at a
// moment from its slope table. Lookups outside a table, or without a single
// answer, throw the double table's range error Vexal::Util::CRange<double>.

#include "model/TableD.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Vexal::Engine
{

class CMomentCurvatureLaw
{
public:
    // points: (curvature, moment) in stored SI units, in table order. Builds the
    // slope table: each point takes the slope of the first interval that holds its
    // curvature (that of the last interval when none does). Throws CRange<double>
    // (code 3) for an interval narrower than 1e-10 that a point falls in, and for a
    // table with fewer than two points or whose last interval has no width.
    CMomentCurvatureLaw(const std::vector<double>& curvature, const std::vector<double>& moment);

    // κ at moment m (m ≥ 0): the table's curvature at a moment, with the same answers
    // and range errors, without building the list of candidates (it runs for every
    // node in every iteration).
    double CurvatureAtMoment(double m) const
    {
        if (m_bRising && m >= m_dMomentMin && m < m_dMomentMax)
        {
            // Every interval counts and holds its lower end only: the first one whose upper
            // end lies above the moment is the one answer.
            const auto& p = m_tTable.m_vPoints;
            std::size_t k = 0;
            while (!(m < p[k + 1].y))
                ++k;
            const auto& a = p[k];
            const auto& b = p[k + 1];
            return a.x + (b.x - a.x) * (m - a.y) / (b.y - a.y);
        }
        return CurvatureAtMomentSearched(m);
    }
    // dM/dκ at moment m.
    double SlopeAtMoment(double m) const { return m_tSlope.GetYAtX(m); }

    // Whether the moments a and b (of either sign, not both zero) lie on one straight piece
    // of the table (of a rising table, within its range; zero only on a first piece from
    // the origin), so that the secant between them is that piece's slope, given in slope.
    bool OnOnePiece(double a, double b, double& slope) const
    {
        if (!m_bRising || (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0)) return false;
        const int pa = Piece(std::abs(a)), pb = Piece(std::abs(b));
        if (pa < 0 || pa != pb) return false;
        slope = m_vPieceSlope[static_cast<std::size_t>(pa)];
        return true;
    }

    // The moments a for which OnOnePiece(a, b, slope) holds with b fixed (an empty window
    // where there are none). An update that meets the same b at every iteration of an
    // increment tests each new a with a few comparisons, without the search.
    struct PieceWindow
    {
        double low = std::numeric_limits<double>::infinity(); // a in [low, high)
        double high = -std::numeric_limits<double>::infinity();
        double slope = 0.0; // the piece's

        bool Holds(double a) const { return a >= low && a < high; }

        // The window of the moments x whose product x · factor this one holds (factor
        // positive and finite): Over(factor).Holds(x) answers Holds(x * factor) for every x,
        // without the product (a product rounds monotonically, so each bound becomes the
        // least x whose product reaches it).
        PieceWindow Over(double factor) const
        {
            PieceWindow w = *this;
            w.low = LeastReaching(low, factor);
            w.high = LeastReaching(high, factor);
            return w;
        }

    private:
        // The least x with x * factor >= bound; an infinite bound stays as it is.
        static double LeastReaching(double bound, double factor)
        {
            if (!std::isfinite(bound)) return bound;
            double x = bound / factor;
            while (x * factor < bound)
                x = NextUp(x);
            for (;;)
            {
                const double down = -NextUp(-x);
                if (!(down * factor >= bound)) return x;
                x = down;
            }
        }
    };
    // Worked out once per piece and sign when the law is made: an update asks for the window
    // of every element end at every increment.
    const PieceWindow& OnePieceWindow(double b) const
    {
        if (!m_bRising) return m_wEmpty;
        if (b == 0.0) return m_wZero;
        const int pb = Piece(std::abs(b));
        if (pb < 0) return m_wEmpty;
        return m_vPieceWindows[2 * static_cast<std::size_t>(pb) + (b < 0.0 ? 1 : 0)];
    }
    // The double next above x, as std::nextafter(x, +infinity) gives it, without the
    // library call (the windows of an increment take one or two for each negative moment).
    static double NextUp(double x)
    {
        if (std::isnan(x) || x == std::numeric_limits<double>::infinity()) return x;
        if (x == 0.0) return std::numeric_limits<double>::denorm_min();
        const auto bits = std::bit_cast<std::uint64_t>(x);
        return std::bit_cast<double>(x > 0.0 ? bits + 1 : bits - 1);
    }

    const Data::CTableD& Table() const { return m_tTable; }
    const Data::CTableD& SlopeTable() const { return m_tSlope; }

private:
    // The window of the moments of b's sign on piece k (sign 1, -1, or 0 for a zero b: the
    // first piece from the origin).
    PieceWindow MakeWindow(std::size_t k, int sign) const
    {
        PieceWindow w;
        const auto& p = m_tTable.m_vPoints;
        // Piece k holds the magnitudes [p[k].y, p[k + 1].y) (the first piece from the
        // table's smallest moment), of b's sign; zero belongs to the first piece only when
        // it starts at the origin, and then with a zero b every moment of magnitude below
        // the piece's end does. The moments of a negative b, (-high, -low], are the
        // half-open [low', high') of the doubles next above -high and -low.
        w.slope = m_vPieceSlope[k];
        w.high = p[k + 1].y;
        w.low = p[k].y;
        if (!m_bFromOrigin && !(w.low > 0.0)) w.low = std::numeric_limits<double>::denorm_min();
        if (sign < 0)
        {
            const double low = NextUp(-w.high);
            w.high = NextUp(-w.low);
            w.low = low;
        }
        else if (sign == 0)
        {
            w.low = NextUp(-w.high);
        }
        return w;
    }

    // The general look-up: every interval that holds the moment, and the last point.
    double CurvatureAtMomentSearched(double m) const;
    // The piece of a rising table that holds moment m ≥ 0 (-1: none, or zero off the
    // origin).
    int Piece(double m) const
    {
        const auto& p = m_tTable.m_vPoints;
        if (m == 0.0) return m_bFromOrigin ? 0 : -1;
        if (!(m >= m_dMomentMin && m < m_dMomentMax)) return -1;
        int k = 0;
        while (!(m < p[static_cast<std::size_t>(k) + 1].y))
            ++k;
        return k;
    }

    Data::CTableD m_tTable; // x curvature, y moment
    Data::CTableD m_tSlope; // x moment, y slope
    double m_dMomentMin = 0.0, m_dMomentMax = 0.0;
    bool m_bRising = false;     // moments strictly rising, no interval narrower than the limit
    bool m_bFromOrigin = false; // a rising table whose first point is (0, 0)
    std::vector<double> m_vPieceSlope; // of a rising table: dM/dκ of each interval
    // Of a rising table: the window of each piece for a positive and a negative moment, that
    // of a zero moment, and an empty one.
    std::vector<PieceWindow> m_vPieceWindows;
    PieceWindow m_wZero, m_wEmpty;
};

} // namespace Vexal::Engine

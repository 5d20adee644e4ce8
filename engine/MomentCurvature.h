#pragma once

// A moment-curvature relationship as the bending-stiffness update reads it:
// the curvature at a moment from the table, and the tangent slope dM/dκ at a
// moment from its slope table. Lookups outside a table, or without a single
// answer, throw the double table's range error Vexal::Util::CRange<double>.

#include "model/TableD.h"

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

    const Data::CTableD& Table() const { return m_tTable; }
    const Data::CTableD& SlopeTable() const { return m_tSlope; }

private:
    // The general look-up: every interval that holds the moment, and the last point.
    double CurvatureAtMomentSearched(double m) const;

    Data::CTableD m_tTable; // x curvature, y moment
    Data::CTableD m_tSlope; // x moment, y slope
    double m_dMomentMin = 0.0, m_dMomentMax = 0.0;
    bool m_bRising = false; // moments strictly rising, no interval narrower than the limit
};

} // namespace Vexal::Engine

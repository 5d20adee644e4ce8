#pragma once

// A moment-curvature relationship as the bending-stiffness update reads it:
// the curvature at a moment and the tangent slope dM/dκ at a moment, both with
// the range errors of the model's double table.

#include <stdexcept>
#include <string>
#include <vector>

namespace Vexal::Engine
{

// A lookup outside a table or without a single answer. code: 0 above the range
// (value = largest), 1 below it (value = smallest), 3 no single interval.
class TableRangeError : public std::runtime_error
{
public:
    TableRangeError(int code, double value);
    int Code() const { return m_nCode; }
    double Value() const { return m_dValue; }

private:
    int m_nCode;
    double m_dValue;
};

class CMomentCurvatureLaw
{
public:
    // points: (curvature, moment) in stored SI units, in table order.
    // Builds the slope table; throws TableRangeError (code 3) for an interval
    // narrower than 1e-10 that a point falls in, and for a table with fewer than
    // two points or a last interval of zero width.
    CMomentCurvatureLaw(std::vector<double> curvature, std::vector<double> moment);

    // κ at moment m (m ≥ 0 expected); throws TableRangeError outside the moment
    // range or when no single interval holds m.
    double CurvatureAtMoment(double m) const;
    // dM/dκ at moment m from the slope table (moment, slope).
    double SlopeAtMoment(double m) const;

    const std::vector<double>& Slopes() const { return m_vSlope; }

private:
    std::vector<double> m_vCurvature;
    std::vector<double> m_vMoment;
    std::vector<double> m_vSlope; // slope at each point, slope table rows (m_vMoment[j], slope)
};

} // namespace Vexal::Engine

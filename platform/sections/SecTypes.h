// Small value types shared by the sections kit: plane points and the 2 x 2 section tensor.
#pragma once

#include <array>
#include <cmath>

namespace Vexal::Data
{

// A point or vector in the plane of a section. x runs along the width, y along the depth.
struct CPoint2
{
    double x = 0.0;
    double y = 0.0;

    CPoint2() = default;
    CPoint2(double ax, double ay) : x(ax), y(ay) {}

    CPoint2 operator+(const CPoint2& o) const { return {x + o.x, y + o.y}; }
    CPoint2 operator-(const CPoint2& o) const { return {x - o.x, y - o.y}; }
    CPoint2 operator*(double f) const { return {x * f, y * f}; }
    CPoint2 operator/(double f) const { return {x / f, y / f}; }
    bool operator==(const CPoint2&) const = default;
    double Length() const { return std::hypot(x, y); }
    double Dot(const CPoint2& o) const { return x * o.x + y * o.y; }
    double Cross(const CPoint2& o) const { return x * o.y - y * o.x; }
};

// Second moments (or bending stiffness) of a section as a 2 x 2 tensor, row by row:
// [0] = integral of y^2 dA (bending about the x axis), [1] = [2] = integral of x*y dA,
// [3] = integral of x^2 dA (bending about the y axis).
using CTensor2 = std::array<double, 4>;

} // namespace Vexal::Data

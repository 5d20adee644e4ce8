#include "platform/numeric/CubicSolve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Vexal
{
namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One Newton step on the original polynomial; kept only when it improves the residual.
double Polish(double x, double c0, double c1, double c2, double c3)
{
    for (int i = 0; i < 2; ++i)
    {
        const double f = ((c3 * x + c2) * x + c1) * x + c0;
        const double df = (3.0 * c3 * x + 2.0 * c2) * x + c1;
        if (df == 0.0 || !std::isfinite(df)) break;
        const double next = x - f / df;
        const double fNext = ((c3 * next + c2) * next + c1) * next + c0;
        if (!std::isfinite(next) || std::abs(fNext) >= std::abs(f)) break;
        x = next;
    }
    return x;
}

bool SolveQuadratic(double c0, double c1, double c2, double roots[3])
{
    if (c2 == 0.0)
    {
        const double r = (c1 != 0.0) ? -c0 / c1 : kNaN;
        roots[0] = roots[1] = roots[2] = r;
        return false;
    }
    const double disc = c1 * c1 - 4.0 * c2 * c0;
    if (disc < 0.0)
    {
        roots[0] = roots[1] = roots[2] = kNaN;
        return false;
    }
    // Numerically stable form: avoid cancellation between -c1 and the root.
    const double q = -0.5 * (c1 + std::copysign(std::sqrt(disc), c1));
    double r1 = q / c2;
    double r2 = (q != 0.0) ? c0 / q : r1;
    if (r1 > r2) std::swap(r1, r2);
    roots[0] = r1;
    roots[1] = roots[2] = r2;
    return true;
}

} // namespace

bool CubicSolve(double c0, double c1, double c2, double c3, double roots[3])
{
    if (c3 == 0.0) return SolveQuadratic(c0, c1, c2, roots);

    // Normalised: x³ + a·x² + b·x + c = 0; substitute x = t - a/3: t³ + p·t + q = 0.
    const double a = c2 / c3;
    const double b = c1 / c3;
    const double c = c0 / c3;
    const double shift = a / 3.0;
    const double p = b - a * a / 3.0;
    const double q = 2.0 * a * a * a / 27.0 - a * b / 3.0 + c;
    const double halfQ = q / 2.0;
    const double thirdP = p / 3.0;
    const double disc = halfQ * halfQ + thirdP * thirdP * thirdP;

    // Scale-aware tolerance for "discriminant is zero" (repeated roots).
    const double scale = std::max({halfQ * halfQ, std::abs(thirdP * thirdP * thirdP), 1e-300});
    const double tol = 64.0 * std::numeric_limits<double>::epsilon() * scale;

    if (disc > tol)
    {
        // One real root (Cardano).
        const double s = std::sqrt(disc);
        const double u = std::cbrt(-halfQ + s);
        const double v = std::cbrt(-halfQ - s);
        const double r = Polish(u + v - shift, c0, c1, c2, c3);
        roots[0] = roots[1] = roots[2] = r;
        return false;
    }

    double t[3];
    if (disc >= -tol && std::abs(thirdP) <= std::sqrt(tol))
    {
        // Triple root.
        t[0] = t[1] = t[2] = 0.0;
    }
    else if (disc >= -tol)
    {
        // A double root and a simple root.
        const double u = std::cbrt(-halfQ);
        t[0] = 2.0 * u;
        t[1] = t[2] = -u;
    }
    else
    {
        // Three distinct real roots (trigonometric form); p < 0 here.
        const double m = 2.0 * std::sqrt(-thirdP);
        const double arg = std::clamp(3.0 * q / (p * m), -1.0, 1.0);
        const double theta = std::acos(arg) / 3.0;
        for (int k = 0; k < 3; ++k)
            t[k] = m * std::cos(theta - 2.0 * std::numbers::pi * k / 3.0);
    }
    for (int k = 0; k < 3; ++k)
        roots[k] = Polish(t[k] - shift, c0, c1, c2, c3);
    std::sort(roots, roots + 3);
    return true;
}

} // namespace Vexal

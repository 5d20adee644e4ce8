#include "engine/PrecisionCheck.h"

#include "engine/PileSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vexal::Engine
{

double EstimateScaledCondition(const CBandMatrix& m, const CBandFactor& f)
{
    const int n = m.Dim();
    const int p = m.HalfWidth();
    if (n == 0 || f.Singular() || f.Dim() != n) return 0.0;
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i)
    {
        const double d = m.At(i, i);
        s[i] = d > 0.0 && std::isfinite(d) ? 1.0 / std::sqrt(d) : 1.0;
    }
    // ‖S·M·S‖₁: the largest column sum, equal to the largest row sum.
    std::vector<double> sum(n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= std::min(p, i); ++k)
        {
            const double v = std::fabs(m.At(i, i - k)) * s[i] * s[i - k];
            sum[i] += v;
            if (k > 0) sum[i - k] += v;
        }
    const double norm = *std::max_element(sum.begin(), sum.end());

    // (S·M·S)⁻¹·x = S⁻¹·M⁻¹·S⁻¹·x; the matrix is symmetric, so it is its own transpose.
    auto solve = [&](std::vector<double>& x)
    {
        for (int i = 0; i < n; ++i)
            x[i] /= s[i];
        f.Solve(x);
        for (int i = 0; i < n; ++i)
            x[i] /= s[i];
    };
    auto norm1 = [](const std::vector<double>& v)
    {
        double t = 0.0;
        for (double a : v)
            t += std::fabs(a);
        return t;
    };

    std::vector<double> x(n, 1.0 / n), y, z(n);
    y = x;
    solve(y);
    double estimate = norm1(y);
    for (int step = 0; step < 5; ++step)
    {
        for (int i = 0; i < n; ++i)
            z[i] = y[i] >= 0.0 ? 1.0 : -1.0;
        solve(z);
        int j = 0;
        double zx = 0.0;
        for (int i = 0; i < n; ++i)
        {
            if (std::fabs(z[i]) > std::fabs(z[j])) j = i;
            zx += z[i] * x[i];
        }
        if (step > 0 && std::fabs(z[j]) <= zx) break;
        std::fill(x.begin(), x.end(), 0.0);
        x[j] = 1.0;
        y = x;
        solve(y);
        const double next = norm1(y);
        if (!(next > estimate)) break;
        estimate = next;
    }
    // Higham's vector of alternating signs catches what the steps above can miss.
    for (int i = 0; i < n; ++i)
        y[i] = (i % 2 ? -1.0 : 1.0) * (1.0 + (n > 1 ? static_cast<double>(i) / (n - 1) : 0.0));
    solve(y);
    estimate = std::max(estimate, 2.0 * norm1(y) / (3.0 * n));
    return norm * estimate;
}

double CPileSolver::TotalConditionEstimate() const
{
    if (m_problem.solver != SolverKind::Band) return 0.0;
    return EstimateScaledCondition(m_mBand, m_fTotal);
}

} // namespace Vexal::Engine

#include "engine/BandMatrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Vexal::Engine
{

void CBandMatrix::Reset(int dim, int p)
{
    m_nDim = std::max(dim, 0);
    m_nHalf = std::max(p, 0);
    m_vLower.assign(static_cast<std::size_t>(m_nDim) * (m_nHalf + 1), 0.0);
}

void CBandMatrix::Add(int i, int j, double v)
{
    if (i < j) std::swap(i, j);
    m_vLower[static_cast<std::size_t>(i) * (m_nHalf + 1) + (i - j)] += v;
}

double CBandMatrix::At(int i, int j) const
{
    if (i < j) std::swap(i, j);
    if (i - j > m_nHalf) return 0.0;
    return m_vLower[static_cast<std::size_t>(i) * (m_nHalf + 1) + (i - j)];
}

void CBandMatrix::Multiply(const double* x, double* y) const
{
    const int p = m_nHalf;
    const int stride = p + 1;
    for (int i = 0; i < m_nDim; ++i)
        y[i] = 0.0;
    for (int i = 0; i < m_nDim; ++i)
    {
        const double* row = &m_vLower[static_cast<std::size_t>(i) * stride];
        y[i] += row[0] * x[i];
        for (int k = 1; k <= p && k <= i; ++k)
        {
            y[i] += row[k] * x[i - k];
            y[i - k] += row[k] * x[i];
        }
    }
}

bool CBandFactor::Factorise(const CBandMatrix& m, double tolerance, bool unitDiagonal)
{
    const int n = m.m_nDim;
    const int p = m.m_nHalf;
    const int stride = p + 1;
    m_nDim = n;
    m_nHalf = p;
    m_bLU = false;
    m_vLU.clear();
    m_vPivot.clear();
    if (tolerance < 0.0) tolerance = n * std::numeric_limits<double>::epsilon();

    for (double v : m.m_vLower)
        if (!std::isfinite(v))
        {
            m_bSingular = true;
            m_dMinPivot = m_dMaxPivot = 0.0;
            return false;
        }
    m_bScaled = unitDiagonal;
    m_vScale.resize(n);
    for (int i = 0; i < n; ++i)
    {
        const double d = std::abs(m.m_vLower[static_cast<std::size_t>(i) * stride]);
        m_vScale[i] = unitDiagonal && d > 0.0 ? 1.0 / std::sqrt(d) : 1.0;
    }
    m_mScaled.m_nDim = n;
    m_mScaled.m_nHalf = p;
    m_mScaled.m_vLower.resize(m.m_vLower.size());
    double largestEntry = 0.0;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= p && k <= i; ++k)
        {
            const std::size_t at = static_cast<std::size_t>(i) * stride + k;
            const double v = m.m_vLower[at] * m_vScale[i] * m_vScale[i - k];
            m_mScaled.m_vLower[at] = v;
            largestEntry = std::max(largestEntry, std::abs(v));
        }
    if (!FactoriseLDLT(m_mScaled))
    {
        m_vLDL.clear();
        FactoriseLU(m_mScaled);
    }
    Decide(largestEntry, tolerance);
    return !m_bSingular;
}

bool CBandFactor::FactoriseLDLT(const CBandMatrix& m)
{
    const int n = m_nDim;
    const int p = m_nHalf;
    const int stride = p + 1;
    m_vLDL = m.m_vLower;
    double* f = m_vLDL.data();
    std::vector<double> w(static_cast<std::size_t>(p) + 1, 0.0); // L(i, k)·d_k, by i - k
    for (int i = 0; i < n; ++i)
    {
        double* row = f + static_cast<std::size_t>(i) * stride;
        const int j0 = std::max(0, i - p);
        for (int j = j0; j < i; ++j)
        {
            const double* rowJ = f + static_cast<std::size_t>(j) * stride;
            double s = row[i - j];
            for (int k = j0; k < j; ++k)
                s -= w[i - k] * rowJ[j - k];
            w[i - j] = s;
            row[i - j] = s / rowJ[0];
        }
        double d = row[0];
        for (int k = j0; k < i; ++k)
            d -= w[i - k] * row[i - k];
        if (!(d > 0.0) || !std::isfinite(d)) return false;
        row[0] = d;
    }
    return true;
}

void CBandFactor::FactoriseLU(const CBandMatrix& m)
{
    m_bLU = true;
    const int n = m_nDim;
    const int kl = m_nHalf, ku = m_nHalf, kv = kl + ku;
    const int ld = 2 * kl + ku + 1;
    m_vLU.assign(static_cast<std::size_t>(n) * ld, 0.0);
    m_vPivot.assign(n, 0);
    auto at = [&](int i, int j) -> double&
    { return m_vLU[static_cast<std::size_t>(kv + i - j) + static_cast<std::size_t>(j) * ld]; };
    for (int j = 0; j < n; ++j)
        for (int i = std::max(0, j - kl); i <= std::min(n - 1, j + kl); ++i)
            at(i, j) = m.At(i, j);

    int ju = 0;
    for (int j = 0; j < n; ++j)
    {
        const int km = std::min(kl, n - 1 - j);
        int jp = 0;
        double best = std::abs(at(j, j));
        for (int t = 1; t <= km; ++t)
            if (std::abs(at(j + t, j)) > best)
            {
                best = std::abs(at(j + t, j));
                jp = t;
            }
        m_vPivot[j] = j + jp;
        if (at(j + jp, j) == 0.0) continue; // a zero pivot: singular by the rule
        ju = std::max(ju, std::min(j + ku + jp, n - 1));
        if (jp != 0)
            for (int c = j; c <= ju; ++c)
                std::swap(at(j, c), at(j + jp, c));
        const double pivot = at(j, j);
        for (int t = 1; t <= km; ++t)
            at(j + t, j) /= pivot;
        for (int c = j + 1; c <= ju; ++c)
        {
            const double g = at(j, c);
            if (g == 0.0) continue;
            for (int t = 1; t <= km; ++t)
                at(j + t, c) -= at(j + t, j) * g;
        }
    }
}

void CBandFactor::Decide(double largestEntry, double tolerance)
{
    const int n = m_nDim;
    double smallest = std::numeric_limits<double>::infinity();
    double largest = 0.0;
    bool finite = true;
    for (int i = 0; i < n; ++i)
    {
        const double d = m_bLU ? m_vLU[static_cast<std::size_t>(2 * m_nHalf) +
                                       static_cast<std::size_t>(i) * (3 * m_nHalf + 1)]
                               : m_vLDL[static_cast<std::size_t>(i) * (m_nHalf + 1)];
        if (!std::isfinite(d)) finite = false;
        smallest = std::min(smallest, std::abs(d));
        largest = std::max(largest, std::abs(d));
    }
    if (n == 0) smallest = 0.0;
    m_dMinPivot = smallest;
    m_dMaxPivot = largest;
    const double threshold = tolerance * std::max(largestEntry, largest);
    m_bSingular = n == 0 || !finite || smallest <= threshold;
}

void CBandFactor::Solve(double* x) const
{
    const int n = m_nDim;
    if (!m_bScaled)
    {
        SolveScaled(x);
        return;
    }
    for (int i = 0; i < n; ++i)
        x[i] *= m_vScale[i];
    SolveScaled(x);
    for (int i = 0; i < n; ++i)
        x[i] *= m_vScale[i];
}

void CBandFactor::SolveScaled(double* x) const
{
    const int n = m_nDim;
    const int p = m_nHalf;
    if (!m_bLU)
    {
        const int stride = p + 1;
        const double* f = m_vLDL.data();
        for (int i = 1; i < n; ++i)
        {
            const double* row = f + static_cast<std::size_t>(i) * stride;
            double s = x[i];
            for (int k = std::max(0, i - p); k < i; ++k)
                s -= row[i - k] * x[k];
            x[i] = s;
        }
        for (int i = 0; i < n; ++i)
            x[i] /= f[static_cast<std::size_t>(i) * stride];
        for (int i = n - 2; i >= 0; --i)
        {
            double s = x[i];
            for (int k = i + 1; k <= std::min(n - 1, i + p); ++k)
                s -= f[static_cast<std::size_t>(k) * stride + (k - i)] * x[k];
            x[i] = s;
        }
        return;
    }
    const int kl = p, kv = 2 * p, ld = 3 * p + 1;
    auto at = [&](int i, int j)
    { return m_vLU[static_cast<std::size_t>(kv + i - j) + static_cast<std::size_t>(j) * ld]; };
    for (int j = 0; j + 1 < n; ++j)
    {
        const int lm = std::min(kl, n - 1 - j);
        const int l = m_vPivot[j];
        if (l != j) std::swap(x[l], x[j]);
        for (int t = 1; t <= lm; ++t)
            x[j + t] -= at(j + t, j) * x[j];
    }
    for (int j = n - 1; j >= 0; --j)
    {
        x[j] /= at(j, j);
        const double xj = x[j];
        for (int i = std::max(0, j - kv); i < j; ++i)
            x[i] -= at(i, j) * xj;
    }
}

} // namespace Vexal::Engine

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

void CBandMatrix::TakeMemory(CBandMatrix& other)
{
    m_vLower.swap(other.m_vLower);
    m_vLower.clear();
    other.m_vLower.clear();
    m_nDim = m_nHalf = other.m_nDim = other.m_nHalf = 0;
}

void CBandFactor::TakeMemory(CBandFactor& other)
{
    CBandFactor fresh;
    for (auto [mine, theirs] : {std::pair{&m_vWork, &other.m_vWork},
                                {&m_vScale, &other.m_vScale},
                                {&m_vLDL, &other.m_vLDL},
                                {&m_vRunning, &other.m_vRunning},
                                {&m_vLU, &other.m_vLU}})
    {
        mine->swap(*theirs);
        mine->clear();
        theirs->clear();
    }
    m_vPivot.swap(other.m_vPivot);
    m_vPivot.clear();
    m_mScaled.TakeMemory(other.m_mScaled);
    m_nDim = fresh.m_nDim;
    m_nHalf = fresh.m_nHalf;
    m_bSingular = fresh.m_bSingular;
    m_bLU = fresh.m_bLU;
    m_bReversed = fresh.m_bReversed;
    m_dMinPivot = fresh.m_dMinPivot;
    m_dMaxPivot = fresh.m_dMaxPivot;
    m_bScaled = fresh.m_bScaled;
    m_nRowsFactorised = fresh.m_nRowsFactorised;
}

void CBandFactor::CopyScaling(double* s) const
{
    XEB_EXPECTS(SolvesUnitDiagonalForm());
    const double* scale = m_vScale.data();
    if (m_bReversed)
        for (int i = 0; i < m_nDim; ++i)
            s[i] = scale[m_nDim - 1 - i];
    else
        std::copy(scale, scale + m_nDim, s);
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

namespace
{

// The half-widths with a factorisation and a solve unrolled for them: the rotation block
// (tridiagonal) and the pile's total stiffness. Any other runs the general loops.
constexpr int kTridiagonal = 1;
constexpr int kPileBand = 3;

// Row i of L·D·Lᵀ in place: on entry the row of the matrix (row[a] = M(i, i - a)), on
// exit L(i, i - a) for a = 1..q and, returned, the pivot D(i) (not stored); q = min(i, p)
// rows above take part, and w receives L(i, i - a)·D(i - a). The terms are summed in
// the order of the textbook loops over columns, so that a fixed Q (unrolled by the
// compiler) and a run-time q give the same bits.
template <int Q> inline double FactorRow(double* row, int q, int stride, double* w)
{
    if constexpr (Q > 0) q = Q;
    for (int a = q; a >= 1; --a)
    {
        const double* rowJ = row - static_cast<std::ptrdiff_t>(a) * stride; // row i - a
        double s = row[a];
        for (int b = q; b > a; --b)
            s -= w[b] * rowJ[b - a];
        w[a] = s;
        row[a] = s / rowJ[0];
    }
    double d = row[0];
    for (int b = q; b >= 1; --b)
        d -= w[b] * row[b];
    return d;
}

} // namespace

void CBandMatrix::Resize(int dim, int p)
{
    m_nDim = std::max(dim, 0);
    m_nHalf = std::max(p, 0);
    m_vLower.resize(static_cast<std::size_t>(m_nDim) * (m_nHalf + 1));
}

bool CBandFactor::Factorise(const CBandMatrix& m, double tolerance, bool unitDiagonal, Order order)
{
    const int n = m.m_nDim;
    m_nDim = n;
    m_nHalf = m.m_nHalf;
    m_bLU = false;
    m_bReversed = order == Order::FromTheBottom;
    m_bScaled = unitDiagonal;
    if (tolerance < 0.0) tolerance = n * std::numeric_limits<double>::epsilon();
    if (unitDiagonal) m_vScale.resize(n);

    double largestEntry = 0.0;
    Pass pass = ScaleAndFactoriseFrom(m, largestEntry, 0);
    if (pass == Pass::NotPositive)
    {
        m_vLDL.clear();
        m_bReversed = false;
        if (FactoriseByRows(m, largestEntry))
            pass = Pass::Regular;
        else
            pass = Pass::NotFinite;
    }
    if (pass == Pass::NotFinite)
    {
        m_bSingular = true;
        m_dMinPivot = m_dMaxPivot = 0.0;
        return false;
    }
    Decide(largestEntry, tolerance);
    return !m_bSingular;
}

CBandFactor::Pass CBandFactor::ScaleAndFactoriseFrom(const CBandMatrix& m, double& largestEntry,
                                                     int firstRow)
{
    if (m_bReversed)
    {
        switch (m_nHalf)
        {
        case kTridiagonal:
            return ScaleAndFactorise<kTridiagonal, true>(m, largestEntry, firstRow);
        case kPileBand:
            return ScaleAndFactorise<kPileBand, true>(m, largestEntry, firstRow);
        default:
            return ScaleAndFactorise<0, true>(m, largestEntry, firstRow);
        }
    }
    switch (m_nHalf)
    {
    case kTridiagonal:
        return ScaleAndFactorise<kTridiagonal, false>(m, largestEntry, firstRow);
    case kPileBand:
        return ScaleAndFactorise<kPileBand, false>(m, largestEntry, firstRow);
    default:
        return ScaleAndFactorise<0, false>(m, largestEntry, firstRow);
    }
}

bool CBandFactor::Refactorise(const CBandMatrix& m, int firstRow, int lastRow, double tolerance,
                              bool unitDiagonal)
{
    const int n = m.m_nDim;
    const Order order = m_bReversed ? Order::FromTheBottom : Order::FromTheTop;
    // The first factor row that changed.
    const int start = m_bReversed ? n - 1 - lastRow : firstRow;
    if (start <= 0 || m_bSingular || m_bLU || n != m_nDim || m.m_nHalf != m_nHalf ||
        unitDiagonal != m_bScaled || m_vLDL.size() != m.m_vLower.size() ||
        m_vRunning.size() != 3 * static_cast<std::size_t>(n))
        return Factorise(m, tolerance, unitDiagonal, order);
    if (start >= n || lastRow < firstRow) return true; // nothing changed
    if (tolerance < 0.0) tolerance = n * std::numeric_limits<double>::epsilon();
    double largestEntry = 0.0;
    const Pass pass = ScaleAndFactoriseFrom(m, largestEntry, start);
    if (pass != Pass::Regular) return Factorise(m, tolerance, unitDiagonal, order);
    Decide(largestEntry, tolerance);
    return !m_bSingular;
}

template <int P, bool Reversed>
CBandFactor::Pass CBandFactor::ScaleAndFactorise(const CBandMatrix& m, double& largestEntry,
                                                 int firstRow)
{
    const int n = m_nDim;
    const int p = P > 0 ? P : m_nHalf;
    const int stride = p + 1;
    const double* in = m.m_vLower.data();
    m_vLDL.resize(m.m_vLower.size());
    m_vWork.resize(static_cast<std::size_t>(p) + 1);
    m_vRunning.resize(3 * static_cast<std::size_t>(n));
    double* f = m_vLDL.data();
    double* w = m_vWork.data();
    double* running = m_vRunning.data();
    double* scale = m_bScaled ? m_vScale.data() : nullptr;
    double largest = 0.0;
    double smallestPivot = std::numeric_limits<double>::infinity(), largestPivot = 0.0;
    if (firstRow > 0)
    {
        const double* r = running + 3 * static_cast<std::size_t>(firstRow - 1);
        largest = r[0];
        smallestPivot = r[1];
        largestPivot = r[2];
    }
    m_nRowsFactorised += n - firstRow;
    bool finite = true;
    for (int i = firstRow; i < n; ++i)
    {
        // Entry k of factor row i: M(at, at - k), or from the bottom M(at, at + k), held in
        // row at + k of the lower band; either way at src[k·next].
        const int at = Reversed ? n - 1 - i : i;
        const double* src = in + static_cast<std::size_t>(at) * stride;
        const std::ptrdiff_t next = Reversed ? stride + 1 : 1;
        double* row = f + static_cast<std::size_t>(i) * stride;
        const int q = std::min(i, p);
        if (scale)
        {
            // Rows and columns of forces and of moments weigh alike: S·M·S with S the
            // inverse square roots of the diagonal (1 where it is zero).
            const double d = std::abs(src[0]);
            scale[i] = d > 0.0 ? 1.0 / std::sqrt(d) : 1.0;
            for (int k = 0; k <= q; ++k)
            {
                finite = finite && std::isfinite(src[k * next]);
                const double v = src[k * next] * scale[i] * scale[i - k];
                row[k] = v;
                largest = std::max(largest, std::abs(v));
            }
        }
        else
        {
            for (int k = 0; k <= q; ++k)
            {
                finite = finite && std::isfinite(src[k * next]);
                row[k] = src[k * next];
                largest = std::max(largest, std::abs(src[k * next]));
            }
        }
        if (!finite) return Pass::NotFinite;
        const double d =
            (P > 0 && i >= P) ? FactorRow<P>(row, P, stride, w) : FactorRow<0>(row, q, stride, w);
        if (!(d > 0.0) || !std::isfinite(d)) return Pass::NotPositive;
        row[0] = d;
        smallestPivot = std::min(smallestPivot, d);
        largestPivot = std::max(largestPivot, d);
        double* r = running + 3 * static_cast<std::size_t>(i);
        r[0] = largest;
        r[1] = smallestPivot;
        r[2] = largestPivot;
    }
    largestEntry = largest;
    m_dMinPivot = smallestPivot;
    m_dMaxPivot = largestPivot;
    return Pass::Regular;
}

bool CBandFactor::FactoriseByRows(const CBandMatrix& m, double& largestEntry)
{
    const int n = m_nDim;
    const int p = m_nHalf;
    const int stride = p + 1;
    largestEntry = 0.0;
    for (double v : m.m_vLower)
    {
        if (!std::isfinite(v)) return false;
        if (!m_bScaled) largestEntry = std::max(largestEntry, std::abs(v));
    }
    if (!m_bScaled)
    {
        FactoriseLU(m);
        return true;
    }
    // The pass may have stopped before the last rows: their scales are taken here.
    for (int i = 0; i < n; ++i)
    {
        const double d = std::abs(m.m_vLower[static_cast<std::size_t>(i) * stride]);
        m_vScale[i] = d > 0.0 ? 1.0 / std::sqrt(d) : 1.0;
    }
    m_mScaled.m_nDim = n;
    m_mScaled.m_nHalf = p;
    m_mScaled.m_vLower.assign(m.m_vLower.size(), 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= p && k <= i; ++k)
        {
            const std::size_t at = static_cast<std::size_t>(i) * stride + k;
            const double v = m.m_vLower[at] * m_vScale[i] * m_vScale[i - k];
            m_mScaled.m_vLower[at] = v;
            largestEntry = std::max(largestEntry, std::abs(v));
        }
    FactoriseLU(m_mScaled);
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
    if (m_bLU)
    {
        // The pass of L·D·Lᵀ found its pivots on the way; those of LU are on U's diagonal.
        double smallest = std::numeric_limits<double>::infinity();
        double largest = 0.0;
        bool finite = true;
        for (int i = 0; i < n; ++i)
        {
            const double d = m_vLU[static_cast<std::size_t>(2 * m_nHalf) +
                                   static_cast<std::size_t>(i) * (3 * m_nHalf + 1)];
            if (!std::isfinite(d)) finite = false;
            smallest = std::min(smallest, std::abs(d));
            largest = std::max(largest, std::abs(d));
        }
        m_dMinPivot = smallest;
        m_dMaxPivot = largest;
        if (!finite)
        {
            m_bSingular = true;
            return;
        }
    }
    if (n == 0) m_dMinPivot = 0.0;
    const double threshold = tolerance * std::max(largestEntry, m_dMaxPivot);
    m_bSingular = n == 0 || m_dMinPivot <= threshold;
}

void CBandFactor::Solve(double* x) const
{
    const int n = m_nDim;
    if (m_bReversed) std::reverse(x, x + n);
    if (m_bScaled)
    {
        for (int i = 0; i < n; ++i)
            x[i] *= m_vScale[i];
    }
    SolveScaled(x);
    if (m_bScaled)
    {
        for (int i = 0; i < n; ++i)
            x[i] *= m_vScale[i];
    }
    if (m_bReversed) std::reverse(x, x + n);
}

template <int P> void CBandFactor::SolveLDLT(double* x) const
{
    const int n = m_nDim;
    const int p = P > 0 ? P : m_nHalf;
    const int stride = p + 1;
    const double* f = m_vLDL.data();
    if constexpr (P == 1)
    {
        // Tridiagonal: the value of the row before is carried in a local, not read back
        // from x just after its store (a store-to-load round trip on each row's chain),
        // and the division by the pivot is taken as the backward sweep reaches the row.
        // The arithmetic is that of the general sweeps below.
        if (n == 0) return;
        double x1 = x[0];
        for (int i = 1; i < n; ++i)
        {
            x1 = x[i] - f[2 * static_cast<std::size_t>(i) + 1] * x1;
            x[i] = x1;
        }
        double z1 = x[n - 1] / f[2 * static_cast<std::size_t>(n - 1)];
        x[n - 1] = z1;
        for (int i = n - 2; i >= 0; --i)
        {
            const std::size_t at = 2 * static_cast<std::size_t>(i);
            z1 = x[i] / f[at] - f[at + 3] * z1;
            x[i] = z1;
        }
        return;
    }
    for (int i = 1; i < n; ++i)
    {
        const double* row = f + static_cast<std::size_t>(i) * stride;
        const int q = (P > 0 && i >= P) ? P : std::min(i, p);
        double s = x[i];
        for (int b = q; b >= 1; --b)
            s -= row[b] * x[i - b];
        x[i] = s;
    }
    for (int i = 0; i < n; ++i)
        x[i] /= f[static_cast<std::size_t>(i) * stride];
    for (int i = n - 2; i >= 0; --i)
    {
        const int q = (P > 0 && i + P <= n - 1) ? P : std::min(p, n - 1 - i);
        const double* below = f + static_cast<std::size_t>(i) * stride;
        double s = x[i];
        for (int a = 1; a <= q; ++a)
            s -= below[static_cast<std::size_t>(a) * stride + a] * x[i + a];
        x[i] = s;
    }
}

void CBandFactor::SolveScaled(double* x) const
{
    const int n = m_nDim;
    const int p = m_nHalf;
    if (!m_bLU)
    {
        switch (p)
        {
        case kTridiagonal:
            SolveLDLT<kTridiagonal>(x);
            break;
        case kPileBand:
            SolveLDLT<kPileBand>(x);
            break;
        default:
            SolveLDLT<0>(x);
            break;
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

bool TridiagonalSurelyRegular(const CBandMatrix& m)
{
    // Where every row is diagonally dominant with a positive diagonal, the pivots of
    // L·D·Lᵀ satisfy diag_i - |sub_i| <= d_i <= diag_i (by induction: d_{i-1} >=
    // diag_{i-1} - |sub_{i-1}| >= |sub_i|), and the largest entry is the largest
    // diagonal. The rule calls the matrix singular when its smallest pivot is at most
    // n·ε times the largest of these; a lower bound four times above that leaves rounding
    // no say.
    const int n = m.Dim();
    if (n == 0 || m.HalfWidth() != 1) return false;
    double largest = 0.0;
    double smallestLower = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i)
    {
        const double diagonal = m.Row(i)[0];
        const double sub = i > 0 ? std::abs(m.Row(i)[1]) : 0.0;
        const double super = i + 1 < n ? std::abs(m.Row(i + 1)[1]) : 0.0;
        // Also false for a value that is not finite.
        if (!(diagonal > 0.0 && diagonal < std::numeric_limits<double>::infinity() &&
              diagonal - sub - super >= 0.0))
            return false;
        largest = std::max(largest, diagonal);
        smallestLower = std::min(smallestLower, diagonal - sub);
    }
    const double tolerance = n * std::numeric_limits<double>::epsilon();
    return smallestLower > 4.0 * tolerance * largest;
}

bool CDominanceTest::Whole(const CBandMatrix& m)
{
    const int n = m.Dim();
    m_nDim = -1;
    if (n == 0 || m.HalfWidth() != 1) return false;
    m_vDominant.resize(static_cast<std::size_t>(n) + 1);
    m_vLargest.resize(static_cast<std::size_t>(n) + 1);
    m_vSmallestLower.resize(static_cast<std::size_t>(n) + 1);
    m_vDominant[n] = 1;
    m_vLargest[n] = 0.0;
    m_vSmallestLower[n] = std::numeric_limits<double>::infinity();
    m_nDim = n;
    return From(m, n - 1);
}

bool CDominanceTest::UpperRows(const CBandMatrix& m, int last)
{
    if (m_nDim != m.Dim() || m.HalfWidth() != 1) return Whole(m);
    // The coupling of rows last and last + 1 is stored in row last + 1: that row is read
    // again too.
    return From(m, std::min(last + 1, m_nDim - 1));
}

bool CDominanceTest::From(const CBandMatrix& m, int row)
{
    // The same terms as TridiagonalSurelyRegular; the largest and smallest of a set are
    // the same in any order, so the answers are its answers. The running values are
    // carried in locals as well as stored: read back from memory, each row waited for the
    // stores of the row before.
    XEB_EXPECTS(m.HalfWidth() == 1);
    const int n = m_nDim;
    unsigned char* dominantFrom = m_vDominant.data();
    double* largestFrom = m_vLargest.data();
    double* smallestFrom = m_vSmallestLower.data();
    bool allDominant = dominantFrom[row + 1] != 0;
    double largest = largestFrom[row + 1], smallestLower = smallestFrom[row + 1];
    // The rows of two values (half-width 1): the diagonal, then the coupling with the row
    // above, which is the row above's coupling below: carried from each row to the next.
    const double* band = m.Row(0);
    double coupling = row + 1 < n ? std::abs(band[2 * static_cast<std::size_t>(row) + 3]) : 0.0;
    for (int i = row; i >= 0; --i)
    {
        const double diagonal = band[2 * static_cast<std::size_t>(i)];
        const double sub = i > 0 ? std::abs(band[2 * static_cast<std::size_t>(i) + 1]) : 0.0;
        const double super = coupling;
        coupling = sub;
        const bool dominant = diagonal > 0.0 &&
                              diagonal < std::numeric_limits<double>::infinity() &&
                              diagonal - sub - super >= 0.0;
        allDominant = dominant && allDominant;
        largest = std::max(largest, diagonal);
        smallestLower = std::min(smallestLower, diagonal - sub);
        dominantFrom[i] = allDominant;
        largestFrom[i] = largest;
        smallestFrom[i] = smallestLower;
    }
    if (!allDominant) return false;
    const double tolerance = n * std::numeric_limits<double>::epsilon();
    return smallestLower > 4.0 * tolerance * largest;
}

void CDominanceTest::TakeMemory(CDominanceTest& done)
{
    m_vDominant.swap(done.m_vDominant);
    m_vLargest.swap(done.m_vLargest);
    m_vSmallestLower.swap(done.m_vSmallestLower);
    m_nDim = -1;
}

} // namespace Vexal::Engine

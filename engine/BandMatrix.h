#pragma once

// Factorisation and solution of a square band matrix that is symmetric in its
// pattern and its values: p sub-diagonals and p super-diagonals. The symmetric
// factorisation M = L·D·Lᵀ (no pivoting) is tried first; where it meets a pivot
// that is not positive it is abandoned for an LU factorisation with partial
// (row) pivoting of the same matrix, whose upper factor then has 2p
// super-diagonals. Both cost O(dim·p²); a solve costs O(dim·p).
//
// On request the matrix is first scaled symmetrically to a unit diagonal (rows and
// columns of a zero diagonal entry are left as they are), so that rows of different
// units (forces and moments) weigh alike. Singularity rule: the matrix is singular
// when it holds a value that is not finite, or when the smallest pivot magnitude of
// the (scaled) matrix is at most a relative tolerance times the largest of (its
// largest entry magnitude, its largest pivot magnitude). The default tolerance dim·ε
// (ε the double precision machine epsilon) on the unscaled matrix is the rank rule
// of a full-pivot LU.

#include "platform/core/Precondition.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vexal::Engine
{

// Two doubles side by side, each lane's arithmetic that of a double alone (the same
// bits), at a double's alignment in memory.
typedef double DoublePair __attribute__((vector_size(16), aligned(8)));
// The pair at v[0], v[1]; stored there.
inline DoublePair LoadPair(const double* v)
{
    DoublePair p;
    std::memcpy(&p, v, sizeof p);
    return p;
}
inline void StorePair(double* v, DoublePair p)
{
    std::memcpy(v, &p, sizeof p);
}

// Row i of a sweep's work that holds one value a row (T double) or two side by side (T a
// DoublePair, the rows of two right-hand sides).
template <class T> __attribute__((always_inline)) inline T LoadRow(const double* x, int i)
{
    if constexpr (sizeof(T) == sizeof(double))
        return x[i];
    else
        return LoadPair(x + 2 * static_cast<std::size_t>(i));
}
template <class T> __attribute__((always_inline)) inline void StoreRow(double* x, int i, T v)
{
    if constexpr (sizeof(T) == sizeof(double))
        x[i] = v;
    else
        StorePair(x + 2 * static_cast<std::size_t>(i), v);
}

// One row of a backward sweep of an L·D·Lᵀ factor of half-width 3: s, the row's value of
// the forward sweep, over the pivot, less the three rows below it (z1, z2, z3, carried in
// locals by the sweep and moved on by one row here). T: a double, or a DoublePair.
template <class T>
__attribute__((always_inline)) inline T BackwardRow(const double* below, T s, T& z1, T& z2, T& z3)
{
    constexpr int stride = 4;
    s = s / below[0];
    s -= below[stride + 1] * z1;
    s -= below[2 * stride + 2] * z2;
    s -= below[3 * stride + 3] * z3;
    z3 = z2;
    z2 = z1;
    z1 = s;
    return s;
}

class CBandMatrix
{
public:
    CBandMatrix() = default;
    // A zero matrix of dimension dim with p sub- and super-diagonals.
    CBandMatrix(int dim, int p) { Reset(dim, p); }
    void Reset(int dim, int p);

    int Dim() const { return m_nDim; }
    int HalfWidth() const { return m_nHalf; }
    // Becomes an empty matrix on the memory of other's values (other left empty too).
    void TakeMemory(CBandMatrix& other);

    // Adds v to M(i, j) and, for i ≠ j, to M(j, i); |i - j| ≤ p.
    void Add(int i, int j, double v)
    {
        XEB_EXPECTS(i >= 0 && i < m_nDim && j >= 0 && j < m_nDim);
        XEB_EXPECTS(i - j <= m_nHalf && j - i <= m_nHalf);
        if (i < j) std::swap(i, j);
        m_vLower[static_cast<std::size_t>(i) * (m_nHalf + 1) + (i - j)] += v;
    }
    // M(i, j) for |i - j| ≤ p, else 0.
    double At(int i, int j) const
    {
        XEB_EXPECTS(i >= 0 && i < m_nDim && j >= 0 && j < m_nDim);
        if (i < j) std::swap(i, j);
        if (i - j > m_nHalf) return 0.0;
        return m_vLower[static_cast<std::size_t>(i) * (m_nHalf + 1) + (i - j)];
    }

    // y = M·x (x and y of dimension dim, distinct).
    void Multiply(const double* x, double* y) const;

    // For assembly in place: Resize sets the shape and leaves the values as they were
    // (the caller writes every entry of every row), Row(i)[k] is M(i, i - k), k = 0..p
    // (entries with i - k < 0 are not read).
    void Resize(int dim, int p);
    double* Row(int i)
    {
        XEB_EXPECTS(i >= 0 && i < m_nDim);
        return &m_vLower[static_cast<std::size_t>(i) * (m_nHalf + 1)];
    }
    const double* Row(int i) const
    {
        XEB_EXPECTS(i >= 0 && i < m_nDim);
        return &m_vLower[static_cast<std::size_t>(i) * (m_nHalf + 1)];
    }

private:
    friend class CBandFactor;
    int m_nDim = 0;
    int m_nHalf = 0;
    // Lower band by rows: M(i, i - k) at i·(p + 1) + k, k = 0..p.
    std::vector<double> m_vLower;
};

class CBandFactor
{
public:
    // The order of elimination: from the first row down (M = L·D·Lᵀ), or from the last
    // row up (M = U·D·Uᵀ, the L·D·Lᵀ of the matrix with its rows and columns taken in
    // reverse), which keeps the factors of the last rows when only rows above them change.
    // The rows and the solutions are numbered as in M either way; the LU fall-back
    // always eliminates from the first row down.
    enum class Order
    {
        FromTheTop,
        FromTheBottom
    };
    // Factorises m; returns false when the matrix is singular by the rule above (the
    // factor then holds no usable factorisation). tolerance < 0: dim·ε.
    bool Factorise(const CBandMatrix& m, double tolerance = -1.0, bool unitDiagonal = false,
                   Order order = Order::FromTheTop);
    // The same factorisation of m when only rows firstRow .. lastRow differ from the matrix
    // this factor holds (a regular L·D·Lᵀ of the same size, scaling and tolerance): the
    // rows eliminated before the first changed one are kept, the rest factorised again,
    // with the same bits and the same decision as Factorise in the same order. Otherwise
    // it is Factorise.
    bool Refactorise(const CBandMatrix& m, int firstRow, int lastRow, double tolerance = -1.0,
                     bool unitDiagonal = false);
    bool Refactorise(const CBandMatrix& m, int firstRow, double tolerance = -1.0,
                     bool unitDiagonal = false)
    {
        return Refactorise(m, firstRow, m.Dim() - 1, tolerance, unitDiagonal);
    }
    // Whether the factors were eliminated from the last row up (a solve's backward sweep
    // then settles the first row first).
    bool FromTheBottom() const { return m_bReversed; }
    // Rows factorised so far by this factor (both calls).
    long RowsFactorised() const { return m_nRowsFactorised; }
    // Becomes a factor of nothing, as a new one, on the memory of other's (other left
    // empty too).
    void TakeMemory(CBandFactor& other);

    bool Singular() const { return m_bSingular; }
    // Whether the LU fall-back was needed (a pivot of L·D·Lᵀ not positive).
    bool UsedLU() const { return m_bLU; }
    int Dim() const { return m_nDim; }
    // Smallest and largest pivot magnitude of the scaled matrix.
    double SmallestPivot() const { return m_dMinPivot; }
    double LargestPivot() const { return m_dMaxPivot; }

    // x = M⁻¹·x in place (x of dimension Dim()); only after a regular factorisation.
    void Solve(double* x) const;
    void Solve(std::vector<double>& x) const { Solve(x.data()); }

    // The same solution, streamed: the right-hand side is asked row by row, in(i), as the
    // forward sweep reaches each row, and out(i, x_i) receives each entry of the solution
    // as the backward sweep settles it, from the last row up; work holds Dim() values.
    // The arithmetic is that of Solve, so the results are the same to the bit; the
    // callers' own work per row runs beside the sweeps.
    template <class In, class Out> void SolveStreamed(double* work, In&& in, Out&& out) const;

    // The same for a matrix whose rows come in pairs, a node's first row (the one whose
    // right-hand side and solution are wanted) and its second (right-hand side zero): in(k)
    // gives node k's right-hand side as the forward sweep reaches its pair, out(k, x_k)
    // receives the solution of its first row as the backward sweep settles it. The bits are
    // those of SolveStreamed with a zero on every second row; the sweeps take a pair a step
    // and ask and answer once per node. An out that takes three values, out(k, x_k, y_k),
    // receives the solution of the node's second row too, once both rows are settled.
    template <class In, class Out> void SolveStreamedPairs(double* work, In&& in, Out&& out) const;
    // The same with the callers' running values (a largest error, a count) carried through
    // both sweeps: in(k, running) and out(k, x_k, running) (or out(k, x_k, y_k, running))
    // update them, and the sweeps hold them, and copies of in and out, in locals of their
    // own, where they can stay in registers; a caller's own variables, reached through
    // the callbacks, would be stored and loaded again at every node, since each store of
    // a double may change them. Returns the running values as the sweeps leave them.
    template <class Running, class In, class Out>
    Running SolveStreamedPairs(double* work, Running running, In in, Out out) const;
    // The two sweeps of SolveStreamedPairs taken apart, where SweepsInPairs(): first the
    // forward sweep, asking in(k, running) (work then holds its values), then the backward
    // one on the same work, answering out; together the bits of SolveStreamedPairs. A
    // caller may choose its out from what the forward sweep told.
    bool SweepsInPairs() const
    {
        constexpr int p = 3; // the half-width whose sweeps SweepPairs takes
        return !m_bLU && m_nHalf == p && m_nDim % 2 == 0 && m_nDim >= 2 * 2;
    }
    template <class Running, class In>
    void ForwardPairs(double* work, Running& running, In in) const
    {
        XEB_EXPECTS(SweepsInPairs());
        if (m_bReversed)
            ForwardSweepPairs<true>(work, running, in);
        else
            ForwardSweepPairs<false>(work, running, in);
    }
    template <class Running, class Out>
    Running BackwardPairs(double* work, Running running, Out out) const
    {
        XEB_EXPECTS(SweepsInPairs());
        if (m_bReversed) return BackwardSweepPairs<true>(work, running, out);
        return BackwardSweepPairs<false>(work, running, out);
    }

    // SolveStreamed two rows a step: in(i) asked and out(i, x_i) answered in its order, each
    // row's operations those of SolveStreamed in its order (the same bits); the sweeps test
    // and carry once per pair of rows.
    template <class In, class Out>
    void SolveStreamedTwoRows(double* work, In&& in, Out&& out) const;
    // Two right-hand sides solved side by side, one in each lane of a DoublePair: in(i)
    // gives row i of both, out(i, x_i) receives row i of both solutions. Each lane's
    // operations are those of SolveStreamed in its order, so each solution has the bits of
    // a solve of its own; the sweeps are chains of dependent operations, bound by their
    // latency, and the second chain runs beside the first nearly free. work holds 2·Dim()
    // values.
    template <class In, class Out> void SolveStreamedTwice(double* work, In&& in, Out&& out) const;

    // The solution of SolveStreamed, asked and answered in its order, with the chains of the
    // sweeps half as long: each sweep takes two rows a step and substitutes the first row's
    // equation into the second's, so that both rows of a step wait on the step before by
    // one product and one difference (the products of factor entries the substitution
    // needs are not on the chain). Not SolveStreamed's bits, a solve as accurate on a
    // regular factor: for the corrections of a refinement, whose bits only add to an
    // iterate's. The work holds no answer afterwards (each is only passed to out). The
    // half-width 3 of an L·D·Lᵀ factor; any other factor is solved by SolveStreamed.
    template <class In, class Out>
    void SolveStreamedLookAhead(double* work, In&& in, Out&& out) const;

    // Whether the factors are those of the unit-diagonal form S·M·S (S the inverse square
    // roots of M's diagonal) by L·D·Lᵀ of half-width 3 and at least six rows: the form the
    // solves below take, and the one the condition estimate measures.
    bool SolvesUnitDiagonalForm() const
    {
        constexpr int p = 3; // the half-width whose sweeps SweepLookAhead takes
        return m_bScaled && !m_bLU && !m_bSingular && m_nHalf == p && m_nDim >= 2 * p;
    }
    // S by the matrix's rows (s[i] for row i: 1/√M(i, i)), where SolvesUnitDiagonalForm().
    void CopyScaling(double* s) const;
    // (S·M·S)⁻¹·b, streamed as SolveStreamedLookAhead (its arithmetic, without the scaling
    // by S on the way in and out); only where SolvesUnitDiagonalForm(). The second solves
    // two right-hand sides side by side, one in each lane of a DoublePair (work of 2·Dim()
    // values).
    template <class In, class Out>
    void SolveUnitDiagonalForm(double* work, In&& in, Out&& out) const
    {
        XEB_EXPECTS(SolvesUnitDiagonalForm());
        SweepLookAhead<double, false>(work, in, out);
    }
    template <class In, class Out>
    void SolveUnitDiagonalFormTwice(double* work, In&& in, Out&& out) const
    {
        XEB_EXPECTS(SolvesUnitDiagonalForm());
        SweepLookAhead<DoublePair, false>(work, in, out);
    }

private:
    // The sweeps of SolveStreamedLookAhead: T a double or a DoublePair; Scaled: with the
    // factor's scaling on the way in and out (the solve of M), or without it (of S·M·S).
    template <class T, bool Scaled, class In, class Out>
    void SweepLookAhead(double* work, In& in, Out& out) const;
    template <bool Reversed, class Running, class In, class Out>
    Running SweepPairs(double* work, Running running, In in, Out out) const
    {
        ForwardSweepPairs<Reversed>(work, running, in);
        return BackwardSweepPairs<Reversed>(work, running, out);
    }
    template <bool Reversed, class Running, class In>
    __attribute__((always_inline)) inline void ForwardSweepPairs(double* work, Running& running,
                                                                 In& in) const;
    template <bool Reversed, class Running, class Out>
    __attribute__((always_inline)) inline Running BackwardSweepPairs(double* work, Running running,
                                                                     Out& out) const;
    // The sweeps of SolveStreamedTwoRows (T double) and SolveStreamedTwice (T DoublePair),
    // the half-width 3 of an L·D·Lᵀ factor.
    template <class T, class In, class Out> void SweepRows(double* work, In& in, Out& out) const;
    // The ends of SweepLookAhead's and SweepRows' sweeps, row by row on the half-width 3 of an
    // L·D·Lᵀ factor (T a double or a DoublePair, each row at LoadRow / StoreRow of the work):
    // the first `rows` rows of L·y = S·b, row i's right-hand side rhs(i) (scaled), and the
    // rows of Lᵀ·z = D⁻¹·y from the last up to row `from`, each answered by answer(i, z_i).
    // Each stores its rows and carries the last three in x1..x3 or z1..z3.
    template <class T, class Rhs>
    __attribute__((always_inline)) inline void ForwardFirstRows(double* work, int rows, Rhs& rhs,
                                                                T& x1, T& x2, T& x3) const;
    template <class T, class Answer>
    __attribute__((always_inline)) inline void
    BackwardLastRows(double* work, int from, Answer& answer, T& z1, T& z2, T& z3) const;

    enum class Pass
    {
        Regular,
        NotFinite,
        NotPositive
    };
    // Copies (and scales) m into the factor and factorises it as L·D·Lᵀ row by row, in
    // one pass; P is the half-width when fixed at compile time (0: m's own).
    template <int P, bool Reversed>
    Pass ScaleAndFactorise(const CBandMatrix& m, double& largestEntry, int firstRow = 0);
    Pass ScaleAndFactoriseFrom(const CBandMatrix& m, double& largestEntry, int firstRow);
    // The LU fall-back on the (scaled) matrix; false when it holds a value that is not
    // finite.
    bool FactoriseByRows(const CBandMatrix& m, double& largestEntry);
    void FactoriseLU(const CBandMatrix& m);
    void Decide(double largestEntry, double tolerance);
    template <int P> void SolveLDLT(double* x) const;
    void SolveScaled(double* x) const;

    int m_nDim = 0;
    int m_nHalf = 0;
    bool m_bSingular = true;
    bool m_bLU = false;
    // Eliminated from the last row up: factor row i is row Dim() - 1 - i of the matrix
    // (m_vScale, m_vLDL and m_vRunning by factor rows).
    bool m_bReversed = false;
    double m_dMinPivot = 0;
    double m_dMaxPivot = 0;
    std::vector<double> m_vWork; // one row of L·D, by distance from the diagonal
    // The scaling: the factorised matrix is S·M·S, S = diag(m_vScale).
    bool m_bScaled = false;
    std::vector<double> m_vScale;
    CBandMatrix m_mScaled; // the scaled matrix, formed for the LU fall-back only
    // L·D·Lᵀ: unit lower band by rows, L(i, i - k) at i·(p + 1) + k (k = 1..p), D at k = 0.
    std::vector<double> m_vLDL;
    // Per row of L·D·Lᵀ: the largest entry and the smallest and largest pivot of the
    // rows up to it, for a factorisation that starts again part way down.
    std::vector<double> m_vRunning;
    long m_nRowsFactorised = 0;
    // LU: column-major band of 3p + 1 rows per column, A(i, j) at (2p + i - j) + j·(3p + 1);
    // multipliers below the diagonal, U on and above it; m_vPivot the row interchanges.
    std::vector<double> m_vLU;
    std::vector<int> m_vPivot;
};

// Whether a symmetric tridiagonal matrix (half-width 1) is regular by CBandFactor's
// rule with the default tolerance, told from its diagonal dominance alone: true only
// when every row has a positive, finite diagonal at least the sum of its off-diagonal
// magnitudes, and a lower bound of its pivots stands four times above the rule's
// threshold. False says nothing: only the factorisation can tell.
bool TridiagonalSurelyRegular(const CBandMatrix& m);

// TridiagonalSurelyRegular kept up to date as the upper rows of a matrix are written
// again: Whole answers for the whole matrix and keeps, per row, what the rows from it to
// the last hold (whether each is dominant, the largest diagonal, the smallest lower bound
// of a pivot); UpperRows, after rows up to last only were written again, reads those rows
// and the row below them and answers as Whole would, in time of the rows read.
class CDominanceTest
{
public:
    bool Whole(const CBandMatrix& m);
    bool UpperRows(const CBandMatrix& m, int last);
    void Forget() { m_nDim = -1; }
    void TakeMemory(CDominanceTest& done);

private:
    bool From(const CBandMatrix& m, int row);

    int m_nDim = -1; // of the matrix the suffixes describe (-1: none)
    // Per row i, over rows i .. Dim() - 1 (one entry more: the empty suffix).
    std::vector<unsigned char> m_vDominant;
    std::vector<double> m_vLargest, m_vSmallestLower;
};

template <class In, class Out> void CBandFactor::SolveStreamed(double* x, In&& in, Out&& out) const
{
    const int n = m_nDim;
    if (!m_bLU && m_nHalf == 1) // not-a-code: the half-width
    {
        // Tridiagonal: the arithmetic of SolveLDLT<1>, the row before carried in a local.
        const double* f = m_vLDL.data();
        const double* scale = m_bScaled ? m_vScale.data() : nullptr;
        const int last = m_bReversed ? n - 1 : 0;
        const int step = m_bReversed ? -1 : 1;
        double x1 = 0.0;
        for (int i = 0; i < n; ++i)
        {
            double s = in(last + step * i);
            if (scale) s *= scale[i];
            if (i > 0) s = s - f[2 * static_cast<std::size_t>(i) + 1] * x1;
            x[i] = s;
            x1 = s;
        }
        double z1 = 0.0;
        for (int i = n - 1; i >= 0; --i)
        {
            const std::size_t at = 2 * static_cast<std::size_t>(i);
            double z = x[i] / f[at];
            if (i + 1 < n) z = z - f[at + 3] * z1;
            z1 = z;
            out(last + step * i, scale ? z * scale[i] : z);
        }
        return;
    }
    constexpr int p = 3;
    static_assert(p == 3, "the sweeps below carry three values");
    if (m_bLU || m_nHalf != p)
    {
        for (int i = 0; i < n; ++i)
            x[i] = in(i);
        Solve(x);
        for (int i = 0; i < n; ++i)
        {
            const int row = m_bReversed ? i : n - 1 - i;
            out(row, x[row]);
        }
        return;
    }
    constexpr int stride = p + 1;
    const double* f = m_vLDL.data();
    const double* scale = m_bScaled ? m_vScale.data() : nullptr;
    // The row of the matrix of factor row i.
    const int last = m_bReversed ? n - 1 : 0;
    const int step = m_bReversed ? -1 : 1;
    // The last three values of each sweep are carried in locals: the callers' callbacks
    // store doubles, and values read back from x after such a store would put a
    // store-to-load round trip on the sweep's chain of dependent operations.
    double x1 = 0.0, x2 = 0.0, x3 = 0.0; // x[i - 1], x[i - 2], x[i - 3]
    for (int i = 0; i < n; ++i)          // L·y = S·b
    {
        double s = in(last + step * i);
        if (scale) s *= scale[i];
        const double* row = f + static_cast<std::size_t>(i) * stride;
        if (i >= p)
        {
            s -= row[3] * x3;
            s -= row[2] * x2;
            s -= row[1] * x1;
        }
        else
        {
            for (int b = i; b >= 1; --b)
                s -= row[b] * x[i - b];
        }
        x[i] = s;
        x3 = x2;
        x2 = x1;
        x1 = s;
    }
    // The rows below are carried in locals as well (z[i + 1], z[i + 2], z[i + 3]).
    double z1 = 0.0, z2 = 0.0, z3 = 0.0;
    for (int i = n - 1; i >= 0; --i) // Lᵀ·z = D⁻¹·y, x = S·z
    {
        const double* below = f + static_cast<std::size_t>(i) * stride;
        double s = x[i] / below[0];
        if (i + p <= n - 1)
        {
            s -= below[stride + 1] * z1;
            s -= below[2 * stride + 2] * z2;
            s -= below[3 * stride + 3] * z3;
        }
        else
        {
            for (int a = 1; a <= n - 1 - i; ++a)
                s -= below[static_cast<std::size_t>(a) * stride + a] * x[i + a];
        }
        x[i] = s;
        z3 = z2;
        z2 = z1;
        z1 = s;
        out(last + step * i, scale ? s * scale[i] : s);
    }
}

template <class In, class Out>
void CBandFactor::SolveStreamedPairs(double* x, In&& in, Out&& out) const
{
    struct None
    {
    };
    // The callers' callbacks reach the sweeps inlined, as those of the overload below do.
    auto ask = [&in](int k, None&) __attribute__((always_inline))
    {
        return in(k);
    };
    if constexpr (std::is_invocable_v<Out&, int, double, double>)
        SolveStreamedPairs(
            x, None{},
            ask, [&out](int k, double u, double v, None&) __attribute__((always_inline)) {
                out(k, u, v);
            });
    else
        SolveStreamedPairs(
            x, None{},
            ask, [&out](int k, double u, None&) __attribute__((always_inline)) { out(k, u); });
}

template <class Running, class In, class Out>
Running CBandFactor::SolveStreamedPairs(double* x, Running running, In in, Out out) const
{
    // The sweeps in pairs take the first rows and the last two pairs row by row.
    if (!SweepsInPairs())
    {
        // The rows of a node are answered one after the other, in either order.
        double pending = 0.0;
        bool held = false;
        SolveStreamed(
            x, [&](int row) { return row % 2 != 0 ? 0.0 : in(row / 2, running); },
            [&](int row, double v)
            {
                if constexpr (std::is_invocable_v<Out&, int, double, double, Running&>)
                {
                    if (!held)
                    {
                        pending = v;
                        held = true;
                        return;
                    }
                    held = false;
                    if (row % 2 == 0)
                        out(row / 2, v, pending, running);
                    else
                        out(row / 2, pending, v, running);
                }
                else if (row % 2 == 0)
                    out(row / 2, v, running);
            });
        return running;
    }
    if (m_bReversed) return SweepPairs<true>(x, running, in, out);
    return SweepPairs<false>(x, running, in, out);
}

template <bool Reversed, class Running, class In>
void CBandFactor::ForwardSweepPairs(double* x, Running& running, In& in) const
{
    // The arithmetic of SolveStreamed row by row, with the rows of a pair in one step.
    const int n = m_nDim;
    const int pairs = n / 2;
    constexpr int p = 3;
    constexpr int stride = p + 1;
    // Factor row i is the matrix's row i, or n - 1 - i where the factors were eliminated
    // from the last row up: a node's first row is then the second of its factor pair.
    constexpr int first = Reversed ? 1 : 0;
    auto node = [pairs](int k) { return Reversed ? pairs - 1 - k : k; };
    const double* f = m_vLDL.data();
    const double* scale = m_bScaled ? m_vScale.data() : nullptr;

    double x1 = 0.0, x2 = 0.0, x3 = 0.0; // x[i - 1], x[i - 2], x[i - 3]
    auto forward = [&](int i, double s)  // L·y = S·b, row i of at least p
    {
        if (scale) s *= scale[i];
        const double* row = f + static_cast<std::size_t>(i) * stride;
        s -= row[3] * x3;
        s -= row[2] * x2;
        s -= row[1] * x1;
        x[i] = s;
        x3 = x2;
        x2 = x1;
        x1 = s;
    };
    for (int i = 0; i < p; ++i)
    {
        double s = i % 2 == first ? in(node(i / 2), running) : 0.0;
        if (scale) s *= scale[i];
        const double* row = f + static_cast<std::size_t>(i) * stride;
        for (int b = i; b >= 1; --b)
            s -= row[b] * x[i - b];
        x[i] = s;
        x3 = x2;
        x2 = x1;
        x1 = s;
    }
    forward(p, p % 2 == first ? in(node(p / 2), running) : 0.0);
    for (int k = 2; k < pairs; ++k)
    {
        const double b = in(node(k), running);
        forward(2 * k, first == 0 ? b : 0.0);
        forward(2 * k + 1, first == 1 ? b : 0.0);
    }
}

template <bool Reversed, class Running, class Out>
Running CBandFactor::BackwardSweepPairs(double* x, Running running, Out& out) const
{
    const int n = m_nDim;
    const int pairs = n / 2;
    constexpr int p = 3;
    constexpr int stride = p + 1;
    constexpr int first = Reversed ? 1 : 0;
    auto node = [pairs](int k) { return Reversed ? pairs - 1 - k : k; };
    const double* f = m_vLDL.data();
    const double* scale = m_bScaled ? m_vScale.data() : nullptr;

    // Whether out takes both rows of a node; the odd row of a factor pair is settled first.
    constexpr bool both = std::is_invocable_v<Out&, int, double, double, Running&>;
    double odd = 0.0;
    for (int i = n - 1; i >= n - 2 * 2; --i) // Lᵀ·z = D⁻¹·y, x = S·z
    {
        const double* below = f + static_cast<std::size_t>(i) * stride;
        double s = x[i] / below[0];
        for (int a = 1; a <= std::min(p, n - 1 - i); ++a)
            s -= below[static_cast<std::size_t>(a) * stride + a] * x[i + a];
        x[i] = s;
        const double v = scale ? s * scale[i] : s;
        if constexpr (both)
        {
            if (i % 2 != 0)
                odd = v;
            else if constexpr (first == 0)
                out(node(i / 2), v, odd, running);
            else
                out(node(i / 2), odd, v, running);
        }
        else if (i % 2 == first)
            out(node(i / 2), v, running);
    }
    // The rows below are carried in locals here too: the callers' stores could otherwise
    // be the values read back, a store-to-load round trip on each row's chain.
    double z1 = x[n - 4], z2 = x[n - 3], z3 = x[n - 2]; // z[i + 1], z[i + 2], z[i + 3]
    auto backward = [&](int i)                          // row i at least p above the last
    {
        const double s = BackwardRow(f + static_cast<std::size_t>(i) * stride, x[i], z1, z2, z3);
        return scale ? s * scale[i] : s;
    };
    for (int k = pairs - 3; k >= 0; --k)
    {
        const double upper = backward(2 * k + 1);
        if constexpr (!both && first == 1) out(node(k), upper, running);
        const double lower = backward(2 * k);
        if constexpr (!both && first == 0) out(node(k), lower, running);
        if constexpr (both && first == 0) out(node(k), lower, upper, running);
        if constexpr (both && first == 1) out(node(k), upper, lower, running);
    }
    return running;
}

template <class In, class Out>
void CBandFactor::SolveStreamedTwoRows(double* x, In&& in, Out&& out) const
{
    constexpr int p = 3; // the half-width whose sweeps SweepRows carries
    if (m_bLU || m_nHalf != p)
        SolveStreamed(x, in, out);
    else
        SweepRows<double>(x, in, out);
}

template <class In, class Out>
void CBandFactor::SolveStreamedTwice(double* x, In&& in, Out&& out) const
{
    const int n = m_nDim;
    constexpr int p = 3; // the half-width whose sweeps SweepRows carries
    if (!m_bLU && m_nHalf == p)
    {
        SweepRows<DoublePair>(x, in, out);
        return;
    }
    // Each right-hand side solved on its own (SolveStreamed's other paths are Solve).
    double* second = x + n;
    for (int i = 0; i < n; ++i)
    {
        const DoublePair b = in(i);
        x[i] = b[0];
        second[i] = b[1];
    }
    Solve(x);
    Solve(second);
    for (int i = 0; i < n; ++i)
    {
        const int row = m_bReversed ? i : n - 1 - i;
        out(row, DoublePair{x[row], second[row]});
    }
}

template <class In, class Out>
void CBandFactor::SolveStreamedLookAhead(double* x, In&& in, Out&& out) const
{
    constexpr int p = 3; // the half-width whose sweeps SweepLookAhead takes
    if (m_bLU || m_nHalf != p || m_nDim < 2 * p)
        SolveStreamed(x, in, out);
    else
        SweepLookAhead<double, true>(x, in, out);
}

template <class T, bool Scaled, class In, class Out>
void CBandFactor::SweepLookAhead(double* x, In& in, Out& out) const
{
    const int n = m_nDim;
    constexpr int p = 3;
    constexpr int stride = p + 1;
    const double* f = m_vLDL.data();
    const double* scale = Scaled && m_bScaled ? m_vScale.data() : nullptr;
    const int last = m_bReversed ? n - 1 : 0;
    const int step = m_bReversed ? -1 : 1;
    // The callbacks' work runs inside the sweeps (called apart, each call would store and
    // load the sweeps' carried values).
    auto rhs = [&](int i) __attribute__((always_inline))
    {
        T s = in(last + step * i);
        if (scale) s *= scale[i];
        return s;
    };
    // L·y = S·b. Row i of the factor holds L(i, i − b) at b = 1..3. The first rows one by
    // one; then rows i and i + 1 a step, with l = L(i + 1, i):
    //   y_i     = c_i − L(i, i−1)·y_{i−1} − L(i, i−2)·y_{i−2} − L(i, i−3)·y_{i−3}
    //   y_{i+1} = (c_{i+1} − l·c_i) − (L(i+1, i−1) − l·L(i, i−1))·y_{i−1}
    //             − (L(i+1, i−2) − l·L(i, i−2))·y_{i−2} + l·L(i, i−3)·y_{i−3}
    T x1{}, x2{}, x3{}; // y_{i−1}, y_{i−2}, y_{i−3}
    ForwardFirstRows(x, p, rhs, x1, x2, x3);
    int i = p;
    for (; i + 1 < n; i += 2)
    {
        const double* r0 = f + static_cast<std::size_t>(i) * stride;
        const double* r1 = r0 + stride;
        const T c0 = rhs(i);
        const T c1 = rhs(i + 1);
        const double l = r1[1];
        T s0 = c0 - r0[3] * x3;
        T s1 = (c1 - l * c0) + (l * r0[3]) * x3;
        s0 -= r0[2] * x2;
        s1 -= (r1[3] - l * r0[2]) * x2;
        s0 -= r0[1] * x1;
        s1 -= (r1[2] - l * r0[1]) * x1;
        StoreRow<T>(x, i, s0);
        StoreRow<T>(x, i + 1, s1);
        x3 = x1;
        x2 = s0;
        x1 = s1;
    }
    if (i < n)
    {
        const double* row = f + static_cast<std::size_t>(i) * stride;
        T s = rhs(i);
        s -= row[3] * x3;
        s -= row[2] * x2;
        s -= row[1] * x1;
        StoreRow<T>(x, i, s);
    }
    // Lᵀ·z = D⁻¹·y, x = S·z. L(i + a, i) is entry a of row i + a. The last rows one by one;
    // then rows i and i − 1 a step, with m = L(i, i − 1) and d_i = y_i / D_i:
    //   z_i     = d_i − L(i+1, i)·z_{i+1} − L(i+2, i)·z_{i+2} − L(i+3, i)·z_{i+3}
    //   z_{i−1} = (d_{i−1} − m·d_i) − (L(i+1, i−1) − m·L(i+1, i))·z_{i+1}
    //             − (L(i+2, i−1) − m·L(i+2, i))·z_{i+2} + m·L(i+3, i)·z_{i+3}
    auto answer = [&](int row, T z) __attribute__((always_inline))
    {
        if (scale) z *= scale[row];
        out(last + step * row, z);
    };
    T z1{}, z2{}, z3{}; // z_{i+1}, z_{i+2}, z_{i+3}
    BackwardLastRows(x, n - p, answer, z1, z2, z3);
    for (i = n - p - 1; i >= 1; i -= 2)
    {
        const double* b0 = f + static_cast<std::size_t>(i) * stride;
        const double* bm = b0 - stride;
        const double l1 = b0[stride + 1], l2 = b0[2 * stride + 2], l3 = b0[3 * stride + 3];
        const double m = b0[1];
        const T d0 = LoadRow<T>(x, i) / b0[0];
        const T d1 = LoadRow<T>(x, i - 1) / bm[0];
        T s0 = d0 - l3 * z3;
        T s1 = (d1 - m * d0) + (m * l3) * z3;
        s0 -= l2 * z2;
        s1 -= (b0[2 * stride + 3] - m * l2) * z2;
        s0 -= l1 * z1;
        s1 -= (b0[stride + 2] - m * l1) * z1;
        z3 = z1;
        z2 = s0;
        z1 = s1;
        answer(i, s0);
        answer(i - 1, s1);
    }
    if (i == 0)
    {
        const T s = BackwardRow(f, LoadRow<T>(x, 0), z1, z2, z3);
        answer(0, s);
    }
}

template <class T, class In, class Out>
void CBandFactor::SweepRows(double* x, In& in, Out& out) const
{
    const int n = m_nDim;
    constexpr int p = 3;
    constexpr int stride = p + 1;
    const double* f = m_vLDL.data();
    const double* scale = m_bScaled ? m_vScale.data() : nullptr;
    const int last = m_bReversed ? n - 1 : 0;
    const int step = m_bReversed ? -1 : 1;
    auto rhs = [&](int i) __attribute__((always_inline))
    {
        T s = in(last + step * i);
        if (scale) s *= scale[i];
        return s;
    };
    auto answer = [&](int i, T z) __attribute__((always_inline))
    {
        out(last + step * i, scale ? z * scale[i] : z);
    };
    // The last three values of each sweep carried in locals, as SolveStreamed carries them.
    T x1{}, x2{}, x3{};
    const int head = std::min(p, n);
    ForwardFirstRows(x, head, rhs, x1, x2, x3); // L·y = S·b
    auto forward = [&](int i)
    {
        T s = rhs(i);
        const double* row = f + static_cast<std::size_t>(i) * stride;
        s -= row[3] * x3;
        s -= row[2] * x2;
        s -= row[1] * x1;
        StoreRow<T>(x, i, s);
        x3 = x2;
        x2 = x1;
        x1 = s;
    };
    int i = head;
    for (; i + 1 < n; i += 2)
    {
        forward(i);
        forward(i + 1);
    }
    if (i < n) forward(i);

    T z1{}, z2{}, z3{}; // z[i + 1], z[i + 2], z[i + 3]
    const int tail = std::max(n - p, 0);
    BackwardLastRows(x, tail, answer, z1, z2, z3); // Lᵀ·z = D⁻¹·y, x = S·z
    auto backward = [&](int i) {
        answer(i,
               BackwardRow(f + static_cast<std::size_t>(i) * stride, LoadRow<T>(x, i), z1, z2, z3));
    };
    for (i = tail - 1; i >= 1; i -= 2)
    {
        backward(i);
        backward(i - 1);
    }
    if (i == 0) backward(0);
}

template <class T, class Rhs>
void CBandFactor::ForwardFirstRows(double* x, int rows, Rhs& rhs, T& x1, T& x2, T& x3) const
{
    constexpr int stride = 4;
    const double* f = m_vLDL.data();
    for (int i = 0; i < rows; ++i)
    {
        T s = rhs(i);
        const double* row = f + static_cast<std::size_t>(i) * stride;
        for (int b = i; b >= 1; --b)
            s -= row[b] * LoadRow<T>(x, i - b);
        StoreRow<T>(x, i, s);
        x3 = x2;
        x2 = x1;
        x1 = s;
    }
}

template <class T, class Answer>
void CBandFactor::BackwardLastRows(double* x, int from, Answer& answer, T& z1, T& z2, T& z3) const
{
    constexpr int stride = 4;
    const int n = m_nDim;
    const double* f = m_vLDL.data();
    for (int i = n - 1; i >= from; --i)
    {
        const double* below = f + static_cast<std::size_t>(i) * stride;
        T s = LoadRow<T>(x, i) / below[0];
        for (int a = 1; a <= n - 1 - i; ++a)
            s -= below[static_cast<std::size_t>(a) * stride + a] * LoadRow<T>(x, i + a);
        StoreRow<T>(x, i, s);
        z3 = z2;
        z2 = z1;
        z1 = s;
        answer(i, s);
    }
}

} // namespace Vexal::Engine

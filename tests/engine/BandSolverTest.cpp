// The band solver against the dense reference: the factorisation itself, the
// singularity decisions, and whole load-increment runs on piles that exercise
// every part of the equations (moments, restraints, soil yield, imposed soil
// displacement, moment-curvature laws).
#include "engine/BandMatrix.h"
#include "engine/PileSolver.h"
#include "engine/PrecisionCheck.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

using namespace Vexal::Engine;

namespace
{

// ---- The factorisation ---------------------------------------------------------------

Eigen::MatrixXd Dense(const CBandMatrix& m)
{
    Eigen::MatrixXd d(m.Dim(), m.Dim());
    for (int i = 0; i < m.Dim(); ++i)
        for (int j = 0; j < m.Dim(); ++j)
            d(i, j) = m.At(i, j);
    return d;
}

// A random symmetric band matrix; shift moves the spectrum (large: positive definite,
// negative: indefinite).
CBandMatrix RandomBand(int dim, int p, double shift, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    CBandMatrix m(dim, p);
    for (int i = 0; i < dim; ++i)
    {
        m.Add(i, i, shift + u(rng));
        for (int k = 1; k <= p && i - k >= 0; ++k)
            m.Add(i, i - k, u(rng));
    }
    return m;
}

// A right-hand side whose rows come in pairs, the second of each zero, and f's whole
// solve of it.
struct PairedSystem
{
    std::vector<double> b, whole;
};

PairedSystem PairedRightHandSide(const CBandFactor& f, int dim)
{
    PairedSystem s{std::vector<double>(dim, 0.0), {}};
    for (int i = 0; i < dim; i += 2)
        s.b[i] = std::cos(2.0 + 3.0 * i);
    s.whole = s.b;
    f.Solve(s.whole);
    return s;
}

// What a streamed solve did with the right-hand side b: the rows it asked for and
// answered, in its order, and its answer by row (not a number where none came). solve
// calls one of the factor's streamed solves with the callbacks it is given.
struct StreamedRun
{
    std::vector<int> asked, answered;
    std::vector<double> got;
};

template <class Solve> StreamedRun RecordStreamed(const std::vector<double>& b, Solve solve)
{
    StreamedRun r;
    r.got.assign(b.size(), std::nan(""));
    solve(
        [&](int i)
        {
            r.asked.push_back(i);
            return b[i];
        },
        [&](int i, double v)
        {
            r.answered.push_back(i);
            r.got[i] = v;
        });
    return r;
}

constexpr CBandFactor::Order kOrders[] = {CBandFactor::Order::FromTheTop,
                                          CBandFactor::Order::FromTheBottom};

struct FactorCase
{
    const char* name;
    int dim, p;
    double shift;
    bool lu; // the symmetric factorisation must give way to LU
};

class BandFactorSolves : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(BandFactorSolves, AgreesWithADenseSolve)
{
    // As it stands and scaled to a unit diagonal (where the fall-back to LU must scale
    // every row, also those after the pivot that stopped L·D·Lᵀ).
    const FactorCase c = GetParam();
    const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, 7u + c.dim);
    for (const CBandFactor::Order order : kOrders)
        for (bool unitDiagonal : {false, true})
        {
            SCOPED_TRACE(unitDiagonal ? "unit diagonal" : "as it stands");
            SCOPED_TRACE(order == CBandFactor::Order::FromTheTop ? "from the top"
                                                                 : "from the bottom");
            CBandFactor f;
            ASSERT_TRUE(f.Factorise(m, -1.0, unitDiagonal, order));
            EXPECT_EQ(f.UsedLU(), c.lu);
            std::vector<double> x(c.dim);
            for (int i = 0; i < c.dim; ++i)
                x[i] = std::sin(1.0 + i);
            const Eigen::VectorXd b = Eigen::Map<Eigen::VectorXd>(x.data(), c.dim);
            f.Solve(x);
            const Eigen::VectorXd expected = Dense(m).fullPivLu().solve(b);
            for (int i = 0; i < c.dim; ++i)
                EXPECT_NEAR(x[i], expected[i], 1e-10 * expected.cwiseAbs().maxCoeff()) << i;
            // The product back gives the right-hand side.
            std::vector<double> back(c.dim);
            m.Multiply(x.data(), back.data());
            for (int i = 0; i < c.dim; ++i)
                EXPECT_NEAR(back[i], b[i], 1e-10 * b.cwiseAbs().maxCoeff());
        }
}

TEST_P(BandFactorSolves, StreamedSolveGivesTheSameBits)
{
    // Asked for each row of the right-hand side before any answer, answering each entry
    // of the solution from the last row up (the first row down for factors eliminated
    // from the bottom), with and without the unit-diagonal scaling.
    const FactorCase c = GetParam();
    const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, 7u + c.dim);
    for (const CBandFactor::Order order : kOrders)
        for (bool unitDiagonal : {false, true})
        {
            CBandFactor f;
            ASSERT_TRUE(f.Factorise(m, -1.0, unitDiagonal, order));
            EXPECT_EQ(f.FromTheBottom(), order == CBandFactor::Order::FromTheBottom && !c.lu);
            std::vector<double> expected(c.dim);
            for (int i = 0; i < c.dim; ++i)
                expected[i] = std::cos(2.0 + 3.0 * i);
            const std::vector<double> b = expected;
            f.Solve(expected);
            std::vector<double> work(c.dim);
            StreamedRun run = RecordStreamed(b, [&](auto in, auto out)
                                             { f.SolveStreamed(work.data(), in, out); });
            std::vector<int> down(c.dim), up(c.dim);
            for (int i = 0; i < c.dim; ++i)
            {
                down[i] = i;
                up[i] = c.dim - 1 - i;
            }
            std::sort(run.asked.begin(), run.asked.end());
            EXPECT_EQ(run.asked, down);
            EXPECT_EQ(run.answered, f.FromTheBottom() ? down : up);
            EXPECT_EQ(run.got, expected);
        }
}

TEST_P(BandFactorSolves, LookAheadSolveAsksAndAnswersInOrderAndAgreesWithTheSolve)
{
    // Its own arithmetic (each step's second row with the first substituted into it), so
    // close to the solve, not its bits; the rows asked and answered as SolveStreamed's, an
    // odd and an even count of rows after the first three, both orders of elimination, with
    // and without the scaling, and the solves of the unit-diagonal form a scaled factor
    // holds.
    const FactorCase c = GetParam();
    const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, 7u + c.dim);
    for (const CBandFactor::Order order : kOrders)
        for (bool unitDiagonal : {false, true})
        {
            CBandFactor f;
            ASSERT_TRUE(f.Factorise(m, -1.0, unitDiagonal, order));
            std::vector<double> b(c.dim);
            for (int i = 0; i < c.dim; ++i)
                b[i] = std::cos(2.0 + 3.0 * i);
            std::vector<double> expected = b;
            f.Solve(expected);
            std::vector<double> work(c.dim);
            const StreamedRun ahead = RecordStreamed(
                b, [&](auto in, auto out) { f.SolveStreamedLookAhead(work.data(), in, out); });
            const StreamedRun streamed = RecordStreamed(b, [&](auto in, auto out)
                                                        { f.SolveStreamed(work.data(), in, out); });
            EXPECT_EQ(ahead.asked, streamed.asked);
            EXPECT_EQ(ahead.answered, streamed.answered);
            double largest = 0.0;
            for (double v : expected)
                largest = std::max(largest, std::fabs(v));
            for (int i = 0; i < c.dim; ++i)
                EXPECT_NEAR(ahead.got[i], expected[i], 1e-13 * largest) << i;
            if (!f.SolvesUnitDiagonalForm()) continue;
            // The unit-diagonal form S·M·S the factors hold: S⁻¹·M⁻¹·S⁻¹·b; two right-hand
            // sides side by side give each the bits of its own solve.
            std::vector<double> unit = b, scaled(c.dim), other(c.dim), pairWork(2 * c.dim);
            std::vector<double> pairFirst(c.dim), pairSecond(c.dim);
            for (int i = 0; i < c.dim; ++i)
            {
                const double root = std::sqrt(m.At(i, i));
                unit[i] = b[i] * root;
                other[i] = std::sin(1.0 + i);
            }
            f.Solve(unit);
            f.SolveUnitDiagonalForm(
                work.data(), [&](int i) { return b[i]; }, [&](int i, double v) { scaled[i] = v; });
            largest = 0.0;
            for (int i = 0; i < c.dim; ++i)
            {
                unit[i] *= std::sqrt(m.At(i, i));
                largest = std::max(largest, std::fabs(unit[i]));
            }
            for (int i = 0; i < c.dim; ++i)
                EXPECT_NEAR(scaled[i], unit[i], 1e-13 * largest) << i;
            f.SolveUnitDiagonalFormTwice(
                pairWork.data(),
                [&](int i) {
                    return DoublePair{b[i], other[i]};
                },
                [&](int i, DoublePair v)
                {
                    pairFirst[i] = v[0];
                    pairSecond[i] = v[1];
                });
            std::vector<double> alone(c.dim);
            f.SolveUnitDiagonalForm(
                work.data(), [&](int i) { return other[i]; },
                [&](int i, double v) { alone[i] = v; });
            EXPECT_EQ(pairFirst, scaled);
            EXPECT_EQ(pairSecond, alone);
        }
}

TEST_P(BandFactorSolves, TwoRowsAStepAndTwoSolvesSideBySideKeepTheBitsOfEachSolve)
{
    // Both ask and answer in SolveStreamed's order and give Solve's bits; side by side,
    // each right-hand side keeps its own bits whatever the other holds (one that is not
    // finite in a row leaves the other as it is).
    const FactorCase c = GetParam();
    const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, 13u + c.dim);
    std::vector<double> first(c.dim), second(c.dim), poisoned(c.dim);
    for (int i = 0; i < c.dim; ++i)
    {
        first[i] = std::cos(2.0 + 3.0 * i);
        second[i] = 1e3 * std::sin(1.0 + i);
        poisoned[i] = i == c.dim / 2 ? std::nan("") : second[i];
    }
    for (const CBandFactor::Order order : kOrders)
        for (bool unitDiagonal : {false, true})
        {
            CBandFactor f;
            ASSERT_TRUE(f.Factorise(m, -1.0, unitDiagonal, order));
            auto solved = [&f](std::vector<double> b)
            {
                f.Solve(b);
                return b;
            };
            // SolveStreamed's order of asking and answering.
            std::vector<double> work(2 * static_cast<std::size_t>(c.dim));
            const StreamedRun streamed = RecordStreamed(first, [&](auto in, auto out)
                                                        { f.SolveStreamed(work.data(), in, out); });
            const std::vector<int>& answered = streamed.answered;

            const StreamedRun rows = RecordStreamed(
                first, [&](auto in, auto out) { f.SolveStreamedTwoRows(work.data(), in, out); });
            EXPECT_EQ(rows.asked, streamed.asked);
            EXPECT_EQ(rows.answered, answered);
            EXPECT_EQ(rows.got, solved(first));

            for (const std::vector<double>* other : {&second, &poisoned})
            {
                std::vector<int> pairsAnswered;
                std::vector<double> gotFirst(c.dim, std::nan("")), gotOther(c.dim, 0.0);
                f.SolveStreamedTwice(
                    work.data(),
                    [&](int i) {
                        return DoublePair{first[i], (*other)[i]};
                    },
                    [&](int i, DoublePair v)
                    {
                        pairsAnswered.push_back(i);
                        gotFirst[i] = v[0];
                        gotOther[i] = v[1];
                    });
                EXPECT_EQ(pairsAnswered, answered);
                EXPECT_EQ(gotFirst, solved(first));
                const std::vector<double> expected = solved(*other);
                for (int i = 0; i < c.dim; ++i)
                    if (std::isnan(expected[i]))
                        EXPECT_TRUE(std::isnan(gotOther[i])) << i;
                    else
                        EXPECT_EQ(gotOther[i], expected[i]) << i;
            }
        }
}

TEST_P(BandFactorSolves, StreamedPairsCarryTheCallersRunningValuesThroughBothSweeps)
{
    // The running values reach every call of both sweeps as one set (each call sees what
    // the calls before it left) and come back as the last call left them; with both rows
    // of each node answered as well, the answers are the whole solve's to the bit.
    struct Running
    {
        int asked = 0, answered = 0;
        double lastAnswer = 0.0;
        std::vector<int> seen; // the count of calls before each, in order
    };
    const FactorCase c = GetParam();
    if (c.dim % 2 != 0) GTEST_SKIP() << "rows that do not come in pairs";
    const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, 11u + c.dim);
    const int nodes = c.dim / 2;
    for (const CBandFactor::Order order : kOrders)
    {
        CBandFactor f;
        ASSERT_TRUE(f.Factorise(m, -1.0, true, order));
        const auto [b, whole] = PairedRightHandSide(f, c.dim);
        std::vector<double> work(c.dim), first(nodes, std::nan("")), second(nodes, std::nan(""));
        auto ask = [&](int k, Running& r)
        {
            r.seen.push_back(r.asked + r.answered);
            ++r.asked;
            return b[2 * k];
        };
        auto answerInto = [](std::vector<double>& u1, std::vector<double>& u2)
        {
            return [&u1, &u2](int k, double u, double v, Running& r)
            {
                r.seen.push_back(r.asked + r.answered);
                ++r.answered;
                r.lastAnswer = u;
                u1[k] = u;
                u2[k] = v;
            };
        };
        const Running start{};
        const Running run =
            f.SolveStreamedPairs(work.data(), start, ask, answerInto(first, second));
        EXPECT_EQ(start.asked + start.answered, 0) << "the caller's own set is left as it was";
        EXPECT_EQ(run.asked, nodes);
        EXPECT_EQ(run.answered, nodes);
        std::vector<int> calls(run.asked + run.answered);
        std::iota(calls.begin(), calls.end(), 0);
        EXPECT_EQ(run.seen, calls);
        const int lastNode = f.FromTheBottom() ? nodes - 1 : 0;
        EXPECT_EQ(run.lastAnswer, whole[2 * lastNode]);
        for (int k = 0; k < nodes; ++k)
        {
            EXPECT_EQ(first[k], whole[2 * k]) << k;
            EXPECT_EQ(second[k], whole[2 * k + 1]) << k;
        }

        // The sweeps taken apart, where they go in pairs: the same calls in the same order,
        // the running values carried from the one to the other, the same bits.
        if (!f.SweepsInPairs()) continue;
        std::vector<double> apartFirst(nodes, std::nan("")), apartSecond(nodes, std::nan(""));
        std::fill(work.begin(), work.end(), std::nan(""));
        Running running{};
        f.ForwardPairs(work.data(), running, ask);
        EXPECT_EQ(running.asked, nodes);
        EXPECT_EQ(running.answered, 0);
        const Running apart =
            f.BackwardPairs(work.data(), running, answerInto(apartFirst, apartSecond));
        EXPECT_EQ(apart.seen, run.seen);
        EXPECT_EQ(apart.lastAnswer, run.lastAnswer);
        EXPECT_EQ(apartFirst, first);
        EXPECT_EQ(apartSecond, second);
    }
}

TEST_P(BandFactorSolves, StreamedPairsGiveTheBitsOfTheSolveWithZeroSecondRows)
{
    // A node's first row holds its right-hand side, its second a zero: each node is asked
    // once, its answer is the whole solve's entry of its first row to the bit, given in
    // the order the backward sweep settles the rows (a matrix that does not come in pairs
    // of a half-width three band takes the row-by-row sweeps).
    const FactorCase c = GetParam();
    const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, 7u + c.dim);
    const int nodes = (c.dim + 1) / 2;
    for (const CBandFactor::Order order : kOrders)
        for (bool unitDiagonal : {false, true})
        {
            CBandFactor f;
            ASSERT_TRUE(f.Factorise(m, -1.0, unitDiagonal, order));
            const auto [b, whole] = PairedRightHandSide(f, c.dim);
            std::vector<double> work(c.dim), got(nodes, std::nan("")), expected(nodes);
            for (int k = 0; k < nodes; ++k)
                expected[k] = whole[2 * k];
            std::vector<int> asked, answered;
            f.SolveStreamedPairs(
                work.data(),
                [&](int k)
                {
                    asked.push_back(k);
                    return b[2 * k];
                },
                [&](int k, double v)
                {
                    answered.push_back(k);
                    got[k] = v;
                });
            std::vector<int> down(nodes), up(nodes);
            for (int k = 0; k < nodes; ++k)
            {
                down[k] = k;
                up[k] = nodes - 1 - k;
            }
            // Row by row, the whole right-hand side is asked first.
            if (c.p == 3 && !c.lu && c.dim % 2 == 0)
                EXPECT_EQ(asked, f.FromTheBottom() ? up : down);
            std::sort(asked.begin(), asked.end());
            EXPECT_EQ(asked, down);
            EXPECT_EQ(answered, f.FromTheBottom() ? down : up);
            EXPECT_EQ(got, expected);
        }
}

// Hager's 1-norm estimate with Higham's extra vector written plainly, vector by vector:
// the reference the engine's estimate must give to the bit (the refinement steps and the
// refusal of a run read it).
double PlainConditionEstimate(const CBandMatrix& m, const CBandFactor& f)
{
    const int n = m.Dim();
    const int p = m.HalfWidth();
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i)
    {
        const double d = m.At(i, i);
        s[i] = d > 0.0 && std::isfinite(d) ? 1.0 / std::sqrt(d) : 1.0;
    }
    std::vector<double> sum(n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= std::min(p, i); ++k)
        {
            const double v = std::fabs(m.At(i, i - k)) * s[i] * s[i - k];
            sum[i] += v;
            if (k > 0) sum[i - k] += v;
        }
    const double norm = *std::max_element(sum.begin(), sum.end());
    // S⁻¹·M⁻¹·S⁻¹·x, or where f holds the factors of S·M·S itself, its solve of that form.
    std::vector<double> work(n);
    auto solve = [&](std::vector<double>& x)
    {
        if (f.SolvesUnitDiagonalForm())
        {
            const std::vector<double> b = x;
            f.SolveUnitDiagonalForm(
                work.data(), [&](int i) { return b[i]; }, [&](int i, double v) { x[i] = v; });
            return;
        }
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
    std::vector<double> x(n, 1.0 / n), y = x, z(n);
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
    for (int i = 0; i < n; ++i)
        y[i] =
            (i % 2 ? -1.0 : 1.0) * (1.0 + static_cast<double>(i) * (n > 1 ? 1.0 / (n - 1) : 0.0));
    solve(y);
    estimate = std::max(estimate, 2.0 * norm1(y) / (3.0 * n));
    return norm * estimate;
}

TEST_P(BandFactorSolves, ConditionEstimateIsThePlainMethodsToTheBit)
{
    // Both orders, with and without the factor's own scaling; the indefinite cases have
    // diagonal entries that are not positive (left unscaled) and take the LU fall-back.
    // Each also on a buffer kept from one estimate to the next, as a solver keeps it: its
    // leftovers those of earlier estimates (at first of a larger matrix, not finite), the
    // same bits on the same memory.
    const FactorCase c = GetParam();
    std::vector<double> kept(5 * static_cast<std::size_t>(c.dim) + 7,
                             std::numeric_limits<double>::quiet_NaN());
    const double* memory = kept.data();
    for (unsigned seed : {7u, 8u, 9u})
    {
        const CBandMatrix m = RandomBand(c.dim, c.p, c.shift, seed + c.dim);
        for (const CBandFactor::Order order : kOrders)
            for (bool unitDiagonal : {false, true})
            {
                CBandFactor f;
                ASSERT_TRUE(f.Factorise(m, -1.0, unitDiagonal, order));
                const double expected = PlainConditionEstimate(m, f);
                ASSERT_GT(expected, 0.0);
                std::ostringstream what;
                what << seed << (unitDiagonal ? " unit diagonal" : "")
                     << (order == CBandFactor::Order::FromTheTop ? " from the top"
                                                                 : " from the bottom");
                EXPECT_EQ(EstimateScaledCondition(m, f), expected) << what.str();
                EXPECT_EQ(EstimateScaledCondition(m, f, kept), expected) << what.str() << " kept";
                EXPECT_EQ(kept.data(), memory) << what.str() << ": new memory taken";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BandFactorSolves,
                         ::testing::Values(FactorCase{"Tridiagonal", 40, 1, 4.0, false},
                                           FactorCase{"HalfWidthThree", 60, 3, 8.0, false},
                                           FactorCase{"HalfWidthTwo", 50, 2, 6.0, false},
                                           FactorCase{"OneByOne", 1, 3, 2.0, false},
                                           FactorCase{"HalfWidthThreeFourRows", 4, 3, 8.0, false},
                                           FactorCase{"HalfWidthThreeFiveRows", 5, 3, 8.0, false},
                                           FactorCase{"HalfWidthThreeSixRows", 6, 3, 8.0, false},
                                           FactorCase{"HalfWidthThreeSevenRows", 7, 3, 8.0, false},
                                           FactorCase{"HalfWidthThreeOddRows", 61, 3, 8.0, false},
                                           FactorCase{"IndefiniteTridiagonal", 40, 1, -0.3, true},
                                           FactorCase{"IndefiniteBand", 60, 3, 0.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BandFactor, ZeroPivotFallsBackToRowInterchanges)
{
    // [[0, 1], [1, 0]]: no pivot for L·D·Lᵀ, regular with a row interchange.
    CBandMatrix m(2, 1);
    m.Add(1, 0, 1.0);
    CBandFactor f;
    ASSERT_TRUE(f.Factorise(m));
    EXPECT_TRUE(f.UsedLU());
    std::vector<double> x{3.0, 5.0};
    f.Solve(x);
    EXPECT_DOUBLE_EQ(x[0], 5.0);
    EXPECT_DOUBLE_EQ(x[1], 3.0);
}

// A factorisation started again part way holds the decision, the pivots and the solutions
// of the whole one to the bit.
void ExpectTheWholeFactorisation(const CBandFactor& part, const CBandFactor& whole)
{
    EXPECT_EQ(part.Singular(), whole.Singular());
    EXPECT_EQ(part.UsedLU(), whole.UsedLU());
    EXPECT_EQ(part.SmallestPivot(), whole.SmallestPivot());
    EXPECT_EQ(part.LargestPivot(), whole.LargestPivot());
    if (whole.Singular()) return;
    std::vector<double> x(whole.Dim()), y(whole.Dim());
    for (int i = 0; i < whole.Dim(); ++i)
        x[i] = y[i] = std::cos(0.3 * i);
    whole.Solve(x);
    part.Solve(y);
    EXPECT_EQ(x, y);
}

// A factorisation started again part way down, after rows from there on changed, holds
// the bits and the decision of a whole one; where the rows above changed too, or the
// factor it starts from is not a regular L·D·Lᵀ, it is a whole one.
TEST(BandFactor, AFactorisationFromARowOnIsTheWholeOne)
{
    struct Case
    {
        const char* name;
        double shiftBefore, shiftAfter; // spectra of the matrix before and after the change
        int firstRow;
        bool unitDiagonal;
    };
    for (const Case& c : {Case{"positive definite, changed low down", 8.0, 8.0, 150, true},
                          Case{"changed from the first row", 8.0, 8.0, 0, true},
                          Case{"changed in the last row", 8.0, 8.0, 199, false},
                          Case{"the change makes it singular", 8.0, 0.0, 100, true},
                          Case{"the change needs row interchanges", 8.0, -0.5, 60, true},
                          Case{"started from an LU factorisation", -0.5, 8.0, 60, true}})
    {
        SCOPED_TRACE(c.name);
        CBandMatrix before = RandomBand(200, 3, c.shiftBefore, 11u);
        CBandMatrix after = before;
        const CBandMatrix tail = RandomBand(200, 3, c.shiftAfter, 12u);
        for (int i = c.firstRow; i < 200; ++i)
            for (int k = 0; k <= 3; ++k)
                after.Row(i)[k] = tail.Row(i)[k];
        if (c.shiftAfter == 0.0)
        {
            // A zero row and column: exactly singular.
            for (int k = 0; k <= 3; ++k)
                after.Row(120)[k] = after.Row(120 + k)[k] = 0.0;
        }
        CBandFactor whole, part;
        const bool regular = whole.Factorise(after, -1.0, c.unitDiagonal);
        part.Factorise(before, -1.0, c.unitDiagonal);
        EXPECT_EQ(part.Refactorise(after, c.firstRow, -1.0, c.unitDiagonal), regular);
        ExpectTheWholeFactorisation(part, whole);
    }
}

// Eliminated from the bottom, a change in the upper rows leaves the factors of the rows
// below it as they are: only the rows from the lowest changed one up are factorised
// again, with the bits and the decision of a whole factorisation in that order; where
// the factor it starts from is no regular L·D·Lᵀ, it is a whole one.
TEST(BandFactor, FromTheBottomAChangeAboveKeepsTheRowsBelow)
{
    struct Case
    {
        const char* name;
        double shiftBefore, shiftAfter;
        int firstRow, lastRow; // the rows that change
        bool unitDiagonal;
        long rowsAgain; // rows factorised again (-1: a whole factorisation, 200)
    };
    for (const Case& c : {Case{"changed near the top", 8.0, 8.0, 0, 40, true, 41},
                          Case{"changed in the middle only", 8.0, 8.0, 90, 110, false, 111},
                          Case{"changed in the first row", 8.0, 8.0, 0, 0, true, 1},
                          Case{"changed down to the last row", 8.0, 8.0, 150, 199, true, 200},
                          Case{"nothing changed", 8.0, 8.0, 10, 9, true, 0},
                          Case{"the change makes it singular", 8.0, 0.0, 0, 60, true, -1},
                          Case{"the change needs row interchanges", 8.0, -0.5, 0, 60, true, -1},
                          Case{"started from an LU factorisation", -0.5, 8.0, 0, 60, true, 200}})
    {
        SCOPED_TRACE(c.name);
        const CBandMatrix before = RandomBand(200, 3, c.shiftBefore, 11u);
        CBandMatrix after = before;
        const CBandMatrix head = RandomBand(200, 3, c.shiftAfter, 12u);
        // Rows firstRow .. lastRow of the lower band hold their entries left of the
        // diagonal; the entries right of it sit in the rows below, changed with them.
        for (int i = c.firstRow; i <= c.lastRow; ++i)
            for (int k = 0; k <= 3 && i - k >= 0; ++k)
                after.Row(i)[k] = head.Row(i)[k];
        if (c.shiftAfter == 0.0)
            for (int k = 0; k <= 3; ++k)
                after.Row(30)[k] = after.Row(30 + k)[k] = 0.0; // a zero row and column
        CBandFactor whole, part;
        const auto bottom = CBandFactor::Order::FromTheBottom;
        const bool regular = whole.Factorise(after, -1.0, c.unitDiagonal, bottom);
        part.Factorise(before, -1.0, c.unitDiagonal, bottom);
        const long rowsBefore = part.RowsFactorised();
        EXPECT_EQ(part.Refactorise(after, c.firstRow, c.lastRow, -1.0, c.unitDiagonal), regular);
        if (c.rowsAgain >= 0) EXPECT_EQ(part.RowsFactorised() - rowsBefore, c.rowsAgain);
        ExpectTheWholeFactorisation(part, whole);
    }
}

// The rotation block's shortcut: where the dominance test says regular, the factorisation
// agrees (with positive pivots); the cases it leaves to the factorisation include every
// singular one.
// A rotation block built as a pile's: diagonal 2a(i-1) + 2a(i) (+ a rotational restraint
// at the head), off-diagonal a(i-1), from element terms a(i).
CBandMatrix PileRotationBlock(const std::vector<double>& a, double restraint = 0.0)
{
    const int n = static_cast<int>(a.size()) + 1;
    CBandMatrix m(n, 1);
    for (int i = 0; i + 1 < n; ++i)
    {
        m.Add(i, i, 2.0 * a[i]);
        m.Add(i + 1, i + 1, 2.0 * a[i]);
        m.Add(i + 1, i, a[i]);
    }
    m.Add(0, 0, restraint);
    return m;
}

TEST(BandFactor, TheDominanceTestNeverCallsASingularTridiagonalRegular)
{
    const auto block = PileRotationBlock;
    struct Case
    {
        const char* name;
        std::vector<double> a;
        double restraint;
        bool sure;
        bool regular;
    };
    const double eps = std::numeric_limits<double>::epsilon();
    const Case cases[] = {
        {"uniform", std::vector<double>(50, 1e5), 0.0, true, true},
        {"a fixed head", std::vector<double>(50, 1e5), 1e15, true, true},
        {"one soft element", {1e5, 1e5, 1e-6, 1e5}, 0.0, true, true},
        // A tiny element only parts the pile in two: both pieces stay regular.
        {"one element near the threshold", {1.0, 1.0, 4.0 * 5.0 * eps, 1.0}, 0.0, true, true},
        // A restraint that dwarfs the element: within four times the rule's threshold
        // the factorisation decides, and beyond it the rule calls the block singular.
        {"a restraint near the threshold", {1.0}, 1.0 / (4.0 * eps), false, true},
        {"a restraint beyond the threshold", {1.0}, 10.0 / eps, false, false},
        {"an element of no stiffness parts it too", {1e5, 0.0, 1e5}, 0.0, true, true},
        {"no elements at all", {0.0, 0.0}, 0.0, false, false},
        {"a negative element", {1e5, -1e5, 1e5}, 0.0, false, true},
        {"a value that is not finite", {1e5, std::nan(""), 1e5}, 0.0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBandMatrix m = block(c.a, c.restraint);
        CBandFactor f;
        EXPECT_EQ(TridiagonalSurelyRegular(m), c.sure);
        EXPECT_EQ(f.Factorise(m), c.regular);
    }
    // Random piles whose element stiffness spans up to 18 decades: never a "sure" block
    // that the factorisation refuses or factorises with a row interchange.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> decades(-18.0, 0.0);
    std::uniform_int_distribution<int> length(1, 300);
    int sure = 0;
    for (int trial = 0; trial < 400; ++trial)
    {
        std::vector<double> a(length(gen));
        const double spread = decades(gen);
        std::uniform_real_distribution<double> exponent(spread, 0.0);
        for (double& v : a)
            v = 1e6 * std::pow(10.0, exponent(gen));
        const CBandMatrix m = block(a, trial % 3 == 0 ? 1e12 : 0.0);
        if (!TridiagonalSurelyRegular(m)) continue;
        ++sure;
        CBandFactor f;
        ASSERT_TRUE(f.Factorise(m)) << "trial " << trial;
        EXPECT_FALSE(f.UsedLU()) << "trial " << trial;
    }
    EXPECT_GT(sure, 100); // the shortcut is taken on most piles
}

// The dominance test kept across rebuilds of a pile's upper rows answers as the test of
// the whole block does, whatever the new rows hold.
TEST(BandFactor, TheDominanceTestOfRebuiltUpperRowsIsTheWholeTest)
{
    const auto block = [](const std::vector<double>& a) { return PileRotationBlock(a); };
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> exponent(-17.0, 0.0);
    std::uniform_int_distribution<int> length(1, 120);
    std::uniform_int_distribution<int> kind(0, 39);
    int agreedSure = 0, agreedNot = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        std::vector<double> a(length(gen));
        for (double& v : a)
            v = 1e6 * std::pow(10.0, exponent(gen) / 4.0);
        CDominanceTest test;
        ASSERT_EQ(test.Whole(block(a)), TridiagonalSurelyRegular(block(a)));
        for (int rebuild = 0; rebuild < 6; ++rebuild)
        {
            // Elements 0 .. last written again: softer, stiffer, tiny, zero, negative or
            // not a number.
            std::uniform_int_distribution<int> upTo(0, static_cast<int>(a.size()) - 1);
            const int last = upTo(gen);
            for (int k = 0; k <= last; ++k)
            {
                const int what = kind(gen);
                a[k] = what == 0   ? 0.0
                       : what == 1 ? -a[k]
                       : what == 2 ? std::nan("")
                       : what == 3
                           ? 1e-30
                           : (a[k] > 0.0 ? a[k] : 1e5) * std::pow(10.0, exponent(gen) / 8.0);
            }
            const CBandMatrix m = block(a);
            const bool whole = TridiagonalSurelyRegular(m);
            // Rows of nodes 0 .. last + 1 changed.
            ASSERT_EQ(test.UpperRows(m, last + 1), whole) << "trial " << trial;
            (whole ? agreedSure : agreedNot) += 1;
        }
    }
    EXPECT_GT(agreedSure, 100);
    EXPECT_GT(agreedNot, 100);
}

TEST(BandFactor, SingularAndNonFiniteMatricesAreRefused)
{
    CBandFactor f;
    EXPECT_FALSE(f.Factorise(CBandMatrix(1, 1))); // the zero matrix
    EXPECT_FALSE(f.Factorise(CBandMatrix(0, 1)));
    // A path graph's Laplacian: rank n - 1, positive semi-definite.
    CBandMatrix lap(30, 1);
    for (int i = 0; i + 1 < 30; ++i)
    {
        lap.Add(i, i, 1.0);
        lap.Add(i + 1, i + 1, 1.0);
        lap.Add(i + 1, i, -1.0);
    }
    EXPECT_FALSE(f.Factorise(lap));
    EXPECT_TRUE(f.Singular());
    // The same with one grounded end is regular.
    lap.Add(29, 29, 1e-3);
    EXPECT_TRUE(f.Factorise(lap));
    CBandMatrix bad(3, 1);
    bad.Add(0, 0, 1.0);
    bad.Add(1, 1, std::nan(""));
    bad.Add(2, 2, 1.0);
    EXPECT_FALSE(f.Factorise(bad));
}

// ---- Whole runs, band against dense ----------------------------------------------------

PileProblem Pile(double length, int nodes, double eiKNm2, double ks, double ultimate = 1e30)
{
    PileProblem p;
    for (int i = 0; i < nodes; ++i)
        p.levels.push_back(-length * i / (nodes - 1));
    CalcElementLengths(p.levels, p.elementLength, p.tributaryLength);
    p.widths.assign(nodes, 1.0);
    p.bendingStiffness.assign(nodes, eiKNm2 * 1000.0);
    p.soilStiffness.resize(nodes);
    p.curveForce.resize(nodes);
    for (int i = 0; i < nodes; ++i)
    {
        p.soilStiffness[i] = ks * p.tributaryLength[i];
        p.curveForce[i] = ultimate * p.tributaryLength[i];
    }
    return p;
}

struct Trace
{
    std::vector<SolverStatus> status;
    std::vector<IterationLine> lines;
    std::vector<std::vector<double>> results; // per increment, every output in order
};

Trace RunWith(PileProblem p, SolverKind kind)
{
    p.solver = kind;
    CPileSolver s(p);
    Trace t;
    s.BuildPileStiffness(false);
    t.status.push_back(s.Status());
    if (!s.Status().Regular()) return t;
    s.BuildTotalStiffness();
    t.status.push_back(s.Status());
    if (!s.Status().Regular()) return t;
    for (int k = 1; k <= p.increments; ++k)
    {
        s.BuildIncrementLoads(k);
        s.IterateIncrement([&](const IterationLine& l) { t.lines.push_back(l); });
        t.status.push_back(s.Status());
        if (!s.Status().Regular()) break;
        s.AccumulateIncrementResults();
        std::vector<double> all;
        for (const auto* v :
             {&s.Deflection(), &s.Rotation(), &s.Moment(), &s.Shear(), &s.Pressure(),
              &s.RestraintForce(), &s.RestraintMoment(), &s.SoilForceTotal()})
            all.insert(all.end(), v->begin(), v->end());
        for (int st : s.State())
            all.push_back(st);
        t.results.push_back(std::move(all));
    }
    return t;
}

void ExpectSameRun(const Trace& band, const Trace& dense, double tolerance)
{
    ASSERT_EQ(band.status, dense.status);
    ASSERT_EQ(band.lines.size(), dense.lines.size());
    for (std::size_t i = 0; i < band.lines.size(); ++i)
    {
        EXPECT_EQ(band.lines[i].iteration, dense.lines[i].iteration);
        EXPECT_EQ(band.lines[i].node, dense.lines[i].node);
        EXPECT_NEAR(band.lines[i].largestDeflection, dense.lines[i].largestDeflection,
                    tolerance * std::abs(dense.lines[i].largestDeflection));
    }
    ASSERT_EQ(band.results.size(), dense.results.size());
    for (std::size_t k = 0; k < band.results.size(); ++k)
    {
        const std::vector<double>& b = band.results[k];
        const std::vector<double>& d = dense.results[k];
        ASSERT_EQ(b.size(), d.size());
        double scale = 0;
        for (double v : d)
            scale = std::max(scale, std::abs(v));
        for (std::size_t i = 0; i < b.size(); ++i)
            ASSERT_NEAR(b[i], d[i], tolerance * scale) << "increment " << k + 1 << " value " << i;
    }
}

struct RunCase
{
    const char* name;
    PileProblem (*make)();
};

PileProblem HeadForceAndMoment()
{
    PileProblem p = Pile(30, 121, 1e6, 1e4);
    p.loads = {{0, 100.0, 40.0}};
    p.increments = 3;
    return p;
}

PileProblem YieldingSoilRestraintsAndLoadsDownThePile()
{
    PileProblem p = Pile(30, 61, 1e6, 1e4, 60.0);
    p.loads = {{0, 300.0, 50.0}, {10, -40.0, 25.0}};
    p.restraints = {{0, 2000.0, 0.0}, {30, 0.0, 1e5}, {30, 10.0, 0.0}};
    p.increments = 4;
    p.limits.maxIterations = 400;
    p.curvesActive = false;
    return p;
}

PileProblem StickUpAboveTheSoil()
{
    // Ten metres of free pile above the first soil node: the head rows hold no spring.
    PileProblem p = Pile(25, 51, 2e5, 8e3, 200.0);
    for (int i = 0; i < 20; ++i)
        p.soilStiffness[i] = 0.0;
    p.firstSoilNode = 21;
    p.loads = {{0, 150.0, 0.0}};
    p.increments = 5;
    p.limits.maxIterations = 300;
    return p;
}

PileProblem FixedHeadImposedSoilDisplacement()
{
    PileProblem p = Pile(20, 41, 5e5, 2e4, 500.0);
    p.restraints = {{0, 1e7, 1e9}};
    p.soilDisplacement.assign(41, 0.0);
    for (int i = 0; i < 20; ++i)
        p.soilDisplacement[i] = 0.05 * (20 - i) / 20.0;
    p.incrementType = IncrementType::LoadAndDisplacement;
    p.loads = {{0, 20.0, 0.0}};
    p.increments = 3;
    return p;
}

PileProblem SpecifiedCurves()
{
    PileProblem p = Pile(15, 31, 3e5, 0.0);
    p.curvesActive = true;
    p.curveCounts.assign(31, 4);
    p.curveDisp.assign(6 * 31, 0.0);
    p.curvePressure.assign(6 * 31, 0.0);
    for (int i = 0; i < 31; ++i)
    {
        const double depth = 15.0 * i / 30.0;
        const double y[4] = {0.0, 0.005, 0.02, 0.1};
        const double pr[4] = {0.0, 20 + 10 * depth, 40 + 20 * depth, 45 + 22 * depth};
        for (int j = 0; j < 4; ++j)
        {
            p.curveDisp[6 * i + j] = y[j];
            p.curvePressure[6 * i + j] = pr[j];
        }
        p.soilStiffness[i] = (20 + 10 * depth) / 0.005 * p.tributaryLength[i];
    }
    p.loads = {{0, 120.0, 30.0}};
    p.increments = 4;
    p.limits.maxIterations = 300;
    return p;
}

PileProblem MomentCurvatureLaw()
{
    PileProblem p = Pile(20, 41, 1e6, 1e4, 80.0);
    p.loads = {{0, 400.0, 100.0}};
    p.increments = 4;
    p.limits.maxIterations = 300;
    // Bilinear: 1e9 N·m² up to 300 kN·m, a fifth of it beyond; the lower half of the pile
    // has a constant EI.
    p.laws.emplace_back(std::vector<double>{0.0, 3e-4, 0.1},
                        std::vector<double>{0.0, 3e5, 3e5 + 2e8 * (0.1 - 3e-4)});
    p.momentCurvature.assign(41, 0);
    for (int i = 0; i < 20; ++i)
        p.momentCurvature[i] = 1;
    return p;
}

PileProblem MomentCurvatureLawFixedHead()
{
    // The head's rotational restraint turns the iterate's rotations into a moment that
    // the table is read at; a lateral restraint down the pile adds no rotation.
    PileProblem p = MomentCurvatureLaw();
    p.restraints = {{0, 0.0, 2e5}, {12, 50.0, 0.0}};
    return p;
}

PileProblem NearlyRigidLongElements()
{
    // Few long, very stiff elements: the rotation entries dwarf the deflection ones.
    PileProblem p = Pile(12, 5, 1e9, 1e4);
    p.loads = {{0, 100.0, -20.0}};
    p.increments = 2;
    return p;
}

class BandAgainstDense : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(BandAgainstDense, SameRunToRoundOff)
{
    const PileProblem p = GetParam().make();
    const Trace band = RunWith(p, SolverKind::Band);
    const Trace dense = RunWith(p, SolverKind::Dense);
    ASSERT_FALSE(dense.results.empty());
    ExpectSameRun(band, dense, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BandAgainstDense,
    ::testing::Values(RunCase{"HeadForceAndMoment", HeadForceAndMoment},
                      RunCase{"YieldingSoilRestraintsAndLoadsDownThePile",
                              YieldingSoilRestraintsAndLoadsDownThePile},
                      RunCase{"StickUpAboveTheSoil", StickUpAboveTheSoil},
                      RunCase{"FixedHeadImposedSoilDisplacement", FixedHeadImposedSoilDisplacement},
                      RunCase{"SpecifiedCurves", SpecifiedCurves},
                      RunCase{"MomentCurvatureLaw", MomentCurvatureLaw},
                      RunCase{"MomentCurvatureLawFixedHead", MomentCurvatureLawFixedHead},
                      RunCase{"NearlyRigidLongElements", NearlyRigidLongElements}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BandAgainstDense, MatricesOfTheBuildAgree)
{
    PileProblem p = Pile(10, 21, 4e5, 3e3);
    p.restraints = {{0, 500.0, 2e4}, {12, 0.0, 300.0}};
    p.solver = SolverKind::Band;
    CPileSolver band(p);
    p.solver = SolverKind::Dense;
    CPileSolver dense(p);
    for (CPileSolver* s : {&band, &dense})
    {
        s->BuildPileStiffness(false);
        s->BuildTotalStiffness();
        ASSERT_TRUE(s->Status().Regular());
    }
    auto same = [](const Eigen::MatrixXd& a, const Eigen::MatrixXd& b)
    { return (a - b).cwiseAbs().maxCoeff() <= 1e-10 * b.cwiseAbs().maxCoeff(); };
    EXPECT_TRUE(same(band.PileStiffness(), dense.PileStiffness()));
    EXPECT_TRUE(same(band.TotalInverse(), dense.TotalInverse()));
    EXPECT_TRUE(same(band.RotationInverse(), dense.RotationInverse()));
    EXPECT_TRUE(same(band.Coupling(), dense.Coupling()));
}

// ---- Singularity decisions -------------------------------------------------------------

struct SingularCase
{
    const char* name;
    PileProblem (*make)();
    int pileSingular;  // the first pile build (1 singular, 0 regular)
    int totalSingular; // the first total build (when the pile build is regular)
};

PileProblem OneNodeFree()
{
    PileProblem p = Pile(1, 2, 1e3, 0.0);
    p.levels = {0.0};
    p.elementLength = {0.0};
    p.tributaryLength = {0.0};
    return p;
}

PileProblem OneNodeRotationallyRestrained()
{
    PileProblem p = OneNodeFree();
    p.restraints = {{0, 0.0, 50.0}};
    return p;
}

PileProblem OneNodeFullyRestrained()
{
    PileProblem p = OneNodeFree();
    p.restraints = {{0, 10.0, 50.0}};
    return p;
}

PileProblem FreeWithoutSprings()
{
    return Pile(5, 6, 1e3, 0.0);
}

PileProblem RotationalRestraintOnly()
{
    // No lateral support at all: the pile translates freely.
    PileProblem p = Pile(5, 6, 1e3, 0.0);
    p.restraints = {{0, 0.0, 1e6}};
    return p;
}

PileProblem OneLateralSupport()
{
    // Pinned at the head only: the pile turns about it.
    PileProblem p = Pile(5, 6, 1e3, 0.0);
    p.restraints = {{0, 1e6, 0.0}};
    return p;
}

PileProblem TwoLateralSupports()
{
    PileProblem p = Pile(5, 6, 1e3, 0.0);
    p.restraints = {{0, 1e6, 0.0}, {5, 1.0, 0.0}};
    return p;
}

PileProblem SpringAtTheToeOnly()
{
    // One spring and a fixed head against rotation: regular.
    PileProblem p = Pile(30, 121, 1e6, 0.0);
    p.soilStiffness.back() = 1.0;
    p.restraints = {{0, 0.0, 1e9}};
    return p;
}

PileProblem WeightlessSprings()
{
    // Springs a hundred thousand billion times softer than the pile: singular both ways.
    PileProblem p = Pile(30, 121, 1e6, 1e-20);
    return p;
}

PileProblem LongPileOnOneHeadSpring()
{
    // Free to turn about its head: a mechanism that elimination down a long chain blurs.
    PileProblem p = Pile(30, 200, 1e6, 0.0);
    p.soilStiffness[0] = 1e4;
    return p;
}

PileProblem TwoPiecesOneUnsupported()
{
    // An element without bending stiffness splits the pile; the lower piece has springs
    // at one node only and can turn about it.
    PileProblem p = Pile(10, 41, 1e5, 1e3);
    p.bendingStiffness[20] = 0.0;
    for (int i = 21; i < 41; ++i)
        p.soilStiffness[i] = i == 30 ? 1e3 : 0.0;
    return p;
}

PileProblem WithoutBendingStiffness()
{
    PileProblem p = Pile(5, 6, 0.0, 1e3);
    return p;
}

PileProblem OneHingedElement()
{
    // One element without bending stiffness between stiff ones, in soil: regular.
    PileProblem p = Pile(10, 11, 1e5, 1e3);
    p.bendingStiffness[4] = 0.0;
    return p;
}

class SingularityDecisions : public ::testing::TestWithParam<SingularCase>
{
};

TEST_P(SingularityDecisions, BandDecidesAsTheFullPivotTest)
{
    const SingularCase c = GetParam();
    for (SolverKind kind : {SolverKind::Dense, SolverKind::Band})
    {
        SCOPED_TRACE(kind == SolverKind::Band ? "band" : "dense");
        PileProblem p = c.make();
        p.solver = kind;
        CPileSolver s(p);
        s.BuildPileStiffness(false);
        EXPECT_EQ(!s.Status().Regular(), c.pileSingular == 1);
        if (!s.Status().Regular()) continue;
        s.BuildTotalStiffness();
        EXPECT_EQ(!s.Status().Regular(), c.totalSingular == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SingularityDecisions,
    ::testing::Values(SingularCase{"OneNodeFree", OneNodeFree, 1, 0},
                      SingularCase{"OneNodeRotationallyRestrained", OneNodeRotationallyRestrained,
                                   0, 1},
                      SingularCase{"OneNodeFullyRestrained", OneNodeFullyRestrained, 0, 0},
                      SingularCase{"FreeWithoutSprings", FreeWithoutSprings, 0, 1},
                      SingularCase{"RotationalRestraintOnly", RotationalRestraintOnly, 0, 1},
                      SingularCase{"OneLateralSupport", OneLateralSupport, 0, 1},
                      SingularCase{"TwoLateralSupports", TwoLateralSupports, 0, 0},
                      SingularCase{"SpringAtTheToeOnly", SpringAtTheToeOnly, 0, 0},
                      SingularCase{"WeightlessSprings", WeightlessSprings, 0, 1},
                      SingularCase{"WithoutBendingStiffness", WithoutBendingStiffness, 1, 0},
                      SingularCase{"LongPileOnOneHeadSpring", LongPileOnOneHeadSpring, 0, 1},
                      SingularCase{"TwoPiecesOneUnsupported", TwoPiecesOneUnsupported, 0, 1},
                      SingularCase{"OneHingedElement", OneHingedElement, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingularityDecisions, SpringScaleSweepsDecideAlike)
{
    // From springs as stiff as the pile down to nothing, a decade at a time: the two
    // tests may part only at the decade next to where the dense one turns.
    struct Sweep
    {
        double length;
        int nodes;
        double ei;
        bool headFixedToeSpringOnly;
    };
    for (const Sweep& w :
         {Sweep{20, 81, 1e6, false}, Sweep{60, 21, 1e5, false}, Sweep{10, 400, 1e7, false},
          Sweep{20, 81, 1e6, true}, Sweep{5, 6, 1e3, true}})
    {
        std::vector<bool> dense, band;
        for (double scale = 1.0; scale > 1e-40; scale /= 10.0)
        {
            PileProblem p = Pile(w.length, w.nodes, w.ei, 1e4 * scale);
            if (w.headFixedToeSpringOnly)
            {
                std::fill(p.soilStiffness.begin(), p.soilStiffness.end() - 1, 0.0);
                p.restraints = {{0, 0.0, 1e9}};
            }
            for (SolverKind kind : {SolverKind::Dense, SolverKind::Band})
            {
                p.solver = kind;
                CPileSolver s(p);
                s.BuildPileStiffness(false);
                s.BuildTotalStiffness();
                (kind == SolverKind::Dense ? dense : band).push_back(s.Status().Regular());
            }
        }
        const auto turn = std::find(dense.begin(), dense.end(), false) - dense.begin();
        ASSERT_GT(turn, 0);
        ASSERT_LT(turn, static_cast<long>(dense.size()));
        for (std::size_t k = 0; k < dense.size(); ++k)
        {
            if (std::abs(static_cast<long>(k) - turn) > 1)
            {
                EXPECT_EQ(band[k], dense[k]) << w.nodes << " nodes, spring scale 1e-" << k;
            }
        }
    }
}

TEST(SingularityDecisions, SingularRebuildKeepsTheFactorsBothWays)
{
    for (SolverKind kind : {SolverKind::Dense, SolverKind::Band})
    {
        PileProblem p = Pile(4, 5, 1e6, 1e4);
        p.solver = kind;
        CPileSolver s(p);
        s.BuildPileStiffness(false);
        s.BuildTotalStiffness();
        const std::vector<double> before = s.ApplyTotalInverse(std::vector<double>(5, 1.0));
        const CPileSolver::Matrix rInv = s.RotationInverse();
        s.SetElementStiffness(std::vector<double>(5, 0.0));
        s.BuildPileStiffness(true);
        EXPECT_EQ(s.Status().kind, SolverStatus::Kind::Failed);
        EXPECT_TRUE(s.RotationInverse() == rInv);
        s.BuildTotalStiffness();
        EXPECT_TRUE(s.Status().Regular());
        EXPECT_EQ(s.ApplyTotalInverse(std::vector<double>(5, 1.0)), before);
    }
}

} // namespace

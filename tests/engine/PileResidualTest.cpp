// The refinement's residual b − K·x: against the same sum in quadruple precision, on piles
// whose element forces dwarf the residual (the unknowns near a solution, as in a
// refinement), across the blocks the residual is taken in; and the bits of its two forms.
#include "engine/PileResidual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Vexal::Engine;

namespace
{

// Quadruple precision: GCC's own type on x86, the long double of the 64-bit Arm ABI.
#if defined(__x86_64__) || defined(__i386__)
using Quad = __float128;
#else
using Quad = long double;
static_assert(std::numeric_limits<Quad>::digits >= 113,
              "the reference sum needs quadruple precision");
#endif

Quad Magnitude(Quad v)
{
    return v < 0 ? -v : v;
}

// A pile of `nodes` nodes: elements of uneven length and stiffness, springs that vary
// down the pile (a few nodes without any), and unknowns of a smooth bending shape with
// exact zeros and a −0 among them. b is K·x rounded, then nudged by a few parts in 1e15,
// so that the residual is tiny beside the element forces.
struct SpringPile
{
    std::vector<double> a, h, ku, kr, factors, b, x;
    ResidualPieces pieces;

    // Row r of b − K·x in quadruple precision from the pieces (3a/h and 6a/h² from a and h
    // themselves), and beside it the sum of the magnitudes of the row's terms and products.
    void Exact(std::vector<Quad>& r, std::vector<Quad>& size) const
    {
        const int n = pieces.nodes;
        r.assign(2 * n, 0);
        size.assign(2 * n, 0);
        for (int i = 0; i < n; ++i)
        {
            for (int row = 2 * i; row <= 2 * i + 1; ++row)
            {
                const Quad spring = row % 2 ? Quad(kr[i]) * x[row] : Quad(ku[i]) * x[row];
                r[row] = Quad(b[row]) - spring;
                size[row] = Magnitude(Quad(b[row])) + Magnitude(spring);
            }
        }
        for (int k = 0; k + 1 < n; ++k)
        {
            const Quad ui = x[2 * k], ti = x[2 * k + 1], uj = x[2 * k + 2], tj = x[2 * k + 3];
            const Quad ak = a[k], s = ak * 3 / Quad(h[k]), c = 2 * s / Quad(h[k]);
            const Quad shear = c * (ui - uj) + s * (ti + tj);
            const Quad top = s * (ui - uj) + ak * (2 * ti + tj);
            const Quad bottom = s * (ui - uj) + ak * (ti + 2 * tj);
            r[2 * k] -= shear;
            r[2 * k + 2] += shear;
            r[2 * k + 1] -= top;
            r[2 * k + 3] -= bottom;
            // The products' magnitudes: each factor's rounding acts on its product, which
            // may be far larger than the force the two products leave.
            const Quad bending = Magnitude(c * (ui - uj)) + Magnitude(s * (ti + tj));
            const Quad turning = Magnitude(s * (ui - uj));
            size[2 * k] += bending;
            size[2 * k + 2] += bending;
            size[2 * k + 1] += turning + Magnitude(ak * (2 * ti + tj));
            size[2 * k + 3] += turning + Magnitude(ak * (ti + 2 * tj));
        }
    }
};

SpringPile MakeSpringPile(int nodes, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SpringPile p;
    const int elements = nodes - 1;
    for (int k = 0; k < elements; ++k)
    {
        p.h.push_back((0.004 + 0.02 * unit(random)) * (k % 7 == 3 ? 3.0 : 1.0));
        p.a.push_back(2.0 * (1e5 + 1e6 * unit(random)) / p.h.back());
    }
    for (int i = 0; i < nodes; ++i)
    {
        p.ku.push_back(i % 11 == 5 ? 0.0 : 50.0 * (1.0 + unit(random)) * (i + 1));
        p.kr.push_back(i % 13 == 0 ? 1e4 * unit(random) : 0.0);
    }
    p.factors.resize(4 * static_cast<std::size_t>(std::max(elements, 0)));
    for (int k = 0; k < elements; ++k)
    {
        double shear[2], bend[2];
        ResidualElementFactors(p.a[k], p.h[k], shear, bend);
        p.factors[k] = shear[0];
        p.factors[elements + k] = shear[1];
        p.factors[2 * elements + k] = bend[0];
        p.factors[3 * elements + k] = bend[1];
    }
    double z = 0.0;
    for (int i = 0; i < nodes; ++i)
    {
        const double u = 1e-2 * std::exp(-z / 4.0) * std::cos(z / 3.0) + 1e-9 * unit(random);
        // The slope of the deflection, a little off: the element forces then nearly cancel
        // within each element as well, as a pile's do.
        const double theta = -1e-2 * std::exp(-z / 4.0) *
                             (std::cos(z / 3.0) / 4.0 + std::sin(z / 3.0) / 3.0) *
                             (1.0 + 1e-3 * unit(random));
        p.x.push_back(i % 17 == 8 ? 0.0 : u);
        p.x.push_back(i % 19 == 9 ? -0.0 : theta);
        if (i < elements) z += p.h[i];
    }
    p.pieces.nodes = nodes;
    p.pieces.elementA = p.a.data();
    p.pieces.shearHigh = p.factors.data();
    p.pieces.shearLow = p.factors.data() + elements;
    p.pieces.bendHigh = p.factors.data() + 2 * elements;
    p.pieces.bendLow = p.factors.data() + 3 * elements;
    p.pieces.lateral = p.ku.data();
    p.pieces.rotational = p.kr.data();
    // b = K·x, so that b − K·x is left with the nudge alone.
    p.b.assign(2 * static_cast<std::size_t>(nodes), 0.0);
    std::vector<Quad> r, size;
    p.Exact(r, size);
    for (int row = 0; row < 2 * nodes; ++row)
        p.b[row] = static_cast<double>(-r[row]) * (1.0 + 1e-15 * (unit(random) - 0.5));
    return p;
}

// Node counts around the blocks the residual takes (128 nodes) and the smallest piles.
const int kNodeCounts[] = {1, 2, 3, 127, 128, 129, 256, 300};

TEST(PileResidual, EachRowIsTheExactSumToWithinTheFactorsRounding)
{
    for (const ResidualForm form :
         {ResidualForm::Portable, ResidualForm::FourLanes, ResidualForm::Best})
        for (const int nodes : kNodeCounts)
            for (unsigned seed = 1; seed <= 3; ++seed)
            {
                const SpringPile p = MakeSpringPile(nodes, seed);
                std::vector<double> r(2 * static_cast<std::size_t>(nodes), 99.0);
                PileResidual(p.pieces, p.b.data(), p.x.data(), r.data(), form);
                std::vector<Quad> exact, size;
                p.Exact(exact, size);
                for (int row = 0; row < 2 * nodes; ++row)
                {
                    // The result's own rounding, and the factors' (64 bits each, a few
                    // units of the last) over the row's terms (about 1e-19 of them measured);
                    // a product or sum taken in double alone is off by about 1e-16 of them,
                    // as much as the cancellation leaves of the row.
                    const double bound = static_cast<double>(Magnitude(exact[row])) * 0x1p-52 +
                                         2e-18 * static_cast<double>(size[row]);
                    EXPECT_LE(std::fabs(static_cast<double>(Quad(r[row]) - exact[row])), bound)
                        << "nodes " << nodes << ", seed " << seed << ", row " << row << ", form "
                        << static_cast<int>(form);
                }
            }
}

TEST(PileResidual, EveryFormGivesTheSameBits)
{
    if (!FusedResidualAvailable()) GTEST_SKIP() << "no fused multiply-add on this processor";
    for (const int nodes : kNodeCounts)
    {
        SpringPile p = MakeSpringPile(nodes, 7);
        // Signed zeros, an unknown of every size, and an exact zero residual's row.
        for (std::size_t i = 0; i < p.x.size(); i += 5)
            p.x[i] *= i % 10 ? 1e-200 : 1e6;
        if (nodes > 2) p.b[3] = -0.0;
        std::vector<double> portable(2 * static_cast<std::size_t>(nodes));
        PileResidual(p.pieces, p.b.data(), p.x.data(), portable.data(), ResidualForm::Portable);
        // The four-lane form, and the eight-lane one where the processor has it.
        for (const ResidualForm form : {ResidualForm::FourLanes, ResidualForm::Best})
        {
            std::vector<double> r(portable.size());
            PileResidual(p.pieces, p.b.data(), p.x.data(), r.data(), form);
            EXPECT_EQ(0, std::memcmp(r.data(), portable.data(), r.size() * sizeof(double)))
                << "nodes " << nodes << ", form " << static_cast<int>(form);
        }
    }
}

} // namespace

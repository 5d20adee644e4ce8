// The soil update's correction: its short form (the force clamped to the curve's, less the
// force) against the masks it stands in for, bit for bit, wherever the iteration takes it
// (a curve's force above zero), at the values where the two could part: zeros of either
// sign, forces equal to a bound, subnormals, infinities and what is not a number.
#include "engine/SoilCorrection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
using namespace Vexal::Engine;

TEST(SoilCorrection, TheClampGivesTheBitsOfTheMasksForEveryForceAboveZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double curveForces[] = {tiny, 1e-300, 1.0, 2.5, 1e300, inf};
    const double forces[] = {0.0,  -0.0, tiny,  -tiny, 1e-300, -1e-300, 1.0,  -1.0, 2.5,
                             -2.5, 3.75, -3.75, 1e300, -1e300, inf,     -inf, nan,  -nan};
    for (double h : curveForces)
        for (double g : forces)
        {
            const double expected = _mm_cvtsd_f64(MaskedCorrection(_mm_set_sd(g), _mm_set_sd(h)));
            const double clamped = _mm_cvtsd_f64(ClampedCorrection(_mm_set_sd(g), _mm_set_sd(h)));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(clamped), std::bit_cast<std::uint64_t>(expected))
                << "force " << g << ", curve's force " << h << ": " << clamped << " against "
                << expected;
        }
}
#endif

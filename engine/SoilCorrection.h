#pragma once
// The correction of a node's soil update: what brings its soil force g back within its
// curve's force ±h. Two forms in the lanes of the vector registers, which give the same
// bits wherever both apply (the iteration takes the shorter where it can).

#if defined(__SSE2__)
#include <emmintrin.h>

namespace Vexal::Engine
{

// Lane by lane, the correction l that brings a node's soil force g back within its curve's
// force ±h (+0 within it), by masks.
__attribute__((always_inline)) inline __m128d MaskedCorrection(__m128d g, __m128d h)
{
    const __m128d minusH = _mm_xor_pd(h, _mm_set1_pd(-0.0));
    const __m128d over = _mm_cmpgt_pd(g, h);
    const __m128d under = _mm_andnot_pd(over, _mm_cmplt_pd(g, minusH));
    return _mm_or_pd(_mm_and_pd(over, _mm_sub_pd(h, g)), _mm_and_pd(under, _mm_sub_pd(minusH, g)));
}

// Lane by lane, a node's pressure error: the change of its correction from c to l, over the
// area a (+0 where the area or the change is zero). AnyArea false: the low lane alone (the
// high one's error is the change's), its area a number other than zero, and the error the
// quotient alone (the same but for the sign of a zero, which no use of the error tells); an
// unused lane's 0/0 raises no invalid operation then.
template <bool AnyArea = true>
__attribute__((always_inline)) inline __m128d PressureErrorLanes(__m128d l, __m128d c, __m128d a)
{
    const __m128d change = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(l, c));
    if constexpr (!AnyArea) return _mm_div_sd(change, a);
    const __m128d zero = _mm_setzero_pd();
    const __m128d hasArea = _mm_cmpneq_pd(a, zero);
    const __m128d quotient = _mm_div_pd(
        change, _mm_or_pd(_mm_and_pd(hasArea, a), _mm_andnot_pd(hasArea, _mm_set1_pd(1.0))));
    return _mm_and_pd(_mm_and_pd(hasArea, _mm_cmpneq_pd(change, zero)), quotient);
}

// The correction of MaskedCorrection in the low lane, for a curve's force h above zero: the
// force g clamped to ±h, less g. The same bits: within ±h the clamp is g or a bound equal
// to it (the same bits, h not being zero) and the difference +0; beyond, the nearer bound
// less g; a difference that is not a number (g not a number, or g and h the same
// infinity) taken as +0, as the masks take it. Six operations where the masks take nine,
// on the path of every node of the soil at every iteration.
__attribute__((always_inline)) inline __m128d ClampedCorrection(__m128d g, __m128d h)
{
    const __m128d minusH = _mm_xor_pd(h, _mm_set1_pd(-0.0));
    const __m128d l = _mm_sub_sd(_mm_min_sd(_mm_max_sd(g, minusH), h), g);
    return _mm_and_pd(l, _mm_cmpord_sd(l, l));
}

} // namespace Vexal::Engine
#endif

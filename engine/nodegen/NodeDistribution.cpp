// How many nodes each segment receives, and the spacing across each soil level.
//
// The finest segment sets a reference spacing; every other segment is balanced against
// it, then each soil run (fixed level, one or more soil levels, fixed level) is graded
// so that the two spacings around every soil level are equal. Nodes are added one at a
// time until all rules hold or the total passes the maximum number of nodes.

#include "engine/nodegen/NodeGenerator.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{

// Both the segment's count and the running total go up even when false is returned, so a caller
// that stops on false sees m_nNodeCount above the maximum.
bool CNodeGenerator::AddNode(CSegment& segment)
{
    ++segment.m_nNodes;
    ++m_nNodeCount;
    return m_nNodeCount <= m_limits.nMaxNodes;
}

bool CNodeGenerator::AddNode(int j)
{
    return AddNode(m_vSegments[j]);
}

// This is a pointer difference, so segment must be an element of m_vSegments itself and not a
// copy.
int CNodeGenerator::IndexOf(const CSegment& segment) const
{
    return static_cast<int>(&segment - m_vSegments.data());
}

// Index 0 is the starting choice whatever its type. With bTypedOnly, only fixed-soil and
// fixed-fixed segments can replace it, and only with a strictly smaller uniform spacing, so ties
// keep the earliest.
int CNodeGenerator::FindSmallestSpacingSegment(bool bTypedOnly) const
{
    int c = 0;
    for (int j = 0; j < static_cast<int>(m_vSegments.size()); ++j)
    {
        if (bTypedOnly && Type(j) != CSegment::FixedSoil && Type(j) != CSegment::FixedFixed)
            continue;
        if (B(j) < B(c)) c = j;
    }
    return c;
}

void CNodeGenerator::RecomputeAll()
{
    for (CSegment& sg : m_vSegments)
        sg.Recompute(m_limits.dRatio, Notifier());
}

// Growth is the length left after the end spacing, per node, relative to the graded spacing a.
// Example: a fixed-fixed segment with L = 10, a = 2 and n = 4 gives 8 / 8 = 1. Soil ends take off
// half a spacing, and a soil-soil segment also takes off half of the uniform spacing of the
// segment below.
void CNodeGenerator::RecordGrowth()
{
    for (size_t i = 0; i < m_vSegments.size(); ++i)
    {
        CSegment& sg = m_vSegments[i];
        const double n = sg.m_nNodes, a = sg.m_dGradedSpacing, Ls = sg.m_dLength;
        if (sg.m_nNodes < 1)
            sg.m_dGrowth = 1.0;
        else if (sg.m_nType == CSegment::FixedFixed)
            sg.m_dGrowth = (Ls - a) / (n * a);
        else if (sg.m_nType == CSegment::FixedSoil)
            sg.m_dGrowth = (Ls - a / 2) / (n * a);
        else
        {
            const double bPrev = i > 0 ? m_vSegments[i - 1].m_dUniformSpacing : 0.0;
            sg.m_dGrowth = (Ls - a / 2 - bPrev / 2) / (n * a);
        }
    }
}

bool CNodeGenerator::DistributeNodes()
{
    const double r = m_limits.dRatio;
    const int nMax = m_limits.nMaxNodes;
    // Clearing the segments leaves nothing for ComputeNodeLevels to emit. The analysis wording is
    // used only when the user's maximum was above the clamped maximum and the total passed the
    // clamped one.
    auto fail = [&]
    {
        m_vSegments.clear();
        // A user's maximum above what an analysis takes is not what stopped it: say so.
        return Fail(m_settings.nMaxNodes > nMax && m_nNodeCount > nMax
                        ? std::string(NodeGenText::TooManyNodesForAnalysis) + " More than " +
                              std::to_string(nMax) + " nodes are needed; " + LimitText(false) + "."
                        : std::string(NodeGenText::TooManyNodes));
    };
    // A ratio below 1 can never be met, and every restart must follow an added node; the
    // pass limit keeps a distribution from running on should that ever not hold.
    if (m_vSegments.empty() || !(r >= 1.0) || !std::isfinite(r) || nMax < 1) return fail();
    // Example: a maximum of 200 allows 2100 passes. Outer passes and balance restarts count
    // against the same limit.
    const long nPassLimit = 10L * nMax + 100;
    long nPasses = 0;

    // The base count is one node per fixed level plus the first node of each soil-soil segment.
    // Nodes added later are counted on top of it.
    m_nNodeCount = static_cast<int>(m_vSortedFixedLevels.size());
    for (const CSegment& sg : m_vSegments)
        if (sg.m_nType == CSegment::SoilSoil) ++m_nNodeCount;

    const int nSegs = static_cast<int>(m_vSegments.size());
    for (;;)
    {
        if (++nPasses > nPassLimit) return fail();
        for (CSegment& sg : m_vSegments)
        {
            sg.Recompute(r, Notifier());
            // The reversed flags are cleared on every pass, because GradeSegmentRun sets them
            // again only for the runs it grades reversed in the pass that succeeds.
            sg.m_bReversed = false;
        }
        int c = FindSmallestSpacingSegment(true);
        m_vSegments[c].m_dGradedSpacing = B(c);

        for (int k = 0; k < nSegs; ++k)
        {
            if (k == c || Type(k) == CSegment::SoilSoil) continue;
            // When balancing fails, the spacings are recomputed, the reference is chosen again and
            // the loop starts over, since k = -1 becomes 0 after the increment.
            if (!m_vSegments[c].BalanceWithNeighbour(m_vSegments[k], *this))
            {
                if (m_nNodeCount > nMax || ++nPasses > nPassLimit) return fail();
                RecomputeAll();
                c = FindSmallestSpacingSegment(true);
                k = -1;
            }
        }

        // The reference is held by reference. Nothing reorders m_vSegments until GradeSegmentRun,
        // so C remains segment c through these steps.
        CSegment& C = m_vSegments[c];
        C.m_dGradedSpacing = C.m_dUniformSpacing;
        for (int k = 0; k < nSegs; ++k)
        {
            if (k == c) continue;
            CSegment& K = m_vSegments[k];
            // The lower bound L_K - n_K r L_C / (n_C + share) keeps K's graded spacing within the
            // ratio of the reference's spacing. For a fixed-soil segment the bound is doubled,
            // because its soil end takes half a spacing.
            if (K.m_nType == CSegment::FixedFixed)
                K.m_dGradedSpacing =
                    std::max(K.m_dGradedSpacing, K.m_dLength - K.m_nNodes * r * C.m_dLength /
                                                                   (C.m_nNodes + C.EndShare()));
            else if (K.m_nType == CSegment::FixedSoil)
                K.m_dGradedSpacing = std::max(
                    K.m_dGradedSpacing, 2.0 * (K.m_dLength - K.m_nNodes * r * C.m_dUniformSpacing));
            else
                continue;
            K.m_dGradedSpacing = std::max(K.m_dGradedSpacing, C.m_dGradedSpacing);
        }
        // Two adjacent fixed-soil segments of the reference's group border the same soil level, so
        // both take the larger graded spacing.
        if (C.m_nType == CSegment::FixedSoil)
        {
            for (int k = 0; k < nSegs; ++k)
            {
                CSegment& K = m_vSegments[k];
                if (k != c && K.m_nType == CSegment::FixedSoil && K.m_nGroup == C.m_nGroup &&
                    K.IsAdjacentTo(C) && K.m_dGradedSpacing != C.m_dGradedSpacing)
                    K.m_dGradedSpacing = C.m_dGradedSpacing =
                        std::max(K.m_dGradedSpacing, C.m_dGradedSpacing);
            }
        }

        C.m_dGradedSpacing = C.m_dUniformSpacing;
        // The soil-soil counts are rebuilt from zero by GradeSegmentRun on every pass, so both the
        // counts and their share of the total are taken off first.
        for (CSegment& sg : m_vSegments)
            if (sg.m_nType == CSegment::SoilSoil)
            {
                m_nNodeCount -= sg.m_nNodes;
                sg.m_nNodes = 0;
            }

        bool bWalked = true;
        for (int k = 0; k < nSegs;)
        {
            if (Type(k) == CSegment::FixedSoil)
            {
                // A negative result means a node was added, so the whole pass restarts. Otherwise
                // the walk goes on at the index after the run.
                k = GradeSegmentRun(k, c);
                if (k < 0)
                {
                    if (m_nNodeCount > nMax) return fail();
                    bWalked = false;
                    break;
                }
            }
            else
                ++k;
        }
        if (bWalked)
        {
            RecordGrowth();
            return true;
        }
    }
}

// Grades one run: fixed-soil s, then soil-soil segments, then a closing fixed-soil q. It returns q
// + 1 when the run is graded, s + 1 or s + 2 when there is nothing to grade, and -1 after adding a
// node, so that the caller restarts.
int CNodeGenerator::GradeSegmentRun(int s, int c)
{
    const double r = m_limits.dRatio;
    const int nSegs = static_cast<int>(m_vSegments.size());
    if (s + 1 >= nSegs) return s + 1;
    if (Type(s + 1) == CSegment::FixedSoil)
        return s + 2; // a single soil level: balancing made both spacings equal

    int cp = c;
    int q0 = -1;
    // When the reference opens the run, segments s..q0 are reversed so that the reference closes
    // it at q0. Every return goes through finish, which reverses them back.
    if (s == c)
    {
        // The reference opens the run: grade it from the other end, so that the
        // reference closes the run.
        for (int j = s + 2; j < nSegs && q0 < 0; ++j)
            if (Type(j) == CSegment::FixedSoil) q0 = j;
        if (q0 < 0) return s + 1;
        std::reverse(m_vSegments.begin() + s, m_vSegments.begin() + q0 + 1);
        cp = q0;
    }
    const bool bReversed = q0 >= 0;
    auto finish = [&](int nResult)
    {
        if (bReversed) std::reverse(m_vSegments.begin() + s, m_vSegments.begin() + q0 + 1);
        return nResult;
    };

    bool bSeen = false;
    int k = s;
    for (;;)
    {
        // Step through the soil-soil segments of the run.
        int j = 0;
        for (;;)
        {
            j = k + 1;
            // A closing segment two places on is needed; without one the run reports -1.
            if (k + 2 >= nSegs) return finish(-1);
            const double sref = B(cp);
            CSegment& J = m_vSegments[j];
            CSegment& K = m_vSegments[k];
            // J's uniform spacing fits n_J + 0.5 spacings above half of K's graded spacing.
            // Example: L_J = 6, a_K = 2 and n_J = 2 give 5 / 2.5 = 2.
            auto setJ = [&]
            {
                J.m_dUniformSpacing = (J.m_dLength - K.m_dGradedSpacing / 2) / (J.m_nNodes + 0.5);
                J.m_dGradedSpacing =
                    std::max(2.0 * (J.m_dLength - K.m_dUniformSpacing / 2 - J.m_nNodes * r * sref),
                             (J.m_dLength - K.m_dUniformSpacing / 2) / (J.m_nNodes * r + 0.5));
            };
            setJ();
            // Example with r = 1.5, s_ref = 1, L_J = 6 and b_K = 2: two nodes give 2, which is
            // above 1.5, so a node is added; three nodes give 5 / 3.5 ≈ 1.43, and the loop stops.
            while (r * sref < (J.m_dLength - K.m_dUniformSpacing / 2) / (J.m_nNodes + 0.5))
                if (!AddNode(J)) return finish(-1);
            setJ();
            // If J's spacing would fall below the reference spacing even with K's graded spacing,
            // a node goes to the opening segment s and the pass restarts.
            if ((J.m_dLength - K.m_dGradedSpacing / 2) / (J.m_nNodes + 0.5) < sref)
            {
                AddNode(s);
                return finish(-1);
            }
            if (Type(k + 2) != CSegment::FixedSoil || bSeen)
            {
                GradeTowardsSegment(j, cp);
                J.m_dGradedSpacing =
                    std::max(J.m_dGradedSpacing,
                             2.0 * (J.m_dLength - K.m_dUniformSpacing / 2 - J.m_nNodes * r * sref));
                // When J's nodes cannot hold its graded spacing, K's uniform spacing is recomputed
                // so that J fits exactly, and the change is carried down through AdjustEndSpacing.
                if (J.m_nType != CSegment::FixedSoil &&
                    (J.m_dLength - K.m_dUniformSpacing / 2) / (J.m_nNodes + 0.5) <
                        J.m_dGradedSpacing)
                {
                    K.m_dUniformSpacing =
                        2.0 * (J.m_dLength - (J.m_nNodes + 0.5) * J.m_dGradedSpacing);
                    K.m_dGradedSpacing = std::min(K.m_dGradedSpacing, K.m_dUniformSpacing);
                    AdjustEndSpacing(k, cp);
                }
            }
            else
            {
                J.m_dUniformSpacing = std::min(J.m_dUniformSpacing, r * sref);
                J.m_dGradedSpacing = std::max(J.m_dGradedSpacing, sref);
            }
            if (Type(k + 2) != CSegment::FixedSoil)
            {
                ++k;
                continue;
            }
            break;
        }

        // Segment q closes the run.
        const int q = k + 2;
        CSegment& J = m_vSegments[j];
        CSegment& Q = m_vSegments[q];
        // In a reversed run the reference closes it. If J is finer than the reference, the
        // reference gets the node instead.
        if (q == cp && J.m_dUniformSpacing < Q.m_dUniformSpacing && bReversed)
        {
            AddNode(Q);
            return finish(-1);
        }
        // The soil level between J and Q holds when the smaller uniform spacing b is at least the
        // larger graded spacing a.
        const double a = std::max(J.m_dGradedSpacing, Q.m_dGradedSpacing);
        const double b = std::min(J.m_dUniformSpacing, Q.m_dUniformSpacing);
        // The run is accepted only the second time it fits, after every soil-soil segment has been
        // graded towards the reference. Both sides then share a and b, the bounds are carried
        // down, and the spacings are copied back through the group.
        if (b >= a && bSeen)
        {
            J.m_dGradedSpacing = Q.m_dGradedSpacing = a;
            J.m_dUniformSpacing = Q.m_dUniformSpacing = b;
            AdjustEndSpacing(j, cp);
            AdjustStartSpacing(j, cp);
            Q.m_dGradedSpacing = Q.m_dUniformSpacing;
            CopySpacingBackward(j);
            // Here finish is called only to undo the reversal. Its result is not used.
            finish(0);
            if (bReversed)
                for (int i = s; i <= q; ++i)
                    m_vSegments[i].m_bReversed = true;
            return q + 1;
        }
        if (b >= a)
        {
            bSeen = true;
            continue;
        }
        // When the level does not hold, the finer side gets a node: Q with a restart, or J, which
        // grades the same run again.
        if (J.m_dUniformSpacing < Q.m_dUniformSpacing)
        {
            AddNode(Q);
            return finish(-1);
        }
        if (!AddNode(J)) return finish(-1);
    }
}

// P is the segment just below J. If J is within r × s_ref, its graded spacing is kept at least
// s_ref, and P's uniform spacing is reduced when J would otherwise fall below s_ref. Otherwise J
// is capped at r × s_ref and P's graded spacing is lowered to fit.
void CNodeGenerator::GradeTowardsSegment(int j, int c)
{
    const double r = m_limits.dRatio;
    const double sref = B(c);
    CSegment& J = m_vSegments[j];
    CSegment& P = m_vSegments[j - 1];
    if (J.m_dUniformSpacing <= r * sref)
    {
        J.m_dGradedSpacing = std::max(J.m_dGradedSpacing, sref);
        if ((J.m_dLength - P.m_dUniformSpacing / 2) / (J.m_nNodes + 0.5) < sref)
        {
            P.m_dUniformSpacing = 2.0 * (J.m_dLength - sref * (J.m_nNodes + 0.5));
            P.m_dGradedSpacing = std::min(P.m_dGradedSpacing, P.m_dUniformSpacing);
            AdjustEndSpacing(j - 1, c);
        }
    }
    else
    {
        P.m_dGradedSpacing =
            std::min(2.0 * (J.m_dLength - (J.m_nNodes + 0.5) * r * sref), P.m_dUniformSpacing);
        J.m_dUniformSpacing = r * sref;
        AdjustStartSpacing(j - 1, c);
    }
}

// With R = n_k r and x = L_k - a_(k-1)/2: max(2(x - R s_ref), x/(R + 0.5)) <= b_k.
bool CNodeGenerator::GradedBoundFits(int k, double sref) const
{
    const double R = N(k) * m_limits.dRatio;
    const double x = L(k) - A(k - 1) / 2;
    return std::max(2.0 * (x - R * sref), x / (R + 0.5)) <= B(k);
}

// a_(k-1) = min(max(2(L_k - b_k/2 - R s_ref), 2(L_k - b_k (R + 0.5))), b_(k-1)).
void CNodeGenerator::LimitGradedBelow(int k, double sref)
{
    const double R = N(k) * m_limits.dRatio;
    CSegment& below = m_vSegments[k - 1];
    below.m_dGradedSpacing = std::min(
        std::max(2.0 * (L(k) - B(k) / 2 - R * sref), 2.0 * (L(k) - B(k) * (R + 0.5))), B(k - 1));
}

// a_k <= (L_k - b_(k-1)/2)/(n_k + 0.5).
bool CNodeGenerator::UniformFits(int k) const
{
    return A(k) <= (L(k) - B(k - 1) / 2) / (N(k) + 0.5);
}

// b_(k-1) = 2(L_k - a_k (n_k + 0.5)), a_(k-1) = min(a_(k-1), b_(k-1)).
void CNodeGenerator::SetUniformBelow(int k)
{
    CSegment& below = m_vSegments[k - 1];
    below.m_dUniformSpacing = 2.0 * (L(k) - A(k) * (N(k) + 0.5));
    below.m_dGradedSpacing = std::min(below.m_dGradedSpacing, below.m_dUniformSpacing);
}

// Walks down two segments at a time. A uniform bound is fixed first and then a graded one, until
// one already fits, a fixed-soil segment is met or the bottom of the vector is reached.
void CNodeGenerator::AdjustStartSpacing(int k, int c)
{
    const double sref = B(c);
    for (;; k -= 2)
    {
        if (k < 1 || Type(k) == CSegment::FixedSoil || UniformFits(k)) return;
        SetUniformBelow(k);
        if (k < 2 || Type(k - 1) == CSegment::FixedSoil || GradedBoundFits(k - 1, sref)) return;
        LimitGradedBelow(k - 1, sref);
    }
}

// Same walk as AdjustStartSpacing, with the graded bound checked first and the uniform bound
// second.
void CNodeGenerator::AdjustEndSpacing(int k, int c)
{
    const double sref = B(c);
    for (;; k -= 2)
    {
        if (k < 1 || Type(k) == CSegment::FixedSoil || GradedBoundFits(k, sref)) return;
        LimitGradedBelow(k, sref);
        if (k < 2 || Type(k - 1) == CSegment::FixedSoil || UniformFits(k - 1)) return;
        SetUniformBelow(k - 1);
    }
}

// Makes J's graded spacing equal to its uniform spacing. Then, going down through J's group, each
// segment alternately takes its uniform spacing from its graded one and its graded from its
// uniform, so the values meeting at each shared soil level agree.
void CNodeGenerator::CopySpacingBackward(int j)
{
    CSegment& J = m_vSegments[j];
    J.m_dGradedSpacing = J.m_dUniformSpacing;
    bool bCopyToUniform = true;
    for (int i = j - 1; i >= 0 && m_vSegments[i].m_nGroup == J.m_nGroup; --i)
    {
        CSegment& sg = m_vSegments[i];
        if (bCopyToUniform)
            sg.m_dUniformSpacing = sg.m_dGradedSpacing;
        else
            sg.m_dGradedSpacing = sg.m_dUniformSpacing;
        bCopyToUniform = !bCopyToUniform;
    }
}

} // namespace Vexal::Engine

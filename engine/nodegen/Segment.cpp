/*
 * Computes a segment's uniform and graded node spacings and balances a reference segment against a
 * neighbour. Balancing asks the generator for extra nodes in the neighbour until the ratio limit
 * holds. It then widens graded spacings or merges them with a remembered partner segment. A false
 * return tells the caller to restart the distribution.
 */
#include "engine/nodegen/Segment.h"

#include "engine/nodegen/NodeGenerator.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{

void CSegment::CalcUniformSpacing(INotifier* pNotifier)
{
    if (m_nType == FixedSoil)
        m_dUniformSpacing = m_dLength / (m_nNodes + 0.5);
    else if (m_nType == FixedFixed)
        m_dUniformSpacing = m_dLength / (m_nNodes + 1.0);
    else if (m_nType != SoilSoil && m_bMessages)
        Notify(pNotifier, NodeGenText::NotHere);
}

// With r > 1 this lies below the uniform spacing: L = 10, n = 3 and r = 1.5 give 10/5 = 2 for type
// 1, against 2.857.
void CSegment::CalcGradedSpacing(double dRatio, INotifier* pNotifier)
{
    if (m_nType == FixedSoil)
        m_dGradedSpacing = m_dLength / (m_nNodes * dRatio + 0.5);
    else if (m_nType == FixedFixed)
        m_dGradedSpacing = m_dLength / (m_nNodes * dRatio + 1.0);
    else if (m_nType != SoilSoil && m_bMessages)
        Notify(pNotifier, NodeGenText::NotHere);
}

void CSegment::Recompute(double dRatio, INotifier* pNotifier)
{
    CalcGradedSpacing(dRatio, pNotifier);
    CalcUniformSpacing(pNotifier);
}

bool CSegment::IsAdjacentTo(const CSegment& other) const
{
    return std::fabs(m_dEnd - other.m_dStart) < 1e-6 || std::fabs(other.m_dEnd - m_dStart) < 1e-6;
}

bool CSegment::BalanceWithNeighbour(CSegment& K, CNodeGenerator& generator)
{
    const double r = generator.Limits().dRatio;
    INotifier* pNotifier = generator.Notifier();
    CSegment& C = *this;
    // Adds nodes to K while its spacing exceeds the bound; false when the total passes
    // the maximum number of nodes.
    auto refineUntil = [&](auto bound)
    {
        // Each added node lowers K's spacings and with them the bound, so the loop ends unless the
        // generator refuses a node first.
        while (C.m_dUniformSpacing < bound())
        {
            if (!generator.AddNode(K)) return false;
            K.Recompute(r, pNotifier);
        }
        return true;
    };
    auto withinRatio = [&] { return K.m_dUniformSpacing / r; };

    if (C.m_nType == FixedSoil && K.m_nType == FixedSoil && C.m_nGroup == K.m_nGroup)
    {
        // The two ends of one soil run.
        if (C.IsAdjacentTo(K))
        {
            // Adjacent ends of one run must meet at a shared spacing. When C's uniform spacing
            // stays within K's, both take the wider graded and the narrower uniform spacing of the
            // two.
            if (!refineUntil([&] { return K.m_dGradedSpacing; })) return false;
            if (C.m_dUniformSpacing <= K.m_dUniformSpacing)
            {
                const double a = std::max(C.m_dGradedSpacing, K.m_dGradedSpacing);
                const double b = std::min(C.m_dUniformSpacing, K.m_dUniformSpacing);
                C.m_dGradedSpacing = K.m_dGradedSpacing = a;
                C.m_dUniformSpacing = K.m_dUniformSpacing = b;
                return true;
            }
            C.CalcGradedSpacing(r, pNotifier);
            return false;
        }
        if (!refineUntil(withinRatio)) return false;
        if (C.m_dUniformSpacing <= K.m_dUniformSpacing)
        {
            // The divisor makes this K's uniform spacing divided by the ratio, which is the
            // smallest graded spacing C may keep beside K.
            C.m_dGradedSpacing =
                std::max(C.m_dGradedSpacing, K.m_dLength / ((K.m_nNodes + 0.5) * r));
            K.m_dGradedSpacing = std::max(
                K.m_dGradedSpacing, 2.0 * (K.m_dLength - K.m_nNodes * r * C.m_dUniformSpacing));
            return true;
        }
        C.CalcGradedSpacing(r, pNotifier);
        return false;
    }

    if (!refineUntil(withinRatio)) return false;
    if (K.m_dUniformSpacing < C.m_dUniformSpacing)
    {
        C.CalcGradedSpacing(r, pNotifier);
        C.m_nPartner = -1;
        return false;
    }
    C.m_dGradedSpacing =
        std::max(C.m_dGradedSpacing, K.m_dLength / ((K.m_nNodes + K.EndShare()) * r));
    if (K.m_nType != FixedSoil) return true;

    K.m_dGradedSpacing =
        std::max(K.m_dGradedSpacing,
                 2.0 * (K.m_dLength - K.m_nNodes * C.m_dLength * r / (C.m_nNodes + C.EndShare())));
    // The first fixed-soil neighbour is remembered. A later balance then checks the next neighbour
    // against it as partner P.
    if (C.m_nPartner < 0)
    {
        C.m_nPartner = generator.IndexOf(K);
        return true;
    }

    CSegment& P = generator.m_vSegments[C.m_nPartner];
    if (P.IsAdjacentTo(K) && P.m_nGroup == K.m_nGroup)
    {
        const double a = std::max(K.m_dGradedSpacing, P.m_dGradedSpacing);
        const double b = std::min(K.m_dUniformSpacing, P.m_dUniformSpacing);
        // Here the two ends of one run cannot share a spacing, so the end with the larger uniform
        // spacing gets one more node and the distribution restarts.
        if (b < a)
        {
            CSegment& grow = K.m_dUniformSpacing <= P.m_dUniformSpacing ? P : K;
            CSegment& keep = &grow == &P ? K : P;
            const bool bAdded = generator.AddNode(grow);
            grow.Recompute(r, pNotifier);
            keep.Recompute(r, pNotifier);
            C.CalcGradedSpacing(r, pNotifier);
            C.m_nPartner = -1;
            (void)bAdded; // the caller tests the running total
            return false;
        }
        P.m_dGradedSpacing = K.m_dGradedSpacing = a;
        P.m_dUniformSpacing = K.m_dUniformSpacing = b;
    }
    C.m_nPartner = -1;
    return true;
}

} // namespace Vexal::Engine

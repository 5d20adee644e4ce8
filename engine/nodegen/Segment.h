#pragma once
// One stretch of pile between two consecutive key levels of the node generator.

#include "engine/checks/Notifier.h"

namespace Vexal::Engine
{

class CNodeGenerator;

// Settings that every segment operation reads: the largest ratio between
// neighbouring node spacings and the largest number of nodes.
struct NodeSpacingLimits
{
    double dRatio = 1.5;
    int nMaxNodes = 200;
};

class CSegment
{
public:
    enum Type
    {
        SoilSoil = 0,   // soil level below and above
        FixedSoil = 1,  // a fixed level at one end, a soil level at the other
        FixedFixed = 2, // fixed levels at both ends
    };

    CSegment() = default;
    virtual ~CSegment() = default;

    // b = L/(n + 0.5) (type 1) or L/(n + 1) (type 2).
    void CalcUniformSpacing(INotifier* pNotifier);
    // a = L/(n r + 0.5) (type 1) or L/(n r + 1) (type 2).
    void CalcGradedSpacing(double dRatio, INotifier* pNotifier);
    // Graded, then uniform spacing.
    void Recompute(double dRatio, INotifier* pNotifier);

    // Balances the neighbour K against this segment, the reference. Adds nodes to K
    // (and to a partner of K) through the generator; false when the distribution
    // must start again.
    bool BalanceWithNeighbour(CSegment& K, CNodeGenerator& generator);

    // e: 0.5 for a segment with a soil level at one end, 1 for fixed levels at both.
    double EndShare() const { return m_nType == FixedSoil ? 0.5 : 1.0; }
    // The end of one segment lies within 1e-6 of the start of the other.
    bool IsAdjacentTo(const CSegment& other) const;

    int m_nIndex = 0;
    int m_nPartner = -1;
    double m_dStart = 0.0;
    double m_dEnd = 0.0;
    double m_dLength = 0.0;
    int m_nNodes = 0;
    double m_dGradedSpacing = 0.0;
    double m_dUniformSpacing = 0.0;
    double m_dGrowth = 0.0;
    int m_nType = -1;
    int m_nGroup = -2;
    bool m_bReversed = false;
    bool m_bMessages = true;
};

} // namespace Vexal::Engine

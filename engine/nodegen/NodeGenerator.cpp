/*
 * Collects the fixed and soil levels from plain level lists, builds bottom-up segments between
 * consecutive key levels, and turns the distributed node counts and spacings into top-down node
 * levels. The constructor runs the collection, so clashing stratum tops are raised and the spacing
 * limits are set before BuildSegments. BuildSegments must run before DistributeNodes, and
 * ComputeNodeLevels reads the counts, spacings and reversed flags that distribution leaves in
 * m_vSegments. Every failure goes through Fail, which keeps the text in m_sLastError and shows it
 * only when a notifier was given.
 */
#include "engine/nodegen/NodeGenerator.h"

#include "engine/checks/DataChecks.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vexal::Engine
{

namespace
{
// One tolerance serves two tests: whether a level lies on the pile, and whether two levels are the
// same.
constexpr double kAcceptTolerance = 0.001;

// Adds the level when it lies on the pile and no level of the list lies within 0.001.
void AcceptLevel(std::vector<double>& vList, double dLevel, double dHead, double dToe)
{
    // The test is negated so that a NaN level fails it and is dropped. With head 0 and toe -10, a
    // level of -10.0005 is still accepted.
    if (!(dLevel >= dToe - kAcceptTolerance && dLevel <= dHead + kAcceptTolerance)) return;
    for (double d : vList)
        if (std::fabs(d - dLevel) < kAcceptTolerance) return;
    vList.push_back(dLevel);
}

// The text ends in a newline, so that the warnings for several layers, appended one after another,
// each keep their own line.
std::string ClashText(int nLayer)
{
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "Warning: There is a clash between a fixed node and top of soil layer %i, soil "
                  "level increased to allow node generation\n",
                  nLayer);
    return buf;
}
} // namespace

// Messages are enabled exactly when a notifier is passed. Collection runs here, so the raised
// stratum tops are visible through Levels() straight after construction.
CNodeGenerator::CNodeGenerator(const NodeGenLevels& levels, const NodeGenSettings& settings,
                               INotifier* pNotifier)
    : m_bMessages(pNotifier != nullptr), m_levels(levels), m_settings(settings),
      m_pNotifier(pNotifier)
{
    CollectFixedNodes();
}

void CNodeGenerator::CollectFixedNodes()
{
    m_vFixedLevels.clear();
    m_vSoilLevels.clear();
    m_sClashWarning.clear();
    if (!m_levels.vPileLevels.empty())
    {
        // The list is taken as head first and toe last, so front and back give the pile's range.
        const double head = m_levels.vPileLevels.front();
        const double toe = m_levels.vPileLevels.back();
        auto acceptFixed = [&](double d) { AcceptLevel(m_vFixedLevels, d, head, toe); };
        for (double d : m_levels.vPileLevels)
            acceptFixed(d);
        for (double d : m_levels.vLoadLevels)
            acceptFixed(d);
        for (double d : m_levels.vRestraintLevels)
            acceptFixed(d);
        for (const auto& [load, disp] : m_levels.vPushoverLevels)
        {
            acceptFixed(load);
            acceptFixed(disp);
        }

        // This starting value is kept only if no fixed level was accepted.
        double dHighest = -999999999.0;
        for (double d : m_vFixedLevels)
            dHighest = std::max(dHighest, d);

        // Raises a stratum top that clashes with fixed level f: half the gap to the next
        // fixed level above (or the highest), at most 0.5, in single precision.
        auto raise = [&](double& t, double f)
        {
            double dAbove = dHighest;
            bool bFound = false;
            for (double d : m_vFixedLevels)
                if (d > f && (!bFound || d < dAbove))
                {
                    dAbove = d;
                    bFound = true;
                }
            // Example: a clash at f = -2 with the next fixed level above at -1.6 raises the top by
            // min(0.2, 0.5) = 0.2. With the next level at -1, it is raised by 0.5.
            const double F = static_cast<float>(dAbove);
            t = static_cast<float>(t + std::min((F - f) / 2.0, 0.5));
        };

        // The clash tolerance is the span from the first stratum top down to the toe, divided by
        // at least 150. Example: a top at 0, the toe at -30 and a maximum of 200 give 0.15.
        const int nMaxForTol = std::max(m_settings.nMaxNodes, 150);
        std::vector<double>& tops = m_levels.vStratumTops;
        bool bClash = false;
        for (size_t k = 0; k < tops.size(); ++k)
        {
            double& t = tops[k];
            if (k == 0 && std::fabs(t - dHighest) < kAcceptTolerance)
                continue; // soil starts at the pile head: no soil level
            const double tol = (tops[0] - toe) / nMaxForTol;
            bool bThisClashed = false;
            for (double f : m_vFixedLevels)
            {
                if (std::fabs(t - f) > tol) continue;
                bThisClashed = true;
                bClash = true;
                // The first layer's warning replaces the text and later layers append to it. A top
                // may clash with several fixed levels and be raised once for each.
                if (k == 0)
                    m_sClashWarning = ClashText(1);
                else
                    m_sClashWarning += ClashText(static_cast<int>(k) + 1);
                raise(t, f);
            }
            // A top that clashed is accepted as a soil level only when it is the first one. Later
            // raised tops stay in m_levels but get no soil level.
            if (k == 0 || !bThisClashed) AcceptLevel(m_vSoilLevels, t, head, toe);
        }
        if (bClash && m_bMessages) Notify(m_pNotifier, m_sClashWarning);
    }
    m_limits.dRatio = m_settings.dSpacingRatio;
    // However large the user's maximum, the generator never makes more nodes than an
    // analysis takes.
    m_limits.nMaxNodes = std::min(m_settings.nMaxNodes, kMaxAnalysisNodes);
}

std::string CNodeGenerator::LimitText(bool userPassed) const
{
    const std::string analysis =
        "an analysis takes at most " + Vexal::FileIO::FormatInt(m_limits.nMaxNodes) + " nodes";
    if (!userPassed) return analysis;
    const std::string user =
        "the maximum number of nodes is " + Vexal::FileIO::FormatInt(m_settings.nMaxNodes);
    // The analysis's figure is named as well only when the user's maximum is above it, since then
    // that figure is what was passed.
    return m_settings.nMaxNodes > m_limits.nMaxNodes ? user + ", and " + analysis : user;
}

bool CNodeGenerator::Fail(const std::string& text)
{
    m_sLastError = text;
    if (m_bMessages) Notify(m_pNotifier, text);
    return false;
}

// Segments run between consecutive key levels, bottom up, and each one is typed by whether its
// ends are soil or fixed.
bool CNodeGenerator::BuildSegments()
{
    m_vSegments.clear();
    m_vKeyLevels.clear();
    m_vSortedFixedLevels = m_vFixedLevels;
    m_vSortedSoilLevels = m_vSoilLevels;
    std::sort(m_vSortedFixedLevels.begin(), m_vSortedFixedLevels.end());
    std::sort(m_vSortedSoilLevels.begin(), m_vSortedSoilLevels.end());
    const auto& fixed = m_vSortedFixedLevels;
    const auto& soil = m_vSortedSoilLevels;

    // At least two fixed levels are needed, and every soil level must lie strictly between the
    // lowest and the highest of them. This makes the first and the last segment fixed-fixed or
    // fixed-soil.
    if (fixed.size() < 2) return Fail(NodeGenText::TooFewFixed);
    if (!soil.empty() && (soil.front() <= fixed.front() || soil.back() >= fixed.back()))
        return Fail(NodeGenText::SoilOutside);

    size_t i = 0, j = 0;
    while (i < fixed.size() || j < soil.size())
    {
        // Only exact equality counts as coincident here. Any level nearer than the tolerance was
        // already dropped when it was collected.
        if (j < soil.size() && i < fixed.size() && soil[j] == fixed[i])
            return Fail(NodeGenText::Coincident);
        if (j < soil.size() && (i >= fixed.size() || soil[j] < fixed[i]))
            m_vKeyLevels.push_back({soil[j++], true});
        else
            m_vKeyLevels.push_back({fixed[i++], false});
    }

    // A new group starts at each segment that goes from a fixed level up to a soil level. The
    // soil-soil segments and the closing soil-to-fixed segment that follow share that group, while
    // fixed-fixed segments get -1.
    int nGroup = -1;
    for (size_t k = 0; k + 1 < m_vKeyLevels.size(); ++k)
    {
        const KeyLevel& lo = m_vKeyLevels[k];
        const KeyLevel& hi = m_vKeyLevels[k + 1];
        CSegment seg;
        seg.m_nIndex = static_cast<int>(k) + 1;
        seg.m_dStart = lo.dLevel;
        seg.m_dEnd = hi.dLevel;
        seg.m_dLength = hi.dLevel - lo.dLevel;
        seg.m_nNodes = 0;
        seg.m_bMessages = m_bMessages;
        if (!lo.bSoil && !hi.bSoil)
        {
            seg.m_nType = CSegment::FixedFixed;
            seg.m_nGroup = -1;
            seg.m_dGradedSpacing = seg.m_dUniformSpacing = seg.m_dLength;
        }
        else
        {
            if (!lo.bSoil) ++nGroup;
            seg.m_nType = lo.bSoil && hi.bSoil ? CSegment::SoilSoil : CSegment::FixedSoil;
            seg.m_nGroup = nGroup;
            // A soil segment starts at twice its length, because its soil level has to lie midway
            // between two nodes.
            seg.m_dGradedSpacing = seg.m_dUniformSpacing = 2.0 * seg.m_dLength;
        }
        m_vSegments.push_back(seg);
    }
    return true;
}

// Levels are produced bottom up, each segment giving its own nodes and never its end level. The
// very top is added last, and then the whole list is reversed to top down.
bool CNodeGenerator::ComputeNodeLevels()
{
    std::vector<double> v;
    const int nSegs = static_cast<int>(m_vSegments.size());
    for (int i = 0; i < nSegs; ++i)
    {
        const CSegment& sg = m_vSegments[i];
        const double S = sg.m_dStart, Ls = sg.m_dLength, b = sg.m_dUniformSpacing;
        const int n = sg.m_nNodes;
        const double bPrev = i > 0 ? m_vSegments[i - 1].m_dUniformSpacing : 0.0;
        const double bNext = i + 1 < nSegs ? m_vSegments[i + 1].m_dUniformSpacing : 0.0;
        switch (sg.m_nType)
        {
        // Example: S = 0, L = 10, b = 2 and n = 4 give 0, 2, 4, 6 and 8, so the first spacing is b
        // and the rest share L - b evenly.
        case CSegment::FixedFixed:
            v.push_back(S);
            if (n > 0)
            {
                v.push_back(S + b);
                for (int m = 1; m < n; ++m)
                    v.push_back(S + b + m * (Ls - b) / n);
            }
            break;
        // Example of a segment opening a run: S = 0, L = 5, b = 2 and n = 2 give 0, 2 and 4. The
        // last node is b/2 below the soil level at 5, which leaves it midway between 4 and 6.
        case CSegment::FixedSoil:
            if (i == 0 || m_vSegments[i - 1].m_nGroup != sg.m_nGroup)
            {
                v.push_back(S);
                for (int m = 1; m <= n; ++m)
                    v.push_back(S + m * (Ls - b / 2) / n);
            }
            else if (n > 0)
            {
                // The half spacing below the first node comes from the segment below, unless the
                // run was graded reversed, in which case it comes from this segment's own uniform
                // spacing.
                const double c = sg.m_bReversed ? b : bPrev;
                for (int m = 0; m < n; ++m)
                    v.push_back(S + c / 2 + m * (Ls - c / 2) / n);
            }
            break;
        case CSegment::SoilSoil:
        {
            const double c = sg.m_bReversed ? b : bPrev;
            const double d = sg.m_bReversed ? bNext : b;
            // The first node sits c/2 above the soil level at the start and the last one d/2 below
            // the soil level at the end. The n intervals between them are equal.
            v.push_back(S + c / 2);
            for (int m = 1; m <= n; ++m)
                v.push_back(S + c / 2 + m * (Ls - (c + d) / 2) / n);
            break;
        }
        default:
            break;
        }
    }
    if (nSegs > 0) v.push_back(m_vSegments.back().m_dEnd);
    std::reverse(v.begin(), v.end());
    double needed = 0.0;
    if (!EnforceMaxNodeSpacing(v, m_settings.dMaxNodeSpacing, m_limits.nMaxNodes, &needed))
    {
        // What it would take, in the user's length unit.
        using Vexal::FileIO::FormatSignificant;
        const std::string count = needed < 1e15
                                      ? Vexal::FileIO::FormatInt(static_cast<long long>(needed))
                                      : FormatSignificant(needed, 3);
        // Only the analysis's count passed, or the user's maximum as well.
        const bool userPassed = !(needed <= static_cast<double>(m_settings.nMaxNodes));
        return Fail(std::string(userPassed ? NodeGenText::MaxSpacingTooMany
                                           : NodeGenText::MaxSpacingTooManyForAnalysis) +
                    " A maximum node spacing of " +
                    FormatSignificant(m_settings.dMaxNodeSpacing * m_settings.dLengthFactor, 6) +
                    " " + m_settings.sLengthLabel + " needs " + count + " nodes; " +
                    LimitText(userPassed) + ".");
    }
    m_vNodeLevels = std::move(v);
    return true;
}

bool CNodeGenerator::EnforceMaxNodeSpacing(std::vector<double>& vLevels, double dMaxSpacing,
                                           int nMaxNodes, double* pNeeded)
{
    // With fewer than two levels, or a limit that is not positive (NaN included), nothing is
    // changed.
    if (vLevels.size() < 2 || !(dMaxSpacing > 0.0)) return true; // no limit
    double d = 0.0;
    for (size_t i = 1; i < vLevels.size(); ++i)
        d = std::max(d, std::fabs(vLevels[i - 1] - vLevels[i]));
    if (dMaxSpacing > d) return true;
    // Every interval is split into k parts, k odd so that a soil level midway between two
    // nodes stays midway. The count is checked before anything is allocated.
    const double dm = std::trunc(d / dMaxSpacing + 1.0);
    const double dk = std::fmod(dm, 2.0) == 1.0 ? dm : dm + 1.0;
    const double dCount = (static_cast<double>(vLevels.size()) - 1.0) * dk + 1.0;
    if (pNeeded) *pNeeded = dCount;
    // Refusing here, before the reserve below, keeps a huge or infinite count from ever becoming
    // an allocation or an int.
    if (!std::isfinite(dCount) || dCount > static_cast<double>(nMaxNodes)) return false;
    const int k = static_cast<int>(dk);
    std::vector<double> out;
    out.reserve((vLevels.size() - 1) * k + 1);
    // Working from the bottom up, as the levels are top down walk them in reverse.
    out.push_back(vLevels.back());
    // Each interval gets k - 1 evenly spaced inner levels plus its upper level. The bottom level
    // went in first.
    for (size_t i = vLevels.size() - 1; i > 0; --i)
    {
        const double lo = vLevels[i], hi = vLevels[i - 1];
        for (int p = 1; p < k; ++p)
            out.push_back(lo + (hi - lo) * p / k);
        out.push_back(hi);
    }
    std::reverse(out.begin(), out.end());
    vLevels = std::move(out);
    return true;
}

} // namespace Vexal::Engine

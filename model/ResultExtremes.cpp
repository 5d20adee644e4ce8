/*
 * Finds the extremes of one result quantity over a range of increments and node results.
 * NodeResultValues turns a node result into one or two values, ExtremesOfResults feeds each of
 * them to a running minimum and maximum that start from ResultExtremes' start values, and Largest
 * then picks between the two by magnitude.
 */
#include "model/ResultExtremes.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Data
{

int NodeResultValues(const RuzXebNodeResult& r, ResultQuantity q, double values[2])
{
    switch (q)
    {
    case ResultQuantity::Deflection:
        values[0] = r.m_dDeflection.Value();
        return 1;
    case ResultQuantity::Rotation:
        values[0] = r.m_dRotation.Value();
        return 1;
    case ResultQuantity::Moment:
        values[0] = r.m_dMoment.Value();
        // The value on the side below the node: with a moment of 50 and a moment step of 8 this
        // gives 42.
        values[1] = r.m_dMoment.Value() - r.m_dMomentStep.Value();
        return 2;
    case ResultQuantity::Shear:
        values[0] = r.m_dShearAbove.Value();
        values[1] = r.m_dShearBelow.Value();
        return 2;
    }
    return 0;
}

const ResultExtreme& ResultExtremes::Largest() const
{
    return std::fabs(max.value) > std::fabs(min.value) ? max : min;
}

ResultExtremes ExtremesOfResults(const std::vector<RuzXebResult>& results, ResultQuantity q,
                                 int first, int last, int node)
{
    ResultExtremes e;
    // Any node index below -1 returns the start values, so Found() is false for both extremes.
    if (node < -1) return e;
    // With no results this gives -1, so the loop does not run.
    last = std::min<long long>(last, static_cast<long long>(results.size()) - 1);
    double values[2];
    for (int k = std::max(first, 0); k <= last; ++k)
    {
        const auto& nodes = results[static_cast<std::size_t>(k)].m_vNodeResults;
        const std::size_t from = node < 0 ? 0 : static_cast<std::size_t>(node);
        // A node index past the end of this increment's node results gives an empty span, so that
        // increment adds nothing.
        const std::size_t to = node < 0 ? nodes.size() : std::min(from + 1, nodes.size());
        for (std::size_t j = from; j < to; ++j)
        {
            const int n = NodeResultValues(nodes[j], q, values);
            for (int i = 0; i < n; ++i)
            {
                const double v = values[i];
                if (std::isnan(v))
                {
                    e.notANumber = true;
                    continue;
                }
                // The comparisons are strict, so a later equal value never replaces the increment
                // and node recorded for the first one.
                if (v > e.max.value) e.max = {v, k, static_cast<int>(j)};
                if (v < e.min.value) e.min = {v, k, static_cast<int>(j)};
            }
        }
    }
    return e;
}

} // namespace Vexal::Data

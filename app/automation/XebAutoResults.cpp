// The automation object: results (node values, extremes and where they fall).
#include "app/automation/XebAuto.h"

#include "app/automation/private/AutoCall.h"
#include "model/ResultExtremes.h"
#include "platform/core/Dimension.h"

#include <algorithm>
#include <cmath>

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{

namespace
{

// Every results call runs this first, so a model with no increments, or a last increment with no
// node results, becomes a refusal. Run catches that refusal and returns it as the call's failed
// AutoResult.
const RuzXebResult& LastIncrement(const XebData& m)
{
    if (m.m_vResults.empty()) Refuse("the model has no results");
    const RuzXebResult& last = m.m_vResults.back();
    if (last.m_vNodeResults.empty()) Refuse("the last increment has no node results");
    return last;
}

} // namespace

// ---- results
// ---------------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetMaxDeflection(double* value)
{
    *value = 0.0;
    // Deflection is read from the last increment only (range k to k), and only when that increment
    // completed. Other termination codes are refused, and the code is named in the message.
    return Run(
        [&](CCall& c)
        {
            const RuzXebResult& last = LastIncrement(c.Model());
            if (last.m_nTermination.Value() != ToStored(Termination::Completed))
                Refuse("the last increment did not complete (termination code " +
                       std::to_string(last.m_nTermination.Value()) + ")");
            const int k = static_cast<int>(c.Model().m_vResults.size()) - 1;
            const ResultExtremes e =
                ExtremesOfResults(c.Model().m_vResults, ResultQuantity::Deflection, k, k);
            // Pinning the maximum at or above 0 and the minimum at or below 0 keeps the sign of
            // the larger magnitude. With max 0.012 and min -0.020, p is 0.012, n is -0.020 and
            // fabs(n) > p, so -0.020 is returned. On a tie, p wins.
            const double p = std::max(e.max.value, 0.0), n = std::min(e.min.value, 0.0);
            *value = c.Out(p < std::fabs(n) ? n : p, DIM_DISPLACEMENT);
        });
}

// Shared by the node getters. The node is 1-based and is refused outside 1 to the node count of
// the last increment. get picks the stored field, and Out converts it by dimension. *value is
// zeroed first and is written only at the end, so a refused call leaves 0.
AutoResult CXebAuto::NodeResult(std::int16_t node, double* value, int dimension,
                                double (*get)(const RuzXebNodeResult&))
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            const RuzXebResult& last = LastIncrement(c.Model());
            const auto& r = last.m_vNodeResults[At(node, last.m_vNodeResults.size(), "node")];
            *value = c.Out(get(r), dimension);
        });
}

AutoResult CXebAuto::GetNodeDeflection(std::int16_t node, double* value)
{
    return NodeResult(node, value, DIM_DISPLACEMENT,
                      [](const RuzXebNodeResult& r) { return r.m_dDeflection.Value(); });
}
AutoResult CXebAuto::GetNodeRotation(std::int16_t node, double* value)
{
    return NodeResult(node, value, DIM_ROTATION,
                      [](const RuzXebNodeResult& r) { return r.m_dRotation.Value(); });
}
AutoResult CXebAuto::GetNodePressure(std::int16_t node, double* value)
{
    return NodeResult(node, value, DIM_PRESSURE,
                      [](const RuzXebNodeResult& r) { return r.m_dSoilPressure.Value(); });
}
AutoResult CXebAuto::GetNodeShear(std::int16_t node, std::int32_t below, double* value)
{
    // A nonzero below reads the shear stored for below the node, and zero reads the one for above
    // it.
    if (below)
        return NodeResult(node, value, DIM_FORCE,
                          [](const RuzXebNodeResult& r) { return r.m_dShearBelow.Value(); });
    return NodeResult(node, value, DIM_FORCE,
                      [](const RuzXebNodeResult& r) { return r.m_dShearAbove.Value(); });
}
AutoResult CXebAuto::GetNodeMoment(std::int16_t node, std::int32_t below, double* value)
{
    // The moment below the node is the stored moment less its step, and the moment above is the
    // stored moment itself. For example, a moment of 50 with a step of 5 gives 45 below.
    if (below)
        return NodeResult(node, value, DIM_MOMENT,
                          [](const RuzXebNodeResult& r)
                          { return r.m_dMoment.Value() - r.m_dMomentStep.Value(); });
    return NodeResult(node, value, DIM_MOMENT,
                      [](const RuzXebNodeResult& r) { return r.m_dMoment.Value(); });
}

// Unlike GetMaxDeflection, this scans increments 0 to k and does not check termination. The
// LastIncrement call is kept only for its refusals.
AutoResult CXebAuto::GetMaxMoment(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            const int k = static_cast<int>(m.m_vResults.size()) - 1;
            *value =
                c.Out(ExtremesOfResults(m.m_vResults, ResultQuantity::Moment, 0, k).Largest().value,
                      DIM_MOMENT);
        });
}

AutoResult CXebAuto::GetMaxShear(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            const int k = static_cast<int>(m.m_vResults.size()) - 1;
            *value =
                c.Out(ExtremesOfResults(m.m_vResults, ResultQuantity::Shear, 0, k).Largest().value,
                      DIM_FORCE);
        });
}

AutoResult CXebAuto::ExtremeNode(ResultQuantity quantity, std::int16_t* node)
{
    *node = 0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            const int last = static_cast<int>(m.m_vResults.size()) - 1;
            // A negative node from the extremes means no node held a value. Otherwise the 0-based
            // position becomes a 1-based node number, and Count refuses one beyond the 16-bit
            // range.
            const int j = ExtremesOfResults(m.m_vResults, quantity, 0, last).Largest().node;
            if (j < 0) Refuse("the results hold no node values");
            *node = Count(static_cast<long long>(j) + 1, "the node number");
        });
}

AutoResult CXebAuto::ExtremeLevel(ResultQuantity quantity, double* level)
{
    *level = 0.0;
    std::int16_t node = 0;
    // Two separate runs: the first finds the node, and a second looks up its level. If the first
    // fails, its result is returned and *level stays 0.
    AutoResult r = ExtremeNode(quantity, &node);
    if (!r.Succeeded()) return r;
    return Run([&](CCall& c) { *level = c.Out(c.NodeOf(node).GetLevel(), DIM_LENGTH); });
}

// These wrappers only choose the quantity for ExtremeNode or ExtremeLevel.
AutoResult CXebAuto::GetMaxMomentNode(std::int16_t* n)
{
    return ExtremeNode(ResultQuantity::Moment, n);
}
AutoResult CXebAuto::GetMaxShearNode(std::int16_t* n)
{
    return ExtremeNode(ResultQuantity::Shear, n);
}
AutoResult CXebAuto::GetMaxDeflectionNode(std::int16_t* n)
{
    return ExtremeNode(ResultQuantity::Deflection, n);
}
AutoResult CXebAuto::GetMaxRotationNode(std::int16_t* n)
{
    return ExtremeNode(ResultQuantity::Rotation, n);
}
AutoResult CXebAuto::GetMaxMomentLevel(double* l)
{
    return ExtremeLevel(ResultQuantity::Moment, l);
}
AutoResult CXebAuto::GetMaxShearLevel(double* l)
{
    return ExtremeLevel(ResultQuantity::Shear, l);
}
AutoResult CXebAuto::GetMaxDeflectionLevel(double* l)
{
    return ExtremeLevel(ResultQuantity::Deflection, l);
}
AutoResult CXebAuto::GetMaxRotationLevel(double* l)
{
    return ExtremeLevel(ResultQuantity::Rotation, l);
}

} // namespace Xeb

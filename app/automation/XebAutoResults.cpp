// The automation object: results (node values, extremes and where they fall).
#include "app/automation/XebAuto.h"

#include "app/automation/private/AutoCall.h"
#include "platform/core/Dimension.h"

#include <cmath>

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{

namespace
{

const RuzXebResult& LastIncrement(const XebData& m)
{
    if (m.m_vResults.empty()) Refuse("the model has no results");
    const RuzXebResult& last = m.m_vResults.back();
    if (last.m_vNodeResults.empty()) Refuse("the last increment has no node results");
    return last;
}

// Shear and moment steps: both sides of the node count.
bool IsStepped(const RuzXebNodeResult& r)
{
    return std::fabs(r.m_dShearAbove.Value() - r.m_dShearBelow.Value() + r.m_dMomentStep.Value()) >
           0.01;
}

enum Quantity
{
    QMoment,
    QShear,
    QDeflection,
    QRotation,
};

} // namespace

// ---- results
// ---------------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetMaxDeflection(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            const RuzXebResult& last = LastIncrement(c.Model());
            if (last.m_nTermination.Value() != ToStored(Termination::Completed))
                Refuse("the last increment did not complete (termination code " +
                       std::to_string(last.m_nTermination.Value()) + ")");
            double p = 0.0, n = 0.0;
            for (const RuzXebNodeResult& r : last.m_vNodeResults)
            {
                const double d = r.m_dDeflection.Value();
                if (d > p) p = d;
                if (d < n) n = d;
            }
            *value = c.Out(p < std::fabs(n) ? n : p, DIM_DISPLACEMENT);
        });
}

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
    if (below)
        return NodeResult(node, value, DIM_FORCE,
                          [](const RuzXebNodeResult& r) { return r.m_dShearBelow.Value(); });
    return NodeResult(node, value, DIM_FORCE,
                      [](const RuzXebNodeResult& r) { return r.m_dShearAbove.Value(); });
}
AutoResult CXebAuto::GetNodeMoment(std::int16_t node, std::int32_t below, double* value)
{
    if (below)
        return NodeResult(node, value, DIM_MOMENT,
                          [](const RuzXebNodeResult& r)
                          { return r.m_dMoment.Value() - r.m_dMomentStep.Value(); });
    return NodeResult(node, value, DIM_MOMENT,
                      [](const RuzXebNodeResult& r) { return r.m_dMoment.Value(); });
}

AutoResult CXebAuto::GetMaxMoment(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            const int k = static_cast<int>(m.m_vResults.size()) - 1;
            const double mx = c.Out(m.GetMaxMoment(-1, k), DIM_MOMENT);
            const double mn = c.Out(m.GetMinMoment(-1, k), DIM_MOMENT);
            *value = mx > std::fabs(mn) ? mx : -std::fabs(mn);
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
            const double mx = c.Out(m.GetMaxShear(-1, k), DIM_FORCE);
            const double mn = c.Out(m.GetMinShear(-1, k), DIM_FORCE);
            *value = mx > std::fabs(mn) ? mx : -std::fabs(mn);
        });
}

AutoResult CXebAuto::ExtremeNode(int quantity, std::int16_t* node)
{
    *node = 0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            double mx = -1e20, mn = 1e20;
            int nodeMax = -1, nodeMin = -1;
            auto consider = [&](double v, int j)
            {
                if (v > mx)
                {
                    mx = v;
                    nodeMax = j;
                }
                if (v < mn)
                {
                    mn = v;
                    nodeMin = j;
                }
            };
            for (const RuzXebResult& inc : m.m_vResults)
                for (std::size_t j = 0; j < inc.m_vNodeResults.size(); ++j)
                {
                    const RuzXebNodeResult& r = inc.m_vNodeResults[j];
                    const int jj = static_cast<int>(j);
                    switch (quantity)
                    {
                    case QMoment:
                        consider(r.m_dMoment.Value(), jj);
                        if (IsStepped(r))
                            consider(r.m_dMoment.Value() - r.m_dMomentStep.Value(), jj);
                        break;
                    case QShear:
                        consider(r.m_dShearAbove.Value(), jj);
                        if (IsStepped(r)) consider(r.m_dShearBelow.Value(), jj);
                        break;
                    case QDeflection:
                        consider(r.m_dDeflection.Value(), jj);
                        break;
                    default:
                        consider(r.m_dRotation.Value(), jj);
                        break;
                    }
                }
            const int j = std::fabs(mx) > std::fabs(mn) ? nodeMax : nodeMin;
            if (j < 0) Refuse("the results hold no node values");
            *node = Count(static_cast<long long>(j) + 1, "the node number");
        });
}

AutoResult CXebAuto::ExtremeLevel(int quantity, double* level)
{
    *level = 0.0;
    std::int16_t node = 0;
    AutoResult r = ExtremeNode(quantity, &node);
    if (!r.Succeeded()) return r;
    return Run([&](CCall& c) { *level = c.Out(c.NodeOf(node).GetLevel(), DIM_LENGTH); });
}

AutoResult CXebAuto::GetMaxMomentNode(std::int16_t* n)
{
    return ExtremeNode(QMoment, n);
}
AutoResult CXebAuto::GetMaxShearNode(std::int16_t* n)
{
    return ExtremeNode(QShear, n);
}
AutoResult CXebAuto::GetMaxDeflectionNode(std::int16_t* n)
{
    return ExtremeNode(QDeflection, n);
}
AutoResult CXebAuto::GetMaxRotationNode(std::int16_t* n)
{
    return ExtremeNode(QRotation, n);
}
AutoResult CXebAuto::GetMaxMomentLevel(double* l)
{
    return ExtremeLevel(QMoment, l);
}
AutoResult CXebAuto::GetMaxShearLevel(double* l)
{
    return ExtremeLevel(QShear, l);
}
AutoResult CXebAuto::GetMaxDeflectionLevel(double* l)
{
    return ExtremeLevel(QDeflection, l);
}
AutoResult CXebAuto::GetMaxRotationLevel(double* l)
{
    return ExtremeLevel(QRotation, l);
}

} // namespace Xeb

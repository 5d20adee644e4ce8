#include "document/modules/ResultsCheck.h"

#include "document/modules/XebDataModules.h"
#include "engine/checks/DataChecks.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Vexal::Data
{
namespace
{

std::string Count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Shown(const XebData& model, double stored, Dimension dimension)
{
    return Engine::ShownValue(model.Units(), stored, dimension);
}

// How far a force or moment of the results may lie from the same value formed here from the
// model, for a value the engine formed as a sum of `terms` loads and restraints beside the
// magnitudes given (the shear above, the soil force). The engine forms it in kN, term by
// term, from design values that went through its unit change and the partial factor, with
// the increment's factor, and the file takes it times 1000; the sums here round again. Each
// of these steps rounds within half a unit in the last place of the magnitudes summed: a few
// units a term, and a few more for the rest. A file of this program gives every value to
// the bit (a text figure of 15 significant digits stays within the bound too); a result read
// from an older layout, which held single-precision figures, is held to their precision.
double Allowed(int terms, double magnitude, bool singlePrecision)
{
    const double unit = singlePrecision ? std::numeric_limits<float>::epsilon()
                                        : std::numeric_limits<double>::epsilon();
    return (4.0 * terms + 16.0) * unit * magnitude;
}

// False for a difference beyond what is allowed, and for a value that is not a number.
bool Near(double value, double expected, double allowed)
{
    return std::fabs(value - expected) <= allowed;
}

// What the model applies at its nodes, as the engine takes it: each load's design force and
// moment (under the partial factors) at its node, each restraint at its node.
struct ModelActions
{
    std::vector<double> force, forceSize;   // of each node: the loads' design forces, their
    std::vector<double> moment, momentSize; // sum and the sum of their magnitudes
    std::vector<int> terms;                 // loads and restraints at the node
    std::vector<std::vector<std::size_t>> restraints; // of each node
    // Of each node: its width times its tributary length, as the engine forms them, by
    // which the soil force is the soil pressure.
    std::vector<double> area;
    // A load or restraint at no node of the pile: the engine refuses such a model.
    std::string problem;
};

ModelActions ActionsOf(const XebData& model)
{
    ModelActions a;
    const std::size_t n = model.m_vNodes.size();
    a.force.assign(n, 0.0);
    a.forceSize.assign(n, 0.0);
    a.moment.assign(n, 0.0);
    a.momentSize.assign(n, 0.0);
    a.terms.assign(n, 0);
    a.restraints.assign(n, {});
    auto nodeOf = [&](const char* kind, std::size_t j, int node) -> int
    {
        if (node >= 1 && static_cast<std::size_t>(node) <= n) return node - 1;
        if (a.problem.empty())
            a.problem = std::string("the model's ") + kind + " " + std::to_string(j + 1) +
                        " is at node " + std::to_string(node) + ", not a node of its " +
                        Count(n, "node", "nodes") +
                        ", and no analysis of it completes an increment";
        return -1;
    };
    for (std::size_t j = 0; j < model.m_vLoads.size(); ++j)
    {
        const RuzLoadData& l = model.m_vLoads[j];
        const int k = nodeOf("load", j, l.GetNode());
        if (k < 0) continue;
        const Vec3 design = l.GetDesignLoad(model.m_PartialFactor);
        a.force[k] += design[0];
        a.forceSize[k] += std::fabs(design[0]);
        a.moment[k] += design[1];
        a.momentSize[k] += std::fabs(design[1]);
        ++a.terms[k];
    }
    for (std::size_t j = 0; j < model.m_vRestraints.size(); ++j)
    {
        const int k = nodeOf("restraint", j, model.m_vRestraints[j].GetNode());
        if (k < 0) continue;
        a.restraints[k].push_back(j);
        ++a.terms[k];
    }
    a.area.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double above =
            i > 0 ? model.m_vNodes[i - 1].GetLevel() - model.m_vNodes[i].GetLevel() : 0.0;
        const double below =
            i + 1 < n ? model.m_vNodes[i].GetLevel() - model.m_vNodes[i + 1].GetLevel() : 0.0;
        a.area[i] = model.GetWidthAtNode(static_cast<int>(i)) * ((above + below) / 2.0);
    }
    // The sections' widths were worked out for this alone: none is kept.
    model.SectionsEdited();
    return a;
}

// A force or moment at a node that the results hold and the model's loads do not give.
struct Mismatch
{
    std::size_t node = 0;
    double shown = 0.0, expected = 0.0;
    double magnitude = 0.0; // of the values summed (what is allowed scales with it)
    int terms = 0;
};

// A pushover's trial load (its design force at its node, from 0) is one term more at its node.
struct TrialLoad
{
    std::size_t node = 0;
    double force = 0.0;
};

// The actions that one increment's node results and restraint forces show, against those
// the model applies at the load factor given (and the trial load, when given). Restraint
// forces that are not what their stiffness gives at the node's deflection and rotation are
// a problem of their own; otherwise the nodes whose force (the step of the shear, the
// restraints' forces aside) or moment (the moment step, the restraints' moments aside)
// differ go to `forces` and `moments`.

std::string CompareActions(const XebData& model, const ModelActions& a, const RuzXebResult& r,
                           const std::string& increment, double loadFactor,
                           std::vector<Mismatch>& forces, std::vector<Mismatch>& moments,
                           const TrialLoad* trial = nullptr)
{
    forces.clear();
    moments.clear();
    const bool single = !r.m_bLevelsStored;
    for (std::size_t j = 0; j < model.m_vRestraints.size() && j < r.m_vRestForces.size(); ++j)
    {
        const RuzPointData& restraint = model.m_vRestraints[j];
        const RuzXebNodeResult& at =
            r.m_vNodeResults[static_cast<std::size_t>(restraint.GetNode() - 1)];
        const RuzXebRestForce& held = r.m_vRestForces[j];
        const double force = restraint.GetLateralStiffness() * at.m_dDeflection.Value();
        const double moment = -restraint.GetRotationalStiffness() * at.m_dRotation.Value();
        const std::string name = increment + ": restraint " + std::to_string(j + 1) + " holds ";
        if (!Near(held.m_dForce.Value(), force,
                  Allowed(1, std::fabs(held.m_dForce.Value()) + std::fabs(force), single)))
            return name + "a force of " + Shown(model, held.m_dForce.Value(), DIM_FORCE) +
                   ", where its stiffness and the deflection of its node give " +
                   Shown(model, force, DIM_FORCE);
        if (!Near(held.m_dMoment.Value(), moment,
                  Allowed(1, std::fabs(held.m_dMoment.Value()) + std::fabs(moment), single)))
            return name + "a moment of " + Shown(model, held.m_dMoment.Value(), DIM_MOMENT) +
                   ", where its rotational stiffness and the rotation of its node give " +
                   Shown(model, moment, DIM_MOMENT);
    }
    for (std::size_t i = 0; i < r.m_vNodeResults.size(); ++i)
    {
        const RuzXebNodeResult& node = r.m_vNodeResults[i];
        double restraintForce = 0.0, restraintForceSize = 0.0;
        double restraintMoment = 0.0, restraintMomentSize = 0.0;
        for (std::size_t j : a.restraints[i])
        {
            restraintForce += r.m_vRestForces[j].m_dForce.Value();
            restraintForceSize += std::fabs(r.m_vRestForces[j].m_dForce.Value());
            restraintMoment += r.m_vRestForces[j].m_dMoment.Value();
            restraintMomentSize += std::fabs(r.m_vRestForces[j].m_dMoment.Value());
        }
        const double above = node.m_dShearAbove.Value(), below = node.m_dShearBelow.Value();
        const double force = above - below - restraintForce;
        const double soil = std::fabs(node.m_dSoilPressure.Value()) * a.area[i];
        Mismatch f{i, force, loadFactor * a.force[i],
                   std::fabs(above) + std::fabs(below) + soil + restraintForceSize +
                       std::fabs(loadFactor) * a.forceSize[i],
                   a.terms[i]};
        if (trial && trial->node == i)
        {
            f.expected += trial->force;
            f.magnitude += std::fabs(trial->force);
            ++f.terms;
        }
        if (!Near(f.shown, f.expected, Allowed(f.terms, f.magnitude, single))) forces.push_back(f);
        const double step = node.m_dMomentStep.Value();
        const Mismatch m{i, step - restraintMoment, loadFactor * a.moment[i],
                         std::fabs(step) + restraintMomentSize +
                             std::fabs(loadFactor) * a.momentSize[i],
                         a.terms[i]};
        if (!Near(m.shown, m.expected, Allowed(m.terms, m.magnitude, single))) moments.push_back(m);
    }
    return {};
}

std::string ForceText(const XebData& model, const std::string& increment, const Mismatch& m)
{
    return increment + ": node " + std::to_string(m.node + 1) + " carries a force of " +
           Shown(model, m.shown, DIM_FORCE) +
           " (the step of its shear), where the model's loads apply " +
           Shown(model, m.expected, DIM_FORCE);
}

std::string MomentText(const XebData& model, const std::string& increment, const Mismatch& m)
{
    return increment + ": node " + std::to_string(m.node + 1) + " carries a moment of " +
           Shown(model, m.shown, DIM_MOMENT) +
           " (its moment step), where the model's loads apply " +
           Shown(model, m.expected, DIM_MOMENT);
}

// What is wrong with the node results of one increment (0-based k), or nothing.
std::string NodeResultsProblem(const XebData& model, const RuzXebResult& r, std::size_t k,
                               double tolerance)
{
    const std::size_t nodes = model.m_vNodes.size();
    const std::size_t held = r.m_vNodeResults.size();
    const bool completed = r.m_nTermination.Value() == ToStored(Termination::Completed);
    const std::string increment = "increment " + std::to_string(k + 1);
    // An increment that stopped before its node results holds none.
    if (held != nodes && (completed || held != 0))
        return increment + " holds " + Count(held, "node result", "node results") +
               " for the model's " + Count(nodes, "node", "nodes");
    const CUnit& u = model.Units();
    const double factor = u.Conversion(DIM_LENGTH);
    for (std::size_t j = 0; j < held; ++j)
    {
        const double level = r.m_vNodeResults[j].m_dLevel.Value();
        // A layout without levels gives each the mark; in one with levels it is none.
        if (level == RuzXebNodeResult::kLevelNotStored)
        {
            if (!r.m_bLevelsStored) continue;
            return increment + ": the result of node " + std::to_string(j + 1) +
                   " holds no level (" + FileIO::FormatDouble(level) +
                   ", the mark of a layout that stored none)";
        }
        const double nodeLevel = model.m_vNodes[j].GetLevel();
        if (!(std::fabs(level - nodeLevel) <= tolerance))
            return increment + ": the result of node " + std::to_string(j + 1) + " is at level " +
                   FileIO::FormatFixedWidth(level * factor, 3) + " " + u.Label(DIM_LENGTH) +
                   ", the node at " + FileIO::FormatFixedWidth(nodeLevel * factor, 3) + " " +
                   u.Label(DIM_LENGTH);
    }
    const std::size_t restraints = model.m_vRestraints.size();
    if (completed && held > 0 && r.m_vRestForces.size() != restraints)
        return increment + " holds " +
               Count(r.m_vRestForces.size(), "restraint force", "restraint forces") +
               " for the model's " + Count(restraints, "restraint", "restraints");
    return {};
}

// More increments than the analysis makes: a standard one no more than the model plans (a run
// that stopped before its first increment leaves one record of how it stopped), a pushover
// one a target at most.
std::string IncrementCountProblem(const XebData& model, bool pushover)
{
    const auto& results = model.m_vResults;
    if (pushover)
    {
        const std::size_t targets = model.m_vPushoverData.size();
        if (results.size() <= targets) return {};
        return Count(results.size(), "increment", "increments") + " for the model's " +
               Count(targets, "pushover target", "pushover targets");
    }
    const int planned = model.m_General.m_nIncrements.Value();
    const std::size_t plan = planned > 0 ? static_cast<std::size_t>(planned) : 0;
    const bool stoppedBeforeAny =
        results.size() == 1 && results.front().m_vNodeResults.empty() &&
        results.front().m_nTermination.Value() != ToStored(Termination::Completed);
    if (results.size() <= plan || stoppedBeforeAny) return {};
    return Count(results.size(), "increment", "increments") + " for the model's " +
           Count(plan, "increment", "increments");
}

bool IsPushover(const XebData& model)
{
    // As the analysis takes it: any analysis type but the standard one is a pushover.
    return model.m_General.GetAnalysisType() != AnalysisType::Standard;
}

// A completed increment with node results: the one kind whose actions are checked.
bool HoldsActions(const RuzXebResult& r)
{
    return r.m_nTermination.Value() == ToStored(Termination::Completed) &&
           !r.m_vNodeResults.empty();
}

// The increments of a standard analysis: no more than the model plans, and the k-th of them
// carries the model's actions at increment k (the loads by the increment rule: loads alone
// and with displacements in equal steps, displacements alone with the loads in full from
// the first increment).
std::string StandardIncrementsProblem(const XebData& model, const ModelActions& a)
{
    const auto& results = model.m_vResults;
    const int planned = model.m_General.m_nIncrements.Value();
    const bool loadsInFull = model.m_General.GetIncrementType() == IncrementType::DisplacementOnly;
    for (std::size_t k = 0; k < results.size(); ++k)
    {
        const RuzXebResult& r = results[k];
        if (!HoldsActions(r)) continue;
        const double loadFactor =
            loadsInFull ? 1.0 : static_cast<double>(k + 1) / static_cast<double>(planned);
        const std::string increment = "increment " + std::to_string(k + 1);
        std::vector<Mismatch> forces, moments;
        if (std::string p = CompareActions(model, a, r, increment, loadFactor, forces, moments);
            !p.empty())
            return p;
        if (!forces.empty()) return ForceText(model, increment, forces.front());
        if (!moments.empty()) return MomentText(model, increment, moments.front());
    }
    return {};
}

// The increments of a pushover: one at most a target, each the last increment of a trial
// (the loads in full) with the trial's load at a target's load node beside the model's loads;
// each point is one of them, in order: its load at its target's load node, its displacement
// its target's displacement node's deflection. An increment of a point that found no
// solution (kept as the search left it) carries an unknown trial load at a target's load
// node. pointsProblem gets what is wrong with the points against the increments.
std::string PushoverIncrementsProblem(const XebData& model, const ModelActions& a,
                                      std::string& pointsProblem)
{
    const auto& results = model.m_vResults;
    const auto& targets = model.m_vPushoverData;
    const auto& points = model.m_vPushoverResults;
    const std::size_t n = model.m_vNodes.size();
    auto isNode = [n](int node) { return node >= 1 && static_cast<std::size_t>(node) <= n; };
    auto isLoadNode = [&](std::size_t node)
    {
        return std::any_of(targets.begin(), targets.end(),
                           [&](const RuzXebPushoverData& t)
                           { return t.m_nLoadNode.Value() == static_cast<int>(node) + 1; });
    };
    std::size_t next = 0; // the next point to find
    std::vector<Mismatch> forces, moments;
    for (std::size_t k = 0; k < results.size(); ++k)
    {
        const RuzXebResult& r = results[k];
        if (!HoldsActions(r)) continue;
        const std::string increment = "increment " + std::to_string(k + 1);
        if (next < points.size())
        {
            const RuzXebPushoverResult& point = points[next];
            const RuzXebPushoverData& target =
                targets[static_cast<std::size_t>(point.m_nTarget.Value())];
            const int loadNode = target.m_nLoadNode.Value();
            const int dispNode = target.m_nDispNode.Value();
            if (!isNode(loadNode) || !isNode(dispNode))
            {
                pointsProblem = "point " + std::to_string(next + 1) + " is of target " +
                                std::to_string(point.m_nTarget.Value() + 1) +
                                ", whose load or displacement node is not a node of the " +
                                "model's " + Count(n, "node", "nodes");
                return {};
            }
            RuzLoadData load; // the trial load record, as the search applies it
            load.SetForce(point.m_dLoad.Value());
            const TrialLoad trial{static_cast<std::size_t>(loadNode - 1),
                                  load.GetDesignLoad(model.m_PartialFactor)[0]};
            if (std::string p =
                    CompareActions(model, a, r, increment, 1.0, forces, moments, &trial);
                !p.empty())
                return p;
            const double deflection =
                r.m_vNodeResults[static_cast<std::size_t>(dispNode - 1)].m_dDeflection.Value();
            const double displacement = point.m_dDisplacement.Value();
            if (forces.empty() && moments.empty() &&
                Near(deflection, displacement,
                     Allowed(0, std::fabs(displacement), !r.m_bLevelsStored)))
            {
                ++next;
                continue;
            }
        }
        // The increment of a point that found no solution.
        if (std::string p = CompareActions(model, a, r, increment, 1.0, forces, moments);
            !p.empty())
            return p;
        // The trial load has no moment.
        if (!moments.empty()) return MomentText(model, increment, moments.front());
        if (forces.empty() || (forces.size() == 1 && isLoadNode(forces.front().node))) continue;
        const Mismatch& m = isLoadNode(forces.front().node) ? forces[1] : forces.front();
        return ForceText(model, increment, m) +
               " (a pushover's trial load acts at one load node of a target alone)";
    }
    if (next < points.size())
    {
        const RuzXebPushoverResult& point = points[next];
        const RuzXebPushoverData& target =
            targets[static_cast<std::size_t>(point.m_nTarget.Value())];
        pointsProblem = "point " + std::to_string(next + 1) +
                        " is the result of no increment: " + "none carries its load of " +
                        Shown(model, point.m_dLoad.Value(), DIM_FORCE) + " at node " +
                        std::to_string(target.m_nLoadNode.Value()) + " with its displacement of " +
                        Shown(model, point.m_dDisplacement.Value(), DIM_DISPLACEMENT) +
                        " at node " + std::to_string(target.m_nDispNode.Value());
    }
    return {};
}

std::string PushoverProblem(const XebData& model)
{
    const auto& points = model.m_vPushoverResults;
    const std::size_t targets = model.m_vPushoverData.size();
    if (points.size() > targets)
        return Count(points.size(), "point", "points") + " for the model's " +
               Count(targets, "pushover target", "pushover targets");
    // One largest moment per pile section met along the nodes.
    std::vector<int> sections;
    for (const RuzXebPile& n : model.m_vNodes)
        if (std::find(sections.begin(), sections.end(), n.GetSection()) == sections.end())
            sections.push_back(n.GetSection());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const RuzXebPushoverResult& p = points[i];
        const int target = p.m_nTarget.Value();
        const std::string point = "point " + std::to_string(i + 1);
        if (target < 0 || static_cast<std::size_t>(target) >= targets)
            return point + " is of target " + std::to_string(target + 1) + ", the model has " +
                   Count(targets, "pushover target", "pushover targets");
        // The points follow their targets: one a target at most, in the targets' order.
        if (i > 0 && target <= points[i - 1].m_nTarget.Value())
            return point + " is of target " + std::to_string(target + 1) + ", after a point of " +
                   "target " + std::to_string(points[i - 1].m_nTarget.Value() + 1);
        // An older layout held no moments.
        const std::size_t moments = p.m_vSectionValues.size();
        if (moments != 0 && moments != sections.size())
            return point + " holds " + Count(moments, "largest moment", "largest moments") +
                   " for the " + Count(sections.size(), "pile section", "pile sections") +
                   " of the model's nodes";
    }
    return {};
}

} // namespace

void CheckStoredResults(const XebData& model, ModuleReadState& state)
{
    if (state.moduleFailed) return;
    auto fail = [&](int key, const std::string& what)
    {
        state.resultsFailed = true;
        state.resultsProblems.push_back(KeyInfo(key).m_sDescription + ": " + what +
                                        " (made from another model)");
    };
    // Levels as the file gives them, to a part in ten thousand of the pile's length: a file
    // of this program gives them to the bit, an older one may have rounded them.
    double length = 0.0;
    if (!model.m_vNodes.empty())
        length = std::fabs(model.m_vNodes.front().GetLevel() - model.m_vNodes.back().GetLevel());
    const double tolerance = std::max(1e-4 * length, 1e-9);
    std::string resultsProblem;
    for (std::size_t k = 0; k < model.m_vResults.size() && resultsProblem.empty(); ++k)
        resultsProblem = NodeResultsProblem(model, model.m_vResults[k], k, tolerance);
    std::string pointsProblem = PushoverProblem(model);
    const bool pushover = IsPushover(model);
    if (resultsProblem.empty()) resultsProblem = IncrementCountProblem(model, pushover);
    // The actions of the increments (and, in a pushover, of its points) against the model's.
    const bool actions =
        std::any_of(model.m_vResults.begin(), model.m_vResults.end(), HoldsActions) ||
        (pushover && !model.m_vPushoverResults.empty());
    if (resultsProblem.empty() && actions && (!pushover || pointsProblem.empty()))
    {
        const ModelActions a = ActionsOf(model);
        if (!a.problem.empty())
            resultsProblem = a.problem;
        else if (!pushover)
            resultsProblem = StandardIncrementsProblem(model, a);
        else
            resultsProblem = PushoverIncrementsProblem(model, a, pointsProblem);
    }
    if (!resultsProblem.empty()) fail(kKeyResults, resultsProblem);
    if (!pointsProblem.empty()) fail(kKeyPushoverResults, pointsProblem);
    const std::size_t sand = model.m_vApiSandCoeffs.size();
    if (sand != 0 && sand != model.m_vNodes.size())
        fail(kKeyApiSandCoeffs, Count(sand, "record", "records") + " for the model's " +
                                    Count(model.m_vNodes.size(), "node", "nodes"));
}

} // namespace Vexal::Data

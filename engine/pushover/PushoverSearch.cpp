/*
 * Searches for the lateral load of one pushover point through a caller-supplied trial, which runs
 * an analysis under a load and reports the displacement. SolveForTargetDisplacement keeps two
 * bracket points, A and B, and refines the load by secant steps. AnalyseForTargetLoad runs a
 * single trial, and SectionMaxMoments reduces node moments to one peak per section.
 */
#include "engine/pushover/PushoverSearch.h"

#include "engine/checks/Notifier.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{

namespace
{
struct Point
{
    double dLoad;
    double dDisp;
};

// True when t lies between x and y, both included.
bool Between(double t, double x, double y)
{
    return (t >= x && t <= y) || (t >= y && t <= x);
}
} // namespace

PointResult SolveForTargetDisplacement(double dTarget, const PushoverSearchSettings& settings,
                                       const PushoverTrial& trial, INotifier* pNotifier)
{
    PointResult result;
    const double tol = settings.dTolerance;
    // Every trial goes through run, so nTrials counts all analyses and the result holds the last
    // trial's load and displacement whatever the outcome.
    auto run = [&](double dLoad)
    {
        ++result.nTrials;
        result.dLoad = dLoad;
        const TrialOutcome out = trial(dLoad);
        result.dDisplacement = out.dDisplacement;
        return out;
    };
    auto finish = [&](PointOutcome outcome, bool bStore = false)
    {
        result.outcome = outcome;
        result.bStoreLastTrial = bStore;
        return result;
    };
    auto initial = [&](double dLoad, Point& p) -> bool
    {
        const TrialOutcome out = run(dLoad);
        if (out.status == TrialStatus::NoResult)
        {
            result.outcome = PointOutcome::NoResult;
            return false;
        }
        if (out.status == TrialStatus::Terminated)
        {
            Notify(pNotifier, kPushoverUnstableText);
            result.outcome = PointOutcome::InitialUnstable;
            return false;
        }
        p = {dLoad, out.dDisplacement};
        return true;
    };

    Point A{}, B{};
    // The first initial load fills B and the second fills A; a failed trial stops the search, and
    // a displacement within tolerance ends it as solved.
    if (!initial(settings.dInitialLoad1, B)) return finish(result.outcome);
    if (std::fabs(B.dDisp - dTarget) < tol) return finish(PointOutcome::Solved, true);
    if (!initial(settings.dInitialLoad2, A)) return finish(result.outcome);
    if (std::fabs(A.dDisp - dTarget) < tol) return finish(PointOutcome::Solved, true);

    // Returns false for a degenerate secant: equal displacements, or a load that is not finite.
    double L = 0.0;
    auto secant = [&]
    {
        if (A.dDisp == B.dDisp) return false;
        // With A = (-1, -2), B = (1, 2) and target 5, the slope is 0.5 and L = 0.5 · 3 + 1 = 2.5.
        L = (A.dLoad - B.dLoad) / (A.dDisp - B.dDisp) * (dTarget - B.dDisp) + B.dLoad;
        return std::isfinite(L);
    };
    if (!secant()) return finish(PointOutcome::Degenerate);

    for (int k = 0; k < settings.nMaxIterations; ++k)
    {
        // c is 2 when L exceeds A's load, 3 when it is below B's load, and 1 otherwise; L = 2.5
        // from the example above gives c = 2.
        const int c = L > A.dLoad ? 2 : (B.dLoad > L ? 3 : 1);
        const TrialOutcome out = run(L);
        if (out.status == TrialStatus::NoResult) return finish(PointOutcome::NoResult);
        if (out.status == TrialStatus::Terminated)
        {
            // A terminated trial moves L halfway towards A's load when c is 2 and towards B's
            // otherwise, and uses up one iteration.
            L = c == 2 ? (L + A.dLoad) / 2 : (L + B.dLoad) / 2;
            continue;
        }
        const double D = out.dDisplacement;
        if (std::fabs(D - dTarget) < tol) return finish(PointOutcome::Solved, true);
        if (c == 1)
        {
            if (Between(dTarget, D, B.dDisp))
                A = {L, D};
            else if (Between(dTarget, D, A.dDisp))
                B = {L, D};
            else
                return finish(PointOutcome::OutsideBracket);
        }
        else if (c == 2)
        {
            // The new point becomes A (c = 2) or B (c = 3), and the point it displaces moves to
            // the other end.
            B = A;
            A = {L, D};
        }
        else
        {
            A = B;
            B = {L, D};
        }
        if (!secant()) return finish(PointOutcome::Degenerate);
    }
    // Here nTrials is 2 plus nMaxIterations, so the last trial is stored unless nMaxIterations is
    // zero or less.
    return finish(PointOutcome::Exhausted, result.nTrials > 2);
}

PointResult AnalyseForTargetLoad(double dLoad, const PushoverTrial& trial)
{
    PointResult result;
    result.nTrials = 1;
    result.dLoad = dLoad;
    const TrialOutcome out = trial(dLoad);
    result.dDisplacement = out.dDisplacement;
    if (out.status == TrialStatus::Completed)
    {
        result.outcome = PointOutcome::Solved;
        result.bStoreLastTrial = true;
    }
    else
        result.outcome =
            out.status == TrialStatus::NoResult ? PointOutcome::NoResult : PointOutcome::Terminated;
    return result;
}

std::vector<double> SectionMaxMoments(const std::vector<double>& vMoments,
                                      const std::vector<int>& vSections)
{
    std::vector<int> vSeen;
    std::vector<double> vValues;
    // A section's slot is found by linear search or appended with 0, which gives the
    // first-appearance order; a moment of 0 or NaN never replaces the start value.
    auto slot = [&](int s) -> double&
    {
        const auto it = std::find(vSeen.begin(), vSeen.end(), s);
        if (it != vSeen.end()) return vValues[it - vSeen.begin()];
        vSeen.push_back(s);
        vValues.push_back(0.0);
        return vValues.back();
    };
    const size_t n = std::min(vMoments.size(), vSections.size());
    for (size_t k = 0; k < n; ++k)
    {
        const double M = vMoments[k];
        double& value = slot(vSections[k]);
        if (std::fabs(M) > std::fabs(value)) value = M;
        // Example: moments 3, -5, 4, 2 on sections 1, 1, 2, 2 give -5 for section 1, because the 4
        // at section 2's first node is smaller, and 4 for section 2.
        if (k > 0 && vSections[k] != vSections[k - 1])
        {
            double& above = slot(vSections[k - 1]);
            if (std::fabs(M) > std::fabs(above)) above = M;
        }
    }
    return vValues;
}

} // namespace Vexal::Engine

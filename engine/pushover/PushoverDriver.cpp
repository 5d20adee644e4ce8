/*
 * Runs a pushover analysis point by point. For each target it inserts a trial load record at the
 * point's load node and lets a search routine call Trial with varying forces until the
 * displacement or load target is met. LoadTargetsFromModel must run before RunPushover, which
 * reads the targets from parallel vectors indexed by point. Every trial writes into the model's
 * result list, which is recycled between trials. Only results moved out by StoreTrial survive, and
 * they return to the model once all points are done; failed points are listed with their outcome
 * instead.
 */
#include "engine/pushover/PushoverDriver.h"

#include "engine/AnalysisProgress.h"
#include "engine/AnalysisRun.h"
#include "engine/checks/Notifier.h"
#include "model/ResultExtremes.h"
#include "model/XebData.h"
#include "platform/core/Precondition.h"

#include <algorithm>

namespace Vexal::Engine
{

namespace
{

// The soil displacement that the model's list of load records gives node i (from 0),
// before the rule that clears it above the soil: the first record's value at and above
// its node, the last record's at and below its node, and between two records the
// value interpolated by level.
double SoilDisplacementByRecords(const Data::XebData& model, int i)
{
    const auto& loads = model.m_vLoads;
    if (loads.empty()) return 0.0;
    // Record node numbers count from 1 and i from 0, so i < GetNode() means i is at or above the
    // first record's node, and i >= GetNode() - 1 means i is at or below the last record's node.
    if (i < loads.front().GetNode()) return loads.front().GetSoilDisplacement();
    if (i >= loads.back().GetNode() - 1) return loads.back().GetSoilDisplacement();
    const int n = static_cast<int>(model.m_vNodes.size());
    auto valid = [&](int node) { return node >= 0 && node < n; };
    auto level = [&](int node) { return model.m_vNodes[node].GetLevel(); };
    double value = 0.0;
    for (size_t k = 0; k + 1 < loads.size(); ++k)
    {
        const auto& a = loads[k];
        const auto& b = loads[k + 1];
        const int ia = a.GetNode() - 1, ib = b.GetNode() - 1;
        // Later pairs overwrite earlier ones, and a node that no pair with valid nodes covers
        // keeps 0. Example: records at nodes 3 and 7 carry 10 and 2, and node levels are 0, -1, -2
        // and so on. Then i = 4 gets 10 + (2 - 10)·(-4 + 2)/(-6 + 2) = 6.
        if (i == ia)
            value = a.GetSoilDisplacement();
        else if (i == ib)
            value = b.GetSoilDisplacement();
        else if (((ia < i && i < ib) || (ib < i && i < ia)) && valid(ia) && valid(ib) && valid(i))
        {
            const double da = a.GetSoilDisplacement(), db = b.GetSoilDisplacement();
            value = da + (db - da) * (level(i) - level(ia)) / (level(ib) - level(ia));
        }
    }
    return value;
}

} // namespace

CPushoverDriver::CPushoverDriver(Data::XebData* pModel, Analysis analyse, INotifier* pNotifier)
    : m_pModel(pModel), m_analyse(std::move(analyse)), m_pNotifier(pNotifier)
{
    XEB_EXPECTS(m_pModel != nullptr);
    XEB_EXPECTS(m_analyse != nullptr);
}

CPushoverDriver::~CPushoverDriver() = default;

CPushoverDriver::Analysis CPushoverDriver::StandardAnalysis(IAnalysisProgress* pProgress)
{
    // The lambda keeps only the progress pointer, so each call runs one analysis pass on whatever
    // model it is handed.
    return [pProgress](Data::XebData& model) { RunAnalysisPass(pProgress, model); };
}

void CPushoverDriver::LoadTargetsFromModel()
{
    m_vTargetDisps.clear();
    m_vTargetLoads.clear();
    m_vLoadNodes.clear();
    m_vDispNodes.clear();
    for (const auto& point : m_pModel->m_vPushoverData)
    {
        m_vTargetDisps.push_back(point.m_dDisplacement.Value());
        m_vTargetLoads.push_back(point.m_dLoad.Value());
        m_vLoadNodes.push_back(point.m_nLoadNode.Value());
        m_vDispNodes.push_back(point.m_nDispNode.Value());
    }
    // The curve type decides whether RunPushover aims at the displacement targets or the load
    // targets.
    m_bByDisplacement =
        m_pModel->m_General.GetPushoverCurveType() == Data::PushoverCurveType::Displacements;
}

void CPushoverDriver::RunPushover()
{
    Data::XebData& model = *m_pModel;
    m_dInitialLoad1 = model.m_General.m_dInitialLoad1.Value();
    m_dInitialLoad2 = model.m_General.m_dInitialLoad2.Value();
    m_dTolerance = model.m_General.m_dPushoverTolerance.Value();
    model.m_vPushoverResults.clear();
    m_vResults.clear();
    m_vFailedPoints.clear();
    m_nTrials = 0;

    const size_t nPoints = m_bByDisplacement ? m_vTargetDisps.size() : m_vTargetLoads.size();
    for (size_t i = 0; i < nPoints; ++i)
    {
        m_nTarget = static_cast<int>(i);
        if (m_pProgress) m_pProgress->OnText(PointHeading(m_nTarget));
        const bool bSolved =
            m_bByDisplacement ? SolveForTargetDisplacement() : AnalyseForTargetLoad();
        if (!bSolved)
        {
            // A failure is recorded with the 1-based point number and does not stop the remaining
            // points.
            m_vFailedPoints.push_back({m_nTarget + 1, m_lastOutcome});
            continue;
        }
        CollectSectionMaxMoments();
        std::vector<double> moments = m_vSectionMoments;
        model.m_vPushoverResults.emplace_back(m_dLoad, m_dDisp, m_nTarget, moments, m_dRotation);
    }
    // The kept results move into the model: a copy would hold them twice.
    model.m_vResults = std::move(m_vResults);
    // After the move, m_vResults is in a valid but unspecified state; clear leaves it empty for
    // any later run.
    m_vResults.clear();
}

std::string CPushoverDriver::PointHeading(int point) const
{
    const size_t t = static_cast<size_t>(point);
    const size_t n = m_bByDisplacement ? m_vTargetDisps.size() : m_vTargetLoads.size();
    auto node = [](const std::vector<int>& nodes, size_t i)
    { return i < nodes.size() ? std::to_string(nodes[i]) : std::string("?"); };
    return "Pushover point " + std::to_string(point + 1) + " of " + std::to_string(n) +
           ": load at node " + node(m_vLoadNodes, t) + ", displacement at node " +
           node(m_vDispNodes, t);
}

bool CPushoverDriver::BeginPoint(double dInitialForce)
{
    Data::XebData& model = *m_pModel;
    const int n = static_cast<int>(model.m_vNodes.size());
    const size_t t = static_cast<size_t>(m_nTarget);
    // A point whose load or displacement node is missing or outside 1..n inserts no record. The
    // caller then reports InvalidNode.
    if (t >= m_vLoadNodes.size() || t >= m_vDispNodes.size()) return false;
    const int m = m_vLoadNodes[t], d = m_vDispNodes[t];
    if (m < 1 || m > n || d < 1 || d > n) return false;

    // The trial record goes where its node puts it in the node-ordered list, carrying the
    // soil displacement that the list already gives its node: the imposed soil
    // displacements along the pile stay exactly as they were.
    Data::RuzLoadData trial;
    trial.SetForce(dInitialForce);
    trial.SetMoment(0.0);
    // This is computed before the insert, so the trial record itself cannot take part in the
    // interpolation.
    trial.SetSoilDisplacement(SoilDisplacementByRecords(model, m - 1));
    trial.m_nNode = m;
    trial.m_dLevel = Data::AtNumber(model.m_vNodes, m, "node").GetLevel();
    auto& loads = model.m_vLoads;
    size_t pos = loads.size();
    // Steps back over records at higher node numbers, so the trial goes after any record already
    // at node m. With records at nodes 2, 5 and 9 and m = 5, it lands at index 2.
    while (pos > 0 && loads[pos - 1].GetNode() > m)
        --pos;
    loads.insert(loads.begin() + static_cast<std::ptrdiff_t>(pos), trial);
    // Trial and EndPoint reach the record only through this index, which stays right only while
    // the load list keeps its order during the point.
    m_nTrialLoad = static_cast<int>(pos);
    return true;
}

void CPushoverDriver::EndPoint()
{
    auto& loads = m_pModel->m_vLoads;
    if (m_nTrialLoad >= 0 && m_nTrialLoad < static_cast<int>(loads.size()))
        loads.erase(loads.begin() + m_nTrialLoad);
    // Resetting to -1 makes a second call do nothing.
    m_nTrialLoad = -1;
}

TrialOutcome CPushoverDriver::Trial(double dLoad)
{
    Data::XebData& model = *m_pModel;
    model.m_vLoads[m_nTrialLoad].SetForce(dLoad);
    // Each trial starts from no results: an earlier trial must not be taken for this
    // trial's previous increment, and unstored trials must not pile up (their memory is
    // kept for the next trial to refill).
    m_recycler.Recycle(model.m_vResults);
    ++m_nTrials;
    m_analyse(model);
    if (model.m_vResults.empty()) return {TrialStatus::NoResult, 0.0};
    const Data::RuzXebResult& last = model.m_vResults.back();
    if (Data::FromStored<Data::Termination>(last.m_nTermination.Value()) !=
        Data::Termination::Completed)
        return {TrialStatus::Terminated, 0.0};
    // The displacement node is looked up by its number in the last increment's node results; a
    // missing node counts as no result.
    const Data::RuzXebNodeResult* r =
        Data::FindByNumber(last.m_vNodeResults, m_vDispNodes[m_nTarget]);
    if (!r) return {TrialStatus::NoResult, 0.0};
    return {TrialStatus::Completed, r->m_dDeflection.Value()};
}

void CPushoverDriver::StoreTrial()
{
    auto& results = m_pModel->m_vResults;
    if (!results.empty())
    {
        // Only the final increment of the trial is kept; the rest goes back to the recycler.
        m_vResults.push_back(std::move(results.back()));
        results.pop_back();
    }
    m_recycler.Recycle(results);
}

bool CPushoverDriver::FinishPoint(const PointResult& result)
{
    m_dLoad = result.dLoad;
    m_dDisp = result.dDisplacement;
    m_lastOutcome = result.outcome;
    if (result.bStoreLastTrial) StoreTrial();
    return result.Solved();
}

namespace
{
// Removes the trial load record when the point ends, however it ends.
struct TrialLoadScope
{
    CPushoverDriver& driver;
    void (CPushoverDriver::*end)();
    ~TrialLoadScope() { (driver.*end)(); }
};
} // namespace

bool CPushoverDriver::SolveForTargetDisplacement()
{
    // Set first so that a point failing in BeginPoint reports InvalidNode.
    m_lastOutcome = PointOutcome::InvalidNode;
    if (!BeginPoint(m_dInitialLoad1)) return false;
    // Built only after BeginPoint succeeded. The record is therefore erased on every return path
    // and during unwinding, and never when none was inserted.
    TrialLoadScope scope{*this, &CPushoverDriver::EndPoint};
    const PushoverSearchSettings settings{m_dInitialLoad1, m_dInitialLoad2, m_dTolerance, 100};
    return FinishPoint(Engine::SolveForTargetDisplacement(
        m_vTargetDisps[m_nTarget], settings, [this](double L) { return Trial(L); }, m_pNotifier));
}

bool CPushoverDriver::AnalyseForTargetLoad()
{
    m_lastOutcome = PointOutcome::InvalidNode;
    const double P = m_vTargetLoads[m_nTarget];
    if (!BeginPoint(P)) return false;
    TrialLoadScope scope{*this, &CPushoverDriver::EndPoint};
    return FinishPoint(Engine::AnalyseForTargetLoad(P, [this](double L) { return Trial(L); }));
}

void CPushoverDriver::CollectSectionMaxMoments()
{
    m_vSectionMoments.clear();
    m_dRotation = 0.0;
    if (m_vResults.empty()) return;
    const Data::RuzXebResult& last = m_vResults.back();
    if (const Data::RuzXebNodeResult* r =
            Data::FindByNumber(last.m_vNodeResults, m_vDispNodes[m_nTarget]))
        m_dRotation = r->m_dRotation.Value();
    // Bounded by both lists, so k indexes the node results and the model's nodes alike.
    const size_t n = std::min(last.m_vNodeResults.size(), m_pModel->m_vNodes.size());
    std::vector<double> moments(n);
    std::vector<int> sections(n);
    // Passing at as both ends of the range limits the search to the last kept result.
    const int at = static_cast<int>(m_vResults.size()) - 1;
    for (size_t k = 0; k < n; ++k)
    {
        // The node's moment of larger magnitude, above or just below it (where it steps).
        const Data::ResultExtreme e =
            Data::ExtremesOfResults(m_vResults, Data::ResultQuantity::Moment, at, at,
                                    static_cast<int>(k))
                .Largest();
        // When no extreme is found, the node's stored moment is used.
        moments[k] = e.Found() ? e.value : last.m_vNodeResults[k].m_dMoment.Value();
        sections[k] = m_pModel->m_vNodes[k].GetSection();
    }
    m_vSectionMoments = SectionMaxMoments(moments, sections);
}

const char* PointOutcomeText(PointOutcome outcome)
{
    switch (outcome)
    {
    case PointOutcome::Solved:
        return "solved";
    case PointOutcome::InitialUnstable:
        return "the analysis under an initial load terminated";
    case PointOutcome::NoResult:
        return "a trial analysis gave no result";
    case PointOutcome::Degenerate:
        return "the trials under the two initial loads gave the same displacement (are the "
               "initial loads different and not zero?)";
    case PointOutcome::OutsideBracket:
        return "the target displacement lies outside the range of the trial loads";
    case PointOutcome::Exhausted:
        return "no load within the tolerance was found in the iteration limit";
    case PointOutcome::Terminated:
        return "the analysis under the target load terminated";
    case PointOutcome::InvalidNode:
        return "its load or displacement node is not a node of the pile";
    }
    // Reached only for a value outside the listed outcomes.
    return "no solution";
}

void RunPushoverAnalysis(Data::XebData& model, const CPushoverDriver::Analysis& analyse,
                         INotifier* pNotifier)
{
    // Results are cleared before the units scope and the driver exist; the scope lasts until the
    // function returns, spanning the whole run.
    model.m_vResults.clear();
    Data::ScopedInternalUnits internal(model);
    CPushoverDriver driver(&model, analyse, pNotifier);
    driver.LoadTargetsFromModel();
    driver.RunPushover();
}

void RunPushoverAnalysis(Data::XebData& model, IAnalysisProgress* pProgress, INotifier* pNotifier)
{
    model.m_vResults.clear();
    Data::ScopedInternalUnits internal(model);
    CPushoverDriver driver(&model, CPushoverDriver::StandardAnalysis(pProgress), pNotifier);
    // Only this overload calls SetProgress, which gives RunPushover a sink for each point's
    // heading.
    driver.SetProgress(pProgress);
    driver.LoadTargetsFromModel();
    driver.RunPushover();
}

} // namespace Vexal::Engine

#pragma once
// The pushover analysis: for each pushover point of the model, the lateral load at the
// point's load node that produces its target displacement at its displacement node (or,
// in load mode, the displacement that its target load produces). Every trial is one
// complete standard analysis of the model with one extra load record.

#include "engine/AnalysisRun.h"
#include "engine/pushover/PushoverSearch.h"

#include <functional>
#include <string>
#include <vector>

namespace Vexal::Data
{
class XebData;
class RuzXebResult;
} // namespace Vexal::Data

namespace Vexal::Engine
{

class INotifier;
class IAnalysisProgress;

class CPushoverDriver
{
public:
    // One standard analysis of the model, which stands in the engine's internal units.
    // It appends one result per load increment to the model's results.
    using Analysis = std::function<void(Data::XebData&)>;

    CPushoverDriver(Data::XebData* pModel, Analysis analyse, INotifier* pNotifier = nullptr);
    // The engine's standard analysis, reporting to the progress receiver (may be null).
    static Analysis StandardAnalysis(IAnalysisProgress* pProgress);
    ~CPushoverDriver();
    CPushoverDriver(const CPushoverDriver&) = delete;
    CPushoverDriver& operator=(const CPushoverDriver&) = delete;

    // Each point's analyses are headed in the progress log by a line naming the point.
    void SetProgress(IAnalysisProgress* pProgress) { m_pProgress = pProgress; }
    // That line: "Pushover point 2 of 5: load at node 1, displacement at node 3".
    std::string PointHeading(int point) const;

    // Fills the point lists from the model's pushover records and the mode from the
    // general data's pushover curve type.
    void LoadTargetsFromModel();

    // Runs every point and writes the pushover results and one increment result per
    // stored trial into the model. The trial load record never outlives its point.
    void RunPushover();

    // One point each (m_nTarget); true on success.
    bool SolveForTargetDisplacement();
    bool AnalyseForTargetLoad();
    // Rotation at the displacement node and the largest moment per section of the last
    // stored result.
    void CollectSectionMaxMoments();

    // How the last point ended.
    PointOutcome LastOutcome() const { return m_lastOutcome; }
    // Analyses run for the whole pushover.
    int TrialCount() const { return m_nTrials; }

    // The points of the last RunPushover that found no solution, and why.
    struct FailedPoint
    {
        int point = 0; // 1-based, as the pushover data table numbers them
        PointOutcome outcome = PointOutcome::NoResult;
    };
    const std::vector<FailedPoint>& FailedPoints() const { return m_vFailedPoints; }

    double m_dLoad = 0.0;
    double m_dDisp = 0.0;
    double m_dRotation = 0.0;
    std::vector<double> m_vSectionMoments;
    double m_dInitialLoad1 = 1.0;
    double m_dInitialLoad2 = -1.0;
    double m_dTolerance = 1e-6;
    std::vector<int> m_vLoadNodes;
    std::vector<int> m_vDispNodes;
    std::vector<double> m_vTargetDisps;
    std::vector<double> m_vTargetLoads;
    int m_nTarget = 0;
    bool m_bByDisplacement = true;
    Data::XebData* m_pModel = nullptr;
    int m_nTrialLoad = -1; // index of the trial load record in the model's load list
    IAnalysisProgress* m_pProgress = nullptr;
    std::vector<Data::RuzXebResult> m_vResults;

private:
    bool BeginPoint(double dInitialForce);
    void EndPoint();
    TrialOutcome Trial(double dLoad);
    void StoreTrial();
    bool FinishPoint(const PointResult& result);

    Analysis m_analyse;
    INotifier* m_pNotifier = nullptr;
    PointOutcome m_lastOutcome = PointOutcome::NoResult;
    int m_nTrials = 0;
    std::vector<FailedPoint> m_vFailedPoints;
    // The trials' results, kept for the next trial to refill.
    CResultRecycler m_recycler;
};

// What a failed pushover point's outcome means, for the user.
const char* PointOutcomeText(PointOutcome outcome);

// A whole pushover analysis of a model in stored units: clears the old results, scales the
// model to the engine's units, runs the driver on its pushover records and scales it back,
// whatever the exit path. pNotifier shows the driver's messages (null in automation).
void RunPushoverAnalysis(Data::XebData& model, IAnalysisProgress* pProgress, INotifier* pNotifier);
// The same with another analysis per trial.
void RunPushoverAnalysis(Data::XebData& model, const CPushoverDriver::Analysis& analyse,
                         INotifier* pNotifier);

} // namespace Vexal::Engine

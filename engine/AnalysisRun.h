#pragma once

// One standard analysis of a model: the p-y curves and soil springs of every
// node, the pile and total stiffness, the load increments with iteration, and
// one result record per increment written into the model.
//
// Typical use by a caller holding a model in stored units:
//
//     Vexal::Engine::AnalyseModel(model, &progress);   // or nullptr
//
// which clears the old results, scales the model to the engine's units, runs,
// and scales back on every exit path. RunAnalysisPass runs on a model that the
// caller has already scaled.

#include "engine/AnalysisProgress.h"
#include "engine/PileSolver.h"
#include "engine/PrecisionCheck.h"
#include "engine/SoilSprings.h"
#include "model/Codes.h"
#include "model/Results.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexal::Data
{
class XebData;
class RuzXebResult;
} // namespace Vexal::Data

namespace Vexal::Engine
{

// Termination codes stored in the increment results (model/Codes.h).
using Data::Termination;

// Registers the engine's texts in the string table (safe to call again).
void RegisterEngineStrings();

class CAnalysisRun
{
public:
    // Performs the whole run on a model in the engine's units. The three arrays are
    // the caller's: used point counts (n), curve displacements and resistances (6n).
    CAnalysisRun(Data::XebData& model, IAnalysisProgress* progress, std::vector<int>& pointCounts,
                 std::vector<double>& curveDisp, std::vector<double>& curvePressure);
    ~CAnalysisRun();
    CAnalysisRun(const CAnalysisRun&) = delete;
    CAnalysisRun& operator=(const CAnalysisRun&) = delete;

    int Termination() const { return m_nTermination; }

    // How the stiffness of a model (in the engine's units) stands before its first
    // increment, as a run finds it: the soil set-up, the pile and the total stiffness
    // factorised and the condition estimated, and nothing more (no increment, no message;
    // a data error is not factorised). The model's results and API sand coefficients may
    // be changed: a caller keeps what it needs of them.
    static StiffnessVerdict ProbeStiffness(Data::XebData& model);

    // Stores the termination message and code in the model's last increment result.
    void ReportTermination(int code);

private:
    // probeOnly: stop after the condition estimate, into m_probe (ProbeStiffness).
    CAnalysisRun(Data::XebData& model, IAnalysisProgress* progress, std::vector<int>& pointCounts,
                 std::vector<double>& curveDisp, std::vector<double>& curvePressure,
                 bool probeOnly);
    bool ValidateModel();
    bool PrepareCurveTables();
    void SetWaterCase(SoilSetupInput& in) const;
    SoilSetupInput MakeSoilInput() const;
    PileProblem MakeProblem(SoilSetup&& soil) const;
    void RunIncrements();
    void StoreIncrementResults(int k);
    void Terminate(int code);
    void Terminate(Data::Termination code) { Terminate(Data::ToStored(code)); }
    // Ends the run with the code and this message in place of the code's own.
    void Terminate(Data::Termination code, const std::string& message);
    // The total stiffness cannot be solved soundly: ends the run with code 3 and says what
    // node count the pile can take (or that none can). conditionEstimate is that of the
    // factorised stiffness; 0 when the factorisation itself failed.
    void RefusePrecision(double conditionEstimate);
    void AppendMessage(const std::string& line);
    Data::RuzXebResult& LastResult();

    Data::XebData& m_model;
    IAnalysisProgress* m_pProgress;
    std::vector<int>& m_vPointCounts;
    std::vector<double>& m_vCurveDisp;
    std::vector<double>& m_vCurvePressure;

    int m_nNodes = 0;
    int m_nTermination = 0;
    bool m_bEnded = false;
    bool m_bProbeOnly = false;
    StiffnessVerdict m_probe;
    std::vector<CMomentCurvatureLaw> m_vLaws;
    CPMultiplierTable m_tPMultiplier;
    std::vector<AdjustmentValues> m_vAdjustments;
    std::unique_ptr<CPileSolver> m_pSolver;
};

// The soil set-up's springs, curves and lengths of every node into a pile problem (moved
// from a set-up given as an rvalue).
void TakeSoilSprings(SoilSetup soil, PileProblem& p);

// Results of earlier runs kept for later runs to refill: runs in a row (the trials of a
// pushover) reuse the memory of their results instead of freeing it and asking for it
// again. While one is alive on a thread, the runs on that thread take their results from
// it; it frees what it holds when it ends. One at a time per thread.
class CResultRecycler
{
public:
    CResultRecycler();
    ~CResultRecycler();
    CResultRecycler(const CResultRecycler&) = delete;
    CResultRecycler& operator=(const CResultRecycler&) = delete;

    // Takes the results in (results is left empty) for later runs to refill.
    void Recycle(std::vector<Data::RuzXebResult>& results);
    // An empty result: a kept one, emptied with its lists' memory kept, when a recycler is
    // alive on this thread and holds one, else a new one.
    static Data::RuzXebResult Take();
    // Where a run builds its layered-soil adjustment list: the recycler's own list (empty,
    // its memory kept from the run before) while one is alive on this thread, else own.
    static std::vector<Data::RuzXebPYAdjustmentData>&
    AdjustmentBuffer(std::vector<Data::RuzXebPYAdjustmentData>& own);
    // The run's adjustment list from what it built there: while a recycler is alive on
    // this thread, the list an earlier run gave it when equal, shared (the trials of a
    // pushover hold one list between them), else a copy, given to the recycler for later
    // runs; without a recycler the built values themselves.
    static Data::CSharedList<Data::RuzXebPYAdjustmentData>
    Share(std::vector<Data::RuzXebPYAdjustmentData>& built);

private:
    std::vector<Data::RuzXebResult> m_vSpare;
    Data::CSharedList<Data::RuzXebPYAdjustmentData> m_adjustments;
    std::vector<Data::RuzXebPYAdjustmentData> m_vAdjustmentBuffer;
    CResultRecycler* m_pOuter = nullptr;
};

// Runs one standard analysis on a model already scaled to the engine's units.
// Specified curves are taken from the model; generated curves are written back into
// it (exactly one curve of six points per node). Returns the termination code.
int RunAnalysisPass(IAnalysisProgress* progress, Data::XebData& model);

// Clears the model's results, scales it to the engine's units, runs one standard
// analysis and scales it back, whatever happens. Returns the termination code.
int AnalyseModel(Data::XebData& model, IAnalysisProgress* progress);

} // namespace Vexal::Engine

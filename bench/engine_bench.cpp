// Timing of the analysis core and of the whole program around it. For piles of 200, 800,
// 2,000 and 5,000 nodes in soft clay (10 increments), with a constant EI, with a
// moment-curvature table the run never yields, and with one that yields, it prints the
// engine's time on the path the analysis takes (the refinement steps its condition
// estimate calls for, both printed) beside the same run unrefined, the dense reference's
// time (where it finishes in reasonable time), the stiffness rebuilds and the rows each
// refactorised, and two floors: the engine's own band routines doing the factorisations
// the run did (one per stiffness rebuild, and those of the rotation block) and, per
// iteration, the streamed band solve the engine calls (the bare solve), or that solve with
// the work per node no iteration can do without fused into its sweeps (the whole-iteration
// floor); then the ratios per table and the growth of the engine's time with the nodes.
// Then the cold case (the first analysis in a fresh process, with its page faults), the
// bytes the results hold per node-increment, and a 10-point pushover's time and page
// faults against those of one analysis of the same pile.
// Then, per size, the whole program as the batch tool runs it, in this process: open,
// check, analyse, save (the time of the fsyncs apart), against the engine alone; the
// batch tool's work on the 15-node example in this process and as a program; and a few
// whole cases.
//
// Usage: engine_bench [--full] [--memory] [--engine] [--whole]
//   --full    also times the dense solver at 2,000 nodes
//   --engine  the engine's table alone (the runs, their floors and ratios), then ends
//   --rounds N  N times the rounds of the engine's table (on a busy machine)
//   --whole   the whole-program lines alone (the batch tool's work against the engine's)
//   --memory  also runs the batch tool on a 3,000-node, 1,000-increment JSON model and
//             prints its peak memory against the results' size in memory (minutes)
// Every figure is the best of a few runs (the run and its floor taken in turn), and the
// ratios are measured in one run of this program.

#include "document/AnalyseFile.h"
#include "document/DocumentHost.h"
#include "document/WorkingFiles.h"
#include "document/XebDoc.h"
#include "engine/AnalysisRun.h"
#include "engine/PileSolver.h"
#include "engine/PrecisionCheck.h"
#include "engine/SoilSprings.h"
#include "engine/checks/AnalysisSize.h"
#include "engine/pushover/PushoverDriver.h"
#include "model/XebData.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

using namespace Vexal::Engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A floor's work per node is inlined into the sweeps, as the engine's is (its callbacks are
// always inlined): left to the compiler, a floor's callbacks were at times called at every
// node, a cost the engine does not pay.
#define XEB_BENCH_INLINE __attribute__((always_inline))

namespace
{

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of this thread so far, as a time point: the engine's runs and their floors are
// timed by it, which a machine shared with other work disturbs far less than the wall
// clock (a run that waits for the processor does not count its wait).
struct ThreadClock
{
    using time_point = std::chrono::duration<double, std::milli>;
    static time_point now()
    {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(t.tv_sec * 1000.0 + t.tv_nsec / 1e6);
    }
};

double Ms(ThreadClock::time_point a, ThreadClock::time_point b)
{
    return (b - a).count();
}

// CPU time of this process so far.
double CpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

// A 30 m pile, 1 m wide, EI 1e9 N·m², in soft clay (generated curves), pushed by
// 400 kN and 100 kN·m at its head in 10 increments.
// The moment-curvature table of a case: none, one whose yield (2,000 kN·m) lies above the
// largest moment of the run (980 kN·m), and one that yields (700 kN·m).
enum class Table
{
    None,
    Elastic,
    Yielding
};

const char* TableText(Table t)
{
    return t == Table::None ? "no" : t == Table::Elastic ? "2000" : "700";
}

PileProblem SoftClayPile(int nodes, Table table, SolverKind kind)
{
    const double length = 30.0;
    SoilSetupInput in;
    in.soilMode = SoilModel::GeneratedPY;
    for (int i = 0; i < nodes; ++i)
        in.levels.push_back(-length * i / (nodes - 1));
    in.widths.assign(nodes, 1.0);
    StratumData st;
    st.topNode = 1;
    st.unitWeight = 19;
    st.type = SoilType::SoftClay;
    st.cohesion = 30;
    st.cohesionGradient = 2;
    st.modulus = 0.01;
    in.strata = {st};
    in.stratumOfNode.assign(nodes, 1);
    in.waterPressureAtLevel = [](double) { return 0.0; };
    const SoilSetup soil = BuildSoilSprings(in);

    PileProblem p;
    p.solver = kind;
    p.levels = in.levels;
    p.widths = in.widths;
    p.bendingStiffness.assign(nodes, 1e9);
    // Every node's entry, as the analysis gives them (a solver fills what is missing).
    p.momentCurvature.assign(nodes, 0);
    p.soilDisplacement.assign(nodes, 0.0);
    TakeSoilSprings(soil, p);
    p.curvesActive = true;
    p.loads = {{0, 400.0, 100.0}};
    p.increments = 10;
    p.limits = ConvergenceLimits::Effective(300, 0, 0, 0, 0);
    if (table != Table::None)
    {
        // Bilinear: 1e9 N·m² up to the yield moment, a tenth of it beyond.
        const double yield = table == Table::Elastic ? 2e6 : 7e5;
        const double curvature = yield / 1e9;
        p.laws.emplace_back(std::vector<double>{0.0, curvature, 1.0},
                            std::vector<double>{0.0, yield, yield + 1e8 * (1.0 - curvature)});
        p.momentCurvature.assign(nodes, 1);
    }
    return p;
}

struct Run
{
    double ms = 0;
    std::vector<int> increments; // the iterations of each increment
    int Iterations() const { return std::accumulate(increments.begin(), increments.end(), 0); }
    int totalFactorisations = 0;
    long totalRows = 0; // rows of the total stiffness factorised (a rebuild from a row on
                        // factorises the rows from there)
    int rotationFactorisations = 0;
    bool regular = true;
    double estimate = 0; // the condition estimate of the total stiffness
    int steps = 0;       // the refinement steps of every solve the run set
};

// One run of the pile as the analysis runs it: after the first build the condition
// estimate, and the refinement steps it calls for (refine false: none, whatever the
// estimate, which is still taken: the solve alone, the run otherwise the analysis's).
Run Analyse(const PileProblem& problem, bool refine = true)
{
    Run r;
    // The analysis moves the problem it made into its solver: the copy is made before the
    // clock starts (where the allocator maps large blocks apart, a copy inside the timed
    // region would touch fresh pages the program never touches here).
    PileProblem copy = problem;
    const auto t0 = ThreadClock::now();
    CPileSolver s(std::move(copy));
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    if (s.Status().Regular() && problem.solver == SolverKind::Band)
    {
        r.estimate = s.TotalConditionEstimate();
        const int steps = RefinementStepsFor(r.estimate);
        r.steps = refine ? steps : std::min(steps, 0);
        if (r.steps < 0)
        {
            r.ms = Ms(t0, ThreadClock::now());
            r.regular = false;
            return r;
        }
        s.SetRefinementSteps(r.steps);
    }
    for (int k = 1; k <= problem.increments && s.Status().Regular(); ++k)
    {
        s.BuildIncrementLoads(k);
        s.IterateIncrement([](const IterationLine&) {});
        r.increments.push_back(s.CurrentIteration());
        if (!s.Status().Regular()) break;
        s.AccumulateIncrementResults();
    }
    r.ms = Ms(t0, ThreadClock::now());
    r.regular = s.Status().Regular();
    r.totalFactorisations = s.TotalFactorisations();
    r.totalRows = s.TotalRowsFactorised();
    r.rotationFactorisations = s.RotationFactorisations();
    return r;
}

// What a floor of a run factorises and solves with: the pile's total stiffness and
// rotation block as the first build assembles them, and factors that have been used once
// (the engine's memory is reused from one build to the next; a floor that asked for new
// memory inside its timed region would pay the first touch of every page).
struct FloorSetup
{
    CBandMatrix k, r;
    CBandFactor f, g;
    long whole = 0, part = 0; // the run's rows of the total stiffness: whole matrices, rest

    FloorSetup(const PileProblem& problem, const Run& run)
    {
        PileProblem p = problem;
        p.solver = SolverKind::Band;
        CPileSolver s(p);
        s.BuildPileStiffness(false);
        s.BuildTotalStiffness();
        k = s.LastBandMatrix();
        r = s.LastRotationBlock();
        const long dim = k.Dim();
        whole = dim > 0 ? run.totalRows / dim : 0;
        part = dim > 0 ? run.totalRows % dim : 0;
        f.Factorise(k, -1.0, true);
        g.Factorise(r);
    }
    // The run's factorisations (with their scaling and tests; as many rows as the run
    // factorised, a rebuild from a row on counting the rows from there).
    void Factorise(const Run& run)
    {
        for (long i = 0; i < whole; ++i)
            f.Factorise(k, -1.0, true);
        if (part > 0) f.Refactorise(k, static_cast<int>(k.Dim() - part), -1.0, true);
        for (int i = 0; i < run.rotationFactorisations; ++i)
            g.Factorise(r);
    }
};

// The floor of a run: the engine's band routines with the run's factorisations of the
// total stiffness and of the rotation block, and one solve of the total stiffness per
// iteration, streamed as the engine streams it (the right-hand side read and the solution
// taken row by row): the bare solve.
double Floor(const PileProblem& problem, const Run& run)
{
    FloorSetup setup(problem, run);
    const int n = setup.k.Dim() / 2;
    std::vector<double> b(n, 1.0), x(n), work(setup.k.Dim());
    const auto t0 = ThreadClock::now();
    setup.Factorise(run);
    for (int i = 0, all = run.Iterations(); i < all; ++i)
        setup.f.SolveStreamedPairs(
            work.data(), [&](int node) XEB_BENCH_INLINE { return b[node]; },
            [&](int node, double v) XEB_BENCH_INLINE { x[node] = v; });
    return Ms(t0, ThreadClock::now());
}

// The whole-iteration floor: the bare solve's factorisations, and per iteration one
// streamed solve with the work per node that no iteration of these equations can do
// without fused into its sweeps, in the engine's arithmetic: as the forward sweep
// reaches a node, its soil update (the linear spring's force, the correction that brings
// it back onto the curve's force, the pressure error, the relaxed correction) gives its
// residual; as the backward sweep settles a deflection, it is taken (the displacement
// error, the largest deflection of the iterate before) and the node's curve force found
// at it. With a moment-curvature table (window: its yield moment, kN·m; 0 without one)
// the iteration must also find the bending moments of each iterate and tell the elements
// whose stiffness changed: then, per iteration, a pass down the pile takes each node's
// soil force, the running sums of force and moment, and tests each moment against the
// window of its table's piece (two comparisons), the least of what the update does. The
// increments are the run's: each with as many iterations as the run took in it, on the
// state the increments before it left (the increment's deflection taken into the total,
// its soil force into the next one's start, a pass down the pile at its end). Iterated
// as often at the first increment's state instead, every node's deflection stayed on the
// first piece of its curve (each look-up ended at its first test), as in no run of the
// pile to its whole load. The work per node takes the forms the engine's takes: the soil's
// correction without branches (the force clamped to the curve's, less the force; with
// branches, at the states of a real run, the floor was 1 to 12 % slower and no floor),
// each curve's count of points ready, and no test of the area at each node. Every value
// is made before the timed region.
double IterationFloor(const PileProblem& problem, const Run& run, double window)
{
    FloorSetup setup(problem, run);
    const int n = setup.k.Dim() / 2;
    const int firstSoil = problem.firstSoilNode - 1;
    const double damping = problem.limits.damping;
    // Each node's values in one record, its curve in another: read from one address a
    // node, they measured 4 to 11 % faster than in arrays of their own.
    struct Node
    {
        double inc = 0.0, k = 0.0, start = 0.0, curveForce = 0.0, area = 0.0, correction = 0.0;
        double soilForce = 0.0, load = 0.0, total = 0.0, tributary = 0.0, lower = 0.0, upper = 0.0;
    };
    struct Curve
    {
        double disp[6] = {}, pressure[6] = {}, slope[6] = {};
        int count = 0;
    };
    std::vector<Node> node(n);
    std::vector<Curve> curves(n);
    std::vector<double> work(setup.k.Dim());
    for (int i = 0; i < n; ++i)
    {
        Node& d = node[i];
        d.k = problem.soilStiffness[i];
        d.curveForce = problem.curveForce[i];
        // A node without area takes no pressure error: over an infinite area every change
        // is a zero, with no test at each node (the engine's pile of areas tests none).
        d.area = problem.widths[i] * problem.tributaryLength[i];
        if (d.area == 0.0) d.area = HUGE_VAL;
        d.tributary = problem.tributaryLength[i];
        d.lower = -window;
        d.upper = window;
        Curve& c = curves[i];
        const double* yy = &problem.curveDisp[6 * i];
        const double* pp = &problem.curvePressure[6 * i];
        std::copy(yy, yy + 6, c.disp);
        std::copy(pp, pp + 6, c.pressure);
        c.count = std::clamp(problem.curveCounts[i], 1, 6);
        for (int j = 0; j + 1 < std::max(c.count, 2); ++j)
            c.slope[j] = (pp[j] - pp[j + 1]) / (yy[j] - yy[j + 1]);
    }
    for (const PileLoad& l : problem.loads)
        node[l.node].load -= problem.increments > 0 ? l.force / problem.increments : l.force;
    Node* const nd = node.data();
    const Curve* const cv = curves.data();
    auto curve = [cv](int i, double y) XEB_BENCH_INLINE
    {
        const Curve& c = cv[i];
        const int m = c.count;
        if (y >= c.disp[m - 1]) return c.pressure[m - 1];
        int j = 0;
        while (j + 1 < m - 1 && !(y < c.disp[j + 1]))
            ++j;
        return c.pressure[j] + c.slope[j] * (y - c.disp[j]);
    };
    const double* h = problem.elementLength.data();
    double sink = 0.0;
    const auto t0 = ThreadClock::now();
    setup.Factorise(run);
    for (const int iterations : run.increments)
    {
        for (int it = 0; it < iterations; ++it)
        {
            double ep = 0.0, ed = 0.0, largest = 0.0;
            int largestNode = 0;
            setup.f.SolveStreamedPairs(
                work.data(),
                [&](int i) XEB_BENCH_INLINE
                {
                    Node& d = nd[i];
                    const double g = d.inc * d.k + d.start;
                    if (i >= firstSoil)
                    {
                        const double h = d.curveForce;
                        const double l = std::min(h, std::max(-h, g)) - g;
                        const double change = std::abs(l - d.correction);
                        ep = std::max(ep, change / d.area);
                        d.correction += damping * (l - d.correction);
                        d.soilForce = d.correction;
                    }
                    return d.load - d.soilForce;
                },
                [&](int j, double v) XEB_BENCH_INLINE
                {
                    Node& d = nd[j];
                    const double old = d.inc;
                    if (std::abs(old) >= std::abs(largest))
                    {
                        largest = old;
                        largestNode = j + 1;
                    }
                    ed = std::max(ed, 1000.0 * std::abs(v - old));
                    d.inc = v;
                    d.curveForce = curve(j, std::abs(d.total + v)) * d.tributary;
                });
            sink += ep + ed + largest + largestNode;
            if (window > 0.0)
            {
                double force = 0.0, moment = 0.0;
                int changed = 0;
                for (int i = 0; i < n; ++i)
                {
                    const Node& d = nd[i];
                    if (i > 0) moment -= force * h[i - 1];
                    changed += (moment < d.lower) | (moment > d.upper);
                    force -= d.soilForce + d.start + d.inc * d.k - d.load;
                }
                sink += changed + moment;
            }
        }
        for (int i = 0; i < n; ++i)
        {
            Node& d = nd[i];
            d.start += d.inc * d.k + d.correction;
            d.total += d.inc;
            d.inc = 0.0;
            d.correction = 0.0;
        }
    }
    const double ms = Ms(t0, ThreadClock::now());
    if (sink == -1.0) std::printf(" ");
    return ms;
}

// Where the run's time goes around its iteration: the run of Analyse taken apart by the
// thread's CPU clock into the solver's set-up, the first build (both matrices, the first
// factorisation and the tests), the condition estimate, and per increment the loads, the
// iteration (its solves, the refinement of the iterates kept, the stiffness updates and
// the last pass) and the accumulation (the rotations and the statics). Each phase the best
// of several runs; outside: the phases but the iteration, as a part of their sum. The
// clock's own read (a call into the kernel, a microsecond or more on a virtual machine) is
// taken out of each lap: some forty a run, they made the loads of 200 nodes look three and
// a half times their cost.
void SplitAroundIteration(int rounds)
{
    // The least time between two reads of the clock, of many.
    double read = 1e300;
    for (int i = 0; i < 2000; ++i)
    {
        const auto a = ThreadClock::now();
        read = std::min(read, Ms(a, ThreadClock::now()));
    }
    std::printf("\nAround the iteration (ms; outside: all but the iteration, as a part of the "
                "run;\na read of the clock, %.2f us, taken out of each phase's every lap)\n"
                "%-5s %-4s %7s %7s %7s %7s %7s %8s %7s %8s\n",
                1000.0 * read, "nodes", "M-k", "set-up", "build", "estim.", "loads", "accum.",
                "iterate", "total", "outside");
    for (int nodes : {200, 800, 2000, 5000})
        for (Table table : {Table::None, Table::Yielding})
        {
            const PileProblem problem = SoftClayPile(nodes, table, SolverKind::Band);
            const int repeats = (nodes >= 5000 ? 7 : nodes >= 2000 ? 11 : 21) * rounds;
            enum
            {
                kSetUp,
                kBuild,
                kEstimate,
                kLoads,
                kAccumulate,
                kIterate,
                kPhases
            };
            double best[kPhases];
            std::fill(best, best + kPhases, 1e300);
            for (int rep = 0; rep < repeats; ++rep)
            {
                double phase[kPhases] = {};
                PileProblem copy = problem; // the run takes its problem as the analysis does
                auto t = ThreadClock::now();
                auto lap = [&](int which)
                {
                    const auto now = ThreadClock::now();
                    phase[which] += Ms(t, now) - read;
                    t = now;
                };
                CPileSolver solver(std::move(copy));
                lap(kSetUp);
                solver.BuildPileStiffness(false);
                solver.BuildTotalStiffness();
                lap(kBuild);
                solver.SetRefinementSteps(
                    std::max(RefinementStepsFor(solver.TotalConditionEstimate()), 0));
                lap(kEstimate);
                for (int k = 1; k <= problem.increments && solver.Status().Regular(); ++k)
                {
                    solver.BuildIncrementLoads(k);
                    lap(kLoads);
                    solver.IterateIncrement([](const IterationLine&) {});
                    lap(kIterate);
                    if (!solver.Status().Regular()) break;
                    solver.AccumulateIncrementResults();
                    lap(kAccumulate);
                }
                for (int i = 0; i < kPhases; ++i)
                    best[i] = std::min(best[i], phase[i]);
            }
            double total = 0.0;
            for (double v : best)
                total += v;
            std::printf("%-5d %-4s %7.3f %7.3f %7.3f %7.3f %7.3f %8.3f %7.3f %7.1f%%\n", nodes,
                        TableText(table), best[kSetUp], best[kBuild], best[kEstimate], best[kLoads],
                        best[kAccumulate], best[kIterate], total,
                        100.0 * (total - best[kIterate]) / total);
            std::fflush(stdout);
        }
}

// The same soft clay pile as a model in stored units, nodes as entered.
void SoftClayModel(Vexal::Data::XebData& m, int nodes, double length, int increments = 10)
{
    using namespace Vexal::Data;
    m.m_vSections.emplace_back("pile", 1.0, 1e9, 0);
    for (int i = 0; i < nodes; ++i)
    {
        RuzXebPile p;
        p.SetSection(1);
        p.SetLevel(-length * i / (nodes - 1));
        m.m_vNodes.push_back(p);
    }
    m.UpdateWidthAndEI();
    m.m_General.SetPileInput(PileInput::ByNode);
    m.m_General.m_nMaxNodes = nodes;
    RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = ToStored(SoilType::SoftClay);
    s.m_dUnitWeight = 19e3;
    s.m_dCohesionTop = 30e3;
    s.m_dCohesionGradient = 2e3;
    s.m_dE = 0.01;
    m.m_vSoils.push_back(s);
    m.m_General.SetSoilModel(SoilModel::GeneratedPY);
    m.m_General.m_nIncrements = increments;
    m.m_Converge.m_nMaxIterations = 300;
    RuzLoadData l;
    l.m_nNode = 1;
    l.SetForce(400e3);
    l.SetMoment(100e3);
    l.SetSoilDisplacement(0.0);
    m.m_vLoads.push_back(l);
}

// The soft clay pile pushed at its head to points 10 mm apart (one increment per trial).
void PushoverModel(Vexal::Data::XebData& m, int nodes, int points)
{
    SoftClayModel(m, nodes, 30.0, 1);
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nPushoverCurveType = 1;
    m.m_vLoads.clear();
    for (int i = 1; i <= points; ++i)
        m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.01 * i, 1, 1);
}

// Saves the soft clay model of the given size as a model file in folder.
fs::path SaveModel(const fs::path& folder, int nodes, int increments, const std::string& ext,
                   int pushoverPoints = 0)
{
    const fs::path file =
        folder / ("pile-" + std::to_string(nodes) + "x" + std::to_string(increments) +
                  (pushoverPoints > 0 ? "-pushover" : "") + "." + ext);
    Xeb::CDocumentContext ctx;
    Xeb::CSilentHost host;
    CXebDoc doc(ctx, host);
    if (!doc.OnNewDocument()) return {};
    doc.m_model.m_vNodes.clear();
    doc.m_model.m_vSections.clear();
    doc.m_model.m_vSoils.clear();
    doc.m_model.m_vLoads.clear();
    if (pushoverPoints > 0)
        PushoverModel(doc.m_model, nodes, pushoverPoints);
    else
        SoftClayModel(doc.m_model, nodes, 30.0, increments);
    const bool ok = doc.OnSaveDocument(file.string());
    doc.OnCloseDocument();
    return ok ? file : fs::path();
}

// Page faults of this process so far.
long PageFaults()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The whole program as the batch tool runs it, in this process, against the engine
// alone on the same model.
void Whole(const fs::path& folder, int nodes)
{
    const fs::path file = SaveModel(folder, nodes, 10, "xbw");
    if (file.empty())
    {
        std::printf("whole %d nodes: the model could not be saved\n", nodes);
        return;
    }
    double batch = 1e300, engine = 1e300, syncMs = 0, batchCpu = 1e300, engineCpu = 1e300;
    long syncs = 0, formatted = 0, copied = 0, batchFaults = 0, engineFaults = 0;
    bool sound = true;
    for (int rep = 0; rep < (nodes >= 2000 ? 7 : 11); ++rep)
    {
        {
            // The engine alone on the model as the file gives it.
            Xeb::CDocumentContext ctx;
            Xeb::CSilentHost host;
            CXebDoc doc(ctx, host);
            if (!doc.OnOpenDocument(file.string())) return;
            const long f0 = PageFaults();
            const auto c0 = ThreadClock::now();
            const auto t0 = Clock::now();
            AnalyseModel(doc.m_model, nullptr);
            const double ms = Ms(t0, Clock::now());
            engineCpu = std::min(engineCpu, Ms(c0, ThreadClock::now()));
            if (ms < engine)
            {
                engine = ms;
                engineFaults = PageFaults() - f0;
            }
            doc.OnCloseDocument();
        }
        std::ostringstream log;
        const Xeb::FileWriteCounts before = Xeb::CountedFileWrites();
        const long f0 = PageFaults();
        const auto c0 = ThreadClock::now();
        const auto t0 = Clock::now();
        const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(file.string(), log);
        const double ms = Ms(t0, Clock::now());
        batchCpu = std::min(batchCpu, Ms(c0, ThreadClock::now()));
        const long faults = PageFaults() - f0;
        const Xeb::FileWriteCounts after = Xeb::CountedFileWrites();
        sound = sound && r.ok;
        const double sync = (after.syncSeconds - before.syncSeconds) * 1000.0;
        if (ms - sync < batch)
        {
            batch = ms - sync;
            syncMs = sync;
            batchFaults = faults;
        }
        syncs = after.syncs - before.syncs;
        formatted = after.formatted - before.formatted;
        copied = after.copied - before.copied;
    }
    std::printf("whole %d nodes: batch %.2f ms, engine %.2f ms, ratio %.2f%s\n", nodes, batch,
                engine, batch / engine, sound ? "" : " (the run was not sound)");
    std::printf("  CPU: batch %.2f ms, engine %.2f ms, ratio %.2f (the fsyncs' work in)\n",
                batchCpu, engineCpu, batchCpu / engineCpu);
    std::printf("  page faults: batch %ld, engine %ld; apart: %ld fsyncs, %.2f ms; files "
                "formatted %ld, copied %ld\n",
                batchFaults, engineFaults, syncs, syncMs, formatted, copied);
}

// The whole-program line per size.
void WholeLines(const fs::path& folder)
{
    std::printf("\nWhole program (the batch tool's work in this process: open, check, "
                "analyse, save;\nthe fsyncs apart) against the engine alone\n");
    for (int nodes : {200, 800, 2000, 5000})
    {
        Whole(folder, nodes);
        std::fflush(stdout);
    }
}

struct Child
{
    bool ok = false;
    int code = -1; // the exit status (-1: none)
    double wallMs = 0;
    double cpuMs = 0;
    double peakMegabytes = 0;
};

// Runs the batch tool on file: wall and CPU time and peak memory of the child.
Child BatchTool(const fs::path& tool, const fs::path& file)
{
    Child c;
    const std::string toolText = tool.string(), fileText = file.string();
    char* args[] = {const_cast<char*>(toolText.c_str()), const_cast<char*>(fileText.c_str()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    pid_t pid;
    const auto t0 = Clock::now();
    const bool spawned = posix_spawn(&pid, toolText.c_str(), &actions, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return c;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    c.wallMs = Ms(t0, Clock::now());
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    c.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    c.peakMegabytes = usage.ru_maxrss / 1024.0; // kB on Linux
    c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.ok = c.code == 0;
    return c;
}

// In a fresh copy of this program (--peak): runs the batch tool on file and writes its exit
// status and peak memory (kB) to standard output. The kernel counts a child's peak from
// the memory of the process it was started from, which for a child of the bench itself is
// the bench's own (tens of megabytes); a fresh copy holds a few.
int PeakChild(const char* tool, const char* file)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
        }
        ::execl(tool, tool, file, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) < 0) return 1;
    std::printf("%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128, usage.ru_maxrss);
    return 0;
}

// Runs the batch tool on file through a fresh copy of this program: its wall time, its
// exit status and its own peak memory.
Child BatchToolPeak(const char* self, const fs::path& tool, const fs::path& file,
                    const fs::path& folder)
{
    Child c;
    const fs::path report = folder / "peak.txt";
    const std::string reportText = report.string(), toolText = tool.string(),
                      fileText = file.string();
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--peak"),
                    const_cast<char*>(toolText.c_str()), const_cast<char*>(fileText.c_str()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, reportText.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid;
    const auto t0 = Clock::now();
    const bool spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return c;
    int status = 0;
    ::waitpid(pid, &status, 0);
    c.wallMs = Ms(t0, Clock::now());
    int code = -1;
    long kilobytes = 0;
    std::ifstream in(report);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && in >> code >> kilobytes)
    {
        c.code = code;
        c.ok = code == 0;
        c.peakMegabytes = kilobytes / 1024.0;
    }
    return c;
}

// What a run of the batch tool came to, by its exit status.
std::string Outcome(const Child& c)
{
    if (c.code == 0) return "sound";
    if (c.code == 1) return "not sound (exit 1)";
    return "failed (exit " + std::to_string(c.code) + ")";
}

// What the results of a model hold in memory, a list shared by several results counted
// once.
std::size_t ResultsBytes(const Vexal::Data::XebData& m)
{
    using namespace Vexal::Data;
    std::size_t bytes = m.m_vResults.capacity() * sizeof(RuzXebResult);
    const RuzXebResult* shared = nullptr;
    for (const RuzXebResult& r : m.m_vResults)
    {
        bytes += r.m_vNodeResults.capacity() * sizeof(RuzXebNodeResult) +
                 r.m_vRestForces.capacity() * sizeof(RuzXebRestForce) +
                 r.m_vMessages.capacity() * sizeof(std::string) +
                 r.m_vIterations.capacity() * sizeof(RuzIterationFigures);
        if (!shared || !r.m_vPYAdjustments.SharesWith(shared->m_vPYAdjustments))
            bytes += r.m_vPYAdjustments.Values().capacity() * sizeof(RuzXebPYAdjustmentData);
        shared = &r;
        for (const std::string& s : r.m_vMessages)
            bytes += s.capacity() > 15 ? s.capacity() + 1 : 0;
    }
    return bytes;
}

double ResultsMegabytes(const Vexal::Data::XebData& m)
{
    return static_cast<double>(ResultsBytes(m)) / (1024.0 * 1024.0);
}

// The cold case, in a process of its own: the first analysis of the process (ms and page
// faults), then the floor of that run, warm.
int Cold(int nodes, Table table)
{
    const PileProblem problem = SoftClayPile(nodes, table, SolverKind::Band);
    const long faults = PageFaults();
    const Run r = Analyse(problem);
    const long coldFaults = PageFaults() - faults;
    double floor = 1e300;
    for (int rep = 0; rep < 5; ++rep)
        floor = std::min(floor, Floor(problem, r));
    std::printf("cold %-5d table %-4s: engine %8.2f ms, %6ld page faults; engine/floor %.2f\n",
                nodes, TableText(table), r.ms, coldFaults, r.ms / floor);
    return 0;
}

void ColdChild(const char* self, int nodes, Table table)
{
    const std::string n = std::to_string(nodes), t = std::to_string(static_cast<int>(table));
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--cold"),
                    const_cast<char*>(n.c_str()), const_cast<char*>(t.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0)
    {
        std::printf("cold %d: the bench could not start itself\n", nodes);
        return;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// In a process of its own, as the first work of the process (as the batch tool runs it):
// one analysis of the soft clay pile, or its 10-point pushover; prints its time (ms), its
// page faults and the pushover points solved.
int Fresh(const std::string& what, int nodes)
{
    Vexal::Data::XebData m;
    const bool pushover = what == "pushover";
    if (pushover)
        PushoverModel(m, nodes, 10);
    else
        SoftClayModel(m, nodes, 30.0);
    const long f0 = PageFaults();
    const auto t0 = Clock::now();
    if (pushover)
        RunPushoverAnalysis(m, static_cast<IAnalysisProgress*>(nullptr), nullptr);
    else
        AnalyseModel(m, nullptr);
    std::printf("%.3f %ld %zu\n", Ms(t0, Clock::now()), PageFaults() - f0,
                m.m_vPushoverResults.size());
    return 0;
}

struct FreshRun
{
    double ms = 1e300;
    long faults = 0;
    std::size_t points = 0;
};

// The best of a few runs of Fresh, each in a new process.
FreshRun FreshChild(const char* self, const std::string& what, int nodes)
{
    FreshRun best;
    for (int rep = 0; rep < 3; ++rep)
    {
        const std::string command =
            std::string("'") + self + "' --fresh " + what + " " + std::to_string(nodes);
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) break;
        double ms = 0;
        long faults = 0;
        std::size_t points = 0;
        const bool read = std::fscanf(out, "%lf %ld %zu", &ms, &faults, &points) == 3;
        ::pclose(out);
        if (read && ms < best.ms) best = {ms, faults, points};
    }
    return best;
}

// How lean a run is held: the bytes of results per node and increment, and a 10-point
// pushover's time and page faults against those of one analysis of the same pile, each
// the first work of a fresh process.
void Lean(const char* self, int nodes)
{
    {
        Vexal::Data::XebData m;
        SoftClayModel(m, 2000, 30.0, 10);
        AnalyseModel(m, nullptr);
        std::printf("\nResults held: %.1f bytes per node-increment (2,000 nodes, 10 increments)\n",
                    static_cast<double>(ResultsBytes(m)) / (2000.0 * 10.0));
    }
    const FreshRun one = FreshChild(self, "analysis", nodes);
    const FreshRun push = FreshChild(self, "pushover", nodes);
    std::printf("Pushover, 10 points, %d nodes, in a fresh process: %.1f ms, %ld page faults "
                "(%zu of 10 points\n  solved); one analysis of the same pile (10 increments) "
                "in a fresh process: %.1f ms,\n  %ld page faults; page faults pushover/analysis "
                "%.2f\n",
                nodes, push.ms, push.faults, push.points, one.ms, one.faults,
                one.faults > 0 ? static_cast<double>(push.faults) / one.faults : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--cold")
        return Cold(std::atoi(argv[2]), static_cast<Table>(std::atoi(argv[3])));
    if (argc == 4 && std::string(argv[1]) == "--fresh") return Fresh(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "--peak") return PeakChild(argv[2], argv[3]);
    bool full = false, memory = false, engineOnly = false, wholeOnly = false;
    int rounds = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        full = full || std::string(argv[i]) == "--full";
        memory = memory || std::string(argv[i]) == "--memory";
        engineOnly = engineOnly || std::string(argv[i]) == "--engine";
        wholeOnly = wholeOnly || std::string(argv[i]) == "--whole";
    }
    const fs::path tool = fs::path(argv[0]).parent_path() / ".." / "tools" / "xeb-batch";
    const fs::path folder =
        fs::temp_directory_path() / ("xeb-engine-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "state");
    // The documents' working files stay in the bench's own folder.
    ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    if (wholeOnly)
    {
        WholeLines(folder);
        std::error_code ec;
        fs::remove_all(folder, ec);
        return 0;
    }

    std::printf(
        "Soft clay, 30 m pile, 10 increments; times in ms (best of several runs)\n"
        "M-k: no table, a table whose yield (2,000 kN.m) the run never reaches, and one that\n"
        "  yields (700 kN.m)\n"
        "engine: the run as the analysis takes it (the refinement steps its condition\n"
        "  estimate calls for, column steps); plain: the same run with no refinement (its\n"
        "  estimate still taken)\n"
        "floor: the engine's band routines with the run's factorisations (column fact: of the\n"
        "  total stiffness, in whole matrices' rows, + of the rotation block) and one streamed\n"
        "  band solve of the total stiffness per iteration; it.fl: the same with the soil\n"
        "  update, the taking of each deflection and its curve force fused into the sweeps\n"
        "  (with a table, and a pass of the moments down the pile tested against the table),\n"
        "  increment by increment as the run takes them\n"
        "rebuilds: the stiffness rebuilds after moment-curvature updates, and the rows each\n"
        "  refactorised on average, as a part of the matrix\n\n");
    std::printf("%-5s %-4s %8s %8s %6s %8s %8s %6s %6s %8s %5s %8s %9s %8s %5s %5s\n", "nodes",
                "M-k", "engine", "plain", "en/pl", "floor", "it.fl", "en/fl", "en/itf", "dense",
                "iter", "fact", "rebuilds", "estimate", "steps", "run");
    constexpr int kSizes = 4;
    const int sizes[kSizes] = {200, 800, 2000, 5000};
    double ratio[3][kSizes] = {}, iterRatio[3][kSizes] = {}, refined[3][kSizes] = {};
    // The plain run against the floors, which refine nothing: the iteration alike.
    double plainRatio[3][kSizes] = {}, plainIterRatio[3][kSizes] = {};
    double engineAt[3][kSizes] = {};
    for (int column = 0; column < kSizes; ++column)
    {
        const int nodes = sizes[column];
        for (Table table : {Table::None, Table::Elastic, Table::Yielding})
        {
            const int t = static_cast<int>(table);
            // The run, the plain run and the floors in turn, the best of several rounds of
            // each: the machine may be busy, and what each costs is its time when left alone.
            const int repeats = (nodes >= 5000 ? 5 : nodes >= 2000 ? 7 : 11) * rounds;
            const PileProblem problem = SoftClayPile(nodes, table, SolverKind::Band);
            Run engine;
            engine.ms = 1e300;
            double plain = 1e300, floor = 1e300, iterFloor = 1e300;
            for (int rep = 0; rep < repeats; ++rep)
            {
                const Run r = Analyse(problem);
                const double best = std::min(engine.ms, r.ms);
                engine = r;
                engine.ms = best;
                plain = std::min(plain, Analyse(problem, false).ms);
                floor = std::min(floor, Floor(problem, r));
                const double window = table == Table::Elastic    ? 2000.0
                                      : table == Table::Yielding ? 700.0
                                                                 : 0.0;
                iterFloor = std::min(iterFloor, IterationFloor(problem, r, window));
            }
            // The dense reference costs n³ per build (and a build per iteration with a table).
            const bool dense =
                (full && nodes <= 2000) || (table != Table::None ? nodes <= 200 : nodes <= 800);
            char denseText[32] = "skipped", factText[32], rebuildText[32];
            if (dense)
            {
                const double denseMs = Analyse(SoftClayPile(nodes, table, SolverKind::Dense)).ms;
                std::snprintf(denseText, sizeof denseText, "%.1f", denseMs);
            }
            std::snprintf(factText, sizeof factText, "%.1f+%d",
                          static_cast<double>(engine.totalRows) / (2.0 * nodes),
                          engine.rotationFactorisations);
            // The first factorisation is whole; each later one is a rebuild.
            const int rebuilds = std::max(0, engine.totalFactorisations - 1);
            const double dim = 2.0 * nodes;
            std::snprintf(rebuildText, sizeof rebuildText, "%d/%.2f", rebuilds,
                          rebuilds > 0
                              ? (static_cast<double>(engine.totalRows) - dim) / (rebuilds * dim)
                              : 0.0);
            std::printf("%-5d %-4s %8.2f %8.2f %6.2f %8.2f %8.2f %6.2f %6.2f %8s %5d %8s %9s "
                        "%8.1e %5d %5s\n",
                        nodes, TableText(table), engine.ms, plain, engine.ms / plain, floor,
                        iterFloor, engine.ms / floor, engine.ms / iterFloor, denseText,
                        engine.Iterations(), factText, rebuildText, engine.estimate, engine.steps,
                        engine.regular ? "ok" : "ended");
            std::fflush(stdout);
            ratio[t][column] = engine.ms / floor;
            iterRatio[t][column] = engine.ms / iterFloor;
            refined[t][column] = engine.ms / plain;
            plainRatio[t][column] = plain / floor;
            plainIterRatio[t][column] = plain / iterFloor;
            engineAt[t][column] = engine.ms;
        }
    }
    for (Table table : {Table::None, Table::Elastic, Table::Yielding})
    {
        const int t = static_cast<int>(table);
        std::printf("%stable %-4s: engine/floor %.2f, %.2f, %.2f, %.2f; engine/whole-iteration "
                    "floor %.2f, %.2f, %.2f, %.2f;\n  engine/plain %.2f, %.2f, %.2f, %.2f "
                    "(200, 800, 2,000, 5,000 nodes); growth (time ~ n^e) 200 -> 2,000 nodes "
                    "%.2f,\n  200 -> 5,000 nodes %.2f; the iteration alike: plain/floor %.2f, "
                    "%.2f, %.2f, %.2f;\n  plain/whole-iteration floor %.2f, %.2f, %.2f, %.2f\n",
                    t == 0 ? "\n" : "", TableText(table), ratio[t][0], ratio[t][1], ratio[t][2],
                    ratio[t][3], iterRatio[t][0], iterRatio[t][1], iterRatio[t][2], iterRatio[t][3],
                    refined[t][0], refined[t][1], refined[t][2], refined[t][3],
                    std::log10(engineAt[t][2] / engineAt[t][0]),
                    std::log(engineAt[t][3] / engineAt[t][0]) / std::log(25.0), plainRatio[t][0],
                    plainRatio[t][1], plainRatio[t][2], plainRatio[t][3], plainIterRatio[t][0],
                    plainIterRatio[t][1], plainIterRatio[t][2], plainIterRatio[t][3]);
    }
    std::fflush(stdout);
    SplitAroundIteration(rounds);
    if (engineOnly)
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return 0;
    }

    // Cold: the first analysis in a fresh process, with the allocator as it comes, each
    // case in a process of its own.
    std::printf("\nCold (the first analysis in a fresh process; engine/floor against the "
                "floor warm)\n");
    std::fflush(stdout);
    for (int nodes : {200, 800, 2000})
        for (Table table : {Table::None, Table::Yielding})
            ColdChild(argv[0], nodes, table);

    Lean(argv[0], 200);

    WholeLines(folder);

    {
        // The 15-node example: the batch tool's work in this process (CPU time, the
        // fsyncs' time apart), then the tool as a program, and the tool's start alone
        // (its usage text): what starting any program costs on this machine is in both.
        const fs::path example = fs::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw";
        const fs::path copy = folder / "example.xbw";
        std::error_code ec;
        fs::copy_file(example, copy, fs::copy_options::overwrite_existing, ec);
        std::vector<double> work, wall;
        bool ok = !ec;
        for (int rep = 0; rep < 15 && ok; ++rep)
        {
            std::ostringstream log;
            const Xeb::FileWriteCounts before = Xeb::CountedFileWrites();
            const double c0 = CpuMs();
            const auto t0 = Clock::now();
            const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(copy.string(), log);
            const double ms = Ms(t0, Clock::now());
            work.push_back(CpuMs() - c0);
            const Xeb::FileWriteCounts after = Xeb::CountedFileWrites();
            ok = r.ok;
            wall.push_back(ms - (after.syncSeconds - before.syncSeconds) * 1000.0);
        }
        if (ok)
            std::printf("batch work on examples/steel-pipe-soft-clay.xbw in this process: CPU "
                        "%.2f ms, wall %.2f ms with the fsyncs' wait apart (medians of 15)\n",
                        Median(work), Median(wall));
        else
            std::printf("batch work on the example: failed\n");
        if (ok && fs::exists(tool))
        {
            std::vector<double> cpu, programWall, start;
            for (int rep = 0; rep < 15 && ok; ++rep)
            {
                const Child c = BatchTool(tool, copy);
                const Child s = BatchTool(tool, "--help");
                ok = c.ok && s.ok;
                cpu.push_back(c.cpuMs);
                programWall.push_back(c.wallMs);
                start.push_back(s.cpuMs);
            }
            if (ok)
                std::printf("batch tool on examples/steel-pipe-soft-clay.xbw: CPU %.2f ms, wall "
                            "%.2f ms; its start alone (usage text) CPU %.2f ms (medians of 15)\n",
                            Median(cpu), Median(programWall), Median(start));
            else
                std::printf("batch tool on the example: failed\n");
        }
    }

    std::printf("\nWhole cases\n");
    {
        Run best;
        best.ms = 1e300;
        for (int i = 0; i < 5; ++i)
        {
            const Run r = Analyse(SoftClayPile(400, Table::Elastic, SolverKind::Band));
            if (r.ms < best.ms) best = r;
        }
        std::printf("Soft clay with a moment-curvature table, 400 nodes: %.1f ms (%s)\n", best.ms,
                    best.regular ? "every increment converged" : "the run ended early");
    }
    {
        Vexal::Data::XebData m;
        SoftClayModel(m, 20000, 40.0);
        const auto t0 = Clock::now();
        const int code = AnalyseModel(m, nullptr);
        std::printf("20,000-node model, whole analysis: %.0f ms, termination code %d\n",
                    Ms(t0, Clock::now()), code);
    }

    if (memory && fs::exists(tool))
    {
        // The results' size in memory grows with the increments: measured on 10 of
        // them and scaled to 1,000.
        double results = 0;
        {
            Vexal::Data::XebData m;
            SoftClayModel(m, 3000, 30.0, 10);
            AnalyseModel(m, nullptr);
            results = ResultsMegabytes(m) * 100.0;
        }
        const fs::path file = SaveModel(folder, 3000, 1000, "json");
        const Child c = file.empty() ? Child{} : BatchToolPeak(argv[0], tool, file, folder);
        std::error_code ec;
        const auto size = fs::file_size(folder / "pile-3000x1000_analysed.json", ec);
        std::printf("Batch tool, 3,000 nodes x 1,000 increments, JSON: %s, %.1f s, peak memory "
                    "%.0f MB, results in memory %.0f MB, ratio %.2f, file %.0f MB\n",
                    Outcome(c).c_str(), c.wallMs / 1000.0, c.peakMegabytes, results,
                    c.peakMegabytes / results, ec ? 0.0 : size / (1024.0 * 1024.0));

        // A pushover holds the last result of every point, and twice as it ends: the
        // estimate the checks refuse by against what the run takes beside the program's
        // own start (its usage text).
        Vexal::Data::XebData pushover;
        PushoverModel(pushover, 3000, 200);
        const double estimate = EstimateAnalysis(pushover).bytes / (1024.0 * 1024.0);
        const fs::path pushFile = SaveModel(folder, 3000, 1, "xbw", 200);
        const Child p = pushFile.empty() ? Child{} : BatchToolPeak(argv[0], tool, pushFile, folder);
        const Child start = BatchToolPeak(argv[0], tool, "--help", folder);
        std::printf("Batch tool, pushover of 3,000 nodes x 200 points: %s, %.1f s, peak memory "
                    "%.0f MB (%.0f MB beside the program's start), estimate %.0f MB, "
                    "estimate/taken %.2f\n",
                    Outcome(p).c_str(), p.wallMs / 1000.0, p.peakMegabytes,
                    p.peakMegabytes - start.peakMegabytes, estimate,
                    estimate / (p.peakMegabytes - start.peakMegabytes));
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}

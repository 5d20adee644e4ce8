// Timing of the analysis core. For piles of 200, 800 and 2,000 nodes in soft clay
// (10 increments), with a constant EI and with a moment-curvature table, it prints
// the band solver's time, the dense reference's time (where it finishes in
// reasonable time), and the "limit": one band factorisation plus one band solve per
// iteration of the same run, the least any solver of these equations could spend;
// with a table also "limit+R", which adds a factorisation of the rotation block per
// iteration, for comparison.
// Then the growth exponent between 200 and 2,000 nodes and the figures of a few
// whole-program cases: a 400-node pile with a table, a 10-point pushover, the batch
// tool on a 3,000-node model, and a 20,000-node model.
//
// Usage: engine_bench [--full]   (--full also times the dense solver at 2,000 nodes)
// The engine figures are the best of a few runs (the run and its limits taken in turn),
// measured in one run of this program.

#include "document/DocumentHost.h"
#include "document/XebDoc.h"
#include "engine/AnalysisRun.h"
#include "engine/PileSolver.h"
#include "engine/SoilSprings.h"
#include "engine/pushover/PushoverDriver.h"
#include "model/XebData.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

using namespace Vexal::Engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace
{

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Best(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

// A 30 m pile, 1 m wide, EI 1e9 N·m², in soft clay (generated curves), pushed by
// 400 kN and 100 kN·m at its head in 10 increments.
PileProblem SoftClayPile(int nodes, bool momentCurvature, SolverKind kind)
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
    TakeSoilSprings(soil, p);
    p.curvesActive = true;
    p.loads = {{0, 400.0, 100.0}};
    p.increments = 10;
    p.limits = ConvergenceLimits::Effective(300, 0, 0, 0, 0);
    if (momentCurvature)
    {
        // Bilinear: 1e9 N·m² up to 2 MN·m, a tenth of it beyond.
        p.laws.emplace_back(std::vector<double>{0.0, 2e-3, 1.0},
                            std::vector<double>{0.0, 2e6, 2e6 + 1e8 * (1.0 - 2e-3)});
        p.momentCurvature.assign(nodes, 1);
    }
    return p;
}

struct Run
{
    double ms = 0;
    int iterations = 0;
    bool regular = true;
};

Run Analyse(const PileProblem& problem)
{
    Run r;
    const auto t0 = Clock::now();
    CPileSolver s(problem);
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    for (int k = 1; k <= problem.increments && s.Status().Regular(); ++k)
    {
        s.BuildIncrementLoads(k);
        s.IterateIncrement([](const IterationLine&) {});
        r.iterations += s.CurrentIteration();
        if (!s.Status().Regular()) break;
        s.AccumulateIncrementResults();
    }
    r.ms = Ms(t0, Clock::now());
    r.regular = s.Status().Regular();
    return r;
}

Run Best(const PileProblem& problem, int repeats)
{
    std::vector<double> times;
    Run r;
    for (int i = 0; i < repeats; ++i)
    {
        r = Analyse(problem);
        times.push_back(r.ms);
    }
    r.ms = Best(times);
    return r;
}

// One band factorisation and one band solve per iteration of the same model, with the
// factorisation's own scaling and tests. With withRotationBlock, also one factorisation
// of the rotation block (tridiagonal) per iteration: what an iteration with a
// moment-curvature table would cost if the rebuilt pile stiffness were tested by
// factorising it (the engine tests it by its diagonal dominance where that settles it).
double Limit(const PileProblem& problem, int iterations, bool withRotationBlock)
{
    PileProblem p = problem;
    p.solver = SolverKind::Band;
    CPileSolver s(p);
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    const CBandMatrix k = s.LastBandMatrix();
    const CBandMatrix r = s.LastRotationBlock();
    std::vector<double> x(k.Dim());
    CBandFactor f, g;
    const auto t0 = Clock::now();
    for (int i = 0; i < iterations; ++i)
    {
        f.Factorise(k, -1.0, true);
        std::fill(x.begin(), x.end(), 1.0);
        f.Solve(x);
        if (withRotationBlock) g.Factorise(r);
    }
    return Ms(t0, Clock::now());
}

// The same soft clay pile as a model in stored units, nodes as entered.
void SoftClayModel(Vexal::Data::XebData& m, int nodes, double length)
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
    m.m_General.m_nIncrements = 10;
    m.m_Converge.m_nMaxIterations = 300;
    RuzLoadData l;
    l.m_nNode = 1;
    l.SetForce(400e3);
    l.SetMoment(100e3);
    l.SetSoilDisplacement(0.0);
    m.m_vLoads.push_back(l);
}

double PushoverSeconds(int nodes, int points)
{
    Vexal::Data::XebData m;
    SoftClayModel(m, nodes, 30.0);
    m.m_General.m_nIncrements = 1;
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nPushoverCurveType = 1;
    m.m_vLoads.clear();
    for (int i = 1; i <= points; ++i)
        m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.01 * i, 1, 1); // 10 mm steps at the head
    const auto t0 = Clock::now();
    RunPushoverAnalysis(m, static_cast<IAnalysisProgress*>(nullptr), nullptr);
    const double s = Ms(t0, Clock::now()) / 1000.0;
    std::printf("  (%zu of %d points solved)\n", m.m_vPushoverResults.size(), points);
    return s;
}

// The batch tool on a saved model of the given size: seconds and peak memory (MB).
bool BatchTool(const fs::path& tool, int nodes, double& seconds, double& megabytes)
{
    const fs::path folder = fs::temp_directory_path() / "xeb-engine-bench";
    fs::create_directories(folder);
    const fs::path file = folder / ("pile-" + std::to_string(nodes) + ".xbw");
    {
        Xeb::CDocumentContext ctx;
        ctx.workingFolder = folder / "work";
        Xeb::CSilentHost host;
        CXebDoc doc(ctx, host);
        if (!doc.OnNewDocument()) return false;
        doc.m_model.m_vNodes.clear();
        doc.m_model.m_vSections.clear();
        doc.m_model.m_vSoils.clear();
        doc.m_model.m_vLoads.clear();
        SoftClayModel(doc.m_model, nodes, 30.0);
        if (!doc.OnSaveDocument(file.string())) return false;
        doc.OnCloseDocument();
    }
    const std::string toolText = tool.string(), fileText = file.string();
    char* args[] = {const_cast<char*>(toolText.c_str()), const_cast<char*>(fileText.c_str()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    pid_t pid;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, toolText.c_str(), &actions, nullptr, args, environ) != 0) return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    seconds = Ms(t0, Clock::now()) / 1000.0;
    posix_spawn_file_actions_destroy(&actions);
    megabytes = usage.ru_maxrss / 1024.0; // kB on Linux
    fs::remove_all(folder);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool full = argc > 1 && std::string(argv[1]) == "--full";
    // First, while this program is small: a child's peak memory counts the parent's
    // memory at the time it starts.
    const fs::path tool = fs::path(argv[0]).parent_path() / ".." / "tools" / "xeb-batch";
    double batchSeconds = 0, batchMegabytes = 0;
    const bool batch = fs::exists(tool) && BatchTool(tool, 3000, batchSeconds, batchMegabytes);

    std::printf("Soft clay, 30 m pile, 10 increments; times in ms (best of several runs)\n"
                "limit: one band factorisation and one band solve of the total stiffness per "
                "iteration\n"
                "limit+R: with a moment-curvature table also one factorisation of the "
                "rotation block\n"
                "  (tridiagonal) per iteration, for comparison: the engine tests the "
                "rebuilt block\n"
                "  by its diagonal dominance and factorises it only when a solve needs "
                "it\n\n");
    std::printf("%-6s %-4s %9s %9s %8s %8s %8s %9s %10s %6s %6s\n", "nodes", "M-k", "band", "dense",
                "limit", "band/lim", "limit+R", "band/lim+R", "dense/lim", "iter", "run");
    double band200[2] = {0, 0}, band2000[2] = {0, 0}, limit200[2] = {0, 0}, limit2000[2] = {0, 0};
    for (int nodes : {200, 800, 2000})
        for (bool mk : {false, true})
        {
            // The run and its limits in turn, the best of several rounds of each: the
            // machine may be busy, and what each costs is its time when left alone.
            const int repeats = nodes >= 2000 ? 7 : 11;
            const PileProblem problem = SoftClayPile(nodes, mk, SolverKind::Band);
            Run band;
            band.ms = 1e300;
            double limit = 1e300, limitR = 1e300;
            for (int rep = 0; rep < repeats; ++rep)
            {
                const Run r = Analyse(problem);
                band.iterations = r.iterations;
                band.regular = r.regular;
                band.ms = std::min(band.ms, r.ms);
                limit = std::min(limit, Limit(problem, r.iterations, false));
                if (mk) limitR = std::min(limitR, Limit(problem, r.iterations, true));
            }
            if (!mk) limitR = limit;
            // The dense reference costs n³ per build (and a build per iteration with a table).
            const bool dense = full || (mk ? nodes <= 200 : nodes <= 800);
            double denseMs = 0;
            if (dense) denseMs = Analyse(SoftClayPile(nodes, mk, SolverKind::Dense)).ms;
            char denseText[32] = "skipped", ratioText[32] = "-", limitRText[32] = "-",
                 ratioRText[32] = "-";
            if (dense)
            {
                std::snprintf(denseText, sizeof denseText, "%.1f", denseMs);
                std::snprintf(ratioText, sizeof ratioText, "%.0f", denseMs / limit);
            }
            if (mk)
            {
                std::snprintf(limitRText, sizeof limitRText, "%.2f", limitR);
                std::snprintf(ratioRText, sizeof ratioRText, "%.2f", band.ms / limitR);
            }
            std::printf("%-6d %-4s %9.2f %9s %8.2f %8.2f %8s %9s %10s %6d %6s\n", nodes,
                        mk ? "yes" : "no", band.ms, denseText, limit, band.ms / limit, limitRText,
                        ratioRText, ratioText, band.iterations, band.regular ? "ok" : "ended");
            std::fflush(stdout);
            if (nodes == 200) band200[mk] = band.ms, limit200[mk] = limit;
            if (nodes == 2000) band2000[mk] = band.ms, limit2000[mk] = limit;
        }
    std::printf("\nGrowth exponent 200 -> 2,000 nodes (time ~ n^e): band %.2f (M-k %.2f), "
                "limit %.2f (M-k %.2f)\n",
                std::log10(band2000[0] / band200[0]), std::log10(band2000[1] / band200[1]),
                std::log10(limit2000[0] / limit200[0]), std::log10(limit2000[1] / limit200[1]));

    std::printf("\nWhole cases\n");
    {
        const Run r = Best(SoftClayPile(400, true, SolverKind::Band), 5);
        std::printf("Soft clay with a moment-curvature table, 400 nodes: %.1f ms (%s)\n", r.ms,
                    r.regular ? "every increment converged" : "the run ended early");
    }
    std::printf("Pushover, 10 points, 200 nodes: %.3f s\n", PushoverSeconds(200, 10));
    {
        Vexal::Data::XebData m;
        SoftClayModel(m, 20000, 40.0);
        const auto t0 = Clock::now();
        const int code = AnalyseModel(m, nullptr);
        std::printf("20,000-node model, whole analysis: %.0f ms, termination code %d\n",
                    Ms(t0, Clock::now()), code);
    }
    if (batch)
        std::printf("Batch tool, 3,000-node model: %.2f s, peak memory %.0f MB\n", batchSeconds,
                    batchMegabytes);
    else
        std::printf("Batch tool, 3,000-node model: not measured (%s)\n", tool.c_str());
    return 0;
}

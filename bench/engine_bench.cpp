// Timing of the analysis core over generated piles of 50 to 400 nodes: elastic
// soil, generated clay and sand curves, with and without moment-curvature laws.
// Prints the median time of one analysis and of one stiffness build.

#include "engine/PileSolver.h"
#include "engine/SoilSprings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace Vexal::Engine;
using Clock = std::chrono::steady_clock;

namespace
{

enum class Soil
{
    Elastic,
    Clay,
    Sand
};

PileProblem MakeProblem(int nodes, Soil soil, bool momentCurvature)
{
    const double length = 30.0;
    SoilSetupInput in;
    in.soilMode = soil == Soil::Elastic ? SoilModel::ElasticPlastic : SoilModel::GeneratedPY;
    for (int i = 0; i < nodes; ++i)
        in.levels.push_back(-length * i / (nodes - 1));
    in.widths.assign(nodes, 1.0);
    StratumData st;
    st.topNode = 1;
    st.unitWeight = 19;
    switch (soil)
    {
    case Soil::Elastic:
        st.type = SoilType::ElasticPlastic;
        st.modulus = 1e4;
        st.kc = 1e9; // effectively never yields
        st.cohesion = 1;
        break;
    case Soil::Clay:
        st.type = SoilType::SoftClay;
        st.cohesion = 30;
        st.cohesionGradient = 2;
        st.modulus = 0.01;
        break;
    case Soil::Sand:
        st.type = SoilType::SandReese;
        st.frictionAngle = 35;
        st.k0 = 0.4;
        st.k1 = 16000;
        break;
    }
    in.strata = {st};
    in.stratumOfNode.assign(nodes, 1);
    in.waterPressureAtLevel = [](double) { return 0.0; };
    const SoilSetup soilSetup = BuildSoilSprings(in);

    PileProblem p;
    p.levels = in.levels;
    p.widths = in.widths;
    p.bendingStiffness.assign(nodes, 1e9);
    p.elementLength = soilSetup.elementLength;
    p.tributaryLength = soilSetup.tributaryLength;
    p.soilStiffness = soilSetup.soilStiffness;
    p.curveForce = soilSetup.curveForce;
    p.curveCounts = soilSetup.curveCounts;
    p.curveDisp = soilSetup.curveDisp;
    p.curvePressure = soilSetup.curvePressure;
    p.apiSand = soilSetup.apiSand;
    p.firstSoilNode = soilSetup.firstSoilNode;
    p.curvesActive = soil != Soil::Elastic;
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Timing
{
    double analysisMs = 0;
    double buildMs = 0;
    int iterations = 0;
    int status = 0;
};

Timing Measure(int nodes, Soil soil, bool mk, int repeats)
{
    const PileProblem problem = MakeProblem(nodes, soil, mk);
    std::vector<double> runs, builds;
    Timing t;
    for (int r = 0; r < repeats; ++r)
    {
        CPileSolver s(problem);
        const auto b0 = Clock::now();
        s.BuildPileStiffness(false);
        s.BuildTotalStiffness();
        const auto b1 = Clock::now();
        builds.push_back(std::chrono::duration<double, std::milli>(b1 - b0).count());
        int iterations = 0;
        for (int k = 1; k <= problem.increments; ++k)
        {
            s.BuildIncrementLoads(k);
            s.IterateIncrement([](const IterationLine&) {});
            iterations += s.CurrentIteration();
            if (s.Status() != 0) break;
            s.AccumulateIncrementResults();
        }
        const auto e = Clock::now();
        runs.push_back(std::chrono::duration<double, std::milli>(e - b0).count());
        t.iterations = iterations;
        t.status = s.Status();
    }
    t.analysisMs = Median(runs);
    t.buildMs = Median(builds);
    return t;
}

const char* Name(Soil s)
{
    switch (s)
    {
    case Soil::Elastic:
        return "elastic";
    case Soil::Clay:
        return "soft clay";
    case Soil::Sand:
        return "sand (Reese)";
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    std::printf("%-6s %-13s %-4s %12s %12s %10s %6s\n", "nodes", "soil", "M-k", "analysis ms",
                "build ms", "iterations", "status");
    for (int nodes : {50, 100, 200, 400})
        for (Soil soil : {Soil::Elastic, Soil::Clay, Soil::Sand})
            for (bool mk : {false, true})
            {
                if (quick && nodes > 100) continue;
                // The moment-curvature case rebuilds after every iteration: fewer repeats.
                const int repeats = mk ? (nodes >= 200 ? 1 : 3) : (nodes >= 400 ? 3 : 7);
                const Timing t = Measure(nodes, soil, mk, repeats);
                std::printf("%-6d %-13s %-4s %12.2f %12.3f %10d %6d\n", nodes, Name(soil),
                            mk ? "yes" : "no", t.analysisMs, t.buildMs, t.iterations, t.status);
                std::fflush(stdout);
            }

    // Where a rebuild's time goes: the pile stiffness (inversion of the rotation block
    // and the condensation) and the total stiffness (one inversion).
    std::printf("\n%-6s %14s %14s\n", "nodes", "pile build ms", "total build ms");
    for (int nodes : {50, 100, 200, 400})
    {
        if (quick && nodes > 100) continue;
        CPileSolver s(MakeProblem(nodes, Soil::Elastic, false));
        std::vector<double> pile, total;
        for (int r = 0; r < (nodes >= 400 ? 5 : 15); ++r)
        {
            const auto t0 = Clock::now();
            s.BuildPileStiffness(false);
            const auto t1 = Clock::now();
            s.BuildTotalStiffness();
            const auto t2 = Clock::now();
            pile.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            total.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        std::printf("%-6d %14.3f %14.3f\n", nodes, Median(pile), Median(total));
    }
    return 0;
}

// Section work that grows with the model: the rebar grade list of many rebar materials
// (built for the section dialogs and for every stiffness rebuild) and the bars of a layer
// of many bundles (the section wizard's generation). Each is timed at two sizes ten times
// apart; the growth exponent (time ~ n^e) is near 1 for linear work.
#include "model/XebData.h"
#include "model/sections/XebReinfGen.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The grade list of a model with n rebar materials, every tenth of them named as one of
// the code's grades; then a rebuild of the sections' stiffness (one section).
double RebarGradesMs(int n)
{
    using namespace Vexal::Data;
    XebData m;
    m.LoadCodeMaterials(m.GetConcCode());
    const std::vector<Design::CMatRebar> code = m.m_vRebarMaterials;
    m.m_vRebarMaterials.clear();
    for (int i = 0; i < n; ++i)
    {
        Design::CMatRebar r;
        if (i % 10 == 0 && !code.empty())
            r = code[static_cast<std::size_t>(i / 10) % code.size()];
        else
            r.SetName("Bar " + std::to_string(i));
        m.m_vRebarMaterials.push_back(r);
    }
    m.m_vSections.emplace_back("pile", 1.0, 1e9, 0);
    m.SectionsEdited();
    const auto t0 = Clock::now();
    Vexal::Util::CRebarHelper rebars;
    m.FillRebarGrades(rebars);
    for (int k = 0; k < 10; ++k)
        (void)m.GetSectionEI(1); // kept: one build of the helpers
    return Ms(t0, Clock::now());
}

// The bars of one RING layer of n bundles, regrouped into single bundles.
double RingBarsMs(int n)
{
    using namespace Vexal::Data;
    using namespace Vexal::Rebar;
    CSecComp c;
    c.SetFromDesc("CIRCLE 1000");
    c.SetMaterialDesign(Design::MatConcrete, 1);
    c.SetCover(CCover(0.05));
    c.SetLink(CLink(0.01));
    CXebReinfGen gen;
    if (!gen.ResetSecComp(c)) return -1;
    const auto in = CBarInput::Parse("RING " + std::to_string(n) + "*0.025");
    if (!in) return -1;
    gen.setBarInput({*in});
    const auto t0 = Clock::now();
    const bool ok = gen.GenerateFromBarInput();
    const double ms = Ms(t0, Clock::now());
    return ok && static_cast<int>(gen.GeneralGroups().size()) == n ? ms : -1;
}

void Line(const char* what, double (*f)(int), int small, int large)
{
    double a = 1e300, b = 1e300;
    for (int rep = 0; rep < 3; ++rep)
    {
        a = std::min(a, f(small));
        b = std::min(b, f(large));
    }
    if (a < 0 || b < 0)
    {
        std::printf("%s: FAILED\n", what);
        return;
    }
    std::printf("%s: %d: %.1f ms, %d: %.1f ms, growth exponent %.2f\n", what, small, a, large, b,
                std::log10(b / std::max(a, 1e-3)) / std::log10(static_cast<double>(large) / small));
}

} // namespace

int main()
{
    Line("Rebar grades of rebar materials, with 10 stiffness reads", RebarGradesMs, 10000, 100000);
    Line("Bars of a RING layer of bundles", RingBarsMs, 1000, 10000);
    return 0;
}

/*
 * Keeps the concrete attributes dialog's working component and its copy of the section in step.
 * Edits change m_working and are written back into m_section at m_nIndex. RegenerateBars parses
 * the list lines into bar inputs and has the reinforcement generator turn them into general bars.
 * It then lets the generator lay out template bars and links across the section and rereads
 * m_working from it. Ok, TemplateAccepted and DeleteTemplate each end in a regeneration.
 * TemplateValues moves a component's bar layout and link to and from the flat fields the template
 * sheet edits, checking them before any write.
 */
#include "views/input/sections/ConcAttribController.h"

#include "model/sections/XebReinfGen.h"

#include <algorithm>
#include <cmath>

namespace Xeb::Sections
{

using namespace Vexal::Data;

namespace
{
// Strips spaces, tabs and line breaks from both ends, so "  abc \n" gives "abc"; a string of only
// those characters gives an empty string.
std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
} // namespace

// m_dFactor converts metres to the user's displacement unit, and the setup's position in percent
// is scaled to 0..1, so 50 gives 0.5.
CConcAttribController::CConcAttribController(const SecCompSetup& setup, bool noTemplateDelete)
    : m_setup(setup), m_section(setup.section), m_nIndex(setup.index),
      m_dFactor(setup.units.Conversion(Vexal::DIM_DISPLACEMENT)), m_dPos(setup.position * 0.01),
      m_bNoDelete(noTemplateDelete)
{
    // A missing component is created empty first so that Component() below has something to copy.
    if (!m_section.ComponentExist(m_nIndex)) m_section.SetComponent(m_nIndex, CSecComp());
    m_working = m_section.Component(m_nIndex);
    const int shape = m_section.Shape();
    // Column templates exist for circles and solid rectangles only.
    m_bTemplate = shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid ||
                  shape == CSecGeom::ShapeRectSolid;
    // The list lines are the setup's bar inputs written back as text in the user's unit, and
    // m_inputs starts as those inputs so BarInputs has a value before any regeneration.
    for (const CBarInput& in : setup.barInputs)
        m_lines.push_back(in.Description(m_dFactor));
    m_inputs = setup.barInputs;
}

std::string CConcAttribController::TemplateCaption() const
{
    return m_setup.memberType == MemberComposed ? "Column Template..." : "Template...";
}

void CConcAttribController::SetCover(double cover)
{
    m_working.SetCover(CCover(cover));
    m_section.SetComponent(m_nIndex, m_working);
}

void CConcAttribController::SetLinkBar(double bar)
{
    m_working.Link().SetBar(0, bar);
    m_section.SetComponent(m_nIndex, m_working);
}

void CConcAttribController::RegenerateBars()
{
    m_inputs.clear();
    m_dropped.clear();
    for (const std::string& raw : m_lines)
    {
        const std::string line = Trimmed(raw);
        // Blank lines are skipped without a trace; only lines that fail to parse land in
        // m_dropped, each with the parser's reason appended.
        if (line.empty()) continue;
        std::string why;
        auto in = CBarInput::Parse(line, m_dFactor, &why);
        if (in)
            m_inputs.push_back(std::move(*in));
        else
            m_dropped.push_back(line + ": " + why);
    }
    // The working component goes into the section before the generator reads it.
    m_section.SetComponent(m_nIndex, m_working);

    Vexal::Rebar::CXebReinfGen gen(m_setup.code, 0);
    gen.SetRebarMaterials(m_setup.rebarMaterials);
    gen.SetPos(m_dPos);
    gen.setBarInput(m_inputs);
    // The general bars are worked out at m_dPos and replace the component's general rebar, which
    // is stored again so GenSec sees them.
    const std::vector<CBarGroup> general = gen.getBars(m_section);
    CRebar rebar;
    rebar.SetGroup(general);
    m_working.SetGeneralRebar(rebar, true);
    m_section.SetComponent(m_nIndex, m_working);
    // Template bars and links of every concrete component, then each one's bars.
    gen.GenSec(m_section);
    // GenSec changed the component inside m_section; without this reread m_working would lack the
    // template bars and links.
    m_working = m_section.Component(m_nIndex);
}

void CConcAttribController::Ok(int rebarGrade, double sliderPercent)
{
    if (rebarGrade != 0) m_working.BarLayout().SetGrade(rebarGrade);
    m_section.SetComponent(m_nIndex, m_working);
    // The slider percent is clamped, then scaled: 150 gives 1.0, -5 gives 0.0, 40 gives 0.4. A
    // grade of 0 leaves the layout's grade as it was.
    m_dPos = std::clamp(sliderPercent, 0.0, 100.0) / 100.0;
    RegenerateBars();
}

void CConcAttribController::TemplateAccepted(const CSection& section)
{
    m_section = section;
    m_working = m_section.Component(m_nIndex);
    RegenerateBars();
}

void CConcAttribController::ClearTemplate()
{
    const int grade = m_working.BarLayout().Grade();
    m_working.BarLayout().Clear();
    m_working.BarLayout().SetGrade(grade); // the grade of the bars stays
    m_working.SetTemplateRebar(CRebar(), true);
    m_section.SetComponent(m_nIndex, m_working);
}

void CConcAttribController::DeleteTemplate(const std::vector<int>& selected,
                                           const std::function<Answer()>& ask)
{
    if (m_bNoDelete) return;
    // With no ask callback the answer counts as Cancel, so nothing is deleted.
    const Answer a = ask ? ask() : Answer::Cancel;
    if (a == Answer::Cancel) return;
    std::vector<int> rows = selected;
    // Rows are sorted and duplicates removed, then erased from the highest down so each erase
    // leaves the lower indices valid. Out-of-range rows are ignored, so {3, 1, 3} erases row 3,
    // then row 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(m_lines.size()))
            m_lines.erase(m_lines.begin() + *it);
    if (a == Answer::Yes) ClearTemplate();
    RegenerateBars();
}

TemplateValues TemplateValues::From(const CSecComp& comp)
{
    TemplateValues v;
    const CBarLayout& lay = comp.BarLayout();
    // Both column layout types count as a template in use.
    v.use = lay.Type() == CBarLayout::TypeColumn || lay.Type() == CBarLayout::TypeColumnAlt;
    v.circular = !comp.Geometry().IsRectangular();
    if (v.circular)
    {
        const CBarCircLayer& o = lay.CircCol().Outer();
        v.numBars = o.numBars;
        v.bar = o.bar;
        // Bundle and layer counts are raised to at least 1, so a layout holding 0 passes ApplyTo's
        // checks when written back.
        v.perBundle = std::max(1, o.perBundle);
        v.layers = std::max(1, o.numLayers);
    }
    else
    {
        const CBarRectCol& r = lay.RectCol();
        v.numBars = r.NumBar();
        v.arrangement = r.Arrangement();
        v.bar = r.Bar(true);
        // A uniform rectangle reports a face bar of 0, the value ApplyTo reads as the corner bar
        // size.
        v.faceBar = r.Uniform() ? 0.0 : r.Bar(false);
        v.perBundle = std::max(1, r.NumInBundle());
    }
    v.linkBar = comp.Link().Bar(0);
    return v;
}

bool TemplateValues::ApplyTo(CSecComp& comp, std::string* why) const
{
    auto fail = [why](const char* text)
    {
        if (why) *why = text;
        return false;
    };
    // Every check runs before any write, so a failure leaves comp untouched. !(x >= 0.0) also
    // refuses NaN, which fails every comparison.
    if (!(linkBar >= 0.0) || !std::isfinite(linkBar)) return fail("the link bar is not valid");
    if (use)
    {
        if (numBars < 1) return fail("give the number of bars");
        if (!(bar > 0.0) || !std::isfinite(bar)) return fail("give the bar size");
        if (perBundle < 1 || perBundle > MaxBarsPerBundle)
            return fail("a bundle holds 1 to 4 bars");
        if (circular && (layers < 1 || layers > 10)) return fail("give 1 to 10 layers");
        if (!circular && (!(faceBar >= 0.0) || !std::isfinite(faceBar)))
            return fail("the face bar is not valid");
    }
    CBarLayout& lay = comp.BarLayout();
    const int grade = lay.Grade();
    if (!use)
    {
        lay.Clear();
        lay.SetGrade(grade);
    }
    else
    {
        lay.SetType(CBarLayout::TypeColumn);
        if (circular)
        {
            CBarCircLayer& o = lay.CircCol().Outer();
            o.numBars = numBars;
            o.bar = bar;
            o.perBundle = perBundle;
            o.numLayers = layers;
        }
        else
        {
            CBarRectCol& r = lay.RectCol();
            r.SetNumBar(numBars);
            r.SetArrangement(arrangement);
            r.SetBar(bar, true);
            // A face bar of 0 or less makes the rectangle uniform with the corner size on the
            // faces, so bar 0.025 and faceBar 0 set both to 0.025.
            r.SetUniform(!(faceBar > 0.0));
            r.SetBar(faceBar > 0.0 ? faceBar : bar, false);
            r.SetNumInBundle(perBundle);
        }
    }
    CLink& link = comp.Link();
    link.SetBar(0, linkBar);
    // A first link zone is added only when the component has none and the bar is positive;
    // existing zones keep their settings.
    if (link.NumZones() == 0 && linkBar > 0.0)
        link.SetLinkZone(0, CLinkZone(linkBar, 0.2, 0.0, 1.0));
    return true;
}

} // namespace Xeb::Sections

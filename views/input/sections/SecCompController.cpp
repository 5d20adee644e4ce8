/*
 * Drives the section component editor on the setup's section. Each change is made on a copy of
 * m_working and written into m_setup.section by Store, and m_working is then reread from the
 * section. Outline text is parsed in the user's displacement unit. When a concrete outline changes
 * between rectangular and not, the template and link loops are dropped before the generator lays
 * out bars again. Parse errors are kept in m_sError instead of reaching the caller. m_bAttributes
 * is set only for concrete components with an outline.
 */
#include "views/input/sections/SecCompController.h"

#include "model/sections/XebReinfGen.h"
#include "platform/core/NumberText.h"
#include "views/input/sections/ShapePage.h"

#include <cmath>
#include <stdexcept>

namespace Xeb::Sections
{

using namespace Vexal::Data;
using Vexal::FileIO::FormatFigures;

// The member type is ignored: start, middle and end are given for every type.
std::vector<double> MembSpanPositions(int)
{
    return {0.0, 0.5, 1.0};
}

CSecCompController::CSecCompController(SecCompSetup& setup) : m_setup(setup)
{
    if (!m_setup.section.ComponentExist(m_setup.index))
        m_setup.section.SetComponent(m_setup.index, CSecComp());
    m_working = m_setup.section.Component(m_setup.index);
    // A new concrete component starts from the first grade of the code and bars of the
    // code's first reinforcement grade, so that it has a stiffness from the first outline.
    if (IsConcrete() && Grade() == 0)
    {
        // The grade nearest to a common 30 MPa concrete.
        int best = 0;
        // Picks the concrete grade whose values[3] lies nearest 30e6. For example, grades at 25e6
        // and 32e6 give gaps of 5e6 and 2e6, so the second is chosen; best == 0 marks that none
        // has been seen yet.
        double gap = 0.0;
        for (int i = 0; i < m_setup.grades.NumMatInfo(); ++i)
        {
            const Vexal::Util::CMatData d = m_setup.grades.MatInfo(i);
            if (d.type != Design::MatConcrete) continue;
            const double g = std::abs(d.values[3] - 30e6);
            if (best == 0 || g < gap) best = d.number, gap = g;
        }
        if (best != 0) m_working.SetMaterialDesign(Design::MatConcrete, best);
    }
    // Bars take the first reinforcement grade only when none is set and the list is not empty.
    if (IsConcrete() && m_working.BarLayout().Grade() == 0 && m_setup.rebars.NumRebarGrade() > 0)
        m_working.BarLayout().SetGrade(m_setup.rebars.RebarGrade(0).number);
    // Stores the defaults chosen above so the section holds them.
    Store(m_working);
    m_bAttributes = IsConcrete() && m_working.Geometry().IsDefined();
}

double CSecCompController::LengthFactor() const
{
    return m_setup.units.Conversion(Vexal::DIM_DISPLACEMENT);
}

std::string CSecCompController::LengthLabel() const
{
    return m_setup.units.Label(Vexal::DIM_DISPLACEMENT);
}

std::string CSecCompController::OutlineHint() const
{
    // The examples are sizes in metres, shown in the user's unit to four figures.
    const double f = LengthFactor();
    // Each example is converted from metres, so with a factor of 1000, 1.2 is shown as 1200.
    auto n = [f](double metres) { return FormatFigures(metres * f, 4); };
    return "Outline [" + LengthLabel() + "], e.g. CIRCLE " + n(1.2) + ", TUBE " + n(0.9) + " " +
           n(0.02) + ", RECT " + n(0.6) + " " + n(0.4) + ":";
}

std::string CSecCompController::PropertiesText() const
{
    const CSecGeom& g = m_working.Geometry();
    if (!g.IsDefined()) return {};
    const double f = LengthFactor();
    const std::string u = LengthLabel();
    // Area scales by f squared and the second moment by f to the fourth: 0.12 m2 with f = 1000
    // gives 120000 in the squared unit.
    const double area = g.Area(), second = g.SecondMoments()[0];
    std::string text = "Area: " + FormatFigures(area * f * f, 4) + " " + u + "2\n" +
                       "Second moment: " + FormatFigures(second * std::pow(f, 4), 4) + " " + u +
                       "4";
    const auto* grade = GradeList().Find(m_working.MaterialType(), Grade());
    // EI is added only when the grade is found with a positive modulus; it is E times the second
    // moment in metres, then converted to the bending stiffness unit.
    if (grade && grade->E() > 0.0)
        text +=
            "\nEI: " +
            FormatFigures(
                grade->E() * second * m_setup.units.Conversion(Vexal::DIM_BENDING_STIFFNESS), 4) +
            " " + m_setup.units.Label(Vexal::DIM_BENDING_STIFFNESS);
    return text;
}

bool CSecCompController::IsConcrete() const
{
    return m_working.MaterialType() == Design::MatConcrete;
}

const Vexal::Util::CGradeHelper& CSecCompController::GradeList() const
{
    return m_setup.grades;
}

void CSecCompController::Store(const CSecComp& comp)
{
    m_setup.section.SetComponent(m_setup.index, comp);
    // m_working is reread instead of kept, so it matches whatever the section made of the stored
    // component.
    m_working = m_setup.section.Component(m_setup.index);
}

void CSecCompController::Regenerate()
{
    // Built with a default code, then given the setup's code; the position is scaled from percent
    // to 0..1.
    Vexal::Rebar::CXebReinfGen gen(Design::CConcCode(0, -1), 0);
    gen.SetDesignCode(m_setup.code);
    gen.SetRebarMaterials(m_setup.rebarMaterials);
    gen.SetPos(m_setup.position * 0.01);
    gen.setBarInput(m_setup.barInputs);
    gen.GenSec(m_setup.section);
    m_working = m_setup.section.Component(m_setup.index);
}

void CSecCompController::ChangeDescription(const std::string& text)
{
    // The outline as it is shown (six figures in a unit other than metres) is the outline
    // held, every figure of it: read back it would move each dimension a little.
    if (m_working.Geometry().IsDefined() && text == Description())
    {
        m_sError.clear();
        return;
    }
    // The outline is cleared on the copy first, so either failure route stores the component
    // without an outline.
    CSecComp copy = m_working;
    copy.SetGeometry(CSecGeom());
    m_sError.clear();
    try
    {
        std::string why;
        auto geom = CSecGeom::Parse(text, LengthFactor(), &why);
        // A parse failure is thrown with the parser's reason so it ends in the same handler as
        // exceptions from the steps below.
        if (!geom) throw std::invalid_argument(why);
        // A catalogue profile's outline is its own, not the rounded figures of its text.
        if (const CatalogueChoice c = CatalogueOfDescription(text, LengthFactor()); c.profile)
            geom = c.profile->Outline(c.minor);
        copy.SetGeometry(*geom);
        m_bAttributes = IsConcrete() && m_setup.memberType != MemberUndefined;
        if (IsConcrete() && m_working.Geometry().IsRectangular() != geom->IsRectangular())
        {
            // The template, its bars and the link loops were laid out for the other kind of
            // outline.
            copy.SetBarLayout(CBarLayout("", 0));
            copy.BarLayout().SetGrade(m_working.BarLayout().Grade());
            copy.TemplateRebar().ClearGroups();
            // Loops are cleared in the zone at each of the three positions; a position with no
            // zone gives a negative index and is skipped.
            for (double pos : MembSpanPositions(m_setup.memberType))
            {
                const int zone = copy.Link().ZoneAtPos(pos);
                if (zone >= 0) copy.Link().ClearLoop(zone, -1);
            }
        }
        Store(copy);
        // Regenerated after Store so the generator works on the section with the new outline.
        Regenerate();
    }
    catch (const std::exception& e)
    {
        m_sError = e.what();
        copy.SetGeometry(CSecGeom());
        if (IsConcrete()) m_bAttributes = false;
        Store(copy);
    }
}

void CSecCompController::TakeShape(const std::string& text, bool steelProfile)
{
    // The material changes first, so ChangeDescription sets m_bAttributes for steel.
    if (steelProfile) SetMaterialType(Design::MatSteel);
    ChangeDescription(text);
}

void CSecCompController::SetMaterialType(int type)
{
    if (type == m_working.MaterialType()) return;
    CSecComp copy = m_working;
    // Grade 0 comes first, and a concrete component still at the default cover gets 0.05 m.
    copy.SetMaterialDesign(type, 0);
    if (type == Design::MatConcrete && copy.Cover() == CCover()) copy.SetCover(CCover(0.05));
    m_working = copy;
    // The first grade listed for the new type, if any, replaces grade 0; with none, grade 0 is
    // stored.
    for (int i = 0; i < m_setup.grades.NumMatInfo(); ++i)
        if (m_setup.grades.MatInfo(i).type == type)
        {
            copy.SetMaterialDesign(type, m_setup.grades.MatInfo(i).number);
            break;
        }
    Store(copy);
    m_bAttributes = IsConcrete() && m_working.Geometry().IsDefined();
    if (IsConcrete()) Regenerate();
}

void CSecCompController::SetGrade(int number)
{
    CSecComp copy = m_working;
    copy.SetMaterialDesign(copy.MaterialType(), number);
    Store(copy);
}

void CSecCompController::AttributesAccepted(const CSection& section, double position,
                                            const std::vector<CBarInput>& inputs)
{
    // The attributes dialog gives the position as 0..1 while the setup keeps percent, so 0.4
    // becomes 40.
    m_setup.position = position * 100.0;
    m_setup.section = section;
    m_working = m_setup.section.Component(m_setup.index);
    m_setup.barInputs = inputs;
}

} // namespace Xeb::Sections

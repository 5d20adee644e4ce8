/*
 * Out-of-line constructors of the three materials. Defaults are in SI units (Pa, kg/m³, per
 * kelvin), and the full rebar constructor fixes Poisson's ratio at 0.3.
 */
#include "platform/sections/Materials.h"

namespace Vexal::Data::Design
{

CMatConc::CMatConc() : CMat("Concrete", 3.0e10, 2400.0, 0.2, 1.0e-5), m_dFc(3.0e7) {}

CMatRebar::CMatRebar()
    : CMat("Rebar", 2.0e11, 7850.0, 0.3, 1.0e-5), m_sTag("Rebar"), m_dFy(5.0e8), m_dStrain(0.05)
{
}

CMatRebar::CMatRebar(std::string name, std::string label, int barType, double e, double fy,
                     double strain, double density, double thermal)
    : CMat(std::move(name), e, density, 0.3, thermal), m_sLabel(std::move(label)),
      m_nBarType(barType), m_dFy(fy), m_dStrain(strain)
{
    // The tag starts as the grade's name.
    m_sTag = m_sName;
}

CMatSteel::CMatSteel() : CMat("Steel", 2.05e11, 7850.0, 0.3, 1.2e-5), m_dFy(2.75e8), m_dG(7.9e10) {}

} // namespace Vexal::Data::Design

// Materials of sections: concrete, reinforcement and structural steel.
#pragma once

#include <string>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data::Design
{

// Material type codes of section components.
constexpr int MatUndefined = 0;
constexpr int MatSteel = 1;
constexpr int MatConcrete = 2;
constexpr int MatRebar = 4;
constexpr int MatVoid = 256; // a hole: carries no stiffness

// Common part of every material. Values in SI: E in Pa, density in kg/m^3,
// thermal coefficient per kelvin.
class CMat
{
public:
    CMat() = default;
    CMat(std::string name, double e, double density, double poisson, double thermal)
        : m_sName(std::move(name)), m_dE(e), m_dDensity(density), m_dPoisson(poisson),
          m_dThermal(thermal)
    {
    }
    virtual ~CMat() = default;

    virtual int Type() const { return MatUndefined; }

    const std::string& Name() const { return m_sName; }
    void SetName(const std::string& s) { m_sName = s; }
    double E() const { return m_dE; }
    void SetE(double e) { m_dE = e; }
    double Density() const { return m_dDensity; }
    void SetDensity(double d) { m_dDensity = d; }
    double Thermal() const { return m_dThermal; }
    void SetThermal(double t) { m_dThermal = t; }
    // The further property that material lists carry beside E and density:
    // Poisson's ratio.
    double Poisson() const { return m_dPoisson; }
    void SetPoisson(double v) { m_dPoisson = v; }
    double FurtherProperty() const { return m_dPoisson; }

    bool operator==(const CMat&) const = default;

protected:
    std::string m_sName;
    double m_dE = 0.0;
    double m_dDensity = 0.0;
    double m_dPoisson = 0.0;
    double m_dThermal = 0.0;
};

// Concrete: Fc is the characteristic (cylinder) strength of the grade's code family
// (cube strength for the cube-graded families), in Pa.
class CMatConc : public CMat
{
public:
    CMatConc(); // a default concrete: "Concrete", 30 GPa, 2400 kg/m^3, 0.2, 1e-5, fc 30 MPa
    CMatConc(std::string name, double e, double fc, double density = 2400.0, double poisson = 0.2,
             double thermal = 1.0e-5)
        : CMat(std::move(name), e, density, poisson, thermal), m_dFc(fc)
    {
    }
    int Type() const override { return MatConcrete; }
    double Fc() const { return m_dFc; }
    void SetFc(double v) { m_dFc = v; }

    bool operator==(const CMatConc&) const = default;

    // Text form: name, E, fc, density, Poisson's ratio, thermal coefficient.
    void Read(FileIO::CDataFile& file, bool withName = true);
    void Write(FileIO::CDataFile& file, bool withName = true) const;

private:
    double m_dFc = 0.0;
};

// Reinforcement: name (the grade's name), tag (the name the code data know it by),
// label (the short prefix of bar marks), bar type (1 ribbed, 0 plain), yield strength,
// ultimate strain.
class CMatRebar : public CMat
{
public:
    CMatRebar(); // a default bar grade: "Rebar", 200 GPa, fy 500 MPa, bar type 1
    CMatRebar(std::string name, std::string label, int barType, double e, double fy, double strain,
              double density = 7850.0, double thermal = 1.0e-5);
    int Type() const override { return MatRebar; }

    const std::string& Tag() const { return m_sTag; }
    void SetTag(const std::string& s) { m_sTag = s; }
    const std::string& Label() const { return m_sLabel; }
    void SetLabel(const std::string& s) { m_sLabel = s; }
    int BarType() const { return m_nBarType; }
    void SetBarType(int t) { m_nBarType = t; }
    double Fy() const { return m_dFy; }
    void SetFy(double v) { m_dFy = v; }
    double Strain() const { return m_dStrain; }
    void SetStrain(double v) { m_dStrain = v; }

    bool operator==(const CMatRebar&) const = default;

    void Read(FileIO::CDataFile& file, bool withName = true);
    void Write(FileIO::CDataFile& file, bool withName = true) const;

private:
    std::string m_sTag;
    std::string m_sLabel;
    int m_nBarType = 1;
    double m_dFy = 0.0;
    double m_dStrain = 0.0;
};

// Structural steel: yield strength and shear modulus.
class CMatSteel : public CMat
{
public:
    CMatSteel(); // "Steel": 205 GPa, G 79 GPa, 7850 kg/m^3, 0.3, 1.2e-5, fy 275 MPa
    CMatSteel(std::string name, double e, double fy, double g = 7.9e10, double density = 7850.0,
              double poisson = 0.3, double thermal = 1.2e-5)
        : CMat(std::move(name), e, density, poisson, thermal), m_dFy(fy), m_dG(g)
    {
    }
    int Type() const override { return MatSteel; }
    double Fy() const { return m_dFy; }
    void SetFy(double v) { m_dFy = v; }
    double G() const { return m_dG; }
    void SetG(double v) { m_dG = v; }

    bool operator==(const CMatSteel&) const = default;

    void Read(FileIO::CDataFile& file, bool withName = true);
    void Write(FileIO::CDataFile& file, bool withName = true) const;

private:
    double m_dFy = 0.0;
    double m_dG = 0.0;
};

} // namespace Vexal::Data::Design

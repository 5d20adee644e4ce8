// Sections: named lists of components, each an outline with its material and, for concrete,
// its reinforcement; the width and bending stiffness the pile model derives from them.
#pragma once

#include "platform/sections/BarInput.h"
#include "platform/sections/Bars.h"
#include "platform/sections/MatHelpers.h"
#include "platform/sections/Materials.h"
#include "platform/sections/SecGeom.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// Member types of sections and components.
constexpr int MemberUndefined = 0;
constexpr int MemberExplicit = 1; // width and EI given by the user
constexpr int MemberComposed = 9; // derived from the components

// The reference point of a section: its definition and the offset from it.
struct CSecRefPoint
{
    int defn = 0;
    CPoint2 offset;
    bool operator==(const CSecRefPoint&) const = default;
};

// The environment parameters of a component's material.
struct CEnvParam
{
    std::string name = "none";
    int country = 0; // CCountry::GetCode
    int materialType = 0;
    std::string variant;
    std::string grade;
    std::string date;
    bool operator==(const CEnvParam&) const = default;
};

// Smeared reinforcement of a concrete component.
struct CSmeared
{
    double fraction = 0.0;
    double bar = 0.0;
    double pitch = 0.0;
    int rebar = 0;
    bool operator==(const CSmeared&) const = default;
};

// The steel part of a component: its design factors and the section and plate types.
struct CSteelPart
{
    double plasElas = 0.0; // plastic to elastic modulus
    double netGross = 0.0; // net to gross area
    double beta = 0.0;
    bool typeLocked = false;
    int sectionType = 0; // SecTypeID
    int plateType = 0;   // PlateTypeID
    bool operator==(const CSteelPart&) const = default;
};

// Codes of the keywords of older files (0 for an unknown or empty keyword).
int SecTypeID(const std::string& keyword);
int PlateTypeID(const std::string& keyword);
int LoadActionID(const std::string& keyword); // 1 for an unknown one
struct CCountry
{
    static int GetCode(const std::string& name);
};

// One component: outline, material reference and, for concrete, cover, links, bar
// layout, general rebar (from bar inputs), template rebar (from the layout), the bars and
// the aggregate size.
class CSecComp
{
public:
    CSecComp() = default;
    CSecComp(const CSecGeom& geom, int matType, int matNumber)
        : m_geom(geom), m_nMatType(matType), m_nMatNumber(matNumber)
    {
    }

    const CSecGeom& Geometry() const { return m_geom; }
    void SetGeometry(const CSecGeom& g) { m_geom = g; }
    int Shape() const { return m_geom.Shape(); }
    double Dimension(double pos, int i) const { return m_geom.Dimension(pos, i); }
    std::string Description(double lengthFactor = 1.0) const
    {
        return m_geom.Description(lengthFactor);
    }
    // Throws std::invalid_argument and changes nothing when the text is not valid.
    void SetFromDesc(const std::string& text, double lengthFactor = 1.0)
    {
        m_geom.SetFromDesc(text, lengthFactor);
    }

    int MemberType() const { return m_nMemberType; }
    void SetMemberType(int t) { m_nMemberType = t; }
    int MaterialType() const { return m_nMatType; }
    bool MaterialType(int type) const { return m_nMatType == type; }
    void SetMaterialType(int t) { m_nMatType = t; }
    // (material type, number): n >= 1 a model material, negative the code grade -n-1.
    std::pair<int, int> MaterialDesign() const { return {m_nMatType, m_nMatNumber}; }
    void SetMaterialDesign(int type, int number)
    {
        m_nMatType = type;
        m_nMatNumber = number;
    }
    bool ConcreteExist() const { return m_nMatType == Design::MatConcrete; }

    const CCover& Cover() const { return m_cover; }
    void SetCover(const CCover& c) { m_cover = c; }
    const CLink& Link() const { return m_link; }
    CLink& Link() { return m_link; }
    void SetLink(const CLink& l) { m_link = l; }
    const CBarLayout& BarLayout() const { return m_layout; }
    CBarLayout& BarLayout() { return m_layout; }
    void SetBarLayout(const CBarLayout& l) { m_layout = l; }
    const CRebar& GeneralRebar(bool = true) const { return m_general; }
    CRebar& GeneralRebar(bool = true) { return m_general; }
    void SetGeneralRebar(const CRebar& r, bool = true) { m_general = r; }
    const CRebar& TemplateRebar(bool = true) const { return m_template; }
    CRebar& TemplateRebar(bool = true) { return m_template; }
    void SetTemplateRebar(const CRebar& r, bool = true) { m_template = r; }
    const std::vector<CBar>& Bars() const { return m_bars; }
    void SetBars(const std::vector<CBar>& b) { m_bars = b; }
    bool RebarExist() const { return !m_bars.empty(); }
    double Aggregate() const { return m_dAggregate; }
    void SetAggregate(double a) { m_dAggregate = a; }

    // Values kept from older files and written back (docs/file-format.md).
    int MaterialGrade() const { return m_nGrade; }
    void SetMaterialGrade(int g) { m_nGrade = g; }
    const CEnvParam& EnvParameter() const { return m_env; }
    void SetEnvParameter(const CEnvParam& e) { m_env = e; }
    const CSteelPart& Steel() const { return m_steel; }
    void SetSteel(const CSteelPart& s) { m_steel = s; }
    void SetPlasElas(double v) { m_steel.plasElas = v; }
    void SetNetGross(double v) { m_steel.netGross = v; }
    void SetBeta(double v) { m_steel.beta = v; }
    void SetTypeLocked(bool b) { m_steel.typeLocked = b; }
    void SetSecType(int t) { m_steel.sectionType = t; }
    void SetPlateType(int t) { m_steel.plateType = t; }
    const CSmeared& Smeared() const { return m_smeared; }
    void SetSmeared(const CSmeared& s) { m_smeared = s; }
    double Zeta() const { return m_dZeta; }
    void SetZeta(double z) { m_dZeta = z; }

    bool operator==(const CSecComp&) const = default;

private:
    CSecGeom m_geom;
    int m_nMemberType = MemberUndefined;
    int m_nMatType = Design::MatUndefined;
    int m_nMatNumber = 0;
    CCover m_cover;
    CLink m_link;
    CBarLayout m_layout;
    CRebar m_general;
    CRebar m_template;
    std::vector<CBar> m_bars;
    double m_dAggregate = 0.020;
    int m_nGrade = 0;
    CEnvParam m_env;
    CSteelPart m_steel;
    CSmeared m_smeared;
    double m_dZeta = 0.0;
};

class CSection
{
public:
    CSection() = default;
    explicit CSection(std::string name) : m_sName(std::move(name)) {}
    virtual ~CSection() = default;
    CSection(const CSection&) = default;
    CSection& operator=(const CSection&) = default;

    // A new copy of the section part (the caller owns it).
    virtual CSection* Clone() const { return new CSection(*this); }

    // Text form (the JSON form goes through JSONDecorator). withName writes and reads the
    // section's name too. Read throws std::runtime_error on malformed content and leaves
    // the section unchanged then.
    virtual void Read(FileIO::CDataFile& file, bool withName);
    virtual void Write(FileIO::CDataFile& file, bool withName) const;

    const std::string& Name() const { return m_sName; }
    void SetName(const std::string& s) { m_sName = s; }
    int MemberType() const { return m_nMemberType; }
    void SetMemberType(int t) { m_nMemberType = t; }
    // Kept from older files and written back: the cost and the reference point.
    double Cost() const { return m_dCost; }
    void SetCost(double c) { m_dCost = c; }
    const CSecRefPoint& RefPoint() const { return m_ref; }
    void SetRefPoint(const CSecRefPoint& r) { m_ref = r; }

    int NumComponents() const { return static_cast<int>(m_comps.size()); }
    bool ComponentExist(int i) const { return i >= 0 && i < NumComponents(); }
    // Component i; throws std::out_of_range when there is none.
    const CSecComp& Component(int i) const { return m_comps.at(i); }
    CSecComp& Component(int i) { return m_comps.at(i); }
    // Sets component i; i equal to the number of components appends. False for other i.
    bool SetComponent(int i, const CSecComp& c);
    void AddComponent(const CSecComp& c) { m_comps.push_back(c); }
    bool RemoveComponent(int i);
    void ClearComponents() { m_comps.clear(); }

    // Shape of component 0 (0 without components).
    int Shape() const { return m_comps.empty() ? 0 : m_comps[0].Shape(); }
    // Material type of component i (0 when there is none).
    int MaterialType(int i) const { return ComponentExist(i) ? m_comps[i].MaterialType() : 0; }
    std::pair<int, int> MaterialDesign(int i) const
    {
        return ComponentExist(i) ? m_comps[i].MaterialDesign() : std::pair<int, int>{0, 0};
    }
    bool SetMaterialDesign(int i, int type, int number);

    // Box round every component at a position: (ymax, ymin, xmin, xmax), so that
    // b0 - b1 is the extent along y (the depth) and b3 - b2 the extent along x (the width).
    // All zero without components. ref (the reference point) is not used: the outline is
    // taken about its own centre.
    std::array<double, 4> EnclosingBox(double pos, int ref) const;

    // Bending stiffness tensor of the uncracked transformed section about its centroid
    // (element [0] = E*integral y^2 dA, [3] = E*integral x^2 dA). Concrete components take
    // E from their concrete material in mats and add (Es - Ec)*As*d^2 for every bar, Es from
    // the bar's grade in rebars; steel components E*I. The result is all zero when a
    // component is of material type 256 or an unknown type, or when a material or bar grade
    // reference resolves to no entry. pos, ref and cracked are not used (uncracked only).
    CTensor2 EI(double pos, int ref, bool cracked, const Util::CMatHelper& mats,
                const Util::CRebarHelper& rebars) const;
    CTensor2 EI(double pos, int ref, bool cracked, const Util::CMatHelper& mats) const;

    // A reference of a concrete or steel component that resolves to no entry of the lists,
    // the first in component order (its material, then its bars' grades): what leaves EI
    // all zero.
    struct Reference
    {
        int component = 0;     // 0-based
        bool barGrade = false; // a bar's grade, else the component's material
        int number = 0;        // as the section holds it
    };
    std::optional<Reference> MissingReference(const Util::CMatHelper& mats,
                                              const Util::CRebarHelper& rebars) const;

    // Width seen by the soil: the diameter for circular shapes, else the box extent along
    // x when bendingAxisFlag is set, along y when it is clear.
    double Width(bool bendingAxisFlag) const;

    bool operator==(const CSection&) const = default;

private:
    std::string m_sName;
    int m_nMemberType = MemberComposed;
    std::vector<CSecComp> m_comps;
    double m_dCost = 0.0;
    CSecRefPoint m_ref;
};

// JSON forms of sections, bar inputs and materials: each writes its members into the
// current object (withName adds the name). The readers throw std::runtime_error on
// malformed content and leave the destination unchanged then.
namespace JSONDecorator
{
void WriteCSectionJson(FileIO::CDataFile& file, const CSection& section, bool withName);
void ReadCSectionJson(FileIO::CDataFile& file, CSection& section, bool withName);
void WriteCBarInputJson(FileIO::CDataFile& file, const CBarInput& input, bool withName);
void ReadCBarInputJson(FileIO::CDataFile& file, CBarInput& input, bool withName);
} // namespace JSONDecorator

} // namespace Vexal::Data

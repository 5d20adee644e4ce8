/*
 * Implements the editing and derived quantities of a section built from components, plus the
 * keyword lookups that turn the text of older files into integer codes. EI first asks
 * MissingReference whether every material and bar grade resolves. It then gathers each component's
 * modulus and its bars' excess moduli, finds the transformed centroid and sums second moments
 * about it. Width and EnclosingBox both work from the components' outline extents. The keyword
 * lookups share one case-blind, blank-trimming matcher over small constant tables.
 */
#include "platform/sections/Section.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace Vexal::Data
{

bool CSection::SetComponent(int i, const CSecComp& c)
{
    // Negative i and i past the end are rejected before any access, so m_comps[i] is only reached
    // for an existing slot. For an empty section only i = 0 is accepted, and it appends.
    if (i < 0 || i > NumComponents()) return false;
    if (i == NumComponents())
        m_comps.push_back(c);
    else
        m_comps[i] = c;
    return true;
}

bool CSection::RemoveComponent(int i)
{
    if (!ComponentExist(i)) return false;
    // Erasing shifts every later component down by one, so indices held for them now name the next
    // component. An index out of range returns false with the list unchanged.
    m_comps.erase(m_comps.begin() + i);
    return true;
}

bool CSection::SetMaterialDesign(int i, int type, int number)
{
    // Unlike SetComponent this never appends: only an existing component is changed.
    if (!ComponentExist(i)) return false;
    m_comps[i].SetMaterialDesign(type, number);
    return true;
}

std::array<double, 4> CSection::EnclosingBox(double, int) const
{
    if (m_comps.empty()) return {0.0, 0.0, 0.0, 0.0};
    constexpr double big = std::numeric_limits<double>::max();
    // The bounds start at the largest double and its negation, so the first extent replaces them
    // all. Extent() is taken as (xmin, xmax, ymin, ymax). Example: extents (-0.3, 0.3, -0.5, 0.5)
    // and (-0.2, 0.2, -0.8, 0.4) give (0.5, -0.8, -0.3, 0.3).
    double xmin = big, xmax = -big, ymin = big, ymax = -big;
    for (const auto& c : m_comps)
    {
        const auto e = c.Geometry().Extent();
        xmin = std::min(xmin, e[0]);
        xmax = std::max(xmax, e[1]);
        ymin = std::min(ymin, e[2]);
        ymax = std::max(ymax, e[3]);
    }
    return {ymax, ymin, xmin, xmax};
}

CTensor2 CSection::EI(double pos, int ref, bool cracked, const Util::CMatHelper& mats) const
{
    // An empty bar-grade list leaves every bar grade unresolved, so a concrete component that has
    // bars gives all zero through MissingReference.
    return EI(pos, ref, cracked, mats, Util::CRebarHelper());
}

std::optional<CSection::Reference>
CSection::MissingReference(const Util::CMatHelper& mats, const Util::CRebarHelper& rebars) const
{
    for (std::size_t i = 0; i < m_comps.size(); ++i)
    {
        const CSecComp& c = m_comps[i];
        const int type = c.MaterialType();
        // Components of other material types are skipped here; EI rejects them itself. The
        // material is tested before the bars, so a component with both unresolved reports its
        // material.
        if (type != Design::MatConcrete && type != Design::MatSteel) continue;
        const int component = static_cast<int>(i);
        if (!mats.Find(type, c.MaterialDesign().second))
            return Reference{component, false, c.MaterialDesign().second};
        if (type == Design::MatConcrete)
            for (const auto& b : c.Bars())
                if (!rebars.Find(b.grade)) return Reference{component, true, b.grade};
    }
    return std::nullopt;
}

CTensor2 CSection::EI(double, int, bool, const Util::CMatHelper& mats,
                      const Util::CRebarHelper& rebars) const
{
    const CTensor2 none{0.0, 0.0, 0.0, 0.0};
    if (m_comps.empty()) return none;
    // Any reference that names nothing gives no stiffness.
    if (MissingReference(mats, rebars)) return none;

    // Every modulus first.
    struct Part
    {
        const CSecComp* comp;
        // E of the component's material, counted over the whole outline area.
        double e;
        std::vector<std::pair<CBar, double>> bars; // bar, Es - Ec
    };
    std::vector<Part> parts;
    // m and g below are dereferenced without a null test; this is only sound because the
    // MissingReference check above has already resolved every material and bar grade.
    for (const auto& c : m_comps)
    {
        const int type = c.MaterialType();
        if (type != Design::MatConcrete && type != Design::MatSteel) return none;
        if (!c.Geometry().IsDefined()) return none;
        const auto* m = mats.Find(type, c.MaterialDesign().second);
        if (!std::isfinite(m->E())) return none;
        Part p{&c, m->E(), {}};
        if (type == Design::MatConcrete)
            for (const auto& b : c.Bars())
            {
                const auto* g = rebars.Find(b.grade);
                if (!std::isfinite(g->e)) return none;
                // Storing Es - Ec counts each bar's area once at Es, since the outline under the
                // bar is already counted at Ec.
                p.bars.emplace_back(b, g->e - p.e);
            }
        parts.push_back(std::move(p));
    }

    // Centroid of the transformed section (outlines are centred on the origin).
    double ea = 0.0, sx = 0.0, sy = 0.0;
    for (const auto& p : parts)
    {
        ea += p.e * p.comp->Geometry().Area();
        for (const auto& [b, de] : p.bars)
        {
            ea += de * b.Area();
            sx += de * b.Area() * b.pos.x;
            sy += de * b.Area() * b.pos.y;
        }
    }
    // Only the bars shift the centroid, as each outline's first moment about the origin is zero.
    // Example: Ec = 30 on area 1 and one bar of area 0.01 with Es - Ec = 170 at y = 0.4 give ea =
    // 31.7, sy = 0.68, cy = 0.0215. A zero ea keeps the centroid at the origin rather than
    // dividing by zero.
    const double cx = ea != 0.0 ? sx / ea : 0.0;
    const double cy = ea != 0.0 ? sy / ea : 0.0;

    CTensor2 t{0.0, 0.0, 0.0, 0.0};
    for (const auto& p : parts)
    {
        const CTensor2 i0 = p.comp->Geometry().SecondMoments();
        const double a = p.comp->Geometry().Area();
        // Parallel-axis terms move each outline's own moments from the origin to the centroid: [0]
        // with the y offset squared, [3] with the x offset squared and [1] with their product.
        t[0] += p.e * (i0[0] + a * cy * cy);
        t[1] += p.e * (i0[1] + a * cx * cy);
        t[3] += p.e * (i0[3] + a * cx * cx);
        for (const auto& [b, de] : p.bars)
        {
            const double dx = b.pos.x - cx, dy = b.pos.y - cy;
            t[0] += de * b.Area() * dy * dy;
            t[1] += de * b.Area() * dx * dy;
            t[3] += de * b.Area() * dx * dx;
        }
    }
    // [2] is never summed; it copies the product term so the tensor stays symmetric.
    t[2] = t[1];
    return t;
}

double CSection::Width(bool bendingAxisFlag) const
{
    if (m_comps.empty()) return 0.0;
    const int shape = Shape();
    // Only component 0 decides whether the section counts as circular; the other components then
    // play no part in the width.
    if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid)
        return m_comps[0].Dimension(0.0, 0);
    const auto b = EnclosingBox(0.0, 0);
    return bendingAxisFlag ? b[3] - b[2] : b[0] - b[1];
}

} // namespace Vexal::Data

namespace Vexal::Data
{

namespace
{
struct Keyword
{
    std::string_view word;
    int code;
};

// The code of a keyword, read without regard to case and surrounding blanks; `unknown` for
// a keyword not in the table or an empty one.
template <std::size_t N> int Code(const Keyword (&table)[N], const std::string& text, int unknown)
{
    std::string word;
    for (char c : text)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Uppercasing first means the tables hold upper-case words only. Trimming removes spaces and
    // tabs at both ends but keeps inner ones, so " hong kong\t" becomes HONG KONG and gives 7;
    // blank or empty text gives unknown.
    const auto b = word.find_first_not_of(" \t");
    if (b == std::string::npos) return unknown;
    word = word.substr(b, word.find_last_not_of(" \t") - b + 1);
    for (const Keyword& k : table)
        if (k.word == word) return k.code;
    return unknown;
}

// Each lookup is a linear search, so if a word appeared twice the first entry would win.
constexpr Keyword kSectionTypes[] = {{"I", 1},   {"H", 2},      {"CHANNEL", 3},     {"ANGLE", 4},
                                     {"TEE", 5}, {"CHS", 6},    {"RHS", 7},         {"SHS", 8},
                                     {"BOX", 9}, {"PLATE", 10}, {"SHEET_PILE", 11}, {"BAR", 12}};
constexpr Keyword kPlateTypes[] = {{"PLATE", 1}, {"FLAT", 2}, {"BULB", 3}};
constexpr Keyword kLoadActions[] = {
    {"NONE", 1}, {"TRANSFER", 2}, {"SHORT_TERM", 3}, {"LONG_TERM", 4}, {"SERVICE", 5}};
constexpr Keyword kCountries[] = {{"UK", 1},        {"EUROPE", 2},    {"USA", 3},
                                  {"CANADA", 4},    {"AUSTRALIA", 5}, {"INDIA", 6},
                                  {"HONG KONG", 7}, {"NORWAY", 8},    {"GERMANY", 9}};
} // namespace

int SecTypeID(const std::string& keyword)
{
    return Code(kSectionTypes, keyword, 0);
}
int PlateTypeID(const std::string& keyword)
{
    return Code(kPlateTypes, keyword, 0);
}
int LoadActionID(const std::string& keyword)
{
    // An unknown load action gives 1, the code of NONE, not 0 as the other lookups do.
    return Code(kLoadActions, keyword, 1);
}
int CCountry::GetCode(const std::string& name)
{
    return Code(kCountries, name, 0);
}

} // namespace Vexal::Data

#include "platform/sections/SteelCatalogue.h"

#include "platform/sections/TextTokens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vexal::Data
{

// The text of data/steel-sections.txt (generated at configure time).
const char* SteelCatalogueText();

namespace
{

std::string Trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> f;
    size_t start = 0;
    while (true)
    {
        const size_t bar = line.find('|', start);
        f.push_back(
            Trim(line.substr(start, bar == std::string_view::npos ? line.npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return f;
}

int NumValues(CSteelProfile::Kind kind)
{
    switch (kind)
    {
    case CSteelProfile::KindI:
        return 5;
    case CSteelProfile::KindTube:
        return 2;
    default:
        return 8;
    }
}

} // namespace

CSectionProps SectionProperties(const CSecGeom& outline)
{
    CSectionProps p;
    if (!outline.IsDefined()) return p;
    p.area = outline.Area();
    const CTensor2 i = outline.SecondMoments();
    p.second = {i[0], i[3]};
    const auto e = outline.Extent(); // xmin, xmax, ymin, ymax
    const double cy = std::max(std::fabs(e[2]), std::fabs(e[3]));
    const double cx = std::max(std::fabs(e[0]), std::fabs(e[1]));
    p.elastic = {cy > 0.0 ? i[0] / cy : 0.0, cx > 0.0 ? i[3] / cx : 0.0};
    p.plastic = outline.PlasticModuli();
    return p;
}

CSecGeom CSteelProfile::Outline(bool minor) const
{
    const auto& v = values;
    switch (kind)
    {
    case KindI:
        return CSecGeom::ISection(v[0], v[1], v[2], v[3], v[4], minor);
    case KindTube:
        return CSecGeom::Tube(v[0], v[1]);
    default:
        // One pile of width b: the per-metre values times b.
        return CSecGeom::Sheet(kind == KindZSheet, v[0], v[1], v[2], v[3], v[4] * v[1], v[5] * v[1],
                               minor);
    }
}

CSectionProps CSteelProfile::Properties(bool minor) const
{
    CSectionProps p = SectionProperties(Outline(minor));
    if (kind == KindUSheet || kind == KindZSheet)
    {
        // The published moduli about the wall's axis.
        const int k = minor ? 1 : 0;
        p.elastic[k] = values[6] * values[1];
        p.plastic[k] = values[7] * values[1];
    }
    return p;
}

CSteelCatalogue CSteelCatalogue::Parse(std::string_view text)
{
    CSteelCatalogue c;
    std::string family;
    CSteelProfile::Kind kind = CSteelProfile::KindI;
    double unit = 0.001;
    int lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& why)
    { throw std::runtime_error("steel catalogue line " + std::to_string(lineNo) + ": " + why); };
    while (pos <= text.size())
    {
        const size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::vector<std::string> f = Fields(trimmed);
        if (f[0] == "family")
        {
            if (f.size() != 4 || f[1].empty()) fail("a family needs a title, a kind and a unit");
            if (f[2] == "I" || f[2] == "O" || f[2] == "U" || f[2] == "Z")
                kind = static_cast<CSteelProfile::Kind>(f[2][0]);
            else
                fail("unknown kind \"" + f[2] + "\"");
            if (f[3] == "mm")
                unit = 0.001;
            else if (f[3] == "in")
                unit = 0.0254;
            else
                fail("unknown unit \"" + f[3] + "\"");
            if (std::find(c.m_families.begin(), c.m_families.end(), f[1]) != c.m_families.end())
                fail("family \"" + f[1] + "\" given twice");
            family = f[1];
            c.m_families.push_back(family);
            continue;
        }
        if (family.empty()) fail("a profile before the first family");
        const int n = NumValues(kind);
        if (static_cast<int>(f.size()) != n + 1 || f[0].empty())
            fail("\"" + f[0] + "\" needs a designation and " + std::to_string(n) + " values");
        if (c.Find(f[0])) fail("\"" + f[0] + "\" given twice");
        CSteelProfile p;
        p.family = family;
        p.designation = f[0];
        p.kind = kind;
        for (int i = 0; i < n; ++i)
        {
            double v = 0.0;
            if (!ParseNumber(f[i + 1], v) || !(v >= 0.0))
                fail("\"" + f[i + 1] + "\" is not a number of " + f[0]);
            // Sheet piles: lengths in mm, then cm2/m, cm4/m, cm3/m, cm3/m.
            static constexpr double kSheet[] = {1e-3, 1e-3, 1e-3, 1e-3, 1e-4, 1e-8, 1e-6, 1e-6};
            p.values.push_back(v * (kind == CSteelProfile::KindI || kind == CSteelProfile::KindTube
                                        ? unit
                                        : kSheet[i]));
        }
        try
        {
            (void)p.Outline();
        }
        catch (const std::invalid_argument& e)
        {
            fail(f[0] + ": " + e.what());
        }
        c.m_profiles.push_back(std::move(p));
    }
    return c;
}

const CSteelCatalogue& CSteelCatalogue::Standard()
{
    static const CSteelCatalogue catalogue = Parse(SteelCatalogueText());
    return catalogue;
}

std::vector<const CSteelProfile*> CSteelCatalogue::InFamily(const std::string& family) const
{
    std::vector<const CSteelProfile*> list;
    for (const auto& p : m_profiles)
        if (p.family == family) list.push_back(&p);
    return list;
}

const CSteelProfile* CSteelCatalogue::Find(const std::string& designation) const
{
    for (const auto& p : m_profiles)
        if (p.designation == designation) return &p;
    return nullptr;
}

} // namespace Vexal::Data

// The catalogue of rolled steel sections for piles (H bearing piles, wide-flange I sections,
// circular hollow sections and sheet piles) and the section properties the kit computes from
// an outline. The catalogue's text is platform/sections/data/steel-sections.txt, built into
// the program; docs/sections.md describes it.
#pragma once

#include "platform/sections/SecGeom.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Vexal::Data
{

// Area properties of a section; element 0 about the x axis (bending with the depth along
// y), element 1 about the y axis. Elastic moduli are the second moment over the distance to
// the farthest fibre; a modulus that the outline does not define is 0.
struct CSectionProps
{
    double area = 0.0;
    std::array<double, 2> second{0.0, 0.0};
    std::array<double, 2> elastic{0.0, 0.0};
    std::array<double, 2> plastic{0.0, 0.0};
};

// The properties of an outline as it lies (a minor-axis outline gives its minor-axis values
// as element 0).
CSectionProps SectionProperties(const CSecGeom& outline);

struct CSteelProfile
{
    enum Kind : char
    {
        KindI = 'I',      // h b tw tf r
        KindTube = 'O',   // D t
        KindUSheet = 'U', // h b t s, then per metre of wall A I Wel Wpl
        KindZSheet = 'Z',
    };
    std::string family;
    std::string designation;
    Kind kind = KindI;
    // In SI units: lengths in metres; a sheet pile's values per metre of wall in m2/m,
    // m4/m and m3/m.
    std::vector<double> values;

    // The outline of the profile: one pile element (a single sheet pile of the profile's
    // width), turned for bending about its minor axis when minor is set (not for tubes).
    CSecGeom Outline(bool minor = false) const;
    // The properties of that element; a sheet pile's are its per-metre values times its
    // width.
    CSectionProps Properties(bool minor = false) const;
};

class CSteelCatalogue
{
public:
    // The catalogue built into the program.
    static const CSteelCatalogue& Standard();
    // Reads a catalogue text; throws std::runtime_error naming the line of a fault.
    static CSteelCatalogue Parse(std::string_view text);

    const std::vector<std::string>& Families() const { return m_families; }
    const std::vector<CSteelProfile>& Profiles() const { return m_profiles; }
    std::vector<const CSteelProfile*> InFamily(const std::string& family) const;
    const CSteelProfile* Find(const std::string& designation) const;

private:
    std::vector<std::string> m_families;
    std::vector<CSteelProfile> m_profiles;
};

} // namespace Vexal::Data

#include "views/input/sections/ShapePage.h"

#include "platform/core/Dimension.h"
#include "platform/core/NumberText.h"
#include "platform/sections/SecGeom.h"

#include <charconv>
#include <cmath>

namespace Xeb::Sections
{

using Vexal::Data::CSecGeom;
using Vexal::Data::CSteelCatalogue;

const std::vector<ShapeChoice>& ShapeChoices()
{
    static const std::vector<ShapeChoice> shapes = {
        {"Circle", "CIRCLE", {"Diameter"}},
        {"Circular hollow", "TUBE", {"Diameter", "Wall"}},
        {"Rectangle", "RECT", {"Depth", "Width"}},
        {"Rectangular hollow", "BOX", {"Depth", "Width", "Wall"}},
        {"Round-ended", "ROUNDED", {"Length", "Breadth"}},
        {"Ellipse", "ELLIPSE", {"Depth", "Width"}},
        {"Elliptical hollow", "ELLIPTUBE", {"Depth", "Width", "Wall"}},
        {"T beam", "TBEAM", {"Depth", "Flange width", "Flange thickness", "Web thickness"}},
        {"I beam",
         "ISECTION",
         {"Depth", "Flange width", "Web thickness", "Flange thickness", "Root radius"}},
        {"Tapered beam", "TAPER", {"Depth", "Bottom width", "Top width"}},
        {"Steel catalogue", "", {}},
    };
    return shapes;
}

int CatalogueShape()
{
    return static_cast<int>(ShapeChoices().size()) - 1;
}

std::string ShapeDescription(int shape, const std::array<double, kMaxShapeDims>& dims,
                             double lengthFactor, std::string* why)
{
    const auto& shapes = ShapeChoices();
    if (shape < 0 || shape >= CatalogueShape()) // not-a-code: an index of the shape list
    {
        if (why) *why = shape == CatalogueShape() ? "choose a profile" : "choose a shape";
        return {};
    }
    std::string text = shapes[static_cast<size_t>(shape)].keyword;
    for (size_t i = 0; i < shapes[static_cast<size_t>(shape)].dimensions.size(); ++i)
        text += " " + Vexal::Data::FormatNumber(dims[i]);
    auto geom = CSecGeom::Parse(text, lengthFactor, why);
    return geom ? geom->Description(lengthFactor) : std::string();
}

int ShapeOfDescription(const std::string& text, double lengthFactor,
                       std::array<double, kMaxShapeDims>& dims)
{
    dims = {};
    auto geom = CSecGeom::Parse(text, lengthFactor);
    if (!geom) return 0;
    if (CatalogueOfDescription(text, lengthFactor).profile) return CatalogueShape();
    const auto& shapes = ShapeChoices();
    const std::string keyword = geom->Description().substr(0, geom->Description().find(' '));
    for (size_t s = 0; s + 1 < shapes.size(); ++s)
    {
        if (keyword != shapes[s].keyword) continue;
        // The dimensions in the order of the grammar (a tube's wall is its second).
        for (size_t i = 0; i < shapes[s].dimensions.size(); ++i)
            dims[i] = geom->Dimension(0.0, geom->Shape() == CSecGeom::ShapeCircHollow && i == 1
                                               ? 2
                                               : static_cast<int>(i)) *
                      lengthFactor;
        return static_cast<int>(s);
    }
    return 0;
}

CatalogueChoice CatalogueOfDescription(const std::string& text, double lengthFactor)
{
    auto geom = CSecGeom::Parse(text, lengthFactor);
    if (!geom) return {};
    const std::string canonical = geom->Description();
    for (const auto& p : CSteelCatalogue::Standard().Profiles())
        for (bool minor : {false, true})
        {
            if (minor && p.kind == Vexal::Data::CSteelProfile::KindTube) continue;
            // Typed in another unit the text is rounded: compare the outlines' values.
            const CSecGeom g = p.Outline(minor);
            if (g.Description() == canonical) return {&p, minor};
            // Shown in another unit, the outline's text has six figures: the profile's
            // text in that unit is the same text.
            if (lengthFactor != 1.0 &&
                g.Description(lengthFactor) == geom->Description(lengthFactor))
                return {&p, minor};
            if (g.Shape() != geom->Shape() || g.Minor() != geom->Minor()) continue;
            bool same = true;
            for (int i = 0; i < CSecGeom::MaxDims && same; ++i)
                same = std::fabs(g.Dimension(0, i) - geom->Dimension(0, i)) <=
                       1e-9 * std::fabs(g.Dimension(0, i));
            if (same) return {&p, minor};
        }
    return {};
}

std::string CatalogueDescription(const CatalogueChoice& choice, double lengthFactor)
{
    if (!choice.profile) return {};
    return choice.profile->Outline(choice.minor).Description(lengthFactor);
}

std::string CatalogueSummary(const CatalogueChoice& choice, const Vexal::Data::CUnit& units)
{
    if (!choice.profile) return {};
    const double f = units.Conversion(Vexal::DIM_DISPLACEMENT);
    const std::string u = units.Label(Vexal::DIM_DISPLACEMENT);
    const auto p = choice.profile->Properties(choice.minor);
    const auto e = choice.profile->Outline(choice.minor).Extent();
    std::string text;
    auto line = [&](const char* what, double v, int power)
    {
        text += std::string(what) + ": " + Vexal::FileIO::FormatFigures(v * std::pow(f, power), 4) +
                " " + u + (power > 1 ? std::to_string(power) : "") + "\n";
    };
    line("Width", e[1] - e[0], 1);
    line("Area", p.area, 2);
    line("Second moment", p.second[0], 4);
    line("Elastic modulus", p.elastic[0], 3);
    line("Plastic modulus", p.plastic[0], 3);
    if (choice.profile->kind == Vexal::Data::CSteelProfile::KindUSheet ||
        choice.profile->kind == Vexal::Data::CSteelProfile::KindZSheet)
        text += "One pile of the wall\n";
    return text;
}

} // namespace Xeb::Sections

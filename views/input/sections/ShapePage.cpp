#include "views/input/sections/ShapePage.h"

#include "platform/sections/SecGeom.h"

namespace Xeb::Sections
{

using Vexal::Data::CSecGeom;

const std::vector<ShapeChoice>& ShapeChoices()
{
    static const std::vector<ShapeChoice> shapes = {
        {"Circle", "CIRCLE", {"Diameter"}},
        {"Circular hollow", "TUBE", {"Diameter", "Wall"}},
        {"Rectangle", "RECT", {"Depth", "Width"}},
        {"Rectangular hollow", "BOX", {"Depth", "Width", "Wall"}},
        {"Round-ended", "ROUNDED", {"Length", "Breadth"}},
    };
    return shapes;
}

std::string ShapeDescription(int shape, const std::array<double, 3>& dims, double lengthFactor,
                             std::string* why)
{
    const auto& shapes = ShapeChoices();
    if (shape < 0 || shape >= static_cast<int>(shapes.size()))
    {
        if (why) *why = "choose a shape";
        return {};
    }
    std::string text = shapes[static_cast<size_t>(shape)].keyword;
    for (size_t i = 0; i < shapes[static_cast<size_t>(shape)].dimensions.size(); ++i)
        text += " " + Vexal::Data::FormatNumber(dims[i]);
    auto geom = CSecGeom::Parse(text, lengthFactor, why);
    return geom ? geom->Description(lengthFactor) : std::string();
}

int ShapeOfDescription(const std::string& text, double lengthFactor, std::array<double, 3>& dims)
{
    dims = {0.0, 0.0, 0.0};
    auto geom = CSecGeom::Parse(text, lengthFactor);
    if (!geom) return 0;
    const double f = lengthFactor;
    switch (geom->Shape())
    {
    case CSecGeom::ShapeCircSolid:
        dims = {geom->Dimension(0, 0) * f, 0.0, 0.0};
        return 0;
    case CSecGeom::ShapeCircHollow:
        dims = {geom->Dimension(0, 0) * f, geom->Dimension(0, 2) * f, 0.0};
        return 1;
    case CSecGeom::ShapeRectSolid:
        dims = {geom->Dimension(0, 0) * f, geom->Dimension(0, 1) * f, 0.0};
        return 2;
    case CSecGeom::ShapeRectHollow:
        dims = {geom->Dimension(0, 0) * f, geom->Dimension(0, 1) * f, geom->Dimension(0, 2) * f};
        return 3;
    case CSecGeom::ShapeRounded:
        dims = {geom->Dimension(0, 0) * f, geom->Dimension(0, 1) * f, 0.0};
        return 4;
    default:
        return 0;
    }
}

} // namespace Xeb::Sections

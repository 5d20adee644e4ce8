// Outline of one section component: a parametric shape with its dimensions, its text
// description (see docs/sections.md) and the area properties the section needs.
#pragma once

#include "platform/sections/SecTypes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Vexal::Data
{

class CSecGeom
{
public:
    // Shape codes.
    static constexpr int ShapeNone = 0;
    static constexpr int ShapeTBeam = 1;            // "TBEAM H B tf tw"
    static constexpr int ShapeISection = 4;         // "ISECTION H B tw tf r [MINOR]"
    static constexpr int ShapeCircHollow = 7;       // "TUBE D t"
    static constexpr int ShapeCircSolid = 8;        // "CIRCLE D"
    static constexpr int ShapeRectHollow = 9;       // "BOX H W t"
    static constexpr int ShapeRectSolid = 10;       // "RECT H W"
    static constexpr int ShapeTaper = 11;           // "TAPER H Wb Wt"
    static constexpr int ShapeEllipse = 1027;       // "ELLIPSE H W"
    static constexpr int ShapeRounded = 1028;       // "ROUNDED D0 D1"
    static constexpr int ShapeEllipseHollow = 1033; // "ELLIPTUBE H W t"
    static constexpr int ShapeUSheet = 1041;        // "USHEET H B t s A I [MINOR]"
    static constexpr int ShapeZSheet = 1042;        // "ZSHEET H B t s A I [MINOR]"
    static constexpr int MaxDims = 6;

    // Definition codes: a parametric outline, or none (text that did not parse).
    static constexpr int DefnParametric = 1;
    static constexpr int DefnUndefined = 17;

    CSecGeom() = default; // undefined: shape 0, definition 17

    static CSecGeom Circle(double d);
    static CSecGeom Tube(double d, double t);
    static CSecGeom Rect(double h, double w);
    static CSecGeom Box(double h, double w, double t);
    static CSecGeom Rounded(double d0, double d1);
    static CSecGeom Ellipse(double h, double w);
    static CSecGeom EllipseHollow(double h, double w, double t);
    static CSecGeom TBeam(double h, double b, double tf, double tw);
    static CSecGeom Taper(double h, double wb, double wt);
    // A rolled or welded I or H: depth, flange width, web and flange thickness, root radius.
    static CSecGeom ISection(double h, double b, double tw, double tf, double r,
                             bool minor = false);
    // One sheet pile of width b (see docs/sections.md): height, width, flange and web
    // thickness, and the pile's area and second moment about the wall's axis.
    static CSecGeom Sheet(bool z, double h, double b, double t, double s, double area,
                          double second, bool minor = false);

    int Shape() const { return m_nShape; }
    int Defn() const { return m_nDefn; }
    bool IsDefined() const { return m_nDefn == DefnParametric && m_nShape != ShapeNone; }
    bool IsCircular() const { return m_nShape == ShapeCircHollow || m_nShape == ShapeCircSolid; }
    bool IsRectangular() const { return m_nShape == ShapeRectHollow || m_nShape == ShapeRectSolid; }
    bool IsHollow() const
    {
        return m_nShape == ShapeCircHollow || m_nShape == ShapeRectHollow ||
               m_nShape == ShapeEllipseHollow;
    }
    bool IsSheet() const { return m_nShape == ShapeUSheet || m_nShape == ShapeZSheet; }
    // Turned a quarter turn, so that the section bends about its minor axis (I sections
    // and sheet piles only).
    bool Minor() const { return m_bMinor; }

    // Dimension i at a position along the member (the outline does not vary along it):
    // 0 depth H or diameter D (D0 of the round-ended shape), 1 width W (D for circles,
    // D1 for the round-ended shape), 2 wall thickness (0 for solid shapes); the further
    // dimensions of the other shapes in the order of their description; 0 otherwise.
    double Dimension(double pos, int i) const;

    // The description in the grammar of docs/sections.md, lengths multiplied by
    // lengthFactor (the user's unit per metre); empty for an undefined outline. In
    // metres the numbers read back exactly; in another unit they have six significant
    // figures without an exponent, as the panes show values.
    std::string Description(double lengthFactor = 1.0) const;

    // Parses a description whose lengths are in the user's unit (divided by lengthFactor).
    // Invalid text gives no value and, when error is given, the reason.
    static std::optional<CSecGeom> Parse(const std::string& text, double lengthFactor = 1.0,
                                         std::string* error = nullptr);

    // Replaces the outline from a description; throws std::invalid_argument (and changes
    // nothing) when the text is not valid.
    void SetFromDesc(const std::string& text, double lengthFactor = 1.0);

    // Area properties about the outline's centroid, which is the origin of its
    // coordinates (outlines symmetric about one axis only are placed so).
    double Area() const;
    CTensor2 SecondMoments() const; // [0] = integral y^2 dA, [3] = integral x^2 dA
    // Plastic section moduli: twice the first moment of area of either half about the
    // axis through the centroid, {about x (integral |y| dA), about y (integral |x| dA)};
    // 0 where the outline does not define them (sheet piles, the asymmetric beams).
    std::array<double, 2> PlasticModuli() const;

    // The boundary as closed polygons in section coordinates: the outer boundary first,
    // then the holes. Curves are drawn with short chords; a sheet pile is its wall of
    // nominal thickness round a schematic centre line.
    std::vector<std::vector<CPoint2>> Boundary() const;

    // Extents of the outline: xmin, xmax, ymin, ymax.
    std::array<double, 4> Extent() const;

    // Whether a point lies inside the material of the outline (on the boundary counts).
    bool Contains(const CPoint2& p) const;

    bool operator==(const CSecGeom&) const = default;

private:
    // Throws std::invalid_argument when the dimensions describe no outline.
    static CSecGeom MakeChecked(int shape, const std::array<double, MaxDims>& d,
                                bool minor = false);
    // Extents and containment of the outline before the minor-axis turn.
    std::array<double, 4> OwnExtent() const;
    bool OwnContains(const CPoint2& p) const;
    // Height of the centroid above the bottom of the asymmetric beams (0 otherwise).
    double CentroidHeight() const;

    int m_nShape = ShapeNone;
    int m_nDefn = DefnUndefined;
    std::array<double, MaxDims> m_d{};
    bool m_bMinor = false;
};

// Text of a number (no locale): exact gives the shortest text that reads back to the same
// double; otherwise at most 15 significant digits.
std::string FormatNumber(double v, bool exact = false);
// A length in the user's unit: exact in metres (factor 1), else 15 significant digits.
std::string FormatLength(double metres, double lengthFactor);
// Reads a whole token as a finite number (no locale); false when it is not one.
bool ParseNumber(const std::string& token, double& v);

} // namespace Vexal::Data

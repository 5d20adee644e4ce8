// Outline of one section component: a parametric shape with its dimensions, its text
// description (see docs/sections.md) and the area properties the section needs.
#pragma once

#include "platform/sections/SecTypes.h"

#include <array>
#include <optional>
#include <string>

namespace Vexal::Data
{

class CSecGeom
{
public:
    // Shape codes.
    static constexpr int ShapeNone = 0;
    static constexpr int ShapeCircHollow = 7; // "TUBE D t"
    static constexpr int ShapeCircSolid = 8;  // "CIRCLE D"
    static constexpr int ShapeRectHollow = 9; // "BOX H W t"
    static constexpr int ShapeRectSolid = 10; // "RECT H W"
    static constexpr int ShapeRounded = 1028; // "ROUNDED D0 D1"

    // Definition codes: a parametric outline, or none (text that did not parse).
    static constexpr int DefnParametric = 1;
    static constexpr int DefnUndefined = 17;

    CSecGeom() = default; // undefined: shape 0, definition 17

    static CSecGeom Circle(double d);
    static CSecGeom Tube(double d, double t);
    static CSecGeom Rect(double h, double w);
    static CSecGeom Box(double h, double w, double t);
    static CSecGeom Rounded(double d0, double d1);

    int Shape() const { return m_nShape; }
    int Defn() const { return m_nDefn; }
    bool IsDefined() const { return m_nDefn == DefnParametric && m_nShape != ShapeNone; }
    bool IsCircular() const { return m_nShape == ShapeCircHollow || m_nShape == ShapeCircSolid; }
    bool IsRectangular() const { return m_nShape == ShapeRectHollow || m_nShape == ShapeRectSolid; }
    bool IsHollow() const { return m_nShape == ShapeCircHollow || m_nShape == ShapeRectHollow; }

    // Dimension i at a position along the member (the outline does not vary along it):
    // 0 depth H or diameter D (D0 of the round-ended shape), 1 width W (D for circles,
    // D1 for the round-ended shape), 2 wall thickness (0 for solid shapes); 0 otherwise.
    double Dimension(double pos, int i) const;

    // The description in the grammar of docs/sections.md, lengths multiplied by
    // lengthFactor (the user's unit per metre); empty for an undefined outline.
    std::string Description(double lengthFactor = 1.0) const;

    // Parses a description whose lengths are in the user's unit (divided by lengthFactor).
    // Invalid text gives no value and, when error is given, the reason.
    static std::optional<CSecGeom> Parse(const std::string& text, double lengthFactor = 1.0,
                                         std::string* error = nullptr);

    // Replaces the outline from a description; throws std::invalid_argument (and changes
    // nothing) when the text is not valid.
    void SetFromDesc(const std::string& text, double lengthFactor = 1.0);

    // Area properties about the outline's centre (every shape here is doubly symmetric,
    // so the centre is the centroid).
    double Area() const;
    CTensor2 SecondMoments() const; // [0] = integral y^2 dA, [3] = integral x^2 dA

    // Extents of the outline: xmin, xmax, ymin, ymax.
    std::array<double, 4> Extent() const;

    // Whether a point lies inside the material of the outline (on the boundary counts).
    bool Contains(const CPoint2& p) const;

    bool operator==(const CSecGeom&) const = default;

private:
    // Throws std::invalid_argument when the dimensions describe no outline.
    static CSecGeom MakeChecked(int shape, const std::array<double, 3>& d);

    int m_nShape = ShapeNone;
    int m_nDefn = DefnUndefined;
    std::array<double, 3> m_d{0.0, 0.0, 0.0};
};

// Text of a number (no locale): exact gives the shortest text that reads back to the same
// double; otherwise at most 15 significant digits.
std::string FormatNumber(double v, bool exact = false);
// A length in the user's unit: exact in metres (factor 1), else 15 significant digits.
std::string FormatLength(double metres, double lengthFactor);
// Reads a whole token as a finite number (no locale); false when it is not one.
bool ParseNumber(const std::string& token, double& v);

} // namespace Vexal::Data

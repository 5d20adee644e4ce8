#pragma once
// The unit set: for every dimension the user's unit. Stored values are SI
// (angles in degrees); a value shown to the user is the stored value times
// Conversion(dimension), a value entered by the user is divided by it.

#include "platform/core/Dimension.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vexal::Data
{

// What a shown value is measured in: a dimension, or one dimension per another (a
// gradient such as stress per length). A column, field or row names its quantity once
// and takes both its label and its factor from it, so the two cannot part.
struct Quantity
{
    constexpr Quantity(Dimension d = DIM_NONE, Dimension p = DIM_NONE) : dim(d), per(p) {}
    Dimension dim;
    Dimension per; // DIM_NONE: not a gradient
    bool operator==(const Quantity&) const = default;
};

class CUnit
{
public:
    // The default units: kN, m, mm, kPa, kN.m, kN/m, kN/m3, kN.m2, kN.m/rad,
    // 1/m, rad, deg, ... (see UnitStrings for every choice).
    CUnit();

    // Factor from the stored value to the user's unit; 1 for dimension 0 and for
    // a dimension the set does not know. Always > 0.
    double Conversion(int nDimension) const;

    // The unit's label for display, e.g. "kN/m³". bBrackets gives "[kN/m³]".
    // bMarkup gives the label with the report mark-up ("kN/m<sup>3</sup>").
    // Empty (or "[]") for dimension 0 and unknown dimensions.
    std::string Label(int nDimension, bool bBrackets = false, bool bMarkup = false) const;

    // The factor and label of a quantity: Conversion(dim) / Conversion(per), and
    // "kPa" or "kPa/m" ("[kPa/m]" with brackets). The label of DIM_NONE is empty,
    // brackets or not.
    double Factor(Quantity q) const;
    std::string Label(Quantity q, bool bBrackets, bool bMarkup = false) const;

    // The unit's text as SetUnitString takes it, e.g. "kN/m3" (ASCII).
    // bBrackets gives "[kN/m3]".
    std::string UnitString(int nDimension, bool bBrackets = false) const;

    // Sets a dimension's unit from its text (as UnitString gives it; the
    // display label is accepted too). False, and nothing changes, for an
    // unknown dimension or a text that is no unit of that dimension.
    bool SetUnitString(int nDimension, std::string_view sUnit);

    // The dimension named by a keyword ("FORCE", "LENGTH", ... see
    // DimensionKeyword); DIM_NONE for an unknown text.
    static int DimensionID(std::string_view sKeyword);
    // The keyword of a dimension ("FORCE"); "NONE" for an unknown dimension.
    static std::string DimensionKeyword(int nDimension);

    // Every dimension the unit set knows, ascending.
    static std::vector<int> Dimensions();
    // The unit texts a dimension can take, in a sensible order for a list.
    static std::vector<std::string> UnitStrings(int nDimension);

    // Every unit back to the defaults.
    void SetDefaults();

    bool operator==(const CUnit& other) const { return m_units == other.m_units; }

private:
    std::map<int, int> m_units; // dimension -> index into that dimension's unit list
};

} // namespace Vexal::Data

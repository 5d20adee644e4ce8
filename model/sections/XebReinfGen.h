// The program's reinforcement generator: general groups from bar inputs (re-grouped by
// layer), template groups and links from the bar layout (circular and rectangular column
// templates, round-ended perimeter bars).
#pragma once

#include "platform/sections/ReinfGen.h"

#include <array>
#include <string>
#include <utility>

namespace Vexal::Rebar
{

// One row of the rectangular column arrangement table.
struct RectColumnRow
{
    int numBar;
    int arrangement;
    int corner; // bundles at each corner: 1, 3 or 5
    std::array<int, 3> tb;
    std::array<int, 3> lr;
    bool sidesFirst;
};

// The row for N bar positions and arrangement A; the four single corners for any other pair.
RectColumnRow RectColumnArrangement(int numBar, int arrangement);
// Every row of the table.
const std::vector<RectColumnRow>& RectColumnTable();

// Geometry helpers of the rectangular template.
double BundleOffsetWidth(double d, int k);
std::pair<Data::CPoint2, Data::CPoint2> BundleRefPoint(const Data::CPoint2& p, Data::CPoint2 n,
                                                       double s1, double s2, double d, int k);
double CornerSeatOffset(double r, double phi, double d, int k);

class CXebReinfGen : public CReinfGen
{
public:
    CXebReinfGen(const Data::Design::CConcCode& code = Data::Design::CConcCode(0, -1),
                 int barDefinition = 0)
        : CReinfGen(code, barDefinition)
    {
    }

    bool GenSecComp(int mode, Data::CSecComp& comp) override;

    // General groups from the bar inputs. An input that fails is skipped (its bars are not
    // made), the groups of the others are kept, and the result is false.
    bool GenerateFromBarInput();
    bool GenerateTemplateRebar();
    bool GenerateSectionRebar(Data::CSection& section);
    bool GenCircularColumn();
    bool GenShape1028Bars();
    void PlaceBarInputLayers(const Data::CBarInput& input);
    bool GenRectColumn();
    void GenRectColTopBottomBars(const std::array<int, 3>& tb);
    void GenRectColSideBars(const std::array<int, 3>& lr);

    static std::pair<Data::CPoint2, Data::CPoint2>
    CornerBarPosition(const Data::CPoint2& v, Data::CPoint2 d1, Data::CPoint2 d2, double l,
                      std::pair<double, double> covers, double r, double d, int k);
    std::pair<Data::CPoint2, Data::CPoint2> LinkCornerPoints(int corner, int side, int entry) const;

    // The text of the last failure of GenerateFromBarInput (empty when none).
    const std::string& LastError() const { return m_sError; }

protected:
    bool GenerateGeneralGroups() override;

private:
    bool RunDefinition(int defn);
    void GenRectColFaceBars(const std::array<int, 3>& counts, bool sides);
    std::string m_sError;
};

} // namespace Vexal::Rebar

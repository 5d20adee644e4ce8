// The checks before an analysis: every row trips one check on a small clean model and
// must give exactly its lines; the clean model gives none.

#include "engine/checks/DataChecks.h"
#include "model/SoilTypes.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace Vexal::Engine;
using namespace Vexal::Data;

namespace
{

// Makes a node at level z. Section 1 is the only section MakeClean creates, so the rows that pass
// 3 or 9 here trip the missing-section check.
RuzXebPile Node(double z, int section = 1)
{
    RuzXebPile p;
    p.SetLevel(z);
    p.SetSection(section);
    return p;
}

// Makes a load of force 100 with no moment, placed by both node number and level. Which of the two
// the checks read depends on m_nInputByNode: with input by node a load at 0.3 m above the head
// passes, as the matching row shows.
RuzLoadData Load(int node, double z, double soilDisp = 0.0)
{
    RuzLoadData l;
    l.m_nNode = node;
    l.m_dLevel = z;
    l.SetForce(100.0);
    l.SetMoment(0.0);
    l.SetSoilDisplacement(soilDisp);
    return l;
}

// Makes a restraint with both stiffnesses 0 unless the caller gives them. Rows pass negative or
// NaN values to trip the stiffness checks.
RuzPointData Restraint(int node, double z, double lateral = 0.0, double rotational = 0.0)
{
    RuzPointData r;
    r.m_nNode = node;
    r.m_dLevel = z;
    r.SetLateralStiffness(lateral);
    r.SetRotationalStiffness(rotational);
    return r;
}

// Its top level is that of its top node in the clean model (nodes 1 m apart from 0).
RuzXebSoil Stratum(int topNode, int type = ToStored(SoilType::ElasticPlastic), double phi = 30.0)
{
    RuzXebSoil s;
    s.m_nTopNode = topNode;
    // The top level follows from the node spacing of the clean model: top node 1 gives 0 m and top
    // node 3 gives -2 m, the levels of those nodes. This keeps the level-overlap check quiet
    // unless a row changes m_dTopLevel itself.
    s.m_dTopLevel = 1.0 - topNode;
    s.m_nSoilType = type;
    s.m_dFrictionAngle = phi;
    // Every value some soil model needs, so that only what a row changes is found.
    s.m_dE =
        type == ToStored(SoilType::SoftClay) || type == ToStored(SoilType::StiffClay) ? 0.01 : 1e7;
    // Values are stored in SI base units, as the messages below show: 18e3 N/m³ is 18 kN/m³, and
    // 20e3 Pa of cohesion is 20 kPa.
    s.m_dUnitWeight = 18e3;
    s.m_dCohesionTop = 20e3;
    // The rock values are set here so that a stratum switched to a rock type is already complete.
    // Only the field a row zeroes is then reported.
    s.m_dRockStrength = 5e6;
    s.m_dAlphaR = 1.0;
    s.m_dKrm = 0.0005;
    s.m_dEir = 1e9;
    return s;
}

// Makes a specified p-y curve whose point j lies at (100·j N/m, 0.01·j m), that is 0.1·j kN/m at
// 10·j mm, rising strictly. Point 0 is then overwritten, so only the origin check can see p1 and
// y1.
RuzCurve Curve(double p1, double y1)
{
    RuzCurve c;
    for (int j = 0; j < RuzCurve::kPoints; ++j)
        c.Point(j) = RuzCurvePoint(100.0 * j, 0.01 * j);
    c.Point(0) = RuzCurvePoint(p1, y1);
    return c;
}

// Five nodes 1 m apart entered by level, one explicit section, elastic-plastic soil from
// the head down, one load at the head.
void MakeClean(XebData& m)
{
    // Width 1 m and EI 1e6 N·m² (1000 kNm²) both lie inside the section bounds tested further
    // down, so the clean model passes the section checks.
    m.m_vSections.emplace_back("pile", 1.0, 1.0e6, 0);
    // Head and toe levels give the pile length that level-based inputs are checked against. A
    // pushover level of -4.01 or a load at -5 lies outside 0 to -4 and is refused.
    m.m_vPileLevels = {Node(0.0), Node(-4.0)};
    // Every node uses section 1. The spacing is a uniform 1 m, so the spacing-variation warning
    // stays silent until a row changes the nodes.
    m.m_vNodes = {Node(0.0), Node(-1.0), Node(-2.0), Node(-3.0), Node(-4.0)};
    m.m_vSoils = {Stratum(1)};
    m.m_vLoads = {Load(1, 0.0)};
    // Model 0 with the elastic-plastic stratum is the clean combination. Rows switch to 1 for
    // specified curves, which they then fill, and to 2 for generated curves.
    m.m_General.m_nSoilModel = 0;
}

// The first member of a CheckLine is bError: true for an error, false for a warning. Expected
// lines are compared kind and text together, so a right text of the wrong kind still fails.
CheckLine E(std::string text)
{
    return {true, std::move(text)};
}
CheckLine W(std::string text)
{
    return {false, std::move(text)};
}

// Builds the block an API sand finding produces: the header lines, a line holding one space, then
// a tab-indented "Node i in Soil 1" for each of the five clean nodes. Every line has the same
// kind. For 42° that is 3 + 1 + 5 = 9 lines.
std::vector<CheckLine> ApiLines(bool bError, std::vector<std::string> header)
{
    std::vector<CheckLine> v;
    // The separator is a single space, not an empty string, and the comparison is exact.
    header.push_back(" ");
    for (int i = 1; i <= 5; ++i)
        header.push_back("\tNode " + std::to_string(i) + " in Soil 1");
    for (auto& h : header)
        v.push_back({bError, h});
    return v;
}

// One case of the table. change is applied to a freshly made clean model. lines must equal the
// report exactly, in order. name only labels failure output.
struct Row
{
    const char* name;
    std::function<void(XebData&)> change;
    std::vector<CheckLine> lines;
};

std::vector<Row> Rows()
{
    // NaN is captured by value into the rows that need it, because the lambdas outlive this
    // function.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Returns a change that switches to generated curves with legacy sand method 1 and replaces
    // the strata with one API sand of angle phi from node 1. The rows for 42°, 15°, 20° and 29°
    // then probe each band of the angle check.
    auto apiSand = [](double phi)
    {
        return [phi](XebData& m)
        {
            m.m_General.m_nSoilModel = 2;
            m.m_General.m_nLegacySandMethod = 1;
            m.m_vSoils = {Stratum(1, ToStored(SoilType::SandApi), phi)};
        };
    };
    // Returns a change that turns on pushover analysis and adds one record. The arguments go to
    // the record in the order load level, displacement level, 0, displacement, node, node.
    auto pushover = [](double loadLevel, double dispLevel, int node, double disp)
    {
        return [=](XebData& m)
        {
            m.m_General.m_nAnalysisType = 1;
            m.m_vPushoverData.emplace_back(loadLevel, dispLevel, 0.0, disp, node, node);
        };
    };
    return {
        {"clean", [](XebData&) {}, {}},
        {"same level twice",
         [](XebData& m) { m.m_vNodes[2].SetLevel(-1.0); },
         {E("ERROR: Nodes not in descending order"),
          W("WARNING : Node spacing varies more than recommended - may cause instability")}},
        {"spacings 1, 1, 2.5",
         [](XebData& m) {
             // Spacings of 1, 1 and 2.5 m give the warning, while the row with 1 and 2 m gives
             // none. The tolerated jump between neighbouring spacings therefore lies between a
             // factor 2 and 2.5.
             m.m_vNodes = {Node(0), Node(-1), Node(-2), Node(-4.5)};
         },
         {W("WARNING : Node spacing varies more than recommended - may cause instability")}},
        {"spacings 1, 2",
         [](XebData& m) {
             m.m_vNodes = {Node(0), Node(-1), Node(-3)};
         },
         {}},
        {"partial factors with three soil displacements",
         [](XebData& m)
         {
             // Four non-zero soil displacements with partial factors on give three warning lines,
             // not four. The row fixes that count.
             m.m_PartialFactor.m_nUse = 1;
             m.m_vLoads = {Load(1, 0.0, 0.01), Load(2, -1.0, -0.02), Load(3, -2.0, 2e-5),
                           Load(4, -3.0, 1e-5)};
         },
         std::vector<CheckLine>(3, W("WARNING : Partial factors have been selected in "
                                     "conjunction with soil displacement"))},
        {"zero width",
         [](XebData& m) { m.m_vSections[0].SetWidth(0.0); },
         {E("ERROR: Section 1: the width is 0 m; it must lie from 0.001 m to 20 m")}},
        {"node names a missing section",
         [](XebData& m) { m.m_vNodes[1].SetSection(3); },
         {E("ERROR : Pile is not continuous. Please check the diameter and EI values for the "
            "sections in use."),
          E("ERROR: Node 2: the section is 3; no section of that number exists")}},
        // The continuity check stops short of the last node; the sections' check does not.
        {"last node names a missing section",
         [](XebData& m) { m.m_vNodes[4].SetSection(3); },
         {E("ERROR: Node 5: the section is 3; no section of that number exists")}},
        {"no sections",
         [](XebData& m) { m.m_vSections.clear(); },
         {E("ERROR : Pile is not continuous. Please check the diameter and EI values for the "
            "sections in use."),
          E("ERROR : No pile sections have been created")}},
        {"four curves for five nodes",
         [](XebData& m)
         {
             // Specified curves need one curve per node. Four curves for five nodes is an error,
             // while six (the next row) is only a warning.
             m.m_General.m_nSoilModel = 1;
             m.m_vPYCurves.assign(4, Curve(0, 0));
         },
         {E("ERROR : Insufficient PY curves in Soil Data")}},
        {"six curves for five nodes",
         [](XebData& m)
         {
             m.m_General.m_nSoilModel = 1;
             m.m_vPYCurves.assign(6, Curve(0, 0));
         },
         {W("WARNING : Excessive PY curves in Soil Data")}},
        {"curves not from the origin",
         [nan](XebData& m)
         {
             m.m_General.m_nSoilModel = 1;
             m.m_vPYCurves.assign(5, Curve(0, 0));
             // A curve counts as off the origin on either coordinate. Curve 2 has y1 = 0.001 and
             // curve 4 has p1 = NaN, and both are named.
             m.m_vPYCurves[1] = Curve(0.0, 0.001);
             m.m_vPYCurves[3] = Curve(nan, 0.0);
         },
         {E("ERROR : Specified P-y curve 2 : (P1,Y1) should always be (0,0)"),
          E("ERROR : Specified P-y curve 4 : (P1,Y1) should always be (0,0)")}},
        {"no nodes",
         [](XebData& m) { m.m_vNodes.clear(); },
         {E("ERROR : Soil not defined continuously down pile"),
          E("ERROR: Applied Loads and Soil Displacements table references node 1 which is "
            "deleted"),
          W("WARNING: Soil Data table references node 1 which is deleted")}},
        {"no stratum reaches a node",
         [](XebData& m) { m.m_vSoils = {Stratum(6)}; },
         {E("ERROR : Soil not defined continuously down pile"),
          W("WARNING: Soil Data table references node 6 which is deleted")}},
        {"API sand above 40 degrees", apiSand(42.0),
         ApiLines(true, {"ERROR: The following nodes lie in sands whose angle of internal",
                         "friction is above 40°.  API RP2A 21st Edition does not provide C or k",
                         "coefficients for such high values. An analysis cannot be performed."})},
        {"API sand below 20 degrees", apiSand(15.0),
         ApiLines(true, {"ERROR: The following nodes lie in sands whose angle of internal",
                         "friction is below 20°. API RP2A 21st Edition does not provide C or k",
                         "coefficients for such low values. An analysis cannot be performed."})},
        {"API sand from 20 to 29 degrees", apiSand(20.0),
         ApiLines(false, {"WARNING: The following nodes lie in sands whose angle of internal",
                          "friction is above 20° but below 29°.  API RP2A 21st Edition does not",
                          "provide k coefficients for values in that range.  Xeb calculates such k",
                          "coefficients using an angle of internal friction of 29°."})},
        {"API sand at 29 degrees", apiSand(29.0), {}},
        {"rock with generated curves",
         [](XebData& m)
         {
             // Two rock strata give a single warning, so the rock warning is given once per model,
             // not once per stratum.
             m.m_General.m_nSoilModel = 2;
             m.m_vSoils = {Stratum(1, ToStored(SoilType::WeakRock)),
                           Stratum(3, ToStored(SoilType::StrongRock))};
         },
         {W("WARNING : Xeb does not consider the type of load case temp.e. static or cyclic, if "
            "the soil type is weak or strong rock.")}},
        {"negative lateral stiffness",
         [](XebData& m) {
             // Two restraints with negative lateral stiffness give one line, which names no
             // restraint: the finding is made once for the table.
             m.m_vRestraints = {Restraint(5, -4.0, -1.0, 0.0), Restraint(4, -3.0, -2.0, 0.0)};
         },
         {E("Lateral stiffnesses must not be negative.")}},
        {"negative rotational stiffness",
         [](XebData& m) { m.m_vRestraints = {Restraint(5, -4.0, 1.0, -1.0)}; },
         {E("Rotational restraints must not be negative.")}},
        {"pushover without points",
         [](XebData& m) { m.m_General.m_nAnalysisType = 1; },
         {E("ERROR : Pushover data necessary for Pushover analysis type")}},
        {"pushover level above the head",
         pushover(0.5, 0.0, 1, 0.0),
         {E("ERROR: Pushover data table references level outside pile length")}},
        {"pushover level below the toe",
         pushover(0.0, -4.01, 1, 0.0),
         {E("ERROR: Pushover data table references level outside pile length")}},
        {"pushover node outside",
         [&](XebData& m)
         {
             // With input by node, node 6 lies past the five nodes. The same node-range error
             // covers node 0 in the next row.
             pushover(0.0, 0.0, 6, 0.0)(m);
             m.m_General.m_nInputByNode = 1;
         },
         {E("ERROR: Pushover data table references node outside pile length")}},
        {"pushover node 0",
         [&](XebData& m)
         {
             pushover(0.0, 0.0, 0, 0.0)(m);
             m.m_General.m_nInputByNode = 1;
         },
         {E("ERROR: Pushover data table references node outside pile length")}},
        {"pushover displacement beyond the limit",
         pushover(0.0, 0.0, 1, -2.5),
         {E("ERROR: Pushover data table includes displacements greater than 2000 mm")}},
        {"restraint beyond the last node",
         [](XebData& m) {
             // Restraints at nodes 6 and 7 give only the line for node 6. The row fixes that only
             // the first offending node of the table is named.
             m.m_vRestraints = {Restraint(6, -4.0), Restraint(7, -4.0)};
         },
         {E("ERROR: Restraints table references node 6 which is deleted")}},
        {"restraint at node 0",
         [](XebData& m) { m.m_vRestraints = {Restraint(0, -4.0)}; },
         {E("ERROR: Restraints table references node 0 which is deleted")}},
        {"restraint and loads off the pile",
         [](XebData& m)
         {
             // Restraint 2 at -4.2 m lies below the -4 m toe. Load 1 at 0.3 m lies above the head
             // and load 3 at -5 m below the toe. The load exactly at the head, 0.0 m, passes, and
             // records are numbered from 1 in table order.
             m.m_vRestraints = {Restraint(5, -4.0), Restraint(5, -4.2)};
             m.m_vLoads = {Load(1, 0.3), Load(1, 0.0), Load(5, -5.0)};
         },
         {E("ERROR: Restraint 2 is outside the length of the pile."),
          E("ERROR: Load/displacement 1 is outside the length of the pile."),
          E("ERROR: Load/displacement 3 is outside the length of the pile.")}},
        {"levels are not checked with input by node",
         [](XebData& m)
         {
             m.m_General.m_nInputByNode = 1;
             m.m_vLoads = {Load(1, 0.3)};
         },
         {}},
        {"load at node 0",
         [](XebData& m) {
             // Loads at nodes 0 and 9 give one line naming node 0: as with restraints, only the
             // first offending node is reported.
             m.m_vLoads = {Load(0, 0.0), Load(9, 0.0)};
         },
         {E("ERROR: Applied Loads and Soil Displacements table references node 0 which is "
            "deleted")}},
        {"load beyond the last node",
         [](XebData& m) { m.m_vLoads = {Load(6, -4.0)}; },
         {E("ERROR: Applied Loads and Soil Displacements table references node 6 which is "
            "deleted")}},
        {"stratum top node 0",
         [](XebData& m) {
             // Two strata with top node 0 give a single line, not one per stratum.
             m.m_vSoils = {Stratum(0), Stratum(0)};
         },
         {E("ERROR: Soil Data table references node 0 which is invalid")}},
        {"two strata with one top node",
         [](XebData& m) {
             // Layers are numbered from 1 in table order. The third stratum repeats the second's
             // top node, so the message names layers 3 and 2.
             m.m_vSoils = {Stratum(1), Stratum(3), Stratum(3)};
         },
         {E("ERROR: Layer 3's top node is the same as layer 2's top node")}},
        {"strata out of order",
         [](XebData& m) {
             m.m_vSoils = {Stratum(3), Stratum(1)};
         },
         {E("ERROR: Layer 2's top node is above layer 1's top node")}},
        // Numbers no analysis can use: each named with its record, field and value.
        {"force not a number",
         [nan](XebData& m) { m.m_vLoads[0].SetForce(nan); },
         {E("ERROR: Load 1: the horizontal force is nan kN; it must be a finite number")}},
        {"infinite moment and soil displacement",
         [](XebData& m)
         {
             // Infinities print as inf and -inf. The soil displacement is stored in m and shown in
             // mm.
             m.m_vLoads[0].SetMoment(-HUGE_VAL);
             m.m_vLoads[0].SetSoilDisplacement(HUGE_VAL);
         },
         {E("ERROR: Load 1: the moment is -inf kNm; it must be a finite number"),
          E("ERROR: Load 1: the soil displacement is inf mm; it must be a finite number")}},
        {"restraint stiffness not a number",
         [nan](XebData& m) { m.m_vRestraints = {Restraint(1, 0.0, nan, 0.0)}; },
         {E("ERROR: Restraint 1: the lateral stiffness is nan kN/m; it must be a finite number")}},
        {"load far above the pile",
         [](XebData& m) { m.m_vLoads[0].m_dLevel = 1000.0; },
         {E("ERROR: Load/displacement 1 is outside the length of the pile.")}},
        {"absurd friction angle",
         [](XebData& m) { m.m_vSoils[0].m_dFrictionAngle = 1e308; },
         {E("ERROR: Soil stratum 1: the angle of internal friction is 1e+308; it must lie "
            "from 0 up to (not including) 90 degrees")}},
        {"unit weight not a number, negative modulus",
         [nan](XebData& m)
         {
             // The lines come out in the check's own field order, modulus before unit weight,
             // whatever order the row sets them in. E of -1 Pa is shown as -0.001 kPa.
             m.m_vSoils[0].m_dUnitWeight = nan;
             m.m_vSoils[0].m_dE = -1.0;
         },
         {E("ERROR: Soil stratum 1: the modulus is -0.001 kPa; it must be a finite number, not "
            "negative"),
          E("ERROR: Soil stratum 1: the unit weight is nan kN/m³; it must be a finite number, not "
            "negative")}},
        {"negative E50 of a clay, shown in the strain unit",
         [](XebData& m)
         {
             // For a clay with generated curves, m_dE holds E50, a strain. With the strain unit
             // set to %, -0.01 reads as -1 %.
             m.m_General.m_nSoilModel = 2;
             m.m_vSoils[0].SetSoilType(SoilType::SoftClay);
             m.m_vSoils[0].m_dE = -0.01;
             m.Units().SetUnitString(Vexal::DIM_STRAIN, "%");
         },
         {E("ERROR: Soil stratum 1: E50 is -1 %; it must be a finite number, not negative")}},
        {"specified curve with only its origin and one with a point not a number",
         [nan](XebData& m)
         {
             m.m_General.m_nSoilModel = 1;
             m.m_General.m_nInputByNode = 1;
             m.m_vPYCurves.assign(5, Curve(0.0, 0.0));
             // Curve 2 keeps only its origin. In curve 4 the point at index 2 is named Y3, because
             // point names count from 1.
             m.m_vPYCurves[1].SetNumPoints(1);
             m.m_vPYCurves[3].Point(2).y = nan;
         },
         {E("ERROR: Specified P-y curve 2: it has 1 point(s); it needs the origin and at "
            "least one more"),
          E("ERROR: Specified P-y curve 4: Y3 is nan mm; it must be a finite number")}},
        // A row typed in part: each value its soil model needs, left at 0, is named.
        {"elastic-plastic stratum without modulus or unit weight",
         [](XebData& m)
         {
             // Both values an elastic-plastic soil needs are left at 0, and each gets its own line
             // naming the soil type.
             m.m_vSoils[0].m_dE = 0.0;
             m.m_vSoils[0].m_dUnitWeight = 0.0;
         },
         {E("ERROR: Soil stratum 1: the modulus is 0 kPa; an elastic-plastic soil needs it "
            "above zero"),
          E("ERROR: Soil stratum 1: the unit weight is 0 kN/m³; an elastic-plastic soil needs "
            "it above zero")}},
        {"soft clay typed with its type only",
         [](XebData& m)
         {
             m.m_General.m_nSoilModel = 2;
             // The second stratum starts default-constructed, so only its type, top node and top
             // level are given. Its top node and level match Stratum(3). The three values a soft
             // clay needs then show up as zero, in the check's field order.
             m.m_vSoils = {Stratum(1), RuzXebSoil()};
             m.m_vSoils[1].m_nTopNode = 3;
             m.m_vSoils[1].m_dTopLevel = -2.0;
             m.m_vSoils[0].SetSoilType(SoilType::StiffClay);
             m.m_vSoils[1].SetSoilType(SoilType::SoftClay);
             m.m_vSoils[1].m_dFrictionAngle = 0.0;
         },
         {E("ERROR: Soil stratum 2: E50 is 0; a soft clay needs it above zero"),
          E("ERROR: Soil stratum 2: the unit weight is 0 kN/m³; a soft clay needs it above "
            "zero"),
          E("ERROR: Soil stratum 2: the undrained shear strength cu is 0 kPa; a soft clay "
            "needs it above zero")}},
        {"sands without friction angle, rocks without strength, a stratum without type",
         [](XebData& m)
         {
             m.m_General.m_nSoilModel = 2;
             // Stratum never sets K1, so the Reese sand also lacks its subgrade modulus. The
             // single rock warning comes before every error line.
             m.m_vSoils = {Stratum(1, ToStored(SoilType::SandReese), 0.0),
                           Stratum(2, ToStored(SoilType::SandApi), 0.0),
                           Stratum(3, ToStored(SoilType::WeakRock)),
                           Stratum(4, ToStored(SoilType::StrongRock)),
                           Stratum(5, ToStored(SoilType::NotSet))};
             // A weak rock needs Eir and a strong rock needs its strength. Each stratum loses one
             // of them, while Stratum supplies all the others.
             m.m_vSoils[2].m_dEir = 0.0;
             m.m_vSoils[3].m_dRockStrength = 0.0;
         },
         {W("WARNING : Xeb does not consider the type of load case temp.e. static or cyclic, if "
            "the soil type is weak or strong rock."),
          E("ERROR: Soil stratum 1: K1, the modulus of subgrade reaction is 0 kPa/m; a sand "
            "needs it above zero"),
          E("ERROR: Soil stratum 1: the angle of internal friction is 0°; a sand needs it "
            "above zero"),
          E("ERROR: Soil stratum 2: the angle of internal friction is 0°; a sand needs it "
            "above zero"),
          E("ERROR: Soil stratum 3: the initial rock modulus is 0 kPa; a weak rock needs it "
            "above zero"),
          E("ERROR: Soil stratum 4: the rock strength is 0 kPa; a strong rock needs it above "
            "zero"),
          E("ERROR: Soil stratum 5: the soil type is not set; choose the type of the "
            "stratum")}},
        {"pushover with initial loads and tolerance stored as 0",
         [](XebData& m)
         {
             m.m_General.m_nAnalysisType = 1;
             // Pushover analysis reads these three general values, and zero is refused for each.
             // The tolerance must be above zero; the loads must only be non-zero.
             m.m_General.m_dInitialLoad1 = 0.0;
             m.m_General.m_dInitialLoad2 = 0.0;
             m.m_General.m_dPushoverTolerance = 0.0;
             m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.01, 1, 1);
         },
         {E("ERROR: General data: the first initial pushover load is 0 kN; it must be a finite "
            "number, not zero"),
          E("ERROR: General data: the second initial pushover load is 0 kN; it must be a finite "
            "number, not zero"),
          E("ERROR: General data: the pushover tolerance is 0 mm; it must be a finite number "
            "above zero")}},
        {"work beyond the limits",
         [](XebData& m)
         {
             // The limits shown are 1 to 1000 increments and at most 10000 iterations. INT_MAX and
             // a million lie far outside them.
             m.m_General.m_nIncrements = 2147483647;
             m.m_Converge.m_nMaxIterations = 1000000;
         },
         {E("ERROR: General data: the number of increments is 2147483647; it must lie from 1 "
            "to 1000"),
          E("ERROR: Convergence data: the maximum number of iterations is 1000000; it must "
            "not exceed 10000")}},
        {"no increment: nothing would be analysed",
         [](XebData& m) { m.m_General.m_nIncrements = 0; },
         {E("ERROR: General data: the number of increments is 0; it must lie from 1 to 1000")}},
        // Data that a run would take and answer with plainly wrong numbers.
        {"water unit weight not a number, negative water pressure",
         [nan](XebData& m) {
             // The arguments are level, pressure in Pa and unit weight in N/m³. Point 2's -5 Pa is
             // shown as -0.005 kPa, and its 1e4 N/m³ (10 kN/m³) passes.
             m.m_vWater = {CRuzWater(0.0, 0.0, nan), CRuzWater(-2.0, -5.0, 1e4)};
         },
         {E("ERROR: Water point 1: the unit weight is nan kN/m³; it must be a finite "
            "number, not negative"),
          E("ERROR: Water point 2: the pressure is -0.005 kPa; it must be a finite number, not "
            "negative")}},
        {"surcharge of 1e308 Pa and one at no level",
         [nan](XebData& m)
         {
             m.m_vSurcharges.resize(2);
             m.m_vSurcharges[0].SetLevel(0.0);
             // 1e308 Pa is finite but shown as 1e+305 kPa, above the 1e+06 kPa limit. A surcharge
             // at a NaN level is refused on its level alone.
             m.m_vSurcharges[0].SetPressure(1e308);
             m.m_vSurcharges[1].SetLevel(nan);
             m.m_vSurcharges[1].SetPressure(1e4);
         },
         {E("ERROR: Surcharge 1: the pressure is 1e+305 kPa; it must be a finite number no "
            "larger than 1e+06 kPa"),
          E("ERROR: Surcharge 2: the level is nan m; it must be a finite number")}},
        {"factor on soil E of 0",
         [](XebData& m) { m.m_General.m_dFactorSoilE = 0.0; },
         {E("ERROR: General data: the factor on soil E is 0; it must be a finite number above "
            "zero")}},
        {"factor on soil E not a number",
         [nan](XebData& m) { m.m_General.m_dFactorSoilE = nan; },
         {E("ERROR: General data: the factor on soil E is nan; it must be a finite number "
            "above zero")}},
        {"load of an unknown type and effect",
         [](XebData& m)
         {
             // Type 7 and effect 0 both lie outside the two allowed codes of each field, so each
             // gets its own line.
             m.m_vLoads[0].m_nLoadType = 7;
             m.m_vLoads[0].m_nLoadEffect = 0;
         },
         {E("ERROR: Load 1: the load type is 7; it must be 1 (permanent) or 2 (variable)"),
          E("ERROR: Load 1: the load effect is 0; it must be 1 (disturbing) or 2 (restoring)")}},
        {"node of a section that does not exist",
         [](XebData& m) { m.m_vNodes[4].SetSection(9); },
         {E("ERROR: Node 5: the section is 9; no section of that number exists")}},
        {"specified curve whose deflection falls while its pressure rises",
         [](XebData& m)
         {
             m.m_General.m_nSoilModel = 1;
             m.m_General.m_nInputByNode = 1;
             m.m_vPYCurves.assign(5, Curve(0.0, 0.0));
             // Index 3 is Y4. Its 5 mm falls below Y3's 20 mm, which Curve gives point 2 (0.01·2
             // m).
             m.m_vPYCurves[2].Point(3).y = 0.005; // below Y3 = 0.02
         },
         {E("ERROR: Specified P-y curve 3: Y4 is 5 mm; it must not be smaller than Y3 "
            "(20 mm)")}},
        {"unused curve points of zero pressure may lie anywhere",
         [](XebData& m)
         {
             m.m_General.m_nSoilModel = 1;
             m.m_General.m_nInputByNode = 1;
             m.m_vPYCurves.assign(5, Curve(0.0, 0.0));
             // Resetting the last point to (0, 0) drops its deflection below the one before it,
             // yet no line is given. A point of zero pressure is exempt from the ordering check.
             m.m_vPYCurves[0].Point(5) = RuzCurvePoint(0.0, 0.0);
         },
         {}},
        {"p-multipliers below zero or not numbers",
         [nan](XebData& m)
         {
             // Pairs of level and factor. A factor of 0 (the last pair) passes. A negative factor,
             // a NaN level and a NaN factor are each named with their record number.
             m.m_vModificationFactors = {
                 CRuzXebModificationFactors(0.0, 1.0), CRuzXebModificationFactors(-2.0, -0.5),
                 CRuzXebModificationFactors(nan, 1.0), CRuzXebModificationFactors(-3.0, nan),
                 CRuzXebModificationFactors(-4.0, 0.0)};
         },
         {E("ERROR: Modification factor 2: the factor is -0.5; it must be a finite number, not "
            "negative"),
          E("ERROR: Modification factor 3: the level is nan m; it must be a finite number"),
          E("ERROR: Modification factor 4: the factor is nan; it must be a finite number, not "
            "negative")}},
        {"strata whose levels overlap",
         [](XebData& m)
         {
             m.m_vSoils = {Stratum(1), Stratum(3)};
             // Stratum 2's top level of 0.5 m lies above stratum 1's 0 m, even though its top node
             // is lower. The levels are checked on their own.
             m.m_vSoils[0].m_dTopLevel = 0.0;
             m.m_vSoils[1].m_dTopLevel = 0.5;
         },
         {E("ERROR: Soil stratum 2: the top level is 0.5 m; it must lie below the top level "
            "of stratum 1 (0 m): the strata overlap")}},
    };
}

// Many strata with one top node: one line per offending stratum, and no more lines kept
// than the bound, whatever the number of strata (each pair of them once gave a line).
TEST(DataChecks, ManyOffendingRecordsGiveBoundedLines)
{
    XebData model;
    MakeClean(model);
    // Input by node is set, as in the row where a load above the head goes unflagged, so that only
    // the top-node findings count here.
    model.m_General.m_nInputByNode = 1;
    // 20001 strata sharing top node 1 give 20000 findings, one for each stratum after the first.
    // The old pairwise count would have been about 2·10⁸.
    model.m_vSoils.assign(20001, Stratum(1));
    const CheckReport report = CheckAnalysisData(model);
    EXPECT_FALSE(report.Ok());
    // The report keeps kMaxCheckLines findings and adds one summary line, so its size stays
    // bounded however many strata offend.
    ASSERT_EQ(report.vLines.size(), static_cast<size_t>(kMaxCheckLines) + 1);
    EXPECT_EQ(report.vLines[0], E("ERROR: Layer 2's top node is the same as layer 1's top node"));
    // The summary counts the findings left out: the 20000 findings minus the kMaxCheckLines that
    // are listed.
    EXPECT_EQ(report.vLines.back(), E("ERROR: " + std::to_string(20000 - kMaxCheckLines) +
                                      " further finding(s) are not listed"));
}

TEST(DataChecks, EachRowGivesExactlyItsLines)
{
    // Each row starts from a fresh clean model, so no change leaks into the next row.
    for (const Row& row : Rows())
    {
        XebData model;
        MakeClean(model);
        row.change(model);
        const CheckReport report = CheckAnalysisData(model);
        EXPECT_EQ(report.vLines, row.lines) << row.name;
        bool bError = false;
        // Ok() must be false exactly when an expected line is an error. A report of warnings alone
        // still allows the analysis.
        for (const CheckLine& line : row.lines)
            bError = bError || line.bError;
        EXPECT_EQ(report.Ok(), !bError) << row.name;
    }
}

// The checks run on the stored values; their messages show them in the user's units.
TEST(DataChecks, MessagesShowValuesInTheUsersUnits)
{
    XebData model;
    MakeClean(model);
    // The unit strings change only how values are shown. The stored values below stay in SI.
    for (auto [dim, unit] : {std::pair{Vexal::DIM_FORCE, "kip"},
                             {Vexal::DIM_LENGTH, "ft"},
                             {Vexal::DIM_DISPLACEMENT, "in"},
                             {Vexal::DIM_STRESS, "psf"},
                             {Vexal::DIM_UNIT_WEIGHT, "pcf"}})
        ASSERT_TRUE(model.Units().SetUnitString(dim, unit));
    model.m_vSoils[0].m_dUnitWeight = -157.087464 * 17.0;  // -17 pcf, stored in N/m³
    model.m_vSoils[0].m_dCohesionTop = -47.880258 * 100.0; // -100 psf
    // NaN is shown as nan whatever the unit, here followed by kip.
    model.m_vLoads[0].SetForce(std::numeric_limits<double>::quiet_NaN());
    model.m_General.m_nAnalysisType = 1;
    model.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, -2.54, 1, 1); // 100 in beyond 2 m
    std::vector<std::string> texts;
    for (const CheckLine& l : CheckAnalysisData(model).vLines)
        texts.push_back(l.sText);
    auto has = [&](const std::string& s)
    { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("ERROR: Soil stratum 1: the unit weight is -17 pcf; it must be a finite "
                    "number, not negative"));
    EXPECT_TRUE(has("ERROR: Soil stratum 1: the cohesion at the top is -100 psf; it must be a "
                    "finite number, not negative"));
    EXPECT_TRUE(has("ERROR: Load 1: the horizontal force is nan kip; it must be a finite number"));
    // The 2 m displacement limit is shown converted: 2 / 0.0254 = 78.7402 in.
    EXPECT_TRUE(has("ERROR: Pushover data table includes displacements greater than 78.7402 in"));
}

// A section whose width or EI no pile has is refused, named with its field and value in
// the user's units, whether the run would have divided by it (0, negative, not a number),
// converged on it (a width of 1e300 m) or found the result unsound only afterwards (an EI
// of 1e308); the bounds themselves are taken. Only sections the nodes use are checked.
TEST(DataChecks, AbsurdSectionsAreRefusedNamingSectionFieldAndValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double width, ei; // stored: m, N·m²
        bool us;          // ft and kip·ft² in place of m and kN·m²
        std::vector<std::string> lines;
    };
    // The bounds as the messages show them: width 0.001 to 20 m, and EI 1e3 to 1e15 N·m² (0.001 to
    // 1e12 kNm²). The US strings are the same bounds converted to ft and kip ft².
    const std::string widthSI = "; it must lie from 0.001 m to 20 m";
    const std::string eiSI = "; it must lie from 0.001 kNm² to 1e+12 kNm²";
    const std::string widthUS = "; it must lie from 0.00328084 ft to 65.6168 ft";
    const std::string eiUS = "; it must lie from 0.00241982 kip ft² to 2.41982e+12 kip ft²";
    // The first three cases lie on or inside the bounds, so the bounds are inclusive. A width of
    // 0.001 m, a width of 20 m, an EI of 1 N·m² (0.001 kNm²) and an EI of 1e15 N·m² all pass,
    // while an EI of 0.5 N·m² is refused.
    const Case cases[] = {
        {1.0, 1e9, false, {}},
        {0.001, 1.0, false, {}},
        {20.0, 1e15, false, {}},
        {1e300, 1e9, false, {"ERROR: Section 2: the width is 1e+300 m" + widthSI}},
        {10.0 * 20.0, 1e9, false, {"ERROR: Section 2: the width is 200 m" + widthSI}},
        {1e-4, 1e9, false, {"ERROR: Section 2: the width is 0.0001 m" + widthSI}},
        {0.0, 1e9, false, {"ERROR: Section 2: the width is 0 m" + widthSI}},
        {-0.5, 1e9, false, {"ERROR: Section 2: the width is -0.5 m" + widthSI}},
        {nan, 1e9, false, {"ERROR: Section 2: the width is nan m" + widthSI}},
        {inf, 1e9, false, {"ERROR: Section 2: the width is inf m" + widthSI}},
        {1.0, 1e308, false, {"ERROR: Section 2: the bending stiffness EI is 1e+305 kNm²" + eiSI}},
        {1.0, inf, false, {"ERROR: Section 2: the bending stiffness EI is inf kNm²" + eiSI}},
        {1.0, nan, false, {"ERROR: Section 2: the bending stiffness EI is nan kNm²" + eiSI}},
        {1.0, 0.0, false, {"ERROR: Section 2: the bending stiffness EI is 0 kNm²" + eiSI}},
        {1.0, -1e6, false, {"ERROR: Section 2: the bending stiffness EI is -1000 kNm²" + eiSI}},
        {1.0, 0.5, false, {"ERROR: Section 2: the bending stiffness EI is 0.0005 kNm²" + eiSI}},
        {0.0,
         0.0,
         false,
         {"ERROR: Section 2: the width is 0 m" + widthSI,
          "ERROR: Section 2: the bending stiffness EI is 0 kNm²" + eiSI}},
        {0.3048 * 100.0, 1e9, true, {"ERROR: Section 2: the width is 100 ft" + widthUS}},
        {1.0,
         -4448.2216152605 * 0.3048 * 0.3048,
         true,
         {"ERROR: Section 2: the bending stiffness EI is -1 kip ft²" + eiUS}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("width " + std::to_string(c.width) + ", EI " + std::to_string(c.ei) +
                     (c.us ? ", US units" : ""));
        XebData model;
        MakeClean(model);
        // Only length and bending stiffness are switched. 100 ft is stored as 30.48 m, and -1 kip
        // ft² as -4448.22·0.3048² N·m².
        if (c.us)
        {
            ASSERT_TRUE(model.Units().SetUnitString(Vexal::DIM_LENGTH, "ft"));
            ASSERT_TRUE(model.Units().SetUnitString(Vexal::DIM_BENDING_STIFFNESS, "kip.ft2"));
        }
        // The lower half of the pile has the section under test; an unused third section
        // as absurd as the case is not looked at.
        model.m_vSections.emplace_back("tested", c.width, c.ei, 0);
        model.m_vSections.emplace_back("unused", c.width, c.ei, 0);
        // Nodes 3 to 5 use section 2, which makes section 2 a used section, so its findings
        // appear. Section 3 stays unused.
        for (int i = 2; i < 5; ++i)
            model.m_vNodes[i].SetSection(2);
        const CheckReport report = CheckAnalysisData(model);
        std::vector<std::string> texts;
        for (const CheckLine& l : report.vLines)
            texts.push_back(l.sText);
        // Only texts are compared here. The kind of each line is covered by the Ok() check, since
        // every expected line is an error.
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(report.Ok(), c.lines.empty());
    }
}

// A composed section whose bars' grade or whose material names nothing has no stiffness:
// it is refused naming that grade or material (as the bar inputs name it, when they do),
// not as an EI of 0. A rebar material of a name given twice leaves the bars their grade.
TEST(DataChecks, ASectionOfAGradeOrMaterialThatNamesNothingIsRefusedNamingIt)
{
    struct Case
    {
        const char* name;
        int material, grade;
        const char* barInputGrade; // "" for none
        bool appendGivenAgain;     // a second rebar material of the bars' grade's name
        std::string says;          // "" for no line
    };
    // The design code name comes from default general data, so the expected texts follow whatever
    // code a new model carries.
    const std::string code = XebData().m_General.GetConcreteCodeName();
    const std::string neither =
        " is neither a rebar material of the model nor a grade of the design code " + code;
    const Case cases[] = {
        {"the model's rebar material 2", 1, 2, "", false, ""},
        {"a rebar material of that name appended", 1, 2, "", true, ""},
        {"a grade beyond the list", 1, 9, "", false, "its bars' rebar grade 9" + neither},
        {"a grade a bar input names", 1, 0, "B600X", false,
         "its bars' rebar grade \"B600X\"" + neither},
        {"no grade", 1, 0, "", false, "its bars have no rebar grade"},
        {"a code grade beyond the code's", 1, -99, "", false,
         "its bars' rebar grade is grade 99 of the design code " + code +
             ", which has no such grade"},
        {"a concrete material beyond the list", 5, 2, "", false,
         "its component 1's concrete material 5 is no concrete material of the model"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XebData model;
        MakeClean(model);
        // Grade 2 must name one of the model's rebar materials, so at least three are required.
        // Grade 9 lies beyond the list.
        ASSERT_GE(model.m_vRebarMaterials.size(), 3u);
        model.m_vConcreteMaterials.emplace_back("C30", 30e9, 30e6);
        CSection section("rc");
        // A 0.6 by 0.4 rectangle of concrete material c.material. The first case uses material 1,
        // which passes; material 5 names nothing.
        CSecComp comp(CSecGeom::Rect(0.6, 0.4), Design::MatConcrete, c.material);
        // Two bars at ±0.25 of 25 mm diameter share c.grade. Per the case names, a positive grade
        // points into the model's rebar materials, a negative one names a grade of the design code
        // (-99 is grade 99), and 0 means no grade unless a bar input names one.
        comp.SetBars({CBar{{0.0, 0.25}, 0.025, c.grade}, CBar{{0.0, -0.25}, 0.025, c.grade}});
        section.AddComponent(comp);
        RuzPileSect pile(section);
        // An empty barInputGrade means no bar input. Otherwise the input's grade name is what the
        // message quotes in place of a number.
        if (*c.barInputGrade)
        {
            pile.m_vBarInputs.emplace_back("top and bottom");
            pile.m_vBarInputs.back().SetGrade(c.barInputGrade);
        }
        model.m_vSections.push_back(pile);
        // Appending a copy of rebar material 1 gives that name twice. The case expects no line:
        // the bars keep their grade.
        if (c.appendGivenAgain) model.m_vRebarMaterials.push_back(model.m_vRebarMaterials[1]);
        for (int i = 2; i < 5; ++i)
            model.m_vNodes[i].SetSection(2);
        model.SectionsEdited();
        std::vector<std::string> texts;
        for (const CheckLine& l : CheckAnalysisData(model).vLines)
            texts.push_back(l.sText);
        // Every finding ends in the same tail, naming section 2 and its name "rc", so it is
        // refused for missing EI rather than reported as an EI of 0.
        const std::vector<std::string> expected =
            c.says.empty() ? std::vector<std::string>{}
                           : std::vector<std::string>{"ERROR: Section 2 (\"rc\"): " + c.says +
                                                      ": the section has no bending stiffness EI"};
        EXPECT_EQ(texts, expected);
    }
}

// Inputs a run would take without a word and answer with numbers no one should trust: a
// limit that is not a number (no increment converges, or the deflection limit is off), a
// sand no sand is, a specified curve that rises at one deflection. Each is named with its
// value.
TEST(DataChecks, DoubtfulInputsAreNamedWithTheirValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A sand stratum complete in every other value.
    auto sand = [](SoilType type, double phi, double k1)
    {
        // The sand gets a unit weight, K0 and K1 on top of Stratum's values. Only the angle or K1
        // passed in can then trip a check.
        return [=](XebData& m)
        {
            m.m_General.m_nSoilModel = 2;
            RuzXebSoil s = Stratum(1, ToStored(type), phi);
            s.m_dUnitWeight = 18e3;
            s.m_dK0 = 0.4;
            s.m_dK1 = k1;
            m.m_vSoils = {s};
        };
    };
    auto curves = [](std::function<void(RuzCurve&)> change)
    {
        return [=](XebData& m)
        {
            m.m_General.m_nSoilModel = 1;
            m.m_General.m_nInputByNode = 1;
            // Curve 3 (index 2) is the one changed. Its points otherwise rise 10 mm and 0.1 kN/m a
            // step.
            m.m_vPYCurves.assign(5, Curve(0.0, 0.0)); // (100j N/m, 10j mm)
            change(m.m_vPYCurves[2]);
        };
    };
    const Row rows[] = {
        {"displacement tolerance not a number",
         [nan](XebData& m) { m.m_Converge.m_dDispTolerance = nan; },
         {E("ERROR: Convergence data: the displacement tolerance is nan mm; it must be a "
            "finite number")}},
        {"pressure tolerance infinite, damping not a number",
         [nan, inf](XebData& m)
         {
             m.m_Converge.m_dPressureTolerance = inf;
             m.m_Converge.m_dDamping = nan;
         },
         {E("ERROR: Convergence data: the pressure tolerance is inf kPa; it must be a finite "
            "number"),
          E("ERROR: Convergence data: the damping coefficient is nan; it must be a finite "
            "number")}},
        {"incremental deflection limit not a number",
         [nan](XebData& m) { m.m_Converge.m_dMaxIncrementalDisp = nan; },
         {E("ERROR: Convergence data: the maximum incremental displacement is nan m; it must "
            "be a finite number")}},
        {"tolerances below their range fall back to the defaults",
         [](XebData& m)
         {
             // Zero and negative values of these two are accepted without a line, as the row name
             // says they fall back to defaults. Only NaN and infinity are refused, as the rows
             // before show.
             m.m_Converge.m_dDispTolerance = 0.0;
             m.m_Converge.m_dMaxIncrementalDisp = -1.0;
         },
         {}},
        {"Reese sand of 89.9 degrees",
         sand(SoilType::SandReese, 89.9, 2e7),
         {E("ERROR: Soil stratum 1: the angle of internal friction is 89.9; no sand has more "
            "than 50 degrees")}},
        {"API sand of 55 degrees",
         sand(SoilType::SandApi, 55.0, 0.0),
         {E("ERROR: Soil stratum 1: the angle of internal friction is 55; no sand has more "
            "than 50 degrees")}},
        {"sand of 50 degrees", sand(SoilType::SandReese, 50.0, 2e7), {}},
        {"Reese sand with k = 0",
         sand(SoilType::SandReese, 35.0, 0.0),
         {E("ERROR: Soil stratum 1: K1, the modulus of subgrade reaction is 0 kPa/m; a sand "
            "needs it above zero")}},
        {"curve rising at one deflection",
         curves([](RuzCurve& c) { c.Point(2).y = 0.01; }),
         {E("ERROR: Specified P-y curve 3: Y3 is 10 mm; the same as Y2 while P changes from "
            "0.1 kN/m to 0.2 kN/m: a curve needs a deflection for each pressure")}},
        {"curve rising at the origin",
         curves([](RuzCurve& c) { c.Point(1).y = 0.0; }),
         {E("ERROR: Specified P-y curve 3: Y2 is 0 mm; the same as Y1 while P changes from 0 "
            "kN/m to 0.1 kN/m: a curve needs a deflection for each pressure")}},
        {"curve level at one deflection",
         curves([](RuzCurve& c) { c.Point(2) = RuzCurvePoint(100.0, 0.01); }),
         {}},
    };
    for (const Row& row : rows)
    {
        XebData model;
        MakeClean(model);
        row.change(model);
        const CheckReport report = CheckAnalysisData(model);
        // Ok() is compared with an empty list here because every expected line in this table is an
        // error.
        EXPECT_EQ(report.vLines, row.lines) << row.name;
        EXPECT_EQ(report.Ok(), row.lines.empty()) << row.name;
    }
}

} // namespace

namespace Vexal::Engine
{
// Google Test looks this overload up by argument-dependent lookup in the namespace of CheckLine,
// so failed comparisons print each line as E: or W: followed by its text rather than as raw bytes.
void PrintTo(const CheckLine& line, std::ostream* os)
{
    *os << (line.bError ? "E:" : "W:") << line.sText;
}
} // namespace Vexal::Engine

// Each value a soil type cannot do without, set to zero in a stratum complete in every
// other value, is refused alone, naming the stratum, the field, the value and the user's
// unit; a value the type may hold at zero passes. The rows name every type and every
// value the soil type table says it needs.
TEST(DataChecks, EachSoilTypeRefusesEachValueItNeedsAtZero)
{
    using P = SoilParam;
    // Each row zeroes one parameter of one type. message gives the text after "Soil stratum 1: ",
    // and null means the type accepts zero there.
    const struct
    {
        SoilType type;
        SoilParam param;
        const char* message; // null: no error
    } cases[] = {
        {SoilType::ElasticPlastic, P::Modulus,
         "the modulus is 0 ksf; an elastic-plastic soil needs it above zero"},
        {SoilType::ElasticPlastic, P::UnitWeight,
         "the unit weight is 0 pcf; an elastic-plastic soil needs it above zero"},
        {SoilType::ElasticPlastic, P::CohesionTop, nullptr},
        {SoilType::ElasticPlastic, P::Kq, nullptr},
        {SoilType::SoftClay, P::Modulus, "E50 is 0 %; a soft clay needs it above zero"},
        {SoilType::SoftClay, P::UnitWeight,
         "the unit weight is 0 pcf; a soft clay needs it above zero"},
        {SoilType::SoftClay, P::CohesionTop,
         "the undrained shear strength cu is 0 ksf; a soft clay needs it above zero"},
        {SoilType::SoftClay, P::CohesionGradient, nullptr},
        {SoilType::StiffClay, P::Modulus, "E50 is 0 %; a stiff clay needs it above zero"},
        {SoilType::StiffClay, P::UnitWeight,
         "the unit weight is 0 pcf; a stiff clay needs it above zero"},
        {SoilType::StiffClay, P::CohesionTop,
         "the undrained shear strength cu is 0 ksf; a stiff clay needs it above zero"},
        {SoilType::SandReese, P::UnitWeight,
         "the unit weight is 0 pcf; a sand needs it above zero"},
        {SoilType::SandReese, P::K1,
         "K1, the modulus of subgrade reaction is 0 ksf/ft; a sand needs it above zero"},
        {SoilType::SandReese, P::FrictionAngle,
         "the angle of internal friction is 0°; a sand needs it above zero"},
        {SoilType::SandReese, P::K0, nullptr},
        {SoilType::SandApi, P::UnitWeight, "the unit weight is 0 pcf; a sand needs it above zero"},
        {SoilType::SandApi, P::FrictionAngle,
         "the angle of internal friction is 0°; a sand needs it above zero"},
        {SoilType::SandApi, P::K1, nullptr},
        {SoilType::WeakRock, P::UnitWeight,
         "the unit weight is 0 pcf; a weak rock needs it above zero"},
        {SoilType::WeakRock, P::RockStrength,
         "the rock strength is 0 ksf; a weak rock needs it above zero"},
        {SoilType::WeakRock, P::AlphaR,
         "the strength reduction factor alpha r is 0; a weak rock needs it above zero"},
        {SoilType::WeakRock, P::Krm, "the strain factor krm is 0; a weak rock needs it above zero"},
        {SoilType::WeakRock, P::Eir,
         "the initial rock modulus is 0 ksf; a weak rock needs it above zero"},
        {SoilType::StrongRock, P::UnitWeight,
         "the unit weight is 0 pcf; a strong rock needs it above zero"},
        {SoilType::StrongRock, P::RockStrength,
         "the rock strength is 0 ksf; a strong rock needs it above zero"},
        {SoilType::StrongRock, P::Eir, nullptr},
    };

    // Every value a type needs has its row.
    for (const SoilTypeRow& type : SoilTypes())
        for (const SoilParamDef& def : SoilParams())
            if (type.Use(def.param).need == ParamNeed::AboveZero)
                EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                        [&](const auto& c)
                                        { return c.type == type.type && c.param == def.param; }))
                    << type.name << ": " << SoilParamName(def.param);

    // Each case starts from the clean model and alters only its single stratum, so each zeroed
    // field is tested alone.
    for (const auto& c : cases)
    {
        XebData model;
        MakeClean(model);
        // Stress, pressure and unit weight each get a different US unit, so each message must pick
        // the unit of its own field. The modulus shows in ksf, and E50 in %.
        for (auto [dim, unit] : {std::pair{Vexal::DIM_FORCE, "kip"},
                                 {Vexal::DIM_LENGTH, "ft"},
                                 {Vexal::DIM_STRESS, "ksf"},
                                 {Vexal::DIM_PRESSURE, "psf"},
                                 {Vexal::DIM_UNIT_WEIGHT, "pcf"},
                                 {Vexal::DIM_STRAIN, "%"}})
            ASSERT_TRUE(model.Units().SetUnitString(dim, unit));
        // The elastic-plastic type is checked under the elastic-plastic soil model. Every other
        // type is checked under generated curves, the model those types belong to.
        const bool elasticPlastic = c.type == SoilType::ElasticPlastic;
        model.m_General.m_nSoilModel =
            ToStored(elasticPlastic ? SoilModel::ElasticPlastic : SoilModel::GeneratedPY);
        RuzXebSoil& s = model.m_vSoils[0];
        s.SetSoilType(c.type);
        // 1e7 Pa is a modulus for elastic-plastic soil. For the other types m_dE is E50, a strain,
        // so 0.01 is used.
        s.m_dE = elasticPlastic ? 1e7 : 0.01;
        s.m_dK0 = 0.4;
        s.m_dK1 = 1.6e7;
        s.m_dKq = 2.0;
        // These values are not set by Stratum. They are filled here so that each type is complete
        // before one field is zeroed.
        s.m_dKc = 3.0;
        // SoilParamField returns the stratum's field for the parameter by reference, so this
        // assignment zeroes exactly that field.
        SoilParamField(s, c.param) = 0.0;
        std::vector<std::string> errors;
        // Only errors are collected, because the rock types under generated curves also give the
        // load-case warning.
        for (const CheckLine& l : CheckAnalysisData(model).vLines)
            if (l.bError) errors.push_back(l.sText);
        EXPECT_EQ(errors,
                  c.message
                      ? std::vector<std::string>{std::string("ERROR: Soil stratum 1: ") + c.message}
                      : std::vector<std::string>{})
            << SoilParamName(c.param) << " of " << ToStored(c.type);
    }
}

// With generated p-y curves a stratum without one of their types (none set, or one left
// from the elastic-plastic model) is shown as the soil tables show it, a soft clay: its E
// is E50, a strain, in the strain unit, never a modulus in the stress unit.
TEST(DataChecks, AStratumWithoutAGeneratedTypeIsNamedAsItsTableShowsIt)
{
    for (SoilType type : {SoilType::NotSet, SoilType::ElasticPlastic})
    {
        XebData model;
        MakeClean(model);
        ASSERT_TRUE(model.Units().SetUnitString(Vexal::DIM_STRESS, "ksf"));
        ASSERT_TRUE(model.Units().SetUnitString(Vexal::DIM_STRAIN, "%"));
        model.m_General.m_nSoilModel = ToStored(SoilModel::GeneratedPY);
        RuzXebSoil& s = model.m_vSoils[0];
        s.SetSoilType(type);
        // -0.005 as a strain is -0.5 % in the strain unit. The same text for NotSet and
        // ElasticPlastic shows both are taken as soft clay, whose E is E50.
        s.m_dE = -0.005;
        std::vector<std::string> errors;
        for (const CheckLine& l : CheckAnalysisData(model).vLines)
            if (l.bError) errors.push_back(l.sText);
        EXPECT_EQ(errors,
                  (std::vector<std::string>{
                      "ERROR: Soil stratum 1: E50 is -0.5 %; it must be a finite number, not "
                      "negative",
                      "ERROR: Soil stratum 1: the soil type is not set; choose the type of the "
                      "stratum"}))
            << ToStored(type);
    }
}

// The automation object: the input (nodes, loads, sections, soils, p-y curves,
// groundwater, restraints, modification factors, input by level).
#include "app/automation/XebAuto.h"

#include "app/automation/private/AutoCall.h"
#include "engine/checks/DataChecks.h"
#include "engine/nodegen/NodeGenerator.h"
#include "platform/core/Dimension.h"

#include <cmath>
#include <limits>

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{

namespace
{

// A node's or a pile level's section number must name a section.
void CheckSection(const XebData& m, int section)
{
    if (section < 1 || static_cast<std::size_t>(section) > m.m_vSections.size())
        Refuse("section " + std::to_string(section) + " is outside 1 to " +
               std::to_string(m.m_vSections.size()));
}

} // namespace

// ---- nodes
// ------------------------------------------------------------------------------------------

AutoResult CXebAuto::DeleteAllNodes()
{
    // Clearing is allowed only while the pile is input by node; the soils, loads and restraints
    // that name nodes by number are left as they are.
    return Edit(
        [&](CCall& c)
        {
            c.RequireByNode();
            c.Model().m_vNodes.clear();
        });
}

AutoResult CXebAuto::GetNumNodes(std::int16_t* count)
{
    *count = 0;
    // The count is zeroed before Run, so a caller reads zero whenever the lambda does not finish;
    // each getter below follows the same pattern.
    return Run([&](CCall& c) { *count = Count(c.Model().m_vNodes.size()); });
}

AutoResult CXebAuto::GetNodeLevel(std::int16_t node, double* level)
{
    *level = 0.0;
    // The stored level is in internal units and is converted to the caller's length unit on the
    // way out.
    return Run([&](CCall& c) { *level = c.Out(c.NodeOf(node).GetLevel(), DIM_LENGTH); });
}

AutoResult CXebAuto::AddNode(double level, std::int16_t section)
{
    // Adding a node also switches the pile to input by node, so this method, unlike the other node
    // methods, does not require that mode first.
    return Edit(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            // The section is checked before anything changes, so a bad section number leaves the
            // node list untouched.
            CheckSection(m, section);
            const double si = c.In(level, DIM_LENGTH);
            const RuzXebPile node = c.Node(si, section);
            m.m_General.SetPileInput(PileInput::ByNode);
            auto& nodes = m.m_vNodes;
            // Nodes are kept in falling level order, top first; a level below the current last
            // node is the common case and is appended without a search.
            if (nodes.empty() || si < nodes.back().GetLevel())
            {
                nodes.push_back(node);
                return;
            }
            // Example with nodes at 0, -5 and -10: adding -7 passes 0 and -5, finds -7 greater
            // than -10, and is inserted before it, giving 0, -5, -7, -10; adding 5 is inserted in
            // front of 0.
            for (auto it = nodes.begin(); it != nodes.end(); ++it)
            {
                // A level within 1e-10 of an existing node counts as the same node: only its
                // section changes, the node's other data stay, and its width and EI are copied
                // again from the new section.
                if (std::fabs(it->GetLevel() - si) < 1e-10)
                {
                    it->SetSection(section);
                    m.CopySectionWidthAndEI(*it);
                    return;
                }
                if (si > it->GetLevel())
                {
                    nodes.insert(it, node);
                    return;
                }
            }
            nodes.push_back(node); // only a level within 1e-10 below the last node gets here
        });
}

AutoResult CXebAuto::SetNodeSection(std::int16_t node, std::int16_t section)
{
    return Edit(
        [&](CCall& c)
        {
            // Unlike AddNode, this replaces the whole node with a fresh one built at the same
            // level, so anything else held on the node is rebuilt from the section.
            c.RequireByNode();
            RuzXebPile& n = c.NodeOf(node);
            // The node is looked up before the section is checked, so an unknown node is reported
            // ahead of an unknown section.
            CheckSection(c.Model(), section);
            n = c.Node(n.GetLevel(), section);
        });
}

AutoResult CXebAuto::DeleteNode(std::int16_t node)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByNode();
            auto& nodes = c.Model().m_vNodes;
            // At turns the caller's node number into a position in the vector; loads, restraints
            // and soils that refer to later nodes by number are not renumbered.
            nodes.erase(nodes.begin() + static_cast<long>(At(node, nodes.size(), "node")));
        });
}

AutoResult CXebAuto::GetNodeWidth(std::int16_t node, double* width)
{
    *width = 0.0;
    return Run([&](CCall& c) { *width = c.Out(c.NodeOf(node).GetWidth(), DIM_LENGTH); });
}

AutoResult CXebAuto::GetNodeEI(std::int16_t node, double* ei)
{
    *ei = 0.0;
    return Run([&](CCall& c) { *ei = c.Out(c.NodeOf(node).GetEI(), DIM_BENDING_STIFFNESS); });
}

// ---- loads by node
// ---------------------------------------------------------------------------------

namespace
{
// The load copies the node's level as well as its number, so the level stays with the load when
// nodes change.
RuzLoadData MakeNodeLoad(const RuzXebPile& at, int node, double f, double mo, double sd)
{
    RuzLoadData load;
    load.m_nNode = node;
    load.m_dLevel = at.GetLevel();
    load.SetForce(f);
    load.SetMoment(mo);
    load.SetSoilDisplacement(sd);
    return load;
}
} // namespace

AutoResult CXebAuto::GetNumLoads(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vLoads.size()); });
}

AutoResult CXebAuto::AddNodeLoad(std::int16_t node, double force, double moment, double disp)
{
    // A load added without an effect and type is stored as a disturbing, permanent load, in the
    // stored integer form that ToStored gives.
    return AddNodeLoadWithType(node, force, moment, disp, ToStored(LoadEffect::Disturbing),
                               ToStored(LoadType::Permanent));
}

AutoResult CXebAuto::AddNodeLoadWithType(std::int16_t node, double force, double moment,
                                         double disp, std::int16_t effect, std::int16_t type)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            RuzLoadData load = MakeNodeLoad(c.NodeOf(node), node, c.In(force, DIM_FORCE),
                                            c.In(moment, DIM_MOMENT), c.In(disp, DIM_DISPLACEMENT));
            // The effect and type are stored as given, without a range check here.
            load.m_nLoadEffect = effect;
            load.m_nLoadType = type;
            m.m_vLoads.push_back(load);
        });
}

AutoResult CXebAuto::SetNodeLoad(std::int16_t node, double force, double moment, double disp)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            // The replacement is a fresh load, so an effect and type set earlier through
            // AddNodeLoadWithType are not carried over to it.
            const RuzLoadData load =
                MakeNodeLoad(c.NodeOf(node), node, c.In(force, DIM_FORCE), c.In(moment, DIM_MOMENT),
                             c.In(disp, DIM_DISPLACEMENT));
            bool found = false;
            // Every load already on this node is overwritten, not only the first, so duplicates on
            // one node end up identical; a node with no load gets one appended.
            for (RuzLoadData& l : m.m_vLoads)
                if (l.GetNode() == node)
                {
                    l = load;
                    found = true;
                }
            if (!found) m.m_vLoads.push_back(load);
        });
}

AutoResult CXebAuto::DeleteLoad(std::int16_t index)
{
    return Edit(
        [&](CCall& c)
        {
            // Loads are deleted by their position in the load list, not by node, and this works in
            // either input mode.
            auto& v = c.Model().m_vLoads;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "load")));
        });
}

AutoResult CXebAuto::DeleteAllLoads()
{
    return Edit([&](CCall& c) { c.Model().m_vLoads.clear(); });
}

// ---- sections
// ------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumSections(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vSections.size()); });
}

// The unnamed second parameter is accepted for the call's signature and not used.
AutoResult CXebAuto::SetSection(std::int16_t index, const std::string& name, double, double width,
                                double ei)
{
    return Edit(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vSections;
            // An existing section, or the next one: one more than the count appends.
            if (index < 1 || static_cast<std::size_t>(index) > v.size() + 1)
                Refuse("section " + std::to_string(index) + " is outside 1 to " +
                       std::to_string(v.size() + 1) + " (" + std::to_string(v.size() + 1) +
                       " adds a section)");
            const double w = c.In(width, DIM_LENGTH);
            const double s = c.In(ei, DIM_BENDING_STIFFNESS);
            RuzPileSect* existing = index < 0 ? nullptr : FindByNumber(v, index);
            // Editing starts from a copy of the existing section, so fields this call does not set
            // keep their values; a new section starts from a default one.
            RuzPileSect section = existing ? *existing : RuzPileSect();
            section.SetName(name);
            // Any section written through this call becomes an explicit member with the given
            // width and EI.
            section.SetMemberType(MemberExplicit);
            section.SetWidth(w);
            section.SetEI(s);
            if (existing)
                *existing = section;
            else
                v.push_back(section);
            // SectionsEdited runs after both the edit and the append, so the model hears of every
            // change to the section list.
            c.Model().SectionsEdited();
        });
}

AutoResult CXebAuto::Reserved()
{
    // Does nothing and always succeeds.
    return AutoResult::Success();
}

AutoResult CXebAuto::DeleteAllSections()
{
    return Edit(
        [&](CCall& c)
        {
            c.Model().m_vSections.clear();
            // As with SetSection, the model is told that the section list changed after the clear.
            c.Model().SectionsEdited();
        });
}

// ---- soils
// -------------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumSoils(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vSoils.size()); });
}

AutoResult CXebAuto::GetSoilTopLevel(std::int16_t index, double* level)
{
    *level = 0.0;
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vSoils;
            *level = c.Out(v[At(index, v.size(), "stratum")].m_dTopLevel.Value(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::SetSoilAtNode(std::int16_t topNode, double e, double unitWeight,
                                   double cohesion, double gradient)
{
    return Edit(
        [&](CCall& c)
        {
            const double se = c.In(e, DIM_STRESS);
            const double sw = c.In(unitWeight, DIM_UNIT_WEIGHT);
            const double sc = c.In(cohesion, DIM_STRESS);
            // The cohesion gradient has its own conversion, InGradient, rather than a single
            // dimension.
            const double sg = c.InGradient(gradient);
            // The top node of a pile that has nodes is one of them.
            const std::size_t nodes = c.Model().m_vNodes.size();
            // With no nodes yet, only the lower bound is checked, so a soil can name a top node
            // before the nodes exist.
            if (topNode < 1 || (nodes > 0 && static_cast<std::size_t>(topNode) > nodes))
                Refuse("node " + std::to_string(topNode) + " is outside 1 to " +
                       (nodes > 0 ? std::to_string(nodes) : std::string("the pile's nodes")));
            auto& v = c.Model().m_vSoils;
            RuzXebSoil* target = nullptr;
            // A stratum is found by its top node, so calling again with the same node updates that
            // stratum instead of adding a second.
            for (RuzXebSoil& s : v)
                if (s.m_nTopNode.Value() == topNode)
                {
                    target = &s;
                    break;
                }
            if (!target)
            {
                RuzXebSoil s;
                // A new stratum is elastic-plastic; an existing one keeps its soil type and only
                // the four values below change.
                s.SetSoilType(SoilType::ElasticPlastic);
                s.m_nTopNode = topNode;
                v.push_back(s);
                // The pointer is taken after push_back, so it points at the element now in the
                // vector.
                target = &v.back();
            }
            target->m_dE = se;
            target->m_dUnitWeight = sw;
            target->m_dCohesionTop = sc;
            target->m_dCohesionGradient = sg;
        });
}

namespace
{
// Looks up the stratum by index through At and hands it to fn, so each SetSoil method below only
// states which field to write.
template <class Fn> void OnStratum(XebData& m, int index, Fn fn)
{
    fn(m.m_vSoils[At(index, m.m_vSoils.size(), "stratum")]);
}
} // namespace

AutoResult CXebAuto::SetSoilE(std::int16_t index, double e)
{
    return Edit(
        [&](CCall& c)
        {
            const double v = c.In(e, DIM_STRESS);
            OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dE = v; });
        });
}
AutoResult CXebAuto::SetSoilCohesion(std::int16_t index, double cohesion)
{
    return Edit(
        [&](CCall& c)
        {
            const double v = c.In(cohesion, DIM_STRESS);
            OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dCohesionTop = v; });
        });
}
AutoResult CXebAuto::SetSoilFrictionAngle(std::int16_t index, double angle)
{
    return Edit(
        [&](CCall& c)
        {
            OnStratum(c.Model(), index,
                      [&](RuzXebSoil& s)
                      {
                          // The angle is stored as given, with no unit conversion, and the stratum
                          // is flagged for Kq and Kc to be computed from it.
                          s.m_dFrictionAngle = angle;
                          s.m_bCalcKqKc = true;
                      });
        });
}
AutoResult CXebAuto::SetSoilCohesionGradient(std::int16_t index, double gradient)
{
    return Edit(
        [&](CCall& c)
        {
            const double v = c.InGradient(gradient);
            OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dCohesionGradient = v; });
        });
}
AutoResult CXebAuto::SetSoilKq(std::int16_t index, double kq)
{
    // Kq and Kc are stored unconverted, and setting them does not clear the flag that
    // SetSoilFrictionAngle sets.
    return Edit([&](CCall& c)
                { OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dKq = kq; }); });
}
AutoResult CXebAuto::SetSoilKc(std::int16_t index, double kc)
{
    return Edit([&](CCall& c)
                { OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dKc = kc; }); });
}
AutoResult CXebAuto::DeleteSoil(std::int16_t index)
{
    return Edit(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vSoils;
            // Strata are deleted by position in either input mode; the others keep their order.
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "stratum")));
        });
}
AutoResult CXebAuto::DeleteAllSoils()
{
    return Edit([&](CCall& c) { c.Model().m_vSoils.clear(); });
}

// ---- specified p-y curves
// -------------------------------------------------------------------------------

namespace
{
// The input array is interleaved: point i takes p from py[2i] and y from py[2i + 1], each divided
// by its conversion factor, and the last two fields of each point are zeroed.
RuzCurve MakeCurve(double pConv, double yConv, const double (&py)[12])
{
    RuzCurve curve(RuzCurve::kPoints);
    for (int i = 0; i < RuzCurve::kPoints; ++i)
        curve.Point(i) = RuzCurvePoint(py[2 * i] / pConv, py[2 * i + 1] / yConv, 0.0, 0);
    return curve;
}
} // namespace

AutoResult CXebAuto::AddPYCurve(double p1, double y1, double p2, double y2, double p3, double y3,
                                double p4, double y4, double p5, double y5, double p6, double y6)
{
    return Edit(
        [&](CCall& c)
        {
            // Curves can be added, set or cleared only while the model uses specified p-y curves.
            c.RequireSpecifiedCurves();
            const double py[12] = {p1, y1, p2, y2, p3, y3, p4, y4, p5, y5, p6, y6};
            c.Model().m_vPYCurves.push_back(
                MakeCurve(c.Conv(DIM_FORCE_PER_LENGTH), c.Conv(DIM_DISPLACEMENT), py));
        });
}

AutoResult CXebAuto::SetPYCurve(std::int16_t index, double p1, double y1, double p2, double y2,
                                double p3, double y3, double p4, double y4, double p5, double y5,
                                double p6, double y6)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireSpecifiedCurves();
            auto& v = c.Model().m_vPYCurves;
            // The index is checked before the new curve is built, so a bad index leaves the list
            // as it was.
            const std::size_t i = At(index, v.size(), "p-y curve");
            const double py[12] = {p1, y1, p2, y2, p3, y3, p4, y4, p5, y5, p6, y6};
            v[i] = MakeCurve(c.Conv(DIM_FORCE_PER_LENGTH), c.Conv(DIM_DISPLACEMENT), py);
        });
}

AutoResult CXebAuto::DeleteAllPYCurves()
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireSpecifiedCurves();
            c.Model().m_vPYCurves.clear();
        });
}

// ---- groundwater
// ---------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumWaterPoints(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vWater.size()); });
}

AutoResult CXebAuto::SetWaterPoint(double level, double pressure, double unitWeight)
{
    return Edit(
        [&](CCall& c)
        {
            // Level, pressure and unit weight are all converted to internal units before the point
            // is placed.
            const CRuzWater point(c.In(level, DIM_LENGTH), c.In(pressure, DIM_PRESSURE),
                                  c.In(unitWeight, DIM_UNIT_WEIGHT));
            auto& v = c.Model().m_vWater;
            // Points are kept in falling level order like the nodes: with points at 0 and -3, a
            // point at -1 goes between them, one at 0 overwrites the pressure and unit weight
            // there, and one at -5 is appended.
            for (auto it = v.begin(); it != v.end(); ++it)
            {
                if (std::fabs(it->GetLevel() - point.GetLevel()) < 1e-10)
                {
                    it->SetPressure(point.GetPressure());
                    it->SetUnitWeight(point.GetUnitWeight());
                    return;
                }
                if (point.GetLevel() > it->GetLevel())
                {
                    v.insert(it, point);
                    return;
                }
            }
            v.push_back(point);
        });
}

AutoResult CXebAuto::GetWaterPressureAtLevel(double level, double* pressure)
{
    *pressure = 0.0;
    return Run(
        [&](CCall& c)
        {
            const double si = c.In(level, DIM_LENGTH);
            *pressure = c.Out(c.Model().GetWaterPressureAtLevel(si), DIM_PRESSURE);
        });
}

AutoResult CXebAuto::GetWaterPressureAtNode(std::int16_t node, double* pressure)
{
    *pressure = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            // The node number is checked against the node list through At before its position is
            // passed on as an int.
            const std::size_t i = At(node, m.m_vNodes.size(), "node");
            *pressure = c.Out(m.GetWaterPressureAtNode(static_cast<int>(i)), DIM_PRESSURE);
        });
}

AutoResult CXebAuto::DeleteWaterPoint(std::int16_t index)
{
    return Edit(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vWater;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "groundwater point")));
        });
}

AutoResult CXebAuto::DeleteAllWaterPoints()
{
    return Edit([&](CCall& c) { c.Model().m_vWater.clear(); });
}

// ---- restraints by node
// ----------------------------------------------------------------------------------------

AutoResult CXebAuto::AddRestraintAtNode(std::int16_t node, double lateral, double rotational)
{
    return Edit(
        [&](CCall& c)
        {
            // A restraint on a node copies the node's level as well as its number.
            c.RequireByNode();
            XebData& m = c.Model();
            RuzPointData r;
            r.m_nNode = node;
            r.m_dLevel = c.NodeOf(node).GetLevel();
            // The third component of a restraint is set to NaN here and by AddRestraintAtLevel.
            r.m_v3 = {lateral, rotational, std::numeric_limits<double>::quiet_NaN()};
            m.m_vRestraints.push_back(r);
        });
}

AutoResult CXebAuto::SetRestraintAtNode(std::int16_t index, std::int16_t node, double lateral,
                                        double rotational)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            // Index picks the restraint, and node picks where it now sits; its level is taken from
            // that node.
            RuzPointData& r = m.m_vRestraints[At(index, m.m_vRestraints.size(), "restraint")];
            const double level = c.NodeOf(node).GetLevel();
            r.m_nNode = node;
            r.m_dLevel = level;
            r.SetLateralStiffness(lateral);
            r.SetRotationalStiffness(rotational);
        });
}

AutoResult CXebAuto::DeleteRestraint(std::int16_t index)
{
    return Edit(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vRestraints;
            // Restraints are deleted by position, in either input mode.
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "restraint")));
        });
}

AutoResult CXebAuto::GetNumRestraints(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vRestraints.size()); });
}

// ---- modification factors
// ----------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumModificationFactors(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vModificationFactors.size()); });
}

namespace
{
// A level or factor that is not a finite number would be written to the file as such and
// left out of the analysis without a word.
void RequireFiniteFactor(const CUnit& units, double levelSI, double factor)
{
    // The level is checked after conversion to internal units, and the message shows it back in
    // the caller's units.
    if (!std::isfinite(levelSI))
        Refuse("the level of a modification factor is " +
               Engine::ShownValue(units, levelSI, DIM_LENGTH) + "; it must be a finite number");
    if (!std::isfinite(factor))
        Refuse("the modification factor is " + Engine::ShownValue(units, factor, DIM_NONE) +
               "; it must be a finite number");
}
} // namespace

AutoResult CXebAuto::AddModificationFactor(double level, double factor, std::int16_t* status)
{
    // These factor methods report through status as well as the returned result.
    return EditWithStatus(status,
                          [&](CCall& c)
                          {
                              const double si = c.In(level, DIM_LENGTH);
                              RequireFiniteFactor(c.Model().Units(), si, factor);
                              // The factor is dimensionless and stored unconverted; factors are
                              // appended in call order with no sorting by level.
                              c.Model().m_vModificationFactors.emplace_back(si, factor);
                          });
}

AutoResult CXebAuto::GetModificationFactor(std::int16_t index, double* level, double* factor,
                                           std::int16_t* status)
{
    *level = 0.0;
    *factor = 0.0;
    return RunWithStatus(status,
                         [&](CCall& c)
                         {
                             auto& v = c.Model().m_vModificationFactors;
                             // The level comes back in the caller's length unit, while the factor
                             // is returned as stored.
                             const CRuzXebModificationFactors& f =
                                 v[At(index, v.size(), "modification factor")];
                             *level = c.Out(f.GetLevel(), DIM_LENGTH);
                             *factor = f.GetFactor();
                         });
}

AutoResult CXebAuto::DeleteModificationFactor(std::int16_t index, std::int16_t* status)
{
    return EditWithStatus(
        status,
        [&](CCall& c)
        {
            auto& v = c.Model().m_vModificationFactors;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "modification factor")));
        });
}

AutoResult CXebAuto::SetModificationFactor(std::int16_t index, double level, double factor,
                                           std::int16_t* status)
{
    return EditWithStatus(status,
                          [&](CCall& c)
                          {
                              auto& v = c.Model().m_vModificationFactors;
                              // The index is checked before the new values are, so an unknown
                              // index is reported first.
                              CRuzXebModificationFactors& f =
                                  v[At(index, v.size(), "modification factor")];
                              const double si = c.In(level, DIM_LENGTH);
                              RequireFiniteFactor(c.Model().Units(), si, factor);
                              // The fields are written only after both values pass the finiteness
                              // check, so a refused call leaves the factor unchanged.
                              f.m_dLevel = si;
                              f.m_dFactor = factor;
                          });
}

// ---- input by level
// ------------------------------------------------------------------------------------------------

namespace
{
// Node generation as the automation methods run it: no messages; a refused step leaves
// the nodes as they were. The reason of a refusal, empty when the nodes were written.
std::string RunNodeGenerator(XebData& m)
{
    Engine::CNodeGenerator generator(m, nullptr);
    // The three steps run in order and stop at the first that fails, so the node levels are
    // written only after segments and distribution both succeed.
    if (generator.BuildSegments() && generator.DistributeNodes() && generator.WriteNodeLevels())
        return {};
    const std::string& reason = generator.LastError();
    // A refusal always yields a non-empty reason, so callers can read an empty string as success.
    return reason.empty() ? std::string("the node generator refused the data") : reason;
}

void CheckToe(const XebData& m)
{
    // The last pile level is the toe, so the methods that read or copy it need at least one level.
    if (m.m_vPileLevels.empty()) Refuse("the pile has no levels");
}
} // namespace

AutoResult CXebAuto::SetPileToeLevel(double level)
{
    // This runs as Run rather than Edit and reports the change itself, so with no pile levels the
    // call succeeds and the model is not marked as changed.
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            if (m.m_vPileLevels.empty()) return; // nothing to move: nothing changes
            m.m_vPileLevels.back().SetLevel(c.In(level, DIM_LENGTH));
            // The generator's refusal is ignored here; the toe level stays set even when the nodes
            // could not be regenerated.
            RunNodeGenerator(m);
            c.InputChanged();
        });
}

AutoResult CXebAuto::GetPileToeLevel(double* level)
{
    *level = 0.0;
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            CheckToe(m);
            *level = c.Out(m.m_vPileLevels.back().GetLevel(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::AddLoadAtLevel(double level, double force, double moment, double disp)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            RuzLoadData load;
            // A load by level has no node number set; the generator run below places the nodes
            // with this load in the model.
            load.m_dLevel = c.In(level, DIM_LENGTH);
            load.SetForce(c.In(force, DIM_FORCE));
            load.SetMoment(c.In(moment, DIM_MOMENT));
            load.SetSoilDisplacement(c.In(disp, DIM_DISPLACEMENT));
            c.Model().m_vLoads.push_back(load);
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::SetLoadAtLevel(std::int16_t index, double level, double force, double moment,
                                    double disp)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            // The index runs over all loads, whichever mode added them.
            auto& v = c.Model().m_vLoads;
            RuzLoadData& load = v[At(index, v.size(), "load")];
            const double l = c.In(level, DIM_LENGTH), f = c.In(force, DIM_FORCE),
                         mo = c.In(moment, DIM_MOMENT), d = c.In(disp, DIM_DISPLACEMENT);
            load.m_dLevel = l;
            load.SetForce(f);
            load.SetMoment(mo);
            load.SetSoilDisplacement(d);
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::AddRestraintAtLevel(double level, double lateral, double rotational)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            RuzPointData r;
            // A node number of -1 marks a restraint placed by level rather than on a node.
            r.m_nNode = -1;
            r.m_dLevel = c.In(level, DIM_LENGTH);
            // Unlike AddRestraintAtNode, both stiffnesses are converted from the caller's units
            // here.
            r.m_v3 = {c.In(lateral, DIM_FORCE_PER_LENGTH),
                      c.In(rotational, DIM_ROTATIONAL_STIFFNESS),
                      std::numeric_limits<double>::quiet_NaN()};
            c.Model().m_vRestraints.push_back(r);
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::SetRestraintStiffness(std::int16_t index, double lateral, double rotational)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vRestraints;
            RuzPointData& r = v[At(index, v.size(), "restraint")];
            // Only the stiffnesses change, so the nodes do not need to be generated again.
            const double l = c.In(lateral, DIM_FORCE_PER_LENGTH);
            const double ro = c.In(rotational, DIM_ROTATIONAL_STIFFNESS);
            r.SetLateralStiffness(l);
            r.SetRotationalStiffness(ro);
        });
}

namespace
{
// Writes a whole layer: the top node is set to -1 because a layer is placed by its top level, and
// the soil type is set back to elastic-plastic whatever it was.
void SetLayer(RuzXebSoil& s, double top, double e, double w, double co, double g)
{
    s.SetSoilType(SoilType::ElasticPlastic);
    s.m_nTopNode = -1;
    s.m_dTopLevel = top;
    s.m_dE = e;
    s.m_dUnitWeight = w;
    s.m_dCohesionTop = co;
    s.m_dCohesionGradient = g;
}
} // namespace

AutoResult CXebAuto::AddSoilLayer(double topLevel, double e, double unitWeight, double cohesion,
                                  double gradient)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            RuzXebSoil s;
            SetLayer(s, c.In(topLevel, DIM_LENGTH), c.In(e, DIM_STRESS),
                     c.In(unitWeight, DIM_UNIT_WEIGHT), c.In(cohesion, DIM_STRESS),
                     c.InGradient(gradient));
            c.Model().m_vSoils.push_back(s);
        });
}

AutoResult CXebAuto::SetSoilLayer(std::int16_t index, double topLevel, double e, double unitWeight,
                                  double cohesion, double gradient)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vSoils;
            RuzXebSoil& s = v[At(index, v.size(), "stratum")];
            // All values are converted before SetLayer writes any, so the layer is written in one
            // step.
            const double t = c.In(topLevel, DIM_LENGTH), se = c.In(e, DIM_STRESS),
                         w = c.In(unitWeight, DIM_UNIT_WEIGHT), co = c.In(cohesion, DIM_STRESS),
                         g = c.InGradient(gradient);
            SetLayer(s, t, se, w, co, g);
        });
}

AutoResult CXebAuto::AddPilePropertyLevel(double level, std::int16_t section)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            // The toe must exist, since the new level is slotted in just above it.
            CheckToe(m);
            CheckSection(m, section);
            auto& v = m.m_vPileLevels;
            // The toe is held aside and put back last, so it stays the final entry whatever level
            // the new one has.
            RuzXebPile toe = v.back();
            RuzXebPile added;
            added.SetLevel(c.In(level, DIM_LENGTH));
            added.SetSection(section);
            v.pop_back();
            // The new level is placed just before the toe without sorting, so levels added out of
            // order stay in call order.
            v.push_back(added);
            // When the toe was the only level, it is moved below the new level by trunc(10 * conv)
            // in the caller's units; with conv 1 and a level of -2, the toe goes to (-2 - 10) / 1
            // = -12.
            if (v.size() == 1)
            {
                const double conv = c.Conv(DIM_LENGTH);
                toe.SetLevel((level - std::trunc(10.0 * conv)) / conv);
            }
            // The toe takes the section, width and EI of the last level in list order that is at
            // or above it, stopping at the first one below; with levels at 0 (section 1) and -5
            // (section 2) and the toe at -10, it takes section 2.
            for (const RuzXebPile& p : v)
            {
                if (p.GetLevel() < toe.GetLevel()) break;
                toe.SetSection(p.GetSection());
                m.CopySectionWidthAndEI(toe);
            }
            v.push_back(toe);
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::SetPilePropertyLevel(std::int16_t index, double level, std::int16_t section)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            auto& v = m.m_vPileLevels;
            // The bound is one less than the count, so the toe, which is the last level, cannot be
            // picked here; SetPileToeLevel moves it.
            const std::size_t i = At(index, v.empty() ? 0 : v.size() - 1, "pile-property level");
            CheckSection(m, section);
            v[i].SetLevel(c.In(level, DIM_LENGTH));
            v[i].SetSection(section);
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::DeletePilePropertyLevel(std::int16_t index)
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vPileLevels;
            // The toe is again out of reach, so deleting never leaves the pile without a toe.
            const std::size_t i = At(index, v.empty() ? 0 : v.size() - 1, "pile-property level");
            v.erase(v.begin() + static_cast<long>(i));
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::DeleteAllPilePropertyLevels()
{
    return Edit(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            CheckToe(m);
            const RuzXebPile toe = m.m_vPileLevels.back();
            // Only the toe is kept, with its level and section as they were.
            m.m_vPileLevels.assign(1, toe);
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::GenerateNodes()
{
    // The edits that regenerate the nodes on their way keep their success when the
    // generator refuses; asked for on its own, a refusal is the answer.
    return Run(
        [&](CCall& c)
        {
            // A copy of the nodes is kept so the result can be compared after the generator runs.
            const std::vector<RuzXebPile> before = c.Model().m_vNodes;
            const std::string reason = RunNodeGenerator(c.Model());
            // Refuse is reached only when the generator failed, and then the model is not marked
            // as changed.
            if (!reason.empty()) Refuse(reason);
            // Nodes made again as they were leave the results beside the input that made them.
            if (!(c.Model().m_vNodes == before)) c.InputChanged();
        });
}

} // namespace Xeb

#pragma once
// Piles for the engine's tests in stored SI units (EI in N·m², moduli and stresses in Pa,
// forces in N), and the table of piles whose runs are refused for precision in ways the n⁴
// law of the condition estimate does not describe. The engine's tests hold the node count a
// refusal names to a pile that analyses; the document's tests hold the model a refusal gives
// back to the file it came from.

#include "engine/checks/DataChecks.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/XebData.h"

#include <string>
#include <vector>

namespace PileTests
{

// A uniform pile of `nodes` evenly spaced nodes from level 0 down to -length.
inline void MakePile(Vexal::Data::XebData& m, double length, int nodes, double ei,
                     double width = 1.0)
{
    m.m_vSections.clear();
    m.m_vSections.emplace_back("pile", width, ei, 0);
    m.m_vNodes.clear();
    for (int i = 0; i < nodes; ++i)
    {
        Vexal::Data::RuzXebPile p;
        p.SetSection(1);
        p.SetLevel(-length * i / (nodes - 1));
        p.SetWidth(width);
        p.SetEI(ei);
        m.m_vNodes.push_back(p);
    }
}

inline void AddElasticSoil(Vexal::Data::XebData& m, double modulusPa, double cohesionPa = 1e12)
{
    Vexal::Data::RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = Vexal::Data::ToStored(Vexal::Data::SoilType::ElasticPlastic);
    s.m_dE = modulusPa;
    s.m_dUnitWeight = 0.0;
    s.m_dKq = 0.0;
    s.m_dKc = 1.0;
    s.m_dCohesionTop = cohesionPa;
    m.m_vSoils.push_back(s);
    m.m_General.m_nSoilModel = 0;
    m.m_General.m_dFactorSoilE = 1.0;
}

inline void AddLoad(Vexal::Data::XebData& m, int node, double forceN, double momentNm,
                    double soilDisp = 0.0)
{
    Vexal::Data::RuzLoadData l;
    l.m_nNode = node;
    l.SetForce(forceN);
    l.SetMoment(momentNm);
    l.SetSoilDisplacement(soilDisp);
    m.m_vLoads.push_back(l);
}

inline void AddRestraint(Vexal::Data::XebData& m, int node, double lateral, double rotational)
{
    Vexal::Data::RuzPointData r;
    r.m_nNode = node;
    r.SetLateralStiffness(lateral);
    r.SetRotationalStiffness(rotational);
    m.m_vRestraints.push_back(r);
}

// Piles the n⁴ law of the estimate does not describe: sections that alternate node by
// node, one soft node, springs at the toe alone, a head restraint alone, very stiff
// restraints. Each is refused for precision at the count it is built with.
struct RefusedPile
{
    enum Kind
    {
        Alternating,     // EI 1e15 and 1 N·m², node by node (by level: short sections)
        SoftNode,        // one node in the middle with EI 1 N·m² (by level: a short section)
        ToeSprings,      // the soil starts at the toe node (by level: just above the toe)
        HeadOnly,        // no soil (by level: 1 Pa); the head fixed by a restraint
        StiffRestraints, // rotations held by 1e20 at the head, midway and the toe
        StrataAtLevels,  // by level: sections every metre, a stratum 5 mm below each
    };
    const char* name;
    Kind kind;
    int nodes;                  // by level: the count the node generator makes (0: any)
    double length, ei, modulus; // m, N·m², Pa
    bool named;                 // a count is named (else: none found)
    // Input by level: the nodes are generated with this maximum node spacing (m).
    bool byLevel = false;
    double maxSpacing = 0.0;
    // By node: the soil as specified p-y curves of the same modulus, one per node, and the
    // points of a pushover (input that the standard run leaves alone).
    bool curvesAndPushover = false;
};

inline const std::vector<RefusedPile>& RefusedPiles()
{
    using P = RefusedPile;
    static const std::vector<RefusedPile> piles = {
        {"alternating", P::Alternating, 1000, 10, 1e15, 1e6, true},
        // No count of those tried keeps only stiff sections or only a pattern that factorises.
        {"alternating", P::Alternating, 2000, 10, 1e15, 1e6, false},
        {"soft node", P::SoftNode, 1000, 10, 1e15, 1e6, true},
        // Nothing holds the pile's tilt about its toe at any count.
        {"toe springs", P::ToeSprings, 3000, 10, 1e12, 1e7, false},
        // A cantilever from its head: the soil gives nothing.
        {"head restraint only", P::HeadOnly, 5000, 30, 1e9, 0.0, true},
        {"head restraint only", P::HeadOnly, 5000, 10, 1e9, 0.0, true},
        {"stiff restraints", P::StiffRestraints, 5000, 10, 1e9, 1e6, true},
        {"stiff restraints", P::StiffRestraints, 2000, 30, 1e12, 1e4, true},
        {"stiff restraints on specified curves", P::StiffRestraints, 2000, 30, 1e12, 1e4, true,
         false, 0.0, true},
        // By level: the node generator places a node at every level, keeps neighbouring
        // spacings within the spacing ratio and every spacing within the maximum node
        // spacing whatever its maximum number of nodes, which only caps the count: a smaller
        // maximum gives the same pile (1,000 fixed levels) or none, so none is named.
        {"alternating sections by level", P::Alternating, 1000, 10, 1e15, 1e6, false, true, 1.5},
        {"soft section by level", P::SoftNode, 0, 10, 1e15, 1e6, false, true, 0.0},
        {"toe springs by level", P::ToeSprings, 0, 10, 1e12, 1e7, false, true, 0.004},
        {"head restraint only by level", P::HeadOnly, 0, 30, 1e9, 1.0, false, true, 0.0062},
        {"stiff restraints by level", P::StiffRestraints, 0, 30, 1e12, 1e4, false, true, 0.012},
        // Strata tops 5 mm below section levels: at a maximum of 5,000 each is a soil level
        // with nodes 5 mm either side (680 nodes, not factorised); at a smaller maximum the
        // generator's clash tolerance (the pile's length over the maximum) takes them in,
        // raises them clear and makes 11 nodes, which a count is named for.
        {"strata just below the levels", P::StrataAtLevels, 0, 10, 1e15, 1e7, true, true, 1.5},
    };
    return piles;
}

// The pile with nodes the user defines.
inline void BuildByNode(Vexal::Data::XebData& m, const RefusedPile& c)
{
    MakePile(m, c.length, c.nodes, c.ei);
    if (c.kind == RefusedPile::Alternating || c.kind == RefusedPile::SoftNode)
    {
        m.m_vSections.emplace_back("soft", 1.0, 1.0, 0);
        for (int i = 0; i < c.nodes; ++i)
            if (c.kind == RefusedPile::Alternating ? i % 2 == 1 : i == c.nodes / 2)
                m.m_vNodes[i].SetSection(2);
    }
    AddElasticSoil(m, c.modulus);
    if (c.curvesAndPushover)
    {
        m.m_General.m_nSoilModel = Vexal::Data::ToStored(Vexal::Data::SoilModel::SpecifiedPY);
        m.m_vPYCurves.assign(c.nodes, Vexal::Data::RuzCurve{});
        for (Vexal::Data::RuzCurve& curve : m.m_vPYCurves)
            for (int j = 0; j < curve.NumPoints(); ++j)
            {
                curve.Point(j).y = 0.01 * j;
                curve.Point(j).p = c.modulus * 0.01 * j;
            }
        for (int node : {1, c.nodes / 3})
        {
            Vexal::Data::RuzXebPushoverData point;
            point.m_nLoadNode = node;
            point.m_nDispNode = c.nodes;
            point.m_dLoad = 5e3;
            point.m_dDisplacement = 0.01;
            m.m_vPushoverData.push_back(point);
        }
    }
    if (c.kind == RefusedPile::ToeSprings) m.m_vSoils[0].m_nTopNode = c.nodes;
    if (c.kind == RefusedPile::HeadOnly) AddRestraint(m, 1, 1e12, 1e12);
    if (c.kind == RefusedPile::StiffRestraints)
    {
        // The rotations held fast: the pile still sways on the soil.
        AddRestraint(m, 1, 0.0, 1e20);
        AddRestraint(m, c.nodes / 2, 0.0, 1e20);
        AddRestraint(m, c.nodes, 0.0, 1e20);
    }
    AddLoad(m, 1, 10e3, 0.0);
}

// By level: the pile levels with their sections, the stratum top, the load and restraints
// at their levels; the nodes are left to the node generator.
inline void BuildByLevel(Vexal::Data::XebData& m, const RefusedPile& c)
{
    using Vexal::Data::RuzXebPile;
    m.m_General.SetPileInput(Vexal::Data::PileInput::ByLevel);
    m.m_General.m_nMaxNodes = Vexal::Engine::kMaxAnalysisNodes;
    m.m_General.m_dMaxNodeSpacing = c.maxSpacing;
    m.m_vSections.emplace_back("pile", 1.0, c.ei, 0);
    m.m_vSections.emplace_back("soft", 1.0, 1.0, 0);
    auto level = [&m](double z, int section)
    {
        RuzXebPile p;
        p.SetLevel(z);
        p.SetSection(section);
        m.m_vPileLevels.push_back(p);
    };
    const double toe = -c.length;
    if (c.kind == RefusedPile::Alternating)
        for (int i = 0; i + 1 < c.nodes; ++i)
            level(toe * i / (c.nodes - 1), i % 2 ? 2 : 1);
    else if (c.kind == RefusedPile::StrataAtLevels)
        for (int i = 0; i < c.length; ++i)
            level(-i, 1);
    else
        level(0.0, 1);
    if (c.kind == RefusedPile::SoftNode)
    {
        level(toe / 2, 2);
        level(toe / 2 - 0.01, 1);
    }
    level(toe, 1);
    AddElasticSoil(m, c.modulus);
    m.m_vSoils[0].m_dTopLevel = c.kind == RefusedPile::ToeSprings ? toe + 0.01 : 0.0;
    m.m_vSoils[0].m_dUnitWeight = 18e3; // as the data checks ask
    if (c.kind == RefusedPile::StrataAtLevels)
        for (int i = 1; i < c.length; ++i)
        {
            m.m_vSoils.push_back(m.m_vSoils[0]);
            m.m_vSoils.back().m_dTopLevel = -i - 0.005;
        }
    AddLoad(m, 1, 10e3, 0.0);
    m.m_vLoads.back().m_dLevel = 0.0; // the generator numbers its node
    auto restraint = [&m](double z, double lateral, double rotational)
    {
        Vexal::Data::RuzPointData r;
        r.m_dLevel = z;
        r.SetLateralStiffness(lateral);
        r.SetRotationalStiffness(rotational);
        m.m_vRestraints.push_back(r);
    };
    if (c.kind == RefusedPile::HeadOnly) restraint(0.0, 1e12, 1e12);
    if (c.kind == RefusedPile::StiffRestraints)
        for (double z : {0.0, toe / 2, toe})
            restraint(z, 0.0, 1e20);
}

// As the program does before a run: the nodes from the levels, each with its section's
// width and EI. The generator's error, or "".
inline std::string GenerateAsBeforeARun(Vexal::Data::XebData& m)
{
    std::string error;
    const bool made = Vexal::Engine::GenerateNodes(m, nullptr, &error);
    m.UpdateWidthAndEI();
    return made ? std::string() : error;
}

// The pile as it is analysed: by level, its nodes generated; the generator's error, or "".
inline std::string BuildRefusedPile(Vexal::Data::XebData& m, const RefusedPile& c)
{
    if (!c.byLevel)
    {
        BuildByNode(m, c);
        return {};
    }
    BuildByLevel(m, c);
    return GenerateAsBeforeARun(m);
}

} // namespace PileTests

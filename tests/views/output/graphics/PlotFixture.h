#pragma once
// A small pile model for the plot tests: nodes with an explicit section, results built
// by hand, default units.

#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/graphics/RecordingPlotDC.h"
#include "views/output/graphics/ResultsPlot.h"

#include <initializer_list>
#include <vector>

namespace Xeb::Plot::Test
{

struct PlotModel
{
    Vexal::Data::XebData m;
    Vexal::Data::CUnit u;

    // Nodes at the levels (from the head down), all with one section of this width.
    void Nodes(std::initializer_list<double> levels, double width = 1.0)
    {
        m.m_vSections.emplace_back("S1", width, 1e6, 0);
        for (double l : levels)
        {
            Vexal::Data::RuzXebPile p;
            p.SetLevel(l);
            p.SetSection(1);
            m.m_vNodes.push_back(p);
        }
    }
    // A second section and the nodes (1-based) that take it.
    void NarrowNodes(std::initializer_list<int> nodes, double width)
    {
        m.m_vSections.emplace_back("S2", width, 1e6, 0);
        for (int n : nodes)
            m.m_vNodes[static_cast<size_t>(n - 1)].SetSection(2);
    }
    // One increment whose node results hold value v at node j as v0 + j * dv in every
    // quantity (empty: an increment without node results).
    Vexal::Data::RuzXebResult& Increment(bool withNodes = true, double v0 = 1.0, double dv = 0.5)
    {
        Vexal::Data::RuzXebResult r;
        if (withNodes)
            for (size_t j = 0; j < m.m_vNodes.size(); ++j)
            {
                Vexal::Data::RuzXebNodeResult nr;
                const double v = v0 + dv * static_cast<double>(j);
                nr.m_dLevel = m.m_vNodes[j].GetLevel();
                nr.m_dDeflection = v * 0.001;
                nr.m_dRotation = v * 0.01;
                nr.m_dMoment = v * 1000.0;
                nr.m_dShearAbove = v * 100.0;
                nr.m_dShearBelow = v * 100.0;
                nr.m_dSoilPressure = v * 1000.0;
                r.m_vNodeResults.push_back(nr);
            }
        m.m_vResults.push_back(r);
        return m.m_vResults.back();
    }
    void Water(double level, double pressure) { m.m_vWater.emplace_back(level, pressure, 9810.0); }
    void Soil(int topNode)
    {
        Vexal::Data::RuzXebSoil s;
        s.m_nTopNode = topNode;
        m.m_vSoils.push_back(s);
    }
    Vexal::Data::RuzLoadData& Load(int node, double level, double force, double moment,
                                   double soilDisp = 0.0)
    {
        Vexal::Data::RuzLoadData l;
        l.m_nNode = node;
        l.m_dLevel = level;
        l.SetForce(force);
        l.SetMoment(moment);
        l.SetSoilDisplacement(soilDisp);
        m.m_vLoads.push_back(l);
        return m.m_vLoads.back();
    }
    void Restraint(int node, double level, double lateral, double rotational)
    {
        Vexal::Data::RuzPointData r;
        r.m_nNode = node;
        r.m_dLevel = level;
        r.SetLateralStiffness(lateral);
        r.SetRotationalStiffness(rotational);
        m.m_vRestraints.push_back(r);
    }
    void Surcharge(double level, double pressure)
    {
        Vexal::Data::RuzXebSurcharge s;
        s.SetLevel(level);
        s.SetPressure(pressure);
        m.m_vSurcharges.push_back(s);
    }

    // Draws the plot on a page of 180 x 240 mm.
    RecordingPlotDC Draw(ResultsPlot& plot, PlotFrame& frame)
    {
        RecordingPlotDC dc;
        plot.Render(dc, m, u, frame, kExportPageWidth, kExportPageHeight);
        return dc;
    }
};

} // namespace Xeb::Plot::Test

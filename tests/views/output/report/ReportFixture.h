#pragma once
// A small pile model for report tests: five nodes 1 m apart, one explicit
// section, one elastic-plastic stratum from node 1, and helpers that add
// results and read the report back.

#include "model/XebData.h"
#include "views/output/report/ReportDoc.h"
#include "views/output/report/ReportWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ReportModel : ::testing::Test
{
    Vexal::Data::XebData m;
    std::vector<int> nodeSections{1};

    ReportModel()
    {
        m.m_General.m_nInputByNode = 1;
        for (int i = 0; i < 5; ++i)
        {
            Vexal::Data::RuzXebPile p;
            p.SetLevel(-1.0 * i);
            p.SetSection(1);
            p.SetWidth(0.6);
            p.SetEI(1e8);
            m.m_vNodes.push_back(p);
        }
        Vexal::Data::RuzPileSect s;
        s.SetName("Pile A");
        s.SetMemberType(Vexal::Data::MemberExplicit);
        m.m_vSections.push_back(s);
        Vexal::Data::RuzXebSoil soil;
        soil.m_nTopNode = 1;
        soil.SetSoilType(Vexal::Data::SoilType::ElasticPlastic);
        soil.m_dE = 1e7;
        soil.m_dUnitWeight = 18000.0;
        m.m_vSoils.push_back(soil);
    }

    Vexal::ReportContext Ctx(int item, std::vector<int> switches = {}, bool automation = false)
    {
        Vexal::ReportContext c;
        c.model = &m;
        c.units = &m.Units();
        c.decimal.SetDecimalPlaces(3, true);
        c.outputItem = item;
        for (int s : switches)
            c.switches[static_cast<size_t>(s - 1)] = 1;
        c.automation = automation;
        c.nodeSections = nodeSections;
        return c;
    }
    Vexal::ReportDoc Doc(const Vexal::ReportContext& c)
    {
        return Vexal::ReportDoc::Parse(Vexal::WriteReport(c));
    }
    std::string Text(const Vexal::ReportContext& c) { return Doc(c).Text(); }

    static std::vector<std::string> Headings(const Vexal::ReportDoc& d)
    {
        std::vector<std::string> out;
        for (const auto& b : d.blocks)
            if (b.kind == Vexal::ReportBlock::Heading) out.push_back(b.Text());
        return out;
    }
    static std::vector<std::string> Lines(const Vexal::ReportDoc& d)
    {
        std::vector<std::string> out;
        for (const auto& b : d.blocks)
            if (b.kind == Vexal::ReportBlock::Line) out.push_back(b.Text());
        return out;
    }
    static std::vector<const Vexal::ReportBlock*> Tables(const Vexal::ReportDoc& d)
    {
        std::vector<const Vexal::ReportBlock*> out;
        for (const auto& b : d.blocks)
            if (b.kind == Vexal::ReportBlock::Table) out.push_back(&b);
        return out;
    }
    // The first table after a heading.
    static const Vexal::ReportBlock* TableAfter(const Vexal::ReportDoc& d,
                                                const std::string& heading)
    {
        bool seen = false;
        for (const auto& b : d.blocks)
        {
            if (b.kind == Vexal::ReportBlock::Heading && b.Text() == heading)
                seen = true;
            else if (seen && b.kind == Vexal::ReportBlock::Table)
                return &b;
        }
        return nullptr;
    }
    static std::vector<std::string> RowTexts(const Vexal::ReportRow& r)
    {
        std::vector<std::string> out;
        for (const auto& c : r.cells)
            out.push_back(c.Text());
        return out;
    }

    // One increment result with a node result per node (deflection d at every node).
    Vexal::Data::RuzXebResult& AddIncrement(double d, int termination = 0)
    {
        Vexal::Data::RuzXebResult r;
        r.Clear();
        r.m_nTermination = termination;
        for (size_t i = 0; i < m.m_vNodes.size(); ++i)
        {
            Vexal::Data::RuzXebNodeResult n;
            n.m_dDeflection = d;
            n.m_dMoment = 1000.0 * static_cast<double>(i);
            n.m_dShearAbove = 500.0;
            n.m_dShearBelow = 500.0;
            n.m_dRotation = 0.001;
            n.m_dSoilPressure = 2000.0;
            r.m_vNodeResults.push_back(n);
        }
        m.m_vResults.push_back(r);
        return m.m_vResults.back();
    }
};

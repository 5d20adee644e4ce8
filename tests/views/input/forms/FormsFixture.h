#pragma once
// A document with a small pile model (levels 0 and -10 m, nodes generated), a fake
// desktop, views that count what the store closes, and a grid in memory.

#include "tests/document/DocFixture.h"
#include "tests/views/input/forms/FakePropGrid.h"
#include "views/input/forms/GeneralDataStore.h"

#include <algorithm>

struct CountingViews : Xeb::Forms::IGeneralDataViews
{
    int soilViewsClosed = 0;
    int nodeLevelsClosed = 0;
    void CloseSoilViews() override { ++soilViewsClosed; }
    void CloseNodeLevelsView() override { ++nodeLevelsClosed; }
};

struct FormsFixture : DocFixture
{
    CountingViews views;
    FakePropGrid grid;

    Vexal::Data::XebData& M() { return doc->m_model; }

    // By level: pile levels top to toe, nodes generated from them.
    void PileByLevel(std::vector<double> levels = {0.0, -10.0})
    {
        M().m_General.m_nInputByNode = 0;
        M().m_vPileLevels.clear();
        for (double l : levels)
        {
            Vexal::Data::RuzXebPile p;
            p.SetLevel(l);
            M().m_vPileLevels.push_back(p);
        }
        if (levels.size() >= 2)
        {
            ASSERT_TRUE(doc->RegenerateNodes());
        }
        host.calls.clear();
    }
    void AddLoadAt(double level)
    {
        Vexal::Data::RuzLoadData load;
        load.m_dLevel = level;
        M().m_vLoads.push_back(load);
    }
    void AddSoilAt(double level)
    {
        Vexal::Data::RuzXebSoil soil;
        soil.m_dTopLevel = level;
        soil.m_nSoilType = 1;
        M().m_vSoils.push_back(soil);
    }
    void AddResults() { M().m_vResults.emplace_back(); }
    // Feet, inches, kips and pounds per square foot.
    void UsUnits()
    {
        auto& u = M().Units();
        u.SetUnitString(Vexal::DIM_FORCE, "kip");
        u.SetUnitString(Vexal::DIM_LENGTH, "ft");
        u.SetUnitString(Vexal::DIM_DISPLACEMENT, "in");
        u.SetUnitString(Vexal::DIM_STRESS, "psf");
        u.SetUnitString(Vexal::DIM_PRESSURE, "psf");
    }
    void LogSomeUndo() { doc->m_undo.Log(Xeb::UndoKeyLoads, 1, 1); }
    bool Called(const std::string& call) const
    {
        return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
    }
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
    }
};

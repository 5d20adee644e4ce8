#pragma once
// A new document and a tree in memory for the explorer tests.

#include "document/XebDoc.h"
#include "tests/document/FakeHost.h"
#include "tests/document/TempFolder.h"
#include "tests/views/input/explorers/FakeTree.h"

#include <gtest/gtest.h>

#include <memory>

// Every record list of the model emptied.
inline void EmptyLists(Vexal::Data::XebData& m)
{
    m.m_vSoils.clear();
    m.m_vPYCurves.clear();
    m.m_vRestraints.clear();
    m.m_vSurcharges.clear();
    m.m_vLoads.clear();
    m.m_vWater.clear();
    m.m_vSections.clear();
    m.m_vPushoverData.clear();
    m.m_vPushoverResults.clear();
    m.m_vResults.clear();
    m.m_vMomentCurvature.clear();
    m.m_vModificationFactors.clear();
    m.m_vNodes.clear();
    m.m_vPileLevels.clear();
}

// A new model with every list empty, and a tree for an explorer.
struct ExplorerFixture : ::testing::Test
{
    TempFolder tmp;
    Xeb::CDocumentContext ctx;
    FakeHost host;
    std::unique_ptr<CXebDoc> doc;
    FakeTree tree;

    ExplorerFixture()
    {
        ctx.workingFolder = tmp.path / "work";
        doc = std::make_unique<CXebDoc>(ctx, host);
        doc->OnNewDocument();
        EmptyLists(doc->m_model);
    }
    Vexal::Data::XebData& Model() { return doc->m_model; }
};

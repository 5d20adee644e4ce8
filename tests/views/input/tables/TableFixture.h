#pragma once
// A table on a real document whose desktop records every call, answers message boxes
// from a script and passes the document's update hints back to the open tables (as the
// desktop does, the table itself included).

#include "tests/document/FakeHost.h"
#include "tests/document/TempFolder.h"
#include "views/input/tables/TableCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct RoutingHost : FakeHost
{
    std::vector<Xeb::Tables::TableCore*> views;
    std::function<void(long hint)> onHint; // a view of the test's own, told first
    void UpdateAllViewsAndPanes(const void* sender, long hint, const void* object) override
    {
        FakeHost::UpdateAllViewsAndPanes(sender, hint, object);
        if (onHint) onHint(hint);
        for (auto* v : views)
            v->Update(hint);
    }
};

struct TableFixture : ::testing::Test
{
    TempFolder tmp;
    Xeb::CDocumentContext ctx;
    RoutingHost host;
    std::ostringstream err;
    std::unique_ptr<CXebDoc> doc;
    std::unique_ptr<Xeb::Tables::TableCore> table;

    TableFixture()
    {
        ctx.workingFolder = tmp.path / "work";
        ctx.err = &err;
        doc = std::make_unique<CXebDoc>(ctx, host);
    }
    ~TableFixture() override { host.views.clear(); }

    Vexal::Data::XebData& Model() { return doc->m_model; }

    template <class T> T& Open()
    {
        host.views.clear();
        table = std::make_unique<T>(*doc);
        host.views.push_back(table.get());
        table->Initialise();
        host.calls.clear();
        host.messages.clear();
        return static_cast<T&>(*table);
    }

    void ByNode(int nodes)
    {
        Model().m_General.SetPileInput(Vexal::Data::PileInput::ByNode);
        Model().m_vNodes.resize(static_cast<size_t>(nodes));
        for (int i = 0; i < nodes; ++i)
            Model().m_vNodes[static_cast<size_t>(i)].SetLevel(-i);
    }
    void UsePartialFactors() { Model().m_PartialFactor.m_nUse = 1; }
    void WithResults() { Model().m_vResults.resize(1); }

    // Types a row's cells (field, text) and leaves the row.
    Xeb::Tables::TableCore::StoreResult
    Row(int row, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (auto [f, text] : cells)
            EXPECT_EQ(table->EditCell(row, f, text), Xeb::Tables::TableCore::EditResult::Accepted)
                << "row " << row << " field " << f << " text " << text;
        return table->LeaveRow();
    }

    // The records of the last undo step as "key row delta [old]".
    std::vector<std::string> LastUndoStep() const
    {
        std::vector<std::string> out;
        for (const auto& r : doc->m_undo.TopUndoStep())
            out.push_back(std::to_string(r.key) + " " + std::to_string(r.index) + " " +
                          std::to_string(r.delta) + (r.HasEntity() ? " old" : ""));
        return out;
    }
};

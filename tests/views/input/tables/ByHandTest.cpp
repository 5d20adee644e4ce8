// A bundled model rebuilt by hand: its groundwater, loads and restraints are deleted and
// typed in again, cell by cell, through the tables, and the analysis gives the results of
// the bundled file. (Its stratum is a soft clay of the generated p-y soil model, whose
// table is not one of these: it stays as opened.)

#include "tests/views/input/tables/TableFixture.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/TableFactory.h"

#include <cmath>
#include <filesystem>

namespace
{

using namespace Xeb::Tables;
using Store = TableCore::StoreResult;

std::string Example(const char* name)
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return (std::filesystem::path(src ? src : XEB_SOURCE_DIR) / "examples" / name).string();
}

// Every cell of a table as the editor shows it (full precision), row by row.
std::vector<std::vector<std::string>> Cells(TableCore& t)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= t.RecordCount(); ++r)
    {
        rows.emplace_back();
        for (int f = 1; f <= t.FieldCount(); ++f)
            rows.back().push_back(t.State(r, f) == StateEditable ? t.EditText(r, f) : "");
    }
    return rows;
}

struct ByHand : TableFixture
{
    std::unique_ptr<CXebDoc> reference;

    void Retype(int tpl)
    {
        auto from = MakeTable(tpl, *reference);
        from->Initialise();
        const auto rows = Cells(*from);
        auto& t = *(table = MakeTable(tpl, *doc));
        host.views = {&t};
        t.Initialise();
        if (t.RecordCount() > 0) ASSERT_TRUE(t.DeleteRows(1, t.RecordCount()));
        ASSERT_EQ(t.RecordCount(), 0);
        for (size_t r = 0; r < rows.size(); ++r)
        {
            const int row = static_cast<int>(r) + 1;
            for (size_t f = 0; f < rows[r].size(); ++f)
                if (!rows[r][f].empty())
                    ASSERT_EQ(t.EditCell(row, static_cast<int>(f) + 1, rows[r][f]),
                              TableCore::EditResult::Accepted)
                        << tpl << " row " << row << " field " << f + 1;
            ASSERT_EQ(t.LeaveRow(), Store::Stored) << tpl << " row " << row;
        }
        EXPECT_EQ(Cells(t), rows) << tpl;
    }
};

TEST_F(ByHand, SteelPipeExampleTypedInGivesTheResultsOfTheBundledFile)
{
    const std::string path = Example("steel-pipe-soft-clay.xbw");
    reference = std::make_unique<CXebDoc>(ctx, host);
    ASSERT_TRUE(reference->OnOpenDocument(path));
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_FALSE(reference->m_model.m_vLoads.empty());

    for (int tpl : {Xeb::TplWater, Xeb::TplLoadDisp, Xeb::TplRestraint, Xeb::TplSurcharge,
                    Xeb::TplModFactors})
        Retype(tpl);
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(reference->RunAnalysis());
    ASSERT_TRUE(doc->RunAnalysis());
    const auto& a = reference->m_model.m_vResults;
    const auto& b = Model().m_vResults;
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
    {
        ASSERT_EQ(a[k].m_vNodeResults.size(), b[k].m_vNodeResults.size());
        for (size_t n = 0; n < a[k].m_vNodeResults.size(); ++n)
        {
            const auto& x = a[k].m_vNodeResults[n];
            const auto& y = b[k].m_vNodeResults[n];
            EXPECT_NEAR(y.m_dDeflection, x.m_dDeflection, 1e-9 * (1 + std::abs(x.m_dDeflection)));
            EXPECT_NEAR(y.m_dMoment, x.m_dMoment, 1e-9 * (1 + std::abs(x.m_dMoment)));
            EXPECT_NEAR(y.m_dShearAbove, x.m_dShearAbove, 1e-9 * (1 + std::abs(x.m_dShearAbove)));
        }
    }
}

} // namespace

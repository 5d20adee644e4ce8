// The table factory against the registry of view kinds: every kind made as a table, a
// sketch or the curve table gets its grid table, no other kind gets one.

#include "tests/views/input/tables/TableFixture.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/SoilTable.h"
#include "views/input/tables/WaterTable.h"
#include "views/input/tables/TableFactory.h"

namespace
{

using namespace Xeb;

using TableRegistry = TableFixture;

TEST_F(TableRegistry, EveryTableKindOfTheRegistryHasItsTable)
{
    for (const ViewKind& kind : ViewKinds())
    {
        const bool hasTable = kind.factory == ViewFactory::Table ||
                              kind.factory == ViewFactory::Sketch ||
                              kind.factory == ViewFactory::CurveTable;
        auto table = Tables::MakeTable(kind.templateNo, *doc);
        EXPECT_EQ(table != nullptr, hasTable) << kind.caption;
        // A table kind's grid is titled as its view.
        if (table && kind.factory == ViewFactory::Table)
        {
            table->Initialise();
            EXPECT_EQ(table->Title(), kind.caption);
        }
    }
    EXPECT_EQ(Tables::MakeTable(0, *doc), nullptr);
    // Each table registered once, under a kind of grid table.
    EXPECT_TRUE(Tables::RefusedTableRegistrations().empty());
}

// A second table for a kind, or a table for a kind that is no grid table, is refused and
// changes nothing.
TEST_F(TableRegistry, ASecondOrMisplacedRegistrationIsRefused)
{
    Tables::TableRegistrations tables;
    const Tables::TableMaker soil = &Tables::MakeTableOf<Tables::SoilTable>;
    const Tables::TableMaker water = &Tables::MakeTableOf<Tables::WaterTable>;
    EXPECT_TRUE(tables.Register(TplWater, water));
    EXPECT_FALSE(tables.Register(TplWater, soil));
    EXPECT_FALSE(tables.Register(TplGraphics, soil)); // a picture, no grid table
    EXPECT_FALSE(tables.Register(TplCount + 1, soil));
    EXPECT_FALSE(tables.Register(TplSoil, nullptr));
    EXPECT_EQ(tables.Refused(), (std::vector<int>{TplWater, TplGraphics, TplCount + 1, TplSoil}));
    EXPECT_EQ(tables.Find(TplWater), water);
    EXPECT_EQ(tables.Find(TplSoil), nullptr);
    EXPECT_EQ(tables.Find(TplGraphics), nullptr);
    EXPECT_EQ(tables.Find(-1), nullptr);
}

} // namespace

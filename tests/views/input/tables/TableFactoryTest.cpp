// The table factory against the registry of view kinds: every kind made as a table, a
// sketch or the curve table gets its grid table, no other kind gets one.

#include "tests/views/input/tables/TableFixture.h"
#include "views/common/ViewKinds.h"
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
}

} // namespace

// Every public header of the core compiles on its own and together.
#include "platform/core/DataFile.h"
#include "platform/core/DataFileError.h"
#include "platform/core/Dimension.h"
#include "platform/core/Entity.h"
#include "platform/core/JsonNames.h"
#include "platform/core/KeyParam.h"
#include "platform/core/NumberText.h"
#include "platform/core/RapidJson.h"
#include "platform/core/Storage.h"
#include "platform/core/StringTable.h"
#include "platform/core/Unit.h"
#include "platform/core/UnitFile.h"
#include "platform/core/Version.h"

#include <gtest/gtest.h>

TEST(CoreHeaders, StoredValueReadsAndAssigns)
{
    // The dimension and the id travel with the value; assigning a plain double below changes only
    // the value, not the name.
    Vexal::Storage<Vexal::Primitive<double>> x{0.0, Vexal::StorageName(2, 433)};
    x = 2.5;
    // The implicit conversion to double returns the stored value, so x can be read like a plain
    // number.
    double d = x;
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(x.Name().Id(), 433);
    EXPECT_EQ(x.Name().GetDimension(), 2);
}

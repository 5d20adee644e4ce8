#include "model/sections/XebReinfGen.h"

#include <gtest/gtest.h>

// Every public header of the kit compiles on its own through the generator's header.
TEST(SectionsHeaders, Compile)
{
    SUCCEED();
}

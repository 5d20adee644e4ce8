#pragma once
// The GUI tests' helpers, for tests that call them without their namespace.

#include "GuiTestSupport.h"

using GuiTest::Pump;
using GuiTest::Screenshot;

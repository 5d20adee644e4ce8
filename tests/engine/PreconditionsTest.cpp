// The preconditions at the entry points of the model and the engine. Debug builds and
// builds with XEB_CHECKS check them; other release builds compile them away, so there the
// test is skipped.
#include "engine/BandMatrix.h"
#include "engine/pushover/PushoverDriver.h"
#include "model/Numbering.h"
#include "model/XebData.h"
#include "platform/core/Precondition.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vexal;

TEST(EntryPointPreconditionsDeathTest, AViolationIsCaughtInADebugBuild)
{
#if !XEB_CHECK_PRECONDITIONS
    GTEST_SKIP() << "this build does not check preconditions";
#else
    Engine::CBandMatrix band(4, 1);
    EXPECT_DEATH(band.Add(0, 2, 1.0), "precondition failed: i - j <= m_nHalf && j - i <= m_nHalf");
    EXPECT_DEATH(band.At(4, 0), "precondition failed");
    EXPECT_DEATH(band.Row(-1), "precondition failed");

    Data::XebData model;
    EXPECT_DEATH(model.ScaleToInternalUnits(1),
                 "precondition failed: flag == 0 \\|\\| m_nInternalScale > 0");
    EXPECT_DEATH(
        Engine::CPushoverDriver(nullptr, Engine::CPushoverDriver::StandardAnalysis(nullptr)),
        "precondition failed: m_pModel != nullptr");
    EXPECT_DEATH(static_cast<void>(Data::IndexOfNumber(0)), "precondition failed: number >= 1");
#endif
}

} // namespace

// The example of docs/automation.md gives the results the page states.
#include "DocExample.h"

#include "AutoFixture.h"
#include "app/automation/AutoHost.h"
#include "app/automation/XebAuto.h"

#include <gtest/gtest.h>

#include <variant>

using namespace Xeb;
using namespace XebAutoTest;

TEST(DocExample, GivesTheStatedResults)
{
    TempDir dir;
    CHeadlessAutomationHost host;
    CXebAuto pile(host);
    std::vector<AutoValue> results;
    for (const ScriptCall& c : DocExampleScript(dir / "pile.xbw"))
    {
        std::vector<AutoValue> out;
        const AutoResult r = FindAutoMethod(c.method)->call(pile, c.args, out);
        ASSERT_TRUE(r.Succeeded()) << c.method << ": " << r.reason;
        if (c.result) results.insert(results.end(), out.begin(), out.end());
    }
    ASSERT_EQ(results.size(), 3u);
    const double deflection = std::get<double>(results[0]);
    const double moment = std::get<double>(results[1]);
    const double level = std::get<double>(results[2]);
    // As docs/automation.md states: about 5.3 mm at the head (negative: against the
    // load's direction), 151.6 kNm at -3.5 m, well above the toe at -30 m.
    EXPECT_NEAR(deflection, -5.27, 0.02);
    EXPECT_NEAR(moment, 151.6, 0.2);
    EXPECT_NEAR(level, -3.5, 1e-9);
}

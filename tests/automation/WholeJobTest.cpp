// The whole job in process: the numbers of the scripted model equal those of the
// same model opened from its saved file and analysed.

#include "WholeJob.h"
#include "AutoFixture.h"

#include "document/modules/XebDataFile.h"
#include "engine/AnalysisRun.h"

using namespace Xeb;
using namespace XebAutoTest;

namespace
{

std::vector<AutoValue> RunCalls(CXebAuto& object, const std::vector<ScriptCall>& calls)
{
    std::vector<AutoValue> results;
    for (const ScriptCall& c : calls)
    {
        const AutoMethod* m = FindAutoMethod(c.method);
        if (!m)
        {
            ADD_FAILURE() << "no method " << c.method;
            continue;
        }
        std::vector<AutoValue> out;
        const AutoResult r = m->call(object, c.args, out);
        EXPECT_TRUE(r.Succeeded()) << c.method << ": " << r.reason;
        if (c.result) results.insert(results.end(), out.begin(), out.end());
    }
    return results;
}

} // namespace

TEST(WholeJob, ScriptedModelGivesTheNumbersOfItsSavedFile)
{
    TempDir dir;
    const std::string path = dir / "job.xbw";
    CHeadlessAutomationHost host;
    CXebAuto scripted(host);
    const auto script = WholeJobScript(path);
    const std::vector<AutoValue> first = RunCalls(scripted, script);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_LT(std::get<double>(first[0]), 0.0);             // a deflection, in mm
    EXPECT_GT(std::abs(std::get<double>(first[1])), 100.0); // a moment, in kNm

    CHeadlessAutomationHost otherHost;
    CXebAuto opened(otherHost);
    std::int16_t status = -1;
    ASSERT_TRUE(Ok(opened.Open(path, &status)));
    const std::vector<AutoValue> second = RunCalls(opened, ResultCalls(script));
    EXPECT_EQ(first, second);

    // The file analysed by the engine alone, read back in the user's units.
    Vexal::Data::XebData model;
    ASSERT_TRUE(Vexal::Data::ReadXebDataFile(path, model).ok);
    ASSERT_EQ(Vexal::Engine::AnalyseModel(model, nullptr), 0);
    const auto& top = model.m_vResults.back().m_vNodeResults[0];
    EXPECT_EQ(top.m_dDeflection.Value() * model.Units().Conversion(Vexal::DIM_DISPLACEMENT),
              std::get<double>(first[7]));
}

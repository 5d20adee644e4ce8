// A seeded mutation loop over both readers: files made by our own writer, mutated byte- and
// token-wise, must give a result (read or refused), never a crash, a hang or an escaping
// exception. XEB_FUZZ_SECONDS lengthens the run (default: about two seconds per form).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "document/modules/XebDataFile.h"
#include "model/legacy/RuzGroundWater.h"
#include "tests/document/modules/ModuleTestModel.h"

namespace Vexal::Data
{
namespace
{

// A small model with one or two records of every kind, so that a mutation often lands in
// a record.
void SmallModel(XebData& model)
{
    ModuleTest::Populate(model);
    auto trim = [](auto& list, size_t n)
    {
        if (list.size() > n) list.resize(n);
    };
    trim(model.m_vSoils, 2);
    trim(model.m_vResults, 1);
    trim(model.m_vNodes, 2);
    trim(model.m_vPYCurves, 1);
    trim(model.m_vMomentCurvature, 1);
    trim(model.m_vSections, 2);
    trim(model.m_vApiSandCoeffs, 1);
    trim(model.m_vPushoverResults, 1);
}

std::string Mutate(const std::string& in, std::mt19937& rng)
{
    static const std::vector<std::string> kTokens = {"MODULE",     "END",
                                                     ";",          "(",
                                                     ")",          "\"",
                                                     "-1",         "0",
                                                     "2147483647", "99999999999",
                                                     "1e308",      "-1e308",
                                                     "NaN",        "-Infinity",
                                                     "YES",        "\\",
                                                     "\n",         "{",
                                                     "}",          "[",
                                                     "]",          ",",
                                                     ":",          "null",
                                                     "\"Value\"",  "{\"Value\":1}",
                                                     "206160",     "206080",
                                                     "12",         "\"XebDataFile\""};
    std::string s = in;
    auto pos = [&](size_t limit) { return limit == 0 ? 0 : rng() % limit; };
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e)
    {
        switch (rng() % 6)
        {
        case 0: // replace one byte
            s[pos(s.size())] = static_cast<char>(rng() % 256);
            break;
        case 1: // delete a range
        {
            size_t at = pos(s.size());
            s.erase(at, 1 + pos(std::min<size_t>(64, s.size() - at)));
            break;
        }
        case 2: // duplicate a range
        {
            size_t at = pos(s.size());
            size_t len = 1 + pos(std::min<size_t>(200, s.size() - at));
            s.insert(pos(s.size()), s.substr(at, len));
            break;
        }
        case 3: // insert a token
            s.insert(pos(s.size() + 1), kTokens[rng() % kTokens.size()]);
            break;
        case 4: // replace a number-like run by a token
        {
            size_t at = s.find_first_of("0123456789", pos(s.size()));
            if (at != std::string::npos) s.replace(at, 1, kTokens[rng() % kTokens.size()]);
            break;
        }
        default: // truncate
            s.resize(pos(s.size()));
            break;
        }
    }
    return s;
}

double FuzzSeconds()
{
    const char* env = std::getenv("XEB_FUZZ_SECONDS");
    const double seconds = env ? std::atof(env) : 2.0;
    return seconds > 0.0 ? seconds : 2.0;
}

class Fuzz : public ::testing::TestWithParam<bool>
{
};

TEST_P(Fuzz, MutatedFilesAreReadOrRefusedWithoutHarm)
{
    const bool json = GetParam();
    std::vector<std::string> corpus;
    {
        XebData model;
        SmallModel(model);
        corpus.push_back(ModuleTest::WriteToText(model, json));
        XebData empty;
        corpus.push_back(ModuleTest::WriteToText(empty, json));
    }

    std::mt19937 rng(json ? 20261214u : 14122026u);
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(FuzzSeconds());
    std::chrono::duration<double> slowest(0.0);
    int runs = 0, accepted = 0;
    while (std::chrono::steady_clock::now() - start < budget)
    {
        const std::string input = Mutate(corpus[rng() % corpus.size()], rng);
        XebData model;
        const auto t0 = std::chrono::steady_clock::now();
        XebFileResult result;
        EXPECT_NO_THROW(result = ReadXebData(input, json, model)) << "seed run " << runs;
        slowest =
            std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0));
        accepted += result.ok ? 1 : 0;
        // A refused file says why.
        if (!result.ok)
        {
            EXPECT_FALSE(result.messages.empty()) << input;
        }
        ++runs;
        if (HasFailure()) break;
    }
    EXPECT_GT(runs, 50);
    EXPECT_LT(slowest.count(), 1.0) << "one read took too long";
    RecordProperty("runs", runs);
    RecordProperty("accepted", accepted);
}

INSTANTIATE_TEST_SUITE_P(BothReaders, Fuzz, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

} // namespace
} // namespace Vexal::Data

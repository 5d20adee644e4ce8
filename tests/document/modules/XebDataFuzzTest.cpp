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
        switch (rng() % 9)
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
        case 6: // a number grown to a count as large as the whole file
        {
            size_t at = s.find_first_of("0123456789", pos(s.size()));
            if (at != std::string::npos)
            {
                const size_t end = std::min(s.find_first_not_of("0123456789", at), s.size());
                s.replace(at, end - at, std::to_string(s.size() * (1 + rng() % 4)));
            }
            break;
        }
        case 7: // nesting grown: a run of brackets or braces, or a block repeated
        {
            const size_t depth = 1 + pos(300);
            const size_t at = pos(s.size() + 1);
            if (rng() % 2)
                s.insert(at, std::string(depth, '[') + std::string(depth, ']'));
            else
            {
                const size_t from = pos(s.size());
                const std::string block =
                    s.substr(from, 1 + pos(std::min<size_t>(300, s.size() - from)));
                std::string copies;
                for (size_t k = 0; k < depth / 30 + 2; ++k)
                    copies += block;
                s.insert(at, copies);
            }
            break;
        }
        default: // truncate
            s.resize(pos(s.size()));
            break;
        }
    }
    return s;
}

// The elements a read model holds, nested lists included: what its memory grows with.
size_t Elements(const XebData& m)
{
    size_t n =
        m.m_vSoils.size() + m.m_vPYCurves.size() + m.m_vRestraints.size() + m.m_vSurcharges.size() +
        m.m_vLoads.size() + m.m_vWater.size() + m.m_vSections.size() + m.m_vPushoverData.size() +
        m.m_vPushoverResults.size() + m.m_vCodeConcreteGrades.size() + m.m_vCodeRebarGrades.size() +
        m.m_vConcreteMaterials.size() + m.m_vRebarMaterials.size() + m.m_vSteelMaterials.size() +
        m.m_vApiSandCoeffs.size() + m.m_vMomentCurvature.size() + m.m_vModificationFactors.size() +
        m.m_vNodes.size() + m.m_vPileLevels.size();
    for (const auto* results : {&m.m_vResults, &m.m_vStoredResults})
        for (const RuzXebResult& r : *results)
            n += 1 + r.m_vNodeResults.size() + r.m_vRestForces.size() + r.m_vMessages.size() +
                 r.m_vPYAdjustments.size();
    for (const RuzCurve& c : m.m_vPYCurves)
        n += static_cast<size_t>(c.NumPoints());
    for (const RuzXebPushoverResult& p : m.m_vPushoverResults)
        n += p.m_vSectionValues.size();
    return n;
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

    const size_t kFreshElements = Elements(XebData());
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
        // Memory grows no faster than the file: all counts together claim at most the file's
        // size, and every element read without a count takes at least a byte of it.
        EXPECT_LE(Elements(model), 2 * input.size() + kFreshElements) << "seed run " << runs;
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

// Many lists whose counts each claim the whole file: together they may claim no more
// than the file holds (each count checked against the whole file let a 19 KB file ask
// for hundreds of megabytes).
TEST(JsonCounts, AllCountsTogetherClaimNoMoreThanTheFile)
{
    XebData model;
    RuzXebResult r;
    r.m_vNodeResults.resize(1);
    model.m_vResults.assign(300, r);
    std::string text = ModuleTest::WriteToText(model, true);
    const std::string key = "\"NumNodeResults\":";
    const std::string count = std::to_string(text.size());
    size_t claims = 0;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
    {
        size_t v = at + key.size();
        while (v < text.size() && text[v] == ' ')
            ++v;
        const size_t end = text.find_first_not_of("0123456789", v);
        text.replace(v, end - v, count);
        ++claims;
    }
    ASSERT_EQ(claims, 300u);
    XebData read;
    const XebFileResult result = ReadXebData(text, true, read);
    ASSERT_FALSE(result.messages.empty());
    // Refused as a count the file cannot hold, or as one its list does not hold: either way
    // before anything is sized from it.
    const std::string& first = result.messages.front();
    EXPECT_TRUE(first.find("impossible count") != std::string::npos ||
                first.find("NumNodeResults " + count + " but NodeResults holds 1") !=
                    std::string::npos)
        << first;
    EXPECT_LE(Elements(read), text.size() + Elements(XebData()));
}

INSTANTIATE_TEST_SUITE_P(BothReaders, Fuzz, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

} // namespace
} // namespace Vexal::Data

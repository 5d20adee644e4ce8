// Opening a model file as the document does (CXebDoc::OnOpenDocument: the working copy, the
// reading, its warnings, the steps after it) when the file holds much that this version does
// not read: per kind of such content, a file of n and of 2n items, the growth exponent
// (time ~ n^e; near 1 for linear work), and a plain file of the same size as the larger one
// (the bundled example with its titles' notes padded to that size: the same bytes read as a
// text) beside it.
//
// Usage: open_bench [n]   (n: the larger count, 200,000 unless given)
// Every figure is the best of three opens.

#include "document/DocumentHost.h"
#include "document/XebDoc.h"
#include "document/modules/XebDataFile.h"
#include "model/XebData.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Vexal::Data::XebData;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The bundled example as the program writes it, with its titles' notes padded by `pad`
// characters.
std::string ExampleText(bool json, std::size_t pad)
{
    XebData model;
    const auto read = Vexal::Data::ReadXebDataFile(
        fs::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw", model);
    if (!read.ok) return {};
    model.Titles().SetNotes(std::string(pad, 'x'));
    std::ostringstream out;
    return Vexal::Data::WriteXebData(out, model, json).ok ? out.str() : std::string();
}

// A host that keeps the length of the longest message the open told, and tells nothing.
class MeasuringHost : public Xeb::CSilentHost
{
public:
    void LogMessage(const std::string& text) override { longest = std::max(longest, text.size()); }
    std::size_t longest = 0;
};

// The best of three opens of the file, as the document opens it; negative when it fails.
// `longest`: the length of the longest message of the open.
double OpenMs(const fs::path& file, std::size_t& longest)
{
    double best = 1e300;
    for (int rep = 0; rep < 3; ++rep)
    {
        Xeb::CDocumentContext ctx;
        ctx.workingFolder = file.parent_path() / "working";
        MeasuringHost host;
        CXebDoc doc(ctx, host);
        const auto t0 = Clock::now();
        const bool opened = doc.OnOpenDocument(file.string());
        const double ms = Ms(t0, Clock::now());
        doc.OnCloseDocument();
        if (!opened) return -1;
        best = std::min(best, ms);
        longest = host.longest;
    }
    return best;
}

// `text` with `insert` placed at the first `mark` after `after` (before it, or just after it).
std::string Inserted(const std::string& text, const std::string& after, const std::string& mark,
                     const std::string& insert, bool behind = false)
{
    const std::size_t from = text.find(after);
    std::size_t at = from == std::string::npos ? from : text.find(mark, from + after.size());
    if (at == std::string::npos) return {};
    if (behind) at += mark.size();
    return text.substr(0, at) + insert + text.substr(at);
}

struct Kind
{
    const char* name;
    bool json;
    // The example's text with n items of the content.
    std::string (*make)(const std::string& example, std::size_t n);
};

const Kind kKinds[] = {
    {"JSON: further elements of the root array", true,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += ",{\"e\":" + std::to_string(i) + "}";
         const std::size_t end = t.rfind(']');
         return end == std::string::npos ? std::string() : t.substr(0, end) + items + t.substr(end);
     }},
    {"JSON: members of the root beside its array", true,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += "\"Note" + std::to_string(i) + "\":1,";
         return Inserted(t, "", "{", items, true);
     }},
    {"JSON: modules this version does not know", true,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += "\"Future" + std::to_string(i) + "\":[1],";
         return Inserted(t, "\"XebDataFile\"", "{", items, true);
     }},
    {"JSON: members this version does not read, one in each of n surcharges", true,
     [](const std::string& t, std::size_t n)
     {
         std::string items = "\"Surcharges\":[";
         for (std::size_t i = 0; i < n; ++i)
             items +=
                 std::string(i == 0 ? "" : ",") +
                 "{\"Surcharge\":{\"SurchargeLevel\":-1.0,\"SurchargePressure\":1000.0},\"Extra" +
                 std::to_string(i) + "\":1}";
         return Inserted(t, "\"XebDataFile\"", "{", items + "],", true);
     }},
    {"JSON: names given twice in one record", true,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n / 2; ++i)
             items += "\"Twice" + std::to_string(i) + "\":1,\"Twice" + std::to_string(i) + "\":2,";
         return Inserted(t, "\"GeneralData\": [", "{", items, true);
     }},
    {"JSON: records of a module of one record after its first", true,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += ",{}";
         return Inserted(t, "\"ConvergenceControl\": [", "}", items, true);
     }},
    {"text: lines between modules", false,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += "a note " + std::to_string(i) + "\n";
         return Inserted(t, "MODULE 206010 ", "MODULE 206020 ", items);
     }},
    {"text: records past a module's count", false,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += "0 0 " + std::to_string(i) + " ;\n";
         return Inserted(t, "MODULE 200090 ", "END\n", items);
     }},
    {"text: fields after a record", false,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += " " + std::to_string(i);
         return Inserted(t, "MODULE 200090 ", " ;", items);
     }},
    {"text: module headers after one this version does not know", false,
     [](const std::string& t, std::size_t n)
     {
         std::string items = "MODULE 999999 1 0 0 \"Bogus\"\nEND\n";
         for (std::size_t i = 0; i < n; ++i)
             items += "MODULE 999999 1 0 0 \"Bogus " + std::to_string(i) + "\"\nEND\n";
         return t + items;
     }},
    {"text: a module given again and again", false,
     [](const std::string& t, std::size_t n)
     {
         std::string items;
         for (std::size_t i = 0; i < n; ++i)
             items += "MODULE 206070 2 0 0 \"Surcharges\"\nEND\n";
         return t + items;
     }},
};

} // namespace

int main(int argc, char** argv)
{
    const std::size_t large = argc > 1 ? std::max(2L, std::atol(argv[1])) : 200000;
    const std::size_t small = large / 2;
    const fs::path folder =
        fs::temp_directory_path() / ("xeb-open-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "working");
    const auto write = [&](const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    std::printf("Open as the document does, best of 3: %zu and %zu items of content not read, "
                "and a plain file of the size of the larger\n",
                small, large);
    int failures = 0;
    for (const Kind& kind : kKinds)
    {
        const std::string example = ExampleText(kind.json, 0);
        const std::string a = kind.make(example, small);
        const std::string b = kind.make(example, large);
        const std::string ext = kind.json ? ".json" : ".xbw";
        const std::string plain = example.empty() || b.size() < example.size()
                                      ? std::string()
                                      : ExampleText(kind.json, b.size() - example.size());
        if (a.empty() || b.empty() || plain.empty())
        {
            std::printf("%s: FAILED (the file could not be made)\n", kind.name);
            ++failures;
            continue;
        }
        std::size_t longest = 0, unused = 0;
        const double msA = OpenMs(write("small" + ext, a), unused);
        const double msB = OpenMs(write("large" + ext, b), longest);
        const double msPlain = OpenMs(write("plain" + ext, plain), unused);
        if (msA < 0 || msB < 0 || msPlain < 0)
        {
            std::printf("%s: FAILED (the file did not open)\n", kind.name);
            ++failures;
            continue;
        }
        std::printf("%s: %zu: %.1f ms, %zu (%.2f MB): %.1f ms, growth exponent %.2f; plain file "
                    "of %.2f MB: %.1f ms, ratio %.2f; the longest message %zu characters\n",
                    kind.name, small, msA, large, static_cast<double>(b.size()) / 1e6, msB,
                    std::log2(msB / std::max(msA, 1e-3)), static_cast<double>(plain.size()) / 1e6,
                    msPlain, msB / msPlain, longest);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return failures == 0 ? 0 : 1;
}

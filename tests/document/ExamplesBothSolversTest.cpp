// Every bundled example analysed through the band solver and through the dense
// reference solver: the analysed files agree number by number to 1e-9 relative.

#include "document/AnalyseFile.h"
#include "engine/PileSolver.h"
#include "tests/document/DocFixture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Vexal::Engine::SolverKind;

// Restores the solver the process had.
struct SolverGuard
{
    SolverKind saved = Vexal::Engine::DefaultSolverKind();
    ~SolverGuard() { Vexal::Engine::SetDefaultSolverKind(saved); }
};

// The words of a line; in a text value the written tabs ("\\t") and its quotes part words
// too, so that the figures of an iteration line are compared as numbers.
std::vector<std::string> Tokens(std::string text)
{
    for (size_t at = text.find("\\t"); at != std::string::npos; at = text.find("\\t", at))
        text.replace(at, 2, " ");
    std::replace(text.begin(), text.end(), '"', ' ');
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// A word of the form of a date (2026-12-15) or a time of day (23:23): the save's stamp in
// the file's history, which two runs may write on either side of a minute (or of midnight).
bool StampWord(const std::string& t)
{
    auto digits = [&t](std::size_t from, std::size_t count)
    {
        return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(from),
                           t.begin() + static_cast<std::ptrdiff_t>(from + count),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (t.size() == 10 && t[4] == '-' && t[7] == '-')
        return digits(0, 4) && digits(5, 2) && digits(8, 2);
    if (t.size() == 5 && t[2] == ':') return digits(0, 2) && digits(3, 2);
    return false;
}

bool Number(const std::string& t, double& v)
{
    const char* end = t.data() + t.size();
    const auto r = std::from_chars(t.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

using BothSolvers = DocFixture;

TEST_F(BothSolvers, EveryBundledExampleGivesTheSameAnalysedFile)
{
    SolverGuard guard;
    int examples = 0;
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(XEB_SOURCE_DIR) / "examples"))
    {
        if (e.path().extension() != ".xbw") continue;
        ++examples;
        SCOPED_TRACE(e.path().filename().string());
        std::string text[2];
        int k = 0;
        for (SolverKind kind : {SolverKind::Band, SolverKind::Dense})
        {
            Vexal::Engine::SetDefaultSolverKind(kind);
            // The same folder both times: the file records where it was saved.
            const fs::path folder = tmp.path / "run";
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path copy = folder / e.path().filename();
            fs::copy_file(e.path(), copy);
            std::ostringstream log;
            const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(copy.string(), log);
            ASSERT_TRUE(r.ok) << log.str();
            text[k++] = Slurp(r.savedPath);
        }
        // Line by line (a line is one record: a node's results, an iteration line); a
        // number is compared relative to the largest magnitude of its record, so that a
        // moment passing through zero deep in the pile is held to the record's scale.
        std::istringstream bandLines(text[0]), denseLines(text[1]);
        std::string bl, dl;
        int numbers = 0, line = 0;
        while (std::getline(denseLines, dl))
        {
            ++line;
            ASSERT_TRUE(std::getline(bandLines, bl)) << "line " << line;
            const std::vector<std::string> band = Tokens(bl), dense = Tokens(dl);
            ASSERT_EQ(band.size(), dense.size()) << "line " << line;
            double scale = 0.0;
            for (const std::string& t : dense)
                if (double v; Number(t, v)) scale = std::max(scale, std::abs(v));
            for (std::size_t i = 0; i < band.size(); ++i)
            {
                double a, b;
                if (Number(band[i], a) && Number(dense[i], b) && std::isfinite(b))
                {
                    ++numbers;
                    ASSERT_LE(std::abs(a - b), 1e-9 * scale)
                        << "line " << line << ": " << bl << "\n against " << dl;
                }
                else if (!(StampWord(band[i]) && StampWord(dense[i]) &&
                           band[i].size() == dense[i].size()))
                    ASSERT_EQ(band[i], dense[i]) << "line " << line;
            }
        }
        EXPECT_FALSE(std::getline(bandLines, bl));
        EXPECT_GT(numbers, 1000);
    }
    EXPECT_GE(examples, 3);
}

} // namespace

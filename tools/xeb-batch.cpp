// xeb-batch: the program without a window. Opens a model file as a document, checks and
// analyses it, saves the analysed model beside it, and says by its exit status whether
// the result can be trusted.
#include "document/AnalyseFile.h"
#include "engine/AnalysisProgress.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace
{

// Exit statuses (documented in the README).
enum ExitStatus
{
    kSound = 0,       // every increment converged (every pushover point solved)
    kNotSound = 1,    // the node generator refused the levels of a model entered by
                      // level, the data checks refused the model (or found it beyond what the
                      // machine can hold), the run ran out of memory or stopped (nothing
                      // saved), or it ended with a termination code, an increment that did
                      // not converge, or a pushover point without a solution
    kFileProblem = 2, // the file could not be read (or only in part, or it holds no
                      // model), or the analysed copy could not be saved
    kUsage = 64,      // wrong arguments
};

const char* const kUsageText =
    "usage: xeb-batch <model.xbw|model.json>\n"
    "\n"
    "Checks and analyses the model without a window and saves the analysed model\n"
    "beside it as <name>_analysed.<ext>. Tells each load increment as it starts, and\n"
    "then the status of each. A model entered by level is analysed on the nodes its\n"
    "levels give, made again as the desktop's Analyse makes them.\n"
    "\n"
    "Exit status:\n"
    "  0   every increment converged; the analysed model was saved\n"
    "  1   the node generator refused the pile's levels, or the data checks found\n"
    "      errors, or the analysis needs more memory or work than this machine\n"
    "      allows (nothing was analysed), or the run ran out of\n"
    "      memory or stopped on an error (nothing was saved), or an increment did not\n"
    "      converge (\"not converged at the iteration limit\" names its iterations and\n"
    "      the errors left) or ended with a termination code, or a pushover point found\n"
    "      no solution (the analysed model was saved with what the run gave)\n"
    "  2   the file could not be read, or only in part, or it holds no model, or the\n"
    "      analysed model could not be saved\n"
    "  64  wrong arguments\n";

// Tells each increment as it starts, at once: a long run shows where it is.
class IncrementProgress : public Vexal::Engine::IAnalysisProgress
{
public:
    explicit IncrementProgress(const char* path) : m_path(path) {}
    void OnIncrementStart(int increment) override
    {
        std::printf("%s: analysing increment %d\n", m_path, increment);
        std::fflush(stdout);
    }
    void OnText(const std::string&) override {}
    void OnIterationLine(const double[5]) override {}
    void OnTerminated(int) override {}
    void OnNodeDone(int) override {}

private:
    const char* m_path;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsageText, stdout);
        return kSound;
    }
    if (argc != 2 || argv[1][0] == '-')
    {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    const std::filesystem::path path = argv[1];
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
    {
        std::fprintf(stderr, "%s: the file does not exist\n", path.c_str());
        return kFileProblem;
    }
    if (!std::filesystem::is_regular_file(path, ec))
    {
        std::fprintf(stderr, "%s: not a regular file\n", path.c_str());
        return kFileProblem;
    }
    IncrementProgress progress(argv[1]);
    const Xeb::CAnalyseFileResult r =
        Xeb::AnalyseFileWithoutWindow(path.string(), std::cerr, &progress);
    switch (r.status)
    {
    case Xeb::AnalyseFileStatus::FileProblem:
        std::fprintf(stderr, "%s: not analysed: the file could not be read or saved.\n",
                     path.c_str());
        return kFileProblem;
    case Xeb::AnalyseFileStatus::Refused:
        std::fprintf(stderr, "%s: not analysed: %s (above).\n", path.c_str(),
                     r.nodesRefused          ? "the node generator refused the pile's levels"
                     : r.outcome.outOfMemory ? "the analysis ran out of memory"
                                             : "the data checks found errors");
        return kNotSound;
    case Xeb::AnalyseFileStatus::Sound:
    case Xeb::AnalyseFileStatus::NotSound:
        break;
    }
    if (r.outcome.failed)
    {
        std::fprintf(stderr, "%s: the analysis stopped (above); no analysed model was saved.\n",
                     path.c_str());
        return kNotSound;
    }
    for (const auto& inc : r.outcome.increments)
        std::printf("Increment %d: %s\n", inc.number, inc.Describe().c_str());
    for (const std::string& line : r.outcome.pushoverFailures)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : r.outcome.warnings)
        std::printf("%s\n", line.c_str());
    if (r.status == Xeb::AnalyseFileStatus::Sound)
    {
        std::printf("%s: analysed, %d %s stored.\nThe analysed model was saved as %s\n",
                    path.c_str(), r.increments,
                    r.pushover ? "pushover point(s)" : "load increment(s)", r.savedPath.c_str());
        return kSound;
    }
    std::printf("%s: analysed, but the results are not sound (see above).\nThe analysed model "
                "was saved as %s\n",
                path.c_str(), r.savedPath.c_str());
    return kNotSound;
}

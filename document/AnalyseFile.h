#pragma once
// The analysis of a model file without a window: open it as a document, check and
// analyse it, and save the analysed model beside the file.

#include "engine/ModelAnalysis.h"

#include <iosfwd>
#include <string>

namespace Xeb
{

enum class AnalyseFileStatus
{
    Sound,       // analysed, every increment converged, saved
    NotSound,    // analysed and saved, but an increment did not converge or ended with
                 // a termination code, or a pushover point found no solution; or the
                 // run broke off (outcome.failed): nothing saved
    Refused,     // the node generator refused the levels of a model entered by level
                 // (nodesRefused), the data checks found errors, or the run ran out of
                 // memory (outcome.outOfMemory): nothing saved
    FileProblem, // the file could not be read (or only in part), or the copy not saved
};

struct CAnalyseFileResult
{
    AnalyseFileStatus status = AnalyseFileStatus::FileProblem;
    bool ok = false;           // status == Sound
    std::string savedPath;     // where the analysed model went (empty when not saved)
    int increments = 0;        // result records stored: load increments, or pushover points
    bool pushover = false;     // a pushover analysis (one result record per pushover point)
    bool nodesRefused = false; // the node generator refused the pile's levels: nothing ran
    Vexal::Engine::AnalysisOutcome outcome;
};

// "Pile A.xbw" is saved as "Pile A_analysed.xbw" in the same folder (the same form).
std::string AnalysedFilePath(const std::string& path);

// Messages (and what went wrong) go to log. A file read only up to a broken module is
// neither analysed nor saved. The model is prepared as the desktop's Analyse prepares it
// (CXebDoc::PrepareForAnalysis: a model entered by level gets the nodes its levels give).
// progress, when given, hears the run as it goes.
CAnalyseFileResult AnalyseFileWithoutWindow(const std::string& path, std::ostream& log,
                                            Vexal::Engine::IAnalysisProgress* progress = nullptr);

} // namespace Xeb

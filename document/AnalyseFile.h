#pragma once
// The analysis of a model file without a window: open it as a document, run the
// analysis, and save the analysed model beside the file.

#include <iosfwd>
#include <string>

namespace Xeb
{

struct CAnalyseFileResult
{
    bool ok = false;
    std::string savedPath; // where the analysed model went
    int increments = 0;    // result records stored
};

// "Pile A.xbw" is saved as "Pile A_analysed.xbw" in the same folder (the same form).
std::string AnalysedFilePath(const std::string& path);

// Messages (and what went wrong) go to log.
CAnalyseFileResult AnalyseFileWithoutWindow(const std::string& path, std::ostream& log);

} // namespace Xeb

#pragma once
// The batch regression test: each stored data file is analysed again with the running
// version and its new results are compared with the results the file held, stage by
// stage; the comparison is written as rows of an HTML report.

#include "model/Results.h"

#include <functional>
#include <string>
#include <vector>

namespace Xeb
{

// Compares stored results (written by oldVersion) with new ones. Appends the table, the
// verdict lines ("Identical<br>\n", "**Different**<br>\n", "... has no results.<br>\n")
// to report. 0 when identical, -1 otherwise (also when the stage counts differ). A NaN
// anywhere in the compared node results counts as a difference.
int CompareResults(const std::vector<Vexal::Data::RuzXebResult>& stored,
                   const std::vector<Vexal::Data::RuzXebResult>& fresh,
                   const std::string& oldVersion, const std::string& newVersion,
                   std::string& report);

// What the batch needs of the program for one file.
class IBatchFileRunner
{
public:
    virtual ~IBatchFileRunner() = default;
    // Opens path, analyses it again and hands back the stored and new results and the
    // version that wrote the file. False (with a reason) when it could not.
    virtual bool Reanalyse(const std::string& path, std::vector<Vexal::Data::RuzXebResult>& stored,
                           std::vector<Vexal::Data::RuzXebResult>& fresh, std::string& oldVersion,
                           std::string& error) = 0;
    virtual std::string ProgramVersion() const = 0;
    // Opens path, analyses it again and saves it to the same path. False (with a
    // reason, the file untouched) when it could not.
    virtual bool AnalyseAndSave(const std::string& path, std::string& error) = 0;
};

struct BatchOutcome
{
    int files = 0;
    int different = 0;
    int failed = 0;
    bool Passed() const { return files > 0 && different == 0 && failed == 0; }
};

// The data files (".xbw", ".xbt") of a folder, sorted by name; a file given directly is
// taken as it is.
std::vector<std::string> BatchFiles(const std::string& folderOrFile);

// Runs the batch over the files, writing the whole HTML report into report. The path of
// each file goes to progress as it starts.
BatchOutcome RunBatch(const std::vector<std::string>& files, IBatchFileRunner& runner,
                      std::string& report,
                      const std::function<void(const std::string&)>& progress = {});
// The update run: every file analysed again and saved with its new results.
BatchOutcome UpdateBatch(const std::vector<std::string>& files, IBatchFileRunner& runner,
                         std::string& report,
                         const std::function<void(const std::string&)>& progress = {});

} // namespace Xeb

#pragma once
// The batch regression test from the command line, with no display: every data file of
// a folder is read, analysed again and compared with the results it held.

#include "app/core/AppRules.h"
#include "app/core/BatchCompare.h"

namespace Xeb
{

// Reads the file, keeps the results it held, prepares and runs the analysis again.
class CModelBatchRunner : public IBatchFileRunner
{
public:
    bool Reanalyse(const std::string& path, std::vector<Vexal::Data::RuzXebResult>& stored,
                   std::vector<Vexal::Data::RuzXebResult>& fresh, std::string& oldVersion,
                   std::string& error) override;
    std::string ProgramVersion() const override;
    bool AnalyseAndSave(const std::string& path, std::string& error) override;
};

// Runs the batch in run mode 3 (the previous run mode comes back at the end), writes the
// report to cl.reportPath (or standard output) and returns 0 when every file was
// identical, 1 when one differed or failed, 2 when the report could not be written (a
// target no export may replace is refused before any file is analysed) or no data file
// was found; then problem, when given, gets why (as the error stream does).
int RunBatchCommand(const CommandLine& cl, std::string* problem = nullptr);

} // namespace Xeb

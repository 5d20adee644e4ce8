#include "app/core/BatchCommand.h"

#include "app/core/AtomicFile.h"
#include "document/XebDoc.h"
#include "support/UiHooks.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace Xeb
{

namespace
{
// Opens path as a document in batch mode and hands it to use. False, with a reason, when
// the file cannot be opened or use fails.
template <class Use> bool WithBatchDocument(const std::string& path, std::string& error, Use use)
{
    std::ostringstream errors;
    try
    {
        // Opened in batch mode, the document keeps the results the file held as the
        // stored results and analyses the model again.
        Xeb::CDocumentContext ctx;
        ctx.runMode = Xeb::RunBatchTest;
        ctx.err = &errors;
        CSilentHost host;
        CXebDoc doc(ctx, host);
        if (!doc.OnOpenDocument(path))
        {
            error = "Cannot open the file. " + errors.str();
            return false;
        }
        const bool ok = use(doc);
        if (!ok) error = "Cannot analyse or save the file. " + errors.str();
        doc.OnCloseDocument();
        return ok;
    }
    catch (const std::exception& e)
    {
        std::cerr << path << " : " << e.what() << std::endl;
        error = e.what();
        return false;
    }
}
} // namespace

bool CModelBatchRunner::Reanalyse(const std::string& path,
                                  std::vector<Vexal::Data::RuzXebResult>& stored,
                                  std::vector<Vexal::Data::RuzXebResult>& fresh,
                                  std::string& oldVersion, std::string& error)
{
    return WithBatchDocument(path, error,
                             [&](CXebDoc& doc)
                             {
                                 oldVersion = doc.m_model.ProgTitles().ProgramVersion();
                                 stored = doc.m_model.m_vStoredResults;
                                 fresh = doc.m_model.m_vResults;
                                 return true;
                             });
}

bool CModelBatchRunner::AnalyseAndSave(const std::string& path, std::string& error)
{
    return WithBatchDocument(path, error,
                             [&](CXebDoc& doc) {
                                 return doc.PrepareForAnalysis() && doc.RunAnalysis() &&
                                        doc.OnSaveDocument(path);
                             });
}

std::string CModelBatchRunner::ProgramVersion() const
{
    return Vexal::Data::CProgTitles().ProgramVersion();
}

int RunBatchCommand(const CommandLine& cl)
{
    RunModeScope batch(Zarn::RUNMODE_BATCH);
    std::error_code ec;
    if (!std::filesystem::exists(cl.batchInput, ec))
    {
        std::fprintf(stderr, "xeb: %s does not exist\n", cl.batchInput.c_str());
        return 2;
    }
    const auto files = BatchFiles(cl.batchInput);
    if (files.empty())
    {
        std::fprintf(stderr, "xeb: no data files (.xbw, .xbt) in %s\n", cl.batchInput.c_str());
        return 2;
    }
    CModelBatchRunner runner;
    std::string report;
    auto progress = [](const std::string& p) { std::cout << p << std::endl; };
    BatchOutcome outcome = cl.update ? UpdateBatch(files, runner, report, progress)
                                     : RunBatch(files, runner, report, progress);
    if (cl.reportPath.empty())
        std::cout << report;
    else if (!WriteFileAtomically(cl.reportPath, report))
    {
        std::fprintf(stderr, "xeb: cannot write the report %s\n", cl.reportPath.c_str());
        return 2;
    }
    std::fprintf(stderr, "%d file(s): %d different, %d failed\n", outcome.files, outcome.different,
                 outcome.failed);
    return outcome.Passed() ? 0 : 1;
}

} // namespace Xeb

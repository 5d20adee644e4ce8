#include "app/core/BatchCommand.h"

#include "document/WorkingFiles.h"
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
    // A file that a window (of any instance) has open is not written under it: its model is
    // that window's, and the update would replace it behind the user's back.
    if (IsOpenDocumentFile(path, DefaultWorkingFolder()))
    {
        error = OpenDocumentFileRefusal(path);
        return false;
    }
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

namespace
{
// The report goes where every export goes: never onto the file of an open model (of any
// window or instance of the program, by any name of it), its working copy or backup, and
// through a temporary file beside it. False with the reason when it was not written.
bool RefusedReportTarget(const std::string& path, std::string& why)
{
    if (!IsOpenDocumentFile(path, DefaultWorkingFolder())) return false;
    why = OpenDocumentFileRefusal(path);
    return true;
}

bool WriteReport(const std::string& path, const std::string& report, std::string& why)
{
    if (RefusedReportTarget(path, why)) return false;
    std::error_code ec;
    if (WriteFileSafely(
            path,
            [&](std::ostream& out)
            { return static_cast<bool>(out.write(report.data(), std::streamsize(report.size()))); },
            ec))
        return true;
    why = "cannot write the report " + path + (ec ? ": " + ec.message() : std::string());
    return false;
}

int Problem(const std::string& text, std::string* problem)
{
    std::fprintf(stderr, "xeb: %s\n", text.c_str());
    if (problem) *problem = text;
    return 2;
}
} // namespace

int RunBatchCommand(const CommandLine& cl, std::string* problem)
{
    RunModeScope batch(Zarn::RUNMODE_BATCH);
    std::error_code ec;
    if (!std::filesystem::exists(cl.batchInput, ec))
        return Problem(cl.batchInput + " does not exist", problem);
    const auto files = BatchFiles(cl.batchInput);
    if (files.empty()) return Problem("no data files (.xbw, .xbt) in " + cl.batchInput, problem);
    // A report that could not be written is known before any file is analysed.
    std::string why;
    if (!cl.reportPath.empty() && RefusedReportTarget(cl.reportPath, why))
        return Problem(why, problem);
    CModelBatchRunner runner;
    std::string report;
    auto progress = [](const std::string& p) { std::cout << p << std::endl; };
    BatchOutcome outcome = cl.update ? UpdateBatch(files, runner, report, progress)
                                     : RunBatch(files, runner, report, progress);
    if (cl.reportPath.empty())
        std::cout << report;
    else if (!WriteReport(cl.reportPath, report, why))
        return Problem(why, problem);
    std::fprintf(stderr, "%d file(s): %d different, %d failed\n", outcome.files, outcome.different,
                 outcome.failed);
    return outcome.Passed() ? 0 : 1;
}

} // namespace Xeb

#include "document/AnalyseFile.h"

#include "document/XebDoc.h"

#include <ostream>

namespace Xeb
{

namespace
{

// A desktop that writes every message to the log.
class LogHost : public CSilentHost
{
public:
    explicit LogHost(std::ostream& log) : m_log(log) {}
    void LogMessage(const std::string& text) override { m_log << text << '\n'; }

private:
    std::ostream& m_log;
};

bool HoldsNoModel(const Vexal::Data::XebData& m)
{
    return m.m_vNodes.empty() && m.m_vPileLevels.empty() && m.m_vSections.empty() &&
           m.m_vSoils.empty() && m.m_vLoads.empty() && m.m_vPYCurves.empty();
}

} // namespace

std::string AnalysedFilePath(const std::string& path)
{
    const std::string ext = FileExtension(path);
    const std::string folder = FolderPart(path);
    const std::string name = FileNamePart(path);
    const std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
    const std::string file = stem + "_analysed." + (ext.empty() ? std::string("xbw") : ext);
    return folder.empty() ? file : folder + "/" + file;
}

CAnalyseFileResult AnalyseFileWithoutWindow(const std::string& path, std::ostream& log,
                                            Vexal::Engine::IAnalysisProgress* progress)
{
    CAnalyseFileResult result;
    CDocumentContext context;
    context.runMode = RunAutomation;
    context.automation = true;
    context.copiesToOwnNames = true; // "<name>_analysed.<ext>"
    context.err = &log;
    LogHost host(log);
    CXebDoc doc(context, host);
    if (!doc.OnOpenDocument(path))
    {
        log << path << ": cannot be opened\n";
        return result;
    }
    if (doc.NeedsSaveAs())
    {
        // Read only up to a broken module: an analysis would be of part of the model.
        log << path << ": the file could be read only in part; it was not analysed\n";
        doc.OnCloseDocument();
        return result;
    }
    if (HoldsNoModel(doc.m_model))
    {
        // Nothing of a pile came from the file (modules skipped, or none there): a
        // problem of the file, not of its data.
        log << path
            << ": the file holds no model (no pile, soil or load was read); it was not "
               "analysed\n";
        doc.OnCloseDocument();
        return result;
    }
    // The pile the file's levels describe, as the desktop's Analyse makes it.
    if (!doc.PrepareForAnalysis())
    {
        // The node generator's reason is on the log: the nodes the file holds are not those
        // of its levels, and are not analysed instead.
        log << path << ": the node generator refused the pile's levels; it was not analysed\n";
        doc.OnCloseDocument();
        result.status = AnalyseFileStatus::Refused;
        result.nodesRefused = true;
        return result;
    }
    result.outcome = doc.Analyse(true, progress);
    // Refused (nothing ran, or it ran out of memory) or broken off: no results are kept,
    // and an analysed copy would be empty and replace the one a sound run left.
    if (result.outcome.refused || result.outcome.failed)
    {
        for (const std::string& line : result.outcome.Problems())
            log << line << '\n';
        doc.OnCloseDocument();
        result.status =
            result.outcome.refused ? AnalyseFileStatus::Refused : AnalyseFileStatus::NotSound;
        return result;
    }
    result.increments = static_cast<int>(doc.m_model.m_vResults.size());
    result.pushover =
        doc.m_model.m_General.GetAnalysisType() == Vexal::Data::AnalysisType::Pushover;
    result.savedPath = AnalysedFilePath(path);
    if (!doc.OnSaveDocument(result.savedPath))
    {
        log << result.savedPath << ": cannot be written\n";
        result.savedPath.clear();
        doc.OnCloseDocument();
        return result;
    }
    doc.OnCloseDocument();
    result.status = result.outcome.Sound() ? AnalyseFileStatus::Sound : AnalyseFileStatus::NotSound;
    result.ok = result.status == AnalyseFileStatus::Sound;
    return result;
}

} // namespace Xeb

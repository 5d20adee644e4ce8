// The automation object: import and exports (reports, tables, curves, plots).
#include "app/automation/XebAuto.h"

#include "app/automation/TextImport.h"
#include "app/automation/private/AutoCall.h"
#include "document/WorkingFiles.h"
#include "platform/core/Dimension.h"
#include "views/output/graphics/PlotExport.h"
#include "views/output/report/ReportExport.h"

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{

// ---- import and exports
// ------------------------------------------------------------------------------------------

AutoResult CXebAuto::ImportData(const std::string& path)
{
    return Edit(
        [&](CCall& c)
        {
            std::string reason;
            if (!ImportTextFile(path, c.Model(), m_host.PartialFactorLibrary(), reason))
                Refuse("Unable to import data: " + reason);
            c.Doc().ModelImported();
            // What the text cannot give stays as the model had it: an import into an open
            // model may analyse another pile than the same import into a new one.
            const std::vector<std::string> kept = KeptByImport(c.Model());
            if (kept.empty()) return;
            std::string note = "Imported " + path + "; the model keeps what the file cannot give:";
            for (std::size_t i = 0; i < kept.size(); ++i)
                note += (i == 0 ? " " : "; ") + kept[i];
            c.Doc().Log(note);
        });
}

namespace
{
// The file of an open model, its working copy or its backup (this client's, another
// client's, or one of another instance of the program), however its path is spelled, is
// never an export target: the export would replace the model, or its own file under it. A
// curve export adds ".cur" to a path without an extension; that name is looked at too.
void RefuseOpenDocumentFile(const IAutoDocument& doc, const std::string& path, bool curve = false)
{
    const bool added = curve && !path.empty() && fs::path(path).extension().empty();
    if (IsOpenDocumentFile(path, doc.WorkingFolder()) ||
        (added && IsOpenDocumentFile(path + ".cur", doc.WorkingFolder())))
        Refuse(OpenDocumentFileRefusal(path));
}

// Writes the report of an output item and report switches to path. The
// document's own output item and switches stay as they are, so nothing of one
// export carries into the next call or into a view.
void ExportReport(IAutoDocument& doc, const std::string& path, int item,
                  const ReportSwitches& switches)
{
    RefuseOpenDocumentFile(doc, path);
    std::string reason;
    const XebData& m = doc.Model();
    // In the number formats the user has chosen for reports.
    const std::string markup =
        WriteReport(MakeAutomationReportContext(m, item, switches, doc.Preferences()));
    const std::string title =
        m.Titles().JobTitle().empty() ? m.Titles().FileName() : m.Titles().JobTitle();
    if (!WriteReportFile(path, markup, title, reason)) Refuse(reason);
}
} // namespace

AutoResult CXebAuto::ExportTextOutput(const std::string& path)
{
    // The results with every section of the report.
    ReportSwitches all;
    all.fill(1);
    return Run([&](CCall& c) { ExportReport(c.Doc(), path, ReportResults, all); });
}
AutoResult CXebAuto::ExportTabularOutput(const std::string& path)
{
    return Run([&](CCall& c) { ExportReport(c.Doc(), path, ReportResults, ReportSwitches{}); });
}
AutoResult CXebAuto::ExportResultCurve(const std::string& path, std::int16_t quantity,
                                       std::int16_t increment)
{
    return Run(
        [&](CCall& c)
        {
            RefuseOpenDocumentFile(c.Doc(), path, true);
            std::string reason;
            if (!Vexal::ExportResultCurve(c.Model(), path, quantity, increment - 1, reason))
                Refuse(reason);
        });
}
AutoResult CXebAuto::ExportPushoverCurve(const std::string& path)
{
    return Run(
        [&](CCall& c)
        {
            RefuseOpenDocumentFile(c.Doc(), path, true);
            std::string reason;
            if (!Vexal::ExportPushoverCurve(c.Model(), path, reason)) Refuse(reason);
        });
}
AutoResult CXebAuto::ExportPYCurve(const std::string& path, std::int16_t node)
{
    return Run(
        [&](CCall& c)
        {
            RefuseOpenDocumentFile(c.Doc(), path, true);
            std::string reason;
            if (!Vexal::ExportPYCurve(c.Model(), path, node, reason)) Refuse(reason);
        });
}
AutoResult CXebAuto::ExportOutputSelection(const std::string& path, std::int32_t notes,
                                           std::int32_t general, std::int32_t convergence,
                                           std::int32_t partialFactors, std::int32_t soil,
                                           std::int32_t sections, std::int32_t pileProperties,
                                           std::int32_t loads, std::int32_t pushoverData,
                                           std::int32_t restraints, std::int32_t surcharges,
                                           std::int32_t geometry, std::int32_t results)
{
    // Only the flags decide: no output item.
    const std::pair<int, std::int32_t> flags[] = {
        {SwitchNotes, notes},
        {SwitchGeneral, general},
        {SwitchConvergence, convergence},
        {SwitchPartialFactors, partialFactors},
        {SwitchSoil, soil},
        {SwitchSections, sections},
        {SwitchPileProperties, pileProperties},
        {SwitchLoads, loads},
        {SwitchPushoverData, pushoverData},
        {SwitchRestraints, restraints},
        {SwitchSurcharges, surcharges},
        {SwitchGeometry, geometry},
        {SwitchResults, results},
    };
    ReportSwitches switches{};
    for (const auto& [number, on] : flags)
        switches[static_cast<size_t>(number - 1)] = on != 0;
    return Run([&](CCall& c) { ExportReport(c.Doc(), path, ReportNone, switches); });
}
AutoResult CXebAuto::ExportGraphicalOutput(const std::string& path, std::int32_t displacements,
                                           std::int32_t rotations, std::int32_t pressure,
                                           std::int32_t bending, std::int32_t shear)
{
    // The picture is drawn on the fixed export page without any window, and no export
    // request is left on the document for a later view to act on.
    return Run(
        [&](CCall& c)
        {
            if (path.empty()) Refuse("no file name for the picture");
            RefuseOpenDocumentFile(c.Doc(), path);
            Plot::ResultsPlot plot;
            plot.SetShown(displacements != 0, rotations != 0, pressure != 0, bending != 0,
                          shear != 0);
            std::string error;
            if (!Plot::SaveResultsMetafile(plot, c.Model(), c.Model().Units(), path, error))
                Refuse("Unable to write the picture: " + error);
        });
}

} // namespace Xeb

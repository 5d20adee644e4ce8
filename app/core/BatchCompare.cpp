/*
 * Decides whether a model's reanalysed results match the results stored in its file, and writes
 * both sets as an HTML report. For each stage shared by both lists, CompareResults takes the
 * running extremes of deflection, moment, shear and rotation over the stages up to it and compares
 * them with a relative tolerance. BatchFiles picks the data files to run. RunBatch and UpdateBatch
 * feed them one by one through BatchLoop to an IBatchFileRunner, which either reanalyses and
 * compares or analyses and saves. They count failures and differences in a BatchOutcome.
 */
#include "app/core/BatchCompare.h"

#include "model/EngineUnits.h"
#include "model/ResultExtremes.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Xeb
{
using Vexal::Data::RuzXebResult;
using Vexal::Data::Units::ToKilo;
using Vexal::Data::Units::ToMillimetres;
namespace fs = std::filesystem;

namespace
{
// The eight extremes of all stages up to one, as single-precision numbers: the minimum and
// maximum deflection, moment, shear and rotation.
struct Extremes
{
    // Slot 2q holds the minimum and 2q+1 the maximum of quantity q, in the order of quantities in
    // Over; Over overwrites all eight.
    float v[8] = {1e20f, -1e20f, 1e20f, -1e20f, 1e20f, -1e20f, 1e20f, -1e20f};
    bool nan = false;
};

Extremes Over(const std::vector<RuzXebResult>& results, size_t last)
{
    using Vexal::Data::ResultQuantity;
    const ResultQuantity quantities[4] = {ResultQuantity::Deflection, ResultQuantity::Moment,
                                          ResultQuantity::Shear, ResultQuantity::Rotation};
    Extremes e;
    for (int q = 0; q < 4; ++q)
    {
        // Covers stages 0 through last, so each later stage's extremes include all the earlier
        // ones.
        const Vexal::Data::ResultExtremes x =
            Vexal::Data::ExtremesOfResults(results, quantities[q], 0, static_cast<int>(last));
        // The single-precision extreme is the extreme of the single-precision values.
        e.v[2 * q] = static_cast<float>(x.min.value);
        e.v[2 * q + 1] = static_cast<float>(x.max.value);
        e.nan = e.nan || x.notANumber;
    }
    return e;
}

bool Differ(float s, float t)
{
    if (s == 0.0f) return t != 0.0f;
    // The difference is relative to the stored value s, with a tolerance of 0.1%. For s = 100, t =
    // 100.05 is the same and t = 100.2 differs. Because the test is written as a negated <=, a NaN
    // ratio counts as different. A zero s matches only an exact zero.
    return !(std::fabs((t - s) / s) <= 0.001f);
}

// Numbers in the report are independent of the locale.
std::string Fixed(double v, int decimals)
{
    return Vexal::FileIO::FormatFixedWidth(v, decimals);
}

void Row(std::string& out, const std::string& version, size_t stage, int reserved,
         const Extremes& e)
{
    // The stage is printed one-based. Only the first six slots (deflection, moment, shear) are
    // shown; rotation is compared but not printed.
    out += "<tr><td>" + version + "</td><td>" + std::to_string(stage + 1) + "</td><td>" +
           std::to_string(reserved) + "</td><td>" + Fixed(ToMillimetres(e.v[0]), 1) + "</td><td>" +
           Fixed(ToMillimetres(e.v[1]), 1) + "</td><td>" + Fixed(ToKilo(e.v[2]), 2) + "</td><td>" +
           Fixed(ToKilo(e.v[3]), 2) + "</td><td>" + Fixed(ToKilo(e.v[4]), 2) + "</td><td>" +
           Fixed(ToKilo(e.v[5]), 2) + "</td></tr>\n";
}

std::string HtmlText(const std::string& s)
{
    std::string o;
    for (char c : s)
    {
        // Escapes only &, < and >, which is enough for text inside table cells.
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else
            o += c;
    }
    return o;
}
} // namespace

int CompareResults(const std::vector<RuzXebResult>& stored, const std::vector<RuzXebResult>& fresh,
                   const std::string& oldVersion, const std::string& newVersion,
                   std::string& report)
{
    const std::string newText = newVersion + " (new)";
    const std::string oldText = oldVersion + " (old)";
    const size_t O = stored.size();
    const size_t N = fresh.size();
    int result = 0;

    report += "<table border=\"2\" cellpadding=\"2\" cellspacing=\"2\"><tr><td>Version</td>"
              "<td>Stage</td><td>Termination code</td><td colspan=2>Disp [mm]</td><td "
              "colspan=2>Moment [kNm]</td><td colspan=2>Shear [kN]</td></tr>\n";
    report += "<tr><td></td><td colspan=2></td><td>Min</td><td>Max</td><td>Min</td><td>Max</"
              "td><td>Min</td><td>Max</td></tr>\n";
    // Only the stages that both lists have are compared. A row is printed for a list only at its
    // own last stage: with three stages each, both rows come at i = 2.
    for (size_t i = 0; i < O && i < N; ++i)
    {
        Extremes s = Over(stored, i);
        Extremes t = Over(fresh, i);
        if (s.nan || t.nan)
            result = -1;
        else
            for (int k = 0; k < 8; ++k)
                if (Differ(s.v[k], t.v[k]))
                {
                    result = -1;
                    break;
                }
        // When O is 0 the loop never runs, so O - 1 is never evaluated here.
        if (i == O - 1) Row(report, HtmlText(oldText), i, stored[i].m_nTermination.Value(), s);
        if (i == N - 1) Row(report, HtmlText(newText), i, fresh[i].m_nTermination.Value(), t);
    }
    report += "</table>";
    // The versions themselves (the texts differ by their suffixes).
    if (oldVersion == newVersion) report += "Same version - ";
    if (O == 0)
    {
        report += HtmlText(oldText) + " has no results.<br>\n";
        result = -1;
    }
    if (N == 0)
    {
        report += HtmlText(newText) + " has no results.<br>\n";
        result = -1;
    }
    // Different stage counts are a difference, also in the result.
    if (O != N) result = -1;
    // Both lists empty gives no verdict line, only the two "has no results" lines, and still
    // returns -1.
    if (O == N && result == 0)
        report += "Identical<br>\n";
    else if (O != 0 || N != 0)
        report += "**Different**<br>\n";
    return result;
}

std::vector<std::string> BatchFiles(const std::string& folderOrFile)
{
    std::vector<std::string> files;
    std::error_code ec;
    // A single regular file is returned as it is, whatever its extension.
    if (fs::is_regular_file(folderOrFile, ec)) return {folderOrFile};
    // Lists only the folder's own entries, not subfolders. An error, such as a missing folder,
    // ends the loop and leaves the list as gathered so far.
    for (fs::directory_iterator it(folderOrFile, ec), end; !ec && it != end; it.increment(ec))
    {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        // Lower-casing the extension lets "A.XBW" match too.
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".xbw" || ext == ".xbt") files.push_back(it->path().string());
    }
    // Sorting gives the report a fixed order regardless of the order in which entries are listed.
    std::sort(files.begin(), files.end());
    return files;
}

namespace
{
// The report's head, one call per file, the report's end.
BatchOutcome BatchLoop(const std::vector<std::string>& files, const std::string& heading,
                       std::string& report, const std::function<void(const std::string&)>& progress,
                       const std::function<void(const std::string&, BatchOutcome&)>& one)
{
    BatchOutcome outcome;
    // Assigning rather than appending discards any earlier contents of report.
    report = "<html>\n<head><title>Results of batch testing</title></head>\n<body>\n<p>" + heading +
             "</p>\n";
    for (const auto& path : files)
    {
        // A file is counted before it is run, so files also includes ones that failed.
        ++outcome.files;
        if (progress) progress(path);
        one(path, outcome);
    }
    if (files.empty()) report += "<p>No data files found.</p>\n";
    report += "</body>\n</html>\n";
    return outcome;
}
} // namespace

BatchOutcome RunBatch(const std::vector<std::string>& files, IBatchFileRunner& runner,
                      std::string& report, const std::function<void(const std::string&)>& progress)
{
    return BatchLoop(files, "Results of batch testing", report, progress,
                     [&](const std::string& path, BatchOutcome& outcome)
                     {
                         report += "<h3>" + HtmlText(path) + "</h3>\n";
                         std::vector<RuzXebResult> stored, fresh;
                         std::string oldVersion, error;
                         // A failed reanalysis counts as failed, not as different, and skips the
                         // comparison.
                         if (!runner.Reanalyse(path, stored, fresh, oldVersion, error))
                         {
                             ++outcome.failed;
                             report += "<p>**Failed** : " + HtmlText(error) + "</p>\n";
                         }
                         else if (CompareResults(stored, fresh, oldVersion, runner.ProgramVersion(),
                                                 report) != 0)
                             ++outcome.different;
                     });
}

BatchOutcome UpdateBatch(const std::vector<std::string>& files, IBatchFileRunner& runner,
                         std::string& report,
                         const std::function<void(const std::string&)>& progress)
{
    return BatchLoop(files, "Results of batch testing (update)", report, progress,
                     [&](const std::string& path, BatchOutcome& outcome)
                     {
                         std::string error;
                         // An update never counts a file as different; it can only be updated or
                         // failed.
                         if (runner.AnalyseAndSave(path, error))
                             report += "<p>" + HtmlText(path) + " : updated</p>\n";
                         else
                         {
                             ++outcome.failed;
                             report += "<p>" + HtmlText(path) +
                                       " : **Failed** : " + HtmlText(error) + "</p>\n";
                         }
                     });
}

} // namespace Xeb

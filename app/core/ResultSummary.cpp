#include "app/core/ResultSummary.h"

#include "app/core/RunOutcome.h"
#include "document/XebDoc.h"
#include "engine/ModelAnalysis.h"
#include "model/ResultExtremes.h"
#include "model/XebData.h"
#include "platform/core/NumberText.h"
#include "support/UiHooks.h"

#include <cmath>
#include <sstream>

namespace Xeb
{
using Vexal::FileIO::FormatFixedWidth;

namespace
{
std::string PaddedTo(std::string s, int width)
{
    if (static_cast<int>(s.size()) < width) s.append(width - s.size(), ' ');
    return s;
}
} // namespace

std::string ResultSummaryText(const Vexal::Data::XebData& model)
{
    std::ostringstream o;
    const RunOutcome outcome = OutcomeOfRun(model);
    const auto& results = model.m_vResults;
    if (results.empty())
    {
        o << "The model holds no results: it has not been analysed.\n";
        return o.str();
    }
    o << "Convergence per increment:\n";
    for (int i = 1; i <= static_cast<int>(results.size()); ++i)
    {
        std::string status = "converged";
        for (const auto& p : outcome.problems)
            if (p.increment == i)
                status = p.iterationLimit > 0
                             ? std::string(Vexal::Engine::kNotConvergedAtLimit) + " (" +
                                   std::to_string(p.iterationLimit) + " iterations)"
                             : "ended with termination code " + std::to_string(p.termination) +
                                   (p.message.empty() ? "" : ": " + p.message);
        o << "  Increment " << i << ": " << status << "\n";
    }
    if (outcome.stored + 1 == outcome.planned)
        o << "  Increment " << outcome.planned << ": not analysed\n";
    else if (outcome.stored < outcome.planned)
        o << "  Increments " << outcome.stored + 1 << " to " << outcome.planned
          << ": not analysed\n";

    const auto& units = model.Units();
    // The extremes of the last increment, the moment and the shear on both sides of each
    // node, each at its node's level.
    const int last = static_cast<int>(results.size()) - 1;
    struct Extreme
    {
        const char* name;
        int dimension;
        Vexal::Data::ResultQuantity quantity;
    };
    const Extreme ex[] = {
        {"Maximum deflection", Vexal::DIM_DISPLACEMENT, Vexal::Data::ResultQuantity::Deflection},
        {"Maximum moment", Vexal::DIM_MOMENT, Vexal::Data::ResultQuantity::Moment},
        {"Maximum shear", Vexal::DIM_FORCE, Vexal::Data::ResultQuantity::Shear}};
    o << "Results of increment " << results.size() << " (the last):\n";
    const std::string lengthUnit = units.Label(Vexal::DIM_LENGTH);
    for (const auto& e : ex)
    {
        const Vexal::Data::ResultExtreme x =
            Vexal::Data::ExtremesOfResults(results, e.quantity, last, last).Largest();
        if (!x.Found()) continue;
        const auto& node = results.back().m_vNodeResults[static_cast<std::size_t>(x.node)];
        const double level = static_cast<std::size_t>(x.node) < model.m_vNodes.size()
                                 ? model.m_vNodes[static_cast<std::size_t>(x.node)].GetLevel()
                                 : node.m_dLevel.Value();
        o << "  " << PaddedTo(e.name, 20)
          << FormatFixedWidth(x.value * units.Conversion(e.dimension), 3, 12) << " "
          << PaddedTo(units.Label(e.dimension), 6) << " at level "
          << FormatFixedWidth(level * units.Conversion(Vexal::DIM_LENGTH), 2, 8) << " "
          << lengthUnit << "\n";
    }
    if (!outcome.Sound()) o << "Not every increment converged: these results are not in balance.\n";
    return o.str();
}

namespace
{
// A desktop that keeps what the document says (which module could not be read).
class CollectingHost : public CSilentHost
{
public:
    void LogMessage(const std::string& text) override { said << text << '\n'; }
    std::ostringstream said;
};
} // namespace

int PrintResultSummary(const std::string& path, std::string& out)
{
    std::ostringstream errors;
    CDocumentContext ctx;
    ctx.runMode = RunAutomation; // no dialogs, the file read as it is
    ctx.err = &errors;
    CollectingHost host;
    CXebDoc doc(ctx, host);
    bool opened = false;
    try
    {
        opened = doc.OnOpenDocument(path);
    }
    catch (const std::exception& e)
    {
        errors << e.what() << '\n';
    }
    if (!opened)
    {
        out = path + ": cannot be read. " + host.said.str() + errors.str();
        doc.OnCloseDocument();
        return 2;
    }
    if (doc.ReadInPart())
    {
        // As the batch tool: a model read up to a module it could not read is no model
        // to judge by. Its results were set aside as the file opened (they belong to the
        // whole model), as were results of a module not read whole.
        out = path + "\n" + host.said.str();
        if (!doc.m_model.m_vResults.empty()) out += ResultSummaryText(doc.m_model);
        out += path + ": the file could be read only in part; the model and its results are not "
                      "whole\n";
        doc.OnCloseDocument();
        return 2;
    }
    // What became of the file's results as it opened, when they are gone: none of them is
    // shown, and there are none.
    using Vexal::Data::ResultsFate;
    std::string gone;
    switch (doc.StoredResultsFate())
    {
    case ResultsFate::Dropped:
        gone = "were not whole and were dropped (above)";
        break;
    case ResultsFate::SetAside:
        gone = "were set aside, since the model differs from the input they were made from "
               "(above)";
        break;
    case ResultsFate::OtherVersion:
        gone = "were deleted, since the file was written by version " +
               doc.m_model.ProgTitles().ProgramVersion() + " of Xeb, not this one";
        break;
    case ResultsFate::MadeAgain:
        gone = "were deleted, since the file was written by version " +
               doc.m_model.ProgTitles().ProgramVersion() +
               " of Xeb, whose pile is made again from its levels as it opens";
        break;
    default:
        break;
    }
    if (!gone.empty())
    {
        out = path + "\n" + host.said.str() + "The model holds no results: those in the file " +
              gone + "; analyse it again.\n";
        doc.OnCloseDocument();
        return 2;
    }
    // Every warning of the open comes first: what the file held that the model does not.
    out = path + "\n" + host.said.str() + ResultSummaryText(doc.m_model);
    const bool results = !doc.m_model.m_vResults.empty();
    const bool sound = OutcomeOfRun(doc.m_model).Sound();
    doc.OnCloseDocument();
    return !results ? 2 : sound ? 0 : 1;
}

} // namespace Xeb

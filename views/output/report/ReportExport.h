#pragma once
// Files made from a model's results without a window: the report as text or
// HTML, and the curve files (".cur") of a result along the pile, of the
// pushover curve and of a node's p-y curve. Every write goes through a
// temporary file beside the target, so a failed export leaves no file or the
// old one untouched; each refusal comes back with its reason.

#include "views/output/report/ReportWriter.h"

#include <string>

namespace Vexal
{
namespace Data
{
class XebData;
}

// The distinct section numbers of the node list, in node order.
std::vector<int> NodeSectionNumbers(const Data::XebData& model);

// The report of a model with an output item and report switches (the
// automation server's: its results switch counts).
ReportContext MakeAutomationReportContext(const Data::XebData& model, int item,
                                          const ReportSwitches& switches,
                                          const Xeb::CPrefData& prefs = {});

// True for a path whose extension asks for HTML (".htm", ".html").
bool IsHtmlPath(const std::string& path);
// The report's mark-up rendered for a file: HTML or plain text by the path's extension.
std::string RenderReportFile(const std::string& markup, const std::string& path,
                             const std::string& title);
// Writes the report to path. False, with the reason, when nothing could be written.
bool WriteReportFile(const std::string& path, const std::string& markup, const std::string& title,
                     std::string& reason);

// Curve files. quantity: 0 bending moment, 1 shear, 2 deflection; increment
// from 0; node from 0.
bool ExportResultCurve(const Data::XebData& model, const std::string& path, int quantity,
                       int increment, std::string& reason);
bool ExportPushoverCurve(const Data::XebData& model, const std::string& path, std::string& reason);
bool ExportPYCurve(const Data::XebData& model, const std::string& path, int node,
                   std::string& reason);

} // namespace Vexal

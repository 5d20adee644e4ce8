#pragma once
// A short, readable summary of an analysed model for the command line: convergence per
// increment and the largest deflection, moment and shear of the last increment with
// their levels, in the model's units.

#include <string>

namespace Vexal::Data
{
class XebData;
}

namespace Xeb
{

std::string ResultSummaryText(const Vexal::Data::XebData& model);

// Opens a model file without a window and writes its summary to out. 0 when every
// increment converged, 1 when one did not or ended with an error, 2 when the file could
// not be read or holds no results.
int PrintResultSummary(const std::string& path, std::string& out);

} // namespace Xeb

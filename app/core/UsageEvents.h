#pragma once
// The usage events the program keeps in its diagnostics log: what a start looked like and
// which features an analysis used.

#include <string>
#include <vector>

namespace Vexal::Data
{
class XebData;
}

namespace Xeb
{

// "version::<program version>", "platform::64-bit" (or 32-bit), "os::<system>", where the
// system is read from the text of /etc/os-release (its ID and VERSION_ID, "Linux" when
// absent).
std::vector<std::string> StartupUsageEvents(const std::string& programVersion,
                                            const std::string& osReleaseText);
// The system part of the "os::" event.
std::string OsUsageName(const std::string& osReleaseText);

// The features of an analysis of model (stored units), in the order they are logged.
std::vector<std::string> AnalysisUsageEvents(const Vexal::Data::XebData& model);

} // namespace Xeb

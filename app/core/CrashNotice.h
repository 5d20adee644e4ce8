#pragma once
// The notice of a crash at the next start: when the crash handler left a report that
// the user was not told of yet, the next interactive start says so once and offers the
// diagnostics folder (nothing is shown from inside the crash handler).

#include <string>

namespace Xeb
{

// The stamp of a crash report file (its time of writing and size), empty when there is
// no such file, or when it is not one the crash writer would have written (a link, a file
// of another user or one others may write, a folder that is not private to the user).
std::string CrashReportStamp(const std::string& reportPath);
// Whether to tell of the report with this stamp, the last one told of being lastNoticed.
bool CrashNoticeDue(const std::string& stamp, const std::string& lastNoticed);
// The notice, naming the folder that holds the report.
std::string CrashNoticeText(const std::string& folder);

} // namespace Xeb

#include "app/core/CrashNotice.h"

#include <filesystem>
#include <system_error>

namespace Xeb
{

std::string CrashReportStamp(const std::string& reportPath)
{
    if (reportPath.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(reportPath);
    if (!std::filesystem::is_regular_file(p, ec)) return {};
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(p, ec);
    if (ec) return {};
    const auto ticks = time.time_since_epoch().count();
    return std::to_string(ticks) + ":" + std::to_string(size);
}

bool CrashNoticeDue(const std::string& stamp, const std::string& lastNoticed)
{
    return !stamp.empty() && stamp != lastNoticed;
}

std::string CrashNoticeText(const std::string& folder)
{
    return "Xeb ended unexpectedly the last time it ran. A diagnostic report was saved in\n\n" +
           folder + "\n\nOpen this folder?";
}

} // namespace Xeb

#include "app/core/CrashNotice.h"

#include "support/FileUtilities.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace Xeb
{

std::string CrashReportStamp(const std::string& reportPath)
{
    if (reportPath.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(reportPath);
    // Only a report the crash writer could have written: a regular file (not a link) of
    // the running user that no one else may write, in a private folder of that user, as
    // the writer requires. Anything else in its place was planted.
    struct stat st
    {
    };
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    if (!ZarnFile::EnsurePrivateFolder(p.parent_path().string(), false)) return {};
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

/*
 * Whole-file helpers: one writes text to a temporary file in the target's folder and renames it
 * over the target, and the other reads a regular file into memory under a size limit.
 */
#include "app/core/AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Xeb
{
namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& path, const std::string& text)
{
    // The temporary file is a hidden name in the target's own folder, so the final rename stays
    // within one filesystem. mkstemp replaces the six X characters and creates the file.
    std::string tmpl = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size())
    {
        // write may store fewer bytes than asked, so the loop continues from done; a negative
        // return ends it.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // Permissions are widened from mkstemp's private mode, and fsync runs before the rename so the
    // renamed file holds the full text.
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmpl.c_str());
    return ok;
}

bool ReadSmallFile(const fs::path& path, std::string& text, std::uintmax_t maxBytes)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Shrinks to the bytes actually read in case the file got shorter after its size was taken.
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}
} // namespace Xeb

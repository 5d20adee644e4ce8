#include "document/WorkingFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Xeb
{

namespace
{

std::atomic<FileStep> g_fault{FileStep::None};
std::atomic<int> g_faultSkip{0};

bool Faulted(FileStep step, std::error_code& ec)
{
    if (g_fault.load() != step) return false;
    if (g_faultSkip.load() > 0)
    {
        --g_faultSkip;
        return false;
    }
    ec = std::make_error_code(step == FileStep::Write || step == FileStep::Flush
                                  ? std::errc::no_space_on_device
                                  : std::errc::permission_denied);
    return true;
}

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

// Opens (creating it) and locks the lock file of name. -1 when another holder has
// it. Retries when the file was replaced between opening and locking.
int LockName(const std::string& name, std::error_code& ec)
{
    const std::string lockPath = name + ".lock";
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            ec = LastError();
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close(fd);
            return -1;
        }
        struct stat held
        {
        }, now{};
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &now) == 0 &&
            held.st_ino == now.st_ino && held.st_dev == now.st_dev)
            return fd;
        ::close(fd); // unlinked by its last holder meanwhile: take the new one
    }
    return -1;
}

void Unlock(const std::string& name, int& fd)
{
    if (fd < 0) return;
    ::unlink((name + ".lock").c_str());
    ::close(fd);
    fd = -1;
}

bool SyncFolder(const fs::path& folder)
{
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The file a write to target really replaces: the end of a chain of links.
fs::path ResolveTarget(const fs::path& target)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        const fs::path real = fs::canonical(target, ec);
        if (!ec) return real;
    }
    return target;
}

bool WriteThroughTemporary(const fs::path& target, const std::function<bool(const fs::path&)>& fill,
                           std::error_code& ec)
{
    ec.clear();
    const fs::path real = ResolveTarget(target);
    const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + real.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (Faulted(FileStep::CreateTemporary, ec)) return false;
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
    {
        ec = LastError();
        return false;
    }
    const fs::path temp(name.data());
    auto fail = [&](std::error_code why)
    {
        ::unlink(temp.c_str());
        ec = why;
        return false;
    };

    // Permission bits: those of the file being replaced, else what the umask allows.
    struct stat st
    {
    };
    mode_t mode;
    if (::stat(real.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);

    std::error_code why;
    if (!fill(temp) || Faulted(FileStep::Write, why))
        return fail(why ? why : std::make_error_code(std::errc::io_error));

    const int sync = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (sync < 0) return fail(LastError());
    const bool synced = !Faulted(FileStep::Flush, why) && ::fsync(sync) == 0;
    if (!synced && !why) why = LastError();
    ::close(sync);
    if (!synced) return fail(why);

    if (Faulted(FileStep::Rename, why)) return fail(why);
    if (::rename(temp.c_str(), real.c_str()) != 0) return fail(LastError());
    SyncFolder(folder);
    return true;
}

} // namespace

std::string FileExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

std::string FileExtensionLower(const std::string& path)
{
    std::string e = FileExtension(path);
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

std::string FileNamePart(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string WorkingFilePath(const fs::path& folder, const std::string& path,
                            const std::string& infix, int serial)
{
    std::string ext = FileExtension(path);
    if (ext.empty()) ext = "xbw";
    const std::string name = FileNamePart(path);
    const auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (serial > 1) stem += "(" + std::to_string(serial) + ")";
    return (folder / (stem + infix + "." + ext)).string();
}

fs::path DefaultWorkingFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return fs::path(state) / "xeb" / "work";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "xeb" / "work";
}

bool MakePrivateFolder(const fs::path& folder, std::error_code& ec)
{
    ec.clear();
    fs::create_directories(folder, ec);
    if (ec) return false;
    if (!fs::is_directory(folder, ec))
    {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

CWorkingNames::CWorkingNames(CWorkingNames&& o) noexcept
{
    *this = std::move(o);
}

CWorkingNames& CWorkingNames::operator=(CWorkingNames&& o) noexcept
{
    if (this != &o)
    {
        Release();
        m_sWorking = std::move(o.m_sWorking);
        m_sBackup = std::move(o.m_sBackup);
        m_fdWorking = std::exchange(o.m_fdWorking, -1);
        m_fdBackup = std::exchange(o.m_fdBackup, -1);
    }
    return *this;
}

CWorkingNames::~CWorkingNames()
{
    Release();
}

void CWorkingNames::Release()
{
    Unlock(m_sWorking, m_fdWorking);
    Unlock(m_sBackup, m_fdBackup);
    m_sWorking.clear();
    m_sBackup.clear();
}

bool CWorkingNames::Claim(const fs::path& folder, const std::string& path, CWorkingNames& out)
{
    out.Release();
    for (int serial = 1; serial < 10000; ++serial)
    {
        const std::string working = WorkingFilePath(folder, path, kWorkingCopyInfix, serial);
        const std::string backup = WorkingFilePath(folder, path, kBackupInfix, serial);
        std::error_code ec;
        int fdW = LockName(working, ec);
        if (ec) return false;
        if (fdW < 0) continue;
        int fdB = LockName(backup, ec);
        if (fdB < 0)
        {
            Unlock(working, fdW);
            if (ec) return false;
            continue;
        }
        std::error_code e1, e2;
        if (fs::exists(fs::symlink_status(working, e1)) ||
            fs::exists(fs::symlink_status(backup, e2)))
        {
            // A file left by someone else (a crashed run, say): not ours to reuse.
            Unlock(working, fdW);
            Unlock(backup, fdB);
            continue;
        }
        out.m_sWorking = working;
        out.m_sBackup = backup;
        out.m_fdWorking = fdW;
        out.m_fdBackup = fdB;
        return true;
    }
    return false;
}

bool IsHeldWorkingName(const fs::path& path)
{
    const std::string lockPath = path.string() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

void InjectFileFault(FileStep step, int skip)
{
    g_faultSkip.store(skip);
    g_fault.store(step);
}

bool WriteFileSafely(const fs::path& target, const std::function<bool(std::ostream&)>& write,
                     std::error_code& ec)
{
    return WriteThroughTemporary(
        target,
        [&](const fs::path& temp)
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out || !write(out)) return false;
            out.flush();
            return static_cast<bool>(out);
        },
        ec);
}

bool ReplaceFileSafely(const fs::path& source, const fs::path& target, std::error_code& ec)
{
    return WriteThroughTemporary(
        target,
        [&](const fs::path& temp)
        {
            std::ifstream in(source, std::ios::binary);
            if (!in) return false;
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
            out.flush();
            return static_cast<bool>(out) && !in.bad();
        },
        ec);
}

} // namespace Xeb

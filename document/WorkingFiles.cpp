#include "document/WorkingFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Xeb
{

namespace
{

std::atomic<FileStep> g_fault{FileStep::None};
std::atomic<int> g_faultSkip{0};

// What the safe writes did in this process (FileWriteCounts).
std::atomic<long> g_syncs{0};
std::atomic<long long> g_syncNanoseconds{0};
std::atomic<long> g_formatted{0};
std::atomic<long> g_copied{0};
// A test's hook before the last look at a target and its rename.
std::function<void(const fs::path&)> g_beforeReplace;
// A test's hook after a file was made, before it is locked.
std::function<void(const fs::path&)> g_afterCreate;

// fsync, counted and timed.
int Sync(int fd)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int r = ::fsync(fd);
    g_syncNanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    ++g_syncs;
    return r;
}

bool Faulted(FileStep step, std::error_code& ec)
{
    if (g_fault.load() != step) return false;
    if (g_faultSkip.load() > 0)
    {
        --g_faultSkip;
        return false;
    }
    ec = std::make_error_code(step == FileStep::Write || step == FileStep::Flush ||
                                      step == FileStep::Close
                                  ? std::errc::no_space_on_device
                                  : std::errc::permission_denied);
    return true;
}

// What IsOpenDocumentFile refuses, as its refusal names it.
constexpr const char* kOpenModelFile =
    "the file of an open model, or the working copy or backup of one; choose another file";

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

class RefusalCategory : public std::error_category
{
public:
    const char* name() const noexcept override { return "xeb.file"; }
    std::string message(int code) const override
    {
        switch (static_cast<FileRefusal>(code))
        {
        case FileRefusal::NotRegularFile:
            return "the file exists and is not a regular file";
        case FileRefusal::ForeignLink:
            return "the file is a link that does not belong to you, or leads to a file of "
                   "another user";
        case FileRefusal::DanglingLink:
            return "the file is a link that leads to no file";
        case FileRefusal::ForeignFolder:
            return "the folder belongs to another user or others may change it";
        case FileRefusal::ChangedMeanwhile:
            return "the file was changed on disk while it was being written";
        case FileRefusal::OpenModelFile:
            return std::string("it is ") + kOpenModelFile;
        }
        return "refused";
    }
};

// Six characters for a file name, as mkstemp picks them.
std::string RandomCharacters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string out(6, 'A');
    for (char& c : out)
        c = letters[random() % (sizeof letters - 1)];
    return out;
}

// The name a file is made under, locked, before it is given its own (MakeLockedFile).
constexpr const char* kMadePrefix = ".xeb~";

// A new file in folder (mode 0600), locked with op (LOCK_EX or LOCK_SH) before it has a name
// that any clean-up looks at: it is made as ".xeb~XXXXXX", which none does (they take only
// ".<name>.XXXXXX", "<name>.lock" and "<stem>_M.<ext>"), and NameMadeFile gives it its
// name once it is locked. -1 with ec when it cannot be made.
int MakeLockedFile(const fs::path& folder, int op, fs::path& made, std::error_code& ec)
{
    const std::string pattern = (folder / (std::string(kMadePrefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        ec = LastError();
        return -1;
    }
    // The tests' hook (a clean-up at the worst moment) may make files of its own: not again.
    static thread_local bool inHook = false;
    if (g_afterCreate && !inHook)
    {
        inHook = true;
        g_afterCreate(folder);
        inHook = false;
    }
    // Nobody else has opened a file of that name: the lock is free.
    ::flock(fd, op | LOCK_NB);
    made = name.data();
    return fd;
}

// Renames made to name unless name exists: false (errno EEXIST) then, or when the rename
// failed (errno says why). A file system without a rename that never replaces gets a
// second name (a hard link, which never replaces either), and the first name goes.
bool NameMadeFile(const fs::path& made, const fs::path& name)
{
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(made.c_str(), name.c_str()) != 0) return false;
    ::unlink(made.c_str());
    return true;
}

// Whether fd is the file that path names now (not a file unlinked or replaced meanwhile).
bool StillNamed(int fd, const fs::path& path)
{
    struct stat held
    {
    }, now{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &now) == 0 &&
           held.st_ino == now.st_ino && held.st_dev == now.st_dev;
}

// The lock file at path locked with op (LOCK_EX or LOCK_SH), never waiting, and made when
// missing (MakeLockedFile): no other run ever finds it unlocked. Opened never through a
// link; it must be a regular file of the running user. -1 when another holder keeps it
// from being locked (ec clear), or when it cannot be opened or made (ec says why).
int LockFileAt(const fs::path& path, int op, std::error_code& ec)
{
    ec.clear();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
        {
            // Missing: made locked, then named (unless another run named one meanwhile).
            fs::path made;
            fd = MakeLockedFile(folder, op, made, ec);
            if (fd < 0) return -1;
            if (NameMadeFile(made, path)) return fd;
            const int error = errno;
            ::unlink(made.c_str());
            ::close(fd);
            if (error == EEXIST) continue;
            ec = {error, std::generic_category()};
            return -1;
        }
        if (fd < 0)
        {
            ec = LastError();
            return -1;
        }
        struct stat held
        {
        };
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
        {
            ::close(fd);
            ec = MakeErrorCode(FileRefusal::NotRegularFile);
            return -1;
        }
        if (::flock(fd, op | LOCK_NB) != 0)
        {
            ::close(fd);
            return -1;
        }
        if (StillNamed(fd, path)) return fd;
        ::close(fd); // unlinked by its last holder or a clean-up meanwhile: take the new one
    }
    return -1;
}

// Locks the lock file of name. -1 when another holder has it.
int LockName(const fs::path& name, std::error_code& ec)
{
    return LockFileAt(name.string() + ".lock", LOCK_EX, ec);
}

} // namespace

int ShareLockFile(const fs::path& path, bool& elsewhere, std::error_code& ec)
{
    // A lock held exclusively for an instant (a document's look whether it is the last
    // holder, a clean-up, an export's check) is tried again.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // Alone, the exclusive lock is free; it is then held shared, as every other holder
        // holds it (a change of lock that lets another take it for an instant: again).
        int fd = LockFileAt(path, LOCK_EX, ec);
        elsewhere = false;
        if (fd >= 0)
        {
            if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && StillNamed(fd, path)) return fd;
            ::close(fd);
            continue;
        }
        if (ec) return -1;
        elsewhere = true;
        fd = LockFileAt(path, LOCK_SH, ec);
        if (fd >= 0 || ec) return fd;
        ::usleep(1000);
    }
    ec = std::make_error_code(std::errc::resource_unavailable_try_again);
    return -1;
}

namespace
{

void Unlock(const fs::path& name, int& fd)
{
    if (fd < 0) return;
    ::unlink((name.string() + ".lock").c_str());
    ::close(fd);
    fd = -1;
}

bool SyncFolder(const fs::path& folder)
{
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = Sync(fd) == 0;
    ::close(fd);
    return ok;
}

// The file a write to target really replaces. A link is followed only when it and every
// link after it, and the file at the end, belong to the running user; a link that leads
// nowhere is refused too.
bool ResolveTarget(const fs::path& target, fs::path& real, std::error_code& ec)
{
    fs::path p = target;
    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat st
        {
        };
        if (::lstat(p.c_str(), &st) != 0)
        {
            if (errno != ENOENT)
            {
                ec = LastError();
                return false;
            }
            if (hop > 0)
            {
                ec = MakeErrorCode(FileRefusal::DanglingLink);
                return false;
            }
            real = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode))
        {
            if (hop > 0 && st.st_uid != ::geteuid())
            {
                ec = MakeErrorCode(FileRefusal::ForeignLink);
                return false;
            }
            real = p;
            return true;
        }
        if (st.st_uid != ::geteuid())
        {
            ec = MakeErrorCode(FileRefusal::ForeignLink);
            return false;
        }
        std::error_code rec;
        const fs::path next = fs::read_symlink(p, rec);
        if (rec)
        {
            ec = rec;
            return false;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return false;
}

// Writes all of data to fd: a short write goes on with the rest, an error stops it.
bool WriteAll(int fd, const char* data, std::size_t size, std::error_code& ec)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            ec = n < 0 ? LastError() : std::make_error_code(std::errc::io_error);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The content of one file being written: the writes to its descriptor, each checked,
// the first failure kept (a test's injected fault counts as the first write's).
class FileOut
{
public:
    explicit FileOut(int fd) : m_fd(fd) {}
    int Descriptor() const { return m_fd; }
    const std::error_code& Error() const { return m_error; }
    bool Failed() const { return static_cast<bool>(m_error); }
    // True when a test made this file's writes fail; part of data is written first, as
    // a full disk does.
    bool FaultFirst(const char* data, std::size_t size)
    {
        if (m_checked) return false;
        m_checked = true;
        if (g_fault.load() != FileStep::Write || !Faulted(FileStep::Write, m_error)) return false;
        if (size > 1) (void)!::write(m_fd, data, size / 2);
        return true;
    }
    bool Write(const char* data, std::size_t size)
    {
        if (Failed() || FaultFirst(data, size)) return false;
        return WriteAll(m_fd, data, size, m_error);
    }
    void Fail(std::error_code why)
    {
        if (!m_error) m_error = why;
    }

private:
    int m_fd;
    std::error_code m_error;
    bool m_checked = false;
};

// A stream over FileOut with one buffer: what a writer formats goes to the file in
// pieces of the buffer's size; a failed write sets the stream bad.
class FileOutBuffer : public std::streambuf
{
public:
    explicit FileOutBuffer(FileOut& out) : m_out(out), m_buffer(std::size_t{1} << 16)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    bool Drain()
    {
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return n == 0 || m_out.Write(m_buffer.data(), n);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (n >= static_cast<std::streamsize>(m_buffer.size()))
        {
            // A large block goes straight to the file.
            if (!Drain() || !m_out.Write(s, static_cast<std::size_t>(n))) return 0;
            return n;
        }
        return std::streambuf::xsputn(s, n);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    FileOut& m_out;
    std::vector<char> m_buffer;
};

// Opens a regular file for reading, or false with ec set.
int OpenRegular(const fs::path& path, std::error_code& ec)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        ec = LastError();
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ec = MakeErrorCode(FileRefusal::NotRegularFile);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Copies the whole of the regular file source into out: a clone of its blocks where
// the file system shares them, else a copy in the kernel, else through a buffer.
bool CopyInto(const fs::path& source, FileOut& out)
{
    std::error_code ec;
    const int in = OpenRegular(source, ec);
    if (in < 0)
    {
        out.Fail(ec);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    bool kernel = true;
    // A test's injected fault: through the buffer, so that it strikes the first write.
    if (g_fault.load() == FileStep::Write)
        kernel = false;
    else if (::ioctl(out.Descriptor(), FICLONE, in) == 0)
    {
        ::close(in);
        return true;
    }
    for (bool first = true;; first = false)
    {
        if (kernel)
        {
            const ssize_t n =
                ::copy_file_range(in, nullptr, out.Descriptor(), nullptr, std::size_t{1} << 30, 0);
            if (n > 0) continue;
            if (n == 0) break;
            if (errno == EINTR) continue;
            if (first && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                          errno == EOPNOTSUPP || errno == EBADF))
            {
                kernel = false;
                continue;
            }
            out.Fail(LastError());
            ok = false;
            break;
        }
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
        {
            out.Fail(LastError());
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!out.Write(buffer, static_cast<std::size_t>(n)))
        {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok;
}

// The part of a temporary file's name ".<part>.XXXXXX" that stands for the target's name:
// the name itself, or a shorter form of it when the whole would not fit in a folder entry.
std::string TemporaryPart(const std::string& name)
{
    return FitFileName(name, kMaxFileNameLength - 8);
}

// True for ".<name>.XXXXXX": a temporary file of a safe write to name.
bool IsTemporaryOf(const std::string& file, const std::string& target)
{
    const std::string name = TemporaryPart(target);
    if (file.size() != name.size() + 8 || file[0] != '.' ||
        file.compare(1, name.size(), name) != 0 || file[name.size() + 1] != '.')
        return false;
    for (std::size_t i = name.size() + 2; i < file.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(file[i]))) return false;
    return true;
}

// A file made under the name no clean-up takes (".xeb~XXXXXX") that a run ended before it
// could name it left: older than a minute, when any file being made is locked within
// microseconds (RemoveIfUnlocked then leaves it all the same).
bool IsLeftMadeFile(const fs::path& path)
{
    const std::string file = path.filename().string();
    const std::size_t prefix = std::string(kMadePrefix).size();
    if (file.size() != prefix + 6 || file.compare(0, prefix, kMadePrefix) != 0) return false;
    for (std::size_t i = prefix; i < file.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(file[i]))) return false;
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && ::time(nullptr) - st.st_mtime > 60;
}

// Removes path when it is a regular file of the running user whose lock nobody holds
// (a lock taken on the file itself, as temporary files hold theirs).
void RemoveIfUnlocked(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat st
    {
    }, now{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &now) == 0 &&
        now.st_ino == st.st_ino && now.st_dev == st.st_dev)
        ::unlink(path.c_str());
    ::close(fd);
}

// produce writes the content once the temporary file exists; false fails the write.
// A durable file is flushed to disk before the rename and its folder after it.
bool WriteThroughTemporary(const fs::path& target, const std::function<bool(FileOut&)>& produce,
                           std::error_code& ec, const fs::path& modeFrom, bool durable,
                           const StillUnchanged& unchanged,
                           LinkAtTarget links = LinkAtTarget::Follow)
{
    ec.clear();
    fs::path real = target;
    if (links == LinkAtTarget::Follow && !ResolveTarget(target, real, ec)) return false;
    struct stat st
    {
    };
    bool exists = ::lstat(real.c_str(), &st) == 0;
    // A link to be replaced goes as a whole: the file takes its place as a new one.
    if (exists && S_ISLNK(st.st_mode) && links == LinkAtTarget::Replace)
        exists = false;
    else if (exists && !S_ISREG(st.st_mode))
    {
        ec = MakeErrorCode(FileRefusal::NotRegularFile);
        return false;
    }
    CleanStaleTemporaries(real);
    const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
    if (Faulted(FileStep::CreateTemporary, ec)) return false;
    // Made locked, so that no clean-up (of another run starting meanwhile) takes it, then
    // named ".<name>.XXXXXX", which a later run's clean-up removes when a killed run left it.
    // When no such name can be given, it keeps the name it was made under.
    fs::path temp;
    const int fd = MakeLockedFile(folder, LOCK_EX, temp, ec);
    if (fd < 0) return false;
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const fs::path named =
            folder / ("." + TemporaryPart(real.filename().string()) + "." + RandomCharacters());
        if (NameMadeFile(temp, named))
        {
            temp = named;
            break;
        }
        if (errno != EEXIST) break;
    }
    int held = -1; // after the flush: keeps the lock while the file is closed and renamed
    auto fail = [&](std::error_code why)
    {
        ::unlink(temp.c_str());
        if (held >= 0) ::close(held);
        ec = why;
        return false;
    };

    // Permission bits: those of the file being replaced, else those of modeFrom, else
    // what the umask allows. The owner too, when we may set it.
    mode_t mode;
    struct stat from
    {
    };
    if (exists)
        mode = st.st_mode & 07777;
    else if (!modeFrom.empty() && ::stat(modeFrom.c_str(), &from) == 0)
        mode = from.st_mode & 0777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (exists && ::geteuid() == 0) (void)!::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, mode);

    std::error_code why;
    FileOut out(fd);
    bool produced = false;
    try
    {
        produced = produce(out);
    }
    catch (const std::bad_alloc&)
    {
        out.Fail(std::make_error_code(std::errc::not_enough_memory));
    }
    catch (...)
    {
        ::close(fd);
        fail(std::make_error_code(std::errc::io_error));
        throw;
    }
    if (!produced || out.Failed())
    {
        ::close(fd);
        return fail(out.Failed() ? out.Error() : std::make_error_code(std::errc::io_error));
    }
    if (Faulted(FileStep::Flush, why) || (durable && Sync(fd) != 0))
    {
        if (!why) why = LastError();
        ::close(fd);
        return fail(why);
    }
    held = ::dup(fd);
    if (Faulted(FileStep::Close, why))
    {
        ::close(fd);
        return fail(why);
    }
    if (::close(fd) != 0) return fail(LastError());
    if (Faulted(FileStep::Rename, why)) return fail(why);
    // The last look at the target, as late as it can be: whatever took the time before
    // (formatting, copying, flushing), another program's write meanwhile is kept.
    if (g_beforeReplace) g_beforeReplace(real);
    if (unchanged && !unchanged()) return fail(MakeErrorCode(FileRefusal::ChangedMeanwhile));
    if (::rename(temp.c_str(), real.c_str()) != 0) return fail(LastError());
    if (held >= 0) ::close(held);
    if (durable) SyncFolder(folder);
    return true;
}

} // namespace

const std::error_category& FileRefusalCategory()
{
    static const RefusalCategory category;
    return category;
}

std::error_code MakeErrorCode(FileRefusal why)
{
    return {static_cast<int>(why), FileRefusalCategory()};
}

void CleanStaleTemporaries(const fs::path& target)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    if (name.empty()) return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string file = it->path().filename().string();
        if (IsTemporaryOf(file, name) || IsLeftMadeFile(it->path())) RemoveIfUnlocked(it->path());
    }
}

void CleanStaleModelTemporaries(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec))
    {
        // ".<name>.XXXXXX" where name is a model file of this program.
        const std::string file = it->path().filename().string();
        if (IsLeftMadeFile(it->path()))
        {
            RemoveIfUnlocked(it->path());
            continue;
        }
        if (file.size() <= 8 || file[0] != '.' || file[file.size() - 7] != '.') continue;
        const std::string name = file.substr(1, file.size() - 8);
        const auto dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        std::string ext = name.substr(dot);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext != ".xbw" && ext != ".json" && ext != ".xbt") continue;
        if (IsTemporaryOf(file, name)) RemoveIfUnlocked(it->path());
    }
}

void CleanStaleWorkingFiles(const fs::path& folder)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(it->path());
    for (const fs::path& path : files)
    {
        const std::string file = path.filename().string();
        if (file.size() > 5 && file.compare(file.size() - 5, 5, ".lock") == 0)
        {
            // A lock file nobody holds.
            RemoveIfUnlocked(path);
            continue;
        }
        if (file[0] == '.')
        {
            // ".<name>.XXXXXX": a temporary file of a write that did not finish.
            if ((file.size() > 8 && file[file.size() - 7] == '.' &&
                 IsTemporaryOf(file, file.substr(1, file.size() - 8))) ||
                IsLeftMadeFile(path))
                RemoveIfUnlocked(path);
            continue;
        }
        // "<stem>_M.<ext>": a working copy, stale when nobody holds its name. Its lock is
        // taken while the copy goes, so that no document claims the name meanwhile.
        const auto dot = file.rfind('.');
        const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
        const std::string infix = kWorkingCopyInfix;
        if (stem.size() <= infix.size() ||
            stem.compare(stem.size() - infix.size(), infix.size(), infix) != 0)
            continue;
        // Its lock is taken as a document takes it (made locked when missing, and only the
        // lock its name still gives), so that no run's name is claimed under it meanwhile.
        const std::string lockPath = path.string() + ".lock";
        std::error_code lockError;
        const int fd = LockFileAt(lockPath, LOCK_EX, lockError);
        if (fd < 0) continue;
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
        ::unlink(lockPath.c_str());
        ::close(fd);
    }
}

bool PrepareWorkingFolder(const fs::path& folder, std::error_code& ec)
{
    if (!MakePrivateFolder(folder, ec)) return false;
    static std::mutex mutex;
    static std::vector<fs::path> cleaned;
    std::lock_guard<std::mutex> lock(mutex);
    if (std::find(cleaned.begin(), cleaned.end(), folder) == cleaned.end())
    {
        cleaned.push_back(folder);
        CleanStaleWorkingFiles(folder);
    }
    return true;
}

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

namespace
{

// FNV-1a of a text: a short mark that tells long names apart.
std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

} // namespace

std::string FitFileName(const std::string& name, std::size_t room)
{
    if (name.size() <= room) return name;
    // FNV-1a over the whole name: names that differ only past the cut stay apart.
    const std::uint64_t hash = Fnv1a(name);
    static const char digits[] = "0123456789abcdef";
    std::string mark = "~";
    for (int shift = 60; shift >= 0; shift -= 4)
        mark += digits[(hash >> shift) & 0xf];
    if (room < mark.size()) return mark.substr(0, room);
    std::size_t keep = room - mark.size();
    // Never cut a character of several bytes in two.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep) + mark;
}

fs::path WorkingFilePath(const fs::path& folder, const std::string& path, const std::string& infix,
                         int serial)
{
    std::string ext = FileExtension(path);
    if (ext.empty()) ext = "xbw";
    const std::string name = FileNamePart(path);
    const auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string tail =
        (serial > 1 ? "(" + std::to_string(serial) + ")" : std::string()) + infix + "." + ext;
    // The name and its ".lock" must fit in one folder entry.
    const std::size_t lockLength = std::string(".lock").size();
    if (tail.size() + lockLength < kMaxFileNameLength)
        stem = FitFileName(stem, kMaxFileNameLength - lockLength - tail.size());
    return folder / (stem + tail);
}

std::string AccountHomeFolder()
{
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    // No HOME: the account's home folder.
    struct passwd pw
    {
    };
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

fs::path DefaultWorkingFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return fs::path(state) / "xeb" / "work";
    if (const std::string home = AccountHomeFolder(); !home.empty())
        return fs::path(home) / ".local" / "state" / "xeb" / "work";
    // Nothing of the user's own: a per-user name in the temporary folder, which
    // MakePrivateFolder refuses when someone else made it first.
    return fs::temp_directory_path() / ("xeb-" + std::to_string(::geteuid())) / "work";
}

namespace
{

// A folder owned by the running user (a link to it must be the user's too).
bool OwnFolder(const fs::path& folder, std::error_code& ec)
{
    struct stat st
    {
    };
    if (::lstat(folder.c_str(), &st) != 0)
    {
        ec = LastError();
        return false;
    }
    if (S_ISLNK(st.st_mode))
    {
        if (st.st_uid != ::geteuid() || ::stat(folder.c_str(), &st) != 0)
        {
            ec = MakeErrorCode(FileRefusal::ForeignFolder);
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode))
    {
        ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    if (st.st_uid != ::geteuid())
    {
        ec = MakeErrorCode(FileRefusal::ForeignFolder);
        return false;
    }
    return true;
}

} // namespace

bool IsReadOnlyFile(const fs::path& path)
{
    struct stat st
    {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

bool MakePrivateFolder(const fs::path& folder, std::error_code& ec)
{
    ec.clear();
    if (folder.empty())
    {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // Missing folders are made private from the start.
    fs::path made;
    for (const fs::path& part : folder.lexically_normal())
    {
        made /= part;
        if (part.empty() || part == made.root_path()) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
        {
            ec = LastError();
            return false;
        }
    }
    if (!OwnFolder(folder, ec)) return false;
    // The folder above it must not be someone else's, who could swap the folder.
    const fs::path canonical = fs::canonical(folder, ec);
    if (ec) return false;
    struct stat parent
    {
    };
    if (canonical.has_parent_path() && canonical != canonical.root_path() &&
        ::stat(canonical.parent_path().c_str(), &parent) == 0 && parent.st_uid != ::geteuid() &&
        parent.st_uid != 0)
    {
        ec = MakeErrorCode(FileRefusal::ForeignFolder);
        return false;
    }
    if (::chmod(canonical.c_str(), 0700) != 0)
    {
        ec = LastError();
        return false;
    }
    return true;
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
        m_working = std::move(o.m_working);
        m_backup = std::move(o.m_backup);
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
    Unlock(m_working, m_fdWorking);
    Unlock(m_backup, m_fdBackup);
    m_working.clear();
    m_backup.clear();
}

bool CWorkingNames::Claim(const fs::path& folder, const fs::path& path, CWorkingNames& out)
{
    std::error_code ec;
    return Claim(folder, path, out, ec);
}

bool CWorkingNames::Claim(const fs::path& folder, const fs::path& path, CWorkingNames& out,
                          std::error_code& why)
{
    why.clear();
    out.Release();
    for (int serial = 1; serial < 10000; ++serial)
    {
        const fs::path working = WorkingFilePath(folder, path.string(), kWorkingCopyInfix, serial);
        const fs::path backup = WorkingFilePath(folder, path.string(), kBackupInfix, serial);
        std::error_code ec;
        int fdW = LockName(working, ec);
        if (ec)
        {
            why = ec;
            return false;
        }
        if (fdW < 0) continue;
        int fdB = LockName(backup, ec);
        if (fdB < 0)
        {
            Unlock(working, fdW);
            if (ec)
            {
                why = ec;
                return false;
            }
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
        out.m_working = working;
        out.m_backup = backup;
        out.m_fdWorking = fdW;
        out.m_fdBackup = fdB;
        return true;
    }
    why = std::make_error_code(std::errc::resource_unavailable_try_again);
    return false;
}

bool IsHeldWorkingName(const fs::path& path)
{
    const std::string lockPath = path.string() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::string OpenPathLockName(const fs::path& path)
{
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) full = fs::absolute(path, ec).lexically_normal();
    const std::uint64_t hash = Fnv1a(full.string());
    char name[40];
    std::snprintf(name, sizeof name, "open-%016llx.lock", static_cast<unsigned long long>(hash));
    return name;
}

std::string OpenFileLockName(unsigned long long dev, unsigned long long ino)
{
    char name[64];
    std::snprintf(name, sizeof name, "open-%llx-%llx.lock", dev, ino);
    return name;
}

namespace
{
// Whether someone holds the lock file at path (shared or not): it cannot be locked alone.
bool IsHeldLock(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}
} // namespace

bool IsOpenDocumentFile(const fs::path& path, const fs::path& workingFolder)
{
    if (path.empty()) return false;
    std::error_code ec;
    // Every spelling of the name to one: absolute, "." and ".." gone, links followed.
    fs::path name = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) name = fs::absolute(path, ec).lexically_normal();
    // The lock file beside a held name stands for it.
    fs::path held = name;
    if (held.extension() == ".lock") held.replace_extension();
    if (IsHeldWorkingName(held) || IsHeldWorkingName(path.lexically_normal())) return true;
    if (workingFolder.empty()) return false;
    // A lock file held by anyone (an open lock, held shared, too).
    if (name.extension() == ".lock" && IsHeldLock(name)) return true;
    // A user's file open in a document: by its path, or by the file itself (another name).
    if (IsHeldLock(workingFolder / OpenPathLockName(path))) return true;
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 &&
           IsHeldLock(workingFolder / OpenFileLockName(st.st_dev, st.st_ino));
}

std::string OpenDocumentFileRefusal(const std::string& path)
{
    return path + " is " + kOpenModelFile;
}

void InjectFileFault(FileStep step, int skip)
{
    g_faultSkip.store(skip);
    g_fault.store(step);
}

void SetAfterCreateHook(std::function<void(const fs::path& folder)> hook)
{
    g_afterCreate = std::move(hook);
}

void SetBeforeReplaceHook(std::function<void(const fs::path& target)> hook)
{
    g_beforeReplace = std::move(hook);
}

bool WriteFileSafely(const fs::path& target, const std::function<bool(std::ostream&)>& write,
                     std::error_code& ec, const fs::path& modeFrom, bool durable,
                     const StillUnchanged& unchanged, LinkAtTarget links)
{
    return WriteThroughTemporary(
        target,
        [&](FileOut& file)
        {
            ++g_formatted;
            FileOutBuffer buffer(file);
            std::ostream out(&buffer);
            return write(out) && out.flush() && buffer.Drain();
        },
        ec, modeFrom, durable, unchanged, links);
}

bool ReplaceFileSafely(const fs::path& source, const fs::path& target, std::error_code& ec,
                       const fs::path& modeFrom, bool durable, const StillUnchanged& unchanged)
{
    return WriteThroughTemporary(
        target,
        [&](FileOut& file)
        {
            ++g_copied;
            return CopyInto(source, file);
        },
        ec, modeFrom, durable, unchanged);
}

FileWriteCounts CountedFileWrites()
{
    FileWriteCounts c;
    c.syncs = g_syncs.load();
    c.syncSeconds = static_cast<double>(g_syncNanoseconds.load()) * 1e-9;
    c.formatted = g_formatted.load();
    c.copied = g_copied.load();
    return c;
}

} // namespace Xeb

/*
 * Implements a registry-like settings store on top of wxFileConfig files. Opening a key loads the
 * whole hive file into memory and resolves the key path ignoring case; reads are served from that
 * snapshot, never from disk. Each write takes the user store's lock file, re-reads the store,
 * applies the one change, saves through a temporary file and a rename, and then replaces the key's
 * snapshot with the saved copy. Values keep their type as a text prefix through EncodeValue and
 * DecodeValue. ReadRemoteConfigurable copies a machine value into the user hive whenever the
 * machine's stamp for it changes.
 */
#include "support/Registry.h"

#include "support/BaseUtil.h"
#include "support/Check.h"
#include "support/FileUtilities.h"
#include "support/Maintenance.h"
#include "support/private/Env.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zarn::Registry
{
// Key holds this through a unique_ptr to a forward-declared struct, so Key's constructor and
// destructor have to be defined in this file, where Hive is complete.
struct Hive
{
    std::unique_ptr<wxFileConfig> config;
};

namespace
{
// Size cap handed to ReadSmallFile for the store.
constexpr std::size_t kMaxStoreBytes = 4 * 1024 * 1024;
const char* const kStoreRelativePath = "Vexal/registry.conf";

// W and U convert between std::string and wxString as UTF-8 in both directions.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s.data(), s.size());
}
std::string U(const wxString& s)
{
    return s.utf8_string();
}

// The store's contents; an empty store when the file does not exist, nothing when it
// exists but cannot be read whole (then it must not be written over either).
std::unique_ptr<wxFileConfig> LoadConfig(const std::string& path)
{
    // wxLogNull silences wx log messages for this scope, so a malformed store is parsed quietly
    // instead of reporting to the user.
    wxLogNull quiet;
    std::string bytes;
    // Another process may create the store between our failed read and the
    // check that it is missing: then the read is tried again.
    for (int attempt = 0;; ++attempt)
    {
        // Three reads at most (attempts 0, 1 and 2); a missing file ends the loop with empty
        // bytes, which parse to an empty store.
        if (auto text = ZarnFile::ReadSmallFile(path, kMaxStoreBytes))
        {
            bytes = std::move(*text);
            break;
        }
        struct stat st;
        if (path.empty()) return nullptr;
        if (stat(path.c_str(), &st) != 0 && errno == ENOENT) break; // no store yet: empty
        // The file exists, or stat failed for some other reason, and it still could not be read
        // after three tries: returning nothing makes callers refuse to write.
        if (attempt == 2) return nullptr;
    }
    // Parsing the bytes already in memory means the config reflects exactly one read of the file.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    auto config = std::make_unique<wxFileConfig>(in, wxConvUTF8);
    // Values come back literally ("$HOME" stays "$HOME"), and reads that pass a default never add
    // entries to the config.
    config->SetExpandEnvVars(false);
    config->SetRecordDefaults(false);
    return config;
}

// Serialises the config to memory, writes it to a temporary file beside the target, flushes it and
// renames it over the target, so readers see either the old file or the new one whole. Any failure
// removes the temporary file and returns false.
bool SaveConfig(wxFileConfig& config, const std::string& path)
{
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if (!config.Save(out, wxConvUTF8)) return false;
    const std::size_t size = out.GetSize();
    std::string bytes(size, '\0');
    out.CopyTo(bytes.data(), size);

    std::string temp = path + ".XXXXXX";
    // mkostemp replaces the XXXXXX with unique characters and creates the file; O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int fd = mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) return false;
    std::size_t done = 0;
    bool bOk = true;
    while (done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a zero-byte write counts as failure so the loop cannot
        // spin forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            bOk = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bOk = bOk && fsync(fd) == 0;
    // close runs first, so the descriptor is released even when fsync or a write failed.
    bOk = close(fd) == 0 && bOk;
    // The temporary file sits in the target's folder, so rename replaces the store in one step.
    if (bOk && rename(temp.c_str(), path.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

// Both backslash and slash separate parts, and empty parts are dropped: "\\Software\\\\Vexal\\"
// gives {"Software", "Vexal"}, and "" gives no parts, meaning the root group "/".
std::vector<std::string> SplitKeyPath(const std::string& subKey)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : subKey)
    {
        if (c == '\\' || c == '/')
        {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// The stored group path of a key, each part matched ignoring case; parts that do not
// exist keep the given spelling. bFound tells whether the whole key exists.
wxString ResolveGroup(wxFileConfig& config, const std::string& subKey, bool& bFound)
{
    bFound = true;
    wxString path = "/";
    for (const auto& part : SplitKeyPath(subKey))
    {
        config.SetPath(path);
        wxString name;
        long index = 0;
        wxString match;
        // Once one part is missing, later parts are not searched and keep the caller's spelling:
        // with "Software/Vexal" stored, "software\\VEXAL\\New" gives "/Software/Vexal/New" and
        // bFound false.
        if (bFound)
        {
            for (bool more = config.GetFirstGroup(name, index); more;
                 more = config.GetNextGroup(name, index))
            {
                if (Util::EqualsNoCase(U(name), part))
                {
                    match = name;
                    break;
                }
            }
        }
        if (match.empty())
        {
            bFound = false;
            match = W(part);
        }
        // No separator is added after the leading "/", so the first part gives "/Software" and not
        // "//Software".
        path += (path == "/" ? "" : "/") + match;
    }
    // SetPath changes the config's shared current path; it is put back to the root because every
    // caller sets its own path afterwards.
    config.SetPath("/");
    return path;
}

// The stored name of a value in the group, matched ignoring case ("" when missing).
wxString ResolveEntry(wxFileConfig& config, const wxString& group, const std::string& name)
{
    // group must already be the stored spelling, as ResolveGroup returns it; when two entries
    // differ only in case, the first one enumerated wins.
    config.SetPath(group);
    wxString entry;
    long index = 0;
    wxString match;
    for (bool more = config.GetFirstEntry(entry, index); more;
         more = config.GetNextEntry(entry, index))
    {
        if (Util::EqualsNoCase(U(entry), name))
        {
            match = entry;
            break;
        }
    }
    config.SetPath("/");
    return match;
}

bool ValidName(const std::string& name)
{
    // wxFileConfig reads a '/' in an entry name as a path into subgroups, so such names are
    // refused; a backslash is allowed.
    return name.find('/') == std::string::npos;
}

// Declared here because it calls KeyAccess, which is defined further down.
bool ReadStored(const Key& key, const std::string& name, std::string& stored);

// Holds an exclusive lock on the user store's lock file for the life of the object.
class StoreLock
{
public:
    explicit StoreLock(const std::string& storePath)
    {
        // O_NOFOLLOW refuses a symbolic link at the lock path; the file is created 0600 when
        // missing.
        m_fd = open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0)
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
            {
            }
    }
    ~StoreLock()
    {
        // Closing the descriptor releases the flock.
        if (m_fd >= 0) close(m_fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd = -1;
};
} // namespace

// The only code that touches Key's private members, as Key's friend.
struct KeyAccess
{
    static bool Open(Root root, const std::string& subKey, Key& key, bool bCreate);
    static bool Read(const Key& key, const std::string& name, std::string& stored);
    static bool Write(Key& key, const std::string& name, const std::string* stored);
    // m_root and m_sPath are left as they were; only the snapshot is dropped.
    static void Close(Key& key)
    {
        key.m_bOpen = false;
        key.m_pHive.reset();
    }
};

Key::Key() = default;
Key::~Key() = default;

std::string GetUserStorePath()
{
    // An empty base means there is no user store, and every user-hive operation then fails.
    const std::string base = Detail::XdgFolder("XDG_CONFIG_HOME", ".config");
    return base.empty() ? std::string() : Util::AddTrailingBackslash(base) + kStoreRelativePath;
}

std::string GetMachineStorePath()
{
    std::string dirs = Detail::GetEnv("XDG_CONFIG_DIRS");
    if (dirs.empty()) dirs = "/etc/xdg";
    std::stringstream in(dirs);
    std::string dir;
    while (std::getline(in, dir, ':'))
    {
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = Util::AddTrailingBackslash(dir) + kStoreRelativePath;
        if (ZarnFile::FileExists(candidate)) return candidate;
    }
    return {};
}

std::unique_ptr<wxFileConfig> LoadUserStore()
{
    auto config = LoadConfig(GetUserStorePath());
    // When the store exists but cannot be read, an empty snapshot is returned instead; this
    // function never saves anything.
    if (!config)
    {
        wxLogNull quiet;
        wxMemoryInputStream empty("", 0);
        config = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
        config->SetExpandEnvVars(false);
    }
    return config;
}

// Creates the store's folder (0700), then, under the lock, reads a fresh copy, runs the callback
// and saves. An unreadable store returns false without calling edit, so the file is never replaced
// by the edit alone.
bool EditUserStore(const std::function<void(wxFileConfig&)>& edit)
{
    const std::string path = GetUserStorePath();
    if (path.empty()) return false;
    const std::string folder = Util::GetFolderOfPath(path);
    if (!ZarnFile::IsDirectory(folder) && !ZarnFile::RecursiveCreateDirectory(folder, 0700))
        return false;
    StoreLock lock(path);
    auto config = LoadConfig(path);
    if (!config) return false;
    edit(*config);
    config->SetPath("/");
    return SaveConfig(*config, path);
}

bool KeyAccess::Open(Root root, const std::string& subKey, Key& key, bool bCreate)
{
    // Closing first means a failed Open always leaves the key closed.
    Close(key);
    if (bCreate && root != Root::CurrentUser) return false; // the machine store is never written
    const std::string path = root == Root::CurrentUser ? GetUserStorePath() : GetMachineStorePath();
    if (path.empty()) return false;
    auto hive = std::make_unique<Hive>();
    hive->config = LoadConfig(path);
    if (!hive->config) return false;
    bool bFound = false;
    const wxString group = ResolveGroup(*hive->config, subKey, bFound);
    // With bCreate a missing key still opens; its group exists only in the snapshot until the
    // first Write saves it.
    if (!bFound && !bCreate) return false;
    if (bCreate)
    {
        const std::string folder = Util::GetFolderOfPath(path);
        // Makes sure the folder exists so that Write can create the lock file and temporary file
        // there.
        if (!ZarnFile::IsDirectory(folder) && !ZarnFile::RecursiveCreateDirectory(folder, 0700))
            return false;
    }
    key.m_root = root;
    key.m_sPath = U(group);
    key.m_bWritable = bCreate;
    // The snapshot is fixed here; other processes' later changes are not seen by Read until the
    // key is reopened or written.
    key.m_pHive = std::move(hive);
    key.m_bOpen = true;
    return true;
}

bool KeyAccess::Read(const Key& key, const std::string& name, std::string& stored)
{
    // Reads only from the snapshot, with no lock and no disk access; an unopened key or a name
    // containing '/' gives false.
    if (!key.m_bOpen || !ValidName(name)) return false;
    wxFileConfig& config = *key.m_pHive->config;
    const wxString entry = ResolveEntry(config, W(key.m_sPath), name);
    if (entry.empty()) return false;
    config.SetPath(W(key.m_sPath));
    wxString value;
    const bool bRead = config.Read(entry, &value);
    config.SetPath("/");
    if (!bRead) return false;
    stored = U(value);
    return true;
}

// A null stored deletes the value. The change is made on a fresh copy of the store, not the
// snapshot, and on success that copy becomes the key's snapshot, so later reads see both this
// write and other processes' changes; on failure the snapshot is left as it was.
bool KeyAccess::Write(Key& key, const std::string& name, const std::string* stored)
{
    if (!key.m_bOpen || !key.m_bWritable || !ValidName(name) || name.empty()) return false;
    const std::string path = GetUserStorePath();
    if (path.empty()) return false;
    StoreLock lock(path);
    // Re-read under the lock, so that another process's writes are kept.
    auto config = LoadConfig(path);
    if (!config) return false;
    bool bFound = false;
    // The group is resolved again on the fresh copy, because another process may have created it
    // meanwhile with different capitals.
    const wxString group = ResolveGroup(*config, key.m_sPath, bFound);
    wxString entry = ResolveEntry(*config, group, name);
    config->SetPath(group);
    bool bOk = true;
    if (stored != nullptr)
        bOk = config->Write(entry.empty() ? W(name) : entry, W(*stored));
    else if (!entry.empty())
        bOk = config->DeleteEntry(entry, false);
    config->SetPath("/");
    if (!bOk || !SaveConfig(*config, path)) return false;
    key.m_pHive->config = std::move(config);
    // Records the stored spelling, which may differ from the one kept when a created key was
    // opened.
    key.m_sPath = U(group);
    return true;
}

namespace
{
bool ReadStored(const Key& key, const std::string& name, std::string& stored)
{
    return KeyAccess::Read(key, name, stored);
}

// Wraps s in quotes with backslashes before quote and backslash: a"b becomes "a\"b".
std::string Quote(const std::string& s)
{
    std::string q = "\"";
    for (char c : s)
    {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// Reverses Quote for a comma-separated list. An empty s succeeds with no items; an unclosed item,
// or anything other than a comma between items, fails.
bool ParseQuotedList(const std::string& s, std::vector<std::string>& items)
{
    std::size_t i = 0;
    while (i < s.size())
    {
        if (s[i] != '"') return false;
        ++i;
        std::string item;
        bool bClosed = false;
        while (i < s.size())
        {
            const char c = s[i++];
            if (c == '\\' && i < s.size())
                item += s[i++];
            else if (c == '"')
            {
                bClosed = true;
                break;
            }
            else
                item += c;
        }
        if (!bClosed) return false;
        items.push_back(item);
        if (i < s.size())
        {
            if (s[i] != ',') return false;
            ++i;
        }
    }
    return true;
}

const char* const kPrefixDword = "dword:";
const char* const kPrefixExpand = "expand:";
const char* const kPrefixMulti = "multi:";
const char* const kPrefixString = "sz:";

// rfind starting at 0 only matches at the start; the match is case-sensitive.
bool HasPrefix(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}
} // namespace

std::string EncodeValue(ValueType type, const std::string& text,
                        const std::vector<std::string>& items)
{
    switch (type)
    {
    case ValueType::DWord:
        // text is stored as given; SetDWORD passes eight hex digits.
        return std::string(kPrefixDword) + text;
    case ValueType::ExpandString:
        return kPrefixExpand + text;
    case ValueType::MultiString:
    {
        std::string s = kPrefixMulti;
        for (std::size_t i = 0; i < items.size(); ++i)
            s += (i ? "," : "") + Quote(items[i]);
        return s;
    }
    case ValueType::String:
    default:
        // Text that starts like a typed value gets "sz:" in front, so "dword:1" is stored as
        // "sz:dword:1" and decodes back to "dword:1".
        if (HasPrefix(text, kPrefixDword) || HasPrefix(text, kPrefixExpand) ||
            HasPrefix(text, kPrefixMulti) || HasPrefix(text, kPrefixString))
            return kPrefixString + text;
        return text;
    }
}

bool DecodeValue(const std::string& stored, ValueType& type, std::string& text,
                 std::vector<std::string>& items)
{
    items.clear();
    if (HasPrefix(stored, kPrefixDword))
    {
        // 6 is the length of "dword:"; only 1 to 8 hex digits make a DWord, so "dword:xyz" falls
        // through and decodes as the string "dword:xyz".
        const std::string digits = stored.substr(6);
        bool bHex = !digits.empty() && digits.size() <= 8;
        for (char c : digits)
            bHex = bHex && std::isxdigit(static_cast<unsigned char>(c));
        if (bHex)
        {
            type = ValueType::DWord;
            text = digits;
            return true;
        }
    }
    else if (HasPrefix(stored, kPrefixExpand))
    {
        type = ValueType::ExpandString;
        text = stored.substr(7);
        return true;
    }
    else if (HasPrefix(stored, kPrefixMulti))
    {
        // A malformed list is the only case where decoding fails; "multi:" alone gives an empty
        // list.
        if (!ParseQuotedList(stored.substr(6), items))
        {
            items.clear();
            return false;
        }
        type = ValueType::MultiString;
        text.clear();
        return true;
    }
    else if (HasPrefix(stored, kPrefixString))
    {
        type = ValueType::String;
        text = stored.substr(3);
        return true;
    }
    type = ValueType::String;
    text = stored;
    return true;
}

// The options argument is ignored.
bool OpenKey(Root root, const std::string& subKey, Key& key, bool bCreate, unsigned)
{
    return KeyAccess::Open(root, subKey, key, bCreate);
}

// Always succeeds; closing a key that is already closed does nothing harmful.
bool CloseKey(Key& key)
{
    KeyAccess::Close(key);
    return true;
}

namespace
{
bool Decoded(const Key& key, const std::string& name, ValueType& type, std::string& text,
             std::vector<std::string>& items)
{
    std::string stored;
    return ReadStored(key, name, stored) && DecodeValue(stored, type, text, items);
}
} // namespace

bool QueryType(const Key& key, const std::string& name, ValueType& type)
{
    std::string text;
    std::vector<std::string> items;
    return Decoded(key, name, type, text, items);
}

// The digits were checked to be 1 to 8 hex digits, so stoul cannot throw or overflow: "0000000a"
// gives 10.
bool QueryDWORD(const Key& key, const std::string& name, std::uint32_t& value)
{
    ValueType type;
    std::string text;
    std::vector<std::string> items;
    if (!Decoded(key, name, type, text, items) || type != ValueType::DWord) return false;
    value = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    return true;
}

bool QueryBool(const Key& key, const std::string& name, bool& value)
{
    std::uint32_t number = 0;
    if (!QueryDWORD(key, name, number)) return false;
    // Only exactly 1 is true; a DWord of 2 gives false and the call still succeeds.
    value = number == 1;
    return true;
}

// ExpandString text is returned unexpanded; DWord and MultiString values give false.
bool QueryString(const Key& key, const std::string& name, std::string& value)
{
    ValueType type;
    std::string text;
    std::vector<std::string> items;
    if (!Decoded(key, name, type, text, items) ||
        (type != ValueType::String && type != ValueType::ExpandString))
        return false;
    value = text;
    return true;
}

bool QueryMultiString(const Key& key, const std::string& name, std::vector<std::string>& values)
{
    ValueType type;
    std::string text;
    std::vector<std::string> items;
    if (!Decoded(key, name, type, text, items) || type != ValueType::MultiString) return false;
    // Items are appended to values, which is not cleared, and stop at the first empty item: ["a",
    // "", "b"] gives just "a".
    for (const auto& item : items)
    {
        if (item.empty()) break; // an empty string ends the list
        values.push_back(item);
    }
    return true;
}

bool SetString(Key& key, const std::string& name, const std::string& text, ValueType type)
{
    if (type != ValueType::String && type != ValueType::ExpandString) return false;
    const std::string stored = EncodeValue(type, text);
    return KeyAccess::Write(key, name, &stored);
}

bool SetDWORD(Key& key, const std::string& name, std::uint32_t value)
{
    char digits[16];
    // "%08x" gives eight lowercase hex digits, 10 becoming "0000000a", well inside the buffer.
    std::snprintf(digits, sizeof digits, "%08x", value);
    const std::string stored = EncodeValue(ValueType::DWord, digits);
    return KeyAccess::Write(key, name, &stored);
}

bool SetMultiString(Key& key, const std::string& name, const std::vector<std::string>& values)
{
    // An empty vector is stored as "multi:".
    const std::string stored = EncodeValue(ValueType::MultiString, {}, values);
    return KeyAccess::Write(key, name, &stored);
}

bool DeleteValue(Key& key, const std::string& name)
{
    return KeyAccess::Write(key, name, nullptr);
}

// Each call opens a fresh snapshot and closes it whether or not the read succeeded.
bool ReadString(Root root, const std::string& subKey, const std::string& name, std::string& text)
{
    Key key;
    if (!OpenKey(root, subKey, key, false)) return false;
    const bool bRead = QueryString(key, name, text);
    ZARN_CHECK_TEXT(CloseKey(key), "RegCloseKey(hkRegistryKey) == ERROR_SUCCESS");
    return bRead;
}
} // namespace Zarn::Registry

namespace Zarn
{
std::string GetRegistryProductName()
{
    std::string product = Installation::GetProductName({});
    return product.empty() ? GetApplicationName() : product;
}

// An empty product uses GetRegistryProductName: "Xeb" gives "Software\\Vexal\\Xeb\\Remote
// Configurable".
std::string GetRemoteConfigurableKey(const std::string& product)
{
    return "Software\\Vexal\\" + (product.empty() ? GetRegistryProductName() : product) +
           "\\Remote Configurable";
}

bool ReadRemoteConfigurable(const std::string& name, std::string& text, const std::string& product)
{
    using namespace Registry;
    const std::string key = GetRemoteConfigurableKey(product);
    const std::string stamps = key + "\\Stamps";
    std::string machineStamp;
    std::string machineValue;
    // A machine value counts only when its stamp also exists.
    if (ReadString(HKEY_LOCAL_MACHINE, stamps, name, machineStamp) &&
        ReadString(HKEY_LOCAL_MACHINE, key, name, machineValue))
    {
        std::string userStamp;
        // The user copy is refreshed when the user has no stamp or a different one; otherwise the
        // user's value stands until the machine stamp changes.
        if (!ReadString(HKEY_CURRENT_USER, stamps, name, userStamp) || userStamp != machineStamp)
        {
            Key valueKey;
            // The value is written before the stamp, so if the stamp write fails the next call
            // copies again. Failed user writes are not reported.
            if (OpenKey(HKEY_CURRENT_USER, key, valueKey, true))
            {
                SetString(valueKey, name, machineValue, ValueType::String);
                ZARN_CHECK_TEXT(CloseKey(valueKey), "RegCloseKey(hkRegistryKey) == ERROR_SUCCESS");
            }
            Key stampKey;
            if (OpenKey(HKEY_CURRENT_USER, stamps, stampKey, true))
            {
                SetString(stampKey, name, machineStamp, ValueType::String);
                ZARN_CHECK_TEXT(CloseKey(stampKey), "RegCloseKey(hkRegistryKey) == ERROR_SUCCESS");
            }
        }
    }
    // The result always comes from the user hive, also when the machine has nothing.
    return ReadString(HKEY_CURRENT_USER, key, name, text);
}
} // namespace Zarn

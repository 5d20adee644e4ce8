#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The settings store. Two hives in wxFileConfig files: the user's ("HKEY_CURRENT_USER"),
// $XDG_CONFIG_HOME/Vexal/registry.conf, and the machine's ("HKEY_LOCAL_MACHINE"), read only,
// the first <dir>/Vexal/registry.conf over $XDG_CONFIG_DIRS. Key paths are written with
// backslashes ("Software\\Vexal Ltd.\\Xeb"); keys and value names are matched ignoring
// case. Values carry their type in the stored text: "dword:0000000a", "expand:<text>",
// "multi:\"a\",\"b\"", plain text for a string ("sz:" before a string that would look
// like one of the others).
class wxFileConfig;

namespace Zarn::Registry
{
enum class Root
{
    CurrentUser,
    LocalMachine
};
constexpr Root HKEY_CURRENT_USER = Root::CurrentUser;
constexpr Root HKEY_LOCAL_MACHINE = Root::LocalMachine;

enum class ValueType
{
    String,
    ExpandString,
    MultiString,
    DWord
};

struct Hive;

// An open key: a snapshot of its hive taken when it was opened.
class Key
{
public:
    Key();
    ~Key();
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    bool IsOpen() const { return m_bOpen; }
    Root GetRoot() const { return m_root; }
    const std::string& GetPath() const { return m_sPath; }

private:
    friend struct KeyAccess;
    bool m_bOpen = false;
    bool m_bWritable = false;
    Root m_root = Root::CurrentUser;
    std::string m_sPath;
    std::unique_ptr<Hive> m_pHive;
};

std::string GetUserStorePath();
std::string GetMachineStorePath(); // the first existing machine file, or ""

// bCreate false: opens an existing key for reading; true: creates or opens it for writing
// (the user's hive only). options is kept for callers; it has no effect.
bool OpenKey(Root root, const std::string& subKey, Key& key, bool bCreate, unsigned options = 0);
bool CloseKey(Key& key);
bool QueryDWORD(const Key& key, const std::string& name, std::uint32_t& value);
bool QueryBool(const Key& key, const std::string& name, bool& value);          // true iff DWORD 1
bool QueryString(const Key& key, const std::string& name, std::string& value); // no expansion
bool QueryMultiString(const Key& key, const std::string& name, std::vector<std::string>& values);
bool QueryType(const Key& key, const std::string& name, ValueType& type);
bool SetString(Key& key, const std::string& name, const std::string& text,
               ValueType type = ValueType::String);
bool SetDWORD(Key& key, const std::string& name, std::uint32_t value);
bool SetMultiString(Key& key, const std::string& name, const std::vector<std::string>& values);
bool DeleteValue(Key& key, const std::string& name);
bool ReadString(Root root, const std::string& subKey, const std::string& name, std::string& text);

// For the desktop's own settings (wxConfig style, in the same user file): a snapshot of the
// user store, and an edit made under the store's lock on a fresh copy and saved atomically
// (mode 0600). Values written through wxConfig directly are plain strings to this library.
std::unique_ptr<wxFileConfig> LoadUserStore();
bool EditUserStore(const std::function<void(wxFileConfig&)>& edit);

// The stored text of a typed value and back (exposed for tests and the desktop's adapter).
std::string EncodeValue(ValueType type, const std::string& text,
                        const std::vector<std::string>& items = {});
bool DecodeValue(const std::string& stored, ValueType& type, std::string& text,
                 std::vector<std::string>& items);
} // namespace Zarn::Registry

namespace Zarn
{
std::string GetRegistryProductName();
std::string GetRemoteConfigurableKey(const std::string& product = {});
bool ReadRemoteConfigurable(const std::string& name, std::string& text,
                            const std::string& product = {});
} // namespace Zarn

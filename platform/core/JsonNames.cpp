#include "platform/core/JsonNames.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace Vexal
{
namespace
{

// The names of this library's own objects. The program registers the names of its
// records (RegisterJsonName) before it reads or writes a file. Never change a released
// name: it is what the files hold.
constexpr std::pair<JsonNameID, const char*> kJsonNames[] = {
    // Sections kit
    {1498, "Section"},
    // Values, units and the schema module
    {JSON_ID_VALUE, "Value"},
    {JSON_ID_DISPLAY_UNITS, "DisplayUnits"},
    {JSON_ID_DIMENSION, "Dimension"},
    {JSON_ID_UNIT, "Unit"},
    {JSON_ID_FORMAT, "Format"},
    {JSON_ID_GENERATION, "Generation"},
    {JSON_ID_MODULE_RECORDS, "ModuleRecords"},
    {JSON_ID_MODULE, "Module"},
    {JSON_ID_RECORDS, "Records"},
};

struct NameTable
{
    std::mutex mutex;
    std::map<JsonNameID, std::string> byId;
    std::map<std::string, JsonNameID, std::less<>> byName;

    NameTable()
    {
        // A repeated id or name in the table above is a programming error that
        // would lose members in files: refuse to run with it.
        for (const auto& [id, name] : kJsonNames)
        {
            if (!byId.emplace(id, name).second || !byName.emplace(name, id).second)
                throw std::logic_error(std::string("JSON name table: repeated id or name ") + name);
        }
    }
};

NameTable& TheNameTable()
{
    static NameTable table;
    return table;
}

} // namespace

const std::string& JsonName(JsonNameID id)
{
    static const std::string empty;
    NameTable& t = TheNameTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byId.find(id);
    // Entries are never removed, so the reference stays valid.
    return it == t.byId.end() ? empty : it->second;
}

JsonNameID JsonNameIdFromName(std::string_view name)
{
    NameTable& t = TheNameTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? 0 : it->second;
}

bool RegisterJsonName(JsonNameID id, std::string_view name)
{
    if (id <= 0 || name.empty()) return false;
    NameTable& t = TheNameTable();
    std::lock_guard lock(t.mutex);
    auto itId = t.byId.find(id);
    auto itName = t.byName.find(name);
    if (itId != t.byId.end() || itName != t.byName.end())
        return itId != t.byId.end() && itName != t.byName.end() && itName->second == id;
    t.byId.emplace(id, std::string(name));
    t.byName.emplace(std::string(name), id);
    return true;
}

std::vector<std::pair<JsonNameID, std::string>> JsonNameTable()
{
    NameTable& t = TheNameTable();
    std::lock_guard lock(t.mutex);
    return {t.byId.begin(), t.byId.end()};
}

} // namespace Vexal

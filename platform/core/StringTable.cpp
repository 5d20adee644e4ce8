#include "platform/core/StringTable.h"

#include <map>
#include <mutex>

namespace Vexal
{
namespace
{
struct Table
{
    std::mutex mutex;
    std::map<int, std::string> texts;
};

Table& TheTable()
{
    static Table table;
    return table;
}
} // namespace

std::string LoadString(int nId)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.texts.find(nId);
    return it == t.texts.end() ? std::string() : it->second;
}

bool HasString(int nId)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    return t.texts.count(nId) != 0;
}

bool RegisterString(int nId, const std::string& sText)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto [it, inserted] = t.texts.emplace(nId, sText);
    return inserted || it->second == sText;
}

bool RegisterStrings(const StringTableEntry* pEntries, std::size_t nCount)
{
    bool bAll = true;
    for (std::size_t i = 0; i < nCount; ++i)
        bAll =
            RegisterString(pEntries[i].nId, pEntries[i].pszText ? pEntries[i].pszText : "") && bAll;
    return bAll;
}

bool RegisterStrings(std::initializer_list<StringTableEntry> entries)
{
    return RegisterStrings(entries.begin(), entries.size());
}

} // namespace Vexal

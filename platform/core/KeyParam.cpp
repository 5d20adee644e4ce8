/*
 * Answers lookups of module headers by key or by JSON name from two sources: first the constant
 * kKeys table of this library's modules, then the modules the program adds at run time with
 * RegisterKeyInfo. Both sources pass through FromEntry, so a header looks the same wherever it
 * came from. Added modules live in one mutex-guarded vector that each lookup locks while it reads
 * it, and entries are only ever appended.
 */
#include "platform/core/KeyParam.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace Vexal::Data
{
namespace
{

struct KeyEntry
{
    int nKey;
    const char* pszName;        // JSON member name
    const char* pszDescription; // module description
    int nVersion;               // current module version
};

// The modules of this library's own objects. The program registers its own modules
// (RegisterKeyInfo) before it reads or writes a file. The JSON names are part of the
// ".json" format: never change a released one.
constexpr KeyEntry kKeys[] = {
    {MODULE_KEY_TITLES, "Titles", "Titles", 1},
    {10, "FileHistory", "File history", 9},
    {12, "JsonSchema", "JsonSchema", 1},
    {2046, "RebarMaterial", "Rebar Material", 1},
    {2080, "SteelMaterialData", "Steel Material Data", 1},
    {2081, "ConcreteMaterial", "Concrete Material", 1},
    {200001, "Version", "Version", 1},
    {200020, "Units", "Units", 9},
    {200090, "WaterData", "Water Data", 1},
};

struct Registered
{
    int nKey;
    std::string sName;
    std::string sDescription;
    int nVersion;
};

// Modules added by the program, guarded for calls from any thread.
struct Added
{
    std::mutex mutex;
    std::vector<Registered> modules;
};

Added& TheAdded()
{
    static Added added;
    return added;
}

// Every known module gets leading 1, count 0 and minor version 0; for example {200020, "Units",
// "Units", 9} becomes key 200020 with version 9.0.
CKeyParam FromEntry(const KeyEntry& e)
{
    CKeyParam k;
    k.m_nLeading = 1;
    k.m_sName = e.pszName;
    k.m_nKey = e.nKey;
    k.m_sDescription = e.pszDescription;
    k.m_nCount = 0;
    k.m_Version = Vexal::CVersion(e.nVersion, 0);
    return k;
}

// The temporary entry points into r's strings, and FromEntry copies them into the result while the
// caller still holds the lock that keeps r alive.
CKeyParam FromRegistered(const Registered& r)
{
    return FromEntry(KeyEntry{r.nKey, r.sName.c_str(), r.sDescription.c_str(), r.nVersion});
}

} // namespace

bool RegisterKeyInfo(int nKey, std::string_view sName, std::string_view sDescription, int nVersion)
{
    if (nKey <= 0 || sName.empty()) return false;
    const CKeyParam byKey = KeyInfo(nKey);
    const CKeyParam byName = KeyInfoFromName(sName);
    // A taken key or name is accepted only as an identical repeat: registering 200020 "Units"
    // "Units" 9 again returns true, but a new key named "Titles" returns false because its key
    // lookup has leading 0.
    if (byKey.m_nLeading != 0 || byName.m_nLeading != 0)
        return byKey.m_nLeading != 0 && byKey.m_sName == sName &&
               byKey.m_sDescription == sDescription && byKey.m_Version.Major() == nVersion;
    Added& a = TheAdded();
    std::lock_guard lock(a.mutex);
    a.modules.push_back(Registered{nKey, std::string(sName), std::string(sDescription), nVersion});
    return true;
}

CKeyParam KeyInfo(int nKey)
{
    for (const KeyEntry& e : kKeys)
        if (e.nKey == nKey) return FromEntry(e);
    {
        Added& a = TheAdded();
        std::lock_guard lock(a.mutex);
        for (const Registered& r : a.modules)
            if (r.nKey == nKey) return FromRegistered(r);
    }
    // An unknown key still comes back with its number, but leading 0 marks it as no module.
    CKeyParam k;
    k.m_nKey = nKey;
    return k;
}

CKeyParam KeyInfoFromName(std::string_view sName)
{
    for (const KeyEntry& e : kKeys)
        if (sName == e.pszName) return FromEntry(e);
    Added& a = TheAdded();
    std::lock_guard lock(a.mutex);
    for (const Registered& r : a.modules)
        if (sName == r.sName) return FromRegistered(r);
    return CKeyParam();
}

std::vector<CKeyParam> AllKeyInfos()
{
    std::vector<CKeyParam> v;
    for (const KeyEntry& e : kKeys)
        v.push_back(FromEntry(e));
    {
        Added& a = TheAdded();
        std::lock_guard lock(a.mutex);
        for (const Registered& r : a.modules)
            v.push_back(FromRegistered(r));
    }
    // Merges the two sources into one ascending order, since added modules are kept in
    // registration order.
    std::sort(v.begin(), v.end(),
              [](const CKeyParam& a, const CKeyParam& b) { return a.m_nKey < b.m_nKey; });
    return v;
}

} // namespace Vexal::Data

#pragma once
// Module header records of the data files and the table of known module keys: this
// library's own modules, and those the program adds with RegisterKeyInfo.

#include "platform/core/Version.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vexal::Data
{

// Key of the titles module (the first module of every data file).
inline constexpr int MODULE_KEY_TITLES = 1;

// The header of one module. Plain data: copy it and overwrite what you need.
struct CKeyParam
{
    int m_nLeading = 0;         // 1 for a known module, 0 for none
    std::string m_sName;        // JSON member name of the module
    int m_nKey = 0;             // module key; the program dispatches on it
    std::string m_sDescription; // e.g. "Soil Data"
    int m_nCount = 0;           // number of records
    Vexal::CVersion m_Version;  // module version (major is what matters)
    std::string m_sTrailing;    // passes through; not written

    int Key() const { return m_nKey; }
    int Count() const { return m_nCount; }
    const std::string& Description() const { return m_sDescription; }
    const Vexal::CVersion& Version() const { return m_Version; }

    bool operator==(const CKeyParam&) const = default;
};

// The constant header record of a key: leading 1, JSON name, key, the
// module's description, count 0 and its current version. For a key that names
// no module: leading 0, the key, everything else empty (count 0, version 1.0).
CKeyParam KeyInfo(int nKey);

// The header record of the module whose JSON member name is sName (exact
// match); leading 0 and key 0 when none has it.
CKeyParam KeyInfoFromName(std::string_view sName);

// Adds a module of the program. False (and nothing changes) when the key or the name
// is already taken by a different module, the key is not positive or the name is
// empty; registering an identical module again returns true.
bool RegisterKeyInfo(int nKey, std::string_view sName, std::string_view sDescription,
                     int nVersion);

// Every known module, ascending by key.
std::vector<CKeyParam> AllKeyInfos();

} // namespace Vexal::Data

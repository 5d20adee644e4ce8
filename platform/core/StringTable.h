#pragma once
// The system's texts (messages, headings, labels) by number.
//
// Each layer registers its own texts once, at start-up or before first use,
// by calling RegisterStrings from a function of its own (a static object in a
// static library may be dropped by the linker). Texts are UTF-8 and may carry
// printf-style fields and the label mark-up; LoadString returns them as given.

#include <initializer_list>
#include <string>

namespace Vexal
{

struct StringTableEntry
{
    int nId;
    const char* pszText;
};

// The text of an id; empty when no text has that id.
std::string LoadString(int nId);

// True when the id has a text.
bool HasString(int nId);

// Registers one text. A second registration of the same id with the same text
// is accepted; with a different text it is refused (false, nothing changes).
bool RegisterString(int nId, const std::string& sText);

// Registers a table of texts; false when any entry was refused (the others are
// still registered).
bool RegisterStrings(std::initializer_list<StringTableEntry> entries);
bool RegisterStrings(const StringTableEntry* pEntries, std::size_t nCount);

} // namespace Vexal

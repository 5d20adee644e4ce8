#pragma once
// The partial-factor sets offered to the user: three built-in sets, then the user's own,
// kept from one run to the next in "XebPartialFactors.xml" in the user's config folder.

#include "model/PartialFactor.h"

#include <string>
#include <vector>

namespace Xeb
{

class PartialFactorLibrary
{
public:
    static constexpr const char* kFileName = "XebPartialFactors.xml";

    // The three built-in sets, built-in count 3.
    PartialFactorLibrary();

    // Appends the user sets of folder/XebPartialFactors.xml after the sets held. False
    // (and nothing appended) when the file is missing or not well-formed; no message.
    bool LoadPartialFactors(const std::string& folder);
    // Writes every user set, with its position as id, to folder/XebPartialFactors.xml
    // through a temporary file renamed over the old one. Refuses (false, file untouched)
    // unless start-up loaded the file or found none: a run that ended before loading it,
    // or a file that could not be read, is never replaced by the built-in sets alone.
    bool SavePartialFactorLibrary(const std::string& folder) const;

    // The file's text (also for tests).
    std::string LibraryText() const;
    // Reads sets from a text; false when it is not well-formed.
    bool ReadLibraryText(const std::string& text);

    bool WasLoaded() const { return m_bLoaded; }
    // Marks the library as owning the file in its folder although none existed yet.
    void SetLoaded(bool loaded) { m_bLoaded = loaded; }

    std::vector<Vexal::Data::RuzXebPartialFactor> m_sets;
    int m_nBuiltIn = 3;

private:
    bool m_bLoaded = false;
};

// The three built-in sets, in order.
std::vector<Vexal::Data::RuzXebPartialFactor> MakeDefaultPartialFactorSets();

} // namespace Xeb

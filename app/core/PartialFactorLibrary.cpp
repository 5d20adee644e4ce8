/*
 * Keeps the list of partial-factor sets, built-in ones first, and moves the user's sets to and
 * from an XML file. LoadPartialFactors reads the file through ReadLibraryText, and
 * SavePartialFactorLibrary writes LibraryText through WriteFileAtomically. m_bLoaded gates saving:
 * it is set only when the file was read whole or was found absent.
 */
#include "app/core/PartialFactorLibrary.h"

#include "app/core/AtomicFile.h"

#include <charconv>
#include <filesystem>
#include <pugixml.hpp>
#include <strings.h>

namespace Xeb
{
namespace fs = std::filesystem;
using Vexal::Data::RuzXebPartialFactor;

std::vector<RuzXebPartialFactor> MakeDefaultPartialFactorSets()
{
    return Vexal::Data::BuiltInPartialFactorSets();
}

PartialFactorLibrary::PartialFactorLibrary() : m_sets(MakeDefaultPartialFactorSets()) {}

namespace
{
// The element's text as a number, whatever the locale; 0 when it is not one.
double NumberOf(const pugi::xml_node& node)
{
    std::string t = node.text().get();
    size_t b = t.find_first_not_of(" \t\r\n");
    size_t e = t.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return 0.0;
    t = t.substr(b, e - b + 1);
    const char* first = t.c_str();
    // std::from_chars takes no leading '+', so it is skipped. Parsing ignores the locale and reads
    // a leading number, so " 1.5x" gives 1.5 and "abc" gives 0.
    if (*first == '+') ++first;
    double v = 0.0;
    auto r = std::from_chars(first, t.c_str() + t.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

bool Is(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}
} // namespace

bool PartialFactorLibrary::ReadLibraryText(const std::string& text)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return false;
    RuzXebPartialFactor work;
    // Named values in the order Set takes them.
    for (pugi::xpath_node xn : doc.select_nodes("//XebPartialFactor"))
    {
        // work is reused, so an element without Name takes the name of the set read before it; the
        // factors start at 0 for each element.
        std::string name = work.Name();
        double f[8] = {};
        for (pugi::xml_node c : xn.node().children())
        {
            if (c.type() != pugi::node_element) continue;
            const char* n = c.name();
            // Children are matched by name in any case and in document order, so Cohesion sets
            // both cohesions and a later DrainedCohesion or UndrainedCohesion overrides only its
            // own.
            if (Is(n, "Name"))
                name = c.text().get();
            else if (Is(n, "FavourablePermanentLoad"))
                f[0] = NumberOf(c);
            else if (Is(n, "FavourableVariableLoad"))
                f[1] = NumberOf(c);
            else if (Is(n, "UnFavourablePermanentLoad"))
                f[2] = NumberOf(c);
            else if (Is(n, "UnFavourableVariableLoad"))
                f[3] = NumberOf(c);
            else if (Is(n, "UnitWeight"))
                f[4] = NumberOf(c);
            else if (Is(n, "Cohesion"))
                f[5] = f[6] = NumberOf(c);
            else if (Is(n, "DrainedCohesion"))
                f[5] = NumberOf(c);
            else if (Is(n, "UndrainedCohesion"))
                f[6] = NumberOf(c);
            else if (Is(n, "FrictionAngle"))
                f[7] = NumberOf(c);
        }
        work.Set(name, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], true);
        // Sets are appended to those held, so reading the same text twice gives each set twice.
        m_sets.push_back(work);
    }
    return true;
}

bool PartialFactorLibrary::LoadPartialFactors(const std::string& folder)
{
    const fs::path path = fs::path(folder) / kFileName;
    std::error_code ec;
    // Only a file known to be absent counts as loaded; an error from the check falls through to
    // reading, which then decides.
    if (!fs::exists(path, ec) && !ec)
    {
        // No file yet: the one written at exit holds this run's user sets.
        m_bLoaded = true;
        return false;
    }
    std::string text;
    if (!ReadSmallFile(path, text) || !ReadLibraryText(text))
        return false; // kept as it is: a file we cannot read is not overwritten at exit
    m_bLoaded = true;
    return true;
}

std::string PartialFactorLibrary::LibraryText() const
{
    // Ids are positions in m_sets, so with the three built-in sets first, the first user set is
    // written with id 3.
    std::string body = "<?xml version=\"1.0\" ?><VexalXebPartialFactors "
                       "xmlns=\"x-schema:vexalpartialfactorschema.xml\">\n";
    // Every user set, wherever it stands: a set without the user flag appended after
    // them must not hide them.
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (m_sets[i].m_bUserSet.Value()) m_sets[i].WriteXml(body, static_cast<int>(i));
    body += "</VexalXebPartialFactors>";
    std::string out;
    out.reserve(body.size() + 16);
    // Line ends are written as CR LF: each '\n' gets a '\r' before it.
    for (char c : body)
    {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool PartialFactorLibrary::SavePartialFactorLibrary(const std::string& folder) const
{
    if (!m_bLoaded || folder.empty()) return false;
    std::error_code ec;
    // The error from creating the folder is ignored, leaving the write's result to decide.
    fs::create_directories(folder, ec);
    return WriteFileAtomically(fs::path(folder) / kFileName, LibraryText());
}

} // namespace Xeb

/*
 * Keeps the desktop's settings under the current user's hive, one subkey per section below
 * kAppKey, through the Reg wrapper. Loaders open their section without the write flag; for a
 * missing value they keep the caller's value or return an empty, default or absent result. Savers
 * go through Write, which opens the section for writing, runs a lambda that sets the values and
 * then closes the key. Integers and flags are stored as DWORDs and text as strings; the recent
 * files and plot colours are stored as numbered values. UserConfigFolder reads the environment
 * instead of the store.
 */
#include "app/core/AppSettings.h"

#include "support/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Xeb
{
namespace Reg = Zarn::Registry;

namespace
{
// Builds a section's full key path by joining kAppKey and the section with one backslash, so
// "Units" becomes kAppKey followed by "\Units".
std::string KeyOf(const char* section)
{
    return std::string(Settings::kAppKey) + "\\" + section;
}

// Leaves v unchanged when the value is missing, so callers can preload a default. The DWORD is
// cast back to int, which undoes the unsigned cast used by the savers: -8 is saved as 4294967288
// and read back as -8.
bool ReadInt(const Reg::Key& k, const char* name, int& v)
{
    std::uint32_t d = 0;
    if (!Reg::QueryDWORD(k, name, d)) return false;
    v = static_cast<int>(d);
    return true;
}

// Any nonzero DWORD reads as true, not only 1.
bool ReadFlag(const Reg::Key& k, const char* name, bool& v)
{
    std::uint32_t d = 0;
    if (!Reg::QueryDWORD(k, name, d)) return false;
    v = d != 0;
    return true;
}

// Opens a section for writing and hands it to edit.
template <class F> bool Write(const char* section, F edit)
{
    // The key is closed whether edit succeeds or not, and the result is edit's result. A failed
    // open returns false without calling edit.
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf(section), k, true)) return false;
    bool ok = edit(k);
    Reg::CloseKey(k);
    return ok;
}
} // namespace

// SupportMail breaks out of the switch, so it and any value outside the listed cases get
// "SupportMail".
const char* WebAddressName(WebAddress a)
{
    switch (a)
    {
    case WebAddress::MakerHome:
        return "MakerHomePage";
    case WebAddress::ProgramHome:
        return "ProgramHomePage";
    case WebAddress::TechSupport:
        return "TechSupportPage";
    case WebAddress::ProductPage:
        return "ProductPage";
    case WebAddress::CheckForUpdates:
        return "UpdatesPage";
    case WebAddress::SupportMail:
        break;
    }
    return "SupportMail";
}

namespace Settings
{

bool RestoreFromRegistry(CPrefData& p)
{
    Reg::Key k;
    // Returns true once the section opens, even if it holds none of the values below. Each read is
    // independent, so a missing value keeps the field p already had.
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Preferences"), k, false)) return false;
    ReadFlag(k, "ShowTipAtStart", p.showTipAtStart);
    ReadFlag(k, "NewModelWizard", p.useNewModelWizard);
    ReadFlag(k, "AutosaveOn", p.autosaveOn);
    ReadInt(k, "AutosaveMinutes", p.autosaveMinutes);
    ReadFlag(k, "UndoOn", p.undoOn);
    ReadInt(k, "UndoSetting", p.undoSetting);
    ReadFlag(k, "OneModelPerInstance", p.oneModelPerInstance);
    ReadFlag(k, "CrashReporting", p.crashReporting);
    ReadInt(k, "ReportDecimalPlaces", p.reportDecimalPlaces);
    ReadInt(k, "ReportSignificantFigures", p.reportSignificantFigures);
    // The clamps run whether or not the values were read, so they also bound what p held before. A
    // stored 20 becomes 15 decimal places, and 0 significant figures becomes 1.
    p.reportDecimalPlaces = std::clamp(p.reportDecimalPlaces, 0, 15);
    p.reportSignificantFigures = std::clamp(p.reportSignificantFigures, 1, 17);
    Reg::CloseKey(k);
    return true;
}

bool SaveToRegistry(const CPrefData& p)
{
    return Write("Preferences",
                 [&p](Reg::Key& k)
                 {
                     // The && chain stops at the first failed write, so the values after it keep
                     // their older stored contents.
                     return Reg::SetDWORD(k, "NewModelWizard", p.useNewModelWizard) &&
                            Reg::SetDWORD(k, "ShowTipAtStart", p.showTipAtStart) &&
                            Reg::SetDWORD(k, "AutosaveOn", p.autosaveOn) &&
                            Reg::SetDWORD(k, "AutosaveMinutes",
                                          static_cast<std::uint32_t>(p.autosaveMinutes)) &&
                            Reg::SetDWORD(k, "UndoOn", p.undoOn) &&
                            Reg::SetDWORD(k, "UndoSetting",
                                          static_cast<std::uint32_t>(p.undoSetting)) &&
                            Reg::SetDWORD(k, "OneModelPerInstance", p.oneModelPerInstance) &&
                            Reg::SetDWORD(k, "CrashReporting", p.crashReporting) &&
                            Reg::SetDWORD(k, "ReportDecimalPlaces",
                                          static_cast<std::uint32_t>(p.reportDecimalPlaces)) &&
                            Reg::SetDWORD(k, "ReportSignificantFigures",
                                          static_cast<std::uint32_t>(p.reportSignificantFigures));
                 });
}

std::vector<std::string> LoadRecentFiles()
{
    std::vector<std::string> files;
    Reg::Key k;
    // A missing section yields an empty list.
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Recent File List"), k, false)) return files;
    for (int i = 1; i <= kRecentFiles; ++i)
    {
        std::string v;
        // Missing or empty values are skipped without leaving a gap: if only File1 and File3
        // exist, the list has two entries.
        if (Reg::QueryString(k, "File" + std::to_string(i), v) && !v.empty()) files.push_back(v);
    }
    Reg::CloseKey(k);
    return files;
}

bool SaveRecentFiles(const std::vector<std::string>& files)
{
    return Write("Recent File List",
                 [&files](Reg::Key& k)
                 {
                     bool ok = true;
                     // Unlike the preferences, every write is attempted and ok only records
                     // whether any failed. Slots beyond the list are deleted so a shorter list
                     // leaves no stale entries: with two files, File1 and File2 are written and
                     // File3 and File4 are removed. Results of the deletes are ignored.
                     for (int i = 1; i <= kRecentFiles; ++i)
                     {
                         std::string name = "File" + std::to_string(i);
                         if (static_cast<size_t>(i) <= files.size())
                             ok = Reg::SetString(k, name, files[i - 1]) && ok;
                         else
                             Reg::DeleteValue(k, name);
                     }
                     return ok;
                 });
}

void AddRecentFile(std::vector<std::string>& files, const std::string& path)
{
    // Removes every exact-string copy of path before putting it first. For {a,b,c,d}, adding c
    // gives {c,a,b,d}; adding e gives {e,c,a,b,d}, which is then trimmed to {e,c,a,b}.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > static_cast<size_t>(kRecentFiles)) files.resize(kRecentFiles);
}

std::optional<Placement> LoadPlacement()
{
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Placement"), k, false)) return std::nullopt;
    Placement p;
    int show = 1;
    // All five values are required. The short-circuit stops at the first missing one, and the
    // partly filled p is then discarded by returning nullopt.
    bool ok = ReadInt(k, "Left", p.left) && ReadInt(k, "Top", p.top) &&
              ReadInt(k, "Right", p.right) && ReadInt(k, "Bottom", p.bottom) &&
              ReadInt(k, "ShowState", show);
    Reg::CloseKey(k);
    if (!ok) return std::nullopt;
    // The stored number maps as 3 to Maximised and 2 to Minimised. Any other number, including 1
    // when the value defaulted, gives Normal.
    p.show =
        show == 3 ? ShowState::Maximised : (show == 2 ? ShowState::Minimised : ShowState::Normal);
    return p;
}

bool SavePlacement(const Placement& p)
{
    return Write("Placement",
                 [&p](Reg::Key& k)
                 {
                     auto u = [](int v) { return static_cast<std::uint32_t>(v); };
                     return Reg::SetDWORD(k, "Left", u(p.left)) &&
                            Reg::SetDWORD(k, "Top", u(p.top)) &&
                            Reg::SetDWORD(k, "Right", u(p.right)) &&
                            Reg::SetDWORD(k, "Bottom", u(p.bottom)) &&
                            Reg::SetDWORD(k, "ShowState", u(static_cast<int>(p.show)));
                 });
}

int LoadAppLook()
{
    Reg::Key k;
    // Falls back to kAppLookDefault when either the section or the value is missing.
    int v = kAppLookDefault;
    if (Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Settings"), k, false))
    {
        ReadInt(k, "ApplicationLook", v);
        Reg::CloseKey(k);
    }
    return v;
}

bool SaveAppLook(int id)
{
    return Write("Settings", [id](Reg::Key& k)
                 { return Reg::SetDWORD(k, "ApplicationLook", static_cast<std::uint32_t>(id)); });
}

bool LoadUnitProfile(Vexal::Data::CUnit& units)
{
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Units"), k, false)) return false;
    // The profile is built in a fresh CUnit and copied to units only if at least one dimension's
    // text was accepted. Dimensions that are not stored then take the fresh object's values, not
    // units' old ones.
    Vexal::Data::CUnit read;
    bool any = false;
    for (int d : Vexal::Data::CUnit::Dimensions())
    {
        std::string text;
        if (Reg::QueryString(k, Vexal::Data::CUnit::DimensionKeyword(d), text))
            any = read.SetUnitString(d, text) || any;
    }
    Reg::CloseKey(k);
    if (any) units = read;
    return any;
}

bool SaveUnitProfile(const Vexal::Data::CUnit& units)
{
    return Write("Units",
                 [&units](Reg::Key& k)
                 {
                     bool ok = true;
                     // Every dimension is written even after a failure; ok reports whether any
                     // write failed.
                     for (int d : Vexal::Data::CUnit::Dimensions())
                         ok = Reg::SetString(k, Vexal::Data::CUnit::DimensionKeyword(d),
                                             units.UnitString(d)) &&
                              ok;
                     return ok;
                 });
}

bool LoadPlotColours(ColourTable& lines, ColourTable& brushes)
{
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Plot Colours"), k, false)) return false;
    bool any = false;
    auto read = [&](const std::string& name, unsigned& v)
    {
        std::uint32_t d = 0;
        // A missing value, or one wider than 24 bits, is ignored and leaves the entry as it was.
        if (!Reg::QueryDWORD(k, name, d) || d > 0xFFFFFFu) return;
        v = d;
        any = true;
    };
    for (size_t i = 0; i < lines.size(); ++i)
        read("Line" + std::to_string(i), lines[i]);
    // Brushes start at index 1, matching the save, so brushes[0] keeps the caller's value.
    for (size_t i = 1; i < brushes.size(); ++i)
        read("Brush" + std::to_string(i), brushes[i]);
    Reg::CloseKey(k);
    return any;
}

bool SavePlotColours(const ColourTable& lines, const ColourTable& brushes)
{
    return Write(
        "Plot Colours",
        [&](Reg::Key& k)
        {
            bool ok = true;
            for (size_t i = 0; i < lines.size(); ++i)
                ok = Reg::SetDWORD(k, "Line" + std::to_string(i), lines[i] & 0xFFFFFFu) && ok;
            for (size_t i = 1; i < brushes.size(); ++i)
                ok = Reg::SetDWORD(k, "Brush" + std::to_string(i), brushes[i] & 0xFFFFFFu) && ok;
            return ok;
        });
}

std::string LoadViewChoices(const std::string& view)
{
    std::string v;
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("View Choices"), k, false)) return v;
    // Clearing makes a failed query always give an empty result.
    if (!Reg::QueryString(k, view, v)) v.clear();
    Reg::CloseKey(k);
    return v;
}

bool SaveViewChoices(const std::string& view, const std::string& choices)
{
    return Write("View Choices", [&](Reg::Key& k) { return Reg::SetString(k, view, choices); });
}

std::string LoadWebAddress(WebAddress a)
{
    std::string v;
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Web"), k, false)) return v;
    if (!Reg::QueryString(k, WebAddressName(a), v)) v.clear();
    Reg::CloseKey(k);
    // Surrounding blanks are no part of an address.
    const auto first = v.find_first_not_of(" \t\r\n");
    // A value that is empty or all blanks gives an empty string. Otherwise, blanks, tabs, CR and
    // LF are trimmed from both ends, so "  abc \r\n" becomes "abc".
    if (first == std::string::npos) return {};
    return v.substr(first, v.find_last_not_of(" \t\r\n") - first + 1);
}

bool SaveWebAddress(WebAddress a, const std::string& value)
{
    return Write("Web", [&](Reg::Key& k) { return Reg::SetString(k, WebAddressName(a), value); });
}

std::string LoadCrashNoticed()
{
    std::string v;
    Reg::Key k;
    if (!Reg::OpenKey(Reg::HKEY_CURRENT_USER, KeyOf("Diagnostics"), k, false)) return v;
    if (!Reg::QueryString(k, "CrashNoticed", v)) v.clear();
    Reg::CloseKey(k);
    return v;
}

bool SaveCrashNoticed(const std::string& stamp)
{
    return Write("Diagnostics",
                 [&stamp](Reg::Key& k) { return Reg::SetString(k, "CrashNoticed", stamp); });
}

std::string UserConfigFolder()
{
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // XDG_CONFIG_HOME counts only when it is an absolute path, that is, when it starts with '/'.
    // Otherwise a non-empty HOME gives HOME/.config, and with neither the result is an empty
    // string.
    if (x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::filesystem::path(h) / ".config";
    else
        return {};
    // The program's two fixed folder names are appended to the base; the folders are not created
    // here.
    return (base / "Vexal" / "Xeb").string();
}

} // namespace Settings
} // namespace Xeb

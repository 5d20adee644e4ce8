#pragma once
// What the desktop keeps from one run to the next, in the user's settings store under
// the maker's key ("Software\Vexal\Xeb\..."): preferences, recent files (4), window
// placement, application look and the unit profile.

#include "app/core/AppRules.h"
#include "document/Preferences.h"
#include "platform/core/Unit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Xeb
{

// The addresses of the web and mail commands ("Web" in the settings), empty when none is
// set: the program has no address of its own.
enum class WebAddress
{
    MakerHome,       // "MakerHomePage"
    ProgramHome,     // "ProgramHomePage"
    TechSupport,     // "TechSupportPage"
    ProductPage,     // "ProductPage"
    CheckForUpdates, // "UpdatesPage"
    SupportMail,     // "SupportMail" (an e-mail address)
};
// The setting's name.
const char* WebAddressName(WebAddress a);

namespace Settings
{
constexpr const char* kAppKey = "Software\\Vexal\\Xeb";
constexpr int kRecentFiles = 4;

// The preferences under "Preferences": Restore fills only the values stored (the report's
// number format clamped to its ranges) and says whether the section was there.
bool RestoreFromRegistry(CPrefData& prefs);
bool SaveToRegistry(const CPrefData& prefs);

// "Recent File List": File1..File4, most recent first.
std::vector<std::string> LoadRecentFiles();
bool SaveRecentFiles(const std::vector<std::string>& files);
// Puts path first, drops a repeat and keeps 4.
void AddRecentFile(std::vector<std::string>& files, const std::string& path);

std::optional<Placement> LoadPlacement();
bool SavePlacement(const Placement& p);

// "ApplicationLook" under "Settings"; 182 when absent.
int LoadAppLook();
bool SaveAppLook(int id);

// The unit profile: false (units untouched) when none is stored.
bool LoadUnitProfile(Vexal::Data::CUnit& units);
bool SaveUnitProfile(const Vexal::Data::CUnit& units);

// The plot colour table under "Plot Colours": "Line0".."Line8" and "Brush1".."Brush8",
// each 0xRRGGBB. Load fills only the entries stored with a valid colour and says whether
// any was; brushes[0] is never read or written.
using ColourTable = std::array<unsigned, 9>;
bool LoadPlotColours(ColourTable& lines, ColourTable& brushes);
bool SavePlotColours(const ColourTable& lines, const ColourTable& brushes);

// What a kind of view last chose (the results plot: its quantities, envelope and grid),
// under "View Choices" by the view's name, as the view wrote it; empty when none.
std::string LoadViewChoices(const std::string& view);
bool SaveViewChoices(const std::string& view, const std::string& choices);

std::string LoadWebAddress(WebAddress a);
bool SaveWebAddress(WebAddress a, const std::string& value);

// The stamp of the last crash report the user was told of ("Diagnostics",
// "CrashNoticed"); empty when none.
std::string LoadCrashNoticed();
bool SaveCrashNoticed(const std::string& stamp);

// The folder of the program's own files in the user's config folder
// ($XDG_CONFIG_HOME/Vexal/Xeb).
std::string UserConfigFolder();
} // namespace Settings

} // namespace Xeb

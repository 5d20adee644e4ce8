#pragma once
// What the desktop keeps from one run to the next, in the user's settings store under
// the maker's key ("Software\Vexal\Xeb\..."): preferences, recent files (4), window
// placement, application look and the unit profile.

#include "app/core/AppRules.h"
#include "platform/core/Unit.h"

#include <optional>
#include <string>
#include <vector>

namespace Xeb
{

// The user's preferences.
struct CPrefData
{
    bool showTipAtStart = true;
    // "Begin new file using the New Model Wizard".
    bool useNewModelWizard = false;
    bool autosaveOn = true;
    int autosaveMinutes = 10;
    bool undoOn = true;
    int undoSetting = 20;
    bool oneModelPerInstance = false;
    bool crashReporting = true;
    // Number format of the text report: fixed decimal places (0 to 15) and engineering
    // significant figures (1 to 17).
    int reportDecimalPlaces = 3;
    int reportSignificantFigures = 6;

    bool RestoreFromRegistry();
    bool SaveToRegistry() const;
};

namespace Settings
{
constexpr const char* kAppKey = "Software\\Vexal\\Xeb";
constexpr int kRecentFiles = 4;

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

// The folder of the program's own files in the user's config folder
// ($XDG_CONFIG_HOME/Vexal/Xeb).
std::string UserConfigFolder();
} // namespace Settings

} // namespace Xeb

#pragma once
// The Preferences pane: the program's preferences, which apply to every model.

#include "views/input/forms/PropGridUtils.h"

namespace Xeb::Forms
{

// The preferences as the pane edits them (the desktop copies them to and from its
// settings).
struct PreferenceValues
{
    bool showTipAtStart = true;
    bool autosaveOn = true;
    int autosaveMinutes = 10;
    bool undoOn = true;
    int undoSetting = 20;
    bool oneModelPerInstance = false;
    bool crashReporting = true;
    bool newModelWizard = true;
    int reportDecimalPlaces = 3;      // 0 to 15
    int reportSignificantFigures = 6; // 1 to 17
    bool operator==(const PreferenceValues&) const = default;
};

class PreferencesPropGridUtils : public PropGridUtils
{
public:
    PreferencesPropGridUtils(IPropGrid& grid, PreferenceValues& prefs)
        : PropGridUtils(grid), m_prefs(prefs)
    {
    }
    enum : PropId
    {
        ItemShowTip = 1,
        ItemOneModelPerInstance,
        ItemCrashReporting,
        ItemAutosaveOn,
        ItemAutosaveMinutes,
        ItemUndoOn,
        ItemUndoSetting,
        ItemReportDecimalPlaces,
        ItemReportSignificantFigures,
        ItemNewModelWizard = 17,
        GroupStartup = 101,
        GroupAutosave,
        GroupUndo,
        GroupWizard,
        GroupReport,
    };
    void AddProperties() override;
    bool GetValues() override;
    void SetValues() override;
    PropId FirstGridFieldID() const override { return 1; }
    PropId LastGridFieldID() const override { return 17; }
    std::string CreatePropertyDesc(PropId id) const override;

private:
    PreferenceValues& m_prefs;
};

} // namespace Xeb::Forms

/*
 * Declares the grid utility for the program's preferences: it edits the CPrefData it is given by
 * reference instead of a model document, and its enum gives the grid ids of its ten items (1 to 9
 * and 17) and five groups (101 to 105).
 */
#pragma once
// The Preferences pane: the program's preferences, which apply to every model.

#include "document/Preferences.h"
#include "views/input/forms/PropGridUtils.h"

namespace Xeb::Forms
{

class PreferencesPropGridUtils : public PropGridUtils
{
public:
    PreferencesPropGridUtils(IPropGrid& grid, CPrefData& prefs)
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
    // A reference, so the record must outlive this utility.
    CPrefData& m_prefs;
};

} // namespace Xeb::Forms

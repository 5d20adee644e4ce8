/*
 * Connects the program-wide preference record to a property grid. AddProperties builds five groups
 * of bool and int items from the record and gives each item its description. SetValues copies the
 * record into those items again, and GetValues reads them back. GetValues works on a copy, bounds
 * the numbers, and writes the record only when something differs, which its return value reports.
 * Every item is created editable, since nothing here depends on the active model.
 */
#include "views/input/forms/PreferencesPropGridUtils.h"

#include <algorithm>

namespace Xeb::Forms
{

// Preferences belong to the program, not to a model: they are editable whatever the
// active model holds.
void PreferencesPropGridUtils::AddProperties()
{
    const CPrefData& p = m_prefs;
    // Groups appear in the order they are added, so Report comes before New Model Wizard even
    // though GroupWizard has the lower id.
    m_grid.AddGroup(GroupStartup, "Start-up");
    m_grid.AddBoolItem(ItemShowTip, GroupStartup, "Show the start-up dialog", p.showTipAtStart,
                       true);
    m_grid.AddBoolItem(ItemOneModelPerInstance, GroupStartup, "One model per program window",
                       p.oneModelPerInstance, true);
    m_grid.AddBoolItem(ItemCrashReporting, GroupStartup, "Send crash reports", p.crashReporting,
                       true);
    m_grid.AddGroup(GroupAutosave, "Autosave");
    m_grid.AddBoolItem(ItemAutosaveOn, GroupAutosave, "Autosave", p.autosaveOn, true);
    m_grid.AddIntItem(ItemAutosaveMinutes, GroupAutosave, "Autosave interval (minutes)",
                      p.autosaveMinutes, true);
    m_grid.AddGroup(GroupUndo, "Undo");
    m_grid.AddBoolItem(ItemUndoOn, GroupUndo, "Record undo steps", p.undoOn, true);
    m_grid.AddIntItem(ItemUndoSetting, GroupUndo, "Undo steps kept", p.undoSetting, true);
    m_grid.AddGroup(GroupReport, "Report");
    m_grid.AddIntItem(ItemReportDecimalPlaces, GroupReport, "Decimal places", p.reportDecimalPlaces,
                      true);
    m_grid.AddIntItem(ItemReportSignificantFigures, GroupReport, "Significant figures",
                      p.reportSignificantFigures, true);
    m_grid.AddGroup(GroupWizard, "New Model Wizard");
    m_grid.AddBoolItem(ItemNewModelWizard, GroupWizard, "Begin new file using the New Model Wizard",
                       p.useNewModelWizard, true);
    // The ten item ids are listed here rather than walked from FirstGridFieldID to
    // LastGridFieldID, which would also visit ids 10 to 16, where there is no item.
    for (PropId id : {ItemShowTip, ItemOneModelPerInstance, ItemCrashReporting, ItemAutosaveOn,
                      ItemAutosaveMinutes, ItemUndoOn, ItemUndoSetting, ItemReportDecimalPlaces,
                      ItemReportSignificantFigures, ItemNewModelWizard})
        m_grid.SetDescription(id, CreatePropertyDesc(id));
}

void PreferencesPropGridUtils::SetValues()
{
    const CPrefData& p = m_prefs;
    m_grid.SetBool(ItemShowTip, p.showTipAtStart);
    m_grid.SetBool(ItemOneModelPerInstance, p.oneModelPerInstance);
    m_grid.SetBool(ItemCrashReporting, p.crashReporting);
    m_grid.SetBool(ItemAutosaveOn, p.autosaveOn);
    m_grid.SetInt(ItemAutosaveMinutes, p.autosaveMinutes);
    m_grid.SetBool(ItemUndoOn, p.undoOn);
    m_grid.SetInt(ItemUndoSetting, p.undoSetting);
    m_grid.SetInt(ItemReportDecimalPlaces, p.reportDecimalPlaces);
    m_grid.SetInt(ItemReportSignificantFigures, p.reportSignificantFigures);
    m_grid.SetBool(ItemNewModelWizard, p.useNewModelWizard);
}

bool PreferencesPropGridUtils::GetValues()
{
    // A copy, so the record stays untouched when nothing changed and the comparison below can tell
    // whether anything did.
    CPrefData p = m_prefs;
    p.useNewModelWizard = m_grid.GetBool(ItemNewModelWizard);
    p.showTipAtStart = m_grid.GetBool(ItemShowTip);
    p.oneModelPerInstance = m_grid.GetBool(ItemOneModelPerInstance);
    p.crashReporting = m_grid.GetBool(ItemCrashReporting);
    p.autosaveOn = m_grid.GetBool(ItemAutosaveOn);
    // Negative minutes and undo counts become 0, which the descriptions read as no backups or all
    // steps kept; e.g. -5 is stored as 0.
    p.autosaveMinutes = std::max(0, m_grid.GetInt(ItemAutosaveMinutes));
    p.undoOn = m_grid.GetBool(ItemUndoOn);
    p.undoSetting = std::max(0, m_grid.GetInt(ItemUndoSetting));
    // Decimal places are kept in 0..15 and significant figures in 1..17; e.g. 20 decimal places
    // become 15, and 0 significant figures become 1.
    p.reportDecimalPlaces = std::clamp(m_grid.GetInt(ItemReportDecimalPlaces), 0, 15);
    p.reportSignificantFigures = std::clamp(m_grid.GetInt(ItemReportSignificantFigures), 1, 17);
    // False means the record already holds what the grid gives after bounding, so the caller tells
    // no view.
    if (p == m_prefs) return false;
    m_prefs = p;
    // A value outside its range shows as it was kept.
    SetValues();
    return true;
}

std::string PreferencesPropGridUtils::CreatePropertyDesc(PropId id) const
{
    switch (id)
    {
    case ItemShowTip:
        return "Offer new, open and recent files when the program starts";
    case ItemOneModelPerInstance:
        return "Open each model in a program window of its own";
    case ItemCrashReporting:
        return "Send a report to the support team when the program fails";
    case ItemAutosaveOn:
        return "Save a backup of the active model at regular intervals";
    case ItemAutosaveMinutes:
        return "Minutes between two backups; 0 saves none";
    case ItemUndoOn:
        return "Record edits of the tables so that they can be undone";
    case ItemUndoSetting:
        return "How many undo steps are kept; 0 keeps all";
    case ItemReportDecimalPlaces:
        return "Decimal places of numbers in fixed format in the text report (0 to 15)";
    case ItemReportSignificantFigures:
        return "Significant figures of numbers in engineering format in the text report (1 to "
               "17)";
    case ItemNewModelWizard:
        return "Begin new file using the New Model Wizard";
    // Ids without a case, the group ids among them, get an empty text.
    default:
        return {};
    }
}

} // namespace Xeb::Forms

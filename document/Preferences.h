#pragma once
// The user's preferences: one object for the whole program. The desktop keeps it in the
// user's settings store, the Preferences pane edits it in place and every document reads
// it (undo, the new-model wizard, the report's number format).

namespace Xeb
{

struct CPrefData
{
    bool showTipAtStart = true;
    // "Begin new file using the New Model Wizard".
    bool useNewModelWizard = false;
    bool autosaveOn = true;
    int autosaveMinutes = 10;
    bool undoOn = true;
    int undoSetting = 20; // steps kept by the undo manager; 0 keeps all
    bool oneModelPerInstance = false;
    bool crashReporting = true;
    // Number format of the text report: fixed decimal places (0 to 15) and engineering
    // significant figures (1 to 17).
    int reportDecimalPlaces = 3;
    int reportSignificantFigures = 6;

    bool operator==(const CPrefData&) const = default;
};

} // namespace Xeb

#pragma once
// The "General Data" form without its window: the form's members, loading them from
// the document, reading and writing the controls, which controls are enabled, and
// Apply through the general-data store.

#include "views/input/forms/GeneralDataStore.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Xeb::Forms
{

// What the controls of the form hold: radio groups and lists as indices (-1: none
// chosen), the concrete code list as a code number, edits as their text.
struct GenDataControls
{
    int soilModel = 0;
    int loadCase = 0;
    int incrementType = 0;
    int analysisType = 0;
    int inputMode = 0;
    int bendingAxis = 0; // 0 "y", 1 "z"
    bool usePartialFactors = false;
    bool layeredSoil = false;
    int concreteCode = kNoChoice; // code number
    int curveType = kNoChoice;    // list index
    int steelCode = kNoChoice;    // list index
    std::string factorSoilE, increments, spacingRatio, maxNodes, maxNodeSpacing, toeLevel,
        tolerance, initialLoad1, initialLoad2, steelStiffness;
};

// Enabled states of the form's controls.
struct GenDataControlStates
{
    bool factorSoilE = false;
    bool loadCase = false; // "Static" and "Cyclic"
    bool layeredSoil = false;
    bool toeLevel = false; // the edit and its label
    bool curveList = false;
    bool tolerance = false;
    bool initialLoads = false;
    bool apply = false; // Apply and Undo
    bool steelCode = false;
    bool steelStiffness = false;
    bool operator==(const GenDataControlStates&) const = default;
};

// The enabled states for a soil model, an input mode, an analysis type, the pushover
// curve list's selection (-1: none) and the modified flag.
GenDataControlStates GenDataStates(int soilModel, int inputMode, int analysisType,
                                   int curveSelection, bool modified);

// The label texts with the model's units: "Maximum node spacing [m]:" and the like.
struct GenDataUnitLabels
{
    std::string maxNodeSpacing, toeLevel, tolerance, initialLoads, steelStiffness;
};

class GenDataFormModel
{
public:
    // The lists' entries.
    static std::vector<std::pair<int, std::string>> ConcreteCodes(); // (code number, name)
    static std::vector<std::string> CurveTypes();                    // "Loads", "Displacements"
    static std::vector<std::string> SteelCodes(); // the seven names, by code number

    // Loads the members from the model (a model by level without pile levels gets one).
    void LoadFromDocument(CXebDoc& doc);
    GenDataUnitLabels UnitLabels(const CXebDoc& doc) const;

    // Data exchange: the members into the controls; the controls into the members.
    GenDataControls ToControls() const;
    // Reads every control; when a text is not a number, nothing is taken and the
    // answer is the message naming that control with its unit.
    std::optional<std::string> FromControls(const GenDataControls& c,
                                            const Vexal::Data::CUnit& units);

    GenDataControlStates States() const;

    enum class ApplyOutcome
    {
        Stored,
        BadNumber,          // a text is not a number: nothing stored, the form keeps its edits
        Refused,            // specified p-y curves by level: nothing stored
        Reloaded,           // the user kept the results: the form was reloaded
        InputByNodeRefused, // stored, but the model stays by level
    };
    // Apply: reads the controls and stores them by the general-data store rules.
    ApplyOutcome Apply(CXebDoc& doc, const GenDataControls& controls, IGeneralDataViews& views,
                       const void* sender);

    // An edit of a control: modified is set.
    void SetModified() { m_bModified = true; }
    bool IsModified() const { return m_bModified; }

    // The members (user units).
    double m_dFactorSoilE = 0.0;
    int m_nLoadCase = 0;
    int m_nSoilModel = 0;
    int m_nIncrements = 0;
    int m_nIncrementType = 0;
    int m_nInputMode = 0;
    int m_nAnalysisType = 0;
    AppliedState m_applied;
    int m_nMaxNodes = 0;
    double m_dSpacingRatio = 0.0;
    double m_dMaxNodeSpacing = 0.0;
    float m_fMaxNodeSpacing = 0.0f;
    float m_fToeLevel = 0.0f;
    bool m_bUsePartialFactors = false;
    int m_nBendingAxis = 0;
    double m_dTolerance = 0.0;
    double m_dInitialLoad1 = 0.0;
    double m_dInitialLoad2 = 0.0;
    double m_dSteelStiffness = 0.0; // pressure unit, shown
    double m_dSteelE = 0.0;         // pascals, as loaded
    int m_nConcreteCode = -1;
    int m_nCurveType = -1;
    int m_nSteelCode = -1;
    bool m_bLayeredSoil = false;
    bool m_bModified = false;

private:
    GeneralDataEdit Edit() const;
};

} // namespace Xeb::Forms

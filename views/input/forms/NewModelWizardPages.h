#pragma once
// The pages of the new-model wizard without their windows: the general data page
// (its members, loaded once from the document, and which controls are enabled), the
// pile and soil page (its values in the units shown, its labels, the water edits and
// the checks made before Finish) and the answers they give the document.

#include "document/DocumentHost.h"
#include "model/XebData.h"
#include "platform/core/Unit.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Xeb::Forms
{

// The titles page.
struct WizardTitles
{
    std::string jobTitle, subtitle, calcHeading, jobNumber, initials, notes;
};

class WizardGeneralPage
{
public:
    // Control ids.
    enum : int
    {
        RadioElasticPlastic = 1002,
        RadioGeneratedPY = 1003,
        RadioSpecifiedPY = 1004,
        EditFactorSoilE = 1005,
        RadioStatic = 1006,
        RadioCyclic = 1007,
        EditIncrements = 1008,
        RadioStandard = 1012,
        RadioPushover = 1013,
        EditTolerance = 1014,
        EditInitialLoad1 = 1015,
        EditInitialLoad2 = 1016,
        ListCurveType = 1246,
        LabelTolerance = 1244,
        LabelInitialLoads = 1245,
    };

    // The members, with the values they have before the page is first shown.
    double factorSoilE = 0.0;
    double tolerance = 0.001; // user displacement unit
    double initialLoad1 = 1.0;
    double initialLoad2 = -1.0; // user force unit
    int loadCase = -1;
    int soilModel = -1;
    int increments = 0;
    int incrementType = -1;
    int inputMode = 0;
    int usePartialFactors = 0;
    int analysisType = 0;
    int curveType = 0; // 0 "Loads", 1 "Displacements"

    // Enabled states of the controls the page switches.
    struct States
    {
        bool specifiedPY = false; // never offered in the wizard
        bool generatedPY = false;
        bool factorSoilE = true;
        bool loadCase = true; // "Static" and "Cyclic"
        bool curveList = true;
        bool tolerance = true;
        bool initialLoads = true;
    } states;

    // The document's values, once (the page's first showing): in the given units (the
    // model's own when none are given).
    void Load(const Vexal::Data::XebData& model);
    void Load(const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units);
    bool Loaded() const { return m_bLoaded; }
    void UpdateControls();

    // The edits as texts (locale-free).
    struct Texts
    {
        std::string factorSoilE, increments, tolerance, initialLoad1, initialLoad2;
    };
    Texts ToTexts() const;
    // Reads the edits, typed in the units u; a message naming the field that is not a
    // number with its unit (nothing read).
    std::optional<std::string> FromTexts(const Texts& t, const Vexal::Data::CUnit& u);

    static std::string ToleranceLabel(const Vexal::Data::CUnit& u);
    static std::string InitialLoadsLabel(const Vexal::Data::CUnit& u);
    // The curve list's entries.
    static std::vector<std::string> CurveTypes();

private:
    bool m_bLoaded = false;
};

class WizardPileSoilPage
{
public:
    enum : int
    {
        EditWaterLevel = 1171,
        EditWaterUnitWeight = 1173,
        CheckNoGroundwater = 1254,
        LabelKq = 1190,
        LabelKc = 1191,
    };

    // The values the page offers, in the default units (kN, m, kPa); DefaultsIn gives
    // them in the user's.
    double bottomLevel = -4.0, topLevel = 10.0, width = 1.2, ei = 40000.0;
    double loadLevel = 8.5, force = 150.0, moment = 0.0, soilDisplacement = 0.0;
    double soilTopLevel = 8.0, soilE = 20000.0, soilUnitWeight = 19.0, kq = 1.3, kc = 1.6,
           cohesion = 10.0, cohesionGradient = 0.2;
    double waterLevel = 6.0, waterUnitWeight = 10.0;
    bool noGroundwater = false;
    int maxNodes = 200;
    double spacingRatio = 1.5;

    // One edit: its id, its label's id, its name for messages and what its value is in.
    struct Field
    {
        int edit;
        int label;
        const char* name;
        Vexal::Data::Quantity quantity;
    };
    static const std::vector<Field>& Fields();
    // The page's offered values converted into the units u, each to four significant
    // figures (a default, not a measurement).
    static WizardPileSoilPage DefaultsIn(const Vexal::Data::CUnit& u);
    // The label texts the page sets (every field but the maximum number of nodes and the
    // spacing ratio, whose labels keep their texts), by label id.
    static std::map<int, std::string> Labels(const Vexal::Data::CUnit& u);
    // The edits as texts, by edit id; reading them back, typed in the units u (a message
    // naming the field that is not a number with its unit, nothing read).
    std::map<int, std::string> ToTexts() const;
    std::optional<std::string> FromTexts(const std::map<int, std::string>& texts,
                                         const Vexal::Data::CUnit& u);
    bool WaterEditsEnabled() const { return !noGroundwater; }
    // What stops Finish: levels that do not make a pile with its load and soil on it,
    // sizes that are not positive, too few nodes. Nothing when the values are sound.
    std::optional<std::string> Check() const;
    // Whether nodes can be generated for the pile, its load and its stratum as the
    // document will make them (the values read in the units u); a message when not.
    std::optional<std::string> CheckNodes(const Vexal::Data::CUnit& u) const;
};

// The document's answers from the three pages.
CNewModelAnswers MakeNewModelAnswers(const WizardTitles& titles, const WizardGeneralPage& general,
                                     const WizardPileSoilPage& pile);

} // namespace Xeb::Forms

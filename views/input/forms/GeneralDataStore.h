#pragma once
// Storing an edit of the general data into the model: the rules both editors (the
// "General Data" form and the General Data property pane) share, with the few points
// where the two differ chosen by Editor.
//
// The store checks the combination of soil model and input mode, asks about results
// (form only), deletes the soil data when the soil model changes, switches between
// input by level and by node, keeps the pile toe, regenerates the nodes when the node
// settings or the toe changed, closes views that lost their data, clears the undo
// history and sends the update hints.

#include "document/XebDoc.h"

#include <string>

namespace Xeb::Forms
{

inline constexpr const char* kSpecPYByLevelForm =
    "Specified P-Y curves cannot be used in conjunction with the input by level option.  If you "
    "wish to use specified P-Y curves please select input by node and then apply.";
inline constexpr const char* kSpecPYByLevelGrid =
    "Specified P-Y curves cannot be used in conjunction with the input by level option.";
inline constexpr const char* kLoadsOutsidePile =
    "Loads, restraints or soil boundaries have been specified that fall outside the length of "
    "the pile.  To allow input by node either these must be removed or the pile extended such "
    "that they fall between the pile top and toe levels.";

// A choice list (or the entry of one) with nothing chosen.
inline constexpr int kNoChoice = -1;

inline constexpr const char* kUndoHistoryCleared =
    "General data changed: the edits made before it can no longer be undone.";

// Which editor stores.
enum class Editor
{
    Form, // Apply of the form: asks about results, single-precision spacing and toe
    Grid, // the property pane: read-only with results, double precision
};

// The views the store closes; the desktop closes the document's windows.
class IGeneralDataViews
{
public:
    virtual ~IGeneralDataViews() = default;
    // The three soil tables ("Elastic-plastic soils", "Generated P-Y curves",
    // "Specified P-Y curves") of the document.
    virtual void CloseSoilViews() = 0;
    // The "Node Levels" table of the document.
    virtual void CloseNodeLevelsView() = 0;
};

// Closes nothing (no windows).
class CNoGeneralDataViews : public IGeneralDataViews
{
public:
    void CloseSoilViews() override {}
    void CloseNodeLevelsView() override {}
};

// An edit of the general data, in the user's units of the model.
struct GeneralDataEdit
{
    int soilModel = 0; // 0 elastic-plastic, 1 specified p-y, 2 generated p-y
    double factorSoilE = 0.8;
    int loadCase = 0; // 0 static, 1 cyclic
    int increments = 1;
    int incrementType = 0; // 0 loads only, 1 displacements only, 2 both
    int analysisType = 0;  // 0 standard, 1 pushover
    // Stored only for a pushover analysis.
    int curveType = 0;         // 0 loads, 1 displacements
    double tolerance = 1e-6;   // displacement unit
    double initialLoad1 = 0.0; // force unit
    double initialLoad2 = 0.0; // force unit
    bool layeredSoil = false;
    bool usePartialFactors = false;
    int maxNodes = 200;
    double maxNodeSpacing = 1.5; // length unit
    double spacingRatio = 1.5;
    int inputMode = 0;            // 0 by level, 1 by node
    double toeLevel = 0.0;        // length unit
    int concreteCode = kNoChoice; // a code number; kNoChoice: the code stays
    int steelCode = 1;
    double steelE = 2.05e11; // pascals: the editors show the modulus, they never change it
    bool bendingAxisY = true;
};

// What an editor remembers of the model between stores.
struct AppliedState
{
    int inputMode = 0;           // the model's input mode at the last load or store
    double maxNodeSpacing = 0.0; // length unit, at the last load or node regeneration
};

enum class StoreOutcome
{
    Stored,
    RefusedSpecPYByLevel, // nothing stored
    RefusedToeLevel,      // the toe is not below the pile level above it: nothing stored
    ResultsKept,          // the user kept the results (or the grid met results): nothing stored
};

struct StoreResult
{
    StoreOutcome outcome = StoreOutcome::Stored;
    // The switch to input by node was refused: the model stays by level (the editor
    // shows "By level" again); every other value was stored.
    bool inputByNodeRefused = false;
    bool nodesRegenerated = false;
};

// Stores edit into the document's model. sender is the form (its own hints do not
// reach it); the grid passes null. applied is updated to the model's new state.
StoreResult StoreGeneralData(CXebDoc& doc, const GeneralDataEdit& edit, AppliedState& applied,
                             Editor editor, IGeneralDataViews& views, const void* sender);

// The question asked before a change of soil model to newSoilModel deletes the model's
// soil strata and specified p-y curves; empty when the model holds none or the model
// stays.
std::string SoilModelChangeQuestion(const Vexal::Data::XebData& model, int newSoilModel);

// May the model switch to input by node: every load, restraint and soil-stratum top
// lies between the lowest and highest node (both sides in single precision, so that
// a load at the pile top is within the pile).
bool LoadsWithinPileLength(const Vexal::Data::XebData& model);

// The nodes from the pile levels; fewer than two pile levels empty the node list.
// True when the node list was rebuilt.
bool RegenerateNodes(CXebDoc& doc);

// The pile toe level (stored units) that the editors show: by level the last pile
// level (a model without pile levels gets one at level 0), by node the last node or 0.
double ToeLevelForDisplay(Vexal::Data::XebData& model, int inputMode);

// The model's unit factor for a dimension.
double Conversion(const Vexal::Data::XebData& model, int dimension);

} // namespace Xeb::Forms

/*
 * Implements the general-data store and the helpers both editors call. StoreGeneralData first runs
 * the checks that can refuse, before it changes anything: specified P-y with input by level, a toe
 * not below the level above it, and existing results. It then writes the values, reloads the
 * concrete materials only on a code change, and moves or creates the toe level. Next it switches
 * the input mode, converts or regenerates nodes by comparing with AppliedState, clears the undo
 * history and sends updates. Editor decides the float or double conversions, whether results are
 * asked about, and which hints go out.
 */
#include "views/input/forms/GeneralDataStore.h"

#include "views/input/forms/FormText.h"

#include "platform/core/NumberText.h"
#include "platform/sections/ConcCode.h"

#include <algorithm>
#include <cmath>

namespace Xeb::Forms
{

using namespace Vexal::Data;

namespace
{
// Stored numbers of the two input modes, compared with the edit's mode, with applied.inputMode and
// with each other.
constexpr int kByLevel = ToStored(PileInput::ByLevel);
constexpr int kByNode = ToStored(PileInput::ByNode);
} // namespace

// Multiplying a stored value by this factor gives the user's unit, as ToeEdited does;
// InStoredUnits divides by it.
double Conversion(const XebData& model, int dimension)
{
    return model.Units().Conversion(dimension);
}

// Example: a model with 1 stratum and 3 curves asks "Changing the soil model deletes the 1 soil
// stratum and 3 specified p-y curves of the model. Change it?"
std::string SoilModelChangeQuestion(const XebData& m, int newSoilModel)
{
    if (newSoilModel == m.m_General.m_nSoilModel) return {};
    const size_t strata = m.m_vSoils.size(), curves = m.m_vPYCurves.size();
    if (strata == 0 && curves == 0) return {};
    std::string what;
    if (strata) what = std::to_string(strata) + (strata == 1 ? " soil stratum" : " soil strata");
    if (curves)
        what += (what.empty() ? "" : " and ") + std::to_string(curves) +
                (curves == 1 ? " specified p-y curve" : " specified p-y curves");
    return "Changing the soil model deletes the " + what + " of the model. Change it?";
}

bool LoadsWithinPileLength(const XebData& m)
{
    // With at most one pile level and no loads, restraints or soils, the nodes are not checked at
    // all.
    if (m.m_vPileLevels.size() <= 1 && m.m_vLoads.empty() && m.m_vRestraints.empty() &&
        m.m_vSoils.empty())
        return true;
    // With no nodes the bounds stay at -1e9 and 1e9, so any load, restraint or soil makes the
    // result false.
    float highest = -1e9f, lowest = 1e9f;
    for (const auto& node : m.m_vNodes)
    {
        const float level = static_cast<float>(node.GetLevel());
        highest = std::max(highest, level);
        lowest = std::min(lowest, level);
    }
    auto within = [&](double level)
    {
        const float f = static_cast<float>(level);
        return f >= lowest && f <= highest;
    };
    for (const auto& load : m.m_vLoads)
        if (!within(load.m_dLevel)) return false;
    for (const auto& restraint : m.m_vRestraints)
        if (!within(restraint.m_dLevel)) return false;
    for (const auto& soil : m.m_vSoils)
        if (!within(soil.m_dTopLevel)) return false;
    return true;
}

bool RegenerateNodes(CXebDoc& doc)
{
    // With fewer than two pile levels, doc.RegenerateNodes is not called at all.
    if (doc.m_model.m_vPileLevels.size() < 2)
    {
        doc.m_model.m_vNodes.clear();
        return false;
    }
    return doc.RegenerateNodes();
}

double ToeLevelForDisplay(XebData& m, int inputMode)
{
    // Any mode other than by level, kNoChoice included, reads the last node. By level, the
    // inserted level persists, so a second call adds nothing.
    if (inputMode == kByLevel)
    {
        if (m.m_vPileLevels.empty())
        {
            Vexal::Data::RuzXebPile level;
            level.SetLevel(0.0);
            m.m_vPileLevels.push_back(level);
        }
        return m.m_vPileLevels.back().GetLevel();
    }
    return m.m_vNodes.empty() ? 0.0 : m.m_vNodes.back().GetLevel();
}

namespace
{

// A value in the user's unit to stored units, where stored is the model's value that
// the editor was given: the form keeps single precision; the pane gives the stored value
// back untouched while its item still shows it.
double InStoredUnits(double shown, double stored, double factor, Editor editor)
{
    // Divides in float and rounds the result to float. Example: shown 1.5 with factor 1 gives 1.5
    // exactly; shown 0.1 gives the float nearest 0.1.
    if (editor == Editor::Form) return static_cast<float>(static_cast<float>(shown) / factor);
    return StoredFromShown(shown, stored, factor);
}

// Whether the editor's toe (user's unit) differs from the model's last pile level as the
// editor showed it: the form in single precision, the pane to its shown digits.
bool ToeEdited(const XebData& m, double shownToe, double factor, Editor editor)
{
    // Requires at least one pile level; the only caller checks for two.
    const double toe = m.m_vPileLevels.back().GetLevel() * factor;
    if (editor == Editor::Form) return static_cast<float>(shownToe) != static_cast<float>(toe);
    // Relative tolerance: for a toe of 50, differences up to 5e-8 count as unchanged.
    return std::fabs(shownToe - toe) > 1e-9 * std::max(1.0, std::fabs(toe));
}

} // namespace

StoreResult StoreGeneralData(CXebDoc& doc, const GeneralDataEdit& edit, AppliedState& applied,
                             Editor editor, IGeneralDataViews& views, const void* sender)
{
    StoreResult result;
    XebData& m = doc.m_model;
    auto& g = m.m_General;
    const bool form = editor == Editor::Form;

    // Checked on the edit's values before anything is written, so a refusal leaves the model
    // untouched.
    if (edit.soilModel == ToStored(SoilModel::SpecifiedPY) && edit.inputMode == kByLevel)
    {
        doc.Message(form ? kSpecPYByLevelForm : kSpecPYByLevelGrid, MessageButtons::Ok,
                    MessageIcon::Warning);
        result.outcome = StoreOutcome::RefusedSpecPYByLevel;
        return result;
    }
    const int oldSoilModel = g.m_nSoilModel;
    bool regenerate = false;
    const double length = Conversion(m, Vexal::DIM_LENGTH);
    // The form follows its own input choice; the grid follows the model's current mode, so a grid
    // edit that switches to by level does not move the toe in the same store.
    const bool byLevel = form ? edit.inputMode == kByLevel : !m.IsInputByNode();

    // By level the toe is the last pile level: an edit of the toe must put it below the
    // level above it, or no node could be generated between them. A toe left as it was
    // (a new model's toe still at the head) does not hold up the other fields.
    if (byLevel && m.m_vPileLevels.size() >= 2 && ToeEdited(m, edit.toeLevel, length, editor))
    {
        const double toe =
            InStoredUnits(edit.toeLevel, m.m_vPileLevels.back().GetLevel(), length, editor);
        const double above = m.m_vPileLevels[m.m_vPileLevels.size() - 2].GetLevel();
        // The negated test also refuses a NaN toe. Example: toe 0 with the level above at 0 is
        // refused, and the message shows 0.000 in the user's unit.
        if (!(toe < above))
        {
            doc.Message("Pile toe level " + m.Units().Label(Vexal::DIM_LENGTH, true) +
                            ": enter a level below " +
                            Vexal::FileIO::FormatFixed(above * length, 3) +
                            ", the pile level above the toe.",
                        MessageButtons::Ok, MessageIcon::Warning);
            result.outcome = StoreOutcome::RefusedToeLevel;
            return result;
        }
    }

    // The grid's items are read-only with results; the form asks.
    if (form ? !doc.ConfirmResultsInvalidation() : !m.m_vResults.empty())
    {
        result.outcome = StoreOutcome::ResultsKept;
        return result;
    }

    // ---- the values
    if (edit.soilModel != oldSoilModel)
    {
        m.m_vPYCurves.clear();
        m.m_vSoils.clear();
        views.CloseSoilViews();
    }
    g.m_nSoilModel = edit.soilModel;
    g.m_dFactorSoilE = edit.factorSoilE;
    g.m_nLoadCase = edit.loadCase;
    g.m_nIncrements = edit.increments;
    g.m_nIncrementType = edit.incrementType;
    g.m_nAnalysisType = edit.analysisType;
    g.m_nMaxNodes = edit.maxNodes;
    // The old stored spacing goes to InStoredUnits, so the grid keeps it when the shown value is
    // unchanged.
    g.m_dMaxNodeSpacing = InStoredUnits(edit.maxNodeSpacing, g.m_dMaxNodeSpacing, length, editor);
    g.m_dSpacingRatio = edit.spacingRatio;
    m.m_PartialFactor.m_nUse = edit.usePartialFactors ? 1 : 0;
    g.m_bBendingAxis = edit.bendingAxisY;

    // The code's materials are reloaded only when the code changes: reloading replaces
    // the model's reinforcement materials, which sections refer to by number.
    if (edit.concreteCode != kNoChoice)
    {
        // An empty name leaves the concrete code and its materials as they were.
        const std::string name = Vexal::Data::Design::CConcCode::String(edit.concreteCode);
        if (!name.empty() && name != g.GetConcreteCodeName())
        {
            g.SetConcreteCodeName(name);
            Vexal::Data::Design::CConcCode code;
            code.SetCode(name);
            m.LoadCodeMaterials(code);
        }
    }

    if (byLevel)
    {
        const double toe = InStoredUnits(
            edit.toeLevel, m.m_vPileLevels.empty() ? 0.0 : m.m_vPileLevels.back().GetLevel(),
            length, editor);
        // A model with no pile levels gets its first level at the toe, and the nodes are
        // regenerated.
        if (m.m_vPileLevels.empty())
        {
            Vexal::Data::RuzXebPile level;
            level.SetLevel(toe);
            m.m_vPileLevels.push_back(level);
            regenerate = true;
        }
        else if (toe != m.m_vPileLevels.back().GetLevel())
        {
            m.m_vPileLevels.back().SetLevel(toe);
            regenerate = true;
        }
    }

    // A local copy, because a refused switch to by node carries on as by level for the node steps
    // below.
    int inputMode = edit.inputMode;
    if (inputMode == kByNode && g.GetPileInput() == PileInput::ByLevel)
    {
        if (LoadsWithinPileLength(m))
            g.SetPileInput(PileInput::ByNode);
        else
        {
            doc.Message(kLoadsOutsidePile, MessageButtons::Ok, MessageIcon::Warning);
            result.inputByNodeRefused = true;
            inputMode = kByLevel;
        }
    }

    // The curve, loads and tolerance are stored only for a pushover analysis; a standard analysis
    // keeps the model's earlier values.
    if (edit.analysisType == ToStored(AnalysisType::Pushover))
    {
        g.m_nPushoverCurveType = edit.curveType;
        const double force = Conversion(m, Vexal::DIM_FORCE);
        g.m_dInitialLoad1 = StoredFromShown(edit.initialLoad1, g.m_dInitialLoad1, force);
        g.m_dInitialLoad2 = StoredFromShown(edit.initialLoad2, g.m_dInitialLoad2, force);
        g.m_dPushoverTolerance = StoredFromShown(edit.tolerance, g.m_dPushoverTolerance,
                                                 Conversion(m, Vexal::DIM_DISPLACEMENT));
    }
    // The steel code is rebuilt from the edit; both editors pass the model's modulus back
    // unchanged.
    Vexal::Data::SteelDesignCode steel;
    steel.m_nCode = edit.steelCode;
    steel.m_dE = edit.steelE;
    g.SetSteelCode(steel);
    g.m_bLayeredSoil = edit.layeredSoil;
    doc.SetModifiedFlag(true);

    if (form && edit.soilModel != oldSoilModel)
    {
        doc.UpdateAllViewsAndPanes(nullptr, HintAll);
        doc.UpdateInputExplorerItem(ToStored(ExplorerItem::SoilData));
    }
    if (form) doc.UpdateAllViewsAndPanes(sender, HintGeneral);

    // ---- the input mode and the nodes
    if (applied.inputMode == kByNode && inputMode == kByLevel)
    {
        doc.ConvertNodesToLevels();
        applied.inputMode = kByLevel;
        doc.UpdateAllViewsAndPanes(form ? sender : nullptr, HintGeneral);
    }
    if (applied.inputMode == kByLevel && inputMode == kByNode)
    {
        RegenerateNodes(doc);
        result.nodesRegenerated = true;
        applied.inputMode = kByNode;
    }
    // The spacing is compared in the user's unit with the value of the last regeneration; a moved
    // or created toe regenerates as well.
    if (inputMode == kByLevel && (edit.maxNodeSpacing != applied.maxNodeSpacing || regenerate))
    {
        RegenerateNodes(doc);
        result.nodesRegenerated = true;
        applied.maxNodeSpacing = edit.maxNodeSpacing;
    }
    // A by-level model left with at most one node has its node-levels view closed.
    if (inputMode == kByLevel && m.m_vNodes.size() <= 1) views.CloseNodeLevelsView();

    // The edits before a general data change cannot be undone: the user is told so.
    if (doc.m_undo.CanUndo() || doc.m_undo.CanRedo()) doc.ShowStatusNote(kUndoHistoryCleared);
    // The history is cleared on every successful store, even when it was empty.
    doc.m_undo.ClearUndoRedo();
    if (form)
    {
        doc.UpdateAllViewsAndPanes(sender, HintGeneral);
        doc.Host().RefreshMainWindow();
        doc.UpdateInputExplorerItem(0);
    }
    else
    {
        doc.UpdateInputExplorerItem(0);
        doc.RebuildOutputExplorer(ToStored(ExplorerItem::RebuildOutput));
    }
    return result;
}

} // namespace Xeb::Forms

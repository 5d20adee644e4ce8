// The document's edits of the model: undo and redo, notifications, the items of the
// explorers, the adjustments after open, node regeneration and the analysis run.

#include "document/DocNotifier.h"
#include "document/UndoableEdits.h"
#include "document/XebDoc.h"
#include "document/modules/XebDataFile.h"
#include "engine/AnalysisRun.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/sections/XebReinfGen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <type_traits>

using namespace Vexal;
using namespace Vexal::Data;

// ---- undo and redo
// -------------------------------------------------------------------------------

std::uint32_t CXebDoc::PileListUndoKey() const
{
    // Nodes are the list for every pile-input mode except by-level. The key chosen here uses the
    // same test as PileList, so an edit logged under it is undone on the list it was made to.
    return m_model.m_General.GetPileInput() != PileInput::ByLevel ? Xeb::UndoKeyNodes
                                                                  : Xeb::UndoKeyPileLevels;
}

// Returns the live list, not a copy, so edits through it change the model directly. The mode is
// read on each call, so a reference kept across a change of pile input still points at the old
// list.
std::vector<RuzXebPile>& CXebDoc::PileList()
{
    return m_model.m_General.GetPileInput() != PileInput::ByLevel ? m_model.m_vNodes
                                                                  : m_model.m_vPileLevels;
}

bool CXebDoc::OnEditUndo()
{
    // Nothing is undone when the stack is empty or the user keeps the results. Results are deleted
    // before the undo runs, and the document is marked modified only when Undo reports that it did
    // something.
    if (!m_undo.CanUndo() || !ConfirmResultsInvalidation()) return false;
    const bool done = m_undo.Undo();
    if (done) SetModifiedFlag(true);
    return done;
}

bool CXebDoc::OnEditRedo()
{
    // Same order as undo: results are confirmed and deleted first, then the redo runs.
    if (!m_undo.CanRedo() || !ConfirmResultsInvalidation()) return false;
    const bool done = m_undo.Redo();
    if (done) SetModifiedFlag(true);
    return done;
}

// Puts back the state a record holds, for whichever model part its key names. Each case logs the
// value it replaces under the same key, so undo and redo can alternate. Two cases return before
// SectionsEdited and Refresh, so nothing is changed or redrawn: a single-record key whose record
// carries no entity of the expected type, and a key not listed.
void CXebDoc::ApplyUndoRecord(const Vexal::CUndoRecord& r)
{
    using namespace Xeb;
    // List keys hand the record and the undo stack to ApplyUndoRecordToList, which works on the
    // list given here.
    auto apply = [&](auto& list) { Vexal::ApplyUndoRecordToList(m_undo, r, list); };
    // A whole record goes back; the one it replaces is logged for the other way.
    auto swap = [&](auto& record)
    {
        using T = std::decay_t<decltype(record)>;
        // No entity of this type: the caller returns without changing anything.
        const T* old = r.Entity<T>();
        if (!old) return false;
        // The copy is taken before the assignment below overwrites the record, and it is logged as
        // what the reverse step restores.
        const T current = record;
        m_undo.Log(r.key, 1, 0, &current);
        record = *old;
        return true;
    };
    switch (r.key)
    {
    case UndoKeyTitles:
        if (!swap(m_model.Titles())) return;
        break;
    case UndoKeyUnits:
    {
        // Units go through ChangeUnits instead of the plain assignment that swap would make.
        const CUnit* old = r.Entity<CUnit>();
        if (!old) return;
        const CUnit current = m_model.Units();
        m_undo.Log(r.key, 1, 0, &current);
        m_model.ChangeUnits(*old);
        // The program's current units follow the model's, as after the pane's edit.
        MakeUnitsCurrent();
        break;
    }
    case UndoKeyConverge:
        if (!swap(m_model.m_Converge)) return;
        break;
    case UndoKeyWater:
        apply(m_model.m_vWater);
        break;
    case UndoKeyMomentCurvature:
        apply(m_model.m_vMomentCurvature);
        break;
    case UndoKeyModificationFactors:
        apply(m_model.m_vModificationFactors);
        break;
    case UndoKeyLoads:
        apply(m_model.m_vLoads);
        break;
    case UndoKeySurcharges:
        apply(m_model.m_vSurcharges);
        break;
    case UndoKeyRestraints:
        apply(m_model.m_vRestraints);
        break;
    case UndoKeySoil:
    // Both keys apply to the soil list. Refresh still tells them apart by hint: HintSoil for soil,
    // HintGeneral for generated p-y.
    case UndoKeyGeneratedPY:
        apply(m_model.m_vSoils);
        break;
    case UndoKeySpecPY:
        apply(m_model.m_vPYCurves);
        break;
    case UndoKeyPileLevels:
        apply(m_model.m_vPileLevels);
        break;
    case UndoKeyNodes:
        apply(m_model.m_vNodes);
        break;
    case UndoKeySections:
        apply(m_model.m_vSections);
        break;
    default:
        return;
    }
    // A section, a material or the concrete code may have gone back.
    m_model.SectionsEdited();
    // Refresh uses the record's key, so the redraw matches the part that went back.
    Refresh(r.key);
}

// Finds the key's row in the table, refreshes each listed input-explorer item in the order given,
// then sends the row's hint to all views and panes once. For example, UndoKeyRestraints refreshes
// items 15 and 6, then sends HintGeneral. The units and convergence rows refresh no item and only
// send their hint, and a key not in the table does nothing.
void CXebDoc::Refresh(std::uint32_t key)
{
    using namespace Xeb;
    struct Row
    {
        std::uint32_t key;
        std::vector<int> items;
        long hint;
    };
    // Built once, on the first call. Each key appears in one row only, so the first match is the
    // only one.
    static const Row table[] = {
        {UndoKeyWater, {12}, HintGeneral},
        {UndoKeyMomentCurvature, {9}, HintGeneral},
        {UndoKeyModificationFactors, {8}, HintGeneral},
        {UndoKeyLoads, {6, 14}, HintGeneral},
        {UndoKeySurcharges, {16}, HintGeneral},
        {UndoKeyRestraints, {15, 6}, HintGeneral},
        {UndoKeySoil, {7, 6}, HintSoil},
        {UndoKeySpecPY, {7, 6}, HintGeneral},
        {UndoKeyGeneratedPY, {7, 6}, HintGeneral},
        {UndoKeyPileLevels, {11, 6}, HintGeneral},
        {UndoKeyNodes, {11, 6}, HintGeneral},
        {UndoKeySections, {10, 11, 6}, HintSections},
        {UndoKeyTitles, {1}, HintTitles},
        {UndoKeyUnits, {}, HintUnits},
        {UndoKeyConverge, {}, HintGeneral},
    };
    for (const Row& row : table)
        if (row.key == key)
        {
            for (int item : row.items)
                UpdateInputExplorerItem(item);
            UpdateAllViewsAndPanes(nullptr, row.hint);
            return;
        }
}

// ---- notifications
// ---------------------------------------------------------------------------------

void CXebDoc::UpdateAllViewsAndPanes(const void* sender, long hint, const void* object)
{
    // The three notifiers forward to m_host unchanged; the document keeps no state of its own for
    // them.
    m_host.UpdateAllViewsAndPanes(sender, hint, object);
}

void CXebDoc::UpdateInputExplorerItem(int code)
{
    m_host.RefreshInputExplorerItem(code);
}

void CXebDoc::RebuildOutputExplorer(int code)
{
    m_host.RefreshOutputExplorer(code);
}

// Returns true when the edit may go ahead: at once when there are no results, otherwise only after
// the warning is answered Ok and the results are deleted. A false return means the results were
// kept, so callers must drop the edit.
bool CXebDoc::ConfirmResultsInvalidation()
{
    if (m_model.m_vResults.empty()) return true;
    // Enter and Escape keep the results. A batch or automation run, where nobody is
    // asked, makes the edit it was told to make.
    const bool asked = m_ctx.runMode != Xeb::RunBatchTest && m_ctx.runMode != Xeb::RunAutomation;
    if (Message("This change will invalidate your results and they will be deleted.",
                Xeb::MessageButtons::OkCancel, Xeb::MessageIcon::Warning,
                asked ? Xeb::MessageAnswer::Cancel : Xeb::MessageAnswer::Ok) !=
        Xeb::MessageAnswer::Ok)
        return false;
    DeleteResults();
    return true;
}

// Does nothing, not even a redraw, when the model holds no results. Otherwise it clears them, sets
// the results report switch to 0, then redraws everything and rebuilds the output explorer.
void CXebDoc::DeleteResults()
{
    // All of them: a report, chart or save must never show pushover points or sand
    // coefficients after the increments they came with are gone.
    if (!m_model.HasResults()) return;
    m_model.ClearResults();
    m_reportSwitches[kResultsSwitch] = 0;
    UpdateAllViewsAndPanes(nullptr, Xeb::HintAll);
    RebuildOutputExplorer(ToStored(ExplorerItem::RebuildOutput));
}

// ---- items of the explorers
// --------------------------------------------------------------------------

bool CXebDoc::IsExplorerItemAvailable(int code) const
{
    using enum ExplorerItem;
    const bool results = !m_model.m_vResults.empty();
    const bool pushover = m_model.m_General.IsPushover();
    const bool specifiedDisplacements =
        m_model.m_General.GetPushoverCurveType() == PushoverCurveType::Displacements;
    switch (FromStored<ExplorerItem>(code))
    {
    case Titles:
    case Units:
    case GeneralData:
    case ConvergenceControl:
    case NodeLevels:
    case SoilData:
    case ModificationFactors:
    case MomentCurvature:
    case Sections:
    case PileProperties:
    case Groundwater:
    case Loads:
    case Restraints:
    case Surcharges:
    case AllInputAndResults:
    case AllInput:
    case OutTitles:
    case OutGeneralData:
    case OutConvergenceControl:
    case Graphics:
        return true;
    case PartialFactors:
    case OutPartialFactors:
        return m_model.m_PartialFactor.IsUseFlagSet();
    case PushoverData:
    case OutPushoverData:
        return pushover;
    case OutModificationFactors:
        return !m_model.m_vModificationFactors.empty();
    case OutMomentCurvature:
        return !m_model.m_vMomentCurvature.empty();
    case OutSections:
    case OutPileProperties:
        return !m_model.m_vSections.empty();
    case OutGroundwater:
        return !m_model.m_vWater.empty();
    case OutRestraints:
        return !m_model.m_vRestraints.empty();
    case OutSurcharges:
        return !m_model.m_vSurcharges.empty();
    case GeometryAndInitialState:
        return !m_model.m_vNodes.empty();
    case Results:
        return results;
    case ForceVsDisplacement:
        return results && pushover;
    case MaxMomentVsDisplacement:
    case RotationVsDisplacement:
    case ForceVsMaxMoment:
        return results && pushover && specifiedDisplacements;
    case MaxMomentVsLateralLoad:
    case RotationVsLateralLoad:
    case DisplacementVsMaxMoment:
        return results && pushover && !specifiedDisplacements;
    default: // group folders, the unused numbers and the refresh requests
        return false;
    }
}

// The two ranges rely on the order of the ExplorerItem values. Every code from Titles to
// PartialFactors counts as one record, and every code from NodeLevels to Surcharges asks the model
// for its count. A negative count becomes 0, and any code outside both ranges also gives 0.
int CXebDoc::GetNumItemRecords(int code) const
{
    // The single records (titles to partial factors), then the record lists.
    if (code >= ToStored(ExplorerItem::Titles) && code <= ToStored(ExplorerItem::PartialFactors))
        return 1;
    if (code >= ToStored(ExplorerItem::NodeLevels) && code <= ToStored(ExplorerItem::Surcharges))
        return std::max(0, m_model.GetRecordCount(code));
    return 0;
}

// ---- model operations
// ------------------------------------------------------------------------------------

std::vector<int> CXebDoc::GetNodeSectionNumbers() const
{
    // Gives the distinct section numbers of the nodes, in order of first appearance: sections 1,
    // 1, 2, 1, 3 give 1, 2, 3. The search is linear for each node.
    std::vector<int> numbers;
    for (const RuzXebPile& node : m_model.m_vNodes)
        if (std::find(numbers.begin(), numbers.end(), node.GetSection()) == numbers.end())
            numbers.push_back(node.GetSection());
    return numbers;
}

bool CXebDoc::RegenerateNodes()
{
    // Needs at least two pile levels; with fewer it returns false before the generator is made.
    // The generator's three steps run in order and stop at the first that fails, and the notifier
    // lets it report through this document.
    if (m_model.m_vPileLevels.size() < 2) return false;
    Xeb::CDocNotifier notifier(*this);
    Vexal::Engine::CNodeGenerator generator(m_model, &notifier);
    return generator.BuildSegments() && generator.DistributeNodes() && generator.WriteNodeLevels();
}

void CXebDoc::UpgradeAfterOpen()
{
    // Adjusts a model just read from a file. It regenerates nodes for older files, sets the
    // sketch's level range, drops strata without a soil type, settles the partial factors and
    // clears section links to moment-curvature tables that are not there.
    XebData& m = m_model;
    const bool byLevel = m.m_General.GetPileInput() == PileInput::ByLevel;

    // Files before version 20 kept the pile's width and stiffness with the levels: the nodes
    // are made again from the levels (the open dropped the results of such a file:
    // OlderFileMadeAgainFromLevels is the one rule of both).
    if (OlderFileMadeAgainFromLevels(m, m_ctx.runMode == Xeb::RunBatchTest))
    {
        if (byLevel && !m.m_vPileLevels.empty())
        {
            std::vector<RuzXebPile>& levels = m.m_vPileLevels;
            // Every level except the last takes its width and stiffness from its section. The last
            // level then takes the section of the nearest earlier level at or above it: with
            // levels 0 (section 1), -5 (section 2) and -10, the backward scan stops at -5 and the
            // last level gets section 2.
            const std::size_t last = levels.size() - 1;
            for (std::size_t i = 0; i < last; ++i)
                m.CopySectionWidthAndEI(levels[i]);
            for (std::size_t i = last; i-- > 0;)
                if (levels[i].GetLevel() >= levels[last].GetLevel())
                {
                    levels[last].SetSection(levels[i].GetSection());
                    break;
                }
        }
        // Runs whatever the input mode, and its result is not checked.
        RegenerateNodes();
    }

    // The level range of the model sketch.
    if (m.m_vNodes.size() > 1)
    {
        // These start far outside any level. The range is replaced only when there are at least
        // two nodes; otherwise the earlier values stay.
        float lowest = 9990000.0f, highest = -9990000.0f;
        for (const RuzXebPile& node : m.m_vNodes)
        {
            const float level = static_cast<float>(node.GetLevel());
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
        m_fLowestLevel = lowest;
        m_fHighestLevel = highest;
    }
    // Water can lower the bottom of the range but never raise the top, and this runs whatever the
    // node count.
    for (const CRuzWater& water : m.m_vWater)
        m_fLowestLevel = std::min(m_fLowestLevel, static_cast<float>(water.GetLevel()));

    // Strata without a soil type.
    for (std::size_t i = m.m_vSoils.size(); i-- > 0;)
        if (m.m_vSoils[i].GetSoilType() == SoilType::NotSet)
            m.m_vSoils.erase(m.m_vSoils.begin() + static_cast<std::ptrdiff_t>(i));

    // Partial factors.
    if (m_bPartialFactorsAbsent)
    {
        // A file without partial factors gets a fixed set named SLS and a use value of 0.
        m.m_PartialFactor.Set("SLS", 1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, false);
        m.m_PartialFactor.m_nUse = 0;
    }
    else if (m.m_PartialFactor.IsUseFlagSet())
    {
        // A set in use is matched against the program's library, and the loop keeps the last equal
        // entry. A set found nowhere is appended, so the stored index always points into the
        // library.
        auto& library = m_ctx.partialFactors;
        int index = -1;
        for (std::size_t i = 0; i < library.size(); ++i)
            if (library[i] == m.m_PartialFactor) index = static_cast<int>(i);
        if (index < 0)
        {
            library.push_back(m.m_PartialFactor);
            index = static_cast<int>(library.size()) - 1;
        }
        m.m_PartialFactor.m_nLibraryIndex = index;
    }

    // Moment-curvature tables that do not exist.
    const int tables = static_cast<int>(m.m_vMomentCurvature.size());
    for (RuzPileSect& section : m.m_vSections)
        if (section.GetMomentCurvature() > tables) section.SetMomentCurvature(0);
}

void CXebDoc::ConvertNodesToLevels()
{
    // Switches the model to input by level and builds the levels from the nodes: one level at the
    // first node and at each later node where the section changes, plus a closing level at the
    // last node. Node-based references then get levels, and the nodes are generated again from the
    // new levels. With fewer than two nodes the mode still changes and the level list is left
    // empty.
    XebData& m = m_model;
    m.m_General.SetPileInput(PileInput::ByLevel);
    const std::vector<RuzXebPile>& nodes = m.m_vNodes;
    const int n = static_cast<int>(nodes.size());
    m.m_vPileLevels.clear();
    if (n < 2) return;

    auto levelFor = [&m](double level, int section)
    {
        RuzXebPile p;
        p.SetLevel(level);
        p.SetSection(section);
        m.CopySectionWidthAndEI(p);
        return p;
    };
    // The last node is left out here, so it never opens a new section. For example, nodes at 0,
    // -1, -2, -3 with sections 1, 1, 2, 2 give levels (0, 1) and (-2, 2), then the closing (-3,
    // 2), which reuses the section of the level before it.
    for (int i = 0; i < n - 1; ++i)
        if (i == 0 || nodes[i].GetSection() != nodes[i - 1].GetSection())
            m.m_vPileLevels.push_back(levelFor(nodes[i].GetLevel(), nodes[i].GetSection()));
    m.m_vPileLevels.push_back(
        levelFor(nodes[n - 1].GetLevel(), m.m_vPileLevels.back().GetSection()));

    // Node numbers outside the list leave the level as it was.
    auto nodeLevel = [&](int number, double fallback)
    {
        const RuzXebPile* node = m.FindNode(number);
        return node ? node->GetLevel() : fallback;
    };
    // These lookups read the nodes still in place. The generator below rewrites the same vector
    // that nodes refers to, so all node-to-level mapping must come before it.
    for (RuzLoadData& load : m.m_vLoads)
        load.m_dLevel = nodeLevel(load.m_nNode, load.m_dLevel);
    for (RuzPointData& restraint : m.m_vRestraints)
        restraint.m_dLevel = nodeLevel(restraint.m_nNode, restraint.m_dLevel);
    for (RuzXebPushoverData& p : m.m_vPushoverData)
    {
        p.m_dLoadLevel = nodeLevel(p.m_nLoadNode, p.m_dLoadLevel);
        p.m_dDispLevel = nodeLevel(p.m_nDispNode, p.m_dDispLevel);
    }
    for (RuzXebSoil& soil : m.m_vSoils)
    {
        // A stratum's top node gives its top level. A top node of 1 or less gives the first node's
        // level, a node within the list gives the midpoint between it and the node before it, and
        // a larger number gives the last node's level. For example, top node 3 with nodes 2 and 3
        // at -1 and -2 gives -1.5; the sum is taken in float.
        const int top = soil.m_nTopNode;
        if (top <= 1)
            soil.m_dTopLevel = nodes[0].GetLevel();
        else if (top <= n)
        {
            const float sum = static_cast<float>(AtNumber(nodes, top, "node").GetLevel()) +
                              static_cast<float>(AtNumber(nodes, top - 1, "node").GetLevel());
            soil.m_dTopLevel = static_cast<double>(sum * 0.5f);
        }
        else
            soil.m_dTopLevel = nodes[n - 1].GetLevel();
    }

    Xeb::CDocNotifier notifier(*this);
    Vexal::Engine::CNodeGenerator generator(m, &notifier);
    // Width and stiffness are copied into the new nodes only when all three generator steps
    // succeed.
    if (generator.BuildSegments() && generator.DistributeNodes() && generator.WriteNodeLevels())
        for (RuzXebPile& node : m.m_vNodes)
            m.CopySectionWidthAndEI(node);
}

void CXebDoc::CompleteSectionReinforcement()
{
    // In automation or batch-test runs, a default-built sink is passed instead of one that shows
    // each message with Message.
    const bool quiet = m_ctx.automation || m_ctx.runMode == Xeb::RunBatchTest;
    Vexal::Data::CompleteSectionReinforcement(
        m_model,
        quiet ? Vexal::Data::ModuleMessageSink()
              : Vexal::Data::ModuleMessageSink([this](const std::string& text) { Message(text); }));
}

// ---- analysis
// -------------------------------------------------------------------------------------------

bool CXebDoc::PrepareForAnalysis()
{
    // Only by-level input with at least two levels regenerates nodes. A failed regeneration stops
    // here, before widths and stiffness are updated.
    if (!m_model.IsInputByNode() && m_model.m_vPileLevels.size() > 1)
    {
        if (!RegenerateNodes()) return false;
        UpdateInputExplorerItem(ToStored(ExplorerItem::NodeLevels));
    }
    m_model.UpdateWidthAndEI();
    return true;
}

bool CXebDoc::RunAnalysis()
{
    // A full run rather than a check, with no progress reporting; true when the outcome is not
    // failed.
    return !Analyse(false).failed;
}

// Runs the checked analysis with the document's current pass. On failure the failure text goes to
// the error stream, and the outcome is returned either way.
Vexal::Engine::AnalysisOutcome CXebDoc::Analyse(bool check,
                                                Vexal::Engine::IAnalysisProgress* progress)
{
    Vexal::Engine::AnalysisOptions options;
    options.check = check;
    options.progress = progress;
    options.pass = m_analysisPass;
    Vexal::Engine::AnalysisOutcome outcome = Vexal::Engine::AnalyseModelChecked(m_model, options);
    if (outcome.failed) Err() << outcome.failure << '\n';
    return outcome;
}

#pragma once
// The document of one pile model. It owns the model root for its whole life,
// the working copy and backup of the model's file, and the undo manager; views,
// panes, the automation server and the analysis reach the model through it.
// It needs no window: everything it asks of the desktop goes through
// Xeb::IDocumentHost, and the application's state it reads comes in a
// Xeb::CDocumentContext.

#include "document/DocumentFiles.h"
#include "document/DocumentHost.h"
#include "document/Preferences.h"
#include "document/RunMode.h"
#include "document/modules/XebDataFile.h"
#include "engine/ModelAnalysis.h"
#include "model/XebData.h"
#include "platform/undo/UndoRedoManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Xeb
{

// What the application shares with its documents. One object serves every
// document of the program; it must outlive them.
struct CDocumentContext
{
    int runMode = RunInteractive;
    bool automation = false; // started as an automation server
    // The batch tool: its copy goes to a name the program made up ("<name>_analysed.<ext>"),
    // so whatever stands at that name is replaced, a symbolic link too, never the file the
    // link leads to (Xeb::SaveTarget::CopyToOwnName).
    bool copiesToOwnNames = false;
    CPrefData prefs; // the program's preferences (the desktop edits this object)
    // The program's current unit set: loaded from and saved to the settings store by the
    // desktop, changed through CXebDoc::MakeUnitsCurrent. Its one home: the program keeps
    // no copy of it.
    Vexal::Data::CUnit units;
    // The partial-factor library: the built-in sets first, then the user's.
    std::vector<Vexal::Data::RuzXebPartialFactor> partialFactors;
    fs::path workingFolder = DefaultWorkingFolder();
    Vexal::Data::CProgTitles program{"Xeb", "20.0.0"}; // the running program
    std::ostream* err = nullptr;                       // the error stream (std::cerr when null)
};

// Update hints passed to views and panes.
enum UpdateHint : long
{
    HintAll = 0,
    HintUnits = 7,
    HintGeneral = 8,
    HintSections = 9,
    HintSoil = 10,
    HintTitles = 146,
    // The general data changed outside the general-data form (a text-file import, the
    // pile tables): the form reads the document again.
    HintReloadGeneralData = 32782,
    HintHistory = 200090,
};

// Undo keys: the module numbers of the record lists.
enum UndoKey : std::uint32_t
{
    UndoKeyWater = 200090,
    UndoKeyMomentCurvature = 206011,
    UndoKeyModificationFactors = 206012,
    UndoKeyLoads = 206050,
    UndoKeySurcharges = 206070,
    UndoKeyRestraints = 206090,
    UndoKeySoil = 206100,
    UndoKeySpecPY = 206110,
    UndoKeyGeneratedPY = 206120, // the soil strata, edited from the generated p-y table
    UndoKeyPileLevels = 206150,
    UndoKeySections = 206165,
    // The node list. Edits of the pile table log this key when the pile is entered
    // by node (see CXebDoc::PileListUndoKey), so that a step always returns to the
    // list it was logged for.
    UndoKeyNodes = 206030,
    // Whole records edited in the property panes: the titles, the model's units and the
    // convergence control (row 1, the old record).
    UndoKeyTitles = 206001,
    UndoKeyUnits = 206002,
    UndoKeyConverge = 206003,
    UndoBatchBegin = 320,
    UndoBatchEnd = 321,
};

// The kind of data view the main frame last opened (CXebDoc::m_nDataViewMode); the frames
// of the node-level and pile-property views choose their help topic by it.
enum DataViewMode : std::int32_t
{
    DataViewNodes = 0, // the node levels or the graphical output
    DataViewPile = 1,  // the pile properties or the sections
    DataViewOther = 2, // set by no command; shows the nodes' topic
    DataViewWater = 3, // set by no command; shows the groundwater topic
};

} // namespace Xeb

class CXebDoc
{
public:
    CXebDoc(Xeb::CDocumentContext& context, Xeb::IDocumentHost& host);
    CXebDoc(const CXebDoc&) = delete;
    CXebDoc& operator=(const CXebDoc&) = delete;
    virtual ~CXebDoc();

    // ---- new, open, save, close ---------------------------------------------------
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& target);
    void OnCloseDocument();
    bool WriteBackup();
    // Copies the opened file to a fresh working copy; its path (empty on failure).
    virtual std::string MakeWorkingCopy(const std::string& openedPath);
    void DeleteWorkingCopy();
    void DeleteBackupFile();
    // The plain naming rule (the names a document really uses may carry a serial
    // number when these are taken: see m_sWorkingCopyPath, m_sBackupPath).
    std::string GetWorkingCopyPath(const std::string& path) const;
    std::string GetBackupPath(const std::string& path) const;

    // File Save: saves to the document's file, or returns false with
    // NeedsSaveAs() set when the document has no complete file of its own.
    bool Save();
    bool NeedsSaveAs() const { return m_sPathName.empty() || !m_bSavedToFile; }
    // The file opened was read only in part (a module failed or the file ended early): the
    // title is marked, results of a module not read whole are dropped, Save asks for a
    // new name, and the file is no recent file. A save of the whole model clears it.
    bool ReadInPart() const { return m_bReadInPart; }
    // What the file opened holds that this program does not read (modules and members of a
    // newer version or of another program, fields after the end of a text record), one
    // entry each ("Soil Data: the member \"Colour\""), as the open's warnings named them.
    // A save over that file drops them, so it asks first (automation: refused). Empty after a
    // save of the model to its file.
    const std::vector<std::string>& UnreadContent() const { return m_vUnreadContent; }
    // What became of the results stored in the file opened (the reader decides it): kept,
    // none, dropped (not whole, or not of this model: a value or record cut, a count that
    // disagrees, a completed increment that is not finite or not of the model's loads), set
    // aside (the model was read only in part, or its open named a difference from the input
    // they were made from), or deleted (a file of another version; an older file whose pile is
    // made again from its levels). A save or a new analysis leaves it as it was.
    Vexal::Data::ResultsFate StoredResultsFate() const { return m_eResultsFate; }
    bool ResultsDropped() const { return m_eResultsFate == Vexal::Data::ResultsFate::Dropped; }
    bool ResultsSetAside() const { return m_eResultsFate == Vexal::Data::ResultsFate::SetAside; }
    // Save As onto path (the dialog is the desktop's): saves, then titles the
    // document after path and sends hint 0.
    bool OnFileSaveAs(const std::string& path);
    // File > Send To, up to the mail: when the document is modified, asks whether to
    // save it first and saves it. True when the file at GetPathName() can be sent.
    bool OnFileSendTo();
    // The file-type filter of the Save As dialog: the current form first.
    std::string SaveAsFilter() const;
    // What the model lacks of the file it was read in part from: the modules not read
    // whole, "Titles" when they were skipped, and every module after the one at which a
    // text file stopped. Empty for a model read whole.
    std::vector<std::string> UnreadModules() const;
    // The name the Save As dialog proposes: the document's own file, or for a model read
    // in part a free name beside it ("F (2).xbw"), so that accepting it loses nothing.
    std::string SaveAsProposedPath() const;
    // The question Save As asks before it writes onto target, or empty when it asks none:
    // onto the file the model was read in part from (by any name of it), which modules
    // would be lost; onto any other existing file, whether to replace it.
    std::string SaveAsQuestion(const std::string& target) const;
    // Asks SaveAsQuestion(target) with No on Enter (and Escape); true when Save As may
    // write to target. Unattended runs never replace a file this way.
    bool ConfirmSaveAsTarget(const std::string& target);

    // ---- undo and redo ---------------------------------------------------------------
    bool OnEditUndo();
    bool OnEditRedo();
    bool OnUpdateEditUndo() const { return m_undo.CanUndo(); }
    bool OnUpdateEditRedo() const { return m_undo.CanRedo(); }
    void ApplyUndoRecord(const Vexal::CUndoRecord& record);
    // The key under which edits of the pile table are logged: nodes or pile levels.
    std::uint32_t PileListUndoKey() const;
    std::vector<Vexal::Data::RuzXebPile>& PileList();

    // ---- notifications --------------------------------------------------------------
    void UpdateAllViewsAndPanes(const void* sender, long hint, const void* object = nullptr);
    void UpdateInputExplorerItem(int code);
    void RebuildOutputExplorer(int code);
    bool ConfirmResultsInvalidation();
    void DeleteResults();
    // Runs one analysis without a window (standard or pushover by the analysis type).
    // True when it ran to its end (whatever its termination code); an exception is
    // reported on the error stream, the partial results are dropped, and the model is
    // back in stored units.
    bool RunAnalysis();
    // The same with the data checks first (refused, changing nothing, when they find an
    // error) and the whole outcome: the checks' lines, each increment's status, the
    // pushover points not solved. progress, when given, hears the run as it goes.
    Vexal::Engine::AnalysisOutcome Analyse(bool check = true,
                                           Vexal::Engine::IAnalysisProgress* progress = nullptr);
    // What every path makes of the model before it analyses it (the desktop's Analyse, the
    // batch tool, the batch test): a model entered by level is analysed on the nodes its
    // levels give, so the node generator makes them again (with at least two pile levels);
    // then every level and node takes the width and stiffness of its section. False when
    // the generator refused the levels: its message has been told (Message) and the node
    // list is as it was, so nothing may be analysed.
    bool PrepareForAnalysis();
    // The analysis pass that RunAnalysis runs on the scaled model (tests put a stub
    // here); empty: the engine's.
    std::function<void(Vexal::Data::XebData&)> m_analysisPass;

    // ---- items of the explorers ----------------------------------------------------------
    bool IsExplorerItemAvailable(int code) const;
    int GetNumItemRecords(int code) const;
    bool HasItemRecords(int code) const { return GetNumItemRecords(code) != 0; }

    // ---- model operations ------------------------------------------------------------------
    void UpgradeAfterOpen();
    bool RegenerateNodes();
    void ConvertNodesToLevels();
    void CompleteSectionReinforcement();
    std::vector<int> GetNodeSectionNumbers() const;
    int GetNumNodeSections() const { return static_cast<int>(GetNodeSectionNumbers().size()); }
    static std::string MarkupToRtf(const std::string& label);

    // ---- framework state ----------------------------------------------------------------------
    void SetModifiedFlag(bool modified = true);
    bool IsModified() const { return m_bModified; }
    const std::string& GetPathName() const { return m_sPathName; }
    const std::string& GetTitle() const { return m_sTitle; }
    void SetTitle(const std::string& title);
    // A note in the status bar about what was just done; it goes at the next edit
    // (SetModifiedFlag(true)) and when the document closes.
    void ShowStatusNote(const std::string& text);
    void ClearStatusNote();

    Xeb::CDocumentContext& Context() { return m_ctx; }
    const Xeb::CDocumentContext& Context() const { return m_ctx; }
    // Makes the model's unit set the program's current one (CDocumentContext::units, the
    // set that new models take and the settings store keeps). The one way it changes
    // after start-up: the Units pane, Undo and Redo of a units change, the wizard's new model.
    void MakeUnitsCurrent() { m_ctx.units = m_model.Units(); }
    Xeb::IDocumentHost& Host() { return m_host; }

    // Shows a message; in batch and automation runs it is logged and answered
    // with defaultAnswer without waiting.
    Xeb::MessageAnswer Message(const std::string& text,
                               Xeb::MessageButtons buttons = Xeb::MessageButtons::Ok,
                               Xeb::MessageIcon icon = Xeb::MessageIcon::Warning,
                               Xeb::MessageAnswer defaultAnswer = Xeb::MessageAnswer::Ok);

    // ---- members
    // ----------------------------------------------------------------------------------
    Vexal::Data::XebData m_model;
    std::int32_t m_nDataViewMode = 0;
    float m_fLowestLevel = 0.0f;
    float m_fHighestLevel = 15.0f;
    std::array<std::uint8_t, 14> m_reportSwitches{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    bool m_bAnalysisFinished = false;
    bool m_bUpdateTitlesOnSave = true;
    std::string m_sWorkingCopyPath;
    std::string m_sBackupPath;
    bool m_bPartialFactorsAbsent = true;
    Vexal::CUndoRedoManager m_undo;
    std::int32_t m_nPushoverChartAbscissa = 0;
    bool m_bExportOnShow = false;
    std::string m_sExportPath;
    std::int32_t m_nOutputItem = 1;

    // Report switch 11: the results section.
    static constexpr int kResultsSwitch = 10;

private:
    bool ReadModelFile(const std::string& path);
    // Says when path could not be marked as open (another window would not hear of this).
    void TellOpenLockProblem(const std::string& path);
    void FinishOpen(const std::string& path, const std::string& ext);
    Xeb::WriteStatus WriteModel(std::ostream& out, bool json, const std::string& target);
    // Before a save over the file opened that holds what this program does not read: asks
    // whether to drop it (default No; unattended, No). True to go on with the save.
    bool ConfirmDroppingUnread(const std::string& target);
    // A question before a save replaces a file: the desktop asks (No on Enter), the batch
    // tool and automation log the refusal and refuse. True to go on.
    bool AskBeforeReplacing(const std::string& question, const std::string& refusal);
    void SyncPaths();
    bool NewModelFromAnswers(const Xeb::CNewModelAnswers& a);
    void Refresh(std::uint32_t key);
    std::ostream& Err();

    Xeb::CDocumentContext& m_ctx;
    Xeb::IDocumentHost& m_host;
    Xeb::CDocumentFiles m_files;
    std::string m_sPathName;
    std::string m_sTitle;
    bool m_bModified = false;
    bool m_bSavedToFile = false; // the file at m_sPathName holds the whole model
    bool m_bReadInPart = false;  // the file opened was read only in part
    // what became of the file's results as it opened
    Vexal::Data::ResultsFate m_eResultsFate = Vexal::Data::ResultsFate::None;
    std::vector<std::string> m_vUnreadContent; // what the file opened holds that was not read
    bool m_bStatusNote = false;                // a note of this document stands in the status bar
    // What the model lacks of the file it was read in part from (UnreadModules).
    std::vector<std::string> m_vModulesNotRead;
};

#include "document/XebDoc.h"

#include "document/DocNotifier.h"
#include "document/MarkupToRtf.h"
#include "document/UndoableEdits.h"
#include "document/modules/TitlesModule.h"
#include "document/modules/XebDataFile.h"
#include "engine/nodegen/NodeGenerator.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>

using namespace Vexal;
using namespace Vexal::Data;
using Xeb::MessageAnswer;
using Xeb::MessageButtons;
using Xeb::MessageIcon;

namespace
{

// Texts the document shows.
namespace Text
{
constexpr const char* CopyToWorking = "error (copying file to temporary folder) %d: %s";
constexpr const char* CopyFromWorking = "error (copying file from temporary folder)  %d: %s";
constexpr const char* CannotOpenFile = "This file cannot be opened.";
constexpr const char* NewerVersion =
    "This file was written by version %s of Xeb which is later than this one.\nReading it may "
    "lead to unpredictable errors and any results will be removed.\n\nDo you want to continue?";
constexpr const char* CannotOpen = "Cannot open file";
constexpr const char* ErrorHeader = "Error writing header";
constexpr const char* ErrorData = "Error writing data";
constexpr const char* SpecPYByLevel =
    "Specified P-Y curves cannot be used\nin conjunction with the input by\nlevel option.  The "
    "input type has been\nchanged to input by node.";
constexpr const char* SaveError = "File Save Error!";
constexpr const char* ChangedWhileSaving =
    "%s was changed on disk while this model was being saved (by another program, or by Xeb "
    "in another window).\nThe file was left as the other program wrote it; this model was not "
    "saved.";
constexpr const char* ReadInPartMark = " (read in part)";
// After the file's name (and, in the first, the modules the model lacks).
constexpr const char* SaveOverReadInPart =
    " is the file this model was read from, only in part.\nNot read whole from it: ";
constexpr const char* SaveOverReadInPartEnd =
    ".\nSaving over the file loses what was not read, for good.\n\nReplace it all the same?";
constexpr const char* SaveOverExisting = " already exists.\nReplace it with this model?";
constexpr const char* ReadInPartStatus = "%s was read only in part; Save asks for a new name.";
// The status bar's idle text, shown again when a note is cleared.
constexpr const char* StatusReady = "Ready";
} // namespace Text

// printf-like replacement of the first %d and %s / the first %s.
std::string WithCode(const char* pattern, int code, const std::string& text)
{
    std::string s = pattern;
    if (auto p = s.find("%d"); p != std::string::npos) s.replace(p, 2, std::to_string(code));
    if (auto p = s.find("%s"); p != std::string::npos) s.replace(p, 2, text);
    return s;
}

std::string WithText(const char* pattern, const std::string& text)
{
    std::string s = pattern;
    if (auto p = s.find("%s"); p != std::string::npos) s.replace(p, 2, text);
    return s;
}

// Today as "14-Dec-2026", with English month names whatever the locale.
std::string TodayText()
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm) || tm.tm_mon < 0 || tm.tm_mon > 11) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d", tm.tm_mday, months[tm.tm_mon],
                  tm.tm_year + 1900);
    return buf;
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

CXebDoc::CXebDoc(Xeb::CDocumentContext& context, Xeb::IDocumentHost& host)
    : m_undo(Xeb::UndoBatchBegin, Xeb::UndoBatchEnd,
             [this](const Vexal::CUndoRecord& r) { ApplyUndoRecord(r); }),
      m_ctx(context), m_host(host), m_files(context.workingFolder)
{
    m_undo.EnableUndo(m_ctx.prefs.undoOn);
    m_undo.SetMaxSteps(m_ctx.prefs.undoSetting);
    if (!m_ctx.partialFactors.empty()) m_model.m_PartialFactor = m_ctx.partialFactors.front();
    m_model.Units() = m_ctx.units;
}

CXebDoc::~CXebDoc() = default;

std::ostream& CXebDoc::Err()
{
    return m_ctx.err ? *m_ctx.err : std::cerr;
}

MessageAnswer CXebDoc::Message(const std::string& text, MessageButtons buttons, MessageIcon icon,
                               MessageAnswer defaultAnswer)
{
    if (m_ctx.runMode == Xeb::RunBatchTest || m_ctx.runMode == Xeb::RunAutomation)
    {
        m_host.LogMessage(text);
        return defaultAnswer;
    }
    return m_host.ShowMessage(text, buttons, icon, defaultAnswer);
}

void CXebDoc::SetModifiedFlag(bool modified)
{
    // A note in the status bar speaks of the edit before this one: it goes.
    if (modified) ClearStatusNote();
    if (m_bModified == modified) return;
    m_bModified = modified;
    m_host.ModifiedChanged(modified);
}

void CXebDoc::ShowStatusNote(const std::string& text)
{
    m_host.ShowStatus(text);
    m_bStatusNote = true;
}

void CXebDoc::ClearStatusNote()
{
    if (!m_bStatusNote) return;
    m_bStatusNote = false;
    m_host.ShowStatus(Text::StatusReady);
}

void CXebDoc::SetTitle(const std::string& title)
{
    m_sTitle = title;
    m_host.SetDocumentTitle(title);
}

std::string CXebDoc::MarkupToRtf(const std::string& label)
{
    return Xeb::MarkupToRtf(label);
}

void CXebDoc::SyncPaths()
{
    // Strings at the document's edge; paths inside the file code.
    m_sWorkingCopyPath = m_files.WorkingCopy().string();
    m_sBackupPath = m_files.Backup().string();
}

std::string CXebDoc::GetWorkingCopyPath(const std::string& path) const
{
    return Xeb::WorkingFilePath(m_ctx.workingFolder, path, Xeb::kWorkingCopyInfix).string();
}

std::string CXebDoc::GetBackupPath(const std::string& path) const
{
    return Xeb::WorkingFilePath(m_ctx.workingFolder, path, Xeb::kBackupInfix).string();
}

// ---- new
// ------------------------------------------------------------------------------------------

bool CXebDoc::OnNewDocument()
{
    m_host.LogUsageEvent("file::new");
    m_model.Units() = m_ctx.units;
    CHistory& history = m_model.History();
    history.OpenSession();
    const CHistoryRecord record = history.UpdateSession(1, "New");
    if (history.NumRecord() > 0) history.SetRecord(0, record);

    bool ok = true;
    if (m_ctx.prefs.useNewModelWizard && !m_ctx.automation)
    {
        m_host.LogUsageEvent("file::new::wizard");
        if (auto answers = m_host.RunNewModelWizard(m_model.Units()))
        {
            ok = NewModelFromAnswers(*answers);
            if (ok) SetModifiedFlag(true);
        }
    }
    else
    {
        RuzXebPile level;
        level.SetLevel(0.0);
        m_model.m_vPileLevels.assign(1, level);
    }
    if (!ok) return false;

    // A new model gets its own working names too (also after a cancelled wizard), so
    // that a backup can always be written.
    std::error_code ec;
    if (!m_files.StartNew(ec))
        Err() << "No working folder " << m_ctx.workingFolder.string() << ": " << ec.message()
              << '\n';
    SyncPaths();
    m_sPathName.clear();
    m_bSavedToFile = false;
    return true;
}

bool CXebDoc::NewModelFromAnswers(const Xeb::CNewModelAnswers& a)
{
    CTitles& titles = m_model.Titles();
    titles.SetJobTitle(a.jobTitle);
    titles.SetSubTitle(a.subtitle);
    titles.SetCalcHeading(a.calcHeading);
    titles.SetJobNumber(a.jobNumber);
    titles.SetInitials(a.initials);
    titles.SetNotes(a.notes);
    titles.SetDateSaved(TodayText());
    MakeUnitsCurrent();

    const CUnit& u = m_model.Units();
    auto in = [&u](double value, int dimension) { return value / u.Conversion(dimension); };

    RuzXebGeneral& g = m_model.m_General;
    g.m_nSoilModel = a.soilMode;
    g.m_dFactorSoilE = a.soilModulusFactor;
    g.m_nLoadCase = a.loadCase;
    g.m_nIncrements = a.numIncrements;
    g.m_nIncrementType = a.incrementType;
    g.m_nAnalysisType = a.analysisType;
    g.m_nPushoverCurveType = a.pushoverCurveType;
    m_model.m_PartialFactor.m_nUse = a.usePartialFactors;
    g.m_nInputByNode = a.inputByNode;
    if (g.GetSoilModel() == SoilModel::SpecifiedPY && g.GetPileInput() == PileInput::ByLevel)
    {
        Message(Text::SpecPYByLevel);
        g.SetPileInput(PileInput::ByNode);
    }
    g.m_dPushoverTolerance = in(a.pushoverTolerance, DIM_DISPLACEMENT);
    g.m_dInitialLoad1 = in(a.pushoverInitialLoad1, DIM_FORCE);
    g.m_dInitialLoad2 = in(a.pushoverInitialLoad2, DIM_FORCE);

    if (!a.noGroundwater)
        m_model.m_vWater.emplace_back(in(a.groundwaterLevel, DIM_LENGTH), 0.0,
                                      in(a.waterUnitWeight, DIM_UNIT_WEIGHT));

    const double toe = in(a.toeLevel, DIM_LENGTH);
    const double top = in(a.topLevel, DIM_LENGTH);
    const double width = in(a.width, DIM_LENGTH);
    const double ei = in(a.bendingStiffness, DIM_BENDING_STIFFNESS);
    const double loadLevel = in(a.loadLevel, DIM_LENGTH);
    const double force = in(a.horizontalForce, DIM_FORCE);
    const double moment = in(a.moment, DIM_MOMENT);
    const double soilDisp = in(a.soilDisplacement, DIM_DISPLACEMENT);
    const double soilTop = in(a.soilTopLevel, DIM_LENGTH);
    const double modulus = in(a.soilModulus, DIM_STRESS);
    const double unitWeight = in(a.soilUnitWeight, DIM_UNIT_WEIGHT);
    const double cohesion = in(a.cohesionTop, DIM_STRESS);
    const double gradient =
        a.cohesionGradient * u.Conversion(DIM_LENGTH) / u.Conversion(DIM_STRESS);
    g.m_nMaxNodes = a.maxNodes;
    g.m_dSpacingRatio = a.nodeSpacingRatio;

    // The load record takes its values before the nodes are generated, so that a node
    // stands at its level.
    RuzLoadData newLoad;
    newLoad.m_dLevel = loadLevel;
    newLoad.SetForce(force);
    newLoad.SetMoment(moment);
    newLoad.SetSoilDisplacement(soilDisp);
    m_model.m_vLoads.assign(1, newLoad);
    // The section is the one home of width and EI: levels and nodes copy them from it.
    m_model.m_vSections.push_back(RuzPileSect("Section 1", width, ei, 0));
    RuzXebPile head, toePile;
    head.SetLevel(top);
    toePile.SetLevel(toe);
    for (RuzXebPile* p : {&head, &toePile})
    {
        p->SetSection(1);
        m_model.CopySectionWidthAndEI(*p);
    }
    m_model.m_vPileLevels = {head, toePile};
    RuzXebSoil stratum;
    stratum.m_dTopLevel = soilTop;
    m_model.m_vSoils.assign(1, stratum);

    Xeb::CDocNotifier notifier(*this);
    Vexal::Engine::CNodeGenerator generator(m_model, &notifier);
    if (!generator.BuildSegments() || !generator.DistributeNodes() || !generator.WriteNodeLevels())
        return false;

    for (RuzXebPile& node : m_model.m_vNodes)
        m_model.CopySectionWidthAndEI(node);
    RuzLoadData& load = m_model.m_vLoads.front();
    for (std::size_t i = 0; i < m_model.m_vNodes.size(); ++i)
        if (std::fabs(m_model.m_vNodes[i].GetLevel() - loadLevel) <= 0.001)
        {
            load.m_nNode = static_cast<int>(i) + 1;
            break;
        }
    load.m_dLevel = loadLevel;
    load.SetForce(force);
    load.SetMoment(moment);
    load.SetSoilDisplacement(soilDisp);

    RuzXebSoil& soil = m_model.m_vSoils.front();
    for (std::size_t i = 0; i < m_model.m_vNodes.size(); ++i)
        if (m_model.m_vNodes[i].GetLevel() < soilTop + 0.001)
        {
            soil.m_nTopNode = static_cast<int>(i) + 1;
            break;
        }
    soil.SetSoilType(SoilType::ElasticPlastic);
    soil.m_dE = modulus;
    soil.m_dUnitWeight = unitWeight;
    soil.m_bCalcKqKc = false;
    soil.m_dKq = a.coefficientKq;
    soil.m_dKc = a.coefficientKc;
    soil.m_dCohesionTop = cohesion;
    soil.m_dCohesionGradient = gradient;
    return true;
}

// ---- open
// -----------------------------------------------------------------------------------------

std::string CXebDoc::MakeWorkingCopy(const std::string& openedPath)
{
    std::error_code ec;
    if (!m_files.OpenCopy(openedPath, ec))
    {
        std::string text = WithCode(Text::CopyToWorking, ec.value(), ec.message());
        // Say which folder could not be used (a missing or read-only home, say).
        if (m_files.WorkingFolderFailed())
            text += "\nThe working folder " + m_files.WorkingFolder().string() +
                    " cannot be used: " + ec.message();
        Message(text, MessageButtons::Ok, MessageIcon::Error);
        SyncPaths();
        return {};
    }
    SyncPaths();
    return m_files.WorkingCopy().string();
}

bool CXebDoc::OnOpenDocument(const std::string& path)
{
    const std::string ext = Xeb::FileExtensionLower(path);
    if (MakeWorkingCopy(path).empty()) return false;
    // Two documents on one file each save over the other's edits: say so at once.
    if (m_files.OpenElsewhere())
        Message(path + " is open in another window of Xeb as well. A save there and a save here "
                       "replace each other; Save asks before replacing a file changed since it was "
                       "opened or last saved.",
                MessageButtons::Ok, MessageIcon::Warning);
    TellOpenLockProblem(path);
    bool ok = false;
    try
    {
        ok = ReadModelFile(path);
    }
    catch (const std::exception& e)
    {
        Err() << path << ": " << e.what() << '\n';
        Message(Text::CannotOpenFile, MessageButtons::Ok, MessageIcon::Error);
    }
    catch (...)
    {
        Err() << path << ": unknown error\n";
        Message(Text::CannotOpenFile, MessageButtons::Ok, MessageIcon::Error);
    }
    FinishOpen(path, ext);
    if (!ok)
    {
        m_files.Close();
        SyncPaths();
    }
    return ok;
}

void CXebDoc::TellOpenLockProblem(const std::string& path)
{
    // Without its lock another window on the file would not hear of this one: said, so
    // that the user knows the warning of the other window is not to be waited for.
    if (m_files.OpenLockProblem().empty()) return;
    Message(path +
                ": another window of Xeb that opens this file will not be told that it is "
                "open here (" +
                m_files.OpenLockProblem() + ").",
            MessageButtons::Ok, MessageIcon::Warning);
}

bool CXebDoc::ReadModelFile(const std::string& path)
{
    // The one reader of every file: the working copy, read as the file it stands for.
    ReadRules rules;
    rules.program = m_ctx.program;
    rules.runMode = static_cast<Xeb::RunMode>(m_ctx.runMode);
    rules.automation = m_ctx.automation;
    const XebFileResult read = ReadXebDataFile(m_files.WorkingCopy(), m_model, rules, path);
    if (!read.error.empty()) Err() << path << ": " << read.error << '\n';
    if (!read.opened)
    {
        Message(Text::CannotOpenFile, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // Nothing is said while the model is read: while a message is up the desktop's panes show
    // the model, and the model half read is not the file's. A newer version's file is asked
    // about first (the desktop, which removes its results): No opens nothing.
    if (read.asksNewerVersion)
    {
        const std::string question =
            WithText(Text::NewerVersion, m_model.ProgTitles().ProgramVersion());
        if (Message(question, MessageButtons::YesNo, MessageIcon::Error, MessageAnswer::Yes) ==
            MessageAnswer::No)
            return false;
    }
    m_host.LogUsageEvent("file::open");
    for (const std::string& text : read.messages)
        Message(text);
    const ModuleReadState& state = read.state;
    m_bPartialFactorsAbsent = !state.partialFactorsRead;
    // A model read only in part must not be saved over the file it came from
    // without the user choosing so: its first save goes through Save As.
    // Titles that could not be read were skipped: saved over the file, they would be lost.
    m_bReadInPart = !read.ok || state.moduleFailed;
    m_bSavedToFile = !m_bReadInPart;
    m_vModulesNotRead.clear();
    if (read.headerFailed) m_vModulesNotRead.push_back("Titles");
    m_vModulesNotRead.insert(m_vModulesNotRead.end(), state.unreadModules.begin(),
                             state.unreadModules.end());
    m_vUnreadContent = state.unread;
    m_eResultsFate = read.fate;

    UpgradeAfterOpen();
    m_sPathName = path;
    if (m_ctx.runMode == Xeb::RunBatchTest)
    {
        m_model.m_vStoredResults = m_model.m_vResults;
        // Analysed again as the desktop's Analyse analyses it; a refusal of the node
        // generator makes no new results (the stored ones are not passed off as new).
        if (PrepareForAnalysis())
            RunAnalysis();
        else
            m_model.ClearResults();
    }
    return true;
}

void CXebDoc::FinishOpen(const std::string& path, const std::string& ext)
{
    m_model.Titles().SetFilePath(Xeb::FolderPart(path));
    m_model.Titles().SetFileName(Xeb::FileNamePart(path));
    if (ext == "xbw" || ext == "xbt" || ext == "json") m_host.LogUsageEvent("file::open::" + ext);
    if (m_ctx.runMode == Xeb::RunAutomation) m_host.LogUsageEvent("feature::COM");
    if (!m_bReadInPart)
    {
        SetTitle(Xeb::FileNamePart(path));
        return;
    }
    SetTitle(Xeb::FileNamePart(path) + Text::ReadInPartMark);
    // A note of this model: it goes when the model closes.
    ShowStatusNote(WithText(Text::ReadInPartStatus, Xeb::FileNamePart(path)));
}

// ---- save
// -----------------------------------------------------------------------------------------

Xeb::WriteStatus CXebDoc::WriteModel(std::ostream& out, bool json, const std::string& target)
{
    std::unique_ptr<Vexal::FileIO::CDataFile> file;
    if (json)
        file = std::make_unique<Vexal::FileIO::CJSONDataFile>();
    else
        file = std::make_unique<Vexal::FileIO::CDataFile>();
    file->SetType(0);
    file->SetMode(1);
    file->SetVersion(3, false);
    file->SetRealFilePath(target);
    // Formatted once, straight into the file: never the whole file as text in memory.
    file->StreamTo(out);
    const bool quiet = m_ctx.automation;
    auto sink = [this, quiet](const std::string& text)
    {
        if (quiet)
            Err() << text << '\n';
        else
            Message(text);
    };
    try
    {
        if (!WriteVexalHeader(*file, m_model)) return Xeb::WriteStatus::HeaderFailed;
        if (!WriteModules(*file, m_model, sink)) return Xeb::WriteStatus::DataFailed;
        if (!file->Close())
        {
            Err() << target << ": " << file->LastError() << '\n';
            return Xeb::WriteStatus::DataFailed;
        }
    }
    catch (const std::exception& e)
    {
        Err() << target << ": " << e.what() << '\n';
        return Xeb::WriteStatus::DataFailed;
    }
    return out ? Xeb::WriteStatus::Ok : Xeb::WriteStatus::DataFailed;
}

bool CXebDoc::OnSaveDocument(const std::string& target)
{
    // A model scaled to the engine's units is never written (an autosave during a run).
    if (m_model.IsInInternalUnits())
    {
        Err() << target << ": not saved while the model is being analysed\n";
        return false;
    }
    const bool json = Xeb::FileExtensionLower(target) == "json";
    const bool automation = m_ctx.automation;
    // The batch tool replaces the name it writes, a symbolic link there too: what the link
    // leads to is never written, so nothing is asked of that file.
    std::error_code linkError;
    const bool replacesLink =
        m_ctx.copiesToOwnNames && std::filesystem::is_symlink(target, linkError);
    // A file the user made read-only is replaced only when the user says so: the batch
    // tool and automation refuse, the desktop asks.
    if (!replacesLink && Xeb::IsReadOnlyFile(target) && !m_files.IsOwnFile(target) &&
        !AskBeforeReplacing(target + " is read-only.\nReplace it?",
                            target + ": the file is read-only; it was not replaced"))
        return false;
    // Another program or another instance saved the file since this document read or
    // wrote it: replacing it would drop that save without a word.
    if (!replacesLink && m_files.ChangedOnDisk(target) &&
        !AskBeforeReplacing(target + " was changed on disk since it was opened or last saved (by "
                                     "another program, or by Xeb in another window).\nReplace it "
                                     "with this model?",
                            target + ": the file was changed on disk since it was opened or last "
                                     "saved; it was not replaced"))
        return false;
    if (!replacesLink && !ConfirmDroppingUnread(target)) return false;
    if (!automation) m_model.ProgTitles() = m_ctx.program;

    // A save by the user dates the model; a backup, the batch tool and automation leave
    // the date the file had. A failed save gives the old date back.
    CTitles& titles = m_model.Titles();
    const std::string previousDate = titles.DateSaved();
    const bool dated = m_bUpdateTitlesOnSave && !automation && m_ctx.runMode == Xeb::RunInteractive;
    if (dated) titles.SetDateSaved(TodayText());

    Xeb::SaveResult r;
    try
    {
        r = m_files.Save(
            target, [&](std::ostream& out) { return WriteModel(out, json, target); },
            !automation              ? Xeb::SaveTarget::Move
            : m_ctx.copiesToOwnNames ? Xeb::SaveTarget::CopyToOwnName
                                     : Xeb::SaveTarget::Copy);
    }
    catch (const std::bad_alloc&)
    {
        // Short of memory: the save fails as such (the files are as they were).
        r.outcome = Xeb::SaveOutcome::WriteFailed;
        r.writer = Xeb::WriteStatus::DataFailed;
        r.error = std::make_error_code(std::errc::not_enough_memory);
    }
    catch (...)
    {
        titles.SetDateSaved(previousDate);
        throw;
    }
    SyncPaths();
    if (!r.Ok()) titles.SetDateSaved(previousDate);
    // Another program's save landed while this one ran: its file stands, this model stays
    // open and modified, and the user hears why.
    if (r.outcome == Xeb::SaveOutcome::ChangedMeanwhile)
    {
        const std::string text = WithText(Text::ChangedWhileSaving, target);
        if (automation)
            m_host.LogMessage(text);
        else
            Message(text, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    if (automation)
    {
        // The caller hears why, as such ("No space left on device", "Permission denied").
        if (!r.Ok() && r.error) m_host.LogMessage(target + ": " + r.error.message());
        return r.Ok();
    }

    switch (r.outcome)
    {
    case Xeb::SaveOutcome::CannotOpen:
        Message(r.error ? std::string(Text::CannotOpen) + "\n" + target + ": " + r.error.message()
                        : std::string(Text::CannotOpen),
                MessageButtons::Ok, MessageIcon::Error);
        return false;
    case Xeb::SaveOutcome::WriteFailed:
        if (r.writer == Xeb::WriteStatus::HeaderFailed)
            Message(Text::ErrorHeader, MessageButtons::Ok, MessageIcon::Error);
        Message(r.error ? std::string(Text::ErrorData) + "\n" + r.error.message()
                        : std::string(Text::ErrorData),
                MessageButtons::Ok, MessageIcon::Error);
        return false;
    case Xeb::SaveOutcome::CopyFailed:
        Message(WithCode(Text::CopyFromWorking, r.error.value(), r.error.message()),
                MessageButtons::Ok, MessageIcon::Error);
        return false;
    case Xeb::SaveOutcome::ChangedMeanwhile: // told above
        return false;
    case Xeb::SaveOutcome::Saved:
        break;
    }
    if (m_bUpdateTitlesOnSave)
    {
        m_host.UpdateViewTitles(Xeb::FileNamePart(target));
        SetModifiedFlag(false);
    }
    if (r.moved)
    {
        TellOpenLockProblem(target);
        m_sPathName = target;
        m_host.DocumentPathChanged(target);
        m_model.Titles().SetFilePath(Xeb::FolderPart(target));
        m_model.Titles().SetFileName(Xeb::FileNamePart(target));
    }
    if (!r.toBackup && Xeb::SameFile(target, m_sPathName))
    {
        m_bSavedToFile = true;
        m_bReadInPart = false;
        m_vUnreadContent.clear(); // the file now holds what the model holds
        m_model.m_vReadByRule.clear();
    }
    return true;
}

bool CXebDoc::ConfirmDroppingUnread(const std::string& target)
{
    if (m_vUnreadContent.empty() || m_sPathName.empty() || !Xeb::SameFile(target, m_sPathName))
        return true;
    std::string text = target +
                       " holds what this version of Xeb does not read (of a newer version, or "
                       "of another program):";
    constexpr std::size_t kShown = 10;
    for (std::size_t i = 0; i < m_vUnreadContent.size() && i < kShown; ++i)
        text += "\n  " + m_vUnreadContent[i];
    if (m_vUnreadContent.size() > kShown)
        text += "\n  and " + std::to_string(m_vUnreadContent.size() - kShown) + " more";
    text += "\nSaving over the file drops it. Save over the file all the same?";
    return AskBeforeReplacing(text, target + ": not replaced: the file holds what this version "
                                             "does not read, and a save would drop it (save to "
                                             "another file)");
}

bool CXebDoc::AskBeforeReplacing(const std::string& question, const std::string& refusal)
{
    // The desktop asks, No on Enter; the batch tool and automation refuse and say why.
    if (m_ctx.runMode == Xeb::RunBatchTest || m_ctx.runMode == Xeb::RunAutomation)
    {
        m_host.LogMessage(refusal);
        return false;
    }
    return Message(question, MessageButtons::YesNo, MessageIcon::Warning, MessageAnswer::No) ==
           MessageAnswer::Yes;
}

bool CXebDoc::Save()
{
    if (NeedsSaveAs()) return false;
    return OnSaveDocument(m_sPathName);
}

bool CXebDoc::OnFileSaveAs(const std::string& path)
{
    bool ok = false;
    try
    {
        ok = OnSaveDocument(path);
    }
    catch (const std::exception& e)
    {
        Err() << path << ": " << e.what() << '\n';
        Message(Text::SaveError, MessageButtons::Ok, MessageIcon::Error);
    }
    // The document takes the new name only when it really was saved there.
    if (ok)
    {
        SetTitle(Xeb::FileNamePart(path));
        m_model.Titles().SetFilePath(Xeb::FolderPart(path));
        m_model.Titles().SetFileName(Xeb::FileNamePart(path));
    }
    UpdateAllViewsAndPanes(nullptr, Xeb::HintAll);
    return ok;
}

bool CXebDoc::OnFileSendTo()
{
    if (IsModified())
    {
        if (Message("Save file before sending?", MessageButtons::OkCancel, MessageIcon::Question,
                    MessageAnswer::Ok) == MessageAnswer::Cancel)
            return false;
        if (!Save()) return false;
    }
    return !m_sPathName.empty();
}

std::string CXebDoc::SaveAsFilter() const
{
    const std::string xbw = "Xeb Data File (*.xbw)|*.xbw|";
    const std::string js = "Json Data File (*.json)|*.json|";
    return Xeb::FileExtensionLower(m_sPathName) == "json" ? js + xbw : xbw + js;
}

std::vector<std::string> CXebDoc::UnreadModules() const
{
    return m_bReadInPart ? m_vModulesNotRead : std::vector<std::string>{};
}

std::string CXebDoc::SaveAsProposedPath() const
{
    if (!m_bReadInPart || m_sPathName.empty()) return m_sPathName;
    // The first free name of the form "F (n).ext" beside the file.
    const std::filesystem::path file(m_sPathName);
    const std::string stem = file.stem().string(), ext = file.extension().string();
    std::error_code ec;
    for (int n = 2; n < 10000; ++n)
    {
        const std::filesystem::path p =
            file.parent_path() / (stem + " (" + std::to_string(n) + ")" + ext);
        if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return p.string();
    }
    return std::string();
}

std::string CXebDoc::SaveAsQuestion(const std::string& target) const
{
    if (m_bReadInPart && Xeb::SameFile(target, m_sPathName))
    {
        // The first 20 by name, as every list the open tells, and a count of the rest.
        constexpr std::size_t kNamed = 20;
        const std::size_t n = m_vModulesNotRead.size();
        const std::size_t named = std::min(n, kNamed);
        std::string lost;
        for (std::size_t i = 0; i < named; ++i)
            lost += (i == 0 ? "" : i + 1 == n ? " and " : ", ") + m_vModulesNotRead[i];
        if (n > kNamed) lost += " and " + std::to_string(n - kNamed) + " more";
        if (lost.empty()) lost = "the part that could not be read";
        return target + Text::SaveOverReadInPart + lost + Text::SaveOverReadInPartEnd;
    }
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
        return target + Text::SaveOverExisting;
    return std::string();
}

bool CXebDoc::ConfirmSaveAsTarget(const std::string& target)
{
    // The file of another open model (by any name of it), a working copy or backup: refused
    // as every export refuses it, in the same words, and nothing asked.
    if (m_files.RefusesTarget(target))
    {
        Message(Xeb::OpenDocumentFileRefusal(target), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    const std::string question = SaveAsQuestion(target);
    return question.empty() ||
           AskBeforeReplacing(question, target + ": not replaced: Save As does not replace a "
                                                 "file unasked");
}

bool CXebDoc::WriteBackup()
{
    if (m_sBackupPath.empty()) return false;
    const bool keep = m_bUpdateTitlesOnSave;
    m_bUpdateTitlesOnSave = false;
    bool ok = false;
    try
    {
        ok = OnSaveDocument(m_sBackupPath);
    }
    catch (...)
    {
        m_bUpdateTitlesOnSave = keep;
        throw;
    }
    m_bUpdateTitlesOnSave = keep;
    return ok;
}

void CXebDoc::OnCloseDocument()
{
    ClearStatusNote();
    m_host.ClosePropertyPanes();
    m_files.Close();
    SyncPaths();
    m_host.RefreshMainWindow();
}

void CXebDoc::DeleteWorkingCopy()
{
    m_files.DeleteWorkingCopy();
}

void CXebDoc::DeleteBackupFile()
{
    m_files.DeleteBackup();
}

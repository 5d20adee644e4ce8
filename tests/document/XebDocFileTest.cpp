#include "document/modules/XebDataFile.h"
#include "tests/document/DocFixture.h"
#include "tests/document/modules/ModuleTestModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

using namespace Vexal;
using namespace Vexal::Data;
namespace fs = std::filesystem;

// The wizard's answers for a steel pipe in soft clay, in the default user units.
Xeb::CNewModelAnswers PipeInClay()
{
    Xeb::CNewModelAnswers a;
    a.jobTitle = "Pipe pile";
    a.subtitle = "Soft clay";
    a.jobNumber = "J-1";
    a.initials = "AB";
    a.notes = "line 1\nline 2";
    a.soilMode = 0;
    a.numIncrements = 5;
    a.noGroundwater = false;
    a.groundwaterLevel = -1.0;
    a.waterUnitWeight = 10.0;
    a.toeLevel = -12.0;
    a.topLevel = 0.0;
    a.width = 0.6;
    a.bendingStiffness = 200000.0;
    a.loadLevel = 0.0;
    a.horizontalForce = 100.0;
    a.moment = 0.0;
    a.soilDisplacement = 0.0;
    a.soilTopLevel = -1.0;
    a.soilModulus = 5000.0;
    a.soilUnitWeight = 18.0;
    a.coefficientKq = 1.0;
    a.coefficientKc = 2.0;
    a.cohesionTop = 20.0;
    a.cohesionGradient = 2.0;
    a.maxNodes = 60;
    a.nodeSpacingRatio = 1.5;
    return a;
}

// The file's text without its file-history module.
std::string WithoutHistory(std::string text)
{
    auto cut = [&text](const std::string& from, const std::string& to)
    {
        const auto a = text.find(from);
        const auto b = a == std::string::npos ? a : text.find(to, a);
        if (b != std::string::npos) text.erase(a, b + to.size() - a);
    };
    cut("MODULE 10 ", "\nEND\n");
    cut("\"FileHistory\": [", "\n            ],\n");
    cut("\"Module\": \"FileHistory\",", "\n"); // and its number of records in the schema
    cut("\"Records\": ", "\n");
    return text;
}

struct File : DocFixture
{
    fs::path user = tmp.path / "user";
    File() { fs::create_directories(user); }
    void TearDown() override
    {
        Xeb::InjectFileFault(Xeb::FileStep::None);
        Xeb::SetBeforeReplaceHook({});
    }

    // A new model from the wizard, saved to path.
    std::unique_ptr<CXebDoc> Saved(const fs::path& path)
    {
        ctx.prefs.useNewModelWizard = true;
        host.wizard = PipeInClay();
        auto d = Another();
        EXPECT_TRUE(d->OnNewDocument());
        EXPECT_TRUE(d->OnSaveDocument(path.string()));
        return d;
    }
};

TEST_F(File, ANewModelWithoutTheWizard)
{
    ctx.units.SetUnitString(DIM_FORCE, "MN");
    auto d = Another();
    ASSERT_TRUE(d->OnNewDocument());
    const XebData& m = d->m_model;
    ASSERT_EQ(m.m_vPileLevels.size(), 1u);
    EXPECT_EQ(m.m_vPileLevels[0].GetLevel(), 0.0);
    EXPECT_TRUE(m.m_vNodes.empty());
    EXPECT_FALSE(d->IsModified());
    EXPECT_TRUE(m.Units() == ctx.units);
    EXPECT_TRUE(m.m_PartialFactor == ctx.partialFactors[0]);
    EXPECT_EQ(m.History().NumRecord(), 1);
    EXPECT_EQ(m.History().Record(0).m_sText, "New");
    EXPECT_EQ(host.Calls("event"), (std::vector<std::string>{"event file::new"}));
    EXPECT_EQ(host.wizardRuns, 0);
    // Even a new model has a working copy and backup name of its own.
    EXPECT_EQ(d->m_sBackupPath, (ctx.workingFolder / "_bak.xbw").string());
    EXPECT_TRUE(d->WriteBackup());
    EXPECT_TRUE(fs::exists(d->m_sBackupPath));
    EXPECT_TRUE(d->NeedsSaveAs());
    EXPECT_FALSE(d->Save());
    auto second = Another();
    ASSERT_TRUE(second->OnNewDocument());
    EXPECT_NE(second->m_sBackupPath, d->m_sBackupPath);
}

TEST_F(File, ANewModelFromTheWizardsAnswers)
{
    ctx.prefs.useNewModelWizard = true;
    host.wizard = PipeInClay();
    auto d = Another();
    ASSERT_TRUE(d->OnNewDocument());
    EXPECT_TRUE(d->IsModified());
    const XebData& m = d->m_model;
    const CUnit& u = m.Units();
    auto stored = [&u](double v, int dim) { return v / u.Conversion(dim); };

    EXPECT_EQ(m.Titles().JobTitle(), "Pipe pile");
    EXPECT_EQ(m.Titles().Notes(), "line 1\nline 2");
    EXPECT_FALSE(m.Titles().DateSaved().empty());
    EXPECT_EQ(m.m_General.m_nIncrements.Value(), 5);
    EXPECT_EQ(m.m_General.m_nMaxNodes.Value(), 60);

    ASSERT_EQ(m.m_vWater.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_vWater[0].GetLevel(), -1.0);
    EXPECT_DOUBLE_EQ(m.m_vWater[0].GetUnitWeight(), stored(10.0, DIM_UNIT_WEIGHT));
    EXPECT_EQ(m.m_vWater[0].GetPressure(), 0.0);

    ASSERT_EQ(m.m_vPileLevels.size(), 2u);
    EXPECT_EQ(m.m_vPileLevels[0].GetLevel(), 0.0);
    EXPECT_EQ(m.m_vPileLevels[1].GetLevel(), -12.0);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[1].GetEI(), stored(200000.0, DIM_BENDING_STIFFNESS));
    ASSERT_EQ(m.m_vSections.size(), 1u);
    EXPECT_EQ(m.m_vSections[0].Name(), "Section 1");

    ASSERT_GE(m.m_vNodes.size(), 3u);
    EXPECT_EQ(m.m_vNodes.front().GetLevel(), 0.0);
    EXPECT_EQ(m.m_vNodes.back().GetLevel(), -12.0);
    for (const RuzXebPile& node : m.m_vNodes)
    {
        EXPECT_DOUBLE_EQ(node.GetWidth(), 0.6);
        EXPECT_DOUBLE_EQ(node.GetEI(), stored(200000.0, DIM_BENDING_STIFFNESS));
    }

    ASSERT_EQ(m.m_vLoads.size(), 1u);
    EXPECT_EQ(m.m_vLoads[0].GetNode(), 1);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetForce(), stored(100.0, DIM_FORCE));

    ASSERT_EQ(m.m_vSoils.size(), 1u);
    const RuzXebSoil& s = m.m_vSoils[0];
    const int top = s.m_nTopNode;
    ASSERT_GE(top, 2);
    EXPECT_LT(m.m_vNodes[static_cast<std::size_t>(top - 1)].GetLevel(), -1.0 + 0.001);
    EXPECT_GE(m.m_vNodes[static_cast<std::size_t>(top - 2)].GetLevel(), -1.0 + 0.001);
    EXPECT_EQ(s.m_nSoilType, 0);
    EXPECT_DOUBLE_EQ(s.m_dE, stored(5000.0, DIM_STRESS));
    EXPECT_DOUBLE_EQ(s.m_dCohesionGradient,
                     2.0 * u.Conversion(DIM_LENGTH) / u.Conversion(DIM_STRESS));
    EXPECT_EQ(s.m_dKc.Value(), 2.0);
    EXPECT_EQ(host.Calls("event"),
              (std::vector<std::string>{"event file::new", "event file::new::wizard"}));
}

// A load between the pile's levels: a node is generated at its level and the load is
// attached to it (not to a node at level 0).
TEST_F(File, ANewModelsLoadBetweenThePileLevelsHasANodeAtItsLevel)
{
    ctx.prefs.useNewModelWizard = true;
    host.wizard = PipeInClay();
    host.wizard->loadLevel = -2.5;
    auto d = Another();
    ASSERT_TRUE(d->OnNewDocument());
    const XebData& m = d->m_model;
    ASSERT_EQ(m.m_vLoads.size(), 1u);
    const int node = m.m_vLoads[0].GetNode();
    ASSERT_GE(node, 1);
    ASSERT_LE(node, static_cast<int>(m.m_vNodes.size()));
    EXPECT_NEAR(m.m_vNodes[static_cast<std::size_t>(node - 1)].GetLevel(), -2.5, 0.001);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].m_dLevel.Value(), -2.5);
}

TEST_F(File, SpecifiedCurvesForceInputByNode)
{
    ctx.prefs.useNewModelWizard = true;
    host.wizard = PipeInClay();
    host.wizard->soilMode = 1;
    host.wizard->inputByNode = 0;
    auto d = Another();
    ASSERT_TRUE(d->OnNewDocument());
    EXPECT_EQ(d->m_model.m_General.m_nInputByNode.Value(), 1);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Specified P-Y curves cannot be used\nin conjunction with "
                                        "the input by\nlevel option.  The input type has "
                                        "been\nchanged to input by node."}));
}

TEST_F(File, ACancelledWizardLeavesTheDefaultModelUnmodified)
{
    ctx.prefs.useNewModelWizard = true;
    host.wizard.reset();
    auto d = Another();
    ASSERT_TRUE(d->OnNewDocument());
    EXPECT_EQ(host.wizardRuns, 1);
    EXPECT_FALSE(d->IsModified());
    EXPECT_TRUE(d->m_model.m_vPileLevels.empty());
    EXPECT_TRUE(d->m_model.m_vNodes.empty());
    EXPECT_FALSE(d->m_sBackupPath.empty()) << "a backup can still be written";
    // As an automation server the wizard is never run.
    ctx.automation = true;
    auto e = Another();
    ASSERT_TRUE(e->OnNewDocument());
    EXPECT_EQ(host.wizardRuns, 1);
}

TEST_F(File, OpenEditSaveCloseAndOpenAgainGiveTheSameModelInBothForms)
{
    for (const char* name : {"Pile A.xbw", "Pile A.json", "Pile B.JSON"})
    {
        SCOPED_TRACE(name);
        const fs::path path = user / name;
        auto a = Saved(path);
        a->m_model.m_vWater.emplace_back(-3.0, 0.0, 9810.0);
        a->SetModifiedFlag(true);
        ASSERT_TRUE(a->OnSaveDocument(path.string()));
        EXPECT_FALSE(a->IsModified());
        const std::string first = Slurp(path);
        if (std::string(name).find("json") != std::string::npos ||
            std::string(name).find("JSON") != std::string::npos)
            EXPECT_EQ(first.front(), '{');
        else
            EXPECT_NE(first.front(), '{');
        EXPECT_EQ(a->m_sWorkingCopyPath,
                  (ctx.workingFolder /
                   (fs::path(name).stem().string() + "_M" + fs::path(name).extension().string()))
                      .string());
        const std::string working = a->m_sWorkingCopyPath;
        a->OnCloseDocument();
        EXPECT_FALSE(fs::exists(working));

        auto b = Another();
        ASSERT_TRUE(b->OnOpenDocument(path.string()));
        EXPECT_EQ(b->m_model.m_vWater.size(), 2u);
        EXPECT_EQ(b->m_model.m_vNodes.size(), a->m_model.m_vNodes.size());
        EXPECT_EQ(b->m_model.Titles().FileName(), name);
        EXPECT_EQ(b->m_model.Titles().FilePath(), user.string());
        EXPECT_FALSE(b->NeedsSaveAs());
        ASSERT_TRUE(b->Save());
        // Each session adds its line to the file history; everything else is the same.
        EXPECT_EQ(WithoutHistory(Slurp(path)), WithoutHistory(first));
        b->OnCloseDocument();
    }
}

TEST_F(File, AFailedWriteOrCopyLeavesTheTargetByteIdenticalAndTheDocumentModified)
{
    const fs::path path = user / "X.xbw";
    auto d = Saved(path);
    const std::string before = Slurp(path);
    d->m_model.m_vWater.emplace_back(-5.0, 0.0, 9810.0);
    d->SetModifiedFlag(true);
    struct Case
    {
        Xeb::FileStep step;
        int skip;
        const char* message;
    };
    const Case cases[] = {
        {Xeb::FileStep::CreateTemporary, 0, "Cannot open file"},
        {Xeb::FileStep::Write, 0, "Error writing data"},
        {Xeb::FileStep::Flush, 0, "Error writing data"},
        // The working copy is written; copying it over the target fails.
        {Xeb::FileStep::Write, 1, "error (copying file from temporary folder)  "},
        {Xeb::FileStep::Rename, 1, "error (copying file from temporary folder)  "},
    };
    for (const Case& c : cases)
    {
        host.messages.clear();
        Xeb::InjectFileFault(c.step, c.skip);
        EXPECT_FALSE(d->Save());
        Xeb::InjectFileFault(Xeb::FileStep::None);
        EXPECT_EQ(Slurp(path), before);
        EXPECT_TRUE(d->IsModified());
        EXPECT_EQ(d->GetPathName(), path.string());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].rfind(c.message, 0), 0u) << host.messages[0];
    }
    // A target in a folder that is not there.
    EXPECT_FALSE(d->OnSaveDocument((user / "gone" / "X.xbw").string()));
    EXPECT_EQ(d->GetPathName(), path.string());
    ASSERT_TRUE(d->Save());
    EXPECT_NE(Slurp(path), before);
    EXPECT_FALSE(d->IsModified());
}

TEST_F(File, OnlyASuccessfulSaveByTheUserDatesTheModel)
{
    const fs::path path = user / "X.xbw";
    auto d = Saved(path);
    const std::regex date(R"(\d\d-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\d{4})");
    auto dateIn = [&](const fs::path& file)
    {
        auto r = Another();
        EXPECT_TRUE(r->OnOpenDocument(file.string()));
        const std::string s = r->m_model.Titles().DateSaved();
        r->OnCloseDocument();
        return s;
    };
    const std::string old = "01-Jan-2000";
    d->m_model.Titles().SetDateSaved(old);
    d->SetModifiedFlag(true);

    // A backup, a failed save and the batch tool keep the date the model had.
    ASSERT_TRUE(d->WriteBackup());
    EXPECT_EQ(d->m_model.Titles().DateSaved(), old);
    EXPECT_EQ(dateIn(d->m_sBackupPath), old);
    Xeb::InjectFileFault(Xeb::FileStep::Write);
    EXPECT_FALSE(d->Save());
    Xeb::InjectFileFault(Xeb::FileStep::None);
    EXPECT_EQ(d->m_model.Titles().DateSaved(), old);
    ctx.runMode = Xeb::RunBatchTest;
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(dateIn(path), old);
    ctx.runMode = Xeb::RunInteractive;

    // The user's save writes today's date, in the file and in the open model.
    ASSERT_TRUE(d->Save());
    const std::string saved = d->m_model.Titles().DateSaved();
    EXPECT_TRUE(std::regex_match(saved, date)) << saved;
    EXPECT_NE(saved, old);
    EXPECT_EQ(dateIn(path), saved);
}

TEST_F(File, TwoFilesOfTheSameNameAndALeftoverBackupKeepApart)
{
    fs::create_directories(user / "a");
    fs::create_directories(user / "b");
    fs::create_directories(ctx.workingFolder);
    {
        std::ofstream(ctx.workingFolder / "X_bak.xbw") << "left by a crashed run";
    }
    auto a = Saved(user / "a" / "X.xbw");
    auto b = Saved(user / "b" / "X.xbw");
    a->OnCloseDocument();
    b->OnCloseDocument();

    auto da = Another();
    auto db = Another();
    ASSERT_TRUE(da->OnOpenDocument((user / "a" / "X.xbw").string()));
    ASSERT_TRUE(db->OnOpenDocument((user / "b" / "X.xbw").string()));
    EXPECT_NE(da->m_sWorkingCopyPath, db->m_sWorkingCopyPath);
    ASSERT_TRUE(da->WriteBackup());
    ASSERT_TRUE(db->WriteBackup());
    EXPECT_NE(da->m_sBackupPath, db->m_sBackupPath);
    const std::string bWorking = db->m_sWorkingCopyPath, bBackup = db->m_sBackupPath;
    da->OnCloseDocument();
    EXPECT_TRUE(fs::exists(bWorking));
    EXPECT_TRUE(fs::exists(bBackup));
    db->OnCloseDocument();
    EXPECT_EQ(Slurp(ctx.workingFolder / "X_bak.xbw"), "left by a crashed run");
}

TEST_F(File, SavingToTheBackupWritesOnlyThatFileAndSaveAsMovesTheFiles)
{
    auto d = Saved(user / "X.xbw");
    const std::string working = d->m_sWorkingCopyPath, backup = d->m_sBackupPath;
    d->SetModifiedFlag(true);
    const std::string target = Slurp(user / "X.xbw");
    ASSERT_TRUE(d->WriteBackup());
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_EQ(Slurp(user / "X.xbw"), target);
    EXPECT_TRUE(d->IsModified()) << "a backup does not save the document";
    EXPECT_EQ(d->m_sWorkingCopyPath, working);

    host.calls.clear();
    ASSERT_TRUE(d->OnFileSaveAs((user / "Y.json").string()));
    EXPECT_EQ(d->GetPathName(), (user / "Y.json").string());
    EXPECT_EQ(d->GetTitle(), "Y.json");
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(d->m_sBackupPath, (ctx.workingFolder / "Y_bak.json").string());
    EXPECT_EQ(host.Calls("hint"), (std::vector<std::string>{"hint 0"}));
    EXPECT_EQ(host.Calls("path"), (std::vector<std::string>{"path " + (user / "Y.json").string()}));
    EXPECT_EQ(d->SaveAsFilter(), "Json Data File (*.json)|*.json|Xeb Data File (*.xbw)|*.xbw|");

    // Save As onto its own working copy is refused and deletes nothing.
    EXPECT_FALSE(d->OnFileSaveAs(d->m_sWorkingCopyPath));
    EXPECT_TRUE(fs::exists(d->m_sWorkingCopyPath));
    EXPECT_EQ(d->GetPathName(), (user / "Y.json").string());
}

TEST_F(File, NewerAndOlderFilesFollowTheRunModeRules)
{
    auto write = [&](const std::string& version, const fs::path& path)
    {
        ctx.program.SetProgramVersion(version);
        auto d = Saved(path);
        d->m_model.m_General.m_nInputByNode = 1; // keeps a version 19 file's results
        // Two increments, each with a result at every node.
        d->m_model.m_General.m_nIncrements = 2;
        EXPECT_TRUE(d->RunAnalysis());
        EXPECT_EQ(d->m_model.m_vResults.size(), 2u);
        EXPECT_TRUE(d->OnSaveDocument(path.string()));
        d->OnCloseDocument();
        ctx.program.SetProgramVersion("20.0.0");
    };
    const fs::path newer = user / "newer.xbw", older = user / "older.xbw";
    write("21.0.0", newer);
    write("19.3.0", older);

    // Newer, answered No: not opened, but the titles carry the file's folder and name.
    host.messages.clear();
    host.answers = {Xeb::MessageAnswer::No};
    auto d = Another();
    EXPECT_FALSE(d->OnOpenDocument(newer.string()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("version 21.0.0 of Xeb"), std::string::npos);
    EXPECT_EQ(d->m_model.Titles().FileName(), "newer.xbw");
    EXPECT_TRUE(d->m_sWorkingCopyPath.empty());
    EXPECT_FALSE(fs::exists(ctx.workingFolder / "newer_M.xbw"));

    // Newer, answered Yes: opened, results gone.
    host.answers = {Xeb::MessageAnswer::Yes};
    d = Another();
    ASSERT_TRUE(d->OnOpenDocument(newer.string()));
    EXPECT_TRUE(d->m_model.m_vResults.empty());
    d->OnCloseDocument();

    // Older, interactive: told, results gone.
    host.messages.clear();
    d = Another();
    ASSERT_TRUE(d->OnOpenDocument(older.string()));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"This file was written by a previous "
                                                       "version\nof Xeb and the data must be "
                                                       "reanalysed."}));
    EXPECT_TRUE(d->m_model.m_vResults.empty());
    d->OnCloseDocument();

    // As an automation server (run mode 4): no question, no message, results kept.
    ctx.automation = true;
    ctx.runMode = Xeb::RunAutomation;
    host.messages.clear();
    d = Another();
    ASSERT_TRUE(d->OnOpenDocument(newer.string()));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(d->m_model.m_vResults.size(), 2u);
    d->OnCloseDocument();
    ctx.automation = false;

    // Batch test (run mode 3): results kept as the stored results, analysis run again.
    ctx.runMode = Xeb::RunBatchTest;
    host.calls.clear();
    d = Another();
    int runs = 0;
    d->m_analysisPass = [&runs](XebData& m)
    {
        ++runs;
        m.m_vResults.resize(3);
    };
    ASSERT_TRUE(d->OnOpenDocument(older.string()));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(d->m_model.m_vStoredResults.size(), 2u);
    EXPECT_EQ(d->m_model.m_vResults.size(), 3u);
    EXPECT_TRUE(host.Calls("show").empty()) << "no message waits in a batch run";
}

TEST_F(File, BadFilesFailCleanly)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"empty.xbw", ""},
        {"garbage.xbw", "\x01\x02 not a data file {{{"},
        {"broken.json", "{ \"XebDataFile\": [ { \"Titles\": [ "},
        {"nomodules.json", "{ \"Other\": 1 }"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::ofstream(user / c.name, std::ios::binary) << c.text;
        }
        host.messages.clear();
        auto d = Another();
        EXPECT_FALSE(d->OnOpenDocument((user / c.name).string()));
        EXPECT_FALSE(host.messages.empty());
        EXPECT_TRUE(d->m_sWorkingCopyPath.empty());
    }
    host.messages.clear();
    auto d = Another();
    EXPECT_FALSE(d->OnOpenDocument((user / "missing.xbw").string()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("error (copying file to temporary folder) ", 0), 0u);
    for (const auto& e : fs::directory_iterator(ctx.workingFolder))
        ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(File, ABackupIsNeverWrittenWhileTheModelIsInTheEnginesUnits)
{
    auto d = Saved(user / "X.xbw");
    d->m_model.ScaleToInternalUnits(0);
    EXPECT_FALSE(d->WriteBackup());
    EXPECT_FALSE(fs::exists(d->m_sBackupPath));
    d->m_model.ScaleToInternalUnits(1);
    EXPECT_TRUE(d->WriteBackup());
}

TEST_F(File, AnEngineThatThrowsLeavesTheModelInStoredUnits)
{
    auto d = Saved(user / "X.xbw");
    const double force = d->m_model.m_vLoads[0].GetForce();
    const double ei = d->m_model.m_vNodes[0].GetEI();
    d->m_analysisPass = [](XebData& m)
    {
        m.m_vResults.resize(1);
        throw std::runtime_error("matrix not invertible");
    };
    EXPECT_FALSE(d->RunAnalysis());
    EXPECT_FALSE(d->m_model.IsInInternalUnits());
    EXPECT_EQ(d->m_model.m_vLoads[0].GetForce(), force);
    EXPECT_EQ(d->m_model.m_vNodes[0].GetEI(), ei);
    EXPECT_TRUE(d->m_model.m_vResults.empty());
    EXPECT_NE(err.str().find("matrix not invertible"), std::string::npos);

    d->m_analysisPass = [](XebData&) { throw 42; };
    EXPECT_FALSE(d->RunAnalysis());
    EXPECT_FALSE(d->m_model.IsInInternalUnits());
    EXPECT_EQ(d->m_model.m_vLoads[0].GetForce(), force);
}

TEST_F(File, ResultsAreDeletedOnceAndConfirmingWithoutResultsAsksNothing)
{
    EXPECT_TRUE(doc->ConfirmResultsInvalidation());
    EXPECT_TRUE(host.messages.empty());
    doc->m_model.m_vResults.resize(2);
    doc->m_reportSwitches[CXebDoc::kResultsSwitch] = 1;
    host.calls.clear();
    doc->DeleteResults();
    doc->DeleteResults();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hint 0", "output item 17"}));
    EXPECT_EQ(doc->m_reportSwitches[CXebDoc::kResultsSwitch], 0);
}

// The question before an edit deletes the results keeps them on Enter (its default) and
// on Cancel; a run where nobody is asked makes the edit.
TEST_F(File, TheResultsQuestionKeepsTheResultsUnlessNobodyIsAsked)
{
    doc->m_model.m_vResults.resize(2);
    host.answers = {Xeb::MessageAnswer::Cancel};
    EXPECT_FALSE(doc->ConfirmResultsInvalidation());
    ASSERT_EQ(host.defaults.size(), 1u);
    EXPECT_EQ(host.defaults.back(), Xeb::MessageAnswer::Cancel);
    EXPECT_EQ(doc->m_model.m_vResults.size(), 2u);

    for (int mode : {Xeb::RunBatchTest, Xeb::RunAutomation})
    {
        ctx.runMode = mode;
        auto unasked = Another();
        unasked->m_model.m_vResults.resize(2);
        EXPECT_TRUE(unasked->ConfirmResultsInvalidation()) << mode;
        EXPECT_TRUE(unasked->m_model.m_vResults.empty()) << mode;
    }
    EXPECT_EQ(host.defaults.size(), 1u) << "a run without a desktop showed the question";
}

TEST_F(File, DeletingResultsAlsoDropsThePushoverCurvePoints)
{
    doc->m_model.m_vResults.resize(2);
    doc->m_model.m_vPushoverResults.resize(3);
    doc->DeleteResults();
    EXPECT_TRUE(doc->m_model.m_vResults.empty());
    EXPECT_TRUE(doc->m_model.m_vPushoverResults.empty());
    // Pushover points left alone by an older file are stale as well.
    doc->m_model.m_vPushoverResults.resize(1);
    host.calls.clear();
    doc->DeleteResults();
    EXPECT_TRUE(doc->m_model.m_vPushoverResults.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hint 0", "output item 17"}));
}

} // namespace

namespace
{

TEST_F(File, AFileReadOnlyInPartMustBeSavedUnderANameTheUserChooses)
{
    // Text: a module the program does not know stops the reading there. JSON: a module that
    // fails (a section outline that cannot be read) or that the program does not know is
    // left out while the others are read.
    const auto textFile = [&](const fs::path& path)
    {
        Saved(path)->OnCloseDocument();
        std::string text = Slurp(path);
        const auto at = text.find("MODULE 206020");
        EXPECT_NE(at, std::string::npos);
        return text.insert(at, "MODULE 999999 1 0 1 \"Bogus\"\n1 ;\nEND\n");
    };
    const auto jsonFile = [&](const fs::path&)
    {
        XebData model;
        ModuleTest::Populate(model);
        rapidjson::Document json;
        json.Parse(ModuleTest::WriteToText(model, true).c_str());
        json["XebDataFile"][0]["PileSectionData"][1]["Section"]["SecComponents"][0]["SecOutline"]
            .SetString("RECT banana");
        return ModuleTest::JsonText(json);
    };
    // Titles that cannot be read are skipped and the other modules read: the model is read in
    // part, or a save would lose the titles. (JSON titles without a member read the others:
    // see AFileHoldingWhatThisVersionDoesNotReadAsksBeforeASaveDropsIt.)
    const auto titlesCut = [&](const fs::path& path)
    {
        Saved(path)->OnCloseDocument();
        std::string text = Slurp(path);
        const std::string header = "MODULE 1 1 0 1 \"Titles\"\n";
        const auto a = text.find(header);
        const auto b = text.find(" ;\n", a);
        EXPECT_NE(b, std::string::npos);
        return text.erase(a + header.size(), b - a - header.size());
    };
    const struct
    {
        const char* name;
        std::function<std::string(const fs::path&)> make;
        const char* failed;
    } cases[] = {{"titles.xbw", titlesCut, "Skipping Titles module"},
                 {"part.xbw", textFile, "Error reading data - Unrecognised module"},
                 {"part.json", jsonFile, "Error reading data - Pile Section Data"}};
    for (const auto& c : cases)
    {
        const fs::path path = user / c.name;
        const std::string text = c.make(path);
        std::ofstream(path, std::ios::binary) << text;
        host.messages.clear();
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string())) << c.name;
        ASSERT_FALSE(host.messages.empty()) << c.name;
        EXPECT_EQ(host.messages[0].rfind(c.failed, 0), 0u) << host.messages[0];
        EXPECT_TRUE(d->NeedsSaveAs()) << c.name;
        EXPECT_FALSE(d->Save()) << c.name;
        EXPECT_EQ(Slurp(path), text) << c.name << ": the unread part is still in the user's file";
        const fs::path salvaged = user / ("salvaged" + path.extension().string());
        ASSERT_TRUE(d->OnFileSaveAs(salvaged.string())) << c.name;
        EXPECT_FALSE(d->NeedsSaveAs()) << c.name;
        d->OnCloseDocument();
    }
}

// A file that holds what this version does not read opens whole, names it, and a save over the
// file asks first (default No; unattended, refused), since the save drops it. A save elsewhere
// does not ask. Where what it holds can change what an analysis makes, its results are set
// aside (they were made from what the file held); content that names nothing this version
// reads keeps them. JSON: a newer version's module, with or without the file's list of modules;
// a member of a record; content beside the module object (a member beside the root array, a
// second element of it); names given twice (a module, a member of a record: the last is read); a
// record appended to a module of one record. Text: a module given twice (the last is read), a
// record appended past its module's count, a line between modules, a module under a header in
// lower case. A titles record without a member reads the members after it.
TEST_F(File, AFileHoldingWhatThisVersionDoesNotReadAsksBeforeASaveDropsIt)
{
    const auto edited = [](const std::function<void(rapidjson::Value&, rapidjson::Document&)>& edit)
    {
        XebData model;
        ModuleTest::Populate(model);
        rapidjson::Document json;
        json.Parse(ModuleTest::WriteToText(model, true).c_str());
        edit(json["XebDataFile"][0], json);
        return ModuleTest::JsonText(json);
    };
    const auto newerModule = [&](bool listed)
    {
        return edited(
            [listed](rapidjson::Value& modules, rapidjson::Document& json)
            {
                auto& alloc = json.GetAllocator();
                rapidjson::Value record(rapidjson::kObjectType);
                record.AddMember("Depth", 3.5, alloc);
                rapidjson::Value records(rapidjson::kArrayType);
                records.PushBack(record, alloc);
                modules.AddMember("FutureData", records, alloc);
                if (!listed) return;
                rapidjson::Value entry(rapidjson::kObjectType);
                entry.AddMember("Module", "FutureData", alloc);
                entry.AddMember("Records", 1, alloc);
                modules["JsonSchema"][0]["ModuleRecords"].PushBack(entry, alloc);
            });
    };
    const std::string member =
        edited([](rapidjson::Value& modules, rapidjson::Document& json)
               { modules["SoilData"][0].AddMember("Colour", "grey", json.GetAllocator()); });
    static constexpr const char* titlesName = "titles.json";
    const std::string titles = edited(
        [](rapidjson::Value& modules, rapidjson::Document& json)
        {
            modules["Titles"][0].RemoveMember("Notes");
            modules["Titles"][0]["DateSaved"].SetString("01-Feb-2026", json.GetAllocator());
        });
    // The whole document edited: content beside the module object.
    const auto around = [](const std::function<void(rapidjson::Document&)>& edit)
    {
        XebData model;
        ModuleTest::Populate(model);
        rapidjson::Document json;
        json.Parse(ModuleTest::WriteToText(model, true).c_str());
        edit(json);
        return ModuleTest::JsonText(json);
    };
    const std::string beside =
        around([](rapidjson::Document& json)
               { json.AddMember("Comment", "checked by the site engineer", json.GetAllocator()); });
    const std::string secondElement = around(
        [](rapidjson::Document& json)
        {
            // A restraints module written as a second element of the array: not read.
            rapidjson::Value second(rapidjson::kObjectType);
            second.AddMember(
                "Restraints",
                rapidjson::Value(json["XebDataFile"][0]["Restraints"], json.GetAllocator()),
                json.GetAllocator());
            json["XebDataFile"].PushBack(second, json.GetAllocator());
        });
    // A name given twice: the text, with a member of the first soil record repeated (its last
    // value read, the one written), and the loads module repeated as a whole (its records read
    // once).
    const std::string twice = [&]
    {
        std::string text = edited([](rapidjson::Value&, rapidjson::Document&) {});
        rapidjson::Document parsed;
        parsed.Parse(text.c_str());
        rapidjson::Document loads;
        loads.CopyFrom(parsed["XebDataFile"][0]["AppliedLoadsAndSoilDisplacements"],
                       loads.GetAllocator());
        const auto soil = text.find("\"SoilData\":[");
        const auto record = text.find('{', soil);
        text.insert(record + 1, "\"UnitWeight\": 99,");
        const auto at = text.find("\"AppliedLoadsAndSoilDisplacements\":[");
        text.insert(at,
                    "\"AppliedLoadsAndSoilDisplacements\":" + ModuleTest::JsonText(loads) + ",");
        return text;
    }();
    const std::string appendedGeneral = edited(
        [](rapidjson::Value& modules, rapidjson::Document& json)
        {
            rapidjson::Value second(modules["GeneralData"][0], json.GetAllocator());
            second["NumIncrements"].SetInt(77);
            modules["GeneralData"].PushBack(second, json.GetAllocator());
        });
    // Text: a script's edits.
    std::string text;
    {
        XebData model;
        ModuleTest::Populate(model);
        text = ModuleTest::WriteToText(model, false);
    }
    std::string loadsText = text.substr(text.find("MODULE 206050 "));
    loadsText = loadsText.substr(0, loadsText.find("\nEND\n") + 5);
    std::string lowerCase = loadsText;
    lowerCase.replace(0, 6, "module");
    std::string withoutLoads = text;
    withoutLoads.erase(withoutLoads.find(loadsText), loadsText.size());
    const std::string appendedText = [&]
    {
        // One record more than the module's count: the first record repeated.
        std::string t = text;
        const auto at = t.find("MODULE 206100 ");
        const auto record = t.find('\n', at) + 1;
        const auto recordEnd = t.find('\n', record) + 1;
        t.insert(recordEnd, t.substr(record, recordEnd - record));
        return t;
    }();
    const auto betweenModules = [&](const std::string& lines)
    {
        std::string t = withoutLoads;
        t.insert(t.find("MODULE 206090 "), lines);
        return t;
    };
    // The loads module given again at the end of a text file, with another force: the model
    // holds the last.
    std::string loadsAgain = loadsText;
    {
        const auto force = loadsAgain.find("( ") + 2;
        loadsAgain.replace(force, loadsAgain.find(' ', force) - force, "300000");
    }
    const std::string textTwice = text + loadsAgain;
    const struct
    {
        const char* name;
        std::string text;
        const char* told;
        std::vector<std::string> unread;
        // What the file holds beyond the model can change what an analysis makes: its results
        // are set aside. Content that names nothing this version reads keeps them.
        bool setAside;
    } cases[] = {
        {"listed.json", newerModule(true), "\"FutureData\"", {"the module \"FutureData\""}, false},
        {"held.json", newerModule(false), "\"FutureData\"", {"the module \"FutureData\""}, false},
        {"member.json",
         member,
         ": content this version does not read (of a newer version, or of another program; a "
         "save over the file drops it):\nColour: a member this version does not read",
         {"Soil Data: the member \"Colour\""},
         false},
        {"beside.json",
         beside,
         "content outside its module object that this version does not read: the member "
         "\"Comment\" beside \"XebDataFile\"",
         {"the member \"Comment\" beside \"XebDataFile\""},
         false},
        {"second.json", secondElement, ": XebDataFile[1]", {"XebDataFile[1]"}, true},
        {"twice.json",
         twice,
         "the file gives names twice in one object: \"AppliedLoadsAndSoilDisplacements\", "
         "\"SoilData[0].UnitWeight\". The model holds the last value of each",
         {"the name \"AppliedLoadsAndSoilDisplacements\" given twice",
          "the name \"SoilData[0].UnitWeight\" given twice"},
         true},
        {"twice.xbw",
         textTwice,
         "Warning reading data - the file gives the module \"Applied Loads and Soil "
         "Displacements\" more than once: the model holds the last of them",
         {"the module \"Applied Loads and Soil Displacements\" given twice"},
         true},
        {"general.json",
         appendedGeneral,
         "Warning reading data - General Data: content this version does not read (of a newer "
         "version, or of another program; a save over the file drops it):\n1 record after the "
         "first of a module of one record: the model holds the first record",
         {"General Data: records after the first of a module of one record"},
         true},
        {"appended.xbw",
         appendedText,
         "Warning reading data - Soil Data: content this version does not read",
         {},
         true},
        {"between.xbw",
         betweenModules("a note typed between the modules\n"),
         "lines outside the records of its modules that this version does not read (a hand "
         "edit?); they are not read, and a save over the file drops them:\nline ",
         {},
         false},
        {"lower.xbw", betweenModules(lowerCase), ": module 206050 ", {}, false},
        {titlesName, titles, "Warning reading data - Titles", {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path path = user / c.name;
        std::ofstream(path, std::ios::binary) << c.text;
        host.messages.clear();
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string()));
        EXPECT_FALSE(d->ReadInPart());
        EXPECT_FALSE(d->NeedsSaveAs());
        // What is not read (and a list of modules that disagrees with it), then, where it can
        // change what an analysis makes, the results set aside: they were made from what the
        // file held.
        ASSERT_GE(host.messages.size(), c.setAside ? 2u : 1u);
        EXPECT_NE(host.messages[0].find(c.told), std::string::npos) << host.messages[0];
        const std::string setAside = "Warning reading data - the model differs from the input "
                                     "its results were made from (above): its results were set "
                                     "aside: analyse it again.";
        EXPECT_EQ(host.messages.back() == setAside, c.setAside) << host.messages.back();
        EXPECT_EQ(!d->m_model.HasResults(), c.setAside);
        EXPECT_EQ(d->ResultsSetAside(), c.setAside);
        const bool isTitles = std::string(c.name) == titlesName;
        if (std::string(c.name) == "twice.json" || std::string(c.name) == "twice.xbw")
        {
            XebData model;
            ModuleTest::Populate(model);
            EXPECT_EQ(d->m_model.m_vLoads.size(), model.m_vLoads.size());
            EXPECT_EQ(d->m_model.m_vSoils[0].m_dUnitWeight.Value(),
                      model.m_vSoils[0].m_dUnitWeight.Value());
        }
        if (std::string(c.name) == "twice.xbw")
            EXPECT_EQ(d->m_model.m_vLoads[0].GetForce(), 300000.0);
        EXPECT_EQ(d->UnreadContent().empty(), isTitles);
        if (!c.unread.empty()) EXPECT_EQ(d->UnreadContent(), c.unread);
        if (isTitles)
        {
            // The titles after the missing notes are read, and nothing is skipped.
            EXPECT_NE(host.messages[0].find("Notes: missing"), std::string::npos);
            EXPECT_EQ(d->m_model.Titles().DateSaved(), "01-Feb-2026");
            EXPECT_TRUE(d->m_model.Titles().Notes().empty());
            d->OnCloseDocument();
            continue;
        }
        // Asked, default No: the file stays as it was.
        host.messages.clear();
        host.defaults.clear();
        host.answers = {Xeb::MessageAnswer::No};
        EXPECT_FALSE(d->Save());
        ASSERT_EQ(host.defaults.size(), 1u);
        EXPECT_EQ(host.defaults[0], Xeb::MessageAnswer::No);
        EXPECT_NE(host.messages[0].find(d->UnreadContent().front()), std::string::npos)
            << host.messages[0];
        EXPECT_EQ(Slurp(path), c.text);
        // Saved elsewhere: not asked; the original keeps what it holds.
        host.messages.clear();
        const fs::path copy = user / ("copy-" + std::string(c.name));
        ASSERT_TRUE(d->OnFileSaveAs(copy.string()));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(Slurp(path), c.text);
        EXPECT_TRUE(d->UnreadContent().empty());
        d->OnCloseDocument();

        // Unattended (automation, the batch tool): the default, so refused, and said why.
        ctx.runMode = Xeb::RunAutomation;
        ctx.automation = true;
        auto a = Another();
        ASSERT_TRUE(a->OnOpenDocument(path.string()));
        host.messages.clear();
        EXPECT_FALSE(a->OnSaveDocument(path.string()));
        EXPECT_EQ(Slurp(path), c.text);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_NE(host.messages.back().find("not replaced"), std::string::npos);
        a->OnCloseDocument();
        ctx.runMode = Xeb::RunInteractive;
        ctx.automation = false;

        // Yes saves over it, and a second save has nothing left to drop.
        auto y = Another();
        ASSERT_TRUE(y->OnOpenDocument(path.string()));
        host.answers = {Xeb::MessageAnswer::Yes};
        EXPECT_TRUE(y->Save());
        EXPECT_NE(Slurp(path), c.text);
        EXPECT_TRUE(y->UnreadContent().empty());
        host.messages.clear();
        EXPECT_TRUE(y->Save());
        EXPECT_TRUE(host.messages.empty());
        y->OnCloseDocument();
    }
}

// A module given as null or {} holds nothing: one this version does not know is skipped
// without a word, a known one is an empty module (as [] is). Nothing is lost, so a save over
// the file asks nothing (desktop) and is not refused (automation).
TEST_F(File, ModulesGivenAsNullOrAnEmptyObjectAreSkippedAndASaveOverTheFileAsksNothing)
{
    XebData model;
    ModuleTest::Populate(model);
    // A model without restraints and surcharges, whose results then hold no restraint forces:
    // the file's empty modules are the model's.
    model.m_vRestraints.clear();
    model.m_vSurcharges.clear();
    for (auto& result : model.m_vResults)
        result.m_vRestForces.clear();
    rapidjson::Document json;
    json.Parse(ModuleTest::WriteToText(model, true).c_str());
    auto& alloc = json.GetAllocator();
    rapidjson::Value& modules = json["XebDataFile"][0];
    modules.AddMember("FutureData", rapidjson::Value(), alloc);
    modules.AddMember("OtherData", rapidjson::Value(rapidjson::kObjectType), alloc);
    modules.RemoveMember("Surcharges");
    modules.AddMember("Surcharges", rapidjson::Value(), alloc);
    modules.RemoveMember("Restraints");
    modules.AddMember("Restraints", rapidjson::Value(rapidjson::kObjectType), alloc);
    // Nothing beside the module object either.
    json.AddMember("Extra", rapidjson::Value(rapidjson::kArrayType), alloc);
    json["XebDataFile"].PushBack(rapidjson::Value(rapidjson::kObjectType), alloc);
    // The file's list of modules, as the program writes it for such a model.
    for (auto& entry : modules["JsonSchema"][0]["ModuleRecords"].GetArray())
    {
        const std::string name = entry["Module"].GetString();
        if (name == "Surcharges" || name == "Restraints") entry["Records"].SetInt(0);
    }
    const fs::path path = user / "empty-modules.json";
    const std::string text = ModuleTest::JsonText(json);
    std::ofstream(path, std::ios::binary) << text;
    for (const bool automation : {false, true})
    {
        SCOPED_TRACE(automation ? "automation" : "desktop");
        std::ofstream(path, std::ios::binary) << text;
        ctx.runMode = automation ? Xeb::RunAutomation : Xeb::RunInteractive;
        ctx.automation = automation;
        host.messages.clear();
        host.defaults.clear();
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string()));
        EXPECT_TRUE(host.messages.empty()) << host.messages.front();
        EXPECT_TRUE(d->UnreadContent().empty());
        EXPECT_FALSE(d->ReadInPart());
        EXPECT_TRUE(d->m_model.m_vSurcharges.empty());
        EXPECT_TRUE(d->m_model.m_vRestraints.empty());
        EXPECT_EQ(d->m_model.m_vResults.size(), model.m_vResults.size());
        EXPECT_TRUE(automation ? d->OnSaveDocument(path.string()) : d->Save());
        EXPECT_TRUE(host.defaults.empty()) << "nothing asked";
        EXPECT_NE(Slurp(path), text);
        d->OnCloseDocument();
    }
    ctx.runMode = Xeb::RunInteractive;
    ctx.automation = false;

    // A known module given as null or {} reads as [] does, where the empty module changes
    // the model (a new model's rebar materials are the code's grades; an empty module has
    // none).
    std::vector<std::string> messagesOfEmpty;
    std::vector<Design::CMatRebar> rebarsOfEmpty;
    for (const int kind : {rapidjson::kArrayType, rapidjson::kNullType, rapidjson::kObjectType})
    {
        SCOPED_TRACE(kind);
        rapidjson::Document edited;
        edited.CopyFrom(json, edited.GetAllocator());
        rapidjson::Value& m = edited["XebDataFile"][0];
        m.RemoveMember("RebarMaterial");
        m.AddMember("RebarMaterial", rapidjson::Value(static_cast<rapidjson::Type>(kind)),
                    edited.GetAllocator());
        XebData back;
        const auto got = ReadXebData(ModuleTest::JsonText(edited), true, back);
        ASSERT_TRUE(got.ok);
        EXPECT_TRUE(back.m_vRebarMaterials.empty());
        if (kind == rapidjson::kArrayType)
        {
            messagesOfEmpty = got.messages;
            rebarsOfEmpty = back.m_vRebarMaterials;
            continue;
        }
        EXPECT_EQ(got.messages, messagesOfEmpty);
        EXPECT_TRUE(back.m_vRebarMaterials == rebarsOfEmpty);
    }
}

// Two documents (two desktops) on one file: the second hears that the first has it open, and
// a save over a file that the other saved since asks first instead of dropping that save.
TEST_F(File, TwoDocumentsOnOneFileSayingSoAndNeverDroppingTheOthersSave)
{
    const fs::path path = user / "shared.xbw";
    Saved(path)->OnCloseDocument();
    auto has = [&](const std::string& part)
    {
        return std::any_of(host.messages.begin(), host.messages.end(),
                           [&](const std::string& m) { return m.find(part) != std::string::npos; });
    };

    host.messages.clear();
    auto a = Another();
    ASSERT_TRUE(a->OnOpenDocument(path.string()));
    EXPECT_FALSE(has("open in another window")) << "alone on the file";
    auto b = Another();
    ASSERT_TRUE(b->OnOpenDocument(path.string()));
    EXPECT_TRUE(has(path.string() + " is open in another window"));

    // The first saves its edit: the file is as it read it, so nothing is asked.
    host.messages.clear();
    a->m_model.m_vWater.emplace_back(-3.0, 0.0, 9810.0);
    ASSERT_TRUE(a->Save());
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    const std::string saved = Slurp(path);

    // The second's save asks; No leaves the first's save in the file.
    host.answers = {Xeb::MessageAnswer::No};
    EXPECT_FALSE(b->Save());
    EXPECT_TRUE(has("was changed on disk since it was opened or last saved"));
    EXPECT_EQ(Slurp(path), saved);
    // Unattended (automation, the batch tool) it is refused with the reason.
    ctx.runMode = Xeb::RunAutomation;
    ctx.automation = true;
    host.messages.clear();
    EXPECT_FALSE(b->Save());
    EXPECT_TRUE(has(path.string() + ": the file was changed on disk"));
    EXPECT_EQ(Slurp(path), saved);
    ctx.runMode = Xeb::RunInteractive;
    ctx.automation = false;
    // Yes replaces it; the second's own next save then asks nothing, the first's does.
    host.answers = {Xeb::MessageAnswer::Yes};
    ASSERT_TRUE(b->Save());
    EXPECT_NE(Slurp(path), saved);
    host.messages.clear();
    ASSERT_TRUE(b->Save());
    EXPECT_TRUE(host.messages.empty());
    host.answers = {Xeb::MessageAnswer::No};
    EXPECT_FALSE(a->Save());

    // Once the other has closed, a document opened on the file is alone again.
    a->OnCloseDocument();
    b->OnCloseDocument();
    host.messages.clear();
    auto c = Another();
    ASSERT_TRUE(c->OnOpenDocument(path.string()));
    EXPECT_FALSE(has("open in another window"));
}

// Every question before a save that would replace a file has No as its default answer:
// the desktop makes it the button Enter presses, and a host nobody answers (a desktop
// without a window) takes it, so the other program's save stays.
TEST_F(File, TheQuestionsBeforeReplacingAFileDefaultToNoAndNoKeepsTheFile)
{
    const fs::path path = user / "asked.xbw";
    Saved(path)->OnCloseDocument();
    const auto otherSave = [&] { std::ofstream(path, std::ios::binary) << "EX-9 saved here"; };
    struct Case
    {
        const char* what;
        std::function<void()> before; // after this document opened the file
        const char* question;
    };
    const Case cases[] = {
        {"changed on disk", otherSave, "was changed on disk since it was opened or last saved"},
        {"read-only",
         [&]
         {
             otherSave();
             fs::permissions(
                 path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         "is read-only.\nReplace it?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string()));
        c.before();
        d->m_model.Titles().SetInitials("XY");
        host.messages.clear();
        host.defaults.clear();
        host.answers = {Xeb::MessageAnswer::No};
        EXPECT_FALSE(d->Save());
        ASSERT_FALSE(host.defaults.empty());
        ASSERT_NE(host.messages.back().find(c.question), std::string::npos) << host.messages.back();
        EXPECT_EQ(host.defaults.back(), Xeb::MessageAnswer::No);
        EXPECT_EQ(Slurp(path), "EX-9 saved here");

        // A desktop without a window answers with the default: the file stays too.
        Xeb::CSilentHost silent;
        CXebDoc unanswered(ctx, silent);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
        // A model again, written as another program writes it (no save of this program
        // replaces the file of a model open here).
        Saved(user / "model.xbw")->OnCloseDocument();
        fs::copy_file(user / "model.xbw", path, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(unanswered.OnOpenDocument(path.string()));
        c.before();
        unanswered.m_model.Titles().SetInitials("XY");
        EXPECT_FALSE(unanswered.Save());
        EXPECT_EQ(Slurp(path), "EX-9 saved here");
        unanswered.OnCloseDocument();
        d->OnCloseDocument();
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add);
        Saved(path)->OnCloseDocument();
    }
}

// Another program rewrites the file in place, the same size, and puts its modification time
// back (as "touch -r" does): the change time, which nobody can set back, still tells.
TEST_F(File, ARewriteWithItsModificationTimePutBackIsStillAChangeOnDisk)
{
    const fs::path path = user / "rewritten.xbw";
    Saved(path)->OnCloseDocument();
    auto d = Another();
    ASSERT_TRUE(d->OnOpenDocument(path.string()));
    struct stat before
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // The clock moves on past the file system's granularity.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string text = Slurp(path);
    text.replace(text.find("J-1"), 3, "EX9");
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f << text;
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    host.messages.clear();
    host.answers = {Xeb::MessageAnswer::No};
    EXPECT_FALSE(d->Save());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("was changed on disk"), std::string::npos);
    EXPECT_EQ(Slurp(path), text);
    d->OnCloseDocument();
}

// Another program saves the file while this save formats and copies the model (seconds for
// a large analysed model): the look just before the replace sees it, the file stays as the
// other program wrote it, the save fails saying so, and the model stays open and modified.
// Each way a save reaches the file: a save over the document's own file (interactive and
// by automation) and automation's copy onto another existing file; the other program
// rewrites the file in place or replaces it by a rename.
TEST_F(File, ASaveThatLandsWhileThisSaveRunsIsKept)
{
    const std::string theirs = "EX-9 saved meanwhile by another program";
    const auto inPlace = [&](const fs::path& t)
    { std::ofstream(t, std::ios::binary | std::ios::trunc) << theirs; };
    const auto byRename = [&](const fs::path& t)
    {
        const fs::path temp = t.parent_path() / "their temporary";
        std::ofstream(temp, std::ios::binary) << theirs;
        fs::rename(temp, t);
    };
    struct Case
    {
        const char* what;
        bool automation;
        bool toOtherFile; // the save writes another existing file, not the document's own
        std::function<void(const fs::path&)> otherSave;
    };
    const Case cases[] = {
        {"Save, rewritten in place", false, false, inPlace},
        {"Save, replaced by a rename", false, false, byRename},
        {"automation Save", true, false, inPlace},
        {"automation Save As onto another file", true, true, byRename},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path path = user / "race.xbw";
        const fs::path other = user / "race other.xbw";
        Saved(path)->OnCloseDocument();
        Saved(other)->OnCloseDocument();
        const fs::path target = c.toOtherFile ? other : path;
        ctx.runMode = c.automation ? Xeb::RunAutomation : Xeb::RunInteractive;
        ctx.automation = c.automation;
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string()));
        d->m_model.Titles().SetInitials("XY");
        d->SetModifiedFlag(true);

        // The other program's save lands once the model is formatted, before the replace.
        int landed = 0;
        Xeb::SetBeforeReplaceHook(
            [&](const fs::path& t)
            {
                if (t.filename() != target.filename() || landed++ > 0) return;
                c.otherSave(t);
            });
        host.messages.clear();
        const bool saved = c.toOtherFile ? d->OnSaveDocument(target.string()) : d->Save();
        Xeb::SetBeforeReplaceHook({});
        EXPECT_EQ(landed, 1);
        EXPECT_FALSE(saved);
        EXPECT_EQ(Slurp(target), theirs);
        ASSERT_FALSE(host.messages.empty());
        const std::string& told = host.messages.back();
        EXPECT_NE(told.find(target.string() + " was changed on disk while this model was being "
                                              "saved"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("The file was left as the other program wrote it"), std::string::npos)
            << told;
        EXPECT_TRUE(d->IsModified());
        EXPECT_EQ(d->GetPathName(), path.string());
        for (const auto& e : fs::directory_iterator(user))
            EXPECT_EQ(e.path().filename().string().rfind(".race", 0), std::string::npos)
                << "a temporary file is left: " << e.path();

        // The next save over that file asks (or, unattended, refuses) as for any change on
        // disk: No keeps the other program's save.
        if (!c.toOtherFile)
        {
            host.messages.clear();
            host.answers = {Xeb::MessageAnswer::No};
            EXPECT_FALSE(d->Save());
            EXPECT_NE(host.messages.back().find("was changed on disk since it was opened or last "
                                                "saved"),
                      std::string::npos)
                << host.messages.back();
            EXPECT_EQ(Slurp(path), theirs);
            host.answers.clear();
        }
        d->OnCloseDocument();
        ctx.runMode = Xeb::RunInteractive;
        ctx.automation = false;
    }
}

// Two names of one file (a hard link) are one file: the second document hears of the first
// whichever name each opened; a save that replaces the file takes its lock along.
TEST_F(File, TwoNamesOfOneFileMeetTheSameOpenLock)
{
    const fs::path path = user / "linked.xbw";
    const fs::path other = user / "other name.xbw";
    Saved(path)->OnCloseDocument();
    fs::create_hard_link(path, other);
    auto told = [&]
    {
        return std::any_of(host.messages.begin(), host.messages.end(),
                           [](const std::string& m)
                           { return m.find("is open in another window") != std::string::npos; });
    };
    host.messages.clear();
    auto a = Another();
    ASSERT_TRUE(a->OnOpenDocument(path.string()));
    EXPECT_FALSE(told());
    auto b = Another();
    ASSERT_TRUE(b->OnOpenDocument(other.string()));
    EXPECT_TRUE(told()) << "the second name of the file";
    b->OnCloseDocument();

    // The first saves (a new file under its name); another document on that name meets it.
    a->m_model.Titles().SetInitials("XY");
    ASSERT_TRUE(a->Save());
    fs::remove(other);
    fs::create_hard_link(path, other);
    host.messages.clear();
    auto c = Another();
    ASSERT_TRUE(c->OnOpenDocument(other.string()));
    EXPECT_TRUE(told()) << "the saved file under its second name";
    c->OnCloseDocument();
    a->OnCloseDocument();
}

// Save As to another name of the document's file: a hard link is a name of its own (the save
// replaces that name, the other keeps the file as it was), so the document moves to it as to
// any other name; a symbolic link leads to the document's file, which the save replaces.
TEST_F(File, SaveAsToAnotherNameOfTheFileSavesUnderThatName)
{
    const fs::path path = user / "named.xbw";
    const fs::path hard = user / "hard link.xbw";
    const fs::path soft = user / "soft link.xbw";
    for (const bool symbolic : {false, true})
    {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        Saved(path)->OnCloseDocument();
        const std::string before = Slurp(path);
        const fs::path other = symbolic ? soft : hard;
        fs::remove(other);
        if (symbolic)
            fs::create_symlink(path, other);
        else
            fs::create_hard_link(path, other);
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string()));
        d->m_model.Titles().SetInitials("XY");
        d->SetModifiedFlag(true);
        ASSERT_TRUE(d->OnFileSaveAs(other.string()));
        EXPECT_FALSE(d->IsModified());
        EXPECT_EQ(d->GetTitle(), other.filename().string());
        // The document is where its title says, and a save goes there.
        EXPECT_EQ(d->GetPathName(), symbolic ? path.string() : other.string());
        EXPECT_NE(Slurp(other).find("XY"), std::string::npos);
        if (!symbolic)
        {
            EXPECT_EQ(Slurp(path), before);
            d->m_model.Titles().SetInitials("ZW");
            ASSERT_TRUE(d->Save());
            EXPECT_NE(Slurp(other).find("ZW"), std::string::npos);
            EXPECT_EQ(Slurp(path), before);
        }
        EXPECT_TRUE(symbolic == fs::is_symlink(other));
        d->OnCloseDocument();
    }
}

// A link planted where a lock of the file would be: the open goes on, says that no other
// window will hear of it, and neither follows the link nor touches what it leads to.
TEST_F(File, ALinkPlantedAtTheOpenLocksNameIsToldAndNeverFollowed)
{
    const fs::path path = user / "planted.xbw";
    Saved(path)->OnCloseDocument();
    // The names of the file's locks, seen while a document holds them.
    std::vector<fs::path> locks;
    {
        auto a = Another();
        ASSERT_TRUE(a->OnOpenDocument(path.string()));
        for (const auto& e : fs::directory_iterator(ctx.workingFolder))
            if (e.path().filename().string().rfind("open-", 0) == 0) locks.push_back(e.path());
        a->OnCloseDocument();
    }
    ASSERT_FALSE(locks.empty());
    const fs::path victim = user / "victim.txt";
    for (const fs::path& lock : locks)
    {
        SCOPED_TRACE(lock.filename().string());
        for (const fs::path& l : locks)
            fs::remove(l);
        std::ofstream(victim, std::ios::binary) << "not a lock";
        fs::create_symlink(victim, lock);
        host.messages.clear();
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(path.string()));
        const bool said = std::any_of(
            host.messages.begin(), host.messages.end(),
            [&](const std::string& m)
            {
                return m.find("will not be told that it is open here") != std::string::npos &&
                       m.find(lock.string() + " is a link") != std::string::npos;
            });
        EXPECT_TRUE(said);
        d->OnCloseDocument();
        EXPECT_TRUE(fs::is_symlink(lock));
        EXPECT_EQ(Slurp(victim), "not a lock");
        fs::remove(lock);
    }
}

// An analysed model whose file is cut inside its results module, or spoilt in a module after
// it: either way the model is read in part, says so in one message, in its title and status
// bar and needs Save As. Its results go either way: not whole, or made by an analysis of the
// whole model (saved under a new name beside what was read, they would pass for its results).
TEST_F(File, AModelReadInPartSaysSoAndShowsNoResultsOfAModuleNotReadWhole)
{
    const fs::path path = user / "analysed.xbw";
    {
        auto d = Saved(path);
        ASSERT_TRUE(d->RunAnalysis());
        ASSERT_FALSE(d->m_model.m_vResults.empty());
        ASSERT_TRUE(d->OnSaveDocument(path.string()));
        d->OnCloseDocument();
    }
    const std::string whole = Slurp(path);
    const auto results = whole.find("MODULE 206200");
    ASSERT_NE(results, std::string::npos);
    const auto resultsEnd = whole.find("\nEND\n", results);
    ASSERT_NE(resultsEnd, std::string::npos);
    struct Case
    {
        const char* what;
        std::string text;
        const char* told; // in the one message, after where reading stopped
    };
    const Case cases[] = {
        // What happened said first.
        {"cut inside the results module", whole.substr(0, (results + resultsEnd) / 2),
         "Error reading data - Module end: the file ends inside the module \"Xeb Results\" (it "
         "was cut short)\nReading stopped at the module \"Xeb Results\"; these modules were not "
         "read: \"Xeb Results\". The model holds only the modules before it. The results in the "
         "file are not whole, and the model holds no results: analyse it again. Xeb Results: "},
        {"a module it cannot read after the results",
         whole.substr(0, resultsEnd + 5) + "MODULE 999999 1 0 1 \"Bogus\"\n1 ;\nEND\n" +
             whole.substr(resultsEnd + 5),
         "Reading stopped at the module \"Bogus\"; these modules were not read: \"Bogus\", "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path cut = user / "cut.xbw";
        {
            std::ofstream(cut, std::ios::binary) << c.text;
        }
        host.calls.clear();
        host.statuses.clear();
        host.messages.clear();
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(cut.string()));
        EXPECT_TRUE(d->ReadInPart());
        EXPECT_TRUE(d->m_model.m_vResults.empty());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(c.told), std::string::npos) << host.messages[0];
        EXPECT_EQ(host.messages[0].find("read whole"), std::string::npos) << host.messages[0];
        EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "title cut.xbw (read in part)"),
                  host.calls.end());
        ASSERT_EQ(host.statuses.size(), 1u);
        EXPECT_EQ(host.statuses[0].rfind("cut.xbw was read only in part", 0), 0u);
        EXPECT_TRUE(d->NeedsSaveAs());
        EXPECT_FALSE(d->Save());
        // Saved whole under a new name, it is a whole model again.
        ASSERT_TRUE(d->OnFileSaveAs((user / "whole.xbw").string()));
        EXPECT_FALSE(d->ReadInPart());
        d->OnCloseDocument();
    }
    // The file read whole is no file read in part.
    auto d = Another();
    ASSERT_TRUE(d->OnOpenDocument(path.string()));
    EXPECT_FALSE(d->ReadInPart());
    EXPECT_FALSE(d->m_model.m_vResults.empty());
}

// Save As of a model read in part: it proposes a free name beside the file, and onto the
// file it came from, by any spelling of it, it asks which modules would be lost (No when
// nobody answers); onto another existing file it asks whether to replace it; a new name
// asks nothing. A Yes lets the save through.
TEST_F(File, SaveAsOfAModelReadInPartProposesAnotherNameAndAsksBeforeItsFile)
{
    const fs::path path = user / "F.xbw";
    Saved(path)->OnCloseDocument();
    const std::string whole = Slurp(path);
    // The soil module's end lost: reading stops there.
    const auto soil = whole.find("MODULE 206100");
    ASSERT_NE(soil, std::string::npos);
    const auto soilEnd = whole.find("\nEND\n", soil);
    ASSERT_NE(soilEnd, std::string::npos);
    const std::string cutText = whole.substr(0, soilEnd) + whole.substr(soilEnd + 4);
    {
        std::ofstream(path, std::ios::binary) << cutText;
    }
    std::ofstream(user / "F (2).xbw") << "taken";
    fs::create_symlink(path, user / "soft.xbw");
    fs::create_hard_link(path, user / "hard.xbw");
    fs::copy_file(path, user / "other.xbw");

    auto d = Another();
    ASSERT_TRUE(d->OnOpenDocument(path.string()));
    ASSERT_TRUE(d->ReadInPart());
    // The module that failed (its record is in the model), then every module after it.
    const std::vector<std::string> lost = d->UnreadModules();
    ASSERT_GE(lost.size(), 2u);
    EXPECT_EQ(lost.front(), "Soil Data (read in part: the model holds its first record)");
    EXPECT_NE(std::find(lost.begin(), lost.end(), "Applied Loads and Soil Displacements"),
              lost.end());
    EXPECT_EQ(d->SaveAsProposedPath(), (user / "F (3).xbw").string());

    const fs::path here = fs::current_path();
    fs::current_path(user);
    const struct
    {
        std::string target;
        const char* asks; // "" none
    } cases[] = {
        {path.string(), " is the file this model was read from, only in part.\nNot read "
                        "whole from it: Soil Data (read in part: the model holds its first "
                        "record), "},
        {(user / "soft.xbw").string(), "read from, only in part"},
        {(user / "hard.xbw").string(), "read from, only in part"},
        {"./F.xbw", "read from, only in part"},
        {(user / "." / "F.xbw").string(), "read from, only in part"},
        {(user / ".." / "user" / "F.xbw").string(), "read from, only in part"},
        {(user / "other.xbw").string(), " already exists.\nReplace it with this model?"},
        {(user / "new.xbw").string(), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        const std::string q = d->SaveAsQuestion(c.target);
        if (!*c.asks)
        {
            EXPECT_EQ(q, "");
            continue;
        }
        EXPECT_EQ(q.rfind(c.target, 0), 0u) << q;
        EXPECT_NE(q.find(c.asks), std::string::npos) << q;
        host.messages.clear();
        host.defaults.clear();
        host.answers = {Xeb::MessageAnswer::No};
        EXPECT_FALSE(d->ConfirmSaveAsTarget(c.target));
        ASSERT_EQ(host.defaults.size(), 1u);
        EXPECT_EQ(host.defaults[0], Xeb::MessageAnswer::No) << "No on Enter";
    }
    fs::current_path(here);
    EXPECT_EQ(Slurp(path), cutText);
    EXPECT_TRUE(d->ConfirmSaveAsTarget((user / "new.xbw").string()));
    {
        // A file that stopped before hundreds of modules names 20 of them and a count.
        std::string many = cutText;
        for (int i = 0; i < 300; ++i)
            many += "MODULE 206070 2 0 0 \"Block " + std::to_string(i) + "\"\nEND\n";
        const fs::path manyPath = user / "many.xbw";
        std::ofstream(manyPath, std::ios::binary) << many;
        auto m = Another();
        ASSERT_TRUE(m->OnOpenDocument(manyPath.string()));
        const std::string q = m->SaveAsQuestion(manyPath.string());
        EXPECT_NE(q.find(" more.\nSaving over the file"), std::string::npos) << q;
        EXPECT_LT(q.size(), 2000u);
        m->OnCloseDocument();
    }

    // Yes: the user chose to replace the file with the part read.
    host.answers = {Xeb::MessageAnswer::Yes};
    ASSERT_TRUE(d->ConfirmSaveAsTarget(path.string()));
    ASSERT_TRUE(d->OnFileSaveAs(path.string()));
    EXPECT_FALSE(d->ReadInPart());
    EXPECT_TRUE(d->UnreadModules().empty());
    EXPECT_EQ(d->SaveAsProposedPath(), path.string());
    EXPECT_NE(d->SaveAsQuestion(path.string()).find(" already exists."), std::string::npos);
    d->OnCloseDocument();

    // Nobody to answer (automation, the batch tool): never replaced this way.
    ctx.runMode = Xeb::RunAutomation;
    auto quiet = Another();
    ASSERT_TRUE(quiet->OnOpenDocument(path.string()));
    EXPECT_FALSE(quiet->ConfirmSaveAsTarget((user / "other.xbw").string()));
    quiet->OnCloseDocument();
}

// Save As onto the file of another open model (by any name of it), or onto a working copy or
// backup, is refused as the exports refuse it, in their words, before any question is asked;
// the file stays as it was and the document keeps its name. The save itself refuses such a
// target whoever calls it (automation's Save As too, with the reason). The document's own
// file, by any name, asks as ever, and so does the other model's file once it is closed.
TEST_F(File, SaveAsOntoTheFileOfAnotherOpenModelIsRefusedAsTheExportsRefuseIt)
{
    const fs::path mine = user / "mine.xbw";
    const fs::path theirs = user / "theirs.xbw";
    Saved(mine)->OnCloseDocument();
    Saved(theirs)->OnCloseDocument();
    fs::create_symlink(theirs, user / "link.xbw");
    fs::create_hard_link(theirs, user / "hard.xbw");
    auto other = Another();
    ASSERT_TRUE(other->OnOpenDocument(theirs.string()));
    ASSERT_TRUE(other->WriteBackup());
    auto d = Another();
    ASSERT_TRUE(d->OnOpenDocument(mine.string()));
    d->m_model.Titles().SetInitials("XY");
    d->SetModifiedFlag(true);
    const std::string theirBytes = Slurp(theirs), backupBytes = Slurp(other->m_sBackupPath);

    const fs::path here = fs::current_path();
    fs::current_path(user);
    for (const std::string& target :
         {theirs.string(), std::string("./theirs.xbw"), (user / "link.xbw").string(),
          (user / "hard.xbw").string(), other->m_sWorkingCopyPath, other->m_sBackupPath,
          d->m_sWorkingCopyPath})
    {
        SCOPED_TRACE(target);
        host.messages.clear();
        host.answers = {Xeb::MessageAnswer::Yes}; // a question would be answered Yes
        EXPECT_FALSE(d->ConfirmSaveAsTarget(target));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], Xeb::OpenDocumentFileRefusal(target));
        EXPECT_FALSE(d->OnFileSaveAs(target));
        EXPECT_TRUE(Slurp(theirs) == theirBytes);
        EXPECT_TRUE(Slurp(other->m_sBackupPath) == backupBytes);
        EXPECT_EQ(d->GetPathName(), mine.string());
        EXPECT_EQ(d->GetTitle(), "mine.xbw");
        EXPECT_TRUE(d->IsModified());
    }
    fs::current_path(here);

    // Nobody to see a message box: the refusal is logged, in the same words.
    ctx.runMode = Xeb::RunAutomation;
    ctx.automation = true;
    auto quiet = Another();
    ASSERT_TRUE(quiet->OnOpenDocument(mine.string()));
    host.messages.clear();
    EXPECT_FALSE(quiet->ConfirmSaveAsTarget(theirs.string()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], Xeb::OpenDocumentFileRefusal(theirs.string()));
    host.messages.clear();
    EXPECT_FALSE(quiet->OnSaveDocument(theirs.string()));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), theirs.string() + ": it is the file of an open model, or "
                                                      "the working copy or backup of one; choose "
                                                      "another file");
    EXPECT_TRUE(Slurp(theirs) == theirBytes);
    quiet->OnCloseDocument();
    ctx.runMode = Xeb::RunInteractive;
    ctx.automation = false;

    // Its own file asks; the other file, once closed, asks as any other file.
    host.answers = {Xeb::MessageAnswer::No};
    EXPECT_FALSE(d->ConfirmSaveAsTarget(mine.string()));
    other->OnCloseDocument();
    host.messages.clear();
    host.answers = {Xeb::MessageAnswer::Yes};
    EXPECT_TRUE(d->ConfirmSaveAsTarget(theirs.string()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(" already exists.\nReplace it with this model?"),
              std::string::npos);
    EXPECT_TRUE(d->OnFileSaveAs(theirs.string()));
    EXPECT_NE(Slurp(theirs).find("XY"), std::string::npos);
    d->OnCloseDocument();
}

// The same in JSON, where the file stays valid JSON when it stops short: an analysed model
// whose last increment lost node results, or whose second increment was dropped, opens whole
// without any of its results (they are not whole) and says so; one whose titles lack a member
// opens whole, the member named, its results set aside (made from other input).
TEST_F(File, AJsonModelWithCutResultsOpensWholeWithoutThem)
{
    const fs::path path = user / "analysed.json";
    {
        auto d = Saved(path);
        ASSERT_TRUE(d->RunAnalysis());
        ASSERT_GE(d->m_model.m_vResults.size(), 2u);
        ASSERT_TRUE(d->OnSaveDocument(path.string()));
        d->OnCloseDocument();
    }
    rapidjson::Document whole;
    whole.Parse(Slurp(path).c_str());
    ASSERT_FALSE(whole.HasParseError());
    struct Case
    {
        const char* what;
        std::function<void(rapidjson::Value& modules)> cut;
        bool notWhole; // the results were dropped as not whole (not set aside)
        const char* told;
    };
    const Case cases[] = {
        {"node results lost from the last increment",
         [](rapidjson::Value& m)
         {
             auto& nodes = m["XebResults"][m["XebResults"].Size() - 1]["NodeResults"];
             nodes.Erase(nodes.Begin() + 1, nodes.End());
         },
         true, "the results in the file are not whole"},
        {"an increment lost",
         [](rapidjson::Value& m) { m["XebResults"].Erase(m["XebResults"].Begin() + 1); }, true,
         "the results in the file are not whole"},
        // A member left out of the input: the results, whole, were made from other input.
        {"the titles without the program's version",
         [](rapidjson::Value& m) { m["Titles"][0].RemoveMember("ProgramVersion"); }, false,
         "ProgramVersion: missing; the field keeps its default \"20.0.0\"\nWarning reading data - "
         "the "
         "model differs from the input its results were made from (above): its results were "
         "set aside"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        doc.CopyFrom(whole, doc.GetAllocator());
        c.cut(doc["XebDataFile"][0]);
        const fs::path cut = user / "cut.json";
        {
            std::ofstream(cut, std::ios::binary) << ModuleTest::JsonText(doc);
        }
        host.messages.clear();
        auto d = Another();
        ASSERT_TRUE(d->OnOpenDocument(cut.string()));
        EXPECT_FALSE(d->ReadInPart());
        EXPECT_FALSE(d->NeedsSaveAs());
        EXPECT_EQ(d->ResultsDropped(), c.notWhole);
        EXPECT_TRUE(d->m_model.m_vResults.empty());
        EXPECT_FALSE(d->m_model.m_vNodes.empty());
        std::string all;
        for (const std::string& m : host.messages)
            all += m + "\n";
        EXPECT_NE(all.find(c.told), std::string::npos) << all;
        EXPECT_EQ(all.find("Skipping Titles"), std::string::npos) << all;
        d->OnCloseDocument();
    }
    auto d = Another();
    ASSERT_TRUE(d->OnOpenDocument(path.string()));
    EXPECT_FALSE(d->ReadInPart());
    EXPECT_FALSE(d->ResultsDropped());
    EXPECT_FALSE(d->m_model.m_vResults.empty());
}

TEST_F(File, AnXbtFileReadsLikeAnXbwFile)
{
    Saved(user / "old.xbw")->OnCloseDocument();
    fs::copy_file(user / "old.xbw", user / "old.xbt");
    host.calls.clear();
    ctx.runMode = Xeb::RunAutomation;
    auto d = Another();
    ASSERT_TRUE(d->OnOpenDocument((user / "old.xbt").string()));
    EXPECT_EQ(d->m_model.m_vPileLevels.size(), 2u);
    EXPECT_EQ(d->m_sWorkingCopyPath, (ctx.workingFolder / "old_M.xbt").string());
    EXPECT_EQ(host.Calls("event"),
              (std::vector<std::string>{"event file::open", "event file::open::xbt",
                                        "event feature::COM"}));
}

} // namespace

namespace
{

TEST_F(File, SendToSavesAModifiedDocumentFirst)
{
    auto d = Saved(user / "send.xbw");
    EXPECT_TRUE(d->OnFileSendTo());
    EXPECT_TRUE(host.Calls("show: Save file").empty());
    d->SetModifiedFlag(true);
    host.answers = {Xeb::MessageAnswer::Cancel};
    EXPECT_FALSE(d->OnFileSendTo());
    EXPECT_TRUE(d->IsModified());
    EXPECT_TRUE(d->OnFileSendTo());
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(host.Calls("show: Save file before sending?").size(), 2u);
}

} // namespace

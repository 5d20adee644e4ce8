// The one analysis entry point as the document uses it: data checks first, a pushover
// request runs a pushover, and the outcome says which increments or points failed.
#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "engine/PileSolver.h"
#include "engine/checks/DataChecks.h"
#include "tests/document/DocFixture.h"
#include "tests/document/modules/ModuleTestModel.h"
#include "tests/engine/RefusedPiles.h"

#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using namespace Vexal::Data;

fs::path ExampleFile(const char* name)
{
    return fs::path(XEB_SOURCE_DIR) / "examples" / name;
}

struct Entry : DocFixture
{
    // The bundled sand example, open in the document.
    void OpenSand()
    {
        const fs::path copy = tmp.path / "sand.xbw";
        fs::copy_file(ExampleFile("bored-concrete-sand.xbw"), copy,
                      fs::copy_options::overwrite_existing);
        ASSERT_TRUE(doc->OnOpenDocument(copy.string()));
    }
};

TEST_F(Entry, AModelWithADataErrorIsRefusedAndNothingRuns)
{
    OpenSand();
    doc->m_model.m_vLoads[0].SetForce(std::nan(""));
    int passes = 0;
    doc->m_analysisPass = [&](XebData&) { ++passes; };
    const auto outcome = doc->Analyse();
    EXPECT_TRUE(outcome.refused);
    EXPECT_FALSE(outcome.Sound());
    EXPECT_EQ(passes, 0);
    ASSERT_FALSE(outcome.Problems().empty());
    EXPECT_NE(outcome.Problems().front().find("Load 1: the horizontal force is nan"),
              std::string::npos);
}

// A section read from a file holds more bundles of bars than any typed or generated section
// may (a file may give any count): the checks before the analysis name the section and
// nothing runs. At the bound the section passes. The bars may come as bar groups or as a
// bare list of bars (at least one bundle per four bars).
TEST_F(Entry, ASectionFromAFileWithMoreBundlesThanASectionHoldsIsRefused)
{
    const struct
    {
        const char* what;
        int bundles;      // in one bar group of the section's component
        std::size_t bars; // in its list of single bars
        bool refused;
    } cases[] = {
        {"100,000 bundles in a group", 100000, 0, true},
        {"20,000 bundles in a group", 20000, 0, false},
        {"400,000 single bars", 0, 400000, true},
        {"80,000 single bars", 0, 80000, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenSand();
        {
            RuzPileSect& section = doc->m_model.m_vSections.at(0);
            CSecComp comp(CSecGeom::Circle(1.2), Design::MatConcrete, -1);
            CRebar general;
            if (c.bundles > 0)
                general.AddGroup(CBarGroup(0.02, c.bundles, 1, -1, 'G', CBarGroup::DefCircle));
            comp.SetGeneralRebar(general);
            comp.SetBars(std::vector<CBar>(c.bars, CBar{{0.1, 0.2}, 0.02, -1}));
            section.AddComponent(comp);
        }
        const fs::path file = tmp.path / "many bundles.xbw";
        ASSERT_TRUE(doc->OnSaveDocument(file.string()));
        doc->OnCloseDocument();

        auto read = Another();
        ASSERT_TRUE(read->OnOpenDocument(file.string()));
        const XebData& m = read->m_model;
        ASSERT_EQ(m.m_vSections.size(), 1u);
        ASSERT_EQ(m.m_vSections[0].NumComponents(), 1);
        EXPECT_EQ(Vexal::Engine::SectionBundles(m.m_vSections[0]),
                  c.bundles > 0 ? c.bundles : static_cast<long long>(c.bars / 4));
        int passes = 0;
        read->m_analysisPass = [&](XebData&) { ++passes; };
        const auto outcome = read->Analyse();
        EXPECT_EQ(outcome.refused, c.refused);
        std::string named;
        for (const std::string& p : outcome.Problems())
            if (p.find("bundles; a section holds at most 20000") != std::string::npos) named = p;
        if (c.refused)
        {
            EXPECT_EQ(passes, 0);
            EXPECT_TRUE(read->m_model.m_vResults.empty());
            EXPECT_NE(named.find("Section 1 (\"Section 1\")"), std::string::npos) << named;
            EXPECT_NE(named.find(std::to_string(c.bundles > 0 ? c.bundles : c.bars / 4)),
                      std::string::npos)
                << named;
        }
        else
        {
            EXPECT_TRUE(named.empty()) << named;
            EXPECT_GE(passes, 1);
        }
        read->OnCloseDocument();
        doc = Another();
    }
}

TEST_F(Entry, APushoverRequestRunsAPushoverAndNamesThePointsThatFailed)
{
    OpenSand();
    XebData& m = doc->m_model;
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nPushoverCurveType = 1;
    m.m_General.m_dInitialLoad1 = 1000.0;
    m.m_General.m_dInitialLoad2 = 2000.0;
    m.m_General.m_dPushoverTolerance = 1e-6;
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.01, 1, 1);
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.02, 1, 1);
    // Every trial gives the same displacement: no point can be bracketed.
    int passes = 0;
    doc->m_analysisPass = [&](XebData& model)
    {
        ++passes;
        RuzXebResult r;
        r.m_vNodeResults.resize(model.m_vNodes.size());
        model.m_vResults.push_back(r);
    };
    const auto outcome = doc->Analyse();
    ASSERT_FALSE(outcome.refused) << outcome.Problems().front();
    EXPECT_TRUE(outcome.pushover);
    EXPECT_GE(passes, 2) << "a pushover runs trials, not one standard run";
    EXPECT_FALSE(outcome.Sound());
    ASSERT_EQ(outcome.pushoverFailures.size(), 2u);
    EXPECT_NE(outcome.pushoverFailures[0].find("Pushover point 1 not solved"), std::string::npos);
    EXPECT_NE(outcome.pushoverFailures[1].find("Pushover point 2 not solved"), std::string::npos);
}

TEST_F(Entry, AnUnconvergedIncrementMakesTheOutcomeUnsound)
{
    OpenSand();
    doc->m_model.m_vLoads[0].SetForce(100.0 * doc->m_model.m_vLoads[0].GetForce());
    const auto outcome = doc->Analyse();
    ASSERT_FALSE(outcome.refused);
    ASSERT_FALSE(outcome.increments.empty());
    EXPECT_FALSE(outcome.Sound());
    EXPECT_EQ(outcome.increments.back().termination, 4);
    EXPECT_TRUE(outcome.increments.front().Converged());
    // The increments between the first and the last reach the iteration limit: kept, but
    // named as not converged; the last ends the run.
    const auto problems = outcome.Problems();
    ASSERT_EQ(problems.size(), outcome.increments.size() - 1);
    for (std::size_t k = 0; k + 1 < problems.size(); ++k)
        EXPECT_EQ(problems[k].rfind("Increment " + std::to_string(k + 2) +
                                        ": not converged at the iteration limit (300 iterations",
                                    0),
                  0u)
            << problems[k];
    EXPECT_EQ(problems.back().rfind("Increment " + std::to_string(outcome.increments.size()), 0),
              0u);
}

TEST_F(Entry, AFileReadInPartIsNeitherAnalysedNorSaved)
{
    // The sand example cut inside its loads module, and the example in JSON with a pile
    // section whose outline cannot be read (the other modules are read).
    const std::string whole = Slurp(ExampleFile("bored-concrete-sand.xbw"));
    std::size_t cut = 0;
    for (int line = 0; line < 30; ++line)
        cut = whole.find('\n', cut) + 1;
    std::string json;
    {
        XebData model;
        ASSERT_TRUE(ReadXebData(whole, false, model).ok);
        json = ModuleTest::WriteToText(model, true);
    }
    {
        // The first section's own object replaced by one whose outline cannot be read.
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        rapidjson::Value& section = doc["XebDataFile"][0]["PileSectionData"][0]["Section"];
        rapidjson::Document broken(&doc.GetAllocator());
        broken.Parse("{\"SecComponents\": [{\"SecOutline\": \"RECT banana\"}]}");
        section.CopyFrom(broken, doc.GetAllocator());
        json = ModuleTest::JsonText(doc);
    }
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"part.xbw", whole.substr(0, cut)},
          std::pair<std::string, std::string>{"part.json", json}})
    {
        const fs::path part = tmp.path / name;
        std::ofstream(part, std::ios::binary) << text;
        std::ostringstream log;
        const auto r = Xeb::AnalyseFileWithoutWindow(part.string(), log);
        EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::FileProblem) << name << ": " << log.str();
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(fs::exists(Xeb::AnalysedFilePath(part.string()))) << name;
        EXPECT_NE(log.str().find("only in part"), std::string::npos) << log.str();
    }
}

// A run without the data checks (the batch regression test's) that meets a value the
// engine cannot take names it in the model's units, with their labels, in every unit
// profile; the lines keep their text through a save and reopening in both forms.
TEST_F(Entry, AnUncheckedRunNamesARefusedValueInTheUsersUnitsThroughSaveAndReopen)
{
    using namespace Vexal;
    struct Profile
    {
        const char* name;
        const char* force;
        const char* length;
        const char* perLength;
        const char* rotational;
    };
    const Profile profiles[] = {
        {"SI", "N", "m", "N/m", "N.m/rad"},
        {"default", "kN", "m", "kN/m", "kN.m/rad"},
        {"US", "kip", "ft", "kip/ft", "kip.ft/rad"},
        {"mixed", "kN", "m", "N/mm", "MN.m/rad"},
    };
    // Stored: -5e6 N/m and -2e5 N m/rad.
    constexpr double lateral = -5e6, rotational = -2e5;
    // The figure after `field + " is "` in a line (six significant figures), and the text
    // after it.
    auto figure = [](const std::string& line, const std::string& field, std::string& rest)
    {
        const std::string lead = field + " is ";
        const auto at = line.find(lead);
        if (at == std::string::npos) return std::nan("");
        const char* begin = line.data() + at + lead.size();
        double v = 0;
        const auto r = std::from_chars(begin, line.data() + line.size(), v);
        rest.assign(r.ptr, line.data() + line.size());
        return v;
    };
    for (const Profile& p : profiles)
        for (const char* form : {"xbw", "json"})
        {
            SCOPED_TRACE(std::string(p.name) + ", " + form);
            doc = Another();
            OpenSand();
            XebData& m = doc->m_model;
            CUnit units = m.Units();
            ASSERT_TRUE(units.SetUnitString(DIM_FORCE, p.force));
            ASSERT_TRUE(units.SetUnitString(DIM_LENGTH, p.length));
            ASSERT_TRUE(units.SetUnitString(DIM_FORCE_PER_LENGTH, p.perLength));
            ASSERT_TRUE(units.SetUnitString(DIM_ROTATIONAL_STIFFNESS, p.rotational));
            m.ChangeUnits(units);
            RuzPointData r;
            r.m_nNode = 1;
            r.SetLateralStiffness(lateral);
            r.SetRotationalStiffness(rotational);
            m.m_vRestraints.push_back(r);

            ASSERT_TRUE(doc->RunAnalysis());
            ASSERT_EQ(m.m_vResults.size(), 1u);
            EXPECT_EQ(m.m_vResults[0].m_nTermination.Value(), ToStored(Termination::DataError));
            const std::vector<std::string> lines = m.m_vResults[0].m_vMessages;
            const auto line = [&](const std::string& field)
            {
                for (const std::string& l : lines)
                    if (l.find(field + " is ") != std::string::npos) return l;
                return std::string();
            };
            const std::string n = std::to_string(m.m_vRestraints.size());
            std::string rest;
            const double shownLateral = figure(line("Restraint " + n + ": the lateral stiffness"),
                                               "the lateral stiffness", rest);
            EXPECT_NEAR(shownLateral, lateral * units.Factor(DIM_FORCE_PER_LENGTH),
                        1e-5 * std::fabs(lateral * units.Factor(DIM_FORCE_PER_LENGTH)));
            EXPECT_EQ(rest, " " + units.Label(DIM_FORCE_PER_LENGTH, false));
            const double shownRotational =
                figure(line("Restraint " + n + ": the rotational stiffness"),
                       "the rotational stiffness", rest);
            EXPECT_NEAR(shownRotational, rotational * units.Factor(DIM_ROTATIONAL_STIFFNESS),
                        1e-5 * std::fabs(rotational * units.Factor(DIM_ROTATIONAL_STIFFNESS)));
            EXPECT_EQ(rest, " " + units.Label(DIM_ROTATIONAL_STIFFNESS, false));

            const fs::path saved = tmp.path / (std::string("refused.") + form);
            ASSERT_TRUE(doc->OnSaveDocument(saved.string())) << err.str();
            doc->OnCloseDocument();
            doc = Another();
            ASSERT_TRUE(doc->OnOpenDocument(saved.string())) << err.str();
            EXPECT_TRUE(doc->m_model.Units() == units);
            ASSERT_EQ(doc->m_model.m_vResults.size(), 1u);
            EXPECT_EQ(doc->m_model.m_vResults[0].m_vMessages, lines);
            doc->OnCloseDocument();
        }
}

} // namespace

namespace
{

// The batch tool's file problems, each with its reason in the log.
TEST_F(Entry, FileProblemsOfTheBatchToolSayWhat)
{
    // A file whose modules were all skipped: nothing of a model came from it.
    const fs::path empty = tmp.path / "empty.json";
    std::ofstream(empty) << R"({"XebDataFile":[{}]})";
    std::ostringstream log;
    auto r = Xeb::AnalyseFileWithoutWindow(empty.string(), log);
    EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::FileProblem);
    EXPECT_NE(log.str().find("holds no model"), std::string::npos) << log.str();
    EXPECT_FALSE(fs::exists(Xeb::AnalysedFilePath(empty.string())));

    // An analysed copy the user made read-only is not replaced.
    const fs::path model = tmp.path / "ro.xbw";
    fs::copy_file(ExampleFile("bored-concrete-sand.xbw"), model);
    const fs::path analysed = Xeb::AnalysedFilePath(model.string());
    std::ofstream(analysed) << "kept";
    fs::permissions(analysed,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    log.str("");
    r = Xeb::AnalyseFileWithoutWindow(model.string(), log);
    EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::FileProblem);
    EXPECT_NE(log.str().find(analysed.string() + ": the file is read-only; it was not replaced"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(Slurp(analysed), "kept");
}

// The program's working folder, for one test, a folder of the test's own: the batch tool
// keeps its files there, and the test's documents hold their open locks there too.
struct StateHome
{
    std::string saved;
    bool had = false;
    explicit StateHome(const fs::path& folder)
    {
        if (const char* old = std::getenv("XDG_STATE_HOME"))
        {
            saved = old;
            had = true;
        }
        ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }
    ~StateHome()
    {
        if (had)
            ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;
};

// The analysed copy goes to a name the batch tool makes itself, "<name>_analysed.<ext>":
// whatever stands at that name is replaced, a symbolic link too, and never the file the link
// leads to (the input, another file, an open model's file, nothing). A name that is the file
// of an open model (another name of the run's own input too) is refused with the exports'
// reason and left as it was.
TEST_F(Entry, TheBatchToolReplacesItsOutputNameNeverWhatALinkThereLeadsTo)
{
    const StateHome state(tmp.path / "state");
    ctx.workingFolder = tmp.path / "state" / "xeb" / "work";
    const fs::path model = tmp.path / "m.xbw";
    fs::copy_file(ExampleFile("bored-concrete-sand.xbw"), model);
    const fs::path analysed = Xeb::AnalysedFilePath(model.string());
    const fs::path other = tmp.path / "other.xbw";
    const fs::path open = tmp.path / "open.xbw";
    const fs::path nothing = tmp.path / "nothing.xbw";
    fs::copy_file(ExampleFile("rock-socket.xbw"), open);
    auto owner = Another();
    ASSERT_TRUE(owner->OnOpenDocument(open.string()));
    const std::string input = Slurp(model), openBytes = Slurp(open);

    for (const fs::path& leadsTo : {model, other, open, nothing})
    {
        SCOPED_TRACE("a link to " + leadsTo.filename().string());
        std::ofstream(other) << "someone's file";
        fs::remove(analysed);
        fs::create_symlink(leadsTo, analysed);
        std::ostringstream log;
        const auto r = Xeb::AnalyseFileWithoutWindow(model.string(), log);
        EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::Sound) << log.str();
        EXPECT_FALSE(fs::is_symlink(analysed));
        EXPECT_TRUE(fs::is_regular_file(analysed));
        EXPECT_NE(Slurp(analysed).find("MODULE 206200"), std::string::npos) << "no results";
        EXPECT_TRUE(Slurp(model) == input) << "the input was replaced";
        EXPECT_EQ(Slurp(other), "someone's file");
        EXPECT_TRUE(Slurp(open) == openBytes) << "the open model's file was replaced";
        EXPECT_FALSE(fs::exists(nothing));
    }

    // The name is the file of an open model, or another name (a hard link) of the input.
    auto opened = Another();
    for (const bool hardLink : {false, true})
    {
        SCOPED_TRACE(hardLink ? "a hard link of the input" : "an open model's file");
        fs::remove(analysed);
        if (hardLink)
            fs::create_hard_link(model, analysed);
        else
        {
            fs::copy_file(open, analysed);
            ASSERT_TRUE(opened->OnOpenDocument(analysed.string()));
        }
        const std::string kept = Slurp(analysed);
        std::ostringstream log;
        const auto r = Xeb::AnalyseFileWithoutWindow(model.string(), log);
        EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::FileProblem);
        EXPECT_NE(log.str().find(analysed.string() + ": it is the file of an open model, or the "
                                                     "working copy or backup of one; choose "
                                                     "another file"),
                  std::string::npos)
            << log.str();
        EXPECT_TRUE(Slurp(analysed) == kept);
        EXPECT_TRUE(Slurp(model) == input);
        EXPECT_EQ(hardLink, fs::equivalent(analysed, model));
        opened->OnCloseDocument();
    }
    owner->OnCloseDocument();
}

// Model names up to the longest a folder takes are analysed: the working copy's and the
// locks' names are shortened to fit. A name whose analysed copy cannot be named says so.
TEST_F(Entry, LongModelNamesAreAnalysedOrTheReasonIsGiven)
{
    const fs::path longest = tmp.path / (std::string(234, 'p') + ".xbw"); // 238 bytes
    fs::copy_file(ExampleFile("bored-concrete-sand.xbw"), longest);
    std::ostringstream log;
    auto r = Xeb::AnalyseFileWithoutWindow(longest.string(), log);
    EXPECT_NE(r.status, Xeb::AnalyseFileStatus::FileProblem) << log.str();
    EXPECT_TRUE(fs::exists(Xeb::AnalysedFilePath(longest.string())));

    const fs::path tooLong = tmp.path / (std::string(250, 'q') + ".xbw"); // its copy: 263
    fs::copy_file(ExampleFile("bored-concrete-sand.xbw"), tooLong);
    log.str("");
    r = Xeb::AnalyseFileWithoutWindow(tooLong.string(), log);
    EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::FileProblem);
    EXPECT_NE(log.str().find("File name too long"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("Permission denied"), std::string::npos) << log.str();
}

// The desktop asks before it replaces a read-only file, and keeps it when told no.
TEST_F(Entry, TheDesktopAsksBeforeReplacingAReadOnlyFile)
{
    OpenSand();
    const fs::path target = tmp.path / "ro_analysed.xbw";
    std::ofstream(target) << "kept";
    fs::permissions(target, fs::perms::owner_read);
    host.answers = {Xeb::MessageAnswer::No};
    EXPECT_FALSE(doc->OnSaveDocument(target.string()));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("is read-only"), std::string::npos);
    EXPECT_EQ(Slurp(target), "kept");
    host.answers = {Xeb::MessageAnswer::Yes};
    EXPECT_TRUE(doc->OnSaveDocument(target.string()));
    EXPECT_NE(Slurp(target), "kept");
}

// A working folder that cannot be made (here: its parent is a file) is named.
TEST_F(Entry, AWorkingFolderThatCannotBeUsedIsNamed)
{
    std::ofstream(tmp.path / "home") << "not a folder";
    ctx.workingFolder = tmp.path / "home" / ".local" / "state" / "xeb" / "work";
    auto other = Another();
    const fs::path copy = tmp.path / "sand.xbw";
    fs::copy_file(ExampleFile("bored-concrete-sand.xbw"), copy);
    EXPECT_FALSE(other->OnOpenDocument(copy.string()));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("The working folder " + ctx.workingFolder.string() +
                                        " cannot be used"),
              std::string::npos)
        << host.messages.back();
}

// A model beyond what the machine can hold is refused before it runs, with the estimate
// and the limit named; nothing runs and nothing changes.
TEST_F(Entry, AnAnalysisBeyondTheMachinesCapacityIsRefused)
{
    OpenSand();
    doc->m_model.m_General.m_nIncrements = 1000;
    int passes = 0;
    Vexal::Engine::AnalysisOptions options;
    options.pass = [&](XebData&) { ++passes; };
    options.capacity = Vexal::Engine::AnalysisCapacity{1024.0 * 1024.0, 1e6};
    const auto outcome = Vexal::Engine::AnalyseModelChecked(doc->m_model, options);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(passes, 0);
    const auto problems = outcome.Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("more on this machine"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("1.0 MB"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("node iterations"), std::string::npos) << problems[1];
    EXPECT_NE(problems[1].find("the limit is 1000000"), std::string::npos) << problems[1];
    // The desktop, having asked, runs it anyway.
    options.checkSize = false;
    EXPECT_FALSE(Vexal::Engine::AnalyseModelChecked(doc->m_model, options).refused);
    EXPECT_EQ(passes, 1);
}

// The first line where two files differ, with its number, and the line of each; "" when
// they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int line = 1;; ++line)
    {
        const bool more = static_cast<bool>(std::getline(x, p));
        const bool moreToo = static_cast<bool>(std::getline(y, q));
        if (!more && !moreToo) return {};
        if (more != moreToo || p != q)
            return "line " + std::to_string(line) + ": \"" + (more ? p : "(end)") + "\" for \"" +
                   (moreToo ? q : "(end)") + "\"";
    }
}

// A run refused for precision tries the pile at smaller node counts before it names one:
// the model it gives back is the model it was given, with the refusal as its one result.
// Whole: its file, written before the run and after, is the same but for what the run
// writes, over
// every pile of the engine's table of refusals (nodes by level, by node, specified curves
// and pushover points).
TEST(RefusedRun, GivesItsModelBackWhole)
{
    using Vexal::Engine::SolverKind;
    const SolverKind before = Vexal::Engine::DefaultSolverKind();
    Vexal::Engine::SetDefaultSolverKind(SolverKind::Band);
    auto written = [](XebData& m)
    {
        std::ostringstream out;
        EXPECT_TRUE(WriteXebData(out, m, false).ok);
        return out.str();
    };
    for (const PileTests::RefusedPile& c : PileTests::RefusedPiles())
    {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.nodes) + " nodes");
        XebData m;
        ASSERT_EQ(PileTests::BuildRefusedPile(m, c), "");
        const std::string file = written(m);
        Vexal::Engine::AnalysisOptions options;
        options.check = c.byLevel;
        const Vexal::Engine::AnalysisOutcome outcome =
            Vexal::Engine::AnalyseModelChecked(m, options);
        ASSERT_EQ(outcome.termination, 3) << ::testing::PrintToString(outcome.Problems());
        ASSERT_EQ(m.m_vResults.size(), 1u);
        EXPECT_NE(m.m_vResults[0].m_vMessages.back().find("cannot be solved to sound precision"),
                  std::string::npos);
        // What the run itself writes: its results and the sand coefficients of its set-up.
        m.m_vResults.clear();
        m.m_vApiSandCoeffs.clear();
        EXPECT_EQ(FirstDifference(written(m), file), "");
    }
    Vexal::Engine::SetDefaultSolverKind(before);
}

} // namespace

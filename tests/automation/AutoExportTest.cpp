// The report and curve exports of the automation object, in process: files
// written without a window, refusals with their reason, and nothing of one
// export carried into the next.
#include "AutoFixture.h"
#include "WholeJob.h"
#include "app/automation/AutoMethods.h"
#include "platform/core/NumberText.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace Xeb;
using namespace XebAutoTest;

namespace
{
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The whole job (a 30 m pile, two load increments, analysed) on one object.
class Exports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const ScriptCall& c : WholeJobScript(dir / "job.xbw"))
        {
            std::vector<AutoValue> out;
            ASSERT_TRUE(FindAutoMethod(c.method)->call(object, c.args, out).Succeeded())
                << c.method;
        }
        doc = host.Find(object.Document());
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->Model().m_vResults.size(), 2u);
    }
    TempDir dir;
    CHeadlessAutomationHost host;
    CXebAuto object{host};
    IAutoDocument* doc = nullptr;
};
} // namespace

TEST_F(Exports, TextExportsWriteTheReportAsTextOrHtml)
{
    ASSERT_TRUE(Ok(object.ExportTextOutput(dir / "all.txt")));
    const std::string all = Slurp(dir / "all.txt");
    // Every switch on: the notes and each switched block, then the results (no titles).
    EXPECT_EQ(all.find("Titles"), std::string::npos);
    for (const char* s : {"Notes", "General Data", "Soil Data", "Restraints",
                          "Output for load increment 2", "RESTRAINT FORCES"})
        EXPECT_NE(all.find(s), std::string::npos) << s;
    EXPECT_EQ(all.find('<'), std::string::npos); // plain text, no mark-up

    ASSERT_TRUE(Ok(object.ExportTabularOutput(dir / "results.html")));
    const std::string html = Slurp(dir / "results.html");
    EXPECT_NE(html.find("<h3>Output for load increment 1</h3>"), std::string::npos);
    EXPECT_EQ(html.find("Titles"), std::string::npos);
}

TEST_F(Exports, OutputSelectionWritesOnlyItsFlagsAndNothingLeaksBetweenCalls)
{
    // A full export first: it must not leave its item or switches behind.
    ASSERT_TRUE(Ok(object.ExportTextOutput(dir / "all.txt")));
    ASSERT_TRUE(Ok(
        object.ExportOutputSelection(dir / "general.txt", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)));
    const std::string general = Slurp(dir / "general.txt");
    EXPECT_EQ(LinesOf(general)[0], "General Data");
    EXPECT_EQ(general.find("Output for load increment"), std::string::npos);
    EXPECT_EQ(general.find("Titles"), std::string::npos);

    ASSERT_TRUE(Ok(
        object.ExportOutputSelection(dir / "results.txt", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)));
    const std::string results = Slurp(dir / "results.txt");
    EXPECT_EQ(LinesOf(results)[0], "Output for load increment 1");
    EXPECT_EQ(results.find("General Data"), std::string::npos);

    // Several flags: blocks in the report's order, not the argument order.
    ASSERT_TRUE(
        Ok(object.ExportOutputSelection(dir / "order.txt", 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0)));
    const std::string order = Slurp(dir / "order.txt");
    const auto loads = order.find("Applied Loads and Displacements");
    const auto restraints = order.find("Restraints");
    const auto geometry = order.find("Geometry and Initial state");
    ASSERT_NE(geometry, std::string::npos);
    EXPECT_LT(loads, restraints);
    EXPECT_LT(restraints, geometry);
}

TEST_F(Exports, ABadPathIsRefusedWithItsReasonAndWritesNothing)
{
    const std::string missing = dir / "no such folder/out.txt";
    for (const AutoResult& r :
         {object.ExportTextOutput(missing), object.ExportTabularOutput(missing),
          object.ExportOutputSelection(missing, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
          object.ExportResultCurve(missing, 0, 1), object.ExportPushoverCurve(missing)})
    {
        EXPECT_TRUE(Refused(r));
        EXPECT_NE(r.reason.find("no such folder"), std::string::npos) << r.reason;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
    // A folder in place of the file: refused, the folder untouched.
    std::filesystem::create_directories(dir / "taken.txt");
    EXPECT_TRUE(Refused(object.ExportTextOutput(dir / "taken.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.txt"));
}

// Another client (or the same one) exporting onto the file of an open model, its working
// copy or its backup, under any spelling of its path: every export is refused with its
// reason and the model's files are left as they were. A model open in another instance of
// the program (another process on the same working folder) is known by its locks; no Save As
// of another model replaces them either. The owner saves its model afterwards as ever.
TEST_F(Exports, TheFilesOfAnOpenModelAreNoExportTargetsUnderAnySpelling)
{
    namespace fs = std::filesystem;
    const fs::path model = dir / "job.xbw";
    const fs::path here = model.parent_path();
    // Other names of the model, made before it opens (a new name changes the file's change
    // time, which its owner's Save takes for a change on disk).
    const fs::path modelLink = here / "link to the model.txt";
    fs::create_symlink(model, modelLink);
    const fs::path hardLink = here / "another name of the model.txt";
    fs::create_hard_link(model, hardLink);
    // Another client opens the saved model: it has a working copy, and a backup once written.
    CXebAuto owner{host};
    std::int16_t status = -1;
    ASSERT_TRUE(Ok(owner.Open(dir / "job.xbw", &status)));
    auto* opened = dynamic_cast<CAutoDocument*>(host.Find(owner.Document()));
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->Doc().WriteBackup());
    const fs::path working = opened->Doc().m_sWorkingCopyPath;
    const fs::path backup = opened->Doc().m_sBackupPath;
    ASSERT_TRUE(fs::exists(working));
    ASSERT_TRUE(fs::exists(backup));

    // Another instance of the program has a model of its own open: a process of its own
    // that holds the model until the test lets it go.
    const fs::path elsewhere = here / "elsewhere.xbw";
    fs::copy_file(model, elsewhere);
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t instance = ::fork();
    ASSERT_GE(instance, 0);
    if (instance == 0)
    {
        ::close(ready[0]);
        ::close(done[1]);
        CDocumentFiles files(opened->WorkingFolder());
        std::error_code ec;
        const char held = files.OpenCopy(elsewhere, ec) ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        char end;
        (void)!::read(done[0], &end, 1); // until the test closes its end
        files.Close();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char held = 'n';
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    const fs::path folder = working.parent_path();
    const fs::path link = here / "link to the working copy.txt";
    fs::create_symlink(working, link);
    const fs::path elsewhereLink = here / "another name of the other model.txt";
    fs::create_hard_link(elsewhere, elsewhereLink);
    const std::vector<fs::path> spellings = {
        working,
        backup,
        folder / "." / working.filename(),
        fs::path(folder.string() + "//" + backup.filename().string()),
        folder / ".." / folder.filename() / backup.filename(),
        fs::relative(working),
        link,
        fs::path(working.string() + ".lock"),
        model,
        here / "." / "job.xbw",
        fs::path(here.string() + "//job.xbw"),
        here / ".." / here.filename() / "job.xbw",
        fs::relative(model),
        modelLink,
        hardLink,
        elsewhere,
        fs::relative(elsewhere),
        elsewhereLink,
    };
    std::map<fs::path, std::string> bytes;
    for (const fs::path& file : {model, working, backup, elsewhere})
        bytes[file] = Slurp(file.string());
    for (CXebAuto* client : {&object, &owner})
        for (const fs::path& spelling : spellings)
        {
            SCOPED_TRACE(spelling.string());
            const std::string p = spelling.string();
            for (const AutoResult& r :
                 {client->ExportTextOutput(p), client->ExportTabularOutput(p),
                  client->ExportOutputSelection(p, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
                  client->ExportResultCurve(p, 0, 1), client->ExportPushoverCurve(p),
                  client->ExportPYCurve(p, 0), client->ExportGraphicalOutput(p, 1, 1, 1, 1, 1)})
            {
                EXPECT_TRUE(Refused(r));
                EXPECT_NE(r.reason.find(" is the file of an open model, or the working copy or "
                                        "backup of one; choose another file"),
                          std::string::npos)
                    << r.reason;
            }
            // Nor is it the target of a Save As of another model.
            if (client == &object)
            {
                const AutoResult r = client->SaveAs(p);
                EXPECT_TRUE(Refused(r));
                EXPECT_NE(r.reason.find("the file of an open model, or the working copy or "
                                        "backup of one; choose another file"),
                          std::string::npos)
                    << r.reason;
            }
            for (const auto& [file, kept] : bytes)
                EXPECT_TRUE(Slurp(file.string()) == kept) << file;
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_TRUE(fs::is_symlink(modelLink));
            EXPECT_TRUE(fs::equivalent(hardLink, model));
        }
    // The owner's model is its own to save, nothing changed it on disk.
    EXPECT_TRUE(Ok(owner.Save()));
    // Beside them, an ordinary file is written as ever.
    EXPECT_TRUE(Ok(object.ExportTextOutput(dir / "report.txt")));

    // The other instance closes its model: its file is an export target again.
    ::close(done[1]);
    int exit = -1;
    ASSERT_EQ(::waitpid(instance, &exit, 0), instance);
    EXPECT_TRUE(Ok(object.ExportTextOutput(elsewhere)));
    ::close(ready[0]);
}

TEST_F(Exports, ResultCurveHoldsOnePointPerNodeWithTheMomentBelowAStep)
{
    EXPECT_TRUE(Refused(object.ExportResultCurve(dir / "q3.cur", 3, 1)));
    EXPECT_TRUE(Refused(object.ExportResultCurve(dir / "k0.cur", 0, 0)));
    EXPECT_TRUE(Refused(object.ExportResultCurve(dir / "k3.cur", 0, 3)));
    EXPECT_FALSE(std::filesystem::exists(dir / "q3.cur"));

    ASSERT_TRUE(Ok(object.ExportResultCurve(dir / "moment", 0, 1)));
    const auto lines = LinesOf(Slurp(dir / "moment.cur")); // the extension is added
    ASSERT_GE(lines.size(), 5u + 61u);
    EXPECT_EQ(lines[0], "CURVE,1");
    EXPECT_EQ(lines[2], "X,\"Depth\",2,\"m\"");
    EXPECT_EQ(lines[3], "Y,\"Bending Moment\",112,\"kN.m\"");
    EXPECT_EQ(lines[4], "POINTS,61");
    // The head moment of 10 kN.m: the point at the top node carries the moment below it.
    const auto& r = doc->Model().m_vResults[0].m_vNodeResults[0];
    const float below = static_cast<float>((r.m_dMoment.Value() - r.m_dMomentStep.Value()) * 0.001);
    EXPECT_EQ(lines[5], "0," + Vexal::FileIO::FormatFloat(below));
    EXPECT_EQ(lines.back().substr(0, 4), "-30,");
}

TEST_F(Exports, PushoverCurveFromTheFirstLoadAndItsRefusals)
{
    ASSERT_TRUE(Ok(object.ExportPushoverCurve(dir / "push.cur")));
    const auto lines = LinesOf(Slurp(dir / "push.cur"));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "TITLE,\"Pushover Table\"");
    EXPECT_EQ(lines[4], "POINTS,2");
    EXPECT_EQ(lines[5].substr(0, 3), "50,");
    EXPECT_EQ(lines[6].substr(0, 4), "100,");

    doc->Model().m_General.m_nIncrementType = 1;
    EXPECT_TRUE(Refused(object.ExportPushoverCurve(dir / "push2.cur")));
    doc->Model().m_General.m_nIncrementType = 0;
    doc->Model().m_vLoads.clear();
    EXPECT_TRUE(Refused(object.ExportPushoverCurve(dir / "push3.cur")));
}

TEST_F(Exports, PYCurveOfANodeFromTheCurveListOrTheApiSandFormula)
{
    EXPECT_TRUE(Refused(object.ExportPYCurve(dir / "bad.cur", -1)));
    EXPECT_TRUE(Refused(object.ExportPYCurve(dir / "bad.cur", 61)));
    Vexal::Data::XebData& m = doc->Model();
    m.m_vPYCurves.assign(m.m_vNodes.size(), Vexal::Data::RuzCurve());
    m.m_vPYCurves[0].Point(1).p = 2000.0;
    m.m_vPYCurves[0].Point(1).y = 0.004;
    ASSERT_TRUE(Ok(object.ExportPYCurve(dir / "py0.cur", 0)));
    const auto lines = LinesOf(Slurp(dir / "py0.cur"));
    ASSERT_EQ(lines.size(), 5u + 6u);
    EXPECT_EQ(lines[6], "2,4");
    // p is a force per length: in its own unit, whatever the force unit.
    ASSERT_TRUE(m.Units().SetUnitString(Vexal::DIM_FORCE_PER_LENGTH, "N/m"));
    ASSERT_TRUE(Ok(object.ExportPYCurve(dir / "py1.cur", 0)));
    const auto perLength = LinesOf(Slurp(dir / "py1.cur"));
    ASSERT_EQ(perLength.size(), 5u + 6u);
    EXPECT_EQ(perLength[2], "X,\"Force\",115,\"N/m\"");
    EXPECT_EQ(perLength[6], "2000,4");
}

// A pushover analysis exports the points its report lists: load against displacement.
TEST_F(Exports, PushoverCurveOfAPushoverAnalysisHoldsItsPoints)
{
    Vexal::Data::XebData& m = doc->Model();
    m.m_General.m_nAnalysisType = 1;
    std::vector<double> moments{0.0};
    m.m_vPushoverResults.clear();
    m.m_vPushoverResults.emplace_back(1000.0, 0.001, 0, moments, 0.0);
    m.m_vPushoverResults.emplace_back(3000.0, 0.004, 1, moments, 0.0);
    m.m_vPushoverResults.emplace_back(2000.0, 0.002, 2, moments, 0.0);
    // A point of no target belongs to no curve.
    EXPECT_TRUE(Refused(object.ExportPushoverCurve(dir / "untargeted.cur")));
    m.m_vPushoverData.assign(3, Vexal::Data::RuzXebPushoverData());
    ASSERT_TRUE(Ok(object.ExportPushoverCurve(dir / "points.cur")));
    const auto lines = LinesOf(Slurp(dir / "points.cur"));
    ASSERT_EQ(lines.size(), 5u + 3u);
    EXPECT_EQ(lines[0], "CURVE,1");
    EXPECT_EQ(lines[1], "TITLE,\"Pushover Table\"");
    EXPECT_EQ(lines[4], "POINTS,3");
    EXPECT_EQ(lines[5], "1,1");
    EXPECT_EQ(lines[6], "2,2");
    EXPECT_EQ(lines[7], "3,4");
    m.m_vPushoverResults.clear();
    EXPECT_TRUE(Refused(object.ExportPushoverCurve(dir / "none.cur")));
}

TEST_F(Exports, ReportsTakeTheUsersNumberFormats)
{
    // The head's deflection of the first increment: six significant figures by default,
    // three when the user's preferences say so.
    ASSERT_TRUE(Ok(object.ExportTabularOutput(dir / "default.txt")));
    EXPECT_NE(Slurp(dir / "default.txt").find(" -2.17711 "), std::string::npos);
    host.Context().prefs.reportSignificantFigures = 3;
    ASSERT_TRUE(Ok(object.ExportTabularOutput(dir / "short.txt")));
    const std::string shorter = Slurp(dir / "short.txt");
    EXPECT_NE(shorter.find(" -2.18 "), std::string::npos);
    EXPECT_EQ(shorter.find("-2.17711"), std::string::npos);
}

// The pushover example pushes node 1 to five displacements and node 2 to three, both loaded
// at node 1: two curves, as the chart draws them, each holding its own points only, in the
// user's units.
TEST(PushoverExample, EachSeriesIsACurveOfItsOwn)
{
    TempDir dir;
    CHeadlessAutomationHost host;
    CXebAuto object{host};
    const std::string file = dir / "push.xbw";
    std::filesystem::copy_file(std::string(XEB_SOURCE_DIR) + "/examples/pushover-bored-pile.xbw",
                               file);
    std::int16_t status = 5;
    ASSERT_TRUE(Ok(object.Open(file, &status)));
    ASSERT_TRUE(Ok(object.SetForceUnit("kip")));
    ASSERT_TRUE(Ok(object.SetDisplacementUnit("in")));
    ASSERT_TRUE(Ok(object.SetLengthUnit("ft")));
    ASSERT_TRUE(Ok(object.Analyse()));
    const Vexal::Data::XebData& m = host.Find(object.Document())->Model();
    ASSERT_TRUE(Ok(object.ExportPushoverCurve(dir / "push.cur")));
    const auto lines = LinesOf(Slurp(dir / "push.cur"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "CURVE,2");

    size_t at = 1;
    for (int dispNode : {1, 2})
    {
        SCOPED_TRACE(dispNode);
        // The points of this series, in kip and inches.
        std::vector<std::pair<double, double>> expected;
        for (const auto& r : m.m_vPushoverResults)
            if (m.m_vPushoverData[static_cast<size_t>(r.m_nTarget.Value())].m_nDispNode.Value() ==
                dispNode)
                expected.emplace_back(r.m_dLoad.Value() / 4448.2216152605,
                                      r.m_dDisplacement.Value() / 0.0254);
        ASSERT_FALSE(expected.empty());
        ASSERT_GE(lines.size(), at + 4 + expected.size());
        EXPECT_EQ(lines[at], "TITLE,\"Pushover Table, Displacement Node " +
                                 std::to_string(dispNode) + ", Load Node 1\"");
        EXPECT_EQ(lines[at + 1], "X,\"Force\",1,\"kip\"");
        EXPECT_EQ(lines[at + 2], "Y,\"Displacement\",6,\"in\"");
        EXPECT_EQ(lines[at + 3], "POINTS," + std::to_string(expected.size()));
        at += 4;
        for (size_t i = 0; i < expected.size(); ++i, ++at)
        {
            const auto comma = lines[at].find(',');
            ASSERT_NE(comma, std::string::npos) << lines[at];
            const double x = *Vexal::FileIO::ParseDouble(lines[at].substr(0, comma));
            const double y = *Vexal::FileIO::ParseDouble(lines[at].substr(comma + 1));
            bool found = false;
            for (const auto& [load, disp] : expected)
                found = found || (std::fabs(x - load) <= 1e-5 * std::fabs(load) + 1e-6 &&
                                  std::fabs(y - disp) <= 1e-5 * std::fabs(disp) + 1e-6);
            EXPECT_TRUE(found) << lines[at];
        }
    }
    EXPECT_EQ(at, lines.size());
}

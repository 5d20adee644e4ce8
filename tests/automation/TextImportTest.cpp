// Import of a model from a text file: the layout of the file, units, partial
// factors, refused files that change nothing, CR LF line ends and the locale.

#include "app/automation/TextImport.h"
#include "AutoFixture.h"

#include "model/SoilTypes.h"
#include "platform/core/Dimension.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <fstream>

using namespace Xeb;
using namespace XebAutoTest;
using namespace Vexal;
using namespace Vexal::Data;

namespace
{

// The variable parts of one import file. The defaults make a complete model: one section, three
// nodes on it, one elastic-plastic stratum, three water points, one load, one restraint and one
// surcharge. Each vector holds the tab-separated lines of one table, and Text writes each vector's
// size as that table's count, so a count always matches its lines.
struct FileSpec
{
    // The soil model code, written as the eighth line of the file. The stored model is the code
    // less one: "1" gives m_nSoilModel 0 (elastic-plastic), "2" fills the p-y curve table and "3"
    // gives m_nSoilModel 2 (generated curves). RefusedFilesChangeNothing expects "4" to be
    // refused.
    std::string soilCode = "1";
    // Only the exact text "TRUE" makes Text write the partial factor block. Any other text is
    // still written to the file, and PartialFactorSetsAreFoundInTheLibraryOrAdded expects "true"
    // to leave partial factors off.
    std::string usePartialFactors = "FALSE";
    // Written only when usePartialFactors is "TRUE": a set name followed by its eight factors, in
    // the order the partial factor test lists them.
    std::vector<std::string> partialFactorBlock; // lines 22 to 30
    // Name, width and EI, in metres and kN m2. FillsTheModelInUserUnits reads "3000000" back as
    // 3e9 N m2 and gives the width 1.2 to every node.
    std::vector<std::string> sections = {"P1\t1.2\t3000000"};
    // Level and 1-based section number. A number above the text's own section count, or 0, makes
    // the import refused.
    std::vector<std::string> nodes = {"0\t1", "-5\t1", "-10\t1"};
    // For soil code "1" the test reads this as: top node 1, E 10e6 Pa, unit weight 18e3, friction
    // angle 30, Kq 1.5, Kc 2.5, cohesion 5e3 Pa with a gradient of 1e3 Pa/m, and drained 1.
    std::vector<std::string> soils = {"1\t10000\t18\t2\t30\t1.5\t2.5\t5\t1\t1"};
    // Level, pressure in kPa and unit weight. Only the first point's unit weight (10) reaches the
    // model, on all three points; the 9 and 8 do not appear.
    std::vector<std::string> water = {"0\t0\t10", "-5\t50\t9", "-10\t100\t8"};
    // Node, force in kN, moment in kNm, soil displacement in mm, then load type and load effect. A
    // line with five fields is refused.
    std::vector<std::string> loads = {"1\t100\t20\t3\t2\t2"};
    // Node 3 with a lateral stiffness of 5000 and a rotational stiffness of 600. These come in as
    // 5e6 and 6e5, with the stored level left at 0.0.
    std::vector<std::string> restraints = {"3\t5000\t600"};
    // Level and pressure. "15" is stored as 15e3 Pa.
    std::vector<std::string> surcharges = {"0\t15"};
};

// Builds the whole file text in a fixed order. Twenty header lines come first, then the partial
// factor block framed by blank lines (only for "TRUE"), then "counts" with seven sizes, two blank
// lines, and the seven tables with a "--","--" pair between each two. eol ends every line, the
// last one included. With the defaults the counts are 1, 3, 1, 3, 1, 1, 1.
std::string Text(const FileSpec& f, const char* eol = "\n")
{
    // The header values are checked in FillsTheModelInUserUnits: "J-42" is the job number,
    // "Heading" the calc heading, "0.8" the factor on soil E and "4" the increments. "150" is the
    // maximum iterations, "0.5" mm becomes 0.0005 m, "2" kPa becomes 2000 Pa, and "0.9" and "0.25"
    // are taken as given. The increment type comes out as 0.
    std::vector<std::string> lines = {
        "header", "J-42", "Job title",         "Sub", "Heading", "",    "",    f.soilCode, "0.8",
        "4",      "1",    f.usePartialFactors, "",    "",        "150", "0.5", "2",        "0.9",
        "0.25",   ""};
    // The block is written only for the exact "TRUE", which lets the "true" case check that the
    // importer then reads no block and still finds the counts.
    if (f.usePartialFactors == "TRUE")
    {
        lines.push_back("");
        lines.insert(lines.end(), f.partialFactorBlock.begin(), f.partialFactorBlock.end());
        lines.push_back("");
    }
    // The counts follow the same table order as the loop that writes the tables below. If either
    // order changed, each count would describe the wrong table.
    lines.push_back("counts");
    for (std::size_t n : {f.sections.size(), f.nodes.size(), f.soils.size(), f.water.size(),
                          f.loads.size(), f.restraints.size(), f.surcharges.size()})
        lines.push_back(std::to_string(n));
    // Two blank lines stand between the counts and the first table.
    lines.insert(lines.end(), {"", ""});
    bool first = true;
    for (const auto* table :
         {&f.sections, &f.nodes, &f.soils, &f.water, &f.loads, &f.restraints, &f.surcharges})
    {
        // A separator pair goes between consecutive tables only, never before the first or after
        // the last.
        if (!first) lines.insert(lines.end(), {"--", "--"});
        first = false;
        lines.insert(lines.end(), table->begin(), table->end());
    }
    // Every line is joined with eol, so a "\r\n" text has CR LF on every line.
    std::string text;
    for (const std::string& l : lines)
        text += l + eol;
    return text;
}

// The fixture gives each test auto_, host and Model() from AutoFixture, plus a temporary folder
// for the files it writes.
class Import : public AutoFixture
{
protected:
    // Writes text to one file in the test's folder, overwriting the last one, and imports it into
    // auto_'s document. The result is returned so a test can expect it to be refused.
    AutoResult ImportText(const std::string& text)
    {
        const std::string path = dir / "import.txt";
        // Binary mode writes the bytes unchanged, so CR LF ends stay as given. The temporary
        // stream is destroyed, and so flushed and closed, at the end of this statement, before
        // ImportData reads the file.
        std::ofstream(path, std::ios::binary) << text;
        return auto_.ImportData(path);
    }
    // Saves the model as name in the test's folder, closes it and opens what was saved.
    void SaveCloseAndReopen(const std::string& name)
    {
        // The path is completed in the temporary folder, and the name's extension chooses the
        // saved form (xbw or json).
        const std::string saved = dir / name;
        ASSERT_TRUE(Ok(auto_.SaveAs(saved)));
        ASSERT_TRUE(Ok(auto_.Close()));
        // -1 is not a value a successful Open gives here, so a call that never sets status fails
        // the check below. 0 means the file was read whole.
        std::int16_t status = -1;
        ASSERT_TRUE(Ok(auto_.Open(saved, &status)));
        EXPECT_EQ(status, 0);
    }
    // The folder of the test's files; dir / name gives the path as a std::string.
    TempDir dir;
};

} // namespace

TEST_F(Import, FillsTheModelInUserUnits)
{
    // A stale result increment stands in the model before the import. The import must discard it,
    // as the empty m_vResults below shows.
    Model().m_vResults.emplace_back();
    ASSERT_TRUE(Ok(ImportText(Text(FileSpec{}))));
    const XebData& m = Model();
    // Importing switches the model to input by node.
    EXPECT_TRUE(m.IsInputByNode());
    EXPECT_TRUE(m.m_vResults.empty());
    EXPECT_EQ(m.Titles().JobNumber(), "J-42");
    EXPECT_EQ(m.Titles().CalcHeading(), "Heading");
    EXPECT_EQ(m.m_General.m_nSoilModel, 0);
    EXPECT_EQ(m.m_General.m_dFactorSoilE.Value(), 0.8);
    EXPECT_EQ(m.m_General.m_nIncrements.Value(), 4);
    EXPECT_EQ(m.m_General.m_nIncrementType, 0);
    EXPECT_EQ(m.m_Converge.m_nMaxIterations.Value(), 150);
    // The file's "0.5" is in mm, so the stored value is 0.5 / 1000 = 0.0005 m.
    EXPECT_DOUBLE_EQ(m.m_Converge.m_dDispTolerance.Value(), 0.0005); // mm
    // The file's "2" is in kPa: 2 × 1000 = 2000 Pa.
    EXPECT_DOUBLE_EQ(m.m_Converge.m_dPressureTolerance.Value(), 2000.0);
    EXPECT_EQ(m.m_Converge.m_dDamping.Value(), 0.9);
    EXPECT_EQ(m.m_Converge.m_dMaxIncrementalDisp.Value(), 0.25);
    EXPECT_EQ(m.m_PartialFactor.m_nUse.Value(), 0);

    ASSERT_EQ(m.m_vSections.size(), 1u);
    EXPECT_EQ(m.m_vSections[0].Name(), "P1");
    // 3000000 kN m2 × 1000 = 3e9 N m2.
    EXPECT_DOUBLE_EQ(m.m_vSections[0].GetUserEI(), 3e9); // kN m2
    ASSERT_EQ(m.m_vNodes.size(), 3u);
    // The second node sits at -5, and as a node of section 1 it takes P1's EI and width.
    EXPECT_EQ(m.m_vNodes[1].GetLevel(), -5.0);
    EXPECT_DOUBLE_EQ(m.m_vNodes[1].GetEI(), 3e9);
    EXPECT_DOUBLE_EQ(m.m_vNodes[1].GetWidth(), 1.2);

    ASSERT_EQ(m.m_vSoils.size(), 1u);
    const RuzXebSoil& s = m.m_vSoils[0];
    // Soil code "1" chooses the elastic-plastic table.
    EXPECT_EQ(s.m_nSoilType, ToStored(SoilType::ElasticPlastic));
    EXPECT_EQ(s.m_nTopNode.Value(), 1);
    // 10000 kPa becomes 10e6 Pa, and the unit weight of 18 kN/m3 becomes 18e3 N/m3.
    EXPECT_DOUBLE_EQ(s.m_dE.Value(), 10e6);
    EXPECT_DOUBLE_EQ(s.m_dUnitWeight.Value(), 18e3);
    EXPECT_TRUE(s.m_bCalcKqKc.Value());
    EXPECT_EQ(s.m_dFrictionAngle.Value(), 30.0);
    EXPECT_EQ(s.m_dKq.Value(), 1.5);
    EXPECT_EQ(s.m_dKc.Value(), 2.5);
    EXPECT_DOUBLE_EQ(s.m_dCohesionTop.Value(), 5e3);
    EXPECT_DOUBLE_EQ(s.m_dCohesionGradient.Value(), 1e3);
    EXPECT_EQ(s.m_nDrained.Value(), 1);

    // Three groundwater lines: every point takes the first line's unit weight.
    ASSERT_EQ(m.m_vWater.size(), 3u);
    for (const CRuzWater& w : m.m_vWater)
        EXPECT_DOUBLE_EQ(w.GetUnitWeight(), 10e3);
    // The second point's 50 kPa becomes 50e3 Pa.
    EXPECT_DOUBLE_EQ(m.m_vWater[1].GetPressure(), 50e3);

    ASSERT_EQ(m.m_vLoads.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetForce(), 100e3);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetMoment(), 20e3);
    // A soil displacement of 3 mm is stored as 0.003 m.
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetSoilDisplacement(), 0.003);
    EXPECT_EQ(m.m_vLoads[0].m_nLoadType.Value(), 2);
    EXPECT_EQ(m.m_vLoads[0].m_nLoadEffect.Value(), 2);
    ASSERT_EQ(m.m_vRestraints.size(), 1u);
    // 5000 becomes 5e6 and 600 becomes 6e5, each scaled by 1000.
    EXPECT_DOUBLE_EQ(m.m_vRestraints[0].GetLateralStiffness(), 5e6);
    EXPECT_DOUBLE_EQ(m.m_vRestraints[0].GetRotationalStiffness(), 6e5);
    EXPECT_EQ(m.m_vRestraints[0].GetLevel(), 0.0);
    // The import writes 0.0 here. AddRestraintAtNode leaves NaN in the same slot, as
    // RestraintsAtNodesAreStoredAsPassed expects.
    EXPECT_EQ(m.m_vRestraints[0].m_v3[2], 0.0);
    ASSERT_EQ(m.m_vSurcharges.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_vSurcharges[0].GetPressure(), 15e3);
}

TEST_F(Import, WindowsLineEndsReadTheSame)
{
    // The LF import into auto_'s model is the reference the CR LF import is compared with.
    ASSERT_TRUE(Ok(ImportText(Text(FileSpec{}))));
    // A second host and object give the CR LF import a document of its own, so the two models can
    // be compared.
    CHeadlessAutomationHost host2;
    CXebAuto other(host2);
    ASSERT_TRUE(Ok(other.New("b")));
    const std::string path = dir / "crlf.txt";
    // The UTF-8 byte order mark and CR LF ends together must read as the plain LF text does.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << Text(FileSpec{}, "\r\n");
    ASSERT_TRUE(Ok(other.ImportData(path)));
    // The second model is reached through its own host, by the object's document handle.
    XebData& b = host2.Find(other.Document())->Model();
    EXPECT_EQ(b.Titles().JobNumber(), "J-42");
    EXPECT_EQ(b.m_vSections[0].Name(), "P1");
    // Whole tables are compared, so every field of soils, loads and water must match.
    EXPECT_TRUE(b.m_vSoils == Model().m_vSoils);
    EXPECT_TRUE(b.m_vLoads == Model().m_vLoads);
    EXPECT_TRUE(b.m_vWater == Model().m_vWater);
}

TEST_F(Import, NumbersDoNotDependOnTheLocale)
{
    // A null locale argument queries the setting without changing it. The returned text can be
    // overwritten by the next setlocale call, so it is copied first.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A comma-decimal locale may not be installed. setlocale then returns null, and the import
    // runs in the locale already set.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const AutoResult r = ImportText(Text(FileSpec{}));
    // The locale is restored before any ASSERT can return, so a failure never leaves later tests
    // in the comma locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(Ok(r));
    // A reading that followed LC_NUMERIC in a comma locale would stop at the '.', giving 0 and 1
    // instead of 0.8 and 1.2.
    EXPECT_EQ(Model().m_General.m_dFactorSoilE.Value(), 0.8);
    EXPECT_DOUBLE_EQ(Model().m_vSections[0].GetUserWidth(), 1.2);
    // The skip is reported only after the checks have run, so the numbers are checked in the C
    // locale even without a comma locale.
    if (!comma) GTEST_SKIP() << "no decimal-comma locale installed; checked in the C locale";
}

TEST_F(Import, LeadingNumbersAsTheFileWriterMeansThem)
{
    // Leading blanks are skipped and trailing text is ignored: " 42abc" gives 42.
    EXPECT_EQ(LeadingInt(" 42abc"), 42);
    EXPECT_EQ(LeadingInt("+7"), 7);
    // An integer read stops at the point: "3.9" gives 3, not 4.
    EXPECT_EQ(LeadingInt("3.9"), 3);
    // Text with no leading digits reads as 0, and so does an empty field.
    EXPECT_EQ(LeadingInt("x1"), 0);
    EXPECT_EQ(LeadingInt(""), 0);
    // A double takes an exponent and ignores a trailing unit: "-1.5e3 kN" gives -1500.
    EXPECT_EQ(LeadingDouble("-1.5e3 kN"), -1500.0);
    // Only '.' is a decimal point: "1,5" reads as 1.
    EXPECT_EQ(LeadingDouble("1,5"), 1.0);
    EXPECT_EQ(LeadingDouble("abc"), 0.0);
}

TEST_F(Import, ImportingTwiceAddsSectionsAndReplacesTheRest)
{
    ASSERT_TRUE(Ok(ImportText(Text(FileSpec{}))));
    FileSpec second;
    // The second text brings its own section P2, and its single node names it as section 1 of that
    // text.
    second.sections = {"P2\t0.9\t2000000"};
    second.nodes = {"0\t1"};
    // An empty table gives a count of 0, and the import then leaves the model with no loads.
    second.loads = {};
    ASSERT_TRUE(Ok(ImportText(Text(second))));
    // Sections are appended (P1 then P2), while nodes, soils and loads are replaced by the text's.
    EXPECT_EQ(Model().m_vSections.size(), 2u);
    ASSERT_EQ(Model().m_vNodes.size(), 1u);
    // The node names the section its own text brought, after the model's.
    EXPECT_EQ(Model().m_vNodes[0].GetSection(), 2);
    // The node's width 0.9 comes from P2, the section it names.
    EXPECT_DOUBLE_EQ(Model().m_vNodes[0].GetWidth(), 0.9);
    EXPECT_EQ(Model().m_vSoils.size(), 1u);
    EXPECT_TRUE(Model().m_vLoads.empty());
    // A node may name only a section of its text.
    second.nodes = {"0\t2"};
    EXPECT_TRUE(Refused(ImportText(Text(second))));
    // The refused import added no section: still two.
    EXPECT_EQ(Model().m_vSections.size(), 2u);
}

// One text imported into an open model of other sections and into a new model: the nodes
// name the same sections (the text's, after the open model's own) and the two analyse
// alike. What the text cannot give and the open model keeps is named in the log.
TEST_F(Import, IntoAnOpenModelTheNodesNameTheSectionsTheTextBrought)
{
    // The two sections here become model sections 1 and 2, so the later text's sections land from
    // 3 on.
    FileSpec open; // the model open before: two sections of its own
    open.sections = {"Other\t0.6\t500000", "Thin\t0.3\t20000"};
    // The first node names "Thin", the other two name "Other".
    open.nodes = {"0\t2", "-5\t1", "-10\t1"};
    ASSERT_TRUE(Ok(ImportText(Text(open))));
    // The same text goes into both models, so any difference comes from the sections already open.
    const std::string text = Text(FileSpec{});
    ASSERT_TRUE(Ok(ImportText(text)));

    // A separate host gives the fresh model a document of its own.
    CHeadlessAutomationHost newHost;
    CXebAuto fresh(newHost);
    ASSERT_TRUE(Ok(fresh.New("new")));
    const std::string path = dir / "fresh.txt";
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_TRUE(Ok(fresh.ImportData(path)));

    XebData& a = Model();
    XebData& b = newHost.Find(fresh.Document())->Model();
    ASSERT_EQ(a.m_vSections.size(), 3u);
    EXPECT_EQ(a.m_vSections[0].Name(), "Other");
    ASSERT_EQ(a.m_vNodes.size(), b.m_vNodes.size());
    for (std::size_t i = 0; i < a.m_vNodes.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Each node's section number is offset by the open model's two sections. A node naming 1
        // in the text is stored as 1 in the new model and as 3 in the open one.
        EXPECT_EQ(a.m_vNodes[i].GetSection(), b.m_vNodes[i].GetSection() + 2);
        ASSERT_NE(a.FindSection(a.m_vNodes[i].GetSection()), nullptr);
        // The section values are compared, not the numbers, so both models have the same width and
        // EI at each node.
        EXPECT_TRUE(*a.FindSection(a.m_vNodes[i].GetSection()) ==
                    *b.FindSection(b.m_vNodes[i].GetSection()));
        EXPECT_EQ(a.GetWidthAtNode(static_cast<int>(i)), b.GetWidthAtNode(static_cast<int>(i)));
        EXPECT_EQ(a.GetEIAtNode(static_cast<int>(i)), b.GetEIAtNode(static_cast<int>(i)));
    }
    // Both models are analysed, and their results must match exactly.
    ASSERT_TRUE(Ok(auto_.Analyse()));
    ASSERT_TRUE(Ok(fresh.Analyse()));
    // The two outputs start different, so a getter that wrote nothing would fail the equality
    // below.
    double da = 0, db = 1;
    ASSERT_TRUE(Ok(auto_.GetMaxDeflection(&da)));
    ASSERT_TRUE(Ok(fresh.GetMaxDeflection(&db)));
    EXPECT_EQ(da, db);
    // Every increment's node results must be equal, not only the maximum deflection.
    ASSERT_EQ(a.m_vResults.size(), b.m_vResults.size());
    for (std::size_t k = 0; k < a.m_vResults.size(); ++k)
        EXPECT_TRUE(a.m_vResults[k].m_vNodeResults == b.m_vResults[k].m_vNodeResults) << k;
}

TEST_F(Import, WhatTheTextCannotGiveAndTheModelKeepsIsNamed)
{
    // Reads the messages of the object's document. The dynamic_cast to a reference throws
    // std::bad_cast if the document is not a CAutoDocument.
    auto log = [](CHeadlessAutomationHost& h, const CXebAuto& o)
    { return dynamic_cast<CAutoDocument&>(*h.Find(o.Document())).TakeMessages(""); };
    // Into a new model: the text gives all an analysis reads; nothing to name.
    ASSERT_TRUE(Ok(ImportText(Text(FileSpec{}))));
    // Imported into a model with nothing the text cannot give, the log stays empty.
    EXPECT_EQ(log(host, auto_), "");

    XebData& m = Model();
    // Modification factors, a cyclic load case, pushover data and layered soil are each set so the
    // model holds something the text format cannot carry.
    m.m_vModificationFactors = {CRuzXebModificationFactors(0.0, 0.5),
                                CRuzXebModificationFactors(-5.0, 1.0)};
    m.m_General.SetLoadCase(LoadCase::Cyclic);
    m.m_General.SetAnalysisType(AnalysisType::Pushover);
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.01, 1, 1);
    m.m_General.m_bLayeredSoil = true;
    ASSERT_TRUE(Ok(ImportText(Text(FileSpec{}))));
    // The second import must name each of these in the log.
    const std::string named = log(host, auto_);
    for (const char* what :
         {"cyclic", "2 modification factors", "pushover", "1 pushover target", "layered"})
        EXPECT_NE(named.find(what), std::string::npos) << what << " in: " << named;
    // Kept, as the model had them.
    EXPECT_EQ(m.m_vModificationFactors.size(), 2u);
    // The import leaves these as they were: the cyclic load case stays.
    EXPECT_EQ(m.m_General.GetLoadCase(), LoadCase::Cyclic);
}

TEST_F(Import, SoilModelCodesChooseTheTable)
{
    FileSpec generated;
    // Code "3" chooses the generated-curve table, stored as soil model 2.
    generated.soilCode = "3";
    // Fourteen fields per line. The last field "1" reads as drained 1, while "yes" has no leading
    // digits and reads as 0.
    generated.soils = {"2\t4\t19\t0.01\t5\t1\t0.5\t2000\t35\t100\t0.1\t0.0005\t200\t1",
                       "3\t1\t19\t0.02\t5\t1\t0.5\t2000\t35\t100\t0.1\t0.0005\t200\tyes"};
    ASSERT_TRUE(Ok(ImportText(Text(generated))));
    ASSERT_EQ(Model().m_vSoils.size(), 2u);
    const RuzXebSoil& sand = Model().m_vSoils[0];
    EXPECT_EQ(Model().m_General.m_nSoilModel, 2);
    EXPECT_EQ(sand.m_nSoilType, ToStored(SoilType::SandApi));
    // 0.01 is stored unscaled.
    EXPECT_EQ(sand.m_dE.Value(), 0.01);        // a strain, no unit
    // 2000 × 1000 = 2e6.
    EXPECT_DOUBLE_EQ(sand.m_dK1.Value(), 2e6); // kN/m3 (stress per length)
    // Both 100 and 200 are read in kPa and scaled by 1000.
    EXPECT_DOUBLE_EQ(sand.m_dRockStrength.Value(), 100e3);
    EXPECT_DOUBLE_EQ(sand.m_dEir.Value(), 200e3);
    EXPECT_EQ(sand.m_nDrained.Value(), 1);
    EXPECT_EQ(Model().m_vSoils[1].m_nDrained.Value(), 0);
    // A generated-curve import leaves the specified curve table empty.
    EXPECT_TRUE(Model().m_vPYCurves.empty());

    FileSpec curves;
    // Code "2" fills the specified p-y curve table instead of the soils.
    curves.soilCode = "2";
    // Six pairs of p and y on one line. Point 5 is (50, 5): p = 50 kN/m gives 50e3 N/m, and y = 5
    // mm gives 0.005 m.
    curves.soils = {"0\t0\t10\t1\t20\t2\t30\t3\t40\t4\t50\t5"};
    ASSERT_TRUE(Ok(ImportText(Text(curves))));
    // The curve import clears the strata the previous import had brought.
    EXPECT_TRUE(Model().m_vSoils.empty());
    ASSERT_EQ(Model().m_vPYCurves.size(), 1u);
    const RuzCurvePoint& p = Model().m_vPYCurves[0].Point(5);
    EXPECT_DOUBLE_EQ(p.p, 50e3);
    EXPECT_DOUBLE_EQ(p.y, 0.005);
    // The import leaves z as NaN and the flag as 0, whereas AddPYCurve stores z as 0.0.
    EXPECT_TRUE(std::isnan(p.z));
    EXPECT_EQ(p.flag, 0);
}

TEST_F(Import, UnitDimensionsFollowTheQuantity)
{
    // In kip and ft, with stresses in psf and pressures left in kPa, every quantity converts
    // by the unit the file gives it: EI in the bending stiffness unit, gradients per foot.
    for (auto [set, unit] :
         {std::pair{&CXebAuto::SetForceUnit, "kip"}, std::pair{&CXebAuto::SetLengthUnit, "ft"},
          std::pair{&CXebAuto::SetStressUnit, "psf"}})
        ASSERT_TRUE(Ok((auto_.*set)(unit)));
    // A generated-curve line whose sixth field (7) is a cohesion gradient and whose eighth (9) is
    // K1, both per length.
    FileSpec f;
    f.soilCode = "3";
    f.soils = {"1\t3\t0.1\t0.01\t0\t7\t0.5\t9\t35\t0\t0\t0\t0\t1"};
    ASSERT_TRUE(Ok(ImportText(Text(f))));
    const CUnit& u = Model().Units();
    // User value = stored × Conversion, so the stored EI is the file's 3000000 divided by the
    // bending stiffness conversion, checked to a relative 1e-6.
    EXPECT_NEAR(Model().m_vSections[0].GetUserEI(), 3000000 / u.Conversion(DIM_BENDING_STIFFNESS),
                1e-6 * 3000000 / u.Conversion(DIM_BENDING_STIFFNESS));
    // Gradients in the pressure unit (kPa, untouched here) per foot.
    const double perLength = u.Conversion(DIM_PRESSURE) / u.Conversion(DIM_LENGTH);
    EXPECT_NEAR(Model().m_vSoils[0].m_dCohesionGradient.Value(), 7 / perLength,
                1e-9 * 7 / perLength);
    EXPECT_NEAR(Model().m_vSoils[0].m_dK1.Value(), 9 / perLength, 1e-9 * 9 / perLength);
}

namespace
{
// Unit profiles: SI, the default, US (stress and pressure apart) and a mixed one.
struct Profile
{
    // The name is used only to label the trace.
    const char* name;
    // Each field is a unit text for CUnit::SetUnitString. US keeps stress (ksf) apart from
    // pressure (psf), and mixed keeps MPa apart from kPa, so a stratum read in the stress unit
    // instead of the pressure unit would show in both profiles.
    const char* force;
    const char* length;
    const char* stress;
    const char* pressure;
};
// SI and US give conversions far from the defaults, and mixed changes only the stress unit.
const Profile kProfiles[] = {
    {"SI", "N", "m", "Pa", "Pa"},
    {"default", "kN", "m", "kPa", "kPa"},
    {"US", "kip", "ft", "ksf", "psf"},
    {"mixed", "kN", "m", "MPa", "kPa"},
};

// Writes the shortest text that reads back to the same double, with '.' whatever the locale, so
// the tests can write stored values into a file exactly. 32 characters hold any double in that
// form.
std::string Number(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
} // namespace

// The file gives a stratum's strengths and moduli in the pressure unit and their gradients
// in the pressure unit per length, however the stress unit is set: in every profile the
// strata come in as the writer meant them, and keep every bit through a save and reopening
// in both forms.
TEST_F(Import, StrataReadInThePressureUnitThroughSaveAndReopenInEveryProfile)
{
    // Stored values: E, cu, dcu/dz, K1, q_ur, E_ir.
    constexpr double E = 20e6, cu = 30e3, dcu = 2e3, k1 = 16e6, qur = 5e6, eir = 1e8;
    // A relative tolerance of 1e-12, fine enough to catch a conversion applied twice or not at
    // all.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };
    for (const Profile& p : kProfiles)
        for (const char* form : {"xbw", "json"})
        {
            SCOPED_TRACE(std::string(p.name) + ", " + form);
            // A new model per profile and form matters because sections accumulate over imports.
            ASSERT_TRUE(Ok(auto_.Close()));
            ASSERT_TRUE(Ok(auto_.New("model")));
            // The unit set is changed on a copy and then applied with ChangeUnits, so every
            // dimension changes in one step.
            CUnit units = Model().Units();
            ASSERT_TRUE(units.SetUnitString(DIM_FORCE, p.force));
            ASSERT_TRUE(units.SetUnitString(DIM_LENGTH, p.length));
            ASSERT_TRUE(units.SetUnitString(DIM_STRESS, p.stress));
            ASSERT_TRUE(units.SetUnitString(DIM_PRESSURE, p.pressure));
            Model().ChangeUnits(units);
            // The stored value times pr gives the file's figure. In the default profile pr is
            // 1e-3, so an E of 20e6 Pa is written as 20000 (kPa).
            const double pr = units.Conversion(DIM_PRESSURE);
            const double perLength = pr / units.Conversion(DIM_LENGTH);

            FileSpec elastic;
            // Elastic-plastic line: E and cohesion in the pressure unit, and the gradient in the
            // pressure unit per length.
            elastic.soils = {"1\t" + Number(E * pr) + "\t18\t2\t30\t1.5\t2.5\t" + Number(cu * pr) +
                             "\t" + Number(dcu * perLength) + "\t1"};
            FileSpec generated;
            generated.soilCode = "3";
            // Three generated strata carry cu and dcu, K1, and q_ur with E_ir, each scaled into
            // the file's units.
            generated.soils = {"1\t1\t18\t0.01\t" + Number(cu * pr) + "\t" +
                                   Number(dcu * perLength) + "\t0\t0\t0\t0\t0\t0\t0\t2",
                               "2\t3\t19\t0\t0\t0\t0.5\t" + Number(k1 * perLength) +
                                   "\t35\t0\t0\t0\t0\t1",
                               "3\t5\t22\t0\t0\t0\t0\t0\t0\t" + Number(qur * pr) +
                                   "\t0.5\t0.0005\t" + Number(eir * pr) + "\t1"};

            ASSERT_TRUE(Ok(ImportText(Text(elastic))));
            ASSERT_EQ(Model().m_vSoils.size(), 1u);
            EXPECT_PRED2(near, Model().m_vSoils[0].m_dE.Value(), E);
            EXPECT_PRED2(near, Model().m_vSoils[0].m_dCohesionTop.Value(), cu);
            EXPECT_PRED2(near, Model().m_vSoils[0].m_dCohesionGradient.Value(), dcu);

            // The second import replaces the single elastic stratum with the three generated ones.
            ASSERT_TRUE(Ok(ImportText(Text(generated))));
            const auto& soils = Model().m_vSoils;
            ASSERT_EQ(soils.size(), 3u);
            // E50 is a strain: it goes in unscaled in every profile.
            EXPECT_EQ(soils[0].m_dE.Value(), 0.01); // E50, a strain
            EXPECT_PRED2(near, soils[0].m_dCohesionTop.Value(), cu);
            EXPECT_PRED2(near, soils[0].m_dCohesionGradient.Value(), dcu);
            EXPECT_PRED2(near, soils[1].m_dK1.Value(), k1);
            EXPECT_PRED2(near, soils[2].m_dRockStrength.Value(), qur);
            EXPECT_PRED2(near, soils[2].m_dEir.Value(), eir);

            // The strata are copied before the reopen, which replaces the model the reference
            // points into.
            const std::vector<RuzXebSoil> imported = soils;
            // ASSERT_NO_FATAL_FAILURE stops the test here, because an ASSERT inside the helper
            // returns only from the helper.
            ASSERT_NO_FATAL_FAILURE(SaveCloseAndReopen(std::string("saved.") + form));
            // The units are saved with the file and read back unchanged.
            EXPECT_TRUE(Model().Units() == units);
            EXPECT_TRUE(Model().m_vSoils == imported);
        }
}

// An imported model whose units are changed afterwards (to SI, US or a mixed set) shows
// every stratum's figure as before through a save and reopening in both forms: the units
// change converts the view of the stored values, never the values.
TEST_F(Import, ImportedStrataKeepEveryFigureThroughAUnitsChangeAndSave)
{
    // These figures are in the default units (kN, m, kPa), since each iteration imports into a new
    // model.
    FileSpec generated;
    generated.soilCode = "3";
    generated.soils = {"1\t1\t18\t0.01\t30\t2\t0\t0\t0\t0\t0\t0\t0\t2",
                       "2\t3\t19\t0\t0\t0\t0.5\t16000\t35\t0\t0\t0\t0\t1",
                       "3\t5\t22\t0\t0\t0\t0\t0\t0\t5000\t0.5\t0.0005\t100000\t1"};
    // Every figure of every stratum and section as the tables show it in the units set.
    auto figures = [this]
    {
        const CUnit& u = Model().Units();
        std::vector<double> shown;
        for (const RuzXebSoil& s : Model().m_vSoils)
            for (const SoilParamDef& d : SoilParams())
                shown.push_back(SoilParamValue(s, d.param) *
                                u.Factor(SoilParamQuantity(Model().SoilMode(), d.param)));
        for (const auto& section : Model().m_vSections)
            shown.push_back(section.GetUserEI() * u.Conversion(DIM_BENDING_STIFFNESS));
        return shown;
    };
    for (const Profile& p : kProfiles)
        for (const char* form : {"xbw", "json"})
        {
            SCOPED_TRACE(std::string(p.name) + ", " + form);
            ASSERT_TRUE(Ok(auto_.Close()));
            ASSERT_TRUE(Ok(auto_.New("model")));
            // Imported under the default units, so the stored values are the same in every
            // iteration.
            ASSERT_TRUE(Ok(ImportText(Text(generated))));
            ASSERT_EQ(Model().m_vSoils.size(), 3u);
            const std::vector<RuzXebSoil> imported = Model().m_vSoils;
            // The default-unit figures give a reference that every non-default profile must differ
            // from.
            const std::vector<double> defaultFigures = figures();

            CUnit units = Model().Units();
            ASSERT_TRUE(units.SetUnitString(DIM_FORCE, p.force));
            ASSERT_TRUE(units.SetUnitString(DIM_LENGTH, p.length));
            ASSERT_TRUE(units.SetUnitString(DIM_STRESS, p.stress));
            ASSERT_TRUE(units.SetUnitString(DIM_PRESSURE, p.pressure));
            Model().ChangeUnits(units);
            // ChangeUnits converts only what is shown; the stored strata must stay bit-for-bit
            // equal.
            EXPECT_TRUE(Model().m_vSoils == imported);
            const std::vector<double> before = figures();
            // For profiles other than the default the shown figures differ, which proves the view
            // did change.
            if (std::string(p.name) != "default") EXPECT_NE(before, defaultFigures);

            ASSERT_NO_FATAL_FAILURE(SaveCloseAndReopen(std::string("changed.") + form));
            EXPECT_TRUE(Model().Units() == units);
            EXPECT_TRUE(Model().m_vSoils == imported);
            // Exact equality: the save and reopen keep every shown figure.
            EXPECT_EQ(figures(), before);
        }
}

TEST_F(Import, PartialFactorSetsAreFoundInTheLibraryOrAdded)
{
    FileSpec f;
    f.usePartialFactors = "TRUE";
    // Name, unfavourable and favourable variable, unfavourable and favourable
    // permanent, unit weight, drained, undrained cohesion, friction angle.
    f.partialFactorBlock = {
        "BS EN 1997-1:2004 (EC7 - UK) DA1-2", "1.3", "0", "1", "1", "1", "1.25", "1.4", "1.25"};
    // The test expects a library of three sets, with the model pointing at index 2 (the existing
    // set with this name and these factors) and partial factors on.
    ASSERT_TRUE(Ok(ImportText(Text(f))));
    EXPECT_EQ(host.PartialFactorLibrary().size(), 3u);
    EXPECT_EQ(Model().m_PartialFactor.m_nLibraryIndex.Value(), 2);
    EXPECT_EQ(Model().m_PartialFactor.m_nUse.Value(), 1);
    EXPECT_EQ(Model().m_PartialFactor.m_dUnfavVariable.Value(), 1.3);

    // The last entry, the friction angle factor, goes from 1.25 to 1.3.
    f.partialFactorBlock[8] = "1.3"; // one factor differs: a new user set
    ASSERT_TRUE(Ok(ImportText(Text(f))));
    // The differing set is appended as a fourth entry and marked as a user set.
    ASSERT_EQ(host.PartialFactorLibrary().size(), 4u);
    EXPECT_EQ(Model().m_PartialFactor.m_nLibraryIndex.Value(), 3);
    EXPECT_TRUE(host.PartialFactorLibrary()[3].m_bUserSet.Value());

    // "true" is not "TRUE": no block, partial factors off.
    FileSpec lower;
    // Text writes no block for "true", so the importer must read on without one.
    lower.usePartialFactors = "true";
    ASSERT_TRUE(Ok(ImportText(Text(lower))));
    EXPECT_EQ(Model().m_PartialFactor.m_nUse.Value(), 0);
    // The tables were still read from their right places: the last section is the text's P1.
    EXPECT_EQ(Model().m_vSections.back().Name(), "P1");
}

TEST_F(Import, RefusedFilesChangeNothing)
{
    // The import must leave these as they were: one default node, input by level, no sections and
    // an empty job number.
    Model().m_vNodes.emplace_back();
    Model().m_General.m_nInputByNode = 0;
    // Builds a text from the default spec changed by one edit, so each case differs from a good
    // file in one way only.
    auto bad = [](auto change)
    {
        FileSpec f;
        change(f);
        return Text(f);
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"soil model code 4", bad([](FileSpec& f) { f.soilCode = "4"; })},
        {"soil type 7", bad(
                            [](FileSpec& f)
                            {
                                f.soilCode = "3";
                                f.soils = {"1\t7\t19\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1"};
                            })},
        {"section 2 of 1", bad([](FileSpec& f) { f.nodes.push_back("-12\t2"); })},
        {"section 0", bad([](FileSpec& f) { f.nodes = {"0\t0"}; })},
        {"short soil line", bad([](FileSpec& f) { f.soils = {"1\t10000\t18"}; })},
        {"short load line", bad([](FileSpec& f) { f.loads = {"1\t100\t20\t3\t2"}; })},
        {"short curve line", bad(
                                 [](FileSpec& f)
                                 {
                                     f.soilCode = "2";
                                     f.soils = {"0\t0\t10\t1"};
                                 })},
        {"file cut short", Text(FileSpec{}).substr(0, 200)},
        {"negative count",
         []
         {
             std::string t = Text(FileSpec{});
             // Finds the counts line followed by the section count of 1. The nine characters are
             // "counts\n1\n", replaced with a count of -1.
             const std::size_t at = t.find("counts\n1\n");
             return t.replace(at, 9, "counts\n-1\n");
         }()},
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE(what);
        EXPECT_TRUE(Refused(ImportText(text)));
        // After every refusal the marker state must be untouched: no partial import.
        EXPECT_EQ(Model().m_vNodes.size(), 1u);
        EXPECT_TRUE(Model().m_vSections.empty());
        EXPECT_FALSE(Model().IsInputByNode());
        EXPECT_EQ(Model().Titles().JobNumber(), "");
    }
    // A path that does not exist is refused too.
    EXPECT_TRUE(Refused(auto_.ImportData(dir / "missing.txt")));
}

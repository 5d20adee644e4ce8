/*
 * Builds a model that fills every record kind of XebData, compares two models part by part, and
 * supplies the helpers the module tests share. Populate's model is written by WriteToText, read
 * back with ReadXebData and checked against the original with ExpectSameModel. TextModuleKeys and
 * JsonText turn a written file back into something a test can inspect. ReadAnalysedExample runs a
 * bundled example through the batch analysis and reads the saved result. SteelPipeJson keeps that
 * example's JSON in a function-local static that every caller in the process shares.
 */
#include "tests/document/modules/ModuleTestModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "platform/core/DataFile.h"
#include "tests/document/TempFolder.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Vexal::Data::ModuleTest
{

namespace
{

// A quiet NaN placed in several fields, so a write and read must carry values that are not finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A section of member type MemberComposed with one component whose outline is CSecGeom::Rect(h,
// w), in the given material type.
CSection ComposedSection(const std::string& name, double h, double w, int matType)
{
    CSection section(name);
    section.SetMemberType(MemberComposed);
    CSecComp comp(CSecGeom::Rect(h, w), matType, 1);
    section.AddComponent(comp);
    return section;
}

} // namespace

void Populate(XebData& model)
{
    // The texts hold quotes, a tab, a newline and non-ASCII characters, so both file forms must
    // escape and restore them.
    model.Titles().SetJobTitle("Pile \"A\"\twith tab");
    model.Titles().SetSubTitle("Böschung – Ω ≥ 2");
    model.Titles().SetNotes("first line\nsecond line");
    model.Units().SetUnitString(DIM_FORCE, "kN");
    // Two sessions are opened and updated in turn, so the history holds two entries.
    model.History().OpenSession();
    model.History().UpdateSession(1, "New");
    model.History().OpenSession();
    model.History().UpdateSession(2, "Saved \"twice\"");

    model.m_General.m_nIncrementType = 2;
    model.m_General.m_nSoilModel = 2;
    model.m_General.m_nIncrements = 7;
    model.m_General.m_dFactorSoilE = 0.65;
    model.m_General.m_dPushoverTolerance = 2.5e-7;
    model.m_Converge.m_nMaxIterations = 123;
    model.m_Converge.m_dDamping = 0.75;
    model.m_PartialFactor.m_sName = "Set \"DA1-1\" & <more>";
    model.m_PartialFactor.m_dFactors = {1.0, 1.1, 1.2, 1.3, 1.4, 1.25};
    model.m_PartialFactor.m_nUse = 1;

    // Each of the three passes appends one record to each of eleven lists, so every per-pass list
    // ends with three records.
    for (int i = 0; i < 3; ++i)
    {
        RuzXebSoil soil;
        soil.SetName("Stratum " + std::to_string(i + 1) + "\tclay ü");
        // For i = 0, 1, 2 the top nodes are 1, 3 and 5.
        soil.m_nTopNode = 2 * i + 1; // the first node at or below its top
        soil.m_nSoilType = i + 1;
        soil.m_dE = 1.0e7 * (i + 1);
        soil.m_dUnitWeight = 18000.0 + i;
        soil.m_dTopLevel = -2.0 * i;
        soil.m_dFrictionAngle = 28.5 + i;
        soil.m_bCalcKqKc = i == 1;
        model.m_vSoils.push_back(soil);

        model.m_vWater.emplace_back(-1.0 * i, 9810.0 * i, 9810.0);

        RuzXebPile level;
        // Entered by level, with the nodes below at the levels the node generator gives them:
        // a node at each level, the loads, restraints and pushover targets at their nodes.
        level.SetLevel(i == 0 ? 0.0 : -1.25 * (i + 2));
        // The levels are 0.0, -3.75 and -5.0 for i = 0, 1, 2. Only the first level takes section 1
        // and a width; the others take section 2.
        level.SetSection(i == 0 ? 1 : 2);
        if (i == 0) level.SetWidth(0.6);
        model.m_vPileLevels.push_back(level);

        RuzLoadData load;
        load.m_nNode = i + 1;
        load.m_dLevel = -1.25 * i;
        load.SetForce(1000.0 * (i + 1));
        if (i != 2) load.SetMoment(-250.5);
        model.m_vLoads.push_back(load);

        CRuzMomentCurvature mc;
        mc.SetName("M-phi " + std::to_string(i));
        mc.m_vPoints = {{0.0, 0.0}, {0.001 * (i + 1), 150000.0}, {0.01, 300000.0 + i}};
        model.m_vMomentCurvature.push_back(mc);

        // For i = 0 the arguments are (0, -1.25, 5000, 0.05, 1, 2).
        RuzXebPushoverData target(-1.25 * i, -1.25 * (i + 1), 5000.0 + i, 0.05 * (i + 1), i + 1,
                                  i + 2);
        model.m_vPushoverData.push_back(target);

        RuzXebPushoverResult pr;
        pr.m_dLoad = 1000.0 * i;
        pr.m_dDisplacement = 0.001 * i;
        pr.m_dRotation = kNaN;
        // One largest moment for each of the two sections of the nodes.
        pr.m_vSectionValues = {2.5 + i, kNaN};
        pr.m_nTarget = i;
        model.m_vPushoverResults.push_back(pr);

        RuzPointData restraint;
        restraint.m_nNode = i + 3;
        restraint.m_dLevel = -1.25 * (i + 2);
        restraint.SetLateralStiffness(1.0e6 * (i + 1));
        // Only the second restraint (i = 1) has a NaN rotational stiffness.
        restraint.SetRotationalStiffness(i == 1 ? kNaN : 2.0e5);
        model.m_vRestraints.push_back(restraint);

        RuzCurve curve;
        // Every point of the curve is set, and odd points get 1 as their last argument. On the
        // third curve, point 5 is then reset to a default-constructed point.
        for (int p = 0; p < curve.NumPoints(); ++p)
            curve.Point(p) = RuzCurvePoint(100.0 * p + i, 0.001 * p, 0.0, p % 2);
        if (i == 2) curve.Point(5) = RuzCurvePoint();
        model.m_vPYCurves.push_back(curve);

        RuzXebSurcharge surcharge;
        surcharge.SetLevel(-1.5 * i);
        surcharge.m_v3[2] = 0.0; // the JSON form carries no third value
        // The second surcharge (i = 1) keeps its default pressure.
        if (i != 1) surcharge.SetPressure(10000.0 * (i + 1));
        model.m_vSurcharges.push_back(surcharge);

        model.m_vModificationFactors.emplace_back(-3.0 * i, 0.5 + 0.1 * i);
    }

    // There are five nodes at 0, -1.25, -2.5, -3.75 and -5.0. Nodes 0 to 2 use section 1 and nodes
    // 3 and 4 use section 2, and node 4's EI is NaN.
    for (int n = 0; n < 5; ++n)
    {
        RuzXebPile node;
        node.SetLevel(-1.25 * n);
        node.SetSection(n < 3 ? 1 : 2);
        node.SetWidth(0.6);
        node.SetEI(n == 4 ? kNaN : 1.2e8);
        model.m_vNodes.push_back(node);

        // The sand coefficients of the run, one per node.
        RuzAPI21SandPYCoeffs coeffs;
        coeffs.m_dC1 = 2.1 + n;
        coeffs.m_dH = 0.1 * n;
        coeffs.m_dPu = kNaN;
        model.m_vApiSandCoeffs.push_back(coeffs);
    }

    // Two increments are written, each with five node results, three restraint forces, two message
    // lines and two p-y adjustments.
    for (int k = 0; k < 2; ++k)
    {
        RuzXebResult result;
        // Neither increment completed (the model, with a load at node 0 and a restraint of
        // no rotational stiffness, gives no analysis that completes one): the records stand
        // for every field of a result, node results among them.
        result.m_nTermination =
            ToStored(k == 0 ? Termination::NoConvergence : Termination::DataError);
        // One node result per node at its level, one force per restraint.
        for (int n = 0; n < 5; ++n)
        {
            RuzXebNodeResult nr;
            nr.m_dLevel = -1.25 * n;
            // For k = 0 the deflections run 0.01, 0.005, 0.00333…; k = 1 adds 1 to each.
            nr.m_dDeflection = 0.01 / (n + 1) + k;
            nr.m_dMoment = 12345.678 * n;
            // Only an increment that did not complete may hold a value that is not finite.
            nr.m_dSoilPressure = n == 3 && k != 0 ? kNaN : 1.0e4;
            nr.m_nState = n % 3;
            nr.m_dRotation = -1.0e-4 * n;
            result.m_vNodeResults.push_back(nr);
        }
        for (int r = 0; r < 3; ++r)
        {
            RuzXebRestForce rf;
            rf.m_dForce = 123.0 + k + r;
            rf.m_dMoment = -45.0;
            result.m_vRestForces.push_back(rf);
        }
        // The message lines carry tabs, padded numbers and non-ASCII characters.
        result.m_vMessages = {"   1\t   0.25\t3\t 0.0012\t  15.00",
                              "Iteration " + std::to_string(k) + " – converged ✓"};
        RuzXebPYAdjustmentData adj;
        adj.m_bApplies = k == 0;
        adj.m_dRealDepth = 2.5;
        adj.m_dAdjustedPuAbove = kNaN;
        result.m_vPYAdjustments.push_back(adj);
        // The second adjustment is default-constructed, so a record with untouched fields must
        // also survive.
        result.m_vPYAdjustments.push_back(RuzXebPYAdjustmentData());
        model.m_vResults.push_back(result);
    }

    // Three sections are added: an explicit one, a composed concrete section with one bar input,
    // and a composed steel section.
    model.m_vSections.emplace_back("Explicit \"P1\"", 0.6, 1.2e8, 2);
    RuzPileSect composed(ComposedSection("Composed R", 0.6, 0.3, Design::MatConcrete));
    composed.m_vBarInputs.push_back(CBarInput("bars"));
    model.m_vSections.push_back(composed);
    model.m_vSections.emplace_back(ComposedSection("Steel box", 0.5, 0.5, Design::MatSteel));

    model.m_vConcreteMaterials.emplace_back("C30/37 own", 3.3e10, 3.0e7);
    model.m_vConcreteMaterials.emplace_back("C40/50 \"special\"", 3.5e10, 4.0e7);
    // The list is cleared before the one rebar grade is added, so it holds just that record
    // whatever the model started with.
    model.m_vRebarMaterials.clear();
    model.m_vRebarMaterials.emplace_back("B500B own", "H", 1, 2.0e11, 5.0e8, 0.05);
    model.m_vSteelMaterials.emplace_back("S355 own", 2.1e11, 3.55e8);
}

// Each part is compared with its own ==. EXPECT rather than ASSERT lets one call report every
// differing part under its label.
void ExpectSameModel(const XebData& e, const XebData& a)
{
    EXPECT_EQ(e.Titles(), a.Titles());
    EXPECT_EQ(e.ProgTitles(), a.ProgTitles());
    EXPECT_TRUE(e.Units() == a.Units());
    EXPECT_TRUE(e.History() == a.History());
    EXPECT_TRUE(e.m_General == a.m_General);
    EXPECT_TRUE(e.m_Converge == a.m_Converge);
    EXPECT_TRUE(e.m_PartialFactor == a.m_PartialFactor);
    EXPECT_TRUE(e.m_vSoils == a.m_vSoils) << "soils";
    EXPECT_TRUE(e.m_vPYCurves == a.m_vPYCurves) << "p-y curves";
    EXPECT_TRUE(e.m_vRestraints == a.m_vRestraints) << "restraints";
    EXPECT_TRUE(e.m_vSurcharges == a.m_vSurcharges) << "surcharges";
    EXPECT_TRUE(e.m_vLoads == a.m_vLoads) << "loads";
    EXPECT_TRUE(e.m_vWater == a.m_vWater) << "water";
    EXPECT_TRUE(e.m_vSections == a.m_vSections) << "sections";
    EXPECT_TRUE(e.m_vPushoverData == a.m_vPushoverData) << "pushover data";
    EXPECT_TRUE(e.m_vPushoverResults == a.m_vPushoverResults) << "pushover results";
    EXPECT_TRUE(e.m_vCodeConcreteGrades == a.m_vCodeConcreteGrades) << "code concrete";
    EXPECT_TRUE(e.m_vCodeRebarGrades == a.m_vCodeRebarGrades) << "code rebar";
    EXPECT_TRUE(e.m_vConcreteMaterials == a.m_vConcreteMaterials) << "concrete";
    EXPECT_TRUE(e.m_vRebarMaterials == a.m_vRebarMaterials) << "rebar";
    EXPECT_TRUE(e.m_vSteelMaterials == a.m_vSteelMaterials) << "steel";
    EXPECT_TRUE(e.m_vResults == a.m_vResults) << "results";
    EXPECT_TRUE(e.m_vApiSandCoeffs == a.m_vApiSandCoeffs) << "API sand";
    EXPECT_TRUE(e.m_vMomentCurvature == a.m_vMomentCurvature) << "moment curvature";
    EXPECT_TRUE(e.m_vModificationFactors == a.m_vModificationFactors) << "modification factors";
    EXPECT_TRUE(e.m_vNodes == a.m_vNodes) << "nodes";
    EXPECT_TRUE(e.m_vPileLevels == a.m_vPileLevels) << "pile levels";
}

// The text is loaded into a CDataFile, and headers are read until ReadHeader returns false. Each
// header's key is collected in the order the file gives them.
std::vector<int> TextModuleKeys(const std::string& text)
{
    FileIO::CDataFile file;
    file.SetText(text);
    std::vector<int> keys;
    CKeyParam header;
    while (file.ReadHeader(header))
        keys.push_back(header.m_nKey);
    return keys;
}

// Uses rapidjson's compact Writer, so the text carries no added whitespace.
std::string JsonText(const rapidjson::Document& doc)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

// On a failed or warning write the test fails, but the text written so far is still returned,
// because EXPECT does not stop the function.
std::string WriteToText(XebData& model, bool json)
{
    std::ostringstream out;
    const XebFileResult result = WriteXebData(out, model, json);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    return out.str();
}

std::filesystem::path Examples()
{
    // The folder is derived from the XEB_SOURCE_DIR macro.
    return std::filesystem::path(XEB_SOURCE_DIR) / "examples";
}

void ReadAnalysedExample(const std::string& name, XebData& model)
{
    namespace fs = std::filesystem;
    // The example is copied into a temporary folder and the copy is analysed, so the bundled file
    // is not the one handed to the analysis.
    const TempFolder folder;
    const fs::path copy = folder.path / name;
    fs::copy_file(Examples() / name, copy, fs::copy_options::overwrite_existing);
    std::ostringstream log;
    const auto analysed = Xeb::AnalyseFileWithoutWindow(copy.string(), log);
    // ASSERT returns from this void function, so on a failed analysis or read the model is left as
    // it stands.
    ASSERT_FALSE(analysed.savedPath.empty()) << log.str();
    // The saved file is read while folder is still in scope.
    const XebFileResult read = ReadXebDataFile(analysed.savedPath, model);
    ASSERT_TRUE(read.ok);
}

const std::string& SteelPipeJson()
{
    // A function-local static is initialised once, even across threads. Its analysis and the
    // EXPECT inside therefore run only during the first test that calls this.
    static const std::string text = []
    {
        XebData model;
        ReadAnalysedExample("steel-pipe-soft-clay.xbw", model);
        EXPECT_FALSE(model.m_vResults.empty());
        return WriteToText(model, true);
    }();
    return text;
}

std::string Joined(const std::vector<std::string>& messages)
{
    // Every message, the last included, is followed by "\n". An empty list gives an empty string.
    std::string all;
    for (const std::string& m : messages)
        all += m + "\n";
    return all;
}

} // namespace Vexal::Data::ModuleTest

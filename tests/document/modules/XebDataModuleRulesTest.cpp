// Rules of single modules: the design code's materials after the general data, the history and
// units modules, and the first failing module of a write.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "document/modules/XebDataFile.h"
#include "tests/document/modules/ModuleTestModel.h"

namespace Vexal::Data
{
namespace
{

TEST(GeneralDataModule, CodeGradesAreLoadedAndTheFilesRebarMaterialsKept)
{
    XebData model;
    model.m_General.SetConcreteCodeName(Design::CConcCode::String(Design::CConcCode::DefaultCode));
    model.m_vRebarMaterials.assign(1, Design::CMatRebar("Own bar", "X", 0, 1.9e11, 4.0e8, 0.03));
    for (bool json : {false, true})
    {
        XebData back;
        back.m_vCodeRebarGrades.clear();
        back.m_vCodeConcreteGrades.clear();
        ASSERT_TRUE(ReadXebData(ModuleTest::WriteToText(model, json), json, back).ok);
        EXPECT_TRUE(model.m_vCodeConcreteGrades == back.m_vCodeConcreteGrades);
        EXPECT_TRUE(model.m_vCodeRebarGrades == back.m_vCodeRebarGrades);
        EXPECT_FALSE(back.m_vCodeRebarGrades.empty());
        EXPECT_TRUE(model.m_vRebarMaterials == back.m_vRebarMaterials);
    }
    // Without a rebar module the model's rebar materials are the code's grades.
    model.m_vRebarMaterials.clear();
    XebData back;
    ASSERT_TRUE(ReadXebData(ModuleTest::WriteToText(model, false), false, back).ok);
    EXPECT_TRUE(back.m_vRebarMaterials == back.m_vCodeRebarGrades);
}

// A rebar material named as a grade of the design code, with another modulus: the sections
// take the code's grade for it, so the model takes that grade's values and the open names the
// file's value not taken; what the model holds, what it analyses and what it writes agree. A
// material of a name of its own keeps its values.
TEST(RebarMaterialModule, AGradeNamedAsTheCodesTakesTheCodesValuesAndTheFilesIsNamed)
{
    const Design::CMatRebar own("Own bar", "X", 1, 1.8e11, 4.0e8, 0.03);
    // A bored pile of one section, its bars of the first and the second rebar material.
    const auto make = [&](XebData& model, const Design::CMatRebar& first)
    {
        model.m_General.SetConcreteCodeName(
            Design::CConcCode::String(Design::CConcCode::DefaultCode));
        model.LoadCodeMaterials(model.GetConcCode());
        model.m_vRebarMaterials = {first, own};
        model.m_vConcreteMaterials = {Design::CMatConc("C40", 3.5e10, 4.0e7)};
        CSection section("Bored");
        section.SetMemberType(MemberComposed);
        CSecComp comp(CSecGeom::Circle(1.0), Design::MatConcrete, 1);
        std::vector<CBar> bars;
        for (int i = 0; i < 12; ++i)
            bars.push_back(CBar{{0.4 * std::cos(i * 0.5236), 0.4 * std::sin(i * 0.5236)},
                                0.032,
                                i % 2 == 0 ? 1 : 2});
        comp.SetBars(bars);
        section.AddComponent(comp);
        model.m_vSections = {RuzPileSect(section)};
    };
    XebData withCodeGrade;
    make(withCodeGrade, Design::CMatRebar());
    const std::optional<Design::CMatRebar> grade = withCodeGrade.CodeRebarGradeNamed("B500B");
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->E(), 2.0e11);
    withCodeGrade.m_vRebarMaterials[0] = *grade;
    Design::CMatRebar named = *grade;
    named.SetE(1.9e11);
    XebData model;
    make(model, named);
    // What an analysis takes: the code's grade, whatever the file's modulus.
    const double ei = model.GetSectionEI(1);
    ASSERT_EQ(ei, withCodeGrade.GetSectionEI(1));
    // The text form also with the rebar materials before the general data, whose design code
    // brings its grades into the model: the file's materials are kept all the same, and those
    // named as the code's grades take the code's values.
    const auto rebarFirst = [](std::string text)
    {
        const auto rebar = text.find("MODULE 2046 ");
        const auto rebarEnd = text.find("\nEND\n", rebar) + 5;
        const std::string block = text.substr(rebar, rebarEnd - rebar);
        text.erase(rebar, block.size());
        text.insert(text.find("MODULE 206010 "), block);
        return text;
    };
    for (const int form : {0, 1, 2})
    {
        const bool json = form == 1;
        SCOPED_TRACE(form == 0 ? "text" : json ? "JSON" : "text, the rebar materials first");
        XebData back;
        std::string text = ModuleTest::WriteToText(model, json);
        if (form == 2) text = rebarFirst(text);
        const XebFileResult read = ReadXebData(text, json, back);
        ASSERT_TRUE(read.ok);
        const std::string all = ModuleTest::Joined(read.messages);
        EXPECT_NE(all.find("Warning reading data - Rebar Material"), std::string::npos) << all;
        EXPECT_NE(all.find("\n\"B500B\": a grade of the design code EC2_04 has this name, and "
                           "the sections take that grade for it: the file's modulus E 1.9e+08 kPa "
                           "is not taken (the code's 2e+08 kPa)"),
                  std::string::npos)
            << all;
        EXPECT_EQ(all.find("Own bar"), std::string::npos) << all;
        ASSERT_EQ(back.m_vRebarMaterials.size(), 2u);
        EXPECT_TRUE(back.m_vRebarMaterials[0] == *grade);
        EXPECT_TRUE(back.m_vRebarMaterials[1] == own);
        EXPECT_EQ(back.GetSectionEI(1), ei);
        // Written again, the file holds the code's values: it opens without a word.
        XebData again;
        const XebFileResult reread = ReadXebData(ModuleTest::WriteToText(back, json), json, again);
        ASSERT_TRUE(reread.ok);
        EXPECT_TRUE(reread.messages.empty()) << ModuleTest::Joined(reread.messages);
        EXPECT_TRUE(again.m_vRebarMaterials == back.m_vRebarMaterials);
    }
}

TEST(HistoryModule, AFileWithoutHistoryLeavesTheHistoryUntouched)
{
    XebData model; // empty history: no history module
    const std::string text = ModuleTest::WriteToText(model, false);
    XebData back;
    back.History().OpenSession();
    back.History().UpdateSession(1, "Opened");
    const CHistory before = back.History();
    const XebFileResult result = ReadXebData(text, false, back);
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.state.historyRead);
    EXPECT_TRUE(before == back.History());
}

// A JSON history element that is no record (a script's edit) is named, and the records beside
// it are read.
TEST(HistoryModule, AJsonElementThatIsNoRecordIsNamed)
{
    XebData model;
    model.History().OpenSession();
    model.History().UpdateSession(1, "New");
    std::string json = ModuleTest::WriteToText(model, true);
    const std::size_t at = json.find("\"FileHistory\": [");
    ASSERT_NE(at, std::string::npos) << json;
    json.insert(json.find('[', at) + 1, "42, ");
    XebData back;
    const XebFileResult result = ReadXebData(json, true, back);
    ASSERT_TRUE(result.ok);
    const std::string all = ModuleTest::Joined(result.messages);
    EXPECT_NE(all.find("\nFileHistory[0]: no record; it is not read"), std::string::npos) << all;
    EXPECT_EQ(back.History().NumRecord(), model.History().NumRecord());
}

TEST(UnitsModule, VersionOneIsReadAndSkippedToItsEnd)
{
    const std::string text = "XEBDATA 3\n"
                             "MODULE 1 1 0 1 \"Titles\"\n"
                             "\"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"Xeb\" \"20.0.0\" ;\n"
                             "END\n"
                             "MODULE 200020 1 0 1 \"Units\"\n"
                             "1 1 \"kN\" ; old trailing values 1 2 3\n"
                             "END\n"
                             "MODULE 206012 1 0 1 \"ModificationFactorsData\"\n"
                             "-3 0.5 ;\n"
                             "END\n";
    XebData model;
    const XebFileResult result = ReadXebData(text, false, model);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ("kN", model.Units().UnitString(DIM_FORCE));
    EXPECT_EQ(1u, model.m_vModificationFactors.size());
}

TEST(Writing, TheFirstFailingModuleStopsTheWriteWithItsDescription)
{
    // A reader cannot be written to: every module's first write fails.
    struct Case
    {
        bool withHistory;
        std::string message;
    };
    for (const Case& c : {Case{true, "Error writing data - File history"},
                          Case{false, "Error writing data - Units"}})
    {
        XebData model;
        if (c.withHistory) model.History().UpdateSession(1, "New");
        FileIO::CDataFile file;
        file.SetText("XEBDATA 3\n");
        std::vector<std::string> messages;
        EXPECT_EQ(0,
                  WriteModules(file, model, [&](const std::string& m) { messages.push_back(m); }));
        EXPECT_EQ(std::vector<std::string>{c.message}, messages);
    }
}

TEST(Writing, AFileThatCannotBeWrittenIsReported)
{
    XebData model;
    for (const char* path : {"/dev/full", "/nonexistent-folder/x.xbw"})
    {
        const XebFileResult result = WriteXebDataFile(path, model);
        EXPECT_FALSE(result.ok) << path;
        ASSERT_FALSE(result.messages.empty());
        EXPECT_EQ(0u, result.messages[0].find("Error writing data - "));
    }
}

} // namespace
} // namespace Vexal::Data

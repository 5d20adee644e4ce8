// Rules of single modules: the design code's materials after the general data, the history and
// units modules, and the first failing module of a write.
#include <gtest/gtest.h>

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

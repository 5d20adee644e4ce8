// Modules of older files: legacy groundwater and legacy pile sections, turned into the current
// model and saved as the current modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "document/modules/TitlesModule.h"
#include "document/modules/XebDataFile.h"
#include "model/legacy/LegacySections.h"
#include "model/legacy/RuzGroundWater.h"
#include "tests/document/modules/ModuleTestModel.h"

namespace Vexal::Data
{
namespace
{

// A file of the titles module and one module of the given key, version and record count whose
// record the body writes.
std::string FileWithModule(bool json, int key, int version, int count,
                           const std::function<void(FileIO::CDataFile&)>& body)
{
    auto file = MakeDataFileWriter(json, std::string());
    XebData titles;
    EXPECT_TRUE(WriteVexalHeader(*file, titles));
    CKeyParam header = KeyInfo(key);
    header.m_nCount = count;
    header.m_Version = CVersion(version, 0);
    file->WriteHeader(header, false);
    file->WriteObjectStart(0);
    body(*file);
    file->WriteObjectEnd(0);
    file->WriteEnd(false);
    file->WriteArrayEnd(0);
    file->WriteEnd(false);
    EXPECT_TRUE(file->Close()) << file->LastError();
    return file->Output();
}

class LegacyGroundwater : public ::testing::TestWithParam<bool>
{
};

TEST_P(LegacyGroundwater, PointsBecomeWaterRecordsSavedAsTheCurrentModule)
{
    const bool json = GetParam();
    RuzGroundWater legacy;
    legacy.SetUnitWeight(10050.0);
    legacy.AddPoint(-1.0, 0.0);
    legacy.AddPoint(-4.0, 30150.0);
    legacy.AddPoint(-9.5, 85425.0);
    const std::string text =
        FileWithModule(json, 206080, 3, 1, [&](FileIO::CDataFile& f) { legacy.Write(f); });

    XebData model;
    const XebFileResult result = ReadXebData(text, json, model);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    ASSERT_EQ(3u, model.m_vWater.size());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(legacy.Points()[i].first, model.m_vWater[i].GetLevel());
        EXPECT_EQ(legacy.Points()[i].second, model.m_vWater[i].GetPressure());
        EXPECT_EQ(10050.0, model.m_vWater[i].GetUnitWeight());
    }

    const std::string saved = ModuleTest::WriteToText(model, false);
    const std::vector<int> keys = ModuleTest::TextModuleKeys(saved);
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), 206080));
    ASSERT_NE(keys.end(), std::find(keys.begin(), keys.end(), 200090));
    XebData again;
    ASSERT_TRUE(ReadXebData(saved, false, again).ok);
    EXPECT_TRUE(model.m_vWater == again.m_vWater);
}

TEST_P(LegacyGroundwater, OlderModuleVersionSkipsToTheModuleEnd)
{
    const bool json = GetParam();
    RuzGroundWater legacy;
    legacy.AddPoint(-2.0, 0.0);
    const std::string text =
        FileWithModule(json, 206080, 2, 1,
                       [&](FileIO::CDataFile& f)
                       {
                           legacy.Write(f);
                           if (!f.IsJson())
                               f.WriteInt(42); // something an old version held after the points
                       });
    XebData model;
    const XebFileResult result = ReadXebData(text, json, model);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(1u, model.m_vWater.size());
    EXPECT_EQ(9810.0, model.m_vWater[0].GetUnitWeight());
}

INSTANTIATE_TEST_SUITE_P(BothForms, LegacyGroundwater, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

// ---- legacy pile sections -------------------------------------------------------------------

CSection ConcreteDef(const std::string& name, int rebarMaterial)
{
    CSection section(name);
    section.SetMemberType(MemberComposed);
    CSecComp comp(CSecGeom::Rect(0.6, 0.3), Design::MatConcrete, 1);
    CRebar general;
    general.AddGroup(CBarGroup(0.02, 4, 1, rebarMaterial, 'A', CBarGroup::DefPoint));
    comp.SetGeneralRebar(general);
    section.AddComponent(comp);
    return section;
}

CSection SteelDef(const std::string& name)
{
    CSection section(name);
    section.SetMemberType(MemberComposed);
    section.AddComponent(CSecComp(CSecGeom::Rect(0.5, 0.5), Design::MatSteel, 4));
    return section;
}

struct LegacySectionFile
{
    RuzXebSect list;

    void Add(const CSection& def, bool isExplicit, const std::string& name, double width = 0.0,
             double ei = 0.0)
    {
        list.m_Section.m_vSectionDefs.push_back(def);
        RuzXebExpSect exp;
        exp.m_dWidth = width;
        exp.m_dEI = ei;
        exp.m_nTable = isExplicit ? 1 : 0;
        list.m_vExplicit.push_back(exp);
        list.m_vIsExplicit.push_back(isExplicit);
        list.m_vNames.push_back(name);
    }
    std::string Text() const
    {
        return FileWithModule(false, 206160, 4, 1, [&](FileIO::CDataFile& f) { list.Write(f); });
    }
};

class LegacySections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        XebData fresh; // the default design code with its rebar grades
        ASSERT_GE(fresh.m_vCodeRebarGrades.size(), 2u);
        m_sCodeRebar = fresh.m_vCodeRebarGrades[1].Name();
        m_file.list.m_Section.m_ConcCode = Design::CConcCode(Design::CConcCode::DefaultCode);
        m_file.list.m_Section.m_vConcrete.emplace_back("Old C35", 3.4e10, 3.5e7);
        // Legacy rebar 3 has the name of the code's second grade.
        for (const std::string& name : {std::string("Old bar"), std::string("Other"), m_sCodeRebar})
            m_file.list.m_Section.m_vRebar.emplace_back(name, "", 1, 2.0e11, 4.6e8, 0.05);
    }

    // Reads a file that must read cleanly.
    void Read(const std::string& text, XebData& model)
    {
        const XebFileResult result = ReadXebData(text, false, model);
        EXPECT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    }

    std::string m_sCodeRebar;
    LegacySectionFile m_file;
};

TEST_F(LegacySections, ExplicitAndDefinedSectionsComeInListOrder)
{
    m_file.Add(ConcreteDef("Def 1", 3), false, "first");
    m_file.Add(SteelDef("Def 2"), true, "Explicit 2", 0.9, 4.5e8);
    m_file.Add(SteelDef("Def 3"), false, "third");
    CSection explicitDef("Def 4");
    explicitDef.SetMemberType(MemberExplicit);
    m_file.Add(explicitDef, false, "fourth"); // a definition of member type 1 gives nothing

    XebData model;
    Read(m_file.Text(), model);
    ASSERT_EQ(3u, model.m_vSections.size());
    EXPECT_EQ("Def 1", model.m_vSections[0].Name());
    EXPECT_EQ(MemberComposed, model.m_vSections[0].MemberType());
    EXPECT_EQ("Explicit 2", model.m_vSections[1].Name());
    EXPECT_TRUE(model.m_vSections[1].IsExplicit());
    EXPECT_EQ(0.9, model.m_vSections[1].GetUserWidth());
    EXPECT_EQ(4.5e8, model.m_vSections[1].GetUserEI());
    EXPECT_EQ(1, model.m_vSections[1].GetMomentCurvature());
    EXPECT_EQ("Def 3", model.m_vSections[2].Name());
    // The steel component takes the first steel material.
    EXPECT_EQ(1, model.m_vSections[2].Component(0).MaterialDesign().second);
    // The materials and the design codes come from the old module.
    EXPECT_EQ(Design::CConcCode::String(Design::CConcCode::DefaultCode),
              model.m_General.GetConcreteCodeName());
    EXPECT_TRUE(model.m_vConcreteMaterials == m_file.list.m_Section.m_vConcrete);
}

TEST_F(LegacySections, WithoutSteelMaterialsTheModelGetsDefaultBS5950)
{
    m_file.Add(ConcreteDef("Def 1", 1), false, "first");
    XebData model;
    Read(m_file.Text(), model);
    ASSERT_EQ(1u, model.m_vSteelMaterials.size());
    EXPECT_EQ("Default BS5950", model.m_vSteelMaterials[0].Name());

    m_file.list.m_Section.m_vSteel.emplace_back("Old S275", 2.05e11, 2.75e8);
    XebData withSteel;
    Read(m_file.Text(), withSteel);
    ASSERT_EQ(1u, withSteel.m_vSteelMaterials.size());
    EXPECT_EQ("Old S275", withSteel.m_vSteelMaterials[0].Name());
}

TEST_F(LegacySections, RebarNamesMapToCodeGradesCaseSensitively)
{
    m_file.Add(ConcreteDef("Exact", 3), false, "exact");
    std::string otherCase = m_sCodeRebar;
    std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ASSERT_NE(otherCase, m_sCodeRebar) << "the grade name needs letters";
    m_file.list.m_Section.m_vRebar.emplace_back(otherCase, "", 1, 2.0e11, 4.6e8, 0.05);
    m_file.Add(ConcreteDef("Other case", 4), false, "other case");
    m_file.Add(ConcreteDef("Out of range", 9), false, "out of range");

    XebData model;
    Read(m_file.Text(), model);
    ASSERT_EQ(3u, model.m_vSections.size());
    auto grade = [&](int s)
    { return model.m_vSections[s].Component(0).GeneralRebar().Group(0).Grade(); };
    EXPECT_EQ(2, grade(0)); // the code's second grade
    EXPECT_EQ(4, grade(1)); // unchanged
    EXPECT_EQ(9, grade(2)); // unchanged, no such legacy rebar
    EXPECT_EQ(m_sCodeRebar, model.m_vRebarMaterials[1].Name());
}

TEST_F(LegacySections, AMissingSectionDefinitionIsAReadError)
{
    m_file.Add(ConcreteDef("Def 1", 1), false, "first");
    m_file.Add(ConcreteDef("Def 2", 1), false, "second");
    m_file.list.m_Section.m_vSectionDefs.pop_back();
    XebData model;
    const XebFileResult result = ReadXebData(m_file.Text(), false, model);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Sections"));
    EXPECT_TRUE(model.m_vSections.empty());
}

TEST_F(LegacySections, TheOldestNestedLayoutIsRefusedWithAMessage)
{
    m_file.Add(ConcreteDef("Def 1", 1), false, "first");
    const std::string text =
        FileWithModule(false, 206160, 3, 1, [&](FileIO::CDataFile& f) { m_file.list.Write(f); });
    XebData model;
    const XebFileResult result = ReadXebData(text, false, model);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Sections"));
    EXPECT_TRUE(model.m_vSections.empty());
}

TEST_F(LegacySections, JsonHoldsOnlyExplicitSections)
{
    auto json = [](const std::string& kind)
    {
        return FileWithModule(true, 206160, 4, 1,
                              [&](FileIO::CDataFile& f)
                              {
                                  f.WriteArrayStart(427);
                                  f.WriteObjectStart(0);
                                  f.WriteObjectStart(424);
                                  RuzXebExpSect exp;
                                  exp.m_dWidth = 1.2;
                                  exp.m_dEI = 3.0e9;
                                  exp.Write(f);
                                  f.WriteObjectEnd(424);
                                  f.WriteString(kind, 523);
                                  f.WriteString("Bored pile", 522);
                                  f.WriteObjectEnd(0);
                                  f.WriteArrayEnd(427);
                              });
    };
    XebData model;
    XebFileResult result = ReadXebData(json("EXPLICIT"), true, model);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(1u, model.m_vSections.size());
    EXPECT_EQ("Bored pile", model.m_vSections[0].Name());
    EXPECT_EQ(1.2, model.m_vSections[0].GetUserWidth());

    XebData other;
    result = ReadXebData(json("COMPOSED"), true, other);
    ASSERT_EQ(1u, result.messages.size());
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Sections"));
    EXPECT_TRUE(other.m_vSections.empty());
}

} // namespace
} // namespace Vexal::Data

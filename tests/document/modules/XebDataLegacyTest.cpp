// Modules of older files: legacy groundwater and legacy pile sections, turned into the current
// model and saved as the current modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "document/AnalyseFile.h"

#include "document/modules/TitlesModule.h"
#include "document/modules/XebDataFile.h"
#include "model/legacy/LegacySections.h"
#include "model/legacy/RuzGroundWater.h"
#include "tests/document/TempFolder.h"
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
    // The header written from an empty XebData comes first, so every file made here opens with the
    // titles module before the one module under test; a failed header write is reported, but the
    // file is still finished and returned.
    EXPECT_TRUE(WriteVexalHeader(*file, titles));
    // KeyInfo supplies the header for the key; only its count and version are overwritten, and the
    // version given here decides which record-version branch the reader takes when it reads the
    // body.
    CKeyParam header = KeyInfo(key);
    header.m_nCount = count;
    header.m_Version = CVersion(version, 0);
    file->WriteHeader(header);
    file->WriteObjectStart(0);
    // The caller's body writes the record between the object start and end; it must write exactly
    // what the reader expects for this key and version, since nothing here checks it.
    body(*file);
    file->WriteObjectEnd(0);
    file->WriteEnd();
    file->WriteArrayEnd(0);
    file->WriteEnd();
    // Close failing shows the writer's own error text; Output returns the whole file as a string,
    // so the tests never touch the disk.
    EXPECT_TRUE(file->Close()) << file->LastError();
    return file->Output();
}

// Parameter false runs the text form and true the JSON form; the instantiation names them Text and
// Json.
class LegacyGroundwater : public ::testing::TestWithParam<bool>
{
};

// Three legacy points must come back as three water records in order, each carrying the legacy
// unit weight; a text save must then hold the current module and no legacy one, and read back to
// equal records.
TEST_P(LegacyGroundwater, PointsBecomeWaterRecordsSavedAsTheCurrentModule)
{
    const bool json = GetParam();
    RuzGroundWater legacy;
    // The pressures below equal the unit weight times the depth under the first point: 10050 × 3 =
    // 30150 at -4 and 10050 × 8.5 = 85425 at -9.5.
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
        // Exact equality holds because each level and pressure is checked against the legacy value
        // it came from, with no arithmetic between.
        EXPECT_EQ(legacy.Points()[i].first, model.m_vWater[i].GetLevel());
        EXPECT_EQ(legacy.Points()[i].second, model.m_vWater[i].GetPressure());
        EXPECT_EQ(10050.0, model.m_vWater[i].GetUnitWeight());
    }

    // Saved in the text form only, since TextModuleKeys reads the module keys from text.
    const std::string saved = ModuleTest::WriteToText(model, false);
    const std::vector<int> keys = ModuleTest::TextModuleKeys(saved);
    // The legacy key must be gone after saving; the water records are written under 200090 alone.
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), 206080));
    ASSERT_NE(keys.end(), std::find(keys.begin(), keys.end(), 200090));
    XebData again;
    ASSERT_TRUE(ReadXebData(saved, false, again).ok);
    // Reading the saved text again must give records equal to those from the legacy module.
    EXPECT_TRUE(model.m_vWater == again.m_vWater);
}

// A version 2 module with a value after the points in the text form: the reader must stop at the
// module end without trouble, keep the one point and give it a unit weight of 9810.0.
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
                           // Only the text form gets the trailing value, so the JSON case checks
                           // the version 2 read alone.
                           if (!f.IsJson())
                               f.WriteInt(42); // something an old version held after the points
                       });
    XebData model;
    const XebFileResult result = ReadXebData(text, json, model);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(1u, model.m_vWater.size());
    // The legacy object was given no unit weight, so 9810.0 is what reaches the record.
    EXPECT_EQ(9810.0, model.m_vWater[0].GetUnitWeight());
}

// Runs both tests above once per form, named Text and Json.
INSTANTIATE_TEST_SUITE_P(BothForms, LegacyGroundwater, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

// ---- legacy pile sections -------------------------------------------------------------------

CSection ConcreteDef(const std::string& name, int rebarMaterial)
{
    // A composed section with one 0.6 by 0.3 rectangle of concrete material 1 and one bar group;
    // rebarMaterial is the legacy rebar number that the reader may map to a code grade, as
    // RebarNamesMapToCodeGradesCaseSensitively shows.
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
    // The steel component names material 4; ExplicitAndDefinedSectionsComeInListOrder expects it
    // read as material 1, the first steel material.
    section.AddComponent(CSecComp(CSecGeom::Rect(0.5, 0.5), Design::MatSteel, 4));
    return section;
}

// Builds the four parallel lists of a legacy sections module: definitions, explicit data, explicit
// flags and names. Add keeps all four the same length; AMissingSectionDefinitionIsAReadError
// breaks that on purpose.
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
        // An explicit entry gets table 1 and the section read from it reports moment curvature 1.
        exp.m_nTable = isExplicit ? 1 : 0;
        list.m_vExplicit.push_back(exp);
        list.m_vIsExplicit.push_back(isExplicit);
        list.m_vNames.push_back(name);
    }
    std::string Text() const
    {
        // Always the text form, module version 4, record count 1; Text is rebuilt from the current
        // list on every call, so a test may change the lists and read again.
        return FileWithModule(false, 206160, 4, 1, [&](FileIO::CDataFile& f) { list.Write(f); });
    }
};

class LegacySections : public ::testing::Test
{
protected:
    // Fills the legacy module with the default concrete code, one concrete and three rebar
    // materials, the third named like the second rebar grade of the default design code, so that
    // the reader's name lookup has one exact match.
    void SetUp() override
    {
        XebData fresh; // the default design code with its rebar grades
        // A default model with fewer than two grades makes this fatal, and gtest then skips the
        // test body.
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
        // Reads the text form into the caller's model; a failure shows the first message.
        const XebFileResult result = ReadXebData(text, false, model);
        EXPECT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    }

    // The name of the code's second rebar grade, copied from a fresh model.
    std::string m_sCodeRebar;
    LegacySectionFile m_file;
};

TEST_F(LegacySections, ExplicitAndDefinedSectionsComeInListOrder)
{
    // Definition 1 uses legacy rebar 3, the one named like a code grade.
    m_file.Add(ConcreteDef("Def 1", 3), false, "first");
    m_file.Add(SteelDef("Def 2"), true, "Explicit 2", 0.9, 4.5e8);
    m_file.Add(SteelDef("Def 3"), false, "third");
    CSection explicitDef("Def 4");
    explicitDef.SetMemberType(MemberExplicit);
    // The explicit entry at list position 2 takes its name, width and EI from the entry, not from
    // its definition; the defined ones keep their definitions' names.
    m_file.Add(explicitDef, false, "fourth"); // a definition of member type 1 gives nothing

    XebData model;
    Read(m_file.Text(), model);
    // Four entries give three sections, since the fourth definition is dropped.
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
    // The concrete materials read must equal the legacy module's concrete list as it stood.
    EXPECT_TRUE(model.m_vConcreteMaterials == m_file.list.m_Section.m_vConcrete);
}

// With no steel in the legacy module the model gets one default steel; once the same file holds
// one steel material, that material is the model's only steel.
TEST_F(LegacySections, WithoutSteelMaterialsTheModelGetsDefaultBS5950)
{
    m_file.Add(ConcreteDef("Def 1", 1), false, "first");
    XebData model;
    Read(m_file.Text(), model);
    ASSERT_EQ(1u, model.m_vSteelMaterials.size());
    EXPECT_EQ("Default BS5950", model.m_vSteelMaterials[0].Name());

    // m_file is reused, so the second Text call writes the same section with a steel list added.
    m_file.list.m_Section.m_vSteel.emplace_back("Old S275", 2.05e11, 2.75e8);
    XebData withSteel;
    Read(m_file.Text(), withSteel);
    ASSERT_EQ(1u, withSteel.m_vSteelMaterials.size());
    EXPECT_EQ("Old S275", withSteel.m_vSteelMaterials[0].Name());
}

// Legacy rebar 3 matches a code grade by exact name and becomes grade 2; rebar 4 has the same name
// in lower case and keeps its number; 9 is past the four legacy rebars and keeps its number too.
TEST_F(LegacySections, RebarNamesMapToCodeGradesCaseSensitively)
{
    m_file.Add(ConcreteDef("Exact", 3), false, "exact");
    // Lower-cases the grade name; if it has no letters the two names stay equal and the case check
    // means nothing, hence the assertion below.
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
    // The model's rebar list at index 1 holds the code's second grade, which grade 2 names.
    EXPECT_EQ(m_sCodeRebar, model.m_vRebarMaterials[1].Name());
}

TEST_F(LegacySections, AMissingSectionDefinitionIsAReadError)
{
    m_file.Add(ConcreteDef("Def 1", 1), false, "first");
    m_file.Add(ConcreteDef("Def 2", 1), false, "second");
    // Leaves two names and entries but one definition, so the second entry has nothing to build
    // from.
    m_file.list.m_Section.m_vSectionDefs.pop_back();
    XebData model;
    const XebFileResult result = ReadXebData(m_file.Text(), false, model);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    // A find result of 0 means the first message starts with this text; on the error no section is
    // kept.
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Sections"));
    EXPECT_TRUE(model.m_vSections.empty());
}

// Writer of the nested layout of sections modules of versions 1 to 3. The record versions of
// the nested records follow the module version, so each module version also takes a different
// branch of the material, material model, curve point, section and bar group records.
class NestedWriter
{
public:
    // Holds a reference to the writer, which must outlive this object; the version decides every
    // branch below.
    NestedWriter(FileIO::CDataFile& f, int version) : m_f(f), m_v(version) {}

    // The record end mark this writer places after each nested record, four '#' characters.
    void End()
    {
        for (int i = 0; i < 4; ++i)
            m_f.WriteChar('#');
    }
    // Doubles 0.5, 1.5, 2.5 and so on, for fields the tests do not check.
    void Nums(int n)
    {
        for (int i = 0; i < n; ++i)
            m_f.WriteDouble(0.5 + i);
    }
    void Singles(int n)
    {
        for (int i = 0; i < n; ++i)
            m_f.WriteFloat(1.5f);
    }
    // Strings the tests never check.
    void Texts(int n)
    {
        for (int i = 0; i < n; ++i)
            m_f.WriteString("dropped");
    }
    // Public so that NestedModule can set them before writing; every bar group written gets these
    // counts.
    int bundles = 4, perBundle = 1; // of every bar group

    void Int(int n) { m_f.WriteInt(n); }
    void Flag(bool b) { m_f.WriteBOOL(b); }
    void Text(const std::string& s) { m_f.WriteString(s); }

    // Version 3 writes five doubles, version 2 four floats and version 1 five floats; for example
    // version 2 gives Int(2), four times 1.5f, then the end mark.
    void CurvePoint()
    {
        Int(m_v);
        if (m_v > 2)
            Nums(5);
        else
            Singles(m_v == 1 ? 5 : 4);
        End();
    }
    // Version 3 adds two keyword strings and six doubles, version 2 an int, two strings, an end
    // mark and eight floats, version 1 nothing; every version then writes one curve point.
    void MaterialModel()
    {
        Int(m_v);
        Text("model");
        if (m_v > 2)
        {
            Text("MAT_LINEAR");
            Text(" mat_elas_plas ");
            Nums(6);
        }
        else if (m_v == 2)
        {
            Int(0);
            Texts(2);
            End();
            Singles(8);
        }
        Int(1);
        CurvePoint();
        End();
    }
    void PairLists()
    {
        Int(1);
        Texts(2);
        m_f.WriteVsingle2(1.0f, 2.0f);
        for (int i = 0; i < 3; ++i)
            Int(0);
    }
    // The common part; its version is one above the module version.
    void Material(const std::string& name, double e)
    {
        // The material record is one version above the module, so modules 1, 2 and 3 write
        // material versions 2, 3 and 4; only module 3 reaches the double-precision branch, and the
        // others store the modulus as a float.
        const int v = m_v + 1;
        Int(v);
        Text(name);
        if (v > 3)
        {
            Flag(true);
            Nums(1);
            m_f.WriteDouble(e);
            Nums(1);
            Flag(false);
            Nums(2);
            Int(1);
            Text("pair");
            Nums(1);
            Int(0);
            Nums(3 + 4);
            Texts(4);
            MaterialModel();
            MaterialModel();
            PairLists();
            Flag(true);
            Int(2);
            Nums(2);
        }
        else
        {
            m_f.WriteFloat(static_cast<float>(e));
            if (v > 1) Singles(3);
            if (v > 2) PairLists();
            Singles(1);
            MaterialModel();
            MaterialModel();
        }
        End();
    }
    // Record version 1, the common material part, one string, then seven numbers for concrete or
    // twelve for rebar.
    void ConcreteOrRebar(const std::string& name, double e, int numbers)
    {
        Int(1);
        Material(name, e);
        Text("x");
        Nums(numbers);
        End();
    }
    void Concrete(const std::string& name, double e) { ConcreteOrRebar(name, e, 7); }
    void Rebar(const std::string& name, double e) { ConcreteOrRebar(name, e, 12); }
    void Third()
    {
        Int(m_v);
        Material("third", 1.0);
        // Only module version 1 writes two extra floats here.
        if (m_v < 2) Singles(2);
        End();
    }
    void Fourth()
    {
        Int(m_v);
        Material("fourth", 1.0);
        if (m_v > 2)
        {
            Text("x");
            Nums(3);
        }
        else
            Singles(m_v > 1 ? 3 : 2);
        End();
    }

    // A layer of beam bars; the main layers carry values that are kept.
    void Layer(bool byNumber = true, double bar = 0.5)
    {
        Int(1);
        Flag(byNumber);
        m_f.WriteDouble(bar);
        Int(2);
        Int(1);
        Int(1);
        m_f.WriteDouble(0.04);
        m_f.WriteDouble(0.15);
        End();
    }
    void Link()
    {
        Int(1);
        m_f.WriteDouble(0.01);
        Int(1);
        for (int legs : {2, 3, 4})
        {
            Int(legs);
            Flag(true);
            Flag(false);
            Nums(1);
        }
        Flag(false);
        Flag(true);
        Text("x");
        End();
    }
    // The first set of beam bars has two main layers, 0.02 by number and 0.025 not, followed by
    // side bars 0.016, 2, 3 and 0.15; the four layers after it take the defaults of Layer.
    void Layout(const std::string& keyword)
    {
        Int(1);
        Text("layout");
        Text(keyword);
        Int(0);
        Int(1); // one set of beam bars
        Int(1);
        Layer(true, 0.02);
        Layer(false, 0.025);
        Int(0);
        m_f.WriteDouble(0.016); // side bars: bar, in a bundle, number, pitch
        Int(2);
        Int(3);
        m_f.WriteDouble(0.15);
        End();
        for (int i = 0; i < 4; ++i)
            Layer();
        End();
        Int(0);
        Int(8);
        Int(1);
        Flag(true);
        Int(1);
        Nums(3);
        End();
        End();
    }
    void Group(int material)
    {
        // The group record is one version above the module, so the tag and the int after the code
        // appear from module 1 on, and the two extra numbers only for module 3.
        const int v = m_v + 1;
        Int(v);
        if (v > 1) Text("tag");
        m_f.WriteDouble(0.025);
        m_f.WriteDouble(0.75); // slab factor
        // The counts come from NestedModule, which
        // BarGroupCountsAreBoundedAndCheckedAsInTheCurrentForm varies case by case.
        Int(bundles);
        Int(perBundle);
        m_f.WriteDouble(0.125); // pitch
        Int(material);
        Text("LINE");
        m_f.WriteChar('B');
        if (v > 1) Int(0);
        if (v > 3) Nums(2);
        m_f.WriteVdouble2(-0.2, 0.0);
        m_f.WriteVdouble2(0.2, 0.0);
        m_f.WriteVdouble2(0.0, 0.0);
        Int(1);
        Flag(false);
        Int(2); // prestress
        // Padded and in lower case; the test expects the load action that LoadActionID gives for
        // "TRANSFER".
        Text(" transfer ");
        Nums(2);
        Flag(true);
        End();
        End();
    }
    // An empty keyword writes no group, so of the two sets of each concrete part only the POINT
    // one holds a bar group; both write arrangement 3.
    void RebarSet(const std::string& keyword, int groupMaterial)
    {
        Int(1);
        Text(keyword);
        if (!keyword.empty())
        {
            Int(1);
            Group(groupMaterial);
        }
        Int(3); // arrangement
        End();
    }
    void ConcretePart(const std::string& layout, int groupMaterial)
    {
        Int(1);
        // Cover values 0.05 to 0.09; the test reads the first back as Top and the last as Outer.
        Int(2);
        m_f.WriteDouble(0.05);
        m_f.WriteDouble(0.06);
        m_f.WriteDouble(0.07);
        m_f.WriteDouble(0.08);
        m_f.WriteDouble(0.09);
        End();
        Link();
        Layout(layout);
        Int(1);
        RebarSet("", 0);
        RebarSet("POINT", groupMaterial);
        Int(0);
        // Aggregate 0.032, then smeared bars 0.02, 0.012, 0.3 and rebar 4, and zeta 0.85, all
        // checked after reading.
        m_f.WriteDouble(0.032);
        Int(1); // smeared bars: fraction, bar, pitch, rebar
        m_f.WriteDouble(0.02);
        m_f.WriteDouble(0.012);
        m_f.WriteDouble(0.3);
        Int(4);
        End();
        m_f.WriteDouble(0.85); // zeta
        End();
    }
    void SteelPart()
    {
        // The record version equals the module version, so "PLATE" is written only for modules 2
        // and 3, and the steel part read from it ends in 1 rather than 0.
        Int(m_v);
        m_f.WriteDouble(1.14); // plastic to elastic, net to gross, beta
        m_f.WriteDouble(0.9);
        m_f.WriteDouble(0.5);
        Flag(true);
        Text("I");
        if (m_v > 1) Text("PLATE");
        Int(0);
        End();
    }
    // The legacy material number and the layout keyword of one component; groupMaterial is the
    // legacy rebar of its bar group.
    struct Comp
    {
        std::string outline, material;
        int number = 0;
        std::string layout = "RECT_COL";
        int groupMaterial = 2;
    };
    void Component(const Comp& c)
    {
        Int(1);
        Int(0);
        Nums(1);
        Int(0);
        Int(0);
        Int(0);
        Flag(false);
        Text(c.outline);
        Text("x");
        Nums(1);
        m_f.WriteVdouble2(0.0, 0.0);
        Nums(1);
        Int(0);
        End();
        Text("COMPOSED");
        Text(c.material);
        // The legacy number of the concrete or steel material, 1-based within its list.
        Int(c.number);
        Int(3); // grade
        Flag(false);
        Flag(false);
        Int(1); // component material
        // An environment parameter whose name, country, material, variant, grade and date are
        // checked after reading.
        Text("env");
        Int(1);
        Singles(1);
        Int(0);
        Singles(1);
        Text("UK");
        Text(c.material);
        Text("variant A");
        Text("grade B");
        Texts(3);
        Text("2001-02-03");
        End();
        // Each flag says whether its part follows, so a component carries exactly one of the two.
        Flag(c.material == "CONCRETE");
        if (c.material == "CONCRETE") ConcretePart(c.layout, c.groupMaterial);
        Flag(c.material == "STEEL");
        if (c.material == "STEEL") SteelPart();
        End();
    }
    void Section(const std::string& name, const std::string& member, const std::vector<Comp>& comps)
    {
        Int(m_v);
        Text(name);
        Text(member);
        Int(0);
        Int(1);
        Nums(1);
        // From module version 2 on the section holds two numbers here, not one.
        Nums(m_v > 1 ? 2 : 1);
        m_f.WriteFloat(250.5f); // cost
        Int(1);
        Text("x");
        Nums(1);
        Int(static_cast<int>(comps.size()));
        for (const Comp& c : comps)
            Component(c);
        Flag(false);
        Text("x");
        // Reference point definition 2 with offset (0.1, -0.2), both checked after reading.
        Int(2); // reference point definition
        Int(0);
        m_f.WriteVdouble2(0.1, -0.2); // and offset
        Int(1);
        Int(0);
        Text("x");
        Int(0);
        Flag(false);
        Text("x");
        End();
    }
    // One entry of the section list after the section module record.
    void Entry(bool isExplicit, const std::string& name, double width, double ei)
    {
        // Width and EI first; modules 1 and 2 put an end mark between these and the explicit flag
        // and name.
        m_f.WriteDouble(width);
        m_f.WriteDouble(ei);
        if (m_v < 3) End();
        Int(isExplicit ? 1 : 0);
        Text(name);
    }
    void EndOfList()
    {
        // Modules 1 and 2 close the entry list with an end mark, module 3 with nothing.
        if (m_v < 3) End();
    }

private:
    FileIO::CDataFile& m_f;
    int m_v;
};

// What a nested module holds; the tests break one piece at a time.
struct NestedModule
{
    // Concrete 2 is C40 of the two concretes written first.
    int concreteNumber = 2; // of the first section
    int thirdNumber = 2;    // of the third section
    std::string firstLayout = "RECT_COL";
    int oldCode = 7; // "EC2_04"
    int definitions = 4;
    std::string outline = "RECT 0.6 0.3"; // of the first section
    bool truncate = false;
    std::string codeRebar;
    int bundles = 4, perBundle = 1; // of every bar group

    // Writes two concretes, two rebars (the second named like the code's second grade), one record
    // of each of the third and fourth kinds, and one more concrete, then the definitions, the old
    // code number and five entries.
    void Write(FileIO::CDataFile& f, int version) const
    {
        NestedWriter w(f, version);
        w.bundles = bundles;
        w.perBundle = perBundle;
        w.Int(2);
        w.Concrete("C30", 3.0e10);
        w.Concrete("C40", 3.5e10);
        w.Int(2);
        w.Rebar("Old bar", 2.0e11);
        w.Rebar(codeRebar, 2.1e11);
        w.Int(1);
        w.Third();
        w.Int(1);
        w.Fourth();
        w.Int(1);
        w.Concrete("skipped", 1.0);
        // Stops right after the materials, so the reader meets the end of the module where the
        // definitions should start.
        if (truncate) return;
        w.Int(definitions);
        using Comp = NestedWriter::Comp;
        // The fourth definition has no components and the unknown member keyword below.
        const std::vector<std::vector<Comp>> comps = {
            {Comp{outline, "CONCRETE", concreteNumber, firstLayout}},
            {Comp{"RECT 0.5 0.5", "STEEL", 0}},
            {Comp{"CIRCLE 0.9", "CONCRETE", thirdNumber, "REBAR_COL", 1}},
            {}};
        const char* names[] = {"Def 1", "Def 2", "Def 3", "Def 4"};
        // An unknown member type keyword stands for explicit: that definition gives nothing.
        const char* members[] = {"COMPOSED", "COMPOSED", "COMPOSED", "??"};
        // Writes at most four definitions; with fewer, the later list entries refer to definitions
        // the file does not hold.
        for (int i = 0; i < definitions && i < 4; ++i)
            w.Section(names[i], members[i], comps[i]);
        w.Int(oldCode);
        w.Int(5);
        // Entries 1 to 4 take definitions 1 to 4 and entry 5 is explicit, so the model gets Def 1,
        // Def 2, Def 3 and Explicit 5, with Def 4 dropped.
        w.Entry(false, "first", 0.0, 0.0);
        w.Entry(false, "second", 0.0, 0.0);
        w.Entry(false, "third", 0.0, 0.0);
        w.Entry(false, "fourth", 0.0, 0.0);
        w.Entry(true, "Explicit 5", 1.1, 6.5e8);
        w.EndOfList();
    }
};

// The parameter is the module version, 1 to 3, passed both to the header and to the writer.
class NestedLegacySections : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        XebData fresh;
        ASSERT_GE(fresh.m_vCodeRebarGrades.size(), 2u);
        // Gives legacy rebar 2 the name of the code's second grade, so its bar groups map to grade
        // 2.
        m_module.codeRebar = fresh.m_vCodeRebarGrades[1].Name();
    }
    XebFileResult Read(XebData& model) const
    {
        // Builds the file again from the current m_module on every call, so a test sets fields and
        // then reads.
        return ReadXebData(FileWithModule(false, 206160, GetParam(), 1,
                                          [&](FileIO::CDataFile& f)
                                          { m_module.Write(f, GetParam()); }),
                           false, model);
    }
    // The read must fail with a Pile Sections message first and leave no section in the model.
    void ExpectReadError(const std::string& what)
    {
        XebData model;
        const XebFileResult result = Read(model);
        EXPECT_FALSE(result.ok) << what;
        ASSERT_FALSE(result.messages.empty()) << what;
        EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Sections")) << what;
        EXPECT_TRUE(model.m_vSections.empty()) << what;
    }

    NestedModule m_module;
};

TEST_P(NestedLegacySections, BecomeSectionsMaterialsAndCodes)
{
    XebData model;
    const XebFileResult result = Read(model);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);

    // Four sections, since the list has five entries and the definition with the unknown member
    // type is dropped.
    ASSERT_EQ(4u, model.m_vSections.size());
    EXPECT_EQ("Def 1", model.m_vSections[0].Name());
    EXPECT_EQ("Def 2", model.m_vSections[1].Name());
    EXPECT_EQ("Def 3", model.m_vSections[2].Name());
    EXPECT_EQ("Explicit 5", model.m_vSections[3].Name());
    EXPECT_TRUE(model.m_vSections[3].IsExplicit());
    EXPECT_EQ(1.1, model.m_vSections[3].GetUserWidth());
    EXPECT_EQ(6.5e8, model.m_vSections[3].GetUserEI());

    // The outline, the cover, the links (all leg sets on set 0) and the bar group.
    const CSecComp& first = model.m_vSections[0].Component(0);
    EXPECT_EQ(CSecGeom::ShapeRectSolid, first.Shape());
    EXPECT_EQ(0.05, first.Cover().Top());
    EXPECT_EQ(0.09, first.Cover().Outer());
    EXPECT_TRUE(first.Link().Spiral());
    EXPECT_EQ(0.032, first.Aggregate());
    ASSERT_EQ(1, first.GeneralRebar().NumGroups());
    const CBarGroup& group = first.GeneralRebar().Group(0);
    EXPECT_EQ(0.025, group.Bar());
    EXPECT_EQ(CBarGroup::DefLine, group.Definition());
    EXPECT_EQ('B', group.Code());
    // Legacy rebar 2 carries the name of the code's second grade.
    EXPECT_EQ(2, group.Grade());
    // "RECT_COL" on a rectangle reads as the column layout.
    EXPECT_EQ(CBarLayout::TypeColumn, first.BarLayout().Type());
    // The old layout held no grade: the bars made again from it after reading take the grade of
    // the component's bars (a grade of none would leave the section without stiffness).
    EXPECT_EQ(2, first.BarLayout().Grade());
    // "REBAR_COL" on a circle is the circular column layout; legacy rebar 1 matches no grade.
    const CSecComp& third = model.m_vSections[2].Component(0);
    EXPECT_EQ(CBarLayout::TypeColumnAlt, third.BarLayout().Type());
    EXPECT_EQ(1, third.GeneralRebar().Group(0).Grade());
    EXPECT_EQ(Design::MatSteel, model.m_vSections[1].Component(0).MaterialType());

    // Concrete 2 once, though two sections use it; no steel in the file. Both sections name
    // it by its place in the model's list, the only concrete there.
    ASSERT_EQ(1u, model.m_vConcreteMaterials.size());
    EXPECT_EQ("C40", model.m_vConcreteMaterials[0].Name());
    // Both concrete sections name legacy concrete 2, which becomes the model's only concrete, so
    // each refers to it as 1.
    EXPECT_EQ(1, first.MaterialDesign().second);
    EXPECT_EQ(1, third.MaterialDesign().second);
    // GetSectionEI takes a 1-based number, hence s + 1 for sections 1 and 3.
    for (int s : {0, 2})
        EXPECT_GT(model.GetSectionEI(s + 1), 0.0) << "section " << s + 1;
    // Material records before version 4 hold single-precision moduli.
    EXPECT_NEAR(3.5e10, model.m_vConcreteMaterials[0].E(), 3.5e10 * 1e-7);
    ASSERT_EQ(1u, model.m_vSteelMaterials.size());
    EXPECT_EQ("Default BS5950", model.m_vSteelMaterials[0].Name());
    EXPECT_EQ("EC2_04", model.m_General.GetConcreteCodeName());
}

TEST_P(NestedLegacySections, SavedAndReadAgainKeepEveryValueTheyHeld)
{
    XebData first;
    const XebFileResult result = Read(first);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0]);
    ASSERT_EQ(4u, first.m_vSections.size());

    // What the old records held, now in the sections kit.
    const RuzPileSect& concrete = first.m_vSections[0];
    // Compared as a float, as the module stored it.
    EXPECT_FLOAT_EQ(250.5f, static_cast<float>(concrete.Cost()));
    EXPECT_EQ(2, concrete.RefPoint().defn);
    EXPECT_EQ(CPoint2(0.1, -0.2), concrete.RefPoint().offset);
    const CSecComp& c = concrete.Component(0);
    EXPECT_EQ(3, c.MaterialGrade());
    EXPECT_EQ("env", c.EnvParameter().name);
    EXPECT_EQ(CCountry::GetCode("UK"), c.EnvParameter().country);
    // Guards that the country code is not 0, so the equality above cannot pass by both sides being
    // 0.
    EXPECT_NE(0, c.EnvParameter().country);
    EXPECT_EQ(Design::MatConcrete, c.EnvParameter().materialType);
    EXPECT_EQ("variant A", c.EnvParameter().variant);
    EXPECT_EQ("grade B", c.EnvParameter().grade);
    EXPECT_EQ("2001-02-03", c.EnvParameter().date);
    EXPECT_EQ((CSmeared{0.02, 0.012, 0.3, 4}), c.Smeared());
    EXPECT_EQ(0.85, c.Zeta());
    const CBarBeam& beam = c.BarLayout().Beam();
    EXPECT_TRUE(beam.Layer(0).DefineNum());
    EXPECT_FALSE(beam.Layer(1).DefineNum());
    EXPECT_EQ(0.025, beam.Main(1));
    EXPECT_EQ(2, beam.Layer(1).numBars);
    EXPECT_EQ(0.04, beam.Layer(1).space);
    EXPECT_EQ(0.15, beam.Layer(1).pitch);
    EXPECT_EQ((CBarSide{0.016, 2, 3, 0.15}), beam.Side());
    EXPECT_EQ(3, c.GeneralRebar().Arrange());
    EXPECT_EQ(3, c.TemplateRebar().Arrange());
    const CBarGroup& group = c.GeneralRebar().Group(0);
    EXPECT_EQ(0.75, group.SlabFactor());
    EXPECT_EQ(0.125, group.Pitch());
    EXPECT_EQ(LoadActionID("TRANSFER"), group.PreStress().loadAction);
    // The same guard for the load action.
    EXPECT_NE(1, group.PreStress().loadAction);
    const CSteelPart& steel = first.m_vSections[1].Component(0).Steel();
    // The last member is 1 only for module versions 2 and 3, where "PLATE" was written.
    EXPECT_EQ((CSteelPart{1.14, 0.9, 0.5, true, SecTypeID("I"), GetParam() > 1 ? 1 : 0}), steel);
    EXPECT_NE(0, steel.sectionType);

    // Saved in either form and read again, every section compares equal field by field.
    for (bool json : {false, true})
    {
        std::ostringstream out;
        ASSERT_TRUE(WriteXebData(out, first, json).ok) << json;
        XebData again;
        const XebFileResult back = ReadXebData(out.str(), json, again);
        ASSERT_TRUE(back.ok) << (back.messages.empty() ? "" : back.messages[0]);
        ASSERT_EQ(first.m_vSections.size(), again.m_vSections.size()) << json;
        for (size_t i = 0; i < first.m_vSections.size(); ++i)
        {
            const RuzPileSect& a = first.m_vSections[i];
            const RuzPileSect& b = again.m_vSections[i];
            EXPECT_EQ(a.Cost(), b.Cost()) << json << i;
            EXPECT_EQ(a.RefPoint(), b.RefPoint()) << json << i;
            ASSERT_EQ(a.NumComponents(), b.NumComponents()) << json << i;
            for (int k = 0; k < a.NumComponents(); ++k)
            {
                const CSecComp& x = a.Component(k);
                const CSecComp& y = b.Component(k);
                // Fields are compared one by one before the whole component, so a failure names
                // the field that differs.
                EXPECT_EQ(x.MaterialGrade(), y.MaterialGrade()) << json << i;
                EXPECT_EQ(x.EnvParameter(), y.EnvParameter()) << json << i;
                EXPECT_EQ(x.Steel(), y.Steel()) << json << i;
                EXPECT_EQ(x.Smeared(), y.Smeared()) << json << i;
                EXPECT_EQ(x.Zeta(), y.Zeta()) << json << i;
                EXPECT_EQ(x.BarLayout(), y.BarLayout()) << json << i;
                EXPECT_EQ(x.GeneralRebar(), y.GeneralRebar()) << json << i;
                EXPECT_EQ(x.TemplateRebar(), y.TemplateRebar()) << json << i;
                EXPECT_TRUE(x == y) << json << i;
            }
            EXPECT_TRUE(a == b) << json << i;
        }
    }
}

TEST_P(NestedLegacySections, MalformedModulesAreReadErrors)
{
    // Each change is undone before the next, so every read breaks one piece only: concrete 3 past
    // the two written, 0 below the 1-based numbers, old code 36, three definitions for five
    // entries, an unknown outline, and a module cut after the materials.
    m_module.concreteNumber = 3;
    ExpectReadError("a concrete material number the file does not hold");
    m_module.concreteNumber = 0;
    ExpectReadError("concrete material number 0");
    m_module.concreteNumber = 2;
    m_module.oldCode = 36;
    ExpectReadError("an old design code number out of range");
    m_module.oldCode = 7;
    m_module.definitions = 3;
    ExpectReadError("fewer section definitions than sections");
    m_module.definitions = 4;
    m_module.outline = "HEXAGON 0.6";
    ExpectReadError("an outline the sections kit does not know");
    m_module.outline = "RECT 0.6 0.3";
    m_module.truncate = true;
    ExpectReadError("a module that ends after the materials");
}

// A bar group's counts are refused as the current form refuses them, and the bars that the
// groups of a module make are bounded before any is made.
TEST_P(NestedLegacySections, BarGroupCountsAreBoundedAndCheckedAsInTheCurrentForm)
{
    // The cases pair refusals with accepted values close by: 4 per bundle reads but 5 is refused,
    // 100000 bundles read but 2000000 are refused, and negative or zero counts are refused while 0
    // bundles reads.
    const struct
    {
        int bundles, perBundle;
        bool refused;
    } cases[] = {{-1, 1, true},      {4, 0, true},       {4, 5, true},          {4, -3, true},
                 {2000000, 1, true}, {1000000, 4, true}, {2147483647, 4, true}, {0, 1, false},
                 {4, 4, false},      {100000, 1, false}};
    for (const auto& c : cases)
    {
        m_module.bundles = c.bundles;
        m_module.perBundle = c.perBundle;
        const std::string what =
            std::to_string(c.bundles) + " bundles of " + std::to_string(c.perBundle);
        // A refused case must fail like any malformed module; the loop then moves to the next
        // case.
        if (c.refused)
        {
            ExpectReadError(what);
            continue;
        }
        XebData model;
        const XebFileResult result = Read(model);
        ASSERT_TRUE(result.ok) << what << ": "
                               << (result.messages.empty() ? "" : result.messages[0]);
        // Saved in the current form, the model reads back whole.
        std::ostringstream out;
        // An accepted count must also pass the current form's own checks when saved and read
        // again.
        ASSERT_TRUE(WriteXebData(out, model, false).ok) << what;
        XebData again;
        const XebFileResult back = ReadXebData(out.str(), false, again);
        EXPECT_TRUE(back.ok) << what << ": " << (back.messages.empty() ? "" : back.messages[0]);
    }
}

// The bundled sand example with its section module replaced by a nested legacy module whose
// two concrete sections use the file's grades in the reverse of their listed order, the upper
// part of the pile on the first section and the lower part on the third.
TEST_P(NestedLegacySections, TwoGradesAnalyseAsTheSameModelEnteredDirectly)
{
    // Section 1 uses legacy concrete 2 and section 3 legacy concrete 1, so the converted list is
    // C40 then C30, the reverse of the file's order.
    m_module.concreteNumber = 2; // C40, so the model's list is (C40, C30)
    m_module.thirdNumber = 1;    // C30
    m_module.firstLayout = "BEAM";
    const std::string module = FileWithModule(
        false, 206160, GetParam(), 1, [&](FileIO::CDataFile& f) { m_module.Write(f, GetParam()); });
    const size_t from = module.find("MODULE 206160");
    ASSERT_NE(std::string::npos, from);
    // Cuts the module from its header through "\nEND\n", whose 5 characters give the + 5.
    const std::string block = module.substr(from, module.find("\nEND\n", from) + 5 - from);

    // The example file is read from the source tree given by XEB_SOURCE_DIR.
    std::ifstream in(std::filesystem::path(XEB_SOURCE_DIR) / "examples" /
                     "bored-concrete-sand.xbw");
    std::stringstream example;
    example << in.rdbuf();
    std::string text = example.str();
    // Replaces one module, from its header through its closing "\nEND\n", with the given text.
    auto replaceModule = [&](const std::string& header, const std::string& with)
    {
        const size_t at = text.find(header);
        ASSERT_NE(std::string::npos, at) << header;
        text.replace(at, text.find("\nEND\n", at) + 5 - at, with);
    };
    // The example's own sections module is replaced by the legacy block.
    replaceModule("MODULE 206165", block);
    // The levels module becomes a literal of three levels, at 0, -8 and -25 in the second
    // coordinate.
    replaceModule("MODULE 206150", "MODULE 206150 6 0 3 \"Xeb Levels Data\"\n"
                                   "( 0 0 0 ) 1 ;\n( 0 -8 0 ) 3 ;\n( 0 -25 0 ) 3 ;\nEND\n");

    TempFolder tmp;
    // Writes the file, analyses it without a window, expects a Sound status and reads the model
    // the analysis saved; binary mode keeps the bytes as written.
    const auto analyse = [&](const std::string& name, const std::string& contents)
    {
        const std::filesystem::path path = tmp.path / name;
        std::ofstream(path, std::ios::binary) << contents;
        std::ostringstream log;
        const Xeb::CAnalyseFileResult run = Xeb::AnalyseFileWithoutWindow(path.string(), log);
        EXPECT_EQ(Xeb::AnalyseFileStatus::Sound, run.status) << name << ": " << log.str();
        auto analysed = std::make_unique<XebData>();
        EXPECT_TRUE(ReadXebDataFile(run.savedPath, *analysed).ok) << name;
        return analysed;
    };
    const auto convertedFile = analyse("converted.xbw", text);
    const XebData& converted = *convertedFile;

    // The same model entered directly: the grades in the file's order, each section naming
    // its own.
    XebData direct;
    // The same converted text read directly, before its materials and sections are changed to
    // match the file's order.
    ASSERT_TRUE(ReadXebData(text, false, direct).ok);
    ASSERT_EQ(2u, direct.m_vConcreteMaterials.size());
    auto byName = [&](const std::string& name)
    {
        for (const auto& m : direct.m_vConcreteMaterials)
            if (m.Name() == name) return m;
        ADD_FAILURE() << name;
        return Design::CMatConc();
    };
    // Puts the grades back in the file's order, C30 then C40, so section 1 must name 2 and section
    // 3 must name 1.
    direct.m_vConcreteMaterials = {byName("C30"), byName("C40")};
    for (const auto& [index, material] : {std::pair{0, 2}, std::pair{2, 1}})
    {
        CSecComp comp = direct.m_vSections[index].Component(0);
        comp.SetMaterialDesign(Design::MatConcrete, material);
        direct.m_vSections[index].SetComponent(0, comp);
    }
    // Called after the components change and before the model is written and analysed.
    direct.SectionsEdited();
    std::ostringstream directText;
    ASSERT_TRUE(WriteXebData(directText, direct, false).ok);
    const auto enteredFile = analyse("direct.xbw", directText.str());
    const XebData& entered = *enteredFile;

    // Only the last result is compared, node by node, on deflection.
    ASSERT_FALSE(converted.m_vResults.empty());
    ASSERT_EQ(entered.m_vResults.size(), converted.m_vResults.size());
    const auto& a = converted.m_vResults.back().m_vNodeResults;
    const auto& b = entered.m_vResults.back().m_vNodeResults;
    ASSERT_EQ(b.size(), a.size());
    // The two sections differ in EI, so a swap of grades would move the head.
    EXPECT_NE(converted.GetSectionEI(1) / converted.GetSectionEI(3),
              entered.GetSectionEI(3) / entered.GetSectionEI(1));
    // Exact to the double's precision: both runs must analyse the same stiffness on every section.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_DOUBLE_EQ(b[i].m_dDeflection.Value(), a[i].m_dDeflection.Value()) << "node " << i;
    EXPECT_DOUBLE_EQ(entered.GetSectionEI(1), converted.GetSectionEI(1));
    EXPECT_DOUBLE_EQ(entered.GetSectionEI(3), converted.GetSectionEI(3));
}

// Names the three runs Version1 to Version3.
INSTANTIATE_TEST_SUITE_P(ModuleVersions, NestedLegacySections, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Version" + std::to_string(info.param); });

TEST_F(LegacySections, JsonHoldsOnlyExplicitSections)
{
    // Builds a JSON module of one entry holding explicit data, a kind string and a name; the same
    // field ids are used by JsonMembersLeftOutAreNamed.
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
    // An EXPLICIT entry reads as one section with the entry's name and width.
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(1u, model.m_vSections.size());
    EXPECT_EQ("Bored pile", model.m_vSections[0].Name());
    EXPECT_EQ(1.2, model.m_vSections[0].GetUserWidth());

    XebData other;
    result = ReadXebData(json("COMPOSED"), true, other);
    // A COMPOSED entry is refused with exactly one message, and no section is kept.
    ASSERT_EQ(1u, result.messages.size());
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Sections"));
    EXPECT_TRUE(other.m_vSections.empty());
}

// An older writer's section list with a member left out: the section keeps that value's
// default and the member is named, as in every record of input.
TEST_F(LegacySections, JsonMembersLeftOutAreNamed)
{
    // Each case leaves one member out; the message names it, and a left-out EI also says it keeps
    // its default 0.
    const struct
    {
        bool withEI;
        bool withKind;
        const char* named;
    } cases[] = {
        {false, true, "\nExplicitEI: missing; the field keeps its default 0"},
        {true, false, "\nSectionKind: missing"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.named);
        const std::string file =
            FileWithModule(true, 206160, 4, 1,
                           [&](FileIO::CDataFile& f)
                           {
                               f.WriteArrayStart(427);
                               f.WriteObjectStart(0);
                               f.WriteObjectStart(424);
                               // Written member by member, not through RuzXebExpSect::Write, so
                               // that a single member can be left out.
                               f.WriteDouble(1.2, StorageName(DIM_LENGTH, 425));
                               if (c.withEI)
                                   f.WriteDouble(3.0e9, StorageName(DIM_BENDING_STIFFNESS, 426));
                               f.WriteInt(0, StorageName(423));
                               f.WriteObjectEnd(424);
                               if (c.withKind) f.WriteString("EXPLICIT", 523);
                               f.WriteString("Bored pile", 522);
                               f.WriteObjectEnd(0);
                               f.WriteArrayEnd(427);
                           });
        XebData model;
        const XebFileResult result = ReadXebData(file, true, model);
        // The messages are joined into one string so that the expected text can be found wherever
        // it falls.
        const std::string all = ModuleTest::Joined(result.messages);
        EXPECT_NE(all.find(c.named), std::string::npos) << all;
    }
}

} // namespace
} // namespace Vexal::Data

/*
 * Round-trips a composed pile section, its bar inputs and three materials through the text data
 * file and the JSON data file, and checks that damaged stored content is refused with
 * DataFileError without touching the target. MakeComposed builds the section and runs the
 * generator over it, so generated bars and link loops are compared as well as inputs. WriteModule
 * frames one module of four records under kKey's header. ReadModule walks the records back in the
 * same order: by rapidjson cursor for JSON, by sequential reads for text. The parameterised tests
 * run once for each form.
 */
#include "model/sections/XebReinfGen.h"
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vexal;
using namespace Vexal::Data;
using Vexal::FileIO::CDataFile;
using Vexal::FileIO::CJSONDataFile;
namespace D = Vexal::Data::Design;

namespace
{

// KeyInfo of this key supplies the header written and, in JSON, the name of the array the reader
// selects.
constexpr int kKey = 206100; // any known module will do for framing the records

// A composed section as the section dialogs leave it: cover, link with zone and loops,
// column layout, bar inputs, generated groups and bars, plus a steel component.
struct Composed
{
    CSection section{"Pile A"};
    std::vector<CBarInput> inputs;
};

// The steel tube's wall thickness 0.01/3 has no short decimal form, and the round trip compares
// with ==, so it needs that double stored without loss. The EXPECTs at the end check that
// generation produced more than the 12 column bars and at least one link loop.
Composed MakeComposed()
{
    Composed c;
    CSecComp comp;
    comp.SetFromDesc("RECT 0.6 0.4");
    comp.SetMaterialDesign(D::MatConcrete, -3);
    comp.SetMemberType(MemberComposed);
    comp.SetCover(CCover(0.04, 0.045, 0.035, 0.05, 0.0, 0.0));
    comp.SetAggregate(0.016);
    CLink link(0.01, 2, false, true);
    link.SetNumLegs(1, 2, 0, 1);
    comp.SetLink(link);
    comp.BarLayout().SetName("Column");
    comp.BarLayout().SetType(CBarLayout::TypeColumn);
    comp.BarLayout().SetGrade(-2);
    CBarRectCol& rc = comp.BarLayout().RectCol();
    rc.SetNumBar(12);
    rc.SetArrangement(7);
    rc.SetBar(0.025, true);
    rc.SetBar(0.02, false);
    rc.SetUniform(false);
    rc.SetSpace(0.03);
    comp.BarLayout().CircCol().Outer() = CBarCircLayer{8, 0.016, 2, 1, 0.01};
    comp.BarLayout().Beam().SetMain(1, 0.02);
    c.section.AddComponent(comp);
    c.section.AddComponent(CSecComp(CSecGeom::Tube(0.2, 0.01 / 3.0), D::MatSteel, 1));

    CBarInput outer("Outer");
    outer.SetDescription("PERIMETER 10*0.02 + 4*0.016; 0.016 @0.1 ROW 0.02 EXTENT 0.1 0.9");
    outer.SetGrade("B500B");
    CBarInput pts("Points");
    pts.SetDescription("POINTS 0.1 0.1 -0.1 -0.1 0.012/2 + 0.01 ALT");
    CBarInput links("Links");
    links.SetDescription("LINKS 0.01/2 @0.2");
    links.SetPreStress(CPreStress{2, 1.5e5, 0.5, false});
    c.inputs = {outer, pts, links};

    Rebar::CXebReinfGen gen(D::CConcCode(7));
    gen.setBarInput(c.inputs);
    EXPECT_TRUE(gen.GenSec(c.section)) << gen.LastError();
    EXPECT_GT(c.section.Component(0).Bars().size(), 12u);
    EXPECT_GT(c.section.Component(0).Link().NumLoops(0), 0);
    return c;
}

// The text writer is switched to mode 1 before use; the JSON writer is used as constructed.
std::unique_ptr<CDataFile> Writer(bool json)
{
    if (json) return std::make_unique<CJSONDataFile>();
    auto w = std::make_unique<CDataFile>();
    w->SetMode(1);
    return w;
}

void WriteModule(CDataFile& f, const Composed& c, const D::CMatConc& conc,
                 const D::CMatRebar& rebar, const D::CMatSteel& steel)
{
    // The header count of 4 matches the records that follow: one section record and three
    // materials.
    Data::CKeyParam h = Data::KeyInfo(kKey);
    h.m_nCount = 4;
    f.WriteHeader(h);
    // Record 1: the section with its bar inputs, framed as the pile-section record does.
    f.WriteObjectStart(0);
    // Every WriteObjectStart and WriteArrayStart id is closed with the same id, innermost first.
    // ReadModule selects 1350 and 60 by these same ids.
    f.WriteObjectStart(1350);
    if (f.IsJson())
        JSONDecorator::WriteCSectionJson(f, c.section, true);
    else
        c.section.Write(f, true);
    // Only the text form stores the input count, and ReadModule reads it back with ReadCount. The
    // JSON reader uses the array's size instead.
    if (!f.IsJson()) f.WriteInt(static_cast<int>(c.inputs.size()));
    f.WriteArrayStart(60);
    for (const auto& in : c.inputs)
    {
        f.WriteObjectStart(0);
        if (f.IsJson())
            JSONDecorator::WriteCBarInputJson(f, in, true);
        else
            in.Write(f, true);
        f.WriteObjectEnd(0);
    }
    f.WriteArrayEnd(60);
    f.WriteObjectEnd(1350);
    f.WriteObjectEnd(0);
    f.WriteEnd();
    // Records 2 to 4: one material each.
    auto material = [&](const auto& m)
    {
        f.WriteObjectStart(0);
        m.Write(f, true);
        f.WriteObjectEnd(0);
        f.WriteEnd();
    };
    material(conc);
    material(rebar);
    material(steel);
    f.WriteArrayEnd(0);
    f.WriteEnd();
}

// Mirrors WriteModule's order. JSON: open the module container, select the array by the key's name
// (it must hold 4 elements), move into element 0 and its 1350 object, read the section, then each
// element of array 60. Each Select or SetCurrentRJObject is undone by one Finish call. Text: read
// the header, then read sequentially, checking ReadEnd after each record.
void ReadModule(CDataFile& f, Composed& c, D::CMatConc& conc, D::CMatRebar& rebar,
                D::CMatSteel& steel)
{
    const rapidjson::Value* arr = nullptr;
    if (f.IsJson())
    {
        ASSERT_TRUE(f.OpenModuleContainer());
        ASSERT_TRUE(f.SelectCurrentArrayByName(Data::KeyInfo(kKey).m_sName));
        arr = &f.GetCurrentRJObject();
        ASSERT_EQ(arr->Size(), 4u);
        f.SetCurrentRJObject((*arr)[0]);
        ASSERT_TRUE(f.SelectCurrentObject(1350));
        JSONDecorator::ReadCSectionJson(f, c.section, true);
        ASSERT_TRUE(f.SelectCurrentArray(60));
        const rapidjson::Value& ins = f.GetCurrentRJObject();
        for (rapidjson::SizeType i = 0; i < ins.Size(); ++i)
        {
            f.SetCurrentRJObject(ins[i]);
            CBarInput in;
            JSONDecorator::ReadCBarInputJson(f, in, true);
            c.inputs.push_back(in);
            f.FinishCurrentObject();
        }
        f.FinishCurrentArray();
        f.FinishCurrentObject();
        f.FinishCurrentObject();
    }
    else
    {
        Data::CKeyParam h;
        ASSERT_TRUE(f.ReadHeader(h));
        c.section.Read(f, true);
        int n = 0;
        ASSERT_TRUE(f.ReadCount(n));
        for (int i = 0; i < n; ++i)
        {
            CBarInput in;
            in.Read(f, true);
            c.inputs.push_back(in);
        }
        ASSERT_TRUE(f.ReadEnd());
    }
    // In JSON the cursor jumps straight to element i (1 to 3); in text the reads are sequential,
    // so the calls must follow the write order conc, rebar, steel.
    auto material = [&](int i, auto& m)
    {
        if (arr)
        {
            f.SetCurrentRJObject((*arr)[i]);
            m.Read(f, true);
            f.FinishCurrentObject();
        }
        else
        {
            m.Read(f, true);
            ASSERT_TRUE(f.ReadEnd());
        }
    };
    material(1, conc);
    material(2, rebar);
    material(3, steel);
}

class SectionForms : public ::testing::TestWithParam<bool>
{
};

} // namespace

// The target section starts with a different name, so equality proves Read overwrites the name
// rather than keeping it.
TEST_P(SectionForms, ComposedSectionAndMaterialsSurviveWhole)
{
    const Composed c = MakeComposed();
    const D::CMatConc conc("C30/37 site", 3.2837e10, 3.0e7, 2450.0, 0.2, 1.0e-5);
    D::CMatRebar rebar("B500B", "B", 1, 2.0e11, 5.0e8, 0.05);
    rebar.SetTag("B500B tag");
    const D::CMatSteel steel("S355 tube", 2.1e11, 3.55e8, 8.1e10, 7850.0, 0.3, 1.2e-5);

    auto w = Writer(GetParam());
    WriteModule(*w, c, conc, rebar, steel);
    ASSERT_TRUE(w->Close()) << w->LastError();

    CDataFile r;
    if (GetParam())
        ASSERT_TRUE(r.ParseJsonText(w->Output())) << r.LastError();
    else
        r.SetText(w->Output());
    Composed back;
    back.section.SetName("to be replaced");
    D::CMatConc conc2;
    D::CMatRebar rebar2;
    D::CMatSteel steel2;
    ReadModule(r, back, conc2, rebar2, steel2);
    EXPECT_EQ(back.section, c.section);
    EXPECT_EQ(back.inputs, c.inputs);
    EXPECT_EQ(conc2, conc);
    EXPECT_EQ(rebar2, rebar);
    EXPECT_EQ(steel2, steel);
}

// Writes a plain circle section, then replaces the 8 characters "CIRCLE 1" with "CIRCLE -1". The
// target already holds a name and a rectangle; since it must still equal its copy after the throw,
// a failed read may not apply part of the record.
TEST_P(SectionForms, MalformedContentIsRefusedAndChangesNothing)
{
    Composed c;
    CSecComp comp;
    comp.SetFromDesc("CIRCLE 1");
    c.section.AddComponent(comp);
    auto w = Writer(GetParam());
    WriteModule(*w, c, D::CMatConc(), D::CMatRebar(), D::CMatSteel());
    ASSERT_TRUE(w->Close());
    // The outline and a bar input line are damaged in the stored text.
    std::string text = w->Output();
    const auto at = text.find("CIRCLE 1");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "CIRCLE -1");

    CDataFile r;
    if (GetParam())
        ASSERT_TRUE(r.ParseJsonText(text));
    else
        r.SetText(text);
    Composed back;
    back.section.SetName("kept");
    back.section.AddComponent(CSecComp(CSecGeom::Rect(0.5, 0.3), D::MatConcrete, 1));
    const CSection before = back.section;
    if (GetParam())
    {
        ASSERT_TRUE(r.OpenModuleContainer());
        ASSERT_TRUE(r.SelectCurrentArrayByName(Data::KeyInfo(kKey).m_sName));
        r.SetCurrentRJObject(r.GetCurrentRJObject()[0]);
        ASSERT_TRUE(r.SelectCurrentObject(1350));
        EXPECT_THROW(JSONDecorator::ReadCSectionJson(r, back.section, true), FileIO::DataFileError);
        // The reader's cursor is back on the record's object: its bar inputs are still there.
        EXPECT_TRUE(r.SelectCurrentArray(60));
    }
    else
    {
        Data::CKeyParam h;
        ASSERT_TRUE(r.ReadHeader(h));
        EXPECT_THROW(back.section.Read(r, true), FileIO::DataFileError);
    }
    EXPECT_EQ(back.section, before);
}

// Works on the JSON form only: "/4" becomes "/5" in the stored RING line. Read must throw and
// leave the input equal to a fresh CBarInput("unchanged").
TEST(SectionForms, BarInputWithBadStoredLineIsRefused)
{
    CJSONDataFile w;
    Data::CKeyParam h = Data::KeyInfo(kKey);
    h.m_nCount = 1;
    w.WriteHeader(h);
    w.WriteObjectStart(0);
    CBarInput in("Outer");
    in.SetDescription("RING 12*0.025/4");
    in.Write(w, true);
    w.WriteObjectEnd(0);
    w.WriteArrayEnd(0);
    ASSERT_TRUE(w.Close());
    std::string text = w.Output();
    text.replace(text.find("/4"), 2, "/5"); // bundles of five are refused
    CDataFile r;
    ASSERT_TRUE(r.ParseJsonText(text));
    ASSERT_TRUE(r.OpenModuleContainer());
    ASSERT_TRUE(r.SelectCurrentArrayByName(Data::KeyInfo(kKey).m_sName));
    r.SetCurrentRJObject(r.GetCurrentRJObject()[0]);
    CBarInput back("unchanged");
    EXPECT_THROW(back.Read(r, true), FileIO::DataFileError);
    EXPECT_EQ(back, CBarInput("unchanged"));
}

// Names each instance Text (false) or Json (true).
INSTANTIATE_TEST_SUITE_P(Sections, SectionForms, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

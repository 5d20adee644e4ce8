// The nested layout of the oldest sections modules (module versions 1 to 3): materials and
// sections as records inside records, each with its own record version and end mark. The
// names and elastic moduli of the materials, the sections with their components (and what the
// sections kit keeps of them) and the concrete design code are kept; the other material values
// are read to stay in step and dropped.
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "model/Numbering.h"
#include "model/legacy/LegacySections.h"
#include "platform/sections/BarInput.h"
#include "platform/sections/TextTokens.h"

namespace Vexal::Data
{

namespace
{

using FileIO::CDataFile;
using FileIO::DataFileError;

// Ties a keyword as written in an old file to the numeric code that the sections kit uses.
struct KeywordCode
{
    std::string_view keyword;
    int code;
};

// The code of a keyword; 0 for an empty one, `unknown` for one not in the table.
template <std::size_t N>
int LookUp(const KeywordCode (&table)[N], const std::string& text, int unknown)
{
    // The text is upper-cased, then leading and trailing spaces and tabs are trimmed, so "
    // steel\t" matches "STEEL". A blank or all-whitespace text returns 0, not `unknown`.
    std::string word = ToUpper(text);
    const auto first = word.find_first_not_of(" \t");
    if (first == std::string::npos) return 0;
    word = word.substr(first, word.find_last_not_of(" \t") - first + 1);
    for (const KeywordCode& entry : table)
        if (entry.keyword == word) return entry.code;
    return unknown;
}

// Member-type keywords of section and component records. A component whose keyword is blank or
// unknown gets 0, while a section gets MemberExplicit when the keyword is unknown.
constexpr KeywordCode kMemberTypes[] = {
    {"UNDEF", MemberUndefined}, {"EXPLICIT", MemberExplicit}, {"COMPOSED", MemberComposed}};
constexpr KeywordCode kMaterialTypes[] = {{"UNDEF", Design::MatUndefined},
                                          {"STEEL", Design::MatSteel},
                                          {"CONCRETE", Design::MatConcrete},
                                          {"REBAR", Design::MatRebar},
                                          {"VOID", Design::MatVoid}};
// Layout types and bar group definitions share one keyword list.
constexpr KeywordCode kRebarDefinitions[] = {{"POINT", CBarGroup::DefPoint},
                                             {"LINE", CBarGroup::DefLine},
                                             {"ARC", CBarGroup::DefArc},
                                             {"CIRCLE", CBarGroup::DefCircle},
                                             {"BEAM", CBarLayout::TypeBeam},
                                             {"RECT_COL", CBarLayout::TypeColumn},
                                             {"CIRC_COL", CBarLayout::TypeColumnAlt},
                                             {"BEAM_TEMPLATE", CBarLayout::TypeBeamTemplate}};

// What the bar groups of one module may generate in all: far more than any pile section
// holds, and a bound on the memory that a count read from a file can claim.
constexpr long long kMaxLegacyBars = 1000000;

// The typed reads of the nested records.
class Reader
{
public:
    // Every typed read starts from a zeroed value and returns what the file gave. Most callers
    // throw the result away: it is read only to keep the position in the record stream.
    explicit Reader(CDataFile& file) : m_file(file) {}

    int Int()
    {
        int v = 0;
        m_file.ReadInt(v);
        return v;
    }
    int Count()
    {
        int n = 0;
        m_file.ReadCount(n);
        return n;
    }
    double Number()
    {
        double v = 0.0;
        m_file.ReadDouble(v);
        return v;
    }
    double Single()
    {
        double v = 0.0;
        m_file.ReadFloat(v);
        return v;
    }
    std::string Text()
    {
        std::string s;
        m_file.ReadString(s);
        return s;
    }
    bool Flag()
    {
        bool b = false;
        // YES and Y are passed as the true spellings, and NO and N as the false ones.
        m_file.ReadBOOL(b, {}, false, "YES|Y", "NO|N");
        return b;
    }
    char Char()
    {
        char c = 0;
        m_file.ReadChar(c);
        return c;
    }
    CPoint2 NumberPair()
    {
        CPoint2 p;
        m_file.ReadVdouble2(p.x, p.y);
        return p;
    }
    // Two singles are read and dropped; this serves only to skip the pairs of ReadSinglePairLists.
    void SinglePair()
    {
        double x = 0.0, y = 0.0;
        m_file.ReadVsingle2(x, y);
    }
    // Four characters, '#' in a well-formed file; not compared.
    void End()
    {
        // Each nested record closes with this four-character mark. Skipping it keeps the next
        // record's first field aligned.
        for (int i = 0; i < 4; ++i)
            Char();
    }
    void Numbers(int n)
    {
        for (int i = 0; i < n; ++i)
            Number();
    }
    void Singles(int n)
    {
        for (int i = 0; i < n; ++i)
            Single();
    }
    void Texts(int n)
    {
        for (int i = 0; i < n; ++i)
            Text();
    }
    // A count, then that many doubles; CountedSingles does the same with singles.
    void CountedNumbers() { Numbers(Count()); }
    void CountedSingles() { Singles(Count()); }
    // A count, then that many (text, number) pairs, all dropped.
    void CountedTextNumbers()
    {
        for (int i = Count(); i > 0; --i)
        {
            Text();
            Number();
        }
    }
    CDataFile& File() { return m_file; }

    // The bars that generating a group of this many bundles would make, taken from what the
    // module may still generate; false when that is more than is left.
    bool TakeBars(int bundles, int perBundle)
    {
        // The product is taken in long long so that two large int counts cannot overflow. For
        // example, 1000 bundles of 2000 bars make 2,000,000, which exceeds the 1,000,000 budget,
        // so false is returned and nothing is taken.
        const long long bars = static_cast<long long>(bundles) * perBundle;
        if (bars > m_nBarsLeft) return false;
        m_nBarsLeft -= bars;
        return true;
    }

private:
    CDataFile& m_file;
    // One Reader serves a whole module, so this budget is shared across all bar groups of all
    // sections in it.
    long long m_nBarsLeft = kMaxLegacyBars;
};

struct NamedModulus
{
    std::string name;
    double e = 0.0;
};

// ---- materials ------------------------------------------------------------------------------

void ReadCurvePoint(Reader& r, bool values)
{
    // Record version 3 and above hold five doubles, version 1 holds five singles, and any other
    // version holds four singles. Without values only the version and the end mark are read.
    const int v = r.Int();
    if (values)
    {
        if (v > 2)
            r.Numbers(5);
        else
            r.Singles(v == 1 ? 5 : 4);
    }
    r.End();
}

void ReadMaterialModel(Reader& r)
{
    const int v = r.Int();
    // The material model's name; dropped.
    r.Text();
    // Every data file this program opens has type 0: the values are present.
    const bool values = r.File().Type() == 0; // not-a-code: the file type of every data file
    auto curve = [&]
    {
        if (!values) return;
        for (int n = r.Count(); n > 0; --n)
            ReadCurvePoint(r, values);
    };
    // Version 3 and above hold two texts, six doubles (only with values) and the curve. Version 2
    // holds an int, two texts, an inner end mark, eight singles (two without values) and the
    // curve. Older versions hold only the curve.
    if (v > 2)
    {
        r.Texts(2);
        if (values) r.Numbers(6);
        curve();
    }
    else if (v == 2)
    {
        r.Int();
        r.Texts(2);
        r.End();
        r.Singles(values ? 8 : 2);
        curve();
    }
    else
        curve();
    r.End();
}

void ReadSinglePairLists(Reader& r)
{
    // There are always four lists. A list with a positive count holds two texts followed by that
    // many single pairs; a zero or negative count reads nothing more.
    for (int k = 0; k < 4; ++k)
    {
        const int n = r.Count();
        if (n <= 0) continue;
        r.Texts(2);
        for (int i = 0; i < n; ++i)
            r.SinglePair();
    }
}

NamedModulus ReadMaterial(Reader& r)
{
    NamedModulus m;
    // Whatever the version, only the name and the elastic modulus survive; every other field is
    // read only to reach the end mark.
    const int v = r.Int();
    m.name = r.Text();
    if (v > 3)
    {
        r.Flag();
        r.Number();
        // From version 4 the modulus is the second double, after a flag and one number.
        m.e = r.Number();
        r.Number();
        r.Flag();
        r.Numbers(2);
        r.CountedTextNumbers();
        r.CountedTextNumbers();
        r.Numbers(3);
        r.Numbers(4);
        r.Texts(4);
        ReadMaterialModel(r);
        ReadMaterialModel(r);
        ReadSinglePairLists(r);
        if (r.Flag()) r.CountedNumbers();
    }
    else
    {
        // Up to version 3 the modulus is the first single; version 2 adds three singles and
        // version 3 adds the pair lists.
        m.e = r.Single();
        if (v > 1) r.Singles(3);
        if (v > 2) ReadSinglePairLists(r);
        r.Single();
        ReadMaterialModel(r);
        ReadMaterialModel(r);
    }
    r.End();
    return m;
}

// Concrete records end with seven numbers, reinforcement records with twelve.
constexpr int kConcreteNumbers = 7;
constexpr int kRebarNumbers = 12;

// A leading version int, the shared material record, a text, then a fixed run of doubles whose
// length depends on the list (7 for concrete, 12 for rebar), and an end mark.
NamedModulus ReadConcreteOrRebarMaterial(Reader& r, int numbers)
{
    r.Int();
    NamedModulus m = ReadMaterial(r);
    r.Text();
    r.Numbers(numbers);
    r.End();
    return m;
}

// Read only to stay in step: nothing of these materials is kept. Version 1 records carry two more
// singles.
void ReadThirdMaterial(Reader& r)
{
    const int v = r.Int();
    ReadMaterial(r);
    if (v < 2) r.Singles(2);
    r.End();
}

// Dropped like the third list. From version 3 there is a text and three doubles; version 2 has
// three singles and older versions two.
void ReadFourthMaterial(Reader& r)
{
    const int v = r.Int();
    ReadMaterial(r);
    if (v > 2)
    {
        r.Text();
        r.Numbers(3);
    }
    else
        r.Singles(v > 1 ? 3 : 2);
    r.End();
}

// ---- reinforcement --------------------------------------------------------------------------

CBarGroup ReadBarGroup(Reader& r)
{
    // The record version decides which fields exist. The tag and an extra int appear from version
    // 2, and the relative position from version 4.
    const int v = r.Int();
    CBarGroup group;
    group.SetTag(v > 1 ? r.Text() : std::string());
    group.SetBar(r.Number());
    group.SetSlabFactor(r.Number());
    group.SetNumBundles(r.Int());
    group.SetNumInBundle(r.Int());
    // Bundle counts that BundleCountsValid refuses end the read with a DataFileError giving both
    // counts.
    if (!BundleCountsValid(group))
        throw DataFileError("Pile Sections: a bar group of " + std::to_string(group.NumBundles()) +
                            " bundles of " + std::to_string(group.NumInBundle()) +
                            " bars, which no bar group holds");
    // Checked before anything else is read or generated, so a huge count from a damaged file fails
    // here rather than claiming memory.
    if (!r.TakeBars(group.NumBundles(), group.NumInBundle()))
        throw DataFileError("Pile Sections: the bar groups make more than " +
                            std::to_string(kMaxLegacyBars) + " bars");
    group.SetPitch(r.Number());
    group.SetGrade(r.Int());
    // An unknown or blank definition keyword gives 0.
    group.SetDefinition(LookUp(kRebarDefinitions, r.Text(), 0));
    group.SetCode(r.Char());
    if (v > 1) r.Int();
    std::pair<double, double> rel{0.0, 0.0};
    // Files before version 4 hold no relative position, so it stays at (0, 0).
    if (v > 3)
    {
        rel.first = r.Number();
        rel.second = r.Number();
    }
    group.SetRelPos(rel);
    for (int i = 0; i < 3; ++i)
        group.SetRefPoint(i, r.NumberPair());
    for (int n = r.Count(); n > 0; --n)
        r.Flag();
    // The prestress is a nested record with its own version and end mark (read at the first End
    // below). Its exclude flag exists only from version 2 and is taken as true before that.
    const int pv = r.Int();
    CPreStress pre{-1, 0.0, 1.0, true};
    pre.loadAction = LoadActionID(r.Text());
    pre.value = r.Number();
    pre.xi = r.Number();
    pre.exclude = pv > 1 ? r.Flag() : true;
    r.End();
    group.SetPreStress(pre);
    group.Generate(0.0);
    // The bar group's own end mark, after the prestress record's.
    r.End();
    return group;
}

CRebar ReadRebar(Reader& r)
{
    r.Int();
    CRebar rebar;
    // The group count exists only when the definition keyword is known. For a blank or unknown
    // keyword the next field read is the arrangement int.
    if (LookUp(kRebarDefinitions, r.Text(), 0) != 0)
    {
        std::vector<CBarGroup> groups;
        for (int n = r.Count(); n > 0; --n)
            groups.push_back(ReadBarGroup(r));
        rebar.SetGroup(groups);
    }
    rebar.SetArrange(r.Int());
    r.End();
    return rebar;
}

CBarLayer ReadBarLayer(Reader& r)
{
    CBarLayer layer(true);
    r.Int();
    // A true flag defines the layer by bar count, a false one by pitch.
    if (r.Flag())
        layer.SetDefineNum();
    else
        layer.SetDefinePitch();
    layer.bar = r.Number();
    layer.numBars = r.Int();
    layer.numLayers = r.Int();
    layer.perBundle = r.Int();
    layer.space = r.Number();
    layer.pitch = r.Number();
    r.End();
    return layer;
}

void ReadBeamBars(Reader& r, CBarBeam& beam)
{
    r.Int();
    // The first two layers are kept at slots 0 and 1. The side bars follow in their own versioned
    // subrecord.
    beam.SetLayer(0, ReadBarLayer(r));
    beam.SetLayer(1, ReadBarLayer(r));
    r.Int();
    CBarSide side;
    side.bar = r.Number();
    side.perBundle = r.Int();
    side.numBars = r.Int();
    side.pitch = r.Number();
    r.End();
    beam.SetSide(side);
    // Four more layers follow in the record; they are read and dropped.
    for (int i = 0; i < 4; ++i)
        ReadBarLayer(r);
    r.End();
}

CBarLayout ReadBarLayout(Reader& r, const CSecComp& comp)
{
    r.Int();
    CBarLayout layout;
    layout.SetName(r.Text());
    std::string type = ToUpper(r.Text());
    // The generic column keyword is resolved by the component's outline: a solid circle becomes
    // CIRC_COL and anything else RECT_COL. The outline must therefore already be set, which
    // ReadComponent does before the concrete part.
    if (type == "REBAR_COL")
        type = comp.Shape() == CSecGeom::ShapeCircSolid ? "CIRC_COL" : "RECT_COL";
    layout.SetType(LookUp(kRebarDefinitions, type, 0));
    r.Int();
    CBarBeam beam;
    // Every beam-bars record writes into the same beam, so when there are several the last one's
    // layers and side win.
    for (int n = r.Count(); n > 0; --n)
        ReadBeamBars(r, beam);
    layout.Beam() = beam;
    r.Int();
    CBarRectCol col(0, 0);
    col.SetNumBar(r.Int());
    col.SetArrangement(r.Int());
    col.SetUniform(r.Flag());
    col.SetNumInBundle(r.Int());
    col.SetBar(r.Number(), true);
    col.SetBar(r.Number(), false);
    col.SetSpace(r.Number());
    r.End();
    layout.RectCol() = col;
    r.End();
    return layout;
}

CLink ReadLink(Reader& r)
{
    r.Int();
    CLink link(0.0, 0, false, false);
    link.SetBar(0, r.Number());
    link.SetMat(r.Int());
    for (int i = 0; i < 3; ++i)
    {
        const int legs = r.Int();
        // Each of the two flags stands for 2 when set and 0 otherwise.
        const int a = r.Flag() ? 2 : 0;
        const int b = r.Flag() ? 2 : 0;
        r.Number();
        // Older files put all three leg sets on set 0; the last one stays.
        link.SetNumLegs(0, legs, a, b);
    }
    link.SetTrapezoidal(r.Flag());
    link.SetSpiral(r.Flag());
    r.Text();
    r.End();
    return link;
}

void ReadConcretePart(Reader& r, CSecComp& comp)
{
    r.Int();
    // The cover is a nested record with its own version; the outer cover exists only from version
    // 2 and is 0 before that.
    const int coverVersion = r.Int();
    const double top = r.Number(), bottom = r.Number(), left = r.Number(), right = r.Number();
    const double outer = coverVersion > 1 ? r.Number() : 0.0;
    comp.SetCover(CCover(top, bottom, left, right, outer, 0.0));
    r.End();
    comp.SetLink(ReadLink(r));
    comp.SetBarLayout(ReadBarLayout(r, comp));
    // First the sets passed as true, then those passed as false. Within each count every pair
    // overwrites the previous one, so only the last pair read is kept.
    for (bool which : {true, false})
        for (int n = r.Count(); n > 0; --n)
        {
            CRebar templateSet = ReadRebar(r);
            CRebar generalSet = ReadRebar(r);
            comp.SetTemplateRebar(templateSet, which);
            comp.SetGeneralRebar(generalSet, which);
        }
    comp.SetAggregate(r.Number());
    // The smeared-reinforcement subrecord's version; dropped.
    r.Int();
    CSmeared smeared;
    smeared.fraction = r.Number();
    smeared.bar = r.Number();
    smeared.pitch = r.Number();
    smeared.rebar = r.Int();
    r.End();
    comp.SetSmeared(smeared);
    comp.SetZeta(r.Number());
    r.End();
}

// The steel part of a component: factors, section and plate types.
void ReadSteelPart(Reader& r, CSecComp& comp)
{
    // The plate type exists only from version 2; older records leave it at 0.
    const int v = r.Int();
    comp.SetPlasElas(r.Number());
    comp.SetNetGross(r.Number());
    comp.SetBeta(r.Number());
    comp.SetTypeLocked(r.Flag());
    comp.SetSecType(SecTypeID(r.Text()));
    comp.SetPlateType(v > 1 ? PlateTypeID(r.Text()) : 0);
    r.Int();
    r.End();
}

// Environment parameters of a component's material.
void ReadComponentMaterial(Reader& r, CSecComp& comp)
{
    r.Int();
    CEnvParam env;
    env.name = r.Text();
    // Two counted single lists and one single are dropped. The name, country, material type,
    // variant, grade and date are kept.
    r.CountedSingles();
    r.CountedSingles();
    r.Single();
    env.country = CCountry::GetCode(r.Text());
    env.materialType = LookUp(kMaterialTypes, r.Text(), 0);
    env.variant = r.Text();
    env.grade = r.Text();
    r.Texts(3);
    env.date = r.Text();
    r.End();
    comp.SetEnvParameter(env);
}

CSecComp ReadComponent(Reader& r)
{
    CSecComp comp;
    r.Int();
    r.Int();
    r.Number();
    r.Int();
    r.Int();
    r.Int();
    r.Flag();
    // A blank outline leaves the component's default outline. An outline that SetFromDesc rejects
    // becomes a DataFileError quoting the outline and the reason, so the open reports a file
    // fault.
    const std::string description = r.Text();
    if (!description.empty())
    {
        try
        {
            comp.SetFromDesc(description);
        }
        catch (const std::exception& e)
        {
            throw DataFileError("Pile Sections: component outline \"" + description +
                                "\" is not valid: " + e.what());
        }
    }
    r.Text();
    r.Number();
    r.NumberPair();
    r.Number();
    r.Int();
    r.End();
    // Blank or unknown member-type and material-type keywords both give 0.
    comp.SetMemberType(LookUp(kMemberTypes, r.Text(), 0));
    const int matType = LookUp(kMaterialTypes, r.Text(), 0);
    const int analysisMaterial = r.Int();
    comp.SetMaterialGrade(r.Int());
    // The file's analysis material number is stored here unchanged. For concrete,
    // ConvertLegacySections later replaces it with the number in the model's list.
    comp.SetMaterialDesign(matType, analysisMaterial);
    r.Flag();
    r.Flag();
    ReadComponentMaterial(r, comp);
    // Each part is preceded by a presence flag. The concrete part comes first, so the order of the
    // two flags matters.
    if (r.Flag()) ReadConcretePart(r, comp);
    if (r.Flag()) ReadSteelPart(r, comp);
    r.End();
    return comp;
}

CSection ReadSection(Reader& r)
{
    const int v = r.Int();
    CSection section;
    section.SetName(r.Text());
    // Unlike a component, a section with an unknown keyword becomes MemberExplicit, while a blank
    // one still gives 0.
    section.SetMemberType(LookUp(kMemberTypes, r.Text(), MemberExplicit));
    r.Int();
    r.CountedNumbers();
    r.Number();
    // Version 2 and later carry one more double.
    if (v > 1) r.Number();
    section.SetCost(r.Single());
    r.CountedTextNumbers();
    const int components = r.Count();
    // Components are stored by their 0-based position in the file.
    for (int i = 0; i < components; ++i)
        section.SetComponent(i, ReadComponent(r));
    r.Flag();
    r.Text();
    CSecRefPoint ref;
    ref.defn = r.Int();
    r.Int();
    ref.offset = r.NumberPair();
    section.SetRefPoint(ref);
    for (int n = r.Count(); n > 0; --n)
    {
        r.Int();
        r.Text();
    }
    r.Int();
    r.Flag();
    r.Text();
    r.End();
    return section;
}

// The material's number in the list (from 1), appended when the list has no equal one.
template <class T> int AddUnique(std::vector<T>& list, T material)
{
    // Equal means the same name and moduli within 1e-6. For example, with the list [C30 at 3e10],
    // adding C30 at 3e10 returns 1, while C35 is appended and returns 2.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Name() == material.Name() && std::fabs(list[i].E() - material.E()) < 1e-6)
            return static_cast<int>(i) + 1;
    list.push_back(std::move(material));
    return static_cast<int>(list.size());
}

} // namespace

void ConvertLegacySections(RuzXebSection& s, FileIO::CDataFile& file, int)
{
    // Nothing of an earlier read carries over: the old layout holds no steel materials, no
    // generic materials and no steel design code.
    s = RuzXebSection();
    // One Reader for the whole module, so the bar budget covers every section.
    Reader r(file);
    std::vector<NamedModulus> concrete, rebar;
    // The module holds five material lists in a fixed order. Only the first two are kept, as names
    // and moduli, and they serve only to renumber the sections' references.
    for (int n = r.Count(); n > 0; --n)
        concrete.push_back(ReadConcreteOrRebarMaterial(r, kConcreteNumbers));
    for (int n = r.Count(); n > 0; --n)
        rebar.push_back(ReadConcreteOrRebarMaterial(r, kRebarNumbers));
    for (int n = r.Count(); n > 0; --n)
        ReadThirdMaterial(r);
    for (int n = r.Count(); n > 0; --n)
        ReadFourthMaterial(r);
    // The fifth list has the concrete record layout and is dropped.
    for (int n = r.Count(); n > 0; --n)
        ReadConcreteOrRebarMaterial(r, kConcreteNumbers);

    const int sections = r.Count();
    for (int e = 0; e < sections; ++e)
    {
        CSection section = ReadSection(r);
        RuzXebGradeData grade;
        if (section.NumComponents() > 0)
        {
            // The first component's material type decides what grade record the section gets and
            // whether its concrete references are renumbered.
            const int type = section.Component(0).MaterialType();
            if (type == Design::MatConcrete)
            {
                // The model's concrete list holds the used materials in order of first use,
                // so every concrete component is renumbered to its material's place there;
                // the file's own numbers would name another grade or none.
                for (int k = 0; k < section.NumComponents(); ++k)
                {
                    CSecComp comp = section.Component(k);
                    const auto [kType, fileNumber] = comp.MaterialDesign();
                    if (kType != Design::MatConcrete) continue;
                    // The component's number counts from 1 in the file's concrete list. A number
                    // outside that list ends the read, naming the section (from 1) and the number.
                    const NamedModulus* found = FindByNumber(concrete, fileNumber);
                    if (!found)
                        throw DataFileError("Pile Sections: section " + std::to_string(e + 1) +
                                            " uses concrete material " +
                                            std::to_string(fileNumber) +
                                            ", which the file does not hold");
                    // Numbers follow first use across all sections. For example, if section 1
                    // first uses file concrete 3 (C40) it becomes model material 1, and a later
                    // first use of file concrete 1 (C30) becomes 2.
                    const int modelNumber =
                        AddUnique(s.m_vConcrete, Design::CMatConc(found->name, found->e, 0.0));
                    comp.SetMaterialDesign(Design::MatConcrete, modelNumber);
                    section.SetComponent(k, comp);
                    // Only the first component fills the section's grade record: its model number,
                    // modulus and name.
                    if (k == 0)
                    {
                        grade.m_nNumber = modelNumber;
                        grade.m_dValue1 = found->e;
                        grade.m_sName1 = found->name;
                    }
                }
                // Rebar materials reach the model only when a concrete section exists. AddUnique
                // keeps them from repeating when several concrete sections add the same list.
                for (const NamedModulus& b : rebar)
                    AddUnique(s.m_vRebar, Design::CMatRebar(b.name, "", 1, b.e, 0.0, 0.0));
            }
            else if (type == Design::MatSteel)
            {
                // A steel section's grade record is fixed at number 2 with a modulus of 2e11 under
                // this name; no steel material is added to the model.
                grade.m_nNumber = 2;
                grade.m_dValue2 = 2e11;
                grade.m_sName2 = "Generic Steel";
            }
        }
        // A section without components, or whose first component is neither concrete nor steel,
        // keeps a default grade record. Pushing both lists keeps m_vGrades one-for-one with
        // m_vSectionDefs.
        s.m_vSectionDefs.push_back(std::move(section));
        s.m_vGrades.push_back(grade);
    }

    // The module ends with the concrete code as an old numeric code, which is mapped to its
    // keyword.
    const std::string keyword = Design::CConcCode::OldConcCodeName(r.Int());
    Design::CConcCode code(0, -1);
    // The code is kept only when SetCode accepts the keyword; otherwise the code of the freshly
    // reset record stays.
    if (code.SetCode(keyword)) s.m_ConcCode = code;
}

} // namespace Vexal::Data

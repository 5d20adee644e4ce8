// Text and JSON forms of sections, bar inputs and materials. Both forms use the same
// sequence of calls; the text form adds a count before every list.
#include "platform/core/DataFile.h"
#include "platform/sections/Section.h"

#include <optional>
#include <stdexcept>

namespace Vexal::Data
{

namespace
{

using FileIO::CDataFile;
using FileIO::DataFileError;

// JSON member names of the sections kit.
enum SecId : JsonNameID
{
    // Ids rise by one from 12000, so this block holds 12000 to 12047; more than 100 names here
    // would reach the kept block that starts at 12100.
    kSecName = 12000,
    kSecMemberType,
    kSecComponents,
    kSecOutline,
    kSecCompMemberType,
    kSecMaterialType,
    kSecMaterialNumber,
    kSecCover,
    kSecAggregate,
    kSecLink,
    kSecLinkBars,
    kSecLinkLegs,
    kSecLinkMaterial,
    kSecLinkTrapezoidal,
    kSecLinkSpiral,
    kSecLinkZones,
    kSecZone,
    kSecLoops,
    kSecLoopPoints,
    kSecBarLayout,
    kSecLayoutName,
    kSecLayoutType,
    kSecLayoutGrade,
    kSecRectCol,
    kSecCircCol,
    kSecBeamMain,
    kSecGeneralRebar,
    kSecTemplateRebar,
    kSecGroup,
    kSecGroupTag,
    kSecGroupCoords,
    kSecBars,
    kBarInputName,
    kBarInputLine,
    kBarInputGrade,
    kBarInputPreStress,
    kMatName,
    kMatE,
    kMatDensity,
    kMatPoisson,
    kMatThermal,
    kMatFc,
    kMatFy,
    kMatG,
    kMatTag,
    kMatLabel,
    kMatBarType,
    kMatStrain,
    // Values kept from older files.
    kSecKept = 12100,
    kSecCost,
    kSecRefPoint,
    kSecKeptComponents,
    kSecGrade,
    kSecEnvName,
    kSecEnvCodes,
    kSecEnvVariant,
    kSecEnvGrade,
    kSecEnvDate,
    kSecSteelPart,
    kSecSmeared,
    kSecZeta,
    kSecBeamBars,
    kSecGeneralKept,
    kSecTemplateKept,
    kSecUniformFaceBar,
};

// EnsureNames registers only the pairs listed here, so every id used by a read or write must have
// an entry.
constexpr std::pair<SecId, const char*> kNames[] = {
    {kSecName, "SecName"},
    {kSecMemberType, "SecMemberType"},
    {kSecComponents, "SecComponents"},
    {kSecOutline, "SecOutline"},
    {kSecCompMemberType, "SecCompMemberType"},
    {kSecMaterialType, "SecMaterialType"},
    {kSecMaterialNumber, "SecMaterialNumber"},
    {kSecCover, "SecCover"},
    {kSecAggregate, "SecAggregate"},
    {kSecLink, "SecLink"},
    {kSecLinkBars, "SecLinkBars"},
    {kSecLinkLegs, "SecLinkLegs"},
    {kSecLinkMaterial, "SecLinkMaterial"},
    {kSecLinkTrapezoidal, "SecLinkTrapezoidal"},
    {kSecLinkSpiral, "SecLinkSpiral"},
    {kSecLinkZones, "SecLinkZones"},
    {kSecZone, "SecZone"},
    {kSecLoops, "SecLoops"},
    {kSecLoopPoints, "SecLoopPoints"},
    {kSecBarLayout, "SecBarLayout"},
    {kSecLayoutName, "SecLayoutName"},
    {kSecLayoutType, "SecLayoutType"},
    {kSecLayoutGrade, "SecLayoutGrade"},
    {kSecRectCol, "SecRectColumn"},
    {kSecCircCol, "SecCircColumn"},
    {kSecBeamMain, "SecBeamMain"},
    {kSecGeneralRebar, "SecGeneralRebar"},
    {kSecTemplateRebar, "SecTemplateRebar"},
    {kSecGroup, "SecGroup"},
    {kSecGroupTag, "SecGroupTag"},
    {kSecGroupCoords, "SecGroupCoords"},
    {kSecBars, "SecBars"},
    {kBarInputName, "BarInputName"},
    {kBarInputLine, "BarInputLine"},
    {kBarInputGrade, "BarInputGrade"},
    {kBarInputPreStress, "BarInputPreStress"},
    {kMatName, "MatName"},
    {kMatE, "MatE"},
    {kMatDensity, "MatDensity"},
    {kMatPoisson, "MatPoisson"},
    {kMatThermal, "MatThermal"},
    {kMatFc, "MatFc"},
    {kMatFy, "MatFy"},
    {kMatG, "MatG"},
    {kMatTag, "MatTag"},
    {kMatLabel, "MatLabel"},
    {kMatBarType, "MatBarType"},
    {kMatStrain, "MatStrain"},
    {kSecKept, "SecKept"},
    {kSecCost, "SecCost"},
    {kSecRefPoint, "SecRefPoint"},
    {kSecKeptComponents, "SecKeptComponents"},
    {kSecGrade, "SecGrade"},
    {kSecEnvName, "SecEnvName"},
    {kSecEnvCodes, "SecEnvCodes"},
    {kSecEnvVariant, "SecEnvVariant"},
    {kSecEnvGrade, "SecEnvGrade"},
    {kSecEnvDate, "SecEnvDate"},
    {kSecSteelPart, "SecSteelPart"},
    {kSecSmeared, "SecSmeared"},
    {kSecZeta, "SecZeta"},
    {kSecBeamBars, "SecBeamBars"},
    {kSecGeneralKept, "SecGeneralKept"},
    {kSecTemplateKept, "SecTemplateKept"},
    {kSecUniformFaceBar, "SecUniformFaceBar"},
};

void EnsureNames()
{
    // The lambda runs once through the static local. A clash throws std::logic_error; because the
    // initialisation then did not complete, the next call tries the registration again.
    static const bool done = []
    {
        for (const auto& [id, name] : kNames)
            if (!RegisterJsonName(id, name))
                throw std::logic_error(std::string("JSON name clash: ") + name);
        return true;
    }();
    (void)done;
}

// Leaves an entered JSON object or array when it goes out of scope, also when a read
// throws, so that the reader's cursor stays balanced for the caller.
class Entered
{
public:
    // The guard holds a reference to the file and must not outlive it; the flag picks which finish
    // call the destructor makes.
    Entered(CDataFile& f, bool object) : m_f(f), m_bObject(object) {}
    ~Entered()
    {
        if (m_bObject)
            m_f.FinishCurrentObject();
        else
            m_f.FinishCurrentArray();
    }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

private:
    CDataFile& m_f;
    bool m_bObject;
};

// A list: text a count then the elements, JSON an array of objects.
template <class Fn> void WriteList(CDataFile& f, SecId name, int n, Fn each)
{
    // The text form has no names or brackets to find, so the count written first is what tells the
    // reader how many elements follow.
    if (!f.IsJson()) f.WriteInt(n);
    f.WriteArrayStart(name);
    for (int i = 0; i < n; ++i)
    {
        f.WriteObjectStart(StorageName());
        each(i);
        f.WriteObjectEnd(StorageName());
    }
    f.WriteArrayEnd(name);
}

// False when a JSON list is missing (nothing was read).
template <class Fn> bool ReadList(CDataFile& f, SecId name, Fn each)
{
    if (!f.IsJson())
    {
        int n = 0;
        // In the text form a list is always present, and the count alone decides how many elements
        // are read.
        f.ReadCount(n);
        for (int i = 0; i < n; ++i)
            each();
        return true;
    }
    if (!f.SelectCurrentArray(name)) return false;
    // This guard leaves the array on every path, including a throw from an element.
    Entered array(f, false);
    const rapidjson::Value& arr = f.GetCurrentRJObject();
    for (rapidjson::SizeType i = 0; i < arr.Size(); ++i)
    {
        const bool isObject = f.SetCurrentRJObject(arr[i]);
        // The guard is built before the object test so that the element just entered is finished
        // even when the throw below leaves the loop.
        Entered element(f, true);
        if (!isObject)
            throw DataFileError(std::string("an element of \"") + JsonName(name) +
                                "\" is not an object");
        each();
    }
    return true;
}

// A list of numbers of any length: text a count then a value group, JSON an array.
void WriteNumbers(CDataFile& f, SecId name, const std::vector<double>& v)
{
    if (!f.IsJson())
    {
        f.WriteInt(static_cast<int>(v.size()));
        // An empty list writes only its zero count, which ReadNumbers matches by reading no group
        // then.
        if (!v.empty()) f.WriteDoubleGroup(v.data(), v.size());
        return;
    }
    f.WriteDoubleGroup(v.data(), v.size(), name);
}

std::vector<double> ReadNumbers(CDataFile& f, SecId name)
{
    std::vector<double> v;
    if (!f.IsJson())
    {
        int n = 0;
        f.ReadCount(n);
        v.resize(n);
        if (n > 0) f.ReadDoubleGroup(v.data(), v.size());
        return v;
    }
    // A missing JSON array yields an empty list, which the callers treat as no values.
    if (!f.SelectCurrentArray(name)) return v;
    Entered array(f, false);
    const rapidjson::Value& arr = f.GetCurrentRJObject();
    v.resize(arr.Size());
    // The first element that is not a number throws, naming the array.
    for (rapidjson::SizeType i = 0; i < arr.Size(); ++i)
        if (!f.ReadElement(arr[i], v[i], StorageName(name), i))
            throw DataFileError(std::string("\"") + JsonName(name) + "\" holds a non-number");
    return v;
}

template <size_t N> void WriteGroup(CDataFile& f, SecId name, const std::array<double, N>& a)
{
    f.WriteDoubleGroup(a.data(), N, name);
}

// A group of N numbers; a group that is missing keeps `kept` (the record's values).
template <size_t N>
std::array<double, N> ReadGroup(CDataFile& f, SecId name, const std::array<double, N>& kept = {})
{
    // Starting from kept lets each caller decide what a missing group holds; the default argument
    // makes it all zeros.
    std::array<double, N> a = kept;
    f.ReadDoubleGroup(a.data(), N, name);
    return a;
}

int ToInt(double v, const char* what)
{
    // The negated range test also rejects NaN, since every comparison with NaN is false; the
    // second test rejects fractions. Example: 3.0 gives 3, while 2.5 and 1e10 throw.
    if (!(v >= -2147483648.0 && v <= 2147483647.0) || v != static_cast<int>(v))
        throw DataFileError(std::string("invalid ") + what);
    return static_cast<int>(v);
}

std::vector<double> Flatten(const std::vector<CPoint2>& pts)
{
    // Points are laid out as x, y pairs one after another; ReadGroupRecord rebuilds them two
    // values at a time.
    std::vector<double> v;
    for (const auto& p : pts)
    {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}

// The values of a bar group as its group holds them.
std::array<double, 18> GroupValues(const CBarGroup& g)
{
    const auto& ps = g.PreStress();
    // Positions shared with ReadGroupRecord: [0] bar, [1] to [5] bundles, bars per bundle, grade,
    // code and definition, [6] to [11] three reference points, [12] and [13] the relative
    // position, [14] to [17] the prestress. The code char passes through unsigned char so it is
    // written as 0 to 255 and cast back to char on reading.
    return {g.Bar(),
            double(g.NumBundles()),
            double(g.NumInBundle()),
            double(g.Grade()),
            double(static_cast<unsigned char>(g.Code())),
            double(g.Definition()),
            g.RefPoint(0).x,
            g.RefPoint(0).y,
            g.RefPoint(1).x,
            g.RefPoint(1).y,
            g.RefPoint(2).x,
            g.RefPoint(2).y,
            g.RelPos().first,
            g.RelPos().second,
            double(ps.loadAction),
            ps.value,
            ps.xi,
            ps.exclude ? 1.0 : 0.0};
}

void WriteGroupRecord(CDataFile& f, const CBarGroup& g)
{
    // The order of values, tag and coordinates must match ReadGroupRecord, since the text form is
    // read by position.
    WriteGroup<18>(f, kSecGroup, GroupValues(g));
    f.WriteString(g.Tag(), kSecGroupTag);
    WriteNumbers(f, kSecGroupCoords, Flatten(g.BarCoors()));
}

CBarGroup ReadGroupRecord(CDataFile& f)
{
    // A group without its values is a new group.
    const auto a = ReadGroup<18>(f, kSecGroup, GroupValues(CBarGroup()));
    CBarGroup g(a[0], ToInt(a[1], "bar group"), ToInt(a[2], "bar group"), ToInt(a[3], "bar group"),
                static_cast<char>(ToInt(a[4], "bar group")), ToInt(a[5], "bar group"));
    // The bundle counts are checked right after construction, before any other value is set.
    if (!BundleCountsValid(g)) throw DataFileError("invalid bar group");
    g.SetRefPoint(0, {a[6], a[7]});
    g.SetRefPoint(1, {a[8], a[9]});
    g.SetRefPoint(2, {a[10], a[11]});
    g.SetRelPos({a[12], a[13]});
    g.SetPreStress(CPreStress{ToInt(a[14], "prestress"), a[15], a[16], a[17] != 0.0});
    std::string tag;
    f.ReadString(tag, kSecGroupTag);
    g.SetTag(tag);
    const auto c = ReadNumbers(f, kSecGroupCoords);
    // Coordinates come in x, y pairs, so an odd count cannot be split into points.
    if (c.size() % 2 != 0) throw DataFileError("odd number of bar coordinates");
    std::vector<CPoint2> pts;
    for (size_t i = 0; i < c.size(); i += 2)
        pts.emplace_back(c[i], c[i + 1]);
    g.SetBarCoor(pts);
    return g;
}

void WriteRebar(CDataFile& f, SecId name, const CRebar& r)
{
    WriteList(f, name, r.NumGroups(), [&](int i) { WriteGroupRecord(f, r.Group(i)); });
}

CRebar ReadRebar(CDataFile& f, SecId name)
{
    CRebar r;
    // Groups are appended in file order, so their indices match those written; a missing JSON list
    // gives a rebar with no groups.
    ReadList(f, name, [&] { r.AddGroup(ReadGroupRecord(f)); });
    return r;
}

void WriteLink(CDataFile& f, const CLink& l)
{
    // This object pairs with the optional guard in ReadLink.
    f.WriteObjectStart(kSecLink);
    WriteGroup<3>(f, kSecLinkBars, {l.Bar(0), l.Bar(1), l.Bar(2)});
    // The nine leg values are three per set s, at s * 3 + i: set 1, value 2 goes to position 5.
    std::array<double, 9> legs{};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 3; ++i)
            legs[s * 3 + i] = l.LegValue(s, i);
    WriteGroup<9>(f, kSecLinkLegs, legs);
    f.WriteInt(l.Mat(), kSecLinkMaterial);
    f.WriteBool(l.Trapezoidal(), kSecLinkTrapezoidal);
    f.WriteBool(l.Spiral(), kSecLinkSpiral);
    WriteList(f, kSecLinkZones, l.NumZones(),
              [&](int z)
              {
                  const CLinkZone& zone = l.Zone(z);
                  WriteGroup<4>(f, kSecZone, {zone.bar, zone.pitch, zone.start, zone.end});
                  // Each zone record carries its own list of loops, and each loop is written as
                  // one number list of (x, y, r) triples, one per segment.
                  WriteList(f, kSecLoops, l.NumLoops(z),
                            [&](int i)
                            {
                                std::vector<double> v;
                                for (const auto& [p, r] : l.Loop(z, i).Segments())
                                {
                                    v.push_back(p.x);
                                    v.push_back(p.y);
                                    v.push_back(r);
                                }
                                WriteNumbers(f, kSecLoopPoints, v);
                            });
              });
    f.WriteObjectEnd(kSecLink);
}

CLink ReadLink(CDataFile& f)
{
    CLink l;
    // A missing JSON link object leaves a new link; the text form always holds one.
    if (f.IsJson() && !f.SelectCurrentObject(kSecLink)) return l;
    std::optional<Entered> object;
    // The text form has no object to leave, so the guard is made only for JSON.
    if (f.IsJson()) object.emplace(f, true);
    // The new link's values serve as the kept values, so missing groups keep its defaults.
    const auto bars = ReadGroup<3>(f, kSecLinkBars, {l.Bar(0), l.Bar(1), l.Bar(2)});
    for (int s = 0; s < 3; ++s)
        l.SetBar(s, bars[s]);
    std::array<double, 9> kept{};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 3; ++i)
            kept[s * 3 + i] = l.LegValue(s, i);
    const auto legs = ReadGroup<9>(f, kSecLinkLegs, kept);
    // Each set gets its three leg values, each required to be a whole number.
    for (int s = 0; s < 3; ++s)
        l.SetNumLegs(s, ToInt(legs[s * 3], "link legs"), ToInt(legs[s * 3 + 1], "link legs"),
                     ToInt(legs[s * 3 + 2], "link legs"));
    int mat = l.Mat();
    f.ReadInt(mat, kSecLinkMaterial);
    l.SetMat(mat);
    bool b = l.Trapezoidal();
    f.ReadBool(b, kSecLinkTrapezoidal);
    l.SetTrapezoidal(b);
    b = l.Spiral();
    f.ReadBool(b, kSecLinkSpiral);
    l.SetSpiral(b);
    ReadList(f, kSecLinkZones,
             [&]
             {
                 const auto z = ReadGroup<4>(f, kSecZone);
                 // Each zone goes in at the current zone count, which appends it, and its loops
                 // are then added to that index; SetLinkZone must therefore run before the loop
                 // list is read.
                 const int zi = l.NumZones();
                 l.SetLinkZone(zi, CLinkZone(z[0], z[1], z[2], z[3]));
                 ReadList(f, kSecLoops,
                          [&]
                          {
                              const auto v = ReadNumbers(f, kSecLoopPoints);
                              // Loop values come in (x, y, r) triples, so the count must be a
                              // multiple of three.
                              if (v.size() % 3 != 0) throw DataFileError("invalid link loop");
                              CLinkLoop loop;
                              for (size_t i = 0; i < v.size(); i += 3)
                                  loop.AddSegment({v[i], v[i + 1]}, v[i + 2]);
                              l.AddLoop(zi, loop);
                          });
             });
    return l;
}

// The values of the column layouts as their groups hold them.
std::array<double, 8> RectColValues(const CBarRectCol& r)
{
    // [4] is the uniform flag; when it is set, [3] holds 0 and the face bar is carried by the kept
    // values instead (UniformFaceBar).
    return {double(r.NumBar()),
            double(r.Arrangement()),
            r.Bar(true),
            r.Uniform() ? 0.0 : r.Bar(false),
            r.Uniform() ? 1.0 : 0.0,
            double(r.NumInBundle()),
            r.Space(),
            r.TransCover()};
}

std::array<double, 10> CircColValues(const CBarCircCol& c)
{
    const CBarCircLayer& o = c.Outer();
    const CBarCircLayer& i = c.Inner();
    // Five values per layer, outer layer first: bar count, bar, bars per bundle, layer count and
    // spacing. ReadLayout reads layer k from k * 5.
    return {double(o.numBars), o.bar, double(o.perBundle), double(o.numLayers), o.space,
            double(i.numBars), i.bar, double(i.perBundle), double(i.numLayers), i.space};
}

void WriteLayout(CDataFile& f, const CBarLayout& l)
{
    f.WriteObjectStart(kSecBarLayout);
    f.WriteString(l.Name(), kSecLayoutName);
    f.WriteInt(l.Type(), kSecLayoutType);
    f.WriteInt(l.Grade(), kSecLayoutGrade);
    WriteGroup<8>(f, kSecRectCol, RectColValues(l.RectCol()));
    WriteGroup<10>(f, kSecCircCol, CircColValues(l.CircCol()));
    WriteGroup<2>(f, kSecBeamMain, {l.Beam().Main(0), l.Beam().Main(1)});
    f.WriteObjectEnd(kSecBarLayout);
}

CBarLayout ReadLayout(CDataFile& f)
{
    CBarLayout l;
    // As in ReadLink, a missing JSON layout object leaves a new layout.
    if (f.IsJson() && !f.SelectCurrentObject(kSecBarLayout)) return l;
    std::optional<Entered> object;
    if (f.IsJson()) object.emplace(f, true);
    std::string name = l.Name();
    f.ReadString(name, kSecLayoutName);
    l.SetName(name);
    int v = l.Type();
    f.ReadInt(v, kSecLayoutType);
    l.SetType(v);
    v = l.Grade();
    f.ReadInt(v, kSecLayoutGrade);
    l.SetGrade(v);
    // rc refers into l, so its current values act as kept values before they are overwritten.
    CBarRectCol& rc = l.RectCol();
    const auto r = ReadGroup<8>(f, kSecRectCol, RectColValues(rc));
    rc.SetNumBar(ToInt(r[0], "column layout"));
    rc.SetArrangement(ToInt(r[1], "column layout"));
    rc.SetBar(r[2], true);
    // The face bar is set before the uniform flag. For a uniform layout ReadComponentKept later
    // replaces it with the kept face bar, which is read after the layout.
    rc.SetBar(r[3], false);
    rc.SetUniform(r[4] != 0.0);
    rc.SetNumInBundle(ToInt(r[5], "column layout"));
    rc.SetSpace(r[6]);
    rc.SetTransCover(r[7]);
    const auto c = ReadGroup<10>(f, kSecCircCol, CircColValues(l.CircCol()));
    for (int k = 0; k < 2; ++k)
    {
        CBarCircLayer& layer = k == 0 ? l.CircCol().Outer() : l.CircCol().Inner();
        layer.numBars = ToInt(c[k * 5], "column layout");
        layer.bar = c[k * 5 + 1];
        layer.perBundle = ToInt(c[k * 5 + 2], "column layout");
        layer.numLayers = ToInt(c[k * 5 + 3], "column layout");
        layer.space = c[k * 5 + 4];
    }
    const auto b = ReadGroup<2>(f, kSecBeamMain, {l.Beam().Main(0), l.Beam().Main(1)});
    l.Beam().SetMain(0, b[0]);
    l.Beam().SetMain(1, b[1]);
    return l;
}

void WriteComponent(CDataFile& f, const CSecComp& c)
{
    // The outline is written and parsed back with the same length factor 1.0, so write and read
    // use one scale.
    f.WriteString(c.Description(1.0), kSecOutline);
    f.WriteInt(c.MemberType(), kSecCompMemberType);
    f.WriteInt(c.MaterialDesign().first, kSecMaterialType);
    f.WriteInt(c.MaterialDesign().second, kSecMaterialNumber);
    const CCover& cv = c.Cover();
    WriteGroup<6>(f, kSecCover,
                  {cv.Top(), cv.Bottom(), cv.Left(), cv.Right(), cv.Outer(), cv.Inner()});
    f.WriteDouble(c.Aggregate(), kSecAggregate);
    WriteLink(f, c.Link());
    WriteLayout(f, c.BarLayout());
    WriteRebar(f, kSecGeneralRebar, c.GeneralRebar());
    WriteRebar(f, kSecTemplateRebar, c.TemplateRebar());
    std::vector<double> bars;
    // Each bar adds four values, x, y, diameter and grade, which ReadComponent reads back in that
    // order.
    for (const auto& b : c.Bars())
    {
        bars.push_back(b.pos.x);
        bars.push_back(b.pos.y);
        bars.push_back(b.dia);
        bars.push_back(b.grade);
    }
    WriteNumbers(f, kSecBars, bars);
}

// A component's members that are missing keep the values of a new component.
CSecComp ReadComponent(CDataFile& f)
{
    CSecComp c;
    std::string outline;
    // A missing or empty outline keeps a new component's geometry; a parse failure throws with the
    // parser's message.
    if (f.ReadString(outline, kSecOutline) && !outline.empty())
    {
        std::string err;
        auto g = CSecGeom::Parse(outline, 1.0, &err);
        if (!g) throw DataFileError("invalid section outline \"" + outline + "\": " + err);
        c.SetGeometry(*g);
    }
    int v = c.MemberType();
    f.ReadInt(v, kSecCompMemberType);
    c.SetMemberType(v);
    // type and number start as the new component's values, so a missing member keeps them.
    auto [type, number] = c.MaterialDesign();
    f.ReadInt(type, kSecMaterialType);
    f.ReadInt(number, kSecMaterialNumber);
    c.SetMaterialDesign(type, number);
    const CCover& kept = c.Cover();
    const auto cv = ReadGroup<6>(
        f, kSecCover,
        {kept.Top(), kept.Bottom(), kept.Left(), kept.Right(), kept.Outer(), kept.Inner()});
    c.SetCover(CCover(cv[0], cv[1], cv[2], cv[3], cv[4], cv[5]));
    double agg = c.Aggregate();
    f.ReadDouble(agg, kSecAggregate);
    c.SetAggregate(agg);
    c.SetLink(ReadLink(f));
    c.SetBarLayout(ReadLayout(f));
    // Both rebars are read here, before the kept values, which must match their group counts.
    c.SetGeneralRebar(ReadRebar(f, kSecGeneralRebar));
    c.SetTemplateRebar(ReadRebar(f, kSecTemplateRebar));
    const auto b = ReadNumbers(f, kSecBars);
    // Four values per bar, as WriteComponent lays them out; the grade must be a whole number.
    if (b.size() % 4 != 0) throw DataFileError("invalid bar list");
    std::vector<CBar> bars;
    for (size_t i = 0; i < b.size(); i += 4)
        bars.push_back(CBar{{b[i], b[i + 1]}, b[i + 2], ToInt(b[i + 3], "bar grade")});
    c.SetBars(bars);
    return c;
}

void WriteMatCommon(CDataFile& f, const Design::CMat& m, bool withName)
{
    // Shared by all three material kinds. The name is written only with withName, so the reader
    // must pass the same flag or the members would not line up in the text form.
    if (withName) f.WriteString(m.Name(), kMatName);
    f.WriteDouble(m.E(), kMatE);
    f.WriteDouble(m.Density(), kMatDensity);
    f.WriteDouble(m.Poisson(), kMatPoisson);
    f.WriteDouble(m.Thermal(), kMatThermal);
}

void ReadMatCommon(CDataFile& f, Design::CMat& m, bool withName)
{
    if (withName)
    {
        std::string s = m.Name();
        f.ReadString(s, kMatName);
        m.SetName(s);
    }
    double v = m.E();
    f.ReadDouble(v, kMatE);
    m.SetE(v);
    v = m.Density();
    f.ReadDouble(v, kMatDensity);
    m.SetDensity(v);
    v = m.Poisson();
    f.ReadDouble(v, kMatPoisson);
    m.SetPoisson(v);
    v = m.Thermal();
    f.ReadDouble(v, kMatThermal);
    m.SetThermal(v);
}

// ---- values kept from older files -------------------------------------------------------
// Written after the components only when a section holds any of them, so that the files of
// sections without them stay as they were. The text form marks them with a text that no
// value of that position can hold.
constexpr const char* kKeptMarker = "#kept-values";

bool BeamKept(const CBarBeam& b)
{
    // A beam counts as holding kept values when it differs from one that holds only its two main
    // bars.
    CBarBeam plain;
    plain.SetMain(0, b.Main(0));
    plain.SetMain(1, b.Main(1));
    return !(b == plain);
}

bool RebarKept(const CRebar& r)
{
    // Any non-zero arrangement, slab factor or pitch counts as a kept value.
    if (r.Arrange() != 0) return true;
    for (const auto& g : r.Groups())
        if (g.SlabFactor() != 0.0 || g.Pitch() != 0.0) return true;
    return false;
}

// The face bar a uniform column layout holds besides its corner bar (the layout record
// writes the corner bar for both then).
double UniformFaceBar(const CBarRectCol& r)
{
    if (!r.Uniform()) return 0.0;
    // A copy with the flag cleared shows the stored face bar, which a uniform layout would not
    // report.
    CBarRectCol raw = r;
    raw.SetUniform(false);
    return raw.Bar(false);
}

bool ComponentKept(const CSecComp& c)
{
    // Any value differing from a new component's means the section must write its kept block.
    return c.MaterialGrade() != 0 || !(c.EnvParameter() == CEnvParam()) ||
           !(c.Steel() == CSteelPart()) || !(c.Smeared() == CSmeared()) || c.Zeta() != 0.0 ||
           BeamKept(c.BarLayout().Beam()) || UniformFaceBar(c.BarLayout().RectCol()) != 0.0 ||
           RebarKept(c.GeneralRebar()) || RebarKept(c.TemplateRebar());
}

std::vector<double> RebarKeptValues(const CRebar& r)
{
    // One arrangement value, then slab factor and pitch per group: 3 groups give 7 values.
    std::vector<double> v{double(r.Arrange())};
    for (const auto& g : r.Groups())
    {
        v.push_back(g.SlabFactor());
        v.push_back(g.Pitch());
    }
    return v;
}

void ReadRebarKept(CDataFile& f, SecId name, CRebar& r)
{
    const auto v = ReadNumbers(f, name);
    // The groups must already have been read into r. A count other than 1 + 2 * groups throws, so
    // a rebar whose groups changed cannot take another's kept values.
    if (v.size() != 1 + 2 * static_cast<size_t>(r.NumGroups()))
        throw DataFileError("the kept values do not match the bar groups");
    r.SetArrange(ToInt(v[0], "arrangement"));
    for (int i = 0; i < r.NumGroups(); ++i)
    {
        r.Group(i).SetSlabFactor(v[1 + 2 * i]);
        r.Group(i).SetPitch(v[2 + 2 * i]);
    }
}

std::array<double, 6> LayerValues(const CBarLayer& l)
{
    return {l.DefineNum() ? 1.0 : 0.0, double(l.numBars), double(l.numLayers),
            double(l.perBundle),       l.space,           l.pitch};
}

void WriteComponentKept(CDataFile& f, const CSecComp& c)
{
    f.WriteInt(c.MaterialGrade(), kSecGrade);
    const CEnvParam& e = c.EnvParameter();
    f.WriteString(e.name, kSecEnvName);
    WriteGroup<2>(f, kSecEnvCodes, {double(e.country), double(e.materialType)});
    f.WriteString(e.variant, kSecEnvVariant);
    f.WriteString(e.grade, kSecEnvGrade);
    f.WriteString(e.date, kSecEnvDate);
    const CSteelPart& s = c.Steel();
    WriteGroup<6>(f, kSecSteelPart,
                  {s.plasElas, s.netGross, s.beta, s.typeLocked ? 1.0 : 0.0, double(s.sectionType),
                   double(s.plateType)});
    const CSmeared& m = c.Smeared();
    WriteGroup<4>(f, kSecSmeared, {m.fraction, m.bar, m.pitch, double(m.rebar)});
    f.WriteDouble(c.Zeta(), kSecZeta);
    const CBarBeam& b = c.BarLayout().Beam();
    // Sixteen positions: layer 0 at 0 to 5, layer 1 at 6 to 11, then the side bar, bars per
    // bundle, bar count and pitch at 12 to 15.
    std::array<double, 16> beam{};
    const auto l0 = LayerValues(b.Layer(0)), l1 = LayerValues(b.Layer(1));
    std::copy(l0.begin(), l0.end(), beam.begin());
    std::copy(l1.begin(), l1.end(), beam.begin() + 6);
    beam[12] = b.Side().bar;
    beam[13] = b.Side().perBundle;
    beam[14] = b.Side().numBars;
    beam[15] = b.Side().pitch;
    WriteGroup<16>(f, kSecBeamBars, beam);
    f.WriteDouble(UniformFaceBar(c.BarLayout().RectCol()), kSecUniformFaceBar);
    WriteNumbers(f, kSecGeneralKept, RebarKeptValues(c.GeneralRebar()));
    WriteNumbers(f, kSecTemplateKept, RebarKeptValues(c.TemplateRebar()));
}

void ReadComponentKept(CDataFile& f, CSecComp& c)
{
    int grade = 0;
    f.ReadInt(grade, kSecGrade);
    c.SetMaterialGrade(grade);
    CEnvParam e;
    f.ReadString(e.name, kSecEnvName);
    const auto codes = ReadGroup<2>(f, kSecEnvCodes);
    e.country = ToInt(codes[0], "country");
    e.materialType = ToInt(codes[1], "material type");
    f.ReadString(e.variant, kSecEnvVariant);
    f.ReadString(e.grade, kSecEnvGrade);
    f.ReadString(e.date, kSecEnvDate);
    c.SetEnvParameter(e);
    const auto s = ReadGroup<6>(f, kSecSteelPart);
    c.SetSteel(CSteelPart{s[0], s[1], s[2], s[3] != 0.0, ToInt(s[4], "section type"),
                          ToInt(s[5], "plate type")});
    const auto m = ReadGroup<4>(f, kSecSmeared);
    c.SetSmeared(CSmeared{m[0], m[1], m[2], ToInt(m[3], "smeared bars")});
    double zeta = 0.0;
    f.ReadDouble(zeta, kSecZeta);
    c.SetZeta(zeta);
    const auto b = ReadGroup<16>(f, kSecBeamBars);
    CBarBeam& beam = c.BarLayout().Beam();
    for (int k = 0; k < 2; ++k)
    {
        const double* v = b.data() + 6 * k;
        // The layer's bar is not among these values; it comes from the main bar that ReadLayout
        // has already set.
        CBarLayer l(v[0] != 0.0);
        l.bar = beam.Main(k);
        l.numBars = ToInt(v[1], "beam bars");
        l.numLayers = ToInt(v[2], "beam bars");
        l.perBundle = ToInt(v[3], "beam bars");
        l.space = v[4];
        l.pitch = v[5];
        beam.SetLayer(k, l);
    }
    beam.SetSide(CBarSide{b[12], ToInt(b[13], "side bars"), ToInt(b[14], "side bars"), b[15]});
    double face = 0.0;
    f.ReadDouble(face, kSecUniformFaceBar);
    // The kept face bar is applied only to a uniform layout, as only such a layout writes 0 in its
    // own face bar position.
    if (c.BarLayout().RectCol().Uniform()) c.BarLayout().RectCol().SetBar(face, false);
    ReadRebarKept(f, kSecGeneralKept, c.GeneralRebar());
    ReadRebarKept(f, kSecTemplateKept, c.TemplateRebar());
}

void WriteSectionKept(CDataFile& f, const CSection& s)
{
    // The loop ends at the first component that holds a kept value.
    bool any = s.Cost() != 0.0 || !(s.RefPoint() == CSecRefPoint());
    for (int i = 0; i < s.NumComponents() && !any; ++i)
        any = ComponentKept(s.Component(i));
    if (!any) return;
    // Only the text form needs the marker: JSON finds the object by its name.
    if (!f.IsJson()) f.WriteString(kKeptMarker);
    f.WriteObjectStart(kSecKept);
    f.WriteDouble(s.Cost(), kSecCost);
    const CSecRefPoint& r = s.RefPoint();
    WriteGroup<3>(f, kSecRefPoint, {double(r.defn), r.offset.x, r.offset.y});
    WriteList(f, kSecKeptComponents, s.NumComponents(),
              [&](int i) { WriteComponentKept(f, s.Component(i)); });
    f.WriteObjectEnd(kSecKept);
}

// Reads the kept values into s when they follow.
void ReadSectionKept(CDataFile& f, CSection& s)
{
    // Written only for a section that holds kept values: no other section has them. What
    // the object holds is written whole, and read by the rule of the section.
    bool present = false;
    {
        // Within this scope a missing kept object or marker is not an error. The scope closes
        // before any value is read, so the values inside follow the section's rule and any that is
        // missing is reported.
        FileIO::MemberScope optional(f, CDataFile::MemberRule::Optional);
        present = f.IsJson() ? f.SelectCurrentObject(kSecKept) : f.NextTextIs(kKeptMarker);
    }
    if (!present) return;
    std::optional<Entered> object;
    if (f.IsJson())
        object.emplace(f, true);
    else
    {
        std::string marker;
        // The marker was only looked at above, so it is read here before the values that follow
        // it.
        f.ReadString(marker);
    }
    double cost = 0.0;
    f.ReadDouble(cost, kSecCost);
    s.SetCost(cost);
    const auto r = ReadGroup<3>(f, kSecRefPoint);
    s.SetRefPoint(CSecRefPoint{ToInt(r[0], "reference point"), {r[1], r[2]}});
    int i = 0;
    ReadList(f, kSecKeptComponents,
             [&]
             {
                 // Entry i belongs to component i as read before. More entries than components
                 // throw; with fewer, the later components keep their kept values as they were.
                 if (!s.ComponentExist(i))
                     throw DataFileError("kept values of a component the section does not hold");
                 ReadComponentKept(f, s.Component(i++));
             });
}

} // namespace

void CSection::Write(FileIO::CDataFile& f, bool withName) const
{
    EnsureNames();
    if (withName) f.WriteString(m_sName, kSecName);
    f.WriteInt(m_nMemberType, kSecMemberType);
    // The components come before the kept block, which ReadSectionKept matches against them.
    WriteList(f, kSecComponents, NumComponents(), [&](int i) { WriteComponent(f, m_comps[i]); });
    WriteSectionKept(f, *this);
}

void CSection::Read(FileIO::CDataFile& f, bool withName)
{
    EnsureNames();
    // Every member is written; one that is missing keeps the section's value and is named.
    FileIO::ExpectedMembers expected(f);
    // Everything is read into a copy and copied back at the end, so a throw leaves *this
    // unchanged.
    CSection s = *this;
    if (withName) f.ReadString(s.m_sName, kSecName);
    f.ReadInt(s.m_nMemberType, kSecMemberType);
    std::vector<CSecComp> comps;
    // A missing JSON component list keeps the current components.
    if (ReadList(f, kSecComponents, [&] { comps.push_back(ReadComponent(f)); }))
        s.m_comps = std::move(comps);
    // The kept values are written only when a section holds any: without them, it holds none.
    const CSection none;
    // Cost and reference point go back to a new section's values, since a file without the kept
    // block means the section holds none.
    s.m_dCost = none.m_dCost;
    s.m_ref = none.m_ref;
    ReadSectionKept(f, s);
    m_sName = s.m_sName;
    m_nMemberType = s.m_nMemberType;
    m_comps = std::move(s.m_comps);
    m_dCost = s.m_dCost;
    m_ref = s.m_ref;
}

void CBarInput::Write(FileIO::CDataFile& f, bool withName) const
{
    EnsureNames();
    if (withName) f.WriteString(m_sName, kBarInputName);
    f.WriteString(Description(1.0), kBarInputLine);
    f.WriteString(m_sGrade, kBarInputGrade);
    WriteGroup<4>(f, kBarInputPreStress,
                  {double(m_preStress.loadAction), m_preStress.value, m_preStress.xi,
                   m_preStress.exclude ? 1.0 : 0.0});
}

void CBarInput::Read(FileIO::CDataFile& f, bool withName)
{
    EnsureNames();
    FileIO::ExpectedMembers expected(f);
    std::string name = m_sName, line, grade = m_sGrade;
    if (withName) f.ReadString(name, kBarInputName);
    const bool hasLine = f.ReadString(line, kBarInputLine);
    f.ReadString(grade, kBarInputGrade);
    const auto ps = ReadGroup<4>(f, kBarInputPreStress,
                                 {double(m_preStress.loadAction), m_preStress.value, m_preStress.xi,
                                  m_preStress.exclude ? 1.0 : 0.0});
    // Without its line the input keeps its bars.
    CBarInput in = hasLine ? CBarInput() : *this;
    if (!line.empty())
    {
        std::string err;
        auto parsed = Parse(line, 1.0, &err);
        if (!parsed) throw DataFileError("invalid bar input \"" + line + "\": " + err);
        in = *parsed;
    }
    in.m_sName = name;
    in.m_sGrade = grade;
    in.m_preStress = CPreStress{ToInt(ps[0], "prestress"), ps[1], ps[2], ps[3] != 0.0};
    *this = in;
}

namespace JSONDecorator
{

void WriteCSectionJson(FileIO::CDataFile& file, const CSection& section, bool withName)
{
    // The section sits in one JSON object. CSection::Write is called without virtual dispatch, so
    // only the members of CSection are written.
    file.WriteObjectStart(1498);
    section.CSection::Write(file, withName);
    file.WriteObjectEnd(1498);
}

void ReadCSectionJson(FileIO::CDataFile& file, CSection& section, bool withName)
{
    // Without the object, the section stays as it was.
    if (!file.SelectCurrentObject(1498)) return;
    // A member the object lacks keeps the value of the section read into (a pile section's
    // member type among them).
    CSection s = section;
    {
        // The guard's scope ends before the assignment, so the object is left even when the read
        // throws.
        Entered object(file, true);
        s.CSection::Read(file, withName);
    }
    // Only the CSection part is assigned; members of a derived class keep their values.
    section.CSection::operator=(s);
}

void WriteCBarInputJson(FileIO::CDataFile& file, const CBarInput& input, bool withName)
{
    input.Write(file, withName);
}

void ReadCBarInputJson(FileIO::CDataFile& file, CBarInput& input, bool withName)
{
    input.Read(file, withName);
}

} // namespace JSONDecorator

namespace Design
{

void CMatConc::Read(FileIO::CDataFile& f, bool withName)
{
    EnsureNames();
    FileIO::ExpectedMembers expected(f);
    // As with the section, reading into a copy leaves *this unchanged when a read throws.
    CMatConc m = *this;
    ReadMatCommon(f, m, withName);
    f.ReadDouble(m.m_dFc, kMatFc);
    *this = m;
}

void CMatConc::Write(FileIO::CDataFile& f, bool withName) const
{
    EnsureNames();
    WriteMatCommon(f, *this, withName);
    f.WriteDouble(m_dFc, kMatFc);
}

void CMatRebar::Read(FileIO::CDataFile& f, bool withName)
{
    EnsureNames();
    FileIO::ExpectedMembers expected(f);
    CMatRebar m = *this;
    ReadMatCommon(f, m, withName);
    f.ReadString(m.m_sTag, kMatTag);
    f.ReadString(m.m_sLabel, kMatLabel);
    f.ReadInt(m.m_nBarType, kMatBarType);
    f.ReadDouble(m.m_dFy, kMatFy);
    f.ReadDouble(m.m_dStrain, kMatStrain);
    *this = m;
}

void CMatRebar::Write(FileIO::CDataFile& f, bool withName) const
{
    EnsureNames();
    WriteMatCommon(f, *this, withName);
    f.WriteString(m_sTag, kMatTag);
    f.WriteString(m_sLabel, kMatLabel);
    f.WriteInt(m_nBarType, kMatBarType);
    f.WriteDouble(m_dFy, kMatFy);
    f.WriteDouble(m_dStrain, kMatStrain);
}

void CMatSteel::Read(FileIO::CDataFile& f, bool withName)
{
    EnsureNames();
    FileIO::ExpectedMembers expected(f);
    CMatSteel m = *this;
    ReadMatCommon(f, m, withName);
    f.ReadDouble(m.m_dFy, kMatFy);
    f.ReadDouble(m.m_dG, kMatG);
    *this = m;
}

void CMatSteel::Write(FileIO::CDataFile& f, bool withName) const
{
    EnsureNames();
    WriteMatCommon(f, *this, withName);
    f.WriteDouble(m_dFy, kMatFy);
    f.WriteDouble(m_dG, kMatG);
}

} // namespace Design

} // namespace Vexal::Data

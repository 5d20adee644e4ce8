/*
 * Turns a tab-separated text model file into a CImportedModel and then writes it into a model.
 * ParseImportText runs Parse over a CLineReader. Parse reads the header values one line at a time,
 * then the table line counts, then each table in a fixed order. Any structural fault throws
 * ImportRefused, which only ParseImportText catches and turns into a reason, so a refused file
 * leaves its output untouched. Every value is divided by the model unit's factor for its
 * dimension, which gives the stored value. ApplyImport checks the node section numbers before it
 * changes anything, then overwrites the settings and tables and appends the sections;
 * ImportTextFile chains reading, parsing and applying.
 */
#include "app/automation/TextImport.h"

#include "model/Codes.h"
#include "model/SoilTypes.h"
#include "platform/core/Dimension.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{
namespace
{

// std::from_chars accepts neither leading blanks nor a '+' sign, so both are stripped first: "
// +12" becomes "12". Only one '+' is removed, so "++1" still fails to parse and reads as zero.
std::string_view SkipBlanksAndPlus(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
    s.remove_prefix(i);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    return s;
}

// The file's lines without their line ends; a UTF-8 byte-order mark is dropped.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        // On the last line, find gives npos and substr(0, npos) takes the rest. A final "\n"
        // empties the text, so "a\nb\n" gives two lines, not a third empty one, while "a\n\nb"
        // keeps its empty middle line.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Always gives at least one field: an empty line gives one empty field, "a\t\tb" gives three with
// an empty middle, and a trailing tab adds an empty last field.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Thrown by CLineReader::Fields, LineCount, ReadSoilLine and Parse, and caught only in
// ParseImportText.
struct ImportRefused
{
    std::string reason;
};

// Reads the lines in order; lines past the end read as empty text.
class CLineReader
{
public:
    CLineReader(std::string_view text, const CUnit& units)
        : m_lines(SplitLines(text)), m_units(units)
    {
    }

    // m_next keeps counting past the last line, so that PastEnd can tell a read went beyond the
    // end.
    std::string_view Next()
    {
        const std::size_t i = m_next++;
        return i < m_lines.size() ? m_lines[i] : std::string_view();
    }
    void Skip(int n)
    {
        for (int i = 0; i < n; ++i)
            Next();
    }
    // The 1-based number of the line read last: after the first Next it is 1, which is the number
    // the refusal texts quote.
    int LineNumber() const { return static_cast<int>(m_next); }
    // Reading exactly the last line leaves m_next equal to the line count, so this is true only
    // after a read beyond it.
    bool PastEnd() const { return m_next > m_lines.size(); }
    std::string Text() { return std::string(Next()); }
    // Missing or non-numeric lines read as 0 here and in Real, not as a refusal.
    int Int() { return LeadingInt(Next()); }
    double Real() { return LeadingDouble(Next()); }
    // A value in the model's units of a dimension, as stored.
    double In(double v, int dimension) const { return v / m_units.Conversion(dimension); }
    // For example, a factor of 1000 turns 5000 in the file into a stored 5.
    double In(double v, Quantity q) const { return v / m_units.Factor(q); }

    // The next table line, split at tabs; refused with fewer than `need` fields.
    std::vector<std::string_view> Fields(std::size_t need, const char* table)
    {
        // Extra fields beyond need are ignored; only too few refuse the line.
        const std::vector<std::string_view> f = SplitFields(Next());
        if (f.size() < need)
            throw ImportRefused{"line " + std::to_string(LineNumber()) + " of the " + table +
                                " table has " + std::to_string(f.size()) + " fields, " +
                                std::to_string(need) + " needed"};
        return f;
    }

private:
    std::vector<std::string_view> m_lines;
    const CUnit& m_units;
    std::size_t m_next = 0;
};

// Zero is accepted, and a missing or non-numeric line also counts as zero lines.
int LineCount(CLineReader& in, const char* what)
{
    const int n = in.Int();
    if (n < 0) throw ImportRefused{"the number of " + std::string(what) + " lines is negative"};
    return n;
}

// A parameter paired with the raw text of its field, read later through the soil type row.
struct ParamField
{
    SoilParam param;
    std::string_view text;
};

// The unit a stratum line gives a parameter of a quantity in: the file writes strengths
// and moduli (E, cu, q_ur, E_ir) in the pressure unit, and their gradients (dcu/dz, K1)
// in the pressure unit per length, whatever unit the soil tables show them in; every
// other quantity in its own unit.
Quantity InFileUnit(Quantity q)
{
    // Only the dimension changes; the rest of the quantity is kept.
    if (q.dim == DIM_STRESS) q.dim = DIM_PRESSURE;
    return q;
}

// Every field of a stratum line, whether its type takes it or not, in the file's unit of
// the parameter's quantity for that type.
void ReadParams(const CLineReader& in, const SoilTypeRow& row, RuzXebSoil& s,
                std::initializer_list<ParamField> fields)
{
    // Each value is written through SoilParamField into s, converted by the quantity row.Use gives
    // the parameter, so the same column is scaled differently for different soil types.
    for (const auto& [param, text] : fields)
        SoilParamField(s, param) = in.In(LeadingDouble(text), InFileUnit(row.Use(param).quantity));
}

// One line of the soil table, laid out by the soil model: specified p-y lines become curves in
// out.curves; the other two models become soils in out.soils.
void ReadSoilLine(CLineReader& in, SoilModel soilModel, CImportedModel& out)
{
    auto I = [](std::string_view s) { return LeadingInt(s); };
    auto D = [](std::string_view s) { return LeadingDouble(s); };
    if (soilModel == SoilModel::SpecifiedPY)
    {
        const auto f = in.Fields(12, "soil");
        RuzCurve curve(RuzCurve::kPoints);
        // Point i takes fields 2i and 2i+1 as force and displacement; the check above demands 12
        // fields.
        for (int i = 0; i < RuzCurve::kPoints; ++i)
            curve.Point(i) = RuzCurvePoint(in.In(D(f[2 * i]), DIM_FORCE),
                                           in.In(D(f[2 * i + 1]), DIM_DISPLACEMENT),
                                           std::numeric_limits<double>::quiet_NaN(), 0);
        out.curves.push_back(curve);
        return;
    }
    // The parameters of a stratum line in field order (from the third field on; the
    // elastic-plastic line has its passive coefficients flag in between), each read in the
    // user's unit the file gives its quantity in the soil type table (InFileUnit).
    RuzXebSoil s;
    const SoilTypeRow* row = nullptr;
    if (soilModel == SoilModel::ElasticPlastic)
    {
        const auto f = in.Fields(10, "soil");
        row = FindSoilType(SoilType::ElasticPlastic);
        s.SetSoilType(row->type);
        s.m_nTopNode = I(f[0]);
        ReadParams(in, *row, s,
                   {{SoilParam::Modulus, f[1]},
                    {SoilParam::UnitWeight, f[2]},
                    {SoilParam::FrictionAngle, f[4]},
                    {SoilParam::Kq, f[5]},
                    {SoilParam::Kc, f[6]},
                    {SoilParam::CohesionTop, f[7]},
                    {SoilParam::CohesionGradient, f[8]}});
        // Only the exact text "2" sets the flag; " 2" or "2.0" clear it.
        s.m_bCalcKqKc = f[3] == "2";
        s.m_nDrained = I(f[9]);
    }
    else
    {
        const auto f = in.Fields(14, "soil");
        const int type = I(f[1]);
        row = FindSoilType(FromStored<SoilType>(type));
        // The type code comes from the second field and must name a soil type that is known and
        // generated, else the whole import is refused.
        if (!row || !row->generated)
            throw ImportRefused{"line " + std::to_string(in.LineNumber()) + ": soil type " +
                                std::to_string(type) +
                                " names no soil type of generated p-y curves"};
        s.SetSoilType(row->type);
        s.m_nTopNode = I(f[0]);
        ReadParams(in, *row, s,
                   {{SoilParam::UnitWeight, f[2]},
                    {SoilParam::Modulus, f[3]},
                    {SoilParam::CohesionTop, f[4]},
                    {SoilParam::CohesionGradient, f[5]},
                    {SoilParam::K0, f[6]},
                    {SoilParam::K1, f[7]},
                    {SoilParam::FrictionAngle, f[8]},
                    {SoilParam::RockStrength, f[9]},
                    {SoilParam::AlphaR, f[10]},
                    {SoilParam::Krm, f[11]},
                    {SoilParam::Eir, f[12]}});
        // Only the exact text "1" marks the stratum drained; anything else, including "1.0", is
        // undrained.
        s.m_nDrained = f[13] == "1" ? 1 : 0;
    }
    out.soils.push_back(s);
}

// The import file numbers the soil models from 1.
std::optional<SoilModel> ImportSoilModel(int number)
{
    // Codes 1, 2 and 3 map to the three models; any other number gives nullopt, which Parse
    // refuses.
    constexpr std::pair<int, SoilModel> kNumbers[] = {
        {1, SoilModel::ElasticPlastic}, {2, SoilModel::SpecifiedPY}, {3, SoilModel::GeneratedPY}};
    for (const auto& [n, model] : kNumbers)
        if (n == number) return model;
    return std::nullopt;
}

// The layout is positional: every Skip passes over lines whose content is not read, so a single
// line too many or too few shifts every later value.
void Parse(CLineReader& in, CImportedModel& out)
{
    auto I = [](std::string_view s) { return LeadingInt(s); };
    auto D = [](std::string_view s) { return LeadingDouble(s); };

    in.Skip(1);
    out.jobNumber = in.Text();
    out.jobTitle = in.Text();
    out.subTitle = in.Text();
    out.calcHeading = in.Text();
    in.Skip(2);
    const int soilCode = in.Int();
    const std::optional<SoilModel> soilModel = ImportSoilModel(soilCode);
    if (!soilModel)
        throw ImportRefused{"the soil model code " + std::to_string(soilCode) +
                            " is not 1, 2 or 3"};
    out.soilModel = ToStored(*soilModel);
    out.soilEFactor = in.Real();
    out.numIncrements = in.Int();
    const int incrementCode = in.Int();
    // The import file numbers the increment types from 1.
    constexpr int kImportLoadOnly = 1, kImportDisplacementOnly = 2;
    // Code 1 is load only, 2 displacement only, and any other value, including 0 from a missing
    // line, is load and displacement.
    out.incrementType =
        ToStored(incrementCode == kImportLoadOnly           ? IncrementType::LoadOnly
                 : incrementCode == kImportDisplacementOnly ? IncrementType::DisplacementOnly
                                                            : IncrementType::LoadAndDisplacement);
    // Only the exact text "TRUE" turns the block on; "true" or "TRUE " read as false and the block
    // is then taken as absent.
    const bool partialFactors = in.Next() == "TRUE";
    in.Skip(2);
    out.maxIterations = in.Int();
    out.dispTolerance = in.In(in.Real(), DIM_DISPLACEMENT);
    out.pressureTolerance = in.In(in.Real(), DIM_PRESSURE);
    out.damping = in.Real();
    out.maxIncrementalDisp = in.In(in.Real(), DIM_LENGTH);
    in.Skip(1);

    // When present, the block takes 11 lines (a skipped line, the name, eight factors, a skipped
    // line), and everything after it moves down by that much.
    if (partialFactors)
    {
        in.Skip(1);
        const std::string name = in.Text();
        const double unfavVariable = in.Real(), favVariable = in.Real();
        const double unfavPermanent = in.Real(), favPermanent = in.Real();
        const double unitWeight = in.Real(), drained = in.Real(), undrained = in.Real();
        const double friction = in.Real();
        in.Skip(1);
        RuzXebPartialFactor set;
        // Set takes the favourable permanent factor first, so the argument order differs from the
        // file's order of the values.
        set.Set(name, favPermanent, favVariable, unfavPermanent, unfavVariable, unitWeight, drained,
                undrained, friction, true);
        out.partialFactors = set;
    }

    in.Skip(1);
    const int nSections = LineCount(in, "section"), nNodes = LineCount(in, "node");
    const int nSoils = LineCount(in, "soil"), nWater = LineCount(in, "groundwater");
    const int nLoads = LineCount(in, "load"), nRestraints = LineCount(in, "restraint");
    const int nSurcharges = LineCount(in, "surcharge");
    // Earlier missing lines read silently as zeros; only counts that ran past the end refuse the
    // file.
    if (in.PastEnd()) throw ImportRefused{"the file ends before the number of its table lines"};
    in.Skip(2);

    // Each table follows two skipped lines, and its line count comes from the counts read above.
    for (int i = 0; i < nSections; ++i)
    {
        const auto f = in.Fields(3, "section");
        out.sections.emplace_back(std::string(f[0]), in.In(D(f[1]), DIM_LENGTH),
                                  in.In(D(f[2]), DIM_BENDING_STIFFNESS), 0);
    }
    in.Skip(2);
    for (int i = 0; i < nNodes; ++i)
    {
        const auto f = in.Fields(2, "node");
        RuzXebPile node;
        node.SetLevel(in.In(D(f[0]), DIM_LENGTH));
        node.SetSection(I(f[1]));
        out.nodes.push_back(node);
    }
    in.Skip(2);
    for (int i = 0; i < nSoils; ++i)
        ReadSoilLine(in, FromStored<SoilModel>(out.soilModel), out);
    in.Skip(2);
    double waterUnitWeight = 0.0;
    for (int i = 0; i < nWater; ++i)
    {
        // Only the first groundwater line needs a third field: its unit weight is used for every
        // line. For "0\t0\t10" then "5\t50", both entries get the converted 10.
        const auto f = in.Fields(i == 0 ? 3 : 2, "groundwater");
        if (i == 0) waterUnitWeight = in.In(D(f[2]), DIM_UNIT_WEIGHT);
        out.water.emplace_back(in.In(D(f[0]), DIM_LENGTH), in.In(D(f[1]), DIM_PRESSURE),
                               waterUnitWeight);
    }
    in.Skip(2);
    for (int i = 0; i < nLoads; ++i)
    {
        const auto f = in.Fields(6, "load");
        RuzLoadData load;
        load.m_nNode = I(f[0]);
        load.SetForce(in.In(D(f[1]), DIM_FORCE));
        load.SetMoment(in.In(D(f[2]), DIM_MOMENT));
        load.SetSoilDisplacement(in.In(D(f[3]), DIM_DISPLACEMENT));
        // The load type and effect codes are stored as read, unconverted and unchecked.
        load.m_nLoadType = I(f[4]);
        load.m_nLoadEffect = I(f[5]);
        out.loads.push_back(load);
    }
    in.Skip(2);
    for (int i = 0; i < nRestraints; ++i)
    {
        const auto f = in.Fields(3, "restraint");
        RuzPointData r;
        r.m_nNode = I(f[0]);
        r.SetLateralStiffness(in.In(D(f[1]), DIM_FORCE_PER_LENGTH));
        r.SetRotationalStiffness(in.In(D(f[2]), DIM_ROTATIONAL_STIFFNESS));
        out.restraints.push_back(r);
    }
    in.Skip(2);
    for (int i = 0; i < nSurcharges; ++i)
    {
        const auto f = in.Fields(2, "surcharge");
        RuzXebSurcharge s;
        s.SetLevel(in.In(D(f[0]), DIM_LENGTH));
        s.SetPressure(in.In(D(f[1]), DIM_PRESSURE));
        out.surcharges.push_back(s);
    }
}

} // namespace

namespace
{
// Any parse error, including an out-of-range number, gives 0. A valid prefix is enough: "12abc"
// gives 12, and as an int "3.7" gives 3.
template <class T> T Leading(std::string_view text)
{
    text = SkipBlanksAndPlus(text);
    T v{};
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc()) return T{};
    return v;
}
} // namespace

int LeadingInt(std::string_view text)
{
    return Leading<int>(text);
}

double LeadingDouble(std::string_view text)
{
    return Leading<double>(text);
}

// Parses into a local model so that out is assigned only on success. The reader's views point into
// text, but the strings it returns are copies.
bool ParseImportText(std::string_view text, const CUnit& units, CImportedModel& out,
                     std::string& reason)
{
    CImportedModel parsed;
    CLineReader in(text, units);
    try
    {
        Parse(in, parsed);
    }
    catch (const ImportRefused& r)
    {
        reason = r.reason;
        return false;
    }
    out = std::move(parsed);
    return true;
}

// Every node is checked before anything is written, so a refusal leaves m and library unchanged.
bool ApplyImport(const CImportedModel& in, XebData& m, std::vector<RuzXebPartialFactor>& library,
                 std::string& reason)
{
    // The nodes name the sections of their own text, which follow the model's own: a node
    // of section 1 takes the first section the import brings.
    const std::size_t nSections = in.sections.size();
    for (std::size_t i = 0; i < in.nodes.size(); ++i)
    {
        const int s = in.nodes[i].GetSection();
        // Node sections are 1-based within the file: with three sections, a node of section 4 or 0
        // refuses the import.
        if (s < 1 || static_cast<std::size_t>(s) > nSections)
        {
            reason = "node " + std::to_string(i + 1) + " names section " + std::to_string(s) +
                     ", outside the file's sections 1 to " + std::to_string(nSections);
            return false;
        }
    }
    // The existing sections stay, and the imported ones are appended after them.
    const int firstSection = static_cast<int>(m.m_vSections.size());

    m.m_General.SetPileInput(PileInput::ByNode);
    CTitles& t = m.Titles();
    t.SetJobNumber(in.jobNumber);
    t.SetJobTitle(in.jobTitle);
    t.SetSubTitle(in.subTitle);
    t.SetCalcHeading(in.calcHeading);
    m.m_General.m_nSoilModel = in.soilModel;
    m.m_General.m_dFactorSoilE = in.soilEFactor;
    m.m_General.m_nIncrements = in.numIncrements;
    m.m_General.m_nIncrementType = in.incrementType;
    m.m_Converge.m_nMaxIterations = in.maxIterations;
    m.m_Converge.m_dDispTolerance = in.dispTolerance;
    m.m_Converge.m_dPressureTolerance = in.pressureTolerance;
    m.m_Converge.m_dDamping = in.damping;
    m.m_Converge.m_dMaxIncrementalDisp = in.maxIncrementalDisp;

    if (in.partialFactors)
    {
        const RuzXebPartialFactor& read = *in.partialFactors;
        int found = -1;
        // The loop does not stop at a match, so the last equal entry of the library is the one
        // used.
        for (std::size_t i = 0; i < library.size(); ++i)
            if (library[i] == read) found = static_cast<int>(i);
        if (found < 0)
        {
            library.push_back(read);
            found = static_cast<int>(library.size()) - 1;
        }
        m.m_PartialFactor = read;
        m.m_PartialFactor.m_nLibraryIndex = found;
        m.m_PartialFactor.m_nUse = 1;
    }
    else
    {
        m.m_PartialFactor.m_nUse = 0;
    }

    // The sections are appended, but the nodes and other tables replace the model's own.
    m.m_vSections.insert(m.m_vSections.end(), in.sections.begin(), in.sections.end());
    m.SectionsEdited();
    m.m_vNodes.clear();
    for (RuzXebPile node : in.nodes)
    {
        // With two sections already in the model, a node of file section 1 becomes section 3, the
        // first imported one. The renumbering must come before CopySectionWidthAndEI reads the
        // section.
        node.SetSection(firstSection + node.GetSection());
        m.CopySectionWidthAndEI(node);
        m.m_vNodes.push_back(node);
    }
    m.m_vSoils = in.soils;
    m.m_vPYCurves = in.curves;
    m.m_vWater = in.water;
    m.m_vLoads = in.loads;
    m.m_vRestraints = in.restraints;
    m.m_vSurcharges = in.surcharges;
    // The old results no longer fit the replaced tables.
    m.ClearResults();
    return true;
}

// ApplyImport leaves these settings alone, so each one that differs from a fresh RuzXebGeneral or
// is non-empty is listed as kept from the model.
std::vector<std::string> KeptByImport(const XebData& m)
{
    // What a new model holds: an import into it leaves nothing of this list.
    const RuzXebGeneral fresh;
    const RuzXebGeneral& g = m.m_General;
    std::vector<std::string> kept;
    // Any load case other than cyclic is reported as static.
    if (g.m_nLoadCase != fresh.m_nLoadCase)
        kept.push_back(std::string("the load case (") +
                       (g.GetLoadCase() == LoadCase::Cyclic ? "cyclic" : "static") + ")");
    if (!m.m_vModificationFactors.empty())
    {
        const std::size_t n = m.m_vModificationFactors.size();
        kept.push_back(std::to_string(n) +
                       (n == 1 ? " modification factor" : " modification factors") +
                       " (p-multipliers)");
    }
    if (g.m_nAnalysisType != fresh.m_nAnalysisType)
    {
        const std::size_t n = m.m_vPushoverData.size();
        kept.push_back("the pushover analysis type with its settings and " + std::to_string(n) +
                       (n == 1 ? " pushover target" : " pushover targets"));
    }
    if (g.m_bLayeredSoil != fresh.m_bLayeredSoil) kept.push_back("the layered-soil adjustment");
    if (g.m_nLegacySandMethod != fresh.m_nLegacySandMethod)
        kept.push_back("the sand friction-angle limits of an older file");
    return kept;
}

bool ImportTextFile(const std::string& path, XebData& model,
                    std::vector<RuzXebPartialFactor>& library, std::string& reason)
{
    // Binary mode keeps any "\r" bytes, which SplitLines removes itself.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        reason = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
    {
        reason = "cannot read " + path;
        return false;
    }
    CImportedModel parsed;
    // Parsing goes first, so a refused parse never reaches ApplyImport; reason holds the text of
    // whichever step failed.
    return ParseImportText(text.str(), model.Units(), parsed, reason) &&
           ApplyImport(parsed, model, library, reason);
}

} // namespace Xeb

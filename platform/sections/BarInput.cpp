#include "platform/sections/BarInput.h"

#include "platform/sections/SecGeom.h"
#include "platform/sections/TextTokens.h"

#include <charconv>
#include <cmath>

namespace Vexal::Data
{

namespace
{

// Syntax of one head keyword: the definition it selects and how many numbers follow it.
struct HeadSyntax
{
    const char* keyword;
    int defn;
    int numCoords; // -1: pairs, at least one
};

// An entry with zero coordinates takes no geometry, so its layers follow the keyword directly.
constexpr HeadSyntax kHeads[] = {
    {"POINTS", BarDefPoints, -1}, {"LINE", BarDefLine, 4},     {"ARC", BarDefArc, 6},
    {"CIRCLE", BarDefCircle, 3},  {"RING", BarDefCircular, 0}, {"PERIMETER", BarDefPerimeter, 0},
    {"LINKS", BarDefLinks, 0},
};

// Reverse lookup for Description; a definition missing from the table gives null, and Description
// then returns an empty text.
const HeadSyntax* HeadOf(int defn)
{
    for (const auto& h : kHeads)
        if (h.defn == defn) return &h;
    return nullptr;
}

// The whole token must be an integer: "3x" fails because ptr stops short of the end, and a value
// too large for int fails with result_out_of_range.
bool ParseInt(const std::string& t, int& v)
{
    const char* b = t.data();
    const char* e = b + t.size();
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e;
}

class Parser
{
public:
    Parser(std::vector<std::string> tok, double factor) : m_tok(std::move(tok)), m_f(factor) {}

    // On false, error holds the message. The lookup uppercases the first token, so head keywords
    // match in any case.
    bool Run(int& defn, std::vector<double>& geom, std::vector<CBarInformation>& layers)
    {
        if (m_tok.empty()) return Error("empty bar input");
        const std::string key = ToUpper(m_tok[0]);
        const HeadSyntax* head = nullptr;
        for (const auto& h : kHeads)
            if (key == h.keyword) head = &h;
        if (!head) return Error("unknown bar definition \"" + m_tok[0] + "\"");
        m_i = 1;
        defn = head->defn;
        geom.clear();
        if (head->numCoords < 0)
        {
            // Reads coordinate pairs until a number starts the first layer. For example, "POINTS 0
            // 0 10 0 12" reads the pairs (0,0) and (10,0); then "12" is followed by nothing, so it
            // is left as the bar diameter.
            while (m_i < m_tok.size() && IsNumber(m_tok[m_i]) && !StartsLayer())
            {
                double x = 0.0, y = 0.0;
                if (!Length(x) || !Length(y)) return Error("POINTS takes pairs of coordinates");
                geom.push_back(x);
                geom.push_back(y);
            }
            if (geom.empty()) return Error("POINTS takes at least one pair of coordinates");
        }
        else
            for (int c = 0; c < head->numCoords; ++c)
            {
                double v = 0.0;
                if (!Length(v))
                    return Error(std::string(head->keyword) + " takes " +
                                 std::to_string(head->numCoords) + " numbers");
                geom.push_back(v);
            }
        // Written as !(r > 0) so that a NaN radius fails as well as zero or a negative.
        if (defn == BarDefCircle && !(geom[2] > 0.0))
            return Error("the circle's radius must be above 0");
        if (defn == BarDefLine && geom[0] == geom[2] && geom[1] == geom[3])
            return Error("the line's ends must differ");
        layers.clear();
        // Each pass reads one layer and then needs either the end of the tokens or ";". A trailing
        // ";" calls Layer again with nothing left, which fails with "a bar diameter is missing".
        for (;;)
        {
            CBarInformation layer;
            if (!Layer(layer)) return false;
            layers.push_back(layer);
            if (m_i >= m_tok.size()) break;
            if (m_tok[m_i] != ";") return Error("unexpected \"" + m_tok[m_i] + "\"");
            ++m_i;
        }
        return Check(defn, geom, layers);
    }

    std::string error;

private:
    bool Error(const std::string& e)
    {
        error = e;
        return false;
    }
    bool IsNumber(const std::string& t) const
    {
        double v = 0.0;
        return ParseNumber(t, v);
    }
    // In a POINTS list, a number followed by "*" starts the first layer.
    bool StartsLayer() const
    {
        // The last token never starts a pair, so a lone final number is read as a bar diameter.
        if (m_i + 1 >= m_tok.size()) return true;
        const std::string& next = m_tok[m_i + 1];
        return next == "*" || next == "/" || next == ";" || next == "+" || !IsNumber(next);
    }
    bool Number(double& v)
    {
        if (m_i >= m_tok.size() || !ParseNumber(m_tok[m_i], v)) return false;
        ++m_i;
        return true;
    }
    bool Length(double& v)
    {
        if (!Number(v)) return false;
        v /= m_f;
        return true;
    }
    // Reads "[count *] diameter [/ perBundle]"; count is read only when the next token is "*". For
    // example, "3*16/2" gives count 3, bar 16 divided by the factor, and perBundle 2.
    bool Kind(CBarKind& k)
    {
        if (m_i + 1 < m_tok.size() && m_tok[m_i + 1] == "*")
        {
            if (!ParseInt(m_tok[m_i], k.count) || k.count < 1)
                return Error("\"" + m_tok[m_i] + "\" is not a number of bundles");
            if (k.count > MaxBundlesPerLayer)
                return Error(std::to_string(k.count) + " bundles: a layer holds at most " +
                             std::to_string(MaxBundlesPerLayer));
            m_i += 2;
        }
        if (!Length(k.bar))
            return Error(m_i < m_tok.size() ? "\"" + m_tok[m_i] + "\" is not a bar diameter"
                                            : "a bar diameter is missing");
        // Catches NaN as well as zero and negative diameters.
        if (!(k.bar > 0.0)) return Error("the bar diameter must be above 0");
        if (m_i < m_tok.size() && m_tok[m_i] == "/")
        {
            ++m_i;
            if (m_i >= m_tok.size() || !ParseInt(m_tok[m_i], k.perBundle))
                return Error("the number of bars in a bundle is missing");
            ++m_i;
            if (k.perBundle < 1) return Error("a bundle holds at least 1 bar");
            if (k.perBundle > MaxBarsPerBundle)
                return Error("a bundle holds at most " + std::to_string(MaxBarsPerBundle) +
                             " bars");
        }
        return true;
    }
    bool Layer(CBarInformation& layer)
    {
        if (!Kind(layer.Main())) return false;
        // The total is checked again after each sub kind, because Kind checked the main count
        // alone. For example, 30 plus 20 is rejected whenever MaxBundlesPerLayer is below 50.
        while (m_i < m_tok.size() && m_tok[m_i] == "+")
        {
            ++m_i;
            CBarKind k;
            if (!Kind(k)) return false;
            layer.SubBars().push_back(k);
            if (layer.NumBundle(true) > MaxBundlesPerLayer)
                return Error(std::to_string(layer.NumBundle(true)) +
                             " bundles: a layer holds at most " +
                             std::to_string(MaxBundlesPerLayer));
        }
        // Each option is taken at most once. A repeated option falls through to the final else,
        // which names it through m_i - 1.
        bool seenPitch = false, seenRow = false, seenAlt = false, seenExt = false;
        while (m_i < m_tok.size() && m_tok[m_i] != ";")
        {
            const std::string opt = ToUpper(m_tok[m_i]);
            ++m_i;
            double v = 0.0;
            if (opt == "@" && !seenPitch)
            {
                if (!Length(v) || !(v > 0.0))
                    return Error("the pitch after \"@\" must be a number above 0");
                // Bundles closer than a bar's width would overlap.
                if (v < layer.Main().bar)
                    return Error(
                        "a pitch of " + FormatLength(v, m_f) + " is below the bar diameter, " +
                        FormatLength(layer.Main().bar, m_f) + ": the bundles would overlap");
                layer.SetPitch(v);
                seenPitch = true;
            }
            else if (opt == "ROW" && !seenRow)
            {
                if (!Length(v) || v < 0.0) return Error("ROW takes a spacing of 0 or more");
                layer.SetRowSpacing(v);
                seenRow = true;
            }
            else if (opt == "ALT" && !seenAlt)
            {
                layer.SetAlternate(true);
                seenAlt = true;
            }
            else if (opt == "EXTENT" && !seenExt)
            {
                double a = 0.0, b = 0.0;
                // EXTENT gives fractions of the layout, not lengths, so it uses Number rather than
                // Length. "0.2 0.8" is accepted; "0.5 0.5" and "0 1.2" are rejected.
                if (!Number(a) || !Number(b) || a < 0.0 || b > 1.0 || !(a < b))
                    return Error("EXTENT takes two positions with 0 <= start < end <= 1");
                layer.SetExtent(a, b);
                seenExt = true;
            }
            else
                return Error("unexpected \"" + m_tok[m_i - 1] + "\"");
        }
        return true;
    }
    // Rules that span layers or depend on the definition, applied after the whole text has parsed.
    bool Check(int defn, const std::vector<double>& geom, const std::vector<CBarInformation>& ls)
    {
        if ((defn == BarDefPoints || defn == BarDefLinks) && ls.size() > 1)
            return Error("this definition takes one layer");
        for (const auto& l : ls)
        {
            if (defn == BarDefPoints)
            {
                const int pts = static_cast<int>(geom.size() / 2);
                if (l.NumBundle(true) > pts) return Error("more bundles than points");
                continue;
            }
            if (defn == BarDefLinks)
            {
                // A LINKS layer must have no sub kinds and no count.
                if (!l.SubBarInfo().empty() || l.Kind(0).count != 0)
                    return Error("LINKS takes one bar size, its legs and a pitch");
                if (!(l.Pitch(true) > 0.0)) return Error("LINKS needs a pitch (\"@\")");
                continue;
            }
            // Other definitions place bundles either by a count or by spacing them at a pitch, so
            // a layer needs at least one of the two.
            if (l.Kind(0).count < 1 && !(l.Pitch(true) > 0.0))
                return Error("each layer needs a number of bundles or a pitch");
        }
        // The layers' counts together, as a section holds them.
        long long bundles = 0;
        // Summed in long long so that adding several layers' int counts cannot overflow before the
        // comparison. LINKS layers add nothing, so the limit is never reached for them.
        if (defn != BarDefLinks)
            for (const auto& l : ls)
                bundles += l.NumBundle(true);
        if (bundles > MaxBundlesPerSection)
            return Error(std::to_string(bundles) + " bundles: a section holds at most " +
                         std::to_string(MaxBundlesPerSection));
        return true;
    }

    std::vector<std::string> m_tok;
    double m_f;
    size_t m_i = 0;
};

// Inverse of Parser::Kind: the count is left out when it is 0 and perBundle when it is 1. For
// example, count 3, bar 16 and perBundle 2 give "3*16/2".
std::string KindText(const CBarKind& k, double f)
{
    std::string s;
    if (k.count > 0) s += std::to_string(k.count) + "*";
    s += FormatLength(k.bar, f);
    if (k.perBundle != 1) s += "/" + std::to_string(k.perBundle);
    return s;
}

} // namespace

// With total false only the main count is returned; with true the sub kinds' counts are added.
int CBarInformation::NumBundle(bool total) const
{
    if (!total) return m_main.count;
    int n = m_main.count;
    for (const auto& k : m_sub)
        n += k.count;
    return n;
}

std::optional<CBarInput> CBarInput::Parse(const std::string& text, double lengthFactor,
                                          std::string* error)
{
    // Rejects zero, negative, NaN and infinite factors, since every length is divided by this
    // factor.
    if (!(lengthFactor > 0.0) || !std::isfinite(lengthFactor))
    {
        if (error) *error = "invalid length unit";
        return std::nullopt;
    }
    Parser p(SplitTokens(text, ";+*/@"), lengthFactor);
    CBarInput in;
    if (!p.Run(in.m_nDefn, in.m_geom, in.m_layers))
    {
        if (error) *error = p.error;
        return std::nullopt;
    }
    return in;
}

bool CBarInput::IsDescriptionValid(const std::string& text, double lengthFactor, std::string* error)
{
    return Parse(text, lengthFactor, error).has_value();
}

bool CBarInput::SetDescription(const std::string& text, double lengthFactor, std::string* error)
{
    // Members change only after a successful parse, so an invalid text leaves the input as it was.
    auto in = Parse(text, lengthFactor, error);
    if (!in) return false;
    m_nDefn = in->m_nDefn;
    m_geom = in->m_geom;
    m_layers = in->m_layers;
    return true;
}

std::string CBarInput::Description(double f) const
{
    const HeadSyntax* h = HeadOf(m_nDefn);
    if (!h) return {};
    std::string s = h->keyword;
    for (double v : m_geom)
        s += " " + FormatLength(v, f);
    for (size_t i = 0; i < m_layers.size(); ++i)
    {
        const CBarInformation& l = m_layers[i];
        // The first layer follows the geometry after a space and later ones after "; ", the
        // separator the parser splits layers on.
        s += i == 0 ? " " : "; ";
        s += KindText(l.Kind(0), f);
        for (const auto& k : l.SubBarInfo())
            s += " + " + KindText(k, f);
        if (l.Pitch(true) > 0.0) s += " @" + FormatLength(l.Pitch(true), f);
        if (l.RowSpacing() > 0.0) s += " ROW " + FormatLength(l.RowSpacing(), f);
        if (l.AlternatelyPlaced()) s += " ALT";
        // The extent is written only when it differs from the full range 0 to 1, just as pitch and
        // row spacing are written only when above 0.
        if (l.Extent() != std::pair<double, double>{0.0, 1.0})
            s += " EXTENT " + FormatNumber(l.Extent().first, true) + " " +
                 FormatNumber(l.Extent().second, true);
    }
    return s;
}

int CBarInput::LayerIndex(const std::string& tag)
{
    // Walks back over trailing decimal digits. For example, "Layer12" stops at index 5 and reads
    // 12; a tag with no trailing digits, or digits beyond int range, gives 0.
    size_t i = tag.size();
    while (i > 0 && tag[i - 1] >= '0' && tag[i - 1] <= '9')
        --i;
    if (i == tag.size()) return 0;
    int v = 0;
    const auto r = std::from_chars(tag.data() + i, tag.data() + tag.size(), v);
    return r.ec == std::errc() ? v : 0;
}

} // namespace Vexal::Data

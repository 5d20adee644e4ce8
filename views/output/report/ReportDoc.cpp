#include "views/output/report/ReportDoc.h"

#include "views/output/report/ReportFormat.h"

#include <algorithm>
#include <charconv>

namespace Vexal
{
using namespace ReportMarkup;

std::string SymbolLetter(char c)
{
    // The symbol font's Greek letters on the Latin keys.
    static const char* const lower[26] = {"α", "β", "χ", "δ", "ε", "φ", "γ", "η", "ι",
                                          "ϕ", "κ", "λ", "μ", "ν", "ο", "π", "θ", "ρ",
                                          "σ", "τ", "υ", "ϖ", "ω", "ξ", "ψ", "ζ"};
    static const char* const upper[26] = {"Α", "Β", "Χ", "Δ", "Ε", "Φ", "Γ", "Η", "Ι",
                                          "ϑ", "Κ", "Λ", "Μ", "Ν", "Ο", "Π", "Θ", "Ρ",
                                          "Σ", "Τ", "Υ", "ς", "Ω", "Ξ", "Ψ", "Ζ"};
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    return std::string(1, c);
}

std::string PlainText(const std::vector<ReportRun>& runs)
{
    std::string out;
    for (const ReportRun& r : runs)
    {
        if (r.kind == ReportRunKind::Symbol)
            for (char c : r.text)
                out += SymbolLetter(c);
        else
            out += r.text;
    }
    return out;
}

namespace
{
// Inline runs of a text: the four inline tags; a literal '<' of model text.
std::vector<ReportRun> ParseRuns(std::string_view text)
{
    std::vector<ReportRun> runs;
    ReportRunKind kind = ReportRunKind::Plain;
    std::string cur;
    auto flush = [&]
    {
        if (!cur.empty()) runs.push_back({cur, kind});
        cur.clear();
    };
    struct Tag
    {
        std::string_view text;
        ReportRunKind kind;
        bool open;
    };
    static constexpr Tag tags[] = {{"<sub>", ReportRunKind::Sub, true},
                                   {"</sub>", ReportRunKind::Sub, false},
                                   {"<symbol>", ReportRunKind::Symbol, true},
                                   {"</symbol>", ReportRunKind::Symbol, false}};
    for (size_t i = 0; i < text.size();)
    {
        if (text.substr(i, kLiteralLt.size()) == kLiteralLt)
        {
            cur.push_back('<');
            i += kLiteralLt.size();
            continue;
        }
        bool matched = false;
        if (text[i] == '<')
            for (const Tag& t : tags)
                if (text.substr(i, t.text.size()) == t.text)
                {
                    flush();
                    kind = t.open ? t.kind : ReportRunKind::Plain;
                    i += t.text.size();
                    matched = true;
                    break;
                }
        if (!matched) cur.push_back(text[i++]);
    }
    flush();
    return runs;
}

std::vector<int> Numbers(std::string_view s)
{
    std::vector<int> out;
    size_t i = 0;
    while (i < s.size())
    {
        size_t j = s.find(',', i);
        if (j == std::string_view::npos) j = s.size();
        int v = 0;
        std::from_chars(s.data() + i, s.data() + j, v);
        out.push_back(v);
        i = j + 1;
    }
    return out;
}

bool StartsWith(std::string_view s, size_t i, std::string_view what)
{
    return s.substr(i, what.size()) == what;
}
} // namespace

ReportDoc ReportDoc::Parse(std::string_view m)
{
    ReportDoc doc;
    ReportBlock* table = nullptr;
    ReportRow* row = nullptr;
    bool stripeNext = false;

    auto openTable = [&]() -> ReportBlock&
    {
        if (!table)
        {
            doc.blocks.push_back({});
            doc.blocks.back().kind = ReportBlock::Table;
            table = &doc.blocks.back();
        }
        return *table;
    };
    auto openRow = [&]() -> ReportRow&
    {
        if (!row)
        {
            openTable().rows.push_back({});
            row = &table->rows.back();
            row->striped = stripeNext;
            stripeNext = false;
        }
        return *row;
    };
    auto closeTable = [&]
    {
        table = nullptr;
        row = nullptr;
    };
    // Reads "params U+E008 text U+E000" after a structure character.
    auto element = [&](size_t& i, std::string_view& params, std::string_view& text)
    {
        size_t p = m.find(kText, i);
        size_t e = m.find(kEnd, i);
        if (e == std::string_view::npos) e = m.size();
        if (p == std::string_view::npos || p > e) p = e;
        params = m.substr(i, p - i);
        text = p < e ? m.substr(p + kText.size(), e - p - kText.size()) : std::string_view{};
        i = e < m.size() ? e + kEnd.size() : m.size();
    };

    size_t i = 0;
    while (i < m.size())
    {
        std::string_view params, text;
        if (StartsWith(m, i, kHeader) || StartsWith(m, i, kLine))
        {
            const bool heading = StartsWith(m, i, kHeader);
            i += 3;
            element(i, params, text);
            closeTable();
            ReportBlock b;
            b.kind = heading ? ReportBlock::Heading : ReportBlock::Line;
            if (heading)
            {
                auto n = Numbers(params);
                b.level = n.empty() ? 3 : n[0];
            }
            b.runs = ParseRuns(text);
            doc.blocks.push_back(std::move(b));
        }
        else if (StartsWith(m, i, kBlank))
        {
            i += 3;
            if (table)
            {
                // A blank line inside a table: an empty row.
                row = nullptr;
                table->rows.push_back({});
            }
            else
            {
                doc.blocks.push_back({});
                doc.blocks.back().kind = ReportBlock::Blank;
            }
        }
        else if (StartsWith(m, i, kTable))
        {
            i += 3;
            element(i, params, text);
            closeTable();
            ReportBlock& t = openTable();
            auto n = Numbers(params);
            t.columns = n.empty() ? 0 : std::max(0, n[0]);
            if (n.size() > 1) t.widths.assign(n.begin() + 1, n.end());
        }
        else if (StartsWith(m, i, kRow))
        {
            i += 3;
            row = nullptr;
            openRow();
        }
        else if (StartsWith(m, i, kRowEnd))
        {
            i += 3;
            row = nullptr;
        }
        else if (StartsWith(m, i, kHeadCell) || StartsWith(m, i, kDataCell))
        {
            const bool heading = StartsWith(m, i, kHeadCell);
            i += 3;
            element(i, params, text);
            auto n = Numbers(params);
            ReportCell c;
            c.heading = heading;
            c.style = n.empty() ? 0 : n[0];
            c.span = n.size() > 1 ? std::max(1, n[1]) : 1;
            c.runs = ParseRuns(text);
            openRow().cells.push_back(std::move(c));
        }
        else if (StartsWith(m, i, kTableEnd))
        {
            i += 3;
            closeTable();
        }
        else if (StartsWith(m, i, "<backcolor>"))
        {
            i += 11;
            stripeNext = true;
        }
        else if (StartsWith(m, i, "</backcolor>"))
        {
            i += 12;
        }
        else
        {
            // Loose text between elements: a line of its own (blanks are dropped).
            size_t j = i;
            while (j < m.size() &&
                   !(static_cast<unsigned char>(m[j]) == 0xEE && j + 1 < m.size() &&
                     static_cast<unsigned char>(m[j + 1]) == 0x80) &&
                   !StartsWith(m, j, "<backcolor>") && !StartsWith(m, j, "</backcolor>"))
                ++j;
            if (j == i) j = i + 1; // a stray byte
            std::string_view loose = m.substr(i, j - i);
            i = j;
            if (loose.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
            closeTable();
            ReportBlock b;
            b.kind = ReportBlock::Line;
            b.runs = ParseRuns(Clean(loose, true));
            doc.blocks.push_back(std::move(b));
        }
    }
    return doc;
}

// ---- HTML ----------------------------------------------------------------------------

namespace
{
// HTML text: the mark-up characters as entities, line breaks as breaks.
std::string Escape(std::string_view s)
{
    std::string out;
    for (char c : s)
    {
        const char* entity = c == '&'    ? "&amp;"
                             : c == '<'  ? "&lt;"
                             : c == '>'  ? "&gt;"
                             : c == '"'  ? "&quot;"
                             : c == '\n' ? "<br>"
                             : c == '\r' ? ""
                                         : nullptr;
        if (entity)
            out += entity;
        else
            out.push_back(c);
    }
    return out;
}

std::string HtmlRuns(const std::vector<ReportRun>& runs)
{
    std::string out;
    for (const ReportRun& r : runs)
    {
        switch (r.kind)
        {
        case ReportRunKind::Plain:
            out += Escape(r.text);
            break;
        case ReportRunKind::Sub:
            out += "<sub>" + Escape(r.text) + "</sub>";
            break;
        case ReportRunKind::Symbol:
            for (char c : r.text)
                out += Escape(SymbolLetter(c));
            break;
        }
    }
    return out;
}

} // namespace

int Placement(const ReportCell& c)
{
    const int placed = c.style & (StyleLeft | StyleRight | StyleCentre);
    if (placed) return placed;
    if (c.heading) return StyleCentre;
    // A plain data cell: numbers (and the "-" of a value that does not apply) to the
    // right, words to the left.
    const std::string t = c.Text();
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return StyleRight;
    const size_t b = t.find_last_not_of(' ');
    if (t.compare(a, b - a + 1, "-") == 0) return StyleRight;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data() + a, t.data() + b + 1, v);
    return ec == std::errc() && end == t.data() + b + 1 ? StyleRight : StyleLeft;
}

namespace
{
const char* Align(const ReportCell& c)
{
    const int placed = Placement(c);
    return placed == StyleLeft ? "left" : placed == StyleCentre ? "center" : "right";
}
} // namespace

std::string ReportDoc::Html(std::string_view title) const
{
    std::string h =
        "<html><head><meta charset=\"utf-8\"><title>" + Escape(title) + "</title></head>\n<body>\n";
    for (const ReportBlock& b : blocks)
    {
        switch (b.kind)
        {
        case ReportBlock::Heading:
            h += b.level >= 5 ? "<h2>" : "<h3>";
            h += HtmlRuns(b.runs);
            h += b.level >= 5 ? "</h2>\n" : "</h3>\n";
            break;
        case ReportBlock::Line:
            h += HtmlRuns(b.runs) + "<br>\n";
            break;
        case ReportBlock::Blank:
            h += "<br>\n";
            break;
        case ReportBlock::Table:
            h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
            for (const ReportRow& r : b.rows)
            {
                h += r.striped ? "<tr bgcolor=\"#E4ECF7\">" : "<tr>";
                if (r.cells.empty())
                    h += "<td colspan=\"" + std::to_string(std::max(1, b.columns)) +
                         "\">&nbsp;</td>";
                for (const ReportCell& c : r.cells)
                {
                    const char* tag = c.heading ? "th" : "td";
                    h += std::string("<") + tag + " align=\"" + Align(c) + "\"";
                    if (c.span > 1) h += " colspan=\"" + std::to_string(c.span) + "\"";
                    h += ">";
                    std::string body = HtmlRuns(c.runs);
                    if ((c.style & StyleEmphasis) && !c.heading) body = "<b>" + body + "</b>";
                    h += body.empty() ? "&nbsp;" : body;
                    h += std::string("</") + tag + ">";
                }
                h += "</tr>\n";
            }
            h += "</table>\n";
            break;
        }
    }
    h += "</body></html>\n";
    return h;
}

// ---- plain text ------------------------------------------------------------------------

namespace
{
size_t Width(std::string_view s)
{
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (true)
    {
        size_t j = s.find('\n', i);
        out.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    while (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

std::string Pad(const std::string& s, size_t width, int style)
{
    const size_t w = Width(s);
    if (w >= width) return s;
    const size_t gap = width - w;
    if (style & StyleLeft) return s + std::string(gap, ' ');
    if (style & StyleCentre) return std::string(gap / 2, ' ') + s + std::string(gap - gap / 2, ' ');
    return std::string(gap, ' ') + s;
}

void RTrim(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

void TableText(const ReportBlock& t, std::string& out)
{
    constexpr size_t kGap = 2;
    // Grid columns: the table's, or more when a row holds more (a node row's mark).
    size_t cols = static_cast<size_t>(t.columns);
    for (const ReportRow& r : t.rows)
    {
        size_t n = 0;
        for (const ReportCell& c : r.cells)
            n += static_cast<size_t>(c.span);
        cols = std::max(cols, n);
    }
    if (cols == 0) return;
    std::vector<size_t> width(cols, 0);
    for (int pass = 0; pass < 2; ++pass) // single cells first, then spans widen their last column
        for (const ReportRow& r : t.rows)
        {
            size_t col = 0;
            for (const ReportCell& c : r.cells)
            {
                const size_t span = static_cast<size_t>(c.span);
                size_t need = 0;
                for (const std::string& l : Lines(c.Text()))
                    need = std::max(need, Width(l));
                if ((span == 1) == (pass == 0) && col + span <= cols)
                {
                    size_t have = (span - 1) * kGap;
                    for (size_t k = col; k < col + span; ++k)
                        have += width[k];
                    if (need > have) width[col + span - 1] += need - have;
                }
                col += span;
            }
        }
    for (const ReportRow& r : t.rows)
    {
        std::vector<std::vector<std::string>> cellLines;
        size_t height = 1;
        for (const ReportCell& c : r.cells)
        {
            cellLines.push_back(Lines(c.Text()));
            height = std::max(height, cellLines.back().size());
        }
        for (size_t line = 0; line < height; ++line)
        {
            std::string text;
            size_t col = 0;
            for (size_t k = 0; k < r.cells.size() && col < cols; ++k)
            {
                const ReportCell& c = r.cells[k];
                const size_t span = std::min(static_cast<size_t>(c.span), cols - col);
                size_t w = (span - 1) * kGap;
                for (size_t j = col; j < col + span; ++j)
                    w += width[j];
                const std::string& s =
                    line < cellLines[k].size() ? cellLines[k][line] : std::string();
                if (col > 0) text += std::string(kGap, ' ');
                text += Pad(s, w, Placement(c));
                col += span;
            }
            RTrim(text);
            out += text + "\n";
        }
    }
}
} // namespace

std::string ReportDoc::Text() const
{
    std::string out;
    for (const ReportBlock& b : blocks)
    {
        switch (b.kind)
        {
        case ReportBlock::Heading:
        {
            const std::string t = b.Text();
            // A heading stands off whatever came before it.
            if (!out.empty() &&
                out.compare(out.size() - std::min<size_t>(2, out.size()), 2, "\n\n") != 0)
                out += "\n";
            out += t + "\n" + std::string(Width(t), b.level >= 5 ? '=' : '-') + "\n";
            break;
        }
        case ReportBlock::Line:
        {
            std::string t = b.Text();
            while (!t.empty() && t.back() == '\n')
                t.pop_back();
            out += t + "\n";
            break;
        }
        case ReportBlock::Blank:
            out += "\n";
            break;
        case ReportBlock::Table:
            TableText(b, out);
            break;
        }
    }
    return out;
}

} // namespace Vexal

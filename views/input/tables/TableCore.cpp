#include "views/input/tables/TableCore.h"

#include "document/MarkupToRtf.h"
#include "platform/core/NumberText.h"
#include "platform/core/StringTable.h"
#include "views/common/Refusal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace Xeb::Tables
{

// ---- numbers and headings
// ---------------------------------------------------------------------------

// The significant figures a cell shows of a value too small for its field's decimals.
constexpr int kSmallValueFigures = 3;

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value)) return {};
    // "-0.00" reads as a value below zero: it shows as zero.
    return Vexal::FileIO::FormatFixedWidth(value, std::clamp(decimals, 0, 15), 0,
                                           Vexal::FileIO::ZeroSign::Dropped);
}

std::string FormatFull(double value)
{
    if (std::isnan(value)) return {};
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return Vexal::FileIO::FormatSignificant(value, 12);
}

std::optional<double> ParseCellNumber(const std::string& text)
{
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::nullopt;
    size_t b = text.find_last_not_of(" \t\r\n");
    std::string t = text.substr(a, b - a + 1);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    auto v = Vexal::FileIO::ParseDouble(t);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

namespace
{
// The Greek letter that the symbol font shows for a Latin letter.
std::string SymbolLetters(const std::string& s)
{
    static const char* lower[26] = {"α", "β", "χ", "δ", "ε", "φ", "γ", "η", "ι",
                                    "ϕ", "κ", "λ", "μ", "ν", "ο", "π", "θ", "ρ",
                                    "σ", "τ", "υ", "ϖ", "ω", "ξ", "ψ", "ζ"};
    static const char* upper[26] = {"Α", "Β", "Χ", "Δ", "Ε", "Φ", "Γ", "Η", "Ι",
                                    "ϑ", "Κ", "Λ", "Μ", "Ν", "Ο", "Π", "Θ", "Ρ",
                                    "Σ", "Τ", "ϒ", "ς", "Ω", "Ξ", "Ψ", "Ζ"};
    std::string out;
    for (char c : s)
    {
        if (c >= 'a' && c <= 'z')
            out += lower[c - 'a'];
        else if (c >= 'A' && c <= 'Z')
            out += upper[c - 'A'];
        else
            out += c;
    }
    return out;
}

bool AppendScriptRuns(const std::string& piece, bool symbol, std::vector<HeadingRun>& runs)
{
    // Sub- and superscripts inside one piece: split at "<sub>", then each plain part at
    // "<sup>".
    std::vector<std::string> subs, plain;
    std::vector<int> order;
    if (!SplitTaggedText(piece, "<sub>", "<\\sub>", subs, plain, order)) return false;
    size_t is = 0, ip = 0;
    for (int o : order)
    {
        if (o == 1)
        {
            const std::string& t = subs[is++];
            if (t.find('<') != std::string::npos) return false;
            runs.push_back({symbol ? SymbolLetters(t) : t, HeadingRun::Sub, symbol});
            continue;
        }
        std::vector<std::string> sups, rest;
        std::vector<int> order2;
        if (!SplitTaggedText(plain[ip++], "<sup>", "<\\sup>", sups, rest, order2)) return false;
        size_t a = 0, b = 0;
        for (int o2 : order2)
        {
            const std::string& t = o2 == 1 ? sups[a++] : rest[b++];
            if (t.find('<') != std::string::npos) return false;
            if (t.empty()) continue;
            runs.push_back({symbol ? SymbolLetters(t) : t,
                            o2 == 1 ? HeadingRun::Super : HeadingRun::Normal, symbol});
        }
    }
    return true;
}
} // namespace

std::vector<HeadingRun> HeadingRuns(const std::string& label)
{
    std::vector<HeadingRun> runs;
    std::vector<std::string> sym, plain;
    std::vector<int> order;
    bool ok = SplitTaggedText(label, "<sym>", "<\\sym>", sym, plain, order);
    size_t is = 0, ip = 0;
    for (size_t i = 0; ok && i < order.size(); ++i)
        ok = order[i] == 1 ? AppendScriptRuns(sym[is++], true, runs)
                           : AppendScriptRuns(plain[ip++], false, runs);
    if (!ok) return {{"Error!Check syntax.", HeadingRun::Normal, false}};
    return runs;
}

// ---- the core
// ---------------------------------------------------------------------------------------

TableCore::TableCore(CXebDoc& doc) : m_doc(doc) {}

TableCore::~TableCore() = default;

TableCore::Guard::~Guard()
{
    if (--t.m_nDepth == 0) t.RunDeferred();
}

void TableCore::Initialise()
{
    Redefine();
    if (m_onChanged) m_onChanged(true);
}

void TableCore::Redefine()
{
    m_fields.clear();
    m_headers.clear();
    m_rows.clear();
    m_nDirty = 0;
    m_nCur = 0;
    m_bNoAppend = false;
    DefineTable();
    m_bDefined = true;
}

void TableCore::DropCache()
{
    for (auto it = m_rows.begin(); it != m_rows.end();)
        it = it->first == m_nDirty ? std::next(it) : m_rows.erase(it);
}

void TableCore::Update(long hint)
{
    if (IsRedefineHint(hint))
        m_bRedefinePending = true;
    else
        m_bReloadPending = true;
    if (m_nDepth == 0) RunDeferred();
}

void TableCore::RunDeferred()
{
    const bool redefine = std::exchange(m_bRedefinePending, false);
    const bool reload = std::exchange(m_bReloadPending, false);
    if (!redefine && !reload) return;
    if (redefine)
        Redefine();
    else
        DropCache();
    if (m_onChanged) m_onChanged(redefine);
}

void TableCore::SetUp(const std::string& title, std::function<int()> recordCount, bool readOnly)
{
    m_sTitle = title;
    m_recordCount = std::move(recordCount);
    m_bReadOnly = readOnly;
}

int TableCore::RecordCount() const
{
    return m_recordCount ? std::max(0, m_recordCount()) : 0;
}

void TableCore::Header(int row1, int row2, int col1, int col2, const std::string& text)
{
    m_headers.push_back({row1, row2, col1, col2, text});
}

int TableCore::AddIntField(int width, int state, int tooltipId)
{
    m_fields.push_back({FieldKind::Int, width, 0, state, tooltipId, {}});
    return FieldCount();
}

int TableCore::AddFloatField(int width, int decimals, int state, int tooltipId)
{
    m_fields.push_back({FieldKind::Float, width, decimals, state, tooltipId, {}});
    return FieldCount();
}

int TableCore::AddDoubleField(int width, int decimals, int state, int tooltipId)
{
    m_fields.push_back({FieldKind::Double, width, decimals, state, tooltipId, {}});
    return FieldCount();
}

int TableCore::AddStringField(int width, int state, int tooltipId)
{
    m_fields.push_back({FieldKind::String, width, 0, state, tooltipId, {}});
    return FieldCount();
}

int TableCore::AddComboField(int width, int state, std::vector<std::string> entries, int tooltipId)
{
    m_fields.push_back({FieldKind::Combo, width, 0, state, tooltipId, std::move(entries)});
    return FieldCount();
}

void TableCore::DeleteFields()
{
    m_fields.clear();
    m_headers.clear();
    m_rows.clear();
}

std::string TableCore::ColumnName(int col) const
{
    for (const auto& h : m_headers)
        if (h.col1 <= col && col <= h.col2 && h.row1 == 1) return h.text;
    return {};
}

std::string TableCore::ColumnUnit(int col) const
{
    for (const auto& h : m_headers)
        if (h.col1 <= col && col <= h.col2 && h.row1 == 3) return h.text;
    return {};
}

std::string TableCore::TooltipText(int field) const
{
    if (field < 1 || field > FieldCount()) return {};
    int id = Field(field).tooltipId;
    return id ? Vexal::LoadString(id) : std::string();
}

TableCore::Row& TableCore::LoadRow(int row)
{
    auto it = m_rows.find(row);
    if (it != m_rows.end()) return it->second;
    Row& r = m_rows[row];
    r.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        r[i].state = m_fields[i].state;
    if (row >= 1 && row <= RecordCount())
    {
        const int saved = std::exchange(m_nCur, row);
        LoadRec(row);
        for (Cell& c : m_rows[row])
            c.edited = false;
        m_nCur = saved;
    }
    return m_rows[row];
}

TableCore::Row& TableCore::CurRow()
{
    return LoadRow(m_nCur);
}

const TableCore::Row& TableCore::CurRow() const
{
    static const Row empty;
    auto it = m_rows.find(m_nCur);
    return it == m_rows.end() ? empty : it->second;
}

bool TableCore::IsFieldBlank(int field) const
{
    const Row& r = CurRow();
    return field < 1 || field > static_cast<int>(r.size()) || CellAt(r, field).blank;
}

bool TableCore::IsFieldEdited(int field) const
{
    const Row& r = CurRow();
    return field >= 1 && field <= static_cast<int>(r.size()) && CellAt(r, field).edited &&
           !CellAt(r, field).blank;
}

std::string TableCore::GetFieldText(int field) const
{
    if (IsFieldBlank(field)) return {};
    return CellText(CellAt(CurRow(), field), Field(field), true);
}

int TableCore::GetIntFieldValue(int field) const
{
    if (IsFieldBlank(field)) return 0;
    double v = CellAt(CurRow(), field).value;
    if (!(std::abs(v) < 2e9)) return 0;
    return static_cast<int>(std::lround(v));
}

double TableCore::GetDoubleFieldValue(int field) const
{
    return IsFieldBlank(field) ? 0.0 : CellAt(CurRow(), field).value;
}

float TableCore::GetFloatFieldValue(int field) const
{
    return static_cast<float>(GetDoubleFieldValue(field));
}

int TableCore::GetComboFieldValue(int field) const
{
    return GetIntFieldValue(field);
}

void TableCore::SetFieldValue(int field, double value)
{
    if (field < 1 || field > FieldCount()) return;
    Cell& c = CellAt(CurRow(), field);
    c.value = value;
    c.blank = std::isnan(value);
}

void TableCore::SetFieldText(int field, const std::string& text)
{
    if (field < 1 || field > FieldCount()) return;
    Cell& c = CellAt(CurRow(), field);
    c.text = text;
    c.blank = text.empty();
}

void TableCore::SetDisplayFlag(int row, int field, int state)
{
    if (field < 1 || field > FieldCount()) return;
    CellAt(LoadRow(row), field).state = state;
}

bool TableCore::RangeCheck(double value, int /*field*/, double lo, double hi, bool show)
{
    if (value >= lo && value <= hi) return true;
    if (show)
        Message("Enter a value between " + FormatFull(lo) + " and " + FormatFull(hi) + ".",
                MessageButtons::Ok, MessageIcon::Error);
    return false;
}

MessageAnswer TableCore::Message(const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    return m_doc.Message(text, buttons, icon,
                         buttons == MessageButtons::RetryCancel ? MessageAnswer::Cancel
                                                                : MessageAnswer::Ok);
}

int TableCore::BlankRule(int field)
{
    if (!IsFieldBlank(field)) return 1;
    MessageAnswer a =
        Message("A blank entry is not acceptable", MessageButtons::RetryCancel, MessageIcon::Error);
    return a == MessageAnswer::Cancel ? -1 : 0;
}

std::string TableCore::Refusal(int field, std::string_view what) const
{
    return RefusalText(ColumnName(field), ColumnUnit(field), what);
}

bool TableCore::SetCellFromText(Cell& cell, int field, const std::string& text)
{
    const FieldDef& def = Field(field);
    const bool empty = text.find_first_not_of(" \t\r\n") == std::string::npos;
    cell.edited = true;
    if (empty)
    {
        cell.blank = true;
        cell.text.clear();
        return true;
    }
    switch (def.kind)
    {
    case FieldKind::String:
        cell.text = text;
        cell.blank = false;
        return true;
    case FieldKind::Combo:
    {
        std::string t = text.substr(text.find_first_not_of(" \t"));
        t.erase(t.find_last_not_of(" \t\r\n") + 1);
        for (size_t i = 0; i < def.entries.size(); ++i)
            if (t.size() == def.entries[i].size() &&
                std::equal(t.begin(), t.end(), def.entries[i].begin(),
                           [](char a, char b)
                           { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }))
            {
                cell.value = static_cast<double>(i + 1);
                cell.blank = false;
                return true;
            }
        auto n = Vexal::FileIO::ParseInt(t);
        if (n && *n >= 1 && *n <= static_cast<int>(def.entries.size()))
        {
            cell.value = *n;
            cell.blank = false;
            return true;
        }
        std::string list;
        for (const auto& e : def.entries)
            list += (list.empty() ? "\"" : ", \"") + e + "\"";
        Message(Refusal(field, "choose one of " + list + "."), MessageButtons::Ok,
                MessageIcon::Error);
        return false;
    }
    case FieldKind::Int:
    {
        auto v = ParseCellNumber(text);
        if (!v || *v != std::floor(*v) || std::abs(*v) > 2e9)
        {
            Message(Refusal(field, kEnterAWholeNumber), MessageButtons::Ok, MessageIcon::Error);
            return false;
        }
        cell.value = *v;
        cell.blank = false;
        return true;
    }
    default:
    {
        auto v = ParseCellNumber(text);
        if (!v)
        {
            Message(Refusal(field, kEnterANumber), MessageButtons::Ok, MessageIcon::Error);
            return false;
        }
        cell.value = def.kind == FieldKind::Float ? double(static_cast<float>(*v)) : *v;
        cell.blank = false;
        return true;
    }
    }
}

std::string TableCore::CellText(const Cell& cell, const FieldDef& def, bool full) const
{
    if (cell.blank) return {};
    switch (def.kind)
    {
    case FieldKind::String:
        return cell.text;
    case FieldKind::Int:
        return std::to_string(static_cast<long long>(cell.value));
    case FieldKind::Combo:
    {
        int i = static_cast<int>(cell.value);
        return i >= 1 && i <= static_cast<int>(def.entries.size())
                   ? def.entries[static_cast<size_t>(i - 1)]
                   : std::string();
    }
    default:
        if (full) return FormatFull(cell.value);
        // The field's decimals, but a value that is not zero never shows as zero.
        return std::isnan(cell.value)
                   ? std::string()
                   : Vexal::FileIO::FormatFixedNonZero(cell.value, std::clamp(def.decimals, 0, 15),
                                                       kSmallValueFigures);
    }
}

std::string TableCore::DisplayText(int row, int field)
{
    if (field < 1 || field > FieldCount() || row < 1 || row > RowCount()) return {};
    const Cell& cell = CellAt(LoadRow(row), field);
    if (cell.state == StateNotApplicable) return {};
    return CellText(cell, Field(field), false);
}

std::string TableCore::EditText(int row, int field)
{
    if (field < 1 || field > FieldCount() || row < 1 || row > RowCount()) return {};
    return CellText(CellAt(LoadRow(row), field), Field(field), true);
}

int TableCore::State(int row, int field)
{
    if (field < 1 || field > FieldCount()) return StateReadOnly;
    if (m_bReadOnly) return StateReadOnly;
    if (row < 1 || row > RowCount()) return Field(field).state;
    return CellAt(LoadRow(row), field).state;
}

int TableCore::NextEditableField(int row, int field, bool forward)
{
    const int step = forward ? 1 : -1;
    for (int f = field + step; f >= 1 && f <= FieldCount(); f += step)
        if (State(row, f) == StateEditable) return f;
    return 0;
}

TableCore::EditResult TableCore::EditCell(int row, int field, const std::string& text)
{
    if (m_nDepth > 0 || row < 1 || row > RowCount() || field < 1 || field > FieldCount())
        return EditResult::Refused;
    if (m_nDirty && m_nDirty != row)
    {
        // The pending row is stored first, and whatever its store asks for (a table that
        // redefines itself) is done before this edit.
        if (LeaveRow() == StoreResult::Refused) return EditResult::Refused;
        if (row > RowCount()) row = RowCount();
    }
    Guard g(*this);
    if (State(row, field) != StateEditable) return EditResult::Refused;
    Row& r = LoadRow(row);
    const Cell old = CellAt(r, field);
    const int savedCur = std::exchange(m_nCur, row);
    if (!SetCellFromText(CellAt(m_rows[row], field), field, text) || !ValidateCell(row, field))
    {
        CellAt(m_rows[row], field) = old;
        m_nCur = savedCur;
        return EditResult::Refused;
    }
    m_nDirty = row;
    return EditResult::Accepted;
}

TableCore::StoreResult TableCore::StoreRow(int row)
{
    m_nCur = row;
    LoadRow(row);
    if (!ValidateRec(row)) return StoreResult::Refused;
    const bool stored = SaveRec(row);
    m_nDirty = 0;
    m_rows.erase(row);
    if (stored) m_doc.SetModifiedFlag(true);
    m_bReloadPending = true;
    return stored ? StoreResult::Stored : StoreResult::Cancelled;
}

TableCore::StoreResult TableCore::LeaveRow()
{
    // A user action while another runs (a message box of a store is open) waits for it.
    if (!m_nDirty || m_nDepth > 0) return StoreResult::Nothing;
    Guard g(*this);
    return StoreRow(m_nDirty);
}

std::string TableCore::TypedText(int row, int field) const
{
    if (row != m_nDirty || field < 1 || field > FieldCount()) return {};
    const auto it = m_rows.find(row);
    if (it == m_rows.end() || field > static_cast<int>(it->second.size())) return {};
    const Cell& cell = CellAt(it->second, field);
    return cell.edited && !cell.blank ? CellText(cell, Field(field), true) : std::string();
}

void TableCore::DropPending()
{
    if (!m_nDirty) return;
    m_rows.erase(m_nDirty);
    m_nDirty = 0;
    m_bReloadPending = true;
}

TableCore::StoreResult TableCore::CommitPending()
{
    if (!m_nDirty || m_nDepth > 0) return StoreResult::Nothing;
    Guard g(*this);
    const int row = m_nDirty;
    const Row typed = LoadRow(row);
    const StoreResult result = StoreRow(row);
    if (result == StoreResult::Cancelled)
    {
        m_rows[row] = typed;
        m_nDirty = row;
    }
    return result;
}

void TableCore::CancelPending()
{
    if (!m_nDirty || m_nDepth > 0) return;
    m_rows.erase(m_nDirty);
    m_nDirty = 0;
    m_bReloadPending = true;
    if (m_nDepth == 0) RunDeferred();
}

bool TableCore::InsertRows(int before, int count)
{
    if (m_nDepth > 0 || m_bReadOnly || count < 1 || before < 1) return false;
    Guard g(*this);
    if (m_nDirty && StoreRow(m_nDirty) == StoreResult::Refused) return false;
    before = std::min(before, RecordCount() + 1);
    if (!ValidateMove(MoveInsert, before, before + count - 1, count)) return false;
    const bool done = MoveRecs(MoveInsert, before, before, count);
    m_rows.clear();
    if (done) m_doc.SetModifiedFlag(true);
    m_bReloadPending = true;
    return done;
}

bool TableCore::DeleteRows(int first, int last)
{
    if (m_nDepth > 0 || m_bReadOnly) return false;
    Guard g(*this);
    if (m_nDirty >= first && m_nDirty <= last)
    {
        // The rows go: so do the edits of the pending one among them.
        m_rows.erase(m_nDirty);
        m_nDirty = 0;
    }
    else if (m_nDirty && StoreRow(m_nDirty) == StoreResult::Refused)
        return false;
    const int count = RecordCount();
    if (first < 1 || first > count || last < first) return false;
    last = std::min(last, count);
    if (!ValidateMove(MoveDelete, first, last, last - first + 1)) return false;
    const bool done = MoveRecs(MoveDelete, first, last, last - first + 1);
    m_rows.clear();
    if (done) m_doc.SetModifiedFlag(true);
    m_bReloadPending = true;
    return done;
}

bool TableCore::StartEdit(int row, int field)
{
    if (m_nDepth > 0 || State(row, field) != StateEditable) return false;
    Guard g(*this);
    m_nCur = row;
    return OnStartEditing(row, field);
}

bool TableCore::DoubleClick(int row, int field)
{
    if (m_nDepth > 0 || row < 1 || row > RowCount()) return false;
    Guard g(*this);
    return OnDoubleClick(row, field);
}

std::vector<TableCore::MenuEntry> TableCore::MenuEntries(int row)
{
    std::vector<MenuEntry> entries;
    AddMenuEntries(row, entries);
    return entries;
}

void TableCore::MenuCommand(int id, int row)
{
    if (m_nDepth > 0) return;
    Guard g(*this);
    OnMenuCommand(id, row);
}

int TableCore::Paste(int row, int field, const std::string& text)
{
    if (m_nDepth > 0 || m_bReadOnly || row < 1 || field < 1 || field > FieldCount()) return 0;
    std::vector<std::vector<std::string>> cells;
    size_t pos = 0;
    while (pos <= text.size())
    {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> row_;
        size_t p = 0;
        while (true)
        {
            size_t tab = line.find('\t', p);
            row_.push_back(line.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
            if (tab == std::string::npos) break;
            p = tab + 1;
        }
        cells.push_back(std::move(row_));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    // A trailing line break ends the last row; it does not start another.
    if (cells.size() > 1 && cells.back().size() == 1 && cells.back()[0].empty()) cells.pop_back();
    Guard g(*this);
    if (m_nDirty && StoreRow(m_nDirty) == StoreResult::Refused) return 0;
    return OnEditPaste(row, field, cells);
}

int TableCore::OnEditPaste(int row, int field, const std::vector<std::vector<std::string>>& cells)
{
    struct Pasting
    {
        bool& flag;
        ~Pasting() { flag = false; }
    } pasting{m_bPasting = true};
    int stored = 0;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        // Rows past the last record always go to the append row: never a gap.
        const int r = std::min(row + static_cast<int>(i), RecordCount() + 1);
        LoadRow(r);
        m_nCur = r;
        m_nDirty = r;
        for (size_t j = 0; j < cells[i].size(); ++j)
        {
            const int f = field + static_cast<int>(j);
            if (f > FieldCount()) break;
            if (CellAt(m_rows[r], f).state != StateEditable) continue;
            if (!SetCellFromText(CellAt(m_rows[r], f), f, cells[i][j]) || !ValidateCell(r, f))
            {
                m_rows.erase(r);
                m_nDirty = 0;
                return stored;
            }
        }
        const StoreResult s = StoreRow(r);
        if (s == StoreResult::Refused)
        {
            m_rows.erase(r);
            m_nDirty = 0;
            return stored;
        }
        if (s == StoreResult::Cancelled) return stored;
        ++stored;
    }
    return stored;
}

namespace
{
// A byte that belongs to a word: an ASCII letter, digit or underscore, or a byte of a
// character beyond ASCII (a letter of another alphabet, most likely).
bool IsWordByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) || b == '_';
}
} // namespace

size_t TableCore::FindText(const std::string& shown, const std::string& text, FindOptions how,
                           size_t pos)
{
    if (text.empty()) return std::string::npos;
    const auto same = [&](char a, char b)
    {
        return how.matchCase ? a == b
                             : std::tolower(static_cast<unsigned char>(a)) ==
                                   std::tolower(static_cast<unsigned char>(b));
    };
    for (; pos < shown.size(); ++pos)
    {
        const auto it = std::search(shown.begin() + static_cast<std::ptrdiff_t>(pos), shown.end(),
                                    text.begin(), text.end(), same);
        if (it == shown.end()) return std::string::npos;
        pos = static_cast<size_t>(it - shown.begin());
        const size_t end = pos + text.size();
        if (!how.wholeWord || ((pos == 0 || !IsWordByte(shown[pos - 1])) &&
                               (end == shown.size() || !IsWordByte(shown[end]))))
            return pos;
    }
    return std::string::npos;
}

std::pair<int, int> TableCore::FindCell(const std::string& text, int row, int field, bool forward,
                                        FindOptions how)
{
    const int rows = RecordCount(), fields = FieldCount();
    if (text.empty() || rows < 1 || fields < 1) return {0, 0};
    // Cells numbered 0..rows*fields-1 row by row; the start cell is searched last.
    const int cells = rows * fields;
    const int start = (std::clamp(row, 1, rows) - 1) * fields + std::clamp(field, 1, fields) - 1;
    for (int step = 1; step <= cells; ++step)
    {
        const int i = ((forward ? start + step : start - step) % cells + cells) % cells;
        const int r = i / fields + 1, f = i % fields + 1;
        if (FindText(DisplayText(r, f), text, how) != std::string::npos) return {r, f};
    }
    return {0, 0};
}

bool TableCore::ReplaceInCell(int row, int field, const std::string& text, const std::string& with,
                              FindOptions how)
{
    if (m_bReadOnly || row < 1 || row > RecordCount() || field < 1 || field > FieldCount() ||
        State(row, field) != StateEditable)
        return false;
    std::string shown = DisplayText(row, field);
    const size_t at = FindText(shown, text, how);
    if (at == std::string::npos) return false;
    shown.replace(at, text.size(), with);
    return EditCell(row, field, shown) == EditResult::Accepted;
}

int TableCore::ReplaceAll(const std::string& text, const std::string& with, FindOptions how)
{
    if (m_nDepth > 0 || m_bReadOnly || text.empty()) return 0;
    Guard g(*this);
    if (m_nDirty && StoreRow(m_nDirty) == StoreResult::Refused) return 0;
    int changed = 0;
    m_doc.m_undo.LogBegin();
    for (int r = 1; r <= RecordCount(); ++r)
    {
        Row& cells = LoadRow(r);
        std::vector<std::pair<int, std::string>> edits;
        for (int f = 1; f <= FieldCount(); ++f)
        {
            if (CellAt(cells, f).state != StateEditable) continue;
            std::string shown = CellText(CellAt(cells, f), Field(f), false);
            size_t at = FindText(shown, text, how);
            if (at == std::string::npos) continue;
            for (; at != std::string::npos; at = FindText(shown, text, how, at + with.size()))
                shown.replace(at, text.size(), with);
            edits.emplace_back(f, shown);
        }
        if (edits.empty()) continue;
        m_nCur = r;
        m_nDirty = r;
        bool refused = false;
        for (const auto& [f, shown] : edits)
            if (!SetCellFromText(CellAt(m_rows[r], f), f, shown) || !ValidateCell(r, f))
            {
                refused = true;
                break;
            }
        const StoreResult stored = refused ? StoreResult::Refused : StoreRow(r);
        if (stored == StoreResult::Refused)
        {
            m_rows.erase(r);
            m_nDirty = 0;
            m_bReloadPending = true;
        }
        if (stored != StoreResult::Stored) break;
        changed += static_cast<int>(edits.size());
    }
    m_doc.m_undo.LogEnd();
    return changed;
}

std::string TableCore::Copy(int row1, int field1, int row2, int field2)
{
    std::string out;
    for (int r = row1; r <= row2; ++r)
    {
        for (int f = field1; f <= field2; ++f)
        {
            if (f > field1) out += '\t';
            out += EditText(r, f);
        }
        out += '\n';
    }
    return out;
}

} // namespace Xeb::Tables

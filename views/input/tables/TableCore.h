#pragma once
// The table core: a grid of fields (columns 1..n after the row-number column 0) over
// the records of one list (rows 1..count, plus an append row count + 1), headed by
// three rows (rows 1-2 the name, row 3 the unit).
//
// A table derives from TableCore and defines its fields, loads a row from its record
// and stores a row into it; the core runs the protocol: a cell edit is checked by
// ValidateCell, a row is stored when it is left (ValidateRec, then SaveRec), rows are
// inserted and deleted through ValidateMove and MoveRecs, and a paste stores row by
// row through the same chain. The grid widget and the tests drive a table through
// the same user actions (EditCell, LeaveRow, InsertRows, DeleteRows, Paste, Update,
// CommitPending) and draw what DisplayText and State report.
//
// Cells are loaded on demand into a row cache. Updates drop the cache but never the
// row being edited or stored, and a redefinition asked for while a protocol call runs
// (a table's own store sends a hint that redefines it) is run when that call returns.

#include "document/XebDoc.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Xeb::Tables
{

enum class FieldKind
{
    Int,
    Float,
    Double,
    String,
    Combo,
};

// Display states of a cell.
enum DisplayState : int
{
    StateNotApplicable = 0, // greyed, not editable; keeps whatever value it holds
    StateReadOnly = 2,
    StateEditable = 3,
};

// Row operations of ValidateMove and MoveRecs (MoveStore: a row stored, no move; what
// follows a store is told this kind).
enum MoveKind : int
{
    MoveStore = 0,
    MoveDelete = 1,
    MoveMove = 2,
    MoveAppend = 3,
    MoveInsert = 4,
};

struct FieldDef
{
    FieldKind kind = FieldKind::Double;
    int width = 10; // characters
    int decimals = 2;
    int state = StateEditable;
    int tooltipId = 0;                // string id, 0 for none
    std::vector<std::string> entries; // combo texts, entry 1 first
};

// One heading cell over rows row1..row2 (1-3) and columns col1..col2 (0 the row number).
struct HeaderCell
{
    int row1 = 1, row2 = 2, col1 = 0, col2 = 0;
    std::string text;
};

// A run of heading text with its mark-up.
struct HeadingRun
{
    enum Script
    {
        Normal,
        Sub,
        Super,
    };
    std::string text; // UTF-8; symbol-font letters already turned into Greek letters
    Script script = Normal;
    bool symbol = false;
};

// The runs of a heading label with the mark-up "<sym>", "<sub>", "<sup>" (closing tags
// written with a backslash). A label that breaks the rules gives one run
// "Error!Check syntax.". Line breaks stay in the run texts.
std::vector<HeadingRun> HeadingRuns(const std::string& label);

// Numbers as the cells show and take them, independent of the locale.
std::string FormatFixed(double value, int decimals);
std::string FormatFull(double value); // 12 significant digits, for the editor
std::optional<double> ParseCellNumber(const std::string& text);

class TableCore
{
public:
    explicit TableCore(CXebDoc& doc);
    virtual ~TableCore();
    TableCore(const TableCore&) = delete;
    TableCore& operator=(const TableCore&) = delete;

    enum class EditResult
    {
        Accepted, // the cell holds the new value; the row is pending
        Refused,  // the cell keeps its old value; the editor should stay open
    };
    enum class StoreResult
    {
        Nothing,   // no row was pending
        Stored,    // the row went into the model
        Cancelled, // the results question was cancelled: the row shows the model again
        Refused,   // ValidateRec refused: the row stays pending
    };

    // ---- user actions (the grid widget and the tests) ------------------------------
    // Defines the table (first show).
    void Initialise();
    // A document update with its hint.
    void Update(long hint);
    EditResult EditCell(int row, int field, const std::string& text);
    // Stores the pending row (also when the view is left, saved, analysed or closed).
    StoreResult LeaveRow();
    // Stores the pending row before a document command (save, close, exit, analyse, undo):
    // as LeaveRow, but a store the user declined (Cancel at the results question) keeps
    // the row pending as typed, so that the command can stop with nothing lost.
    StoreResult CommitPending();
    // Drops the pending row's edits and shows the model again.
    void CancelPending();
    bool InsertRows(int before, int count);
    bool DeleteRows(int first, int last);
    // The grid asks before it opens a cell's editor; false keeps it closed.
    bool StartEdit(int row, int field);
    // A double click on a cell (tables that open a dialog for a row).
    bool DoubleClick(int row, int field);
    // The table's own entries of the popup menu for a row (after Insert and Delete), and
    // the action of one of them.
    struct MenuEntry
    {
        int id = 0; // a command number of the table
        std::string text;
        bool enabled = true;
    };
    std::vector<MenuEntry> MenuEntries(int row);
    void MenuCommand(int id, int row);
    // Tab- and newline-separated text from (row, field) on; the number of rows stored.
    int Paste(int row, int field, const std::string& text);
    std::string Copy(int row1, int field1, int row2, int field2);
    // How find and replace match a text: with the case of its letters or without (ASCII
    // letters), and anywhere or only as a whole word (neither just after nor just before
    // a letter, a digit or an underscore).
    struct FindOptions
    {
        bool matchCase = false;
        bool wholeWord = false;
    };
    // Where text stands in shown from pos on (npos: nowhere) as the options match it.
    static size_t FindText(const std::string& shown, const std::string& text, FindOptions how,
                           size_t pos = 0);
    // The next cell after (row, field), row by row forwards (or backwards), whose shown
    // text holds text; the search wraps round once and may end on the cell it started
    // from. {0, 0} when no cell holds it.
    std::pair<int, int> FindCell(const std::string& text, int row, int field, bool forward,
                                 FindOptions how);
    // Replaces the first match of text in the shown text of one cell by with, as if the
    // result were typed into it (the row is then pending, to be stored as a typed row).
    // False, and nothing changes, when the cell holds no match, cannot be edited or
    // refuses the new text.
    bool ReplaceInCell(int row, int field, const std::string& text, const std::string& with,
                       FindOptions how);
    // Replaces text by with in the shown text of every editable cell of the records that
    // holds it, storing row by row as a typed row is stored, all as one undo step. Stops
    // at a value the table refuses (that row stays as it was). The number of cells
    // changed.
    int ReplaceAll(const std::string& text, const std::string& with, FindOptions how);

    // ---- what the grid shows ---------------------------------------------------------
    const std::string& Title() const { return m_sTitle; }
    int RecordCount() const;
    // Records plus the append row (none in a read-only table or one that takes no new
    // records).
    int RowCount() const { return RecordCount() + (HasAppendRow() ? 1 : 0); }
    bool HasAppendRow() const { return !m_bReadOnly && !m_bNoAppend; }
    // Whether the table's rows may be edited at all.
    bool IsReadOnly() const { return m_bReadOnly; }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldDef& Field(int field) const { return m_fields.at(static_cast<size_t>(field - 1)); }
    const std::vector<HeaderCell>& Headers() const { return m_headers; }
    // The heading of a column: its name (rows 1-2) and its unit (row 3).
    std::string ColumnName(int col) const;
    std::string ColumnUnit(int col) const;
    std::string TooltipText(int field) const;
    // The text a cell shows: none in a greyed cell, whatever it holds.
    std::string DisplayText(int row, int field);
    std::string EditText(int row, int field);
    int State(int row, int field);
    // The next editable field of a row after `field` (before it when !forward), or 0:
    // where Tab and Shift+Tab go, past greyed and read-only cells.
    int NextEditableField(int row, int field, bool forward);
    int PendingRow() const { return m_nDirty; }
    bool HasPending() const { return m_nDirty != 0; } // not-a-code: a row number, 0 none
    // Called after the table was redefined (true) or its rows reloaded (false), once
    // the protocol call that caused it has returned.
    std::function<void(bool redefined)> m_onChanged;

protected:
    // ---- the table's operations -------------------------------------------------------
    virtual void DefineTable() = 0;
    virtual bool IsRedefineHint(long hint) const = 0;
    // Sets the fields of the current row from its record (only rows 1..count).
    virtual void LoadRec(int row) = 0;
    // Stores the current row; false when the results question was cancelled.
    virtual bool SaveRec(int row) = 0;
    virtual bool MoveRecs(int kind, int first, int last, int count) = 0;
    virtual bool ValidateCell(int /*row*/, int /*field*/) { return true; }
    virtual bool ValidateRec(int /*row*/) { return true; }
    virtual bool ValidateMove(int /*kind*/, int /*first*/, int /*last*/, int /*count*/)
    {
        return true;
    }
    // Hooks of the later tables; by default editing is allowed, a double click and the
    // table's menu do nothing.
    virtual bool OnStartEditing(int /*row*/, int /*field*/) { return true; }
    // True when the table took the double click (a dialog of its own): the cell's
    // editor does not open after it.
    virtual bool OnDoubleClick(int /*row*/, int /*field*/) { return false; }
    virtual void AddMenuEntries(int /*row*/, std::vector<MenuEntry>& /*entries*/) {}
    virtual void OnMenuCommand(int /*id*/, int /*row*/) {}
    // Runs the paste; tables wrap it (one undo step).
    virtual int OnEditPaste(int row, int field, const std::vector<std::vector<std::string>>& cells);

    // ---- services for the tables ------------------------------------------------------
    CXebDoc& Doc() { return m_doc; }
    const CXebDoc& Doc() const { return m_doc; }
    void SetUp(const std::string& title, std::function<int()> recordCount, bool readOnly = false);
    // The table takes no new records by typing: it shows no append row (its rows may
    // still be edited, inserted and deleted by the table's own rules).
    void SetNoAppendRow(bool noAppend) { m_bNoAppend = noAppend; }
    void Header(int row1, int row2, int col1, int col2, const std::string& text);
    int AddIntField(int width, int state, int tooltipId);
    int AddFloatField(int width, int decimals, int state, int tooltipId);
    int AddDoubleField(int width, int decimals, int state, int tooltipId);
    int AddStringField(int width, int state, int tooltipId);
    int AddComboField(int width, int state, std::vector<std::string> entries, int tooltipId);
    void DeleteFields();

    // The current row's cells (the row being loaded, checked or stored).
    int CurrentRow() const { return m_nCur; }
    bool IsFieldBlank(int field) const;
    // True when the user typed or pasted into the cell since it was loaded.
    bool IsFieldEdited(int field) const;
    std::string GetFieldText(int field) const;
    int GetIntFieldValue(int field) const;
    double GetDoubleFieldValue(int field) const;
    float GetFloatFieldValue(int field) const;
    int GetComboFieldValue(int field) const; // 1-based entry, 0 when blank
    void SetFieldValue(int field, double value);
    void SetFieldText(int field, const std::string& text);
    void SetDisplayFlag(int row, int field, int state);
    bool IsPasting() const { return m_bPasting; }
    // Stores the pending row from inside one of the table's own operations (before a
    // dialog over the row opens).
    StoreResult StorePending() { return m_nDirty ? StoreRow(m_nDirty) : StoreResult::Nothing; }
    // What the user typed into a cell of the pending row (empty: nothing, or another row
    // is pending), and dropping that row from inside an operation (its cells load
    // afresh once the operation has returned).
    std::string TypedText(int row, int field) const;
    void DropPending();
    // True inside lo..hi; otherwise says so when show.
    bool RangeCheck(double value, int field, double lo, double hi, bool show);
    MessageAnswer Message(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::Information);
    // The blank-cell rule: a blank cell asks "A blank entry is not acceptable" (Retry
    // refuses, Cancel lets it pass). Returns 1 to go on with the field check, 0 to
    // refuse, -1 to accept without it.
    int BlankRule(int field);

private:
    struct Cell
    {
        bool blank = true;
        bool edited = false;
        double value = 0.0;
        std::string text; // string fields
        int state = StateEditable;
    };
    using Row = std::vector<Cell>;
    // The cell of a field in a row of cells: fields count from 1, as everywhere in the table.
    static Cell& CellAt(Row& r, int field) { return r[static_cast<std::size_t>(field - 1)]; }
    static const Cell& CellAt(const Row& r, int field)
    {
        return r[static_cast<std::size_t>(field - 1)];
    }

    Row& LoadRow(int row);
    Row& CurRow();
    const Row& CurRow() const;
    void Redefine();
    void DropCache();
    // Sets a cell from typed or pasted text; false (with a message) when it is no value
    // of the field's kind.
    bool SetCellFromText(Cell& cell, int field, const std::string& text);
    // The refusal of a text typed into a field: its column's name and unit, then what.
    std::string Refusal(int field, std::string_view what) const;
    std::string CellText(const Cell& cell, const FieldDef& def, bool full) const;
    // Protocol calls nest; updates inside them are deferred to the outermost end.
    struct Guard
    {
        TableCore& t;
        explicit Guard(TableCore& t_) : t(t_) { ++t.m_nDepth; }
        ~Guard();
    };
    void RunDeferred();
    StoreResult StoreRow(int row);

    CXebDoc& m_doc;
    std::string m_sTitle;
    std::function<int()> m_recordCount;
    bool m_bReadOnly = false;
    bool m_bNoAppend = false;
    std::vector<FieldDef> m_fields;
    std::vector<HeaderCell> m_headers;
    std::map<int, Row> m_rows;
    int m_nCur = 0;
    int m_nDirty = 0;
    bool m_bPasting = false;
    bool m_bDefined = false;
    int m_nDepth = 0;
    bool m_bRedefinePending = false;
    bool m_bReloadPending = false;
};

} // namespace Xeb::Tables

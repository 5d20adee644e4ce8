#include "views/input/tables/wx/TableView.h"

#include "views/common/ViewKinds.h"
#include "views/input/tables/SectionTable.h"
#include "views/input/tables/TableFactory.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Xeb
{

using Tables::TableCore;

namespace
{

// The menu id of a command number (the toolkit's ids stop below 32768).
int MenuId(int number)
{
    return number >= 30000 ? number - 20000 : number;
}

// The heading of one column: up to two name lines and a unit line, with their mark-up.
class CHeadingRenderer : public wxGridColumnHeaderRendererDefault
{
public:
    CHeadingRenderer(std::string name, std::string unit)
        : m_name(std::move(name)), m_unit(std::move(unit))
    {
    }

    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString&, const wxRect& rect, int, int,
                   int) const override
    {
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos <= m_name.size())
        {
            size_t nl = m_name.find('\n', pos);
            lines.push_back(m_name.substr(pos, nl == std::string::npos ? nl : nl - pos));
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
        while (lines.size() > 1 && lines.back().empty())
            lines.pop_back();
        const wxFont font = grid.GetLabelFont();
        dc.SetFont(font);
        dc.SetTextForeground(grid.GetLabelTextColour());
        const int lineH = dc.GetCharHeight();
        const int slots = 3;
        const int top = rect.y + std::max(2, (rect.height - slots * lineH) / 2);
        // Name lines stand bottom-aligned in the first two slots; the unit in the third.
        const int first = m_unit.empty() && lines.size() < 3
                              ? (slots - static_cast<int>(lines.size())) / 2
                              : std::max(0, 2 - static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size() && i < 3; ++i)
            DrawLine(dc, font, lines[i], rect, top + (first + static_cast<int>(i)) * lineH);
        if (!m_unit.empty()) DrawLine(dc, font, m_unit, rect, top + 2 * lineH);
    }

private:
    static void DrawLine(wxDC& dc, const wxFont& font, const std::string& line, const wxRect& rect,
                         int y)
    {
        const auto runs = Tables::HeadingRuns(line);
        wxFont small = font;
        small.SetFractionalPointSize(font.GetFractionalPointSize() * 0.7);
        int width = 0;
        for (const auto& r : runs)
        {
            dc.SetFont(r.script == Tables::HeadingRun::Normal ? font : small);
            width += dc.GetTextExtent(wxString::FromUTF8(r.text)).x;
        }
        int x = rect.x + std::max(2, (rect.width - width) / 2);
        const int h = dc.GetCharHeight();
        for (const auto& r : runs)
        {
            const wxString t = wxString::FromUTF8(r.text);
            dc.SetFont(r.script == Tables::HeadingRun::Normal ? font : small);
            int dy = r.script == Tables::HeadingRun::Sub     ? h / 3
                     : r.script == Tables::HeadingRun::Super ? -h / 6
                                                             : 0;
            dc.DrawText(t, x, y + dy);
            x += dc.GetTextExtent(t).x;
        }
        dc.SetFont(font);
    }

    std::string m_name, m_unit;
};

class CHeadingProvider : public wxGridCellAttrProvider
{
public:
    std::vector<std::unique_ptr<CHeadingRenderer>> m_columns;
    wxGridColumnHeaderRendererDefault m_default;
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override
    {
        if (col >= 0 && col < static_cast<int>(m_columns.size())) return *m_columns[col];
        return m_default;
    }
};

// The grid's rows and cells as the table core reports them.
class CGridTable : public wxGridTableBase
{
public:
    explicit CGridTable(TableCore& core) : m_core(core)
    {
        auto* p = new CHeadingProvider;
        for (int f = 1; f <= core.FieldCount(); ++f)
        {
            p->m_columns.push_back(
                std::make_unique<CHeadingRenderer>(core.ColumnName(f), core.ColumnUnit(f)));
            // One choice editor per combo column: the grid shows, reads and hides the
            // same editor through every attribute it asks for.
            wxGridCellEditor* editor = nullptr;
            if (core.Field(f).kind == Tables::FieldKind::Combo)
            {
                wxArrayString choices;
                for (const auto& e : core.Field(f).entries)
                    choices.Add(wxString::FromUTF8(e));
                editor = new wxGridCellChoiceEditor(choices);
            }
            m_editors.push_back(editor);
        }
        SetAttrProvider(p);
    }
    ~CGridTable() override
    {
        for (wxGridCellEditor* e : m_editors)
            if (e) e->DecRef();
    }
    int GetNumberRows() override { return m_core.RowCount(); }
    int GetNumberCols() override { return m_core.FieldCount(); }
    wxString GetValue(int row, int col) override
    {
        return wxString::FromUTF8(m_core.DisplayText(row + 1, col + 1));
    }
    // Edits reach the core through the grid's changing event, never here.
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }
    wxString GetRowLabelValue(int row) override
    {
        return row < m_core.RecordCount() ? wxString::Format("%d", row + 1) : wxString("*");
    }
    wxString GetColLabelValue(int col) override
    {
        return wxString::FromUTF8(m_core.ColumnName(col + 1) + "\n" + m_core.ColumnUnit(col + 1));
    }
    wxString GetCornerLabelValue() const override
    {
        return wxString::FromUTF8(m_core.ColumnName(0));
    }
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override
    {
        auto* attr = new wxGridCellAttr;
        const int state = m_core.State(row + 1, col + 1);
        const auto& def = m_core.Field(col + 1);
        if (state != Tables::StateEditable) attr->SetReadOnly(true);
        if (state == Tables::StateNotApplicable)
        {
            attr->SetBackgroundColour(wxColour(212, 212, 212));
            attr->SetTextColour(wxColour(96, 96, 96));
        }
        if (wxGridCellEditor* editor = m_editors[static_cast<size_t>(col)])
        {
            editor->IncRef();
            attr->SetEditor(editor);
            attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
        }
        else if (def.kind != Tables::FieldKind::String)
            attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        return attr;
    }

private:
    TableCore& m_core;
    std::vector<wxGridCellEditor*> m_editors; // per column; null but for combos
};

} // namespace

CTableView::CTableView(int templateNo) : m_nTemplate(templateNo) {}

CTableView::~CTableView() = default;

wxView* MakeTableView(int templateNo)
{
    return new CTableView(templateNo);
}

bool CTableView::OnCreate(wxDocument* doc, long)
{
    CViewDocument* vd = dynamic_cast<CViewDocument*>(doc);
    if (!vd) return false;
    if (!MakeCore(vd)) return false;
    CXebChildFrame* frame = MakeChildFrame(doc, this, wxString::FromUTF8(m_pCore->Title()));
    if (!frame) return false;
    SetFrame(frame);
    CreateGrid(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (auto* sections = dynamic_cast<Tables::CSectionTab*>(m_pCore.get()))
    {
        // The section table's toolbar: its wizard on the current record.
        auto* bar = new wxBoxSizer(wxHORIZONTAL);
        auto* wizard = new wxButton(frame, MenuId(Tables::CSectionTab::CmdWizard), "Wizard...");
        wizard->SetToolTip("Compose the section of the current record");
        wizard->Bind(wxEVT_BUTTON,
                     [this, sections](wxCommandEvent&)
                     {
                         // A typed row is stored first, so that the wizard sees it.
                         if (!CommitPendingRow()) return;
                         const int selected = static_cast<int>(m_pGrid->GetSelectedRows().size());
                         sections->OnWizard(m_pGrid->GetGridCursorRow() + 1, selected);
                         QueueSync(false);
                     });
        bar->Add(wizard, 0, wxALL, 2);
        sizer->Add(bar, 0, wxEXPAND);
    }
    sizer->Add(m_pGrid, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // F1 on any window of the view arrives here as a help request.
    frame->Bind(wxEVT_HELP,
                [this](wxHelpEvent&)
                {
                    const ViewKind* kind = FindViewKind(m_nTemplate);
                    ViewHost().ShowHelp(kind ? kind->helpContext : 0);
                });
    frame->Show();
    return true;
}

bool CTableView::CreateIn(wxDocument* doc, wxWindow* parent, wxWindow* frame)
{
    CViewDocument* vd = dynamic_cast<CViewDocument*>(doc);
    if (!vd || !parent || !MakeCore(vd)) return false;
    SetFrame(frame);
    CreateGrid(parent);
    return true;
}

bool CTableView::MakeCore(CViewDocument* doc)
{
    m_pCore = Tables::MakeTable(m_nTemplate, doc->Doc());
    if (!m_pCore) return false;
    m_pCore->m_onChanged = [this](bool redefined) { QueueSync(redefined); };
    m_pCore->Initialise();
    return true;
}

void CTableView::CreateGrid(wxWindow* parent)
{
    m_pGrid = new wxGrid(parent, wxID_ANY);
    m_pGrid->SetName("table");
    m_pGrid->SetTable(new CGridTable(*m_pCore), true);
    m_pGrid->SetDefaultCellOverflow(false);
    DefineColumns();

    m_pGrid->Bind(wxEVT_GRID_CELL_CHANGING, &CTableView::OnCellChanging, this);
    m_pGrid->Bind(wxEVT_GRID_SELECT_CELL, &CTableView::OnSelectCell, this);
    m_pGrid->Bind(wxEVT_KEY_DOWN, &CTableView::OnKey, this);
    m_pGrid->Bind(wxEVT_GRID_EDITOR_SHOWN,
                  [this](wxGridEvent& e)
                  {
                      if (!m_pCore->StartEdit(e.GetRow() + 1, e.GetCol() + 1)) e.Veto();
                  });
    m_pGrid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
                  [this](wxGridEvent& e)
                  {
                      m_pCore->DoubleClick(e.GetRow() + 1, e.GetCol() + 1);
                      QueueSync(false);
                      e.Skip();
                  });
    m_pGrid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CTableView::OnRightClick, this);
    m_pGrid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &CTableView::OnRightClick, this);
    m_pGrid->Bind(wxEVT_MENU, &CTableView::OnMenu, this);
    // Edit Copy and Paste of the main window reach the active view.
    Bind(wxEVT_MENU, &CTableView::OnMenu, this, wxID_COPY);
    Bind(wxEVT_MENU, &CTableView::OnMenu, this, wxID_PASTE);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, wxID_COPY, wxID_PASTE);
    m_pGrid->GetGridColLabelWindow()->Bind(wxEVT_MOTION, &CTableView::OnLabelMotion, this);
}

void CTableView::DefineColumns()
{
    wxClientDC dc(m_pGrid);
    dc.SetFont(m_pGrid->GetDefaultCellFont());
    const int charW = dc.GetCharWidth();
    dc.SetFont(m_pGrid->GetLabelFont());
    const int labelH = dc.GetCharHeight();
    for (int f = 1; f <= m_pCore->FieldCount(); ++f)
    {
        // Wide enough for its characters and for its heading.
        int w = m_pCore->Field(f).width * charW + 16;
        for (const std::string& text : {m_pCore->ColumnName(f), m_pCore->ColumnUnit(f)})
        {
            size_t pos = 0;
            while (pos <= text.size())
            {
                size_t nl = text.find('\n', pos);
                // The line as drawn: its mark-up turned into runs.
                std::string shown;
                for (const auto& run :
                     Tables::HeadingRuns(text.substr(pos, nl == std::string::npos ? nl : nl - pos)))
                    shown += run.text;
                w = std::max(w, dc.GetTextExtent(wxString::FromUTF8(shown)).x + 16);
                if (nl == std::string::npos) break;
                pos = nl + 1;
            }
        }
        m_pGrid->SetColSize(f - 1, w);
    }
    m_pGrid->SetColLabelSize(3 * labelH + 10);
    m_pGrid->SetRowLabelSize(
        std::max(5 * charW, dc.GetTextExtent(wxString::FromUTF8(m_pCore->ColumnName(0))).x + 16));
}

void CTableView::QueueSync(bool redefined)
{
    m_bRedefineQueued |= redefined;
    if (m_bSyncQueued || !m_pGrid) return;
    m_bSyncQueued = true;
    CallAfter(
        [this]
        {
            m_bSyncQueued = false;
            SyncGrid(std::exchange(m_bRedefineQueued, false));
        });
}

void CTableView::SyncGrid(bool redefined)
{
    if (!m_pGrid || m_bClosing) return;
    const int row = std::max(0, m_pGrid->GetGridCursorRow());
    const int col = std::max(0, m_pGrid->GetGridCursorCol());
    if (m_pGrid->IsCellEditControlEnabled()) m_pGrid->DisableCellEditControl();
    if (redefined)
    {
        m_pGrid->SetTable(new CGridTable(*m_pCore), true);
        DefineColumns();
    }
    else
    {
        const int have = m_pGrid->GetNumberRows(), want = m_pCore->RowCount();
        if (want > have)
        {
            wxGridTableMessage msg(m_pGrid->GetTable(), wxGRIDTABLE_NOTIFY_ROWS_APPENDED,
                                   want - have);
            m_pGrid->ProcessTableMessage(msg);
        }
        else if (want < have)
        {
            wxGridTableMessage msg(m_pGrid->GetTable(), wxGRIDTABLE_NOTIFY_ROWS_DELETED, want,
                                   have - want);
            m_pGrid->ProcessTableMessage(msg);
        }
    }
    if (m_pGrid->GetNumberRows() > 0 && m_pGrid->GetNumberCols() > 0)
        m_pGrid->SetGridCursor(std::min(row, m_pGrid->GetNumberRows() - 1),
                               std::min(col, m_pGrid->GetNumberCols() - 1));
    m_pGrid->ForceRefresh();
}

void CTableView::OnUpdate(wxView*, wxObject* hint)
{
    if (!m_pCore) return;
    auto* h = dynamic_cast<CUpdateHint*>(hint);
    m_pCore->Update(h ? h->m_nHint : long(HintAll));
    if (wxWindow* f = GetFrame())
        f->SetLabel(GetDocument()->GetUserReadableName() + " : " +
                    wxString::FromUTF8(m_pCore->Title()));
}

bool CTableView::CommitPendingRow()
{
    if (!m_pCore) return true;
    if (m_pGrid && m_pGrid->IsCellEditControlEnabled()) m_pGrid->SaveEditControlValue();
    const auto result = m_pCore->CommitPending();
    QueueSync(false);
    if (result != TableCore::StoreResult::Refused) return true;
    CViewDocument* vd = dynamic_cast<CViewDocument*>(GetDocument());
    if (!vd) return false;
    const auto answer = vd->Doc().Message(
        "Row " + std::to_string(m_pCore->PendingRow()) + " of \"" + m_pCore->Title() +
            "\" cannot be stored as it stands. Discard the changes to it?",
        MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return false;
    m_pCore->CancelPending();
    return true;
}

bool CTableView::OnClose(bool deleteWindow)
{
    if (!CommitPendingRow()) return false;
    if (!CloseViewOfDocument(*this, deleteWindow)) return false;
    m_bClosing = true;
    return true;
}

void CTableView::OnActivateView(bool activate, wxView*, wxView*)
{
    // Leaving the view stores its pending row.
    if (!activate && m_pCore && !m_bClosing && m_pCore->HasPending())
        CallAfter([this] { CommitPendingRow(); });
}

void CTableView::OnCellChanging(wxGridEvent& e)
{
    const int row = e.GetRow(), col = e.GetCol();
    const std::string text = e.GetString().utf8_string();
    if (m_pCore->EditCell(row + 1, col + 1, text) == TableCore::EditResult::Accepted)
    {
        QueueSync(false);
        return;
    }
    // Refused: the editor opens again on the rejected text.
    e.Veto();
    CallAfter(
        [this, row, col, text]
        {
            if (!m_pGrid || row >= m_pGrid->GetNumberRows()) return;
            m_pGrid->SetGridCursor(row, col);
            if (!m_pGrid->CanEnableCellControl()) return;
            m_pGrid->EnableCellEditControl();
            if (wxGridCellEditor* ed = m_pGrid->GetCellEditor(row, col))
            {
                if (auto* tc = dynamic_cast<wxTextCtrl*>(ed->GetControl()))
                {
                    tc->SetValue(wxString::FromUTF8(text));
                    tc->SetInsertionPointEnd();
                }
                ed->DecRef();
            }
        });
}

void CTableView::OnSelectCell(wxGridEvent& e)
{
    if (m_pCore->HasPending() && e.GetRow() + 1 != m_pCore->PendingRow())
    {
        if (m_pCore->LeaveRow() == TableCore::StoreResult::Refused)
        {
            // The row cannot be stored as it stands: stay on it, and say why on the
            // status bar of the main window.
            e.Veto();
            wxBell();
            if (auto* top = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame))
                if (top->GetStatusBar())
                    top->SetStatusText(wxString::Format("Row %d cannot be stored as it stands: "
                                                        "correct it, or press Esc to drop the "
                                                        "changes.",
                                                        m_pCore->PendingRow()),
                                       0);
            return;
        }
        QueueSync(false);
    }
    e.Skip();
}

void CTableView::OnKey(wxKeyEvent& e)
{
    const bool editing = m_pGrid->IsCellEditControlEnabled();
    const int key = e.GetKeyCode();
    if (!editing && e.ControlDown() && (key == 'C' || key == 'V'))
    {
        key == 'C' ? Copy() : Paste();
        return;
    }
    if (!editing && key == WXK_DELETE && !m_pGrid->GetSelectedRows().IsEmpty())
    {
        DeleteSelectedRows();
        return;
    }
    if (!editing && key == WXK_INSERT)
    {
        InsertRowsAtCursor();
        return;
    }
    if (!editing && key == WXK_ESCAPE && m_pCore->HasPending())
    {
        m_pCore->CancelPending();
        QueueSync(false);
        return;
    }
    e.Skip();
}

wxMenu* CTableView::MakePopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(IdInsertRows, "&Insert");
    menu->Append(IdDeleteRows, "&Delete");
    menu->AppendSeparator();
    menu->Append(wxID_COPY, "&Copy");
    menu->Append(wxID_PASTE, "&Paste");
    menu->Enable(IdDeleteRows, !m_pGrid->GetSelectedRows().IsEmpty());
    const auto entries = m_pCore->MenuEntries(m_pGrid->GetGridCursorRow() + 1);
    if (!entries.empty()) menu->AppendSeparator();
    for (const auto& entry : entries)
    {
        menu->Append(MenuId(entry.id), wxString::FromUTF8(entry.text));
        menu->Enable(MenuId(entry.id), entry.enabled);
    }
    return menu;
}

void CTableView::OnRightClick(wxGridEvent& e)
{
    if (e.GetRow() >= 0 && e.GetCol() >= 0 && !m_pGrid->IsInSelection(e.GetRow(), e.GetCol()))
        m_pGrid->SetGridCursor(e.GetRow(), e.GetCol());
    std::unique_ptr<wxMenu> menu(MakePopupMenu());
    m_pGrid->PopupMenu(menu.get());
}

void CTableView::OnMenu(wxCommandEvent& e)
{
    switch (e.GetId())
    {
    case IdDeleteRows:
        DeleteSelectedRows();
        break;
    case IdInsertRows:
        InsertRowsAtCursor();
        break;
    case wxID_COPY:
        Copy();
        break;
    case wxID_PASTE:
        Paste();
        break;
    default:
        for (const auto& entry : m_pCore->MenuEntries(m_pGrid->GetGridCursorRow() + 1))
            if (MenuId(entry.id) == e.GetId())
            {
                // A table's own command sees the typed row stored.
                if (!CommitPendingRow()) return;
                m_pCore->MenuCommand(entry.id, m_pGrid->GetGridCursorRow() + 1);
                QueueSync(false);
                return;
            }
        e.Skip();
    }
}

void CTableView::OnLabelMotion(wxMouseEvent& e)
{
    const int col = m_pGrid->XToCol(m_pGrid->CalcUnscrolledPosition(e.GetPosition()).x);
    if (col != m_nTipCol)
    {
        m_nTipCol = col;
        const std::string tip = col >= 0 ? m_pCore->TooltipText(col + 1) : std::string();
        if (tip.empty())
            m_pGrid->GetGridColLabelWindow()->UnsetToolTip();
        else
            m_pGrid->GetGridColLabelWindow()->SetToolTip(wxString::FromUTF8(tip));
    }
    e.Skip();
}

void CTableView::Copy()
{
    int r1 = m_pGrid->GetGridCursorRow(), c1 = m_pGrid->GetGridCursorCol(), r2 = r1, c2 = c1;
    const wxGridCellCoordsArray tl = m_pGrid->GetSelectionBlockTopLeft();
    const wxGridCellCoordsArray br = m_pGrid->GetSelectionBlockBottomRight();
    if (!tl.IsEmpty() && !br.IsEmpty())
    {
        r1 = tl[0].GetRow(), c1 = tl[0].GetCol(), r2 = br[0].GetRow(), c2 = br[0].GetCol();
    }
    else if (!m_pGrid->GetSelectedRows().IsEmpty())
    {
        wxArrayInt rows = m_pGrid->GetSelectedRows();
        rows.Sort([](int* a, int* b) { return *a - *b; });
        r1 = rows[0], r2 = rows[rows.size() - 1], c1 = 0, c2 = m_pGrid->GetNumberCols() - 1;
    }
    if (r1 < 0 || c1 < 0) return;
    const std::string text = m_pCore->Copy(r1 + 1, c1 + 1, r2 + 1, c2 + 1);
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
    }
}

void CTableView::Paste()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    const int row = std::max(0, m_pGrid->GetGridCursorRow());
    const int col = std::max(0, m_pGrid->GetGridCursorCol());
    if (!text.empty()) m_pCore->Paste(row + 1, col + 1, text.utf8_string());
    QueueSync(false);
}

void CTableView::DeleteSelectedRows()
{
    wxArrayInt rows = m_pGrid->GetSelectedRows();
    if (rows.IsEmpty()) return;
    rows.Sort([](int* a, int* b) { return *b - *a; });
    // Bottom-up, one block of adjacent rows at a time.
    size_t i = 0;
    while (i < rows.size())
    {
        int last = rows[i], first = last;
        while (i + 1 < rows.size() && rows[i + 1] == first - 1)
            first = rows[++i];
        ++i;
        if (!m_pCore->DeleteRows(first + 1, last + 1)) break;
    }
    m_pGrid->ClearSelection();
    QueueSync(false);
}

void CTableView::InsertRowsAtCursor()
{
    wxArrayInt rows = m_pGrid->GetSelectedRows();
    int first = m_pGrid->GetGridCursorRow(), count = 1;
    if (!rows.IsEmpty())
    {
        rows.Sort([](int* a, int* b) { return *a - *b; });
        first = rows[0];
        count = static_cast<int>(rows.size());
    }
    if (first < 0) return;
    m_pCore->InsertRows(first + 1, count);
    QueueSync(false);
}

} // namespace Xeb

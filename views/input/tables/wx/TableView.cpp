#include "views/input/tables/wx/TableView.h"
#include "document/WorkingFiles.h"

#include "views/common/ViewKinds.h"
#include "views/common/wx/ViewDocument.h"
#include "views/input/tables/MomCurvTable.h"
#include "views/input/tables/SectionTable.h"
#include "views/input/tables/TableFactory.h"
#include "views/input/tables/wx/GridTable.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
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

// The width a list editor with these entries needs.
int ListEditorWidth(wxWindow* parent, const wxArrayString& choices)
{
    auto* probe = new wxComboBox(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, choices,
                                 wxCB_READONLY | wxBORDER_NONE);
    const int width = probe->GetBestSize().x;
    probe->Destroy();
    return width;
}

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
    else if (auto* curves = dynamic_cast<Tables::CTableMomCurv*>(m_pCore.get()))
    {
        // The curve dialog of the current record (a new curve on the append row), as the
        // popup menu and a double click open it.
        auto* bar = new wxBoxSizer(wxHORIZONTAL);
        auto* wizard =
            new wxButton(frame, MenuId(Tables::CTableMomCurv::kWizardCommand), "Curve &Wizard...");
        wizard->SetToolTip("Edit the curve of the current record point by point");
        wizard->Bind(wxEVT_BUTTON,
                     [this, curves](wxCommandEvent&)
                     {
                         const int row = m_pGrid->GetGridCursorRow() + 1;
                         if (!curves->CanRunWizard(row)) return;
                         curves->RunCurveWizard(row);
                         QueueSync(false);
                     });
        bar->Add(wizard, 0, wxALL, 2);
        sizer->Add(bar, 0, wxEXPAND);
    }
    sizer->Add(m_pGrid, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // F1 on any window of the view arrives here as a help request.
    frame->Bind(wxEVT_HELP, [this](wxHelpEvent&) { ViewHost().ShowHelp(HelpContext()); });
    frame->Show();
    return true;
}

HelpContext CTableView::HelpContext() const
{
    const ViewKind* kind = FindViewKind(m_nTemplate);
    return kind ? kind->helpContext : HelpNone;
}

wxWindow* CTableView::KeyboardWindow() const
{
    return m_pGrid ? m_pGrid->GetGridWindow() : nullptr;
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
    m_pGrid->SetTable(new CGridTable(m_pCore), true);
    m_pGrid->SetDefaultCellOverflow(false);
    DefineColumns();

    // Tab past the last column goes on to the next row, as Enter goes down.
    m_pGrid->SetTabBehaviour(wxGrid::Tab_Wrap);
    m_pGrid->Bind(wxEVT_GRID_CELL_CHANGING, &CTableView::OnCellChanging, this);
    m_pGrid->Bind(wxEVT_GRID_SELECT_CELL, &CTableView::OnSelectCell, this);
    m_pGrid->Bind(wxEVT_GRID_TABBING, &CTableView::OnTabbing, this);
    m_pGrid->Bind(wxEVT_KEY_DOWN, &CTableView::OnKey, this);
    // Keys pressed after a click on a row or column label (rows selected by their
    // labels) reach the same handler as those of the cells.
    for (wxWindow* label : {m_pGrid->GetGridRowLabelWindow(), m_pGrid->GetGridColLabelWindow(),
                            m_pGrid->GetGridCornerLabelWindow()})
        label->Bind(wxEVT_KEY_DOWN, &CTableView::OnKey, this);
    // Once a choice is made in a list cell (with the mouse, the list's popup took the
    // focus), the grid has the keyboard again: Tab and typing go on from the cell.
    m_pGrid->Bind(wxEVT_GRID_EDITOR_HIDDEN,
                  [this](wxGridEvent& e)
                  {
                      e.Skip();
                      const int field = e.GetCol() + 1;
                      if (field < 1 || field > m_pCore->FieldCount() ||
                          m_pCore->Field(field).kind != Tables::FieldKind::Combo)
                          return;
                      CallAfter(
                          [this]
                          {
                              if (!m_pGrid || m_bClosing || m_pGrid->IsCellEditControlEnabled() ||
                                  m_bEditRefused)
                                  return;
                              // Nothing has the focus, or a hidden editor still has it.
                              wxWindow* focus = wxWindow::FindFocus();
                              if (!focus || !focus->IsShownOnScreen())
                                  m_pGrid->GetGridWindow()->SetFocus();
                          });
                  });
    m_pGrid->Bind(wxEVT_GRID_EDITOR_SHOWN,
                  [this](wxGridEvent& e)
                  {
                      m_bEditRefused = false;
                      if (!m_pCore->StartEdit(e.GetRow() + 1, e.GetCol() + 1)) e.Veto();
                  });
    m_pGrid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
                  [this](wxGridEvent& e)
                  {
                      // A table's own dialog takes the click: no editor opens after it.
                      const bool taken = m_pCore->DoubleClick(e.GetRow() + 1, e.GetCol() + 1);
                      QueueSync(false);
                      if (!taken) e.Skip();
                  });
    m_pGrid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CTableView::OnRightClick, this);
    m_pGrid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &CTableView::OnRightClick, this);
    // The toolkit's own menu request from the keyboard (no position).
    m_pGrid->GetGridWindow()->Bind(wxEVT_CONTEXT_MENU,
                                   [this](wxContextMenuEvent& e)
                                   {
                                       if (e.GetPosition() == wxDefaultPosition)
                                           PopupAtCursor();
                                       else
                                           e.Skip();
                                   });
    m_pGrid->Bind(wxEVT_MENU, &CTableView::OnMenu, this);
    // The Edit menu (and File Export) of the main window reach the active view.
    for (int id : CommandIds())
    {
        Bind(wxEVT_MENU, &CTableView::OnMenu, this, id);
        Bind(wxEVT_UPDATE_UI, &CTableView::OnCommandUI, this, id);
    }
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
        // A list column holds its editor whole.
        if (m_pCore->Field(f).kind == Tables::FieldKind::Combo)
        {
            wxArrayString choices;
            for (const auto& e : m_pCore->Field(f).entries)
                choices.Add(wxString::FromUTF8(e));
            w = std::max(w, ListEditorWidth(m_pGrid, choices));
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
    // An editor the user has just opened stays open unless the rows change under it.
    if (m_pGrid->IsCellEditControlEnabled() &&
        (redefined || m_pGrid->GetNumberRows() != m_pCore->RowCount()))
        m_pGrid->DisableCellEditControl();
    if (redefined)
    {
        m_pGrid->SetTable(new CGridTable(m_pCore), true);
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
    if (m_pGrid && m_pGrid->IsCellEditControlEnabled())
    {
        // The cell being edited first, its editor closed (so that its text does not come
        // back as a new edit); a refused value stops here, its editor opens again on it.
        m_bEditRefused = false;
        m_pGrid->DisableCellEditControl();
        if (m_bEditRefused) return false;
    }
    const auto result = m_pCore->CommitPending();
    QueueSync(false);
    // Cancel at the results question cancels the command; the row stays as typed.
    if (result == TableCore::StoreResult::Cancelled) return false;
    if (result != TableCore::StoreResult::Refused) return true;
    CViewDocument* vd = dynamic_cast<CViewDocument*>(GetDocument());
    if (!vd) return false;
    const auto answer = vd->Doc().Message(
        "Row " + std::to_string(m_pCore->PendingRow()) + " of \"" + m_pCore->Title() +
            "\" cannot be stored as it stands. Discard the changes to it?",
        MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No);
    // Enter and Escape keep the typed row (the command is cancelled).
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
    // A table brought to the front (opened from a menu, the ribbon or the explorer, or its
    // tab chosen) takes the keyboard, unless the keyboard is somewhere it is used: typing
    // goes into its cells at once.
    if (activate && m_pGrid && !m_bClosing) TakeKeyboardSoon(m_pGrid->GetGridWindow());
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
    m_bEditRefused = true;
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

void CTableView::SayRowRefused()
{
    // The row cannot be stored as it stands: it stays, and the status bar of the main
    // window says why.
    wxBell();
    if (auto* top = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame))
        if (top->GetStatusBar())
            top->SetStatusText(wxString::Format("Row %d cannot be stored as it stands: "
                                                "correct it, or press Esc to drop the "
                                                "changes.",
                                                m_pCore->PendingRow()),
                               0);
}

void CTableView::OnSelectCell(wxGridEvent& e)
{
    if (m_pCore->HasPending() && e.GetRow() + 1 != m_pCore->PendingRow())
    {
        if (m_pCore->LeaveRow() == TableCore::StoreResult::Refused)
        {
            e.Veto();
            SayRowRefused();
            return;
        }
        QueueSync(false);
    }
    e.Skip();
}

bool CTableView::StoreAppendRow(int col)
{
    const int row = m_pGrid->GetGridCursorRow();
    if (!m_pCore->HasAppendRow() || row + 1 != m_pCore->RowCount()) return false;
    if (m_pGrid->IsCellEditControlEnabled())
    {
        // The cell's text first; a refused value keeps its editor (it opens again).
        m_bEditRefused = false;
        m_pGrid->DisableCellEditControl();
        if (m_bEditRefused) return true;
    }
    if (m_pCore->PendingRow() != row + 1) return true; // nothing typed: nothing to store
    if (m_pCore->LeaveRow() == TableCore::StoreResult::Refused)
    {
        SayRowRefused();
        return true;
    }
    SyncGrid(std::exchange(m_bRedefineQueued, false));
    const int rows = m_pGrid->GetNumberRows();
    if (rows > 0)
    {
        const int to = std::min(row + 1, rows - 1);
        if (col < 0) col = std::max(0, m_pCore->NextEditableField(to + 1, 0, true) - 1);
        m_pGrid->SetGridCursor(to, std::clamp(col, 0, m_pGrid->GetNumberCols() - 1));
        m_pGrid->MakeCellVisible(to, m_pGrid->GetGridCursorCol());
    }
    return true;
}

void CTableView::OnTabbing(wxGridEvent& e)
{
    // Tab and Shift+Tab go from one editable cell to the next, past greyed and read-only
    // ones; past the last of a row they go on in the next row (the previous one).
    const bool forward = !e.ShiftDown();
    const int row = e.GetRow();
    // Ctrl+Tab, Tab past the last cell and Shift+Tab before the first leave the grid for the
    // view's other controls (the section table's Wizard button).
    auto leaveGrid = [this, forward, &e]
    {
        // The controls beside the grid that take keys, in their order, the grid among them.
        std::vector<wxWindow*> stops;
        for (wxWindow* w : m_pGrid->GetParent()->GetChildren())
            if (w == m_pGrid || (w->IsShown() && w->IsEnabled() && w->AcceptsFocusFromKeyboard()))
                stops.push_back(w);
        const auto at = std::find(stops.begin(), stops.end(), m_pGrid);
        if (stops.size() < 2 || at == stops.end()) return e.Skip();
        const size_t i = static_cast<size_t>(at - stops.begin()), n = stops.size();
        stops[forward ? (i + 1) % n : (i + n - 1) % n]->SetFocus();
    };
    if (e.ControlDown()) return leaveGrid();
    auto go = [this](int r, int field)
    {
        m_pGrid->SetGridCursor(r, std::max(0, field - 1));
        m_pGrid->MakeCellVisible(r, m_pGrid->GetGridCursorCol());
    };
    if (const int next = m_pCore->NextEditableField(row + 1, e.GetCol() + 1, forward))
    {
        go(row, next);
        return;
    }
    // Tab past the last editable cell of the append row stores the row typed there.
    if (forward && StoreAppendRow(-1)) return;
    const int to = forward ? row + 1 : row - 1;
    if (to < 0 || to >= m_pGrid->GetNumberRows()) return leaveGrid();
    go(to, m_pCore->NextEditableField(to + 1, forward ? 0 : m_pCore->FieldCount() + 1, forward));
}

void CTableView::OnKey(wxKeyEvent& e)
{
    const bool editing = m_pGrid->IsCellEditControlEnabled();
    const int key = e.GetKeyCode();
    const bool plain = !e.HasAnyModifiers();
    // Enter on the append row stores it and starts the next row at its first column;
    // Down keeps the column.
    if (plain && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && StoreAppendRow(-1)) return;
    if (plain && key == WXK_DOWN && StoreAppendRow(m_pGrid->GetGridCursorCol())) return;
    if (!editing && e.ControlDown() && (key == 'C' || key == 'V' || key == 'X'))
    {
        key == 'C' ? Copy() : key == 'V' ? Paste() : Cut();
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
    // Shift+F10 and the menu key: the popup menu at the current cell.
    if (!editing && ((key == WXK_F10 && e.GetModifiers() == wxMOD_SHIFT) ||
                     (plain && (key == WXK_MENU || key == WXK_WINDOWS_MENU))))
    {
        PopupAtCursor();
        return;
    }
    e.Skip();
}

void CTableView::PopupAtCursor()
{
    if (!m_pGrid) return;
    // Below the current cell, as far into the grid as it is shown.
    wxPoint at(m_pGrid->GetRowLabelSize(), m_pGrid->GetColLabelSize());
    const int row = m_pGrid->GetGridCursorRow(), col = m_pGrid->GetGridCursorCol();
    if (row >= 0 && col >= 0)
    {
        const wxRect cell = m_pGrid->CellToRect(row, col);
        const wxPoint shown = m_pGrid->CalcScrolledPosition(cell.GetBottomLeft());
        const wxSize area = m_pGrid->GetGridWindow()->GetClientSize();
        at += wxPoint(std::clamp(shown.x + 8, 0, std::max(0, area.x - 8)),
                      std::clamp(shown.y, 0, std::max(0, area.y - 8)));
    }
    std::unique_ptr<wxMenu> menu(MakePopupMenu());
    m_pGrid->PopupMenu(menu.get(), at);
}

const std::vector<int>& CTableView::CommandIds()
{
    static const std::vector<int> ids = {
        wxID_UNDO,    wxID_REDO,      wxID_CUT,     wxID_COPY,        wxID_PASTE,    wxID_FIND,
        wxID_REPLACE, wxID_SELECTALL, wxID_HELP,    IdGoTo,           IdSelectRows,  IdDeleteRows,
        IdModify,     IdInsertRows,   IdSelectNone, IdAutoFitColumns, IdAutoFitRows, IdExport,
    };
    return ids;
}

bool CTableView::IsCommandEnabled(int id)
{
    const bool editable = !m_pCore->IsReadOnly();
    const bool rowsSelected = !m_pGrid->GetSelectedRows().IsEmpty();
    CViewDocument* vd = dynamic_cast<CViewDocument*>(GetDocument());
    const bool idle = vd && !vd->AnalysisRunning();
    switch (id)
    {
    case wxID_UNDO:
        return idle && vd->Doc().OnUpdateEditUndo();
    case wxID_REDO:
        return idle && vd->Doc().OnUpdateEditRedo();
    case wxID_CUT:
    case IdDeleteRows:
        return idle && editable && rowsSelected;
    case wxID_PASTE:
    case IdInsertRows:
    case wxID_REPLACE:
        return idle && editable;
    case IdModify:
        return idle && m_pGrid->CanEnableCellControl();
    case IdSelectNone:
        return m_pGrid->IsSelection();
    default:
        return true;
    }
}

void CTableView::OnCommandUI(wxUpdateUIEvent& e)
{
    e.Enable(m_pGrid && m_pCore && IsCommandEnabled(e.GetId()));
}

wxMenu* CTableView::MakePopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(wxID_UNDO, "&Undo");
    menu->Append(wxID_REDO, "&Redo");
    menu->AppendSeparator();
    menu->Append(wxID_CUT, "Cu&t");
    menu->Append(wxID_COPY, "&Copy");
    menu->Append(wxID_PASTE, "&Paste");
    menu->Append(IdDeleteRows, "&Delete");
    menu->Append(IdInsertRows, "&Insert");
    menu->AppendSeparator();
    menu->Append(wxID_FIND, "&Find...");
    menu->Append(IdGoTo, "&Go To...");
    menu->Append(wxID_REPLACE, "R&eplace...");
    menu->Append(IdModify, "&Modify");
    menu->AppendSeparator();
    menu->Append(IdSelectRows, "&Select");
    menu->Append(wxID_SELECTALL, "Select &All");
    menu->Append(IdSelectNone, "Select &None");
    const auto entries = m_pCore->MenuEntries(m_pGrid->GetGridCursorRow() + 1);
    menu->AppendSeparator();
    for (const auto& entry : entries)
    {
        menu->Append(MenuId(entry.id), wxString::FromUTF8(entry.text));
        menu->Enable(MenuId(entry.id), entry.enabled);
    }
    auto* autoFit = new wxMenu;
    autoFit->Append(IdAutoFitColumns, "&Columns");
    autoFit->Append(IdAutoFitRows, "&Rows");
    menu->AppendSubMenu(autoFit, "Aut&oFit");
    menu->AppendSeparator();
    menu->Append(wxID_HELP, "&Help\tF1");
    for (int id : CommandIds())
        if (menu->FindItem(id)) menu->Enable(id, IsCommandEnabled(id));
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
    if (!m_pGrid || !m_pCore) return;
    const int id = e.GetId();
    const auto& ids = CommandIds();
    if (std::find(ids.begin(), ids.end(), id) != ids.end() && !IsCommandEnabled(id)) return;
    switch (id)
    {
    case wxID_UNDO:
    case wxID_REDO:
        UndoRedo(id == wxID_UNDO);
        break;
    case wxID_CUT:
        Cut();
        break;
    case wxID_COPY:
        Copy();
        break;
    case wxID_PASTE:
        Paste();
        break;
    case IdDeleteRows:
        DeleteSelectedRows();
        break;
    case IdInsertRows:
        InsertRowsAtCursor();
        break;
    case wxID_FIND:
    case wxID_REPLACE:
        Find(id == wxID_REPLACE);
        break;
    case IdGoTo:
        GoTo();
        break;
    case IdModify:
        m_pGrid->EnableCellEditControl();
        break;
    case IdSelectRows:
    {
        const int row = m_pGrid->GetGridCursorRow();
        if (row >= 0) m_pGrid->SelectRow(row, true);
        break;
    }
    case wxID_SELECTALL:
        m_pGrid->SelectAll();
        break;
    case IdSelectNone:
        m_pGrid->ClearSelection();
        break;
    case IdAutoFitColumns:
        m_pGrid->AutoSizeColumns(false);
        break;
    case IdAutoFitRows:
        m_pGrid->AutoSizeRows(false);
        break;
    case wxID_HELP:
        ViewHost().ShowHelp(HelpContext());
        break;
    case IdExport:
        Export();
        break;
    default:
        for (const auto& entry : m_pCore->MenuEntries(m_pGrid->GetGridCursorRow() + 1))
            if (MenuId(entry.id) == id)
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

void CTableView::UndoRedo(bool undo)
{
    CViewDocument* vd = dynamic_cast<CViewDocument*>(GetDocument());
    if (!vd || vd->AnalysisRunning() || !ViewHost().CanCloseActiveTable(vd)) return;
    undo ? vd->Doc().OnEditUndo() : vd->Doc().OnEditRedo();
}

void CTableView::Cut()
{
    // Cut takes whole records: they go to the clipboard and out of the table.
    if (m_pGrid->GetSelectedRows().IsEmpty() || m_pCore->IsReadOnly()) return;
    Copy();
    DeleteSelectedRows();
}

void CTableView::GoTo()
{
    const int rows = m_pCore->RecordCount();
    if (rows < 1) return;
    const long row = wxGetNumberFromUser("Row number:", "", "Go To",
                                         std::max(1, m_pGrid->GetGridCursorRow() + 1), 1,
                                         m_pCore->RowCount(), m_pGrid);
    if (row < 1) return;
    m_pGrid->SetGridCursor(static_cast<int>(row) - 1, std::max(0, m_pGrid->GetGridCursorCol()));
    m_pGrid->MakeCellVisible(static_cast<int>(row) - 1, m_pGrid->GetGridCursorCol());
}

namespace
{
// The table's headings (name and unit on one line each column) and its records.
std::vector<std::vector<std::string>> TableTexts(TableCore& core)
{
    std::vector<std::vector<std::string>> rows(1);
    rows[0].push_back(core.ColumnName(0));
    for (int f = 1; f <= core.FieldCount(); ++f)
    {
        std::string head;
        for (const auto& run : Tables::HeadingRuns(core.ColumnName(f)))
            head += run.text;
        for (char& ch : head)
            if (ch == '\n') ch = ' ';
        const std::string unit = core.ColumnUnit(f);
        rows[0].push_back(unit.empty() ? head : head + " " + unit);
    }
    for (int r = 1; r <= core.RecordCount(); ++r)
    {
        rows.emplace_back();
        rows.back().push_back(std::to_string(r));
        for (int f = 1; f <= core.FieldCount(); ++f)
            rows.back().push_back(core.DisplayText(r, f));
    }
    return rows;
}

std::string HtmlEscaped(const std::string& text)
{
    std::string out;
    for (char ch : text)
        out += ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : ch == '&' ? "&amp;" : std::string(1, ch);
    return out;
}
} // namespace

void CTableView::Export()
{
    if (!CommitPendingRow()) return;
    wxFileDialog dlg(m_pGrid, "Export", "", wxString::FromUTF8(m_pCore->Title()) + ".txt",
                     "Text (tab separated) (*.txt)|*.txt", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK) return;
    std::string reason;
    if (!ExportTo(dlg.GetPath().utf8_string(), reason))
        wxMessageBox(wxString::FromUTF8(reason), "Export", wxOK | wxICON_ERROR, m_pGrid);
}

bool CTableView::ExportTo(const std::string& path, std::string& reason)
{
    // Never over an open model (of any window or instance), its working copy or backup; and
    // through a temporary file, so a failed write leaves the file that was there.
    if (RefusedAsExportTarget(this, path, reason)) return false;
    std::string text;
    for (const auto& row : TableTexts(*m_pCore))
    {
        for (size_t i = 0; i < row.size(); ++i)
            text += (i ? "\t" : "") + row[i];
        text += "\n";
    }
    std::error_code ec;
    if (Xeb::WriteFileSafely(
            path, [&text](std::ostream& out) { return static_cast<bool>(out << text); }, ec))
        return true;
    reason = "The table could not be written to " + path +
             (ec ? " (" + ec.message() + ")." : std::string("."));
    return false;
}

wxPrintout* CTableView::OnCreatePrintout()
{
    if (!m_pCore) return nullptr;
    CommitPendingRow();
    std::string html = "<html><body><h3>" + HtmlEscaped(m_pCore->Title()) +
                       "</h3><table border=1 cellspacing=0 cellpadding=2>";
    bool heading = true;
    for (const auto& row : TableTexts(*m_pCore))
    {
        html += "<tr>";
        for (const auto& cell : row)
            html += (heading ? "<th>" : "<td>") + HtmlEscaped(cell) + (heading ? "</th>" : "</td>");
        html += "</tr>";
        heading = false;
    }
    html += "</table></body></html>";
    auto* printout = new wxHtmlPrintout(wxString::FromUTF8(m_pCore->Title()));
    printout->SetHtmlText(wxString::FromUTF8(html));
    return printout;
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

// A table view's find and replace: the dialog and what its buttons do to the table.
#include "views/input/tables/wx/TableView.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <utility>

namespace Xeb
{

using Tables::TableCore;

void CTableView::Find(bool replace)
{
    // Destroying any open dialog first keeps only one open. m_find holds the last text and flags,
    // and wxFR_DOWN makes each new dialog search forward.
    if (m_pFindDialog) m_pFindDialog->Destroy();
    m_find.SetFlags(m_find.GetFlags() | wxFR_DOWN);
    m_pFindDialog = new wxFindReplaceDialog(m_pGrid, &m_find, replace ? "Replace" : "Find",
                                            replace ? wxFR_REPLACEDIALOG : 0);
    m_pFindDialog->SetName(replace ? "TableReplace" : "TableFind");
    for (auto type : {wxEVT_FIND, wxEVT_FIND_NEXT, wxEVT_FIND_REPLACE, wxEVT_FIND_REPLACE_ALL,
                      wxEVT_FIND_CLOSE})
        m_pFindDialog->Bind(type, &CTableView::OnFindDialog, this);
    m_pFindDialog->Show();
}

void CTableView::OnFindDialog(wxFindDialogEvent& e)
{
    const auto type = e.GetEventType();
    // The pointer is cleared so Find does not destroy the dialog a second time.
    if (type == wxEVT_FIND_CLOSE)
    {
        if (m_pFindDialog) m_pFindDialog->Destroy();
        m_pFindDialog = nullptr;
        return;
    }
    const std::string text = e.GetFindString().utf8_string();
    TableCore::FindOptions how;
    how.matchCase = (e.GetFlags() & wxFR_MATCHCASE) != 0;
    how.wholeWord = (e.GetFlags() & wxFR_WHOLEWORD) != 0;
    const bool forward = (e.GetFlags() & wxFR_DOWN) != 0;
    // Messages go to field 0 of the top window, only when it is a frame with a status bar.
    auto say = [](const wxString& what)
    {
        if (auto* top = wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame))
            if (top->GetStatusBar()) top->SetStatusText(what, 0);
    };
    if (type == wxEVT_FIND_REPLACE_ALL)
    {
        // A row the user refuses to store, or cancels, stops Replace All before anything changes.
        if (!CommitPendingRow()) return;
        const int n = m_pCore->ReplaceAll(text, e.GetReplaceString().utf8_string(), how);
        SyncGrid(std::exchange(m_bRedefineQueued, false));
        say(wxString::Format("%d cell(s) replaced.", n));
        return;
    }
    // The grid counts from 0 and the core from 1: cursor (0, 2) becomes row 1, field 3.
    int row = m_pGrid->GetGridCursorRow() + 1, col = m_pGrid->GetGridCursorCol() + 1;
    // The current cell holds the text: it is replaced there, as if typed.
    if (type == wxEVT_FIND_REPLACE &&
        m_pCore->ReplaceInCell(row, col, text, e.GetReplaceString().utf8_string(), how))
    {
        CommitPendingRow();
        SyncGrid(std::exchange(m_bRedefineQueued, false));
    }
    // The search starts from the current cell, after any replacement made there. A row of 0 means
    // no match.
    const auto [r, c] = m_pCore->FindCell(text, row, col, forward, how);
    if (r == 0)
    {
        wxBell();
        say("\"" + e.GetFindString() + "\" is not in the table.");
        return;
    }
    // Converted back to the grid's 0-based cell.
    m_pGrid->SetGridCursor(r - 1, c - 1);
    m_pGrid->MakeCellVisible(r - 1, c - 1);
    say({});
}

} // namespace Xeb

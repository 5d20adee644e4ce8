#pragma once
// The view of a grid table: a wxGrid over the table core of one document. The grid
// holds no rules of its own: its edits, row changes, keys and menu commands become the
// core's user actions, and it draws what the core reports (texts, display states,
// headings with their mark-up, the append row).

#include "views/common/wx/ViewDocument.h"
#include "views/input/tables/TableCore.h"

#include <wx/grid.h>

#include <memory>

namespace Xeb
{

class CTableView : public wxView, public IPendingRow
{
public:
    // Menu ids of the table's popup menu (the command numbers 49011 and 49014).
    enum
    {
        IdDeleteRows = 49011 - 20000,
        IdInsertRows = 49014 - 20000,
    };

    explicit CTableView(int templateNo);
    ~CTableView() override;
    bool OnCreate(wxDocument* doc, long flags) override;
    // Makes the table and its grid inside parent, for a view whose frame another view
    // made (frame: the frame whose caption the table keeps).
    bool CreateIn(wxDocument* doc, wxWindow* parent, wxWindow* frame);
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    bool CommitPendingRow() override;

    Tables::TableCore& Core() { return *m_pCore; }
    wxGrid* Grid() const { return m_pGrid; }
    int TemplateNo() const { return m_nTemplate; }
    // Brings the grid in line with the core now (normally after the action that changed
    // it has returned).
    void SyncGrid(bool redefined);
    // The popup menu the table shows on a right click over (row, col) (0-based).
    wxMenu* MakePopupMenu();

private:
    void OnCellChanging(wxGridEvent& e);
    void OnSelectCell(wxGridEvent& e);
    void OnKey(wxKeyEvent& e);
    void OnRightClick(wxGridEvent& e);
    void OnMenu(wxCommandEvent& e);
    void OnLabelMotion(wxMouseEvent& e);
    bool MakeCore(CViewDocument* doc);
    void CreateGrid(wxWindow* parent);
    void DefineColumns();
    void Copy();
    void Paste();
    void DeleteSelectedRows();
    void InsertRowsAtCursor();
    void QueueSync(bool redefined);

    int m_nTemplate;
    std::unique_ptr<Tables::TableCore> m_pCore;
    wxGrid* m_pGrid = nullptr;
    bool m_bSyncQueued = false;
    bool m_bRedefineQueued = false;
    bool m_bClosing = false;
    int m_nTipCol = -2;
};

// The view factory of a table kind (TplSoil, TplWater, ...).
wxView* MakeTableView(int templateNo);

} // namespace Xeb

#pragma once
// The view of a grid table: a wxGrid over the table core of one document. The grid
// holds no rules of its own: its edits, row changes, keys and menu commands become the
// core's user actions, and it draws what the core reports (texts, display states,
// headings with their mark-up, the append row).

#include "views/common/wx/ViewDocument.h"
#include "views/input/tables/TableCore.h"

#include <wx/fdrepdlg.h>
#include <wx/grid.h>

#include <memory>
#include <vector>

namespace Xeb
{

class CTableView : public wxView, public IPendingRow, public IKeyboardView
{
public:
    // Menu ids of the table's own commands (their command numbers less 20000); the
    // popup and Edit menus also carry the stock Undo, Redo, Cut, Copy, Paste, Find,
    // Replace, Select All and Help.
    enum
    {
        IdGoTo = 49002 - 20000,
        IdSelectRows = 49003 - 20000,
        IdDeleteRows = 49011 - 20000,
        IdModify = 49012 - 20000,
        IdInsertRows = 49014 - 20000,
        IdSelectNone = 49016 - 20000,
        IdAutoFitColumns = 49032 - 20000,
        IdAutoFitRows = 49033 - 20000,
        IdExport = 31797 - 20000, // File Export: the table as text
    };
    // Every command id the table takes from the main window's menus (a view that holds a
    // table forwards these to it).
    static const std::vector<int>& CommandIds();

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
    // The grid's window: typing goes into the cells.
    wxWindow* KeyboardWindow() const override;
    bool CommitPendingRow() override;

    Tables::TableCore& Core() { return *m_pCore; }
    wxGrid* Grid() const { return m_pGrid; }
    int TemplateNo() const { return m_nTemplate; }
    // Brings the grid in line with the core now (normally after the action that changed
    // it has returned).
    void SyncGrid(bool redefined);
    // The popup menu the table shows on a right click over (row, col) (0-based).
    wxMenu* MakePopupMenu();
    // Whether a command of the table's menus is offered now.
    bool IsCommandEnabled(int id);
    // The printout of File Print: the table's headings and rows.
    wxPrintout* OnCreatePrintout() override;
    // Writes the table's text (tab separated) to path, as Export does after its dialog; false
    // with the reason when the file cannot be written or is an open model's (its file,
    // working copy or backup), which is then left as it was.
    bool ExportTo(const std::string& path, std::string& reason);

private:
    void OnCellChanging(wxGridEvent& e);
    void OnSelectCell(wxGridEvent& e);
    void OnKey(wxKeyEvent& e);
    void OnTabbing(wxGridEvent& e);
    // Enter, Down or Tab past the last column on the append row: the typed row is
    // stored and the cursor goes to the new append row, in column col.
    bool StoreAppendRow(int col);
    // The row a pending row could not be stored from: the status bar says so.
    void SayRowRefused();
    void OnCommandUI(wxUpdateUIEvent& e);
    void Find(bool replace);
    void OnFindDialog(wxFindDialogEvent& e);
    void GoTo();
    void Export();
    void Cut();
    // The document's undo or redo, after the typed row is stored.
    void UndoRedo(bool undo);
    void OnRightClick(wxGridEvent& e);
    // The popup menu below the current cell (Shift+F10, the menu key).
    void PopupAtCursor();
    void OnMenu(wxCommandEvent& e);
    void OnLabelMotion(wxMouseEvent& e);
    bool MakeCore(CViewDocument* doc);
    // The help context of the view kind (the registry's row).
    Xeb::HelpContext HelpContext() const;
    void CreateGrid(wxWindow* parent);
    void DefineColumns();
    void Copy();
    void Paste();
    void DeleteSelectedRows();
    void InsertRowsAtCursor();
    void QueueSync(bool redefined);

    int m_nTemplate;
    std::shared_ptr<Tables::TableCore> m_pCore; // shared with the grid's table, weakly
    wxGrid* m_pGrid = nullptr;
    bool m_bSyncQueued = false;
    bool m_bRedefineQueued = false;
    bool m_bClosing = false;
    int m_nTipCol = -2;
    bool m_bEditRefused = false;
    wxFindReplaceData m_find;
    wxFindReplaceDialog* m_pFindDialog = nullptr;
};

// The view factory of a table kind (TplSoil, TplWater, ...).
wxView* MakeTableView(int templateNo);

} // namespace Xeb

#pragma once
// The grid's rows and cells as a table core reports them: the toolkit's table over
// TableCore (texts, states, editors and headings), one-based rows and columns inside.

#include "views/input/tables/TableCore.h"

#include <wx/grid.h>

#include <memory>
#include <vector>

namespace Xeb
{

// The grid's rows and cells as the table core reports them. The grid outlives its view
// (its frame is destroyed at the next idle time, after the view and its table core), so
// the table holds the core weakly: an event that reaches the grid after the core is gone
// finds an empty table, not a dangling one.
class CGridTable : public wxGridTableBase
{
public:
    explicit CGridTable(const std::shared_ptr<Tables::TableCore>& core);
    ~CGridTable() override;
    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    // Edits reach the core through the grid's changing event, never here.
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    wxString GetCornerLabelValue() const override;
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override;

private:
    std::weak_ptr<Tables::TableCore> m_core;
    std::vector<wxGridCellEditor*> m_editors; // per column; null but for combos
};

} // namespace Xeb

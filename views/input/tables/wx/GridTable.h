#pragma once
// The grid's rows and cells as a table core reports them: the toolkit's table over
// TableCore (texts, states, editors and headings), one-based rows and columns inside.

#include "views/input/tables/TableCore.h"

#include <wx/grid.h>

#include <vector>

namespace Xeb
{

// The grid's rows and cells as the table core reports them.
class CGridTable : public wxGridTableBase
{
public:
    explicit CGridTable(Tables::TableCore& core);
    ~CGridTable() override;
    int GetNumberRows() override { return m_core.RowCount(); }
    int GetNumberCols() override { return m_core.FieldCount(); }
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
    Tables::TableCore& m_core;
    std::vector<wxGridCellEditor*> m_editors; // per column; null but for combos
};

} // namespace Xeb

#include "views/input/tables/wx/GridTable.h"

#include "views/input/tables/wx/HeadingRenderer.h"

#include <algorithm>

namespace Xeb
{

namespace
{

// The list editor of a choice cell. The toolkit centres an editor that is wider than its
// cell on the cell, so that it covered the cell to its left: this one starts at its
// cell's left edge (the column is made wide enough for it, see CTableView::DefineColumns).
class CListEditor : public wxGridCellChoiceEditor
{
public:
    explicit CListEditor(const wxArrayString& choices) : wxGridCellChoiceEditor(choices) {}
    void SetSize(const wxRect& cell) override
    {
        const wxSize best = GetControl()->GetBestSize();
        wxRect at = cell;
        at.width = std::max(cell.width, best.x);
        if (best.y > cell.height)
        {
            at.height = best.y;
            at.y -= (best.y - cell.height) / 2;
        }
        GetControl()->SetSize(at, wxSIZE_ALLOW_MINUS_ONE);
    }
    wxGridCellEditor* Clone() const override { return new CListEditor(m_choices); }
};

// A zero-based cell of the grid inside the core's rows and fields.
bool Inside(const Tables::TableCore& core, int row, int col)
{
    return row >= 0 && col >= 0 && row < core.RowCount() && col < core.FieldCount();
}

} // namespace

CGridTable::CGridTable(const std::shared_ptr<Tables::TableCore>& pCore) : m_core(pCore)
{
    const Tables::TableCore& core = *pCore;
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
            editor = new CListEditor(choices);
        }
        m_editors.push_back(editor);
    }
    SetAttrProvider(p);
}

CGridTable::~CGridTable()
{
    for (wxGridCellEditor* e : m_editors)
        if (e) e->DecRef();
}

int CGridTable::GetNumberRows()
{
    const auto core = m_core.lock();
    return core ? core->RowCount() : 0;
}

int CGridTable::GetNumberCols()
{
    const auto core = m_core.lock();
    return core ? core->FieldCount() : 0;
}

wxString CGridTable::GetValue(int row, int col)
{
    const auto core = m_core.lock();
    if (!core || !Inside(*core, row, col)) return {};
    return wxString::FromUTF8(core->DisplayText(row + 1, col + 1));
}

wxString CGridTable::GetRowLabelValue(int row)
{
    const auto core = m_core.lock();
    if (!core) return {};
    return row < core->RecordCount() ? wxString::Format("%d", row + 1) : wxString("*");
}

wxString CGridTable::GetColLabelValue(int col)
{
    const auto core = m_core.lock();
    if (!core || col < 0 || col >= core->FieldCount()) return {};
    return wxString::FromUTF8(core->ColumnName(col + 1) + "\n" + core->ColumnUnit(col + 1));
}

wxString CGridTable::GetCornerLabelValue() const
{
    const auto core = m_core.lock();
    return core ? wxString::FromUTF8(core->ColumnName(0)) : wxString();
}

wxGridCellAttr* CGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    auto* attr = new wxGridCellAttr;
    const auto core = m_core.lock();
    if (!core || !Inside(*core, row, col) || static_cast<size_t>(col) >= m_editors.size())
    {
        attr->SetReadOnly(true);
        return attr;
    }
    const int state = core->State(row + 1, col + 1);
    const auto& def = core->Field(col + 1);
    if (state != Tables::StateEditable) attr->SetReadOnly(true);
    if (state == Tables::StateNotApplicable)
    {
        attr->SetBackgroundColour(wxColour(212, 212, 212));
        attr->SetTextColour(wxColour(96, 96, 96));
    }
    else if (state == Tables::StateReadOnly)
        attr->SetBackgroundColour(wxColour(240, 240, 240)); // shown, not typed in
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

} // namespace Xeb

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

} // namespace

CGridTable::CGridTable(Tables::TableCore& core) : m_core(core)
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

wxString CGridTable::GetValue(int row, int col)
{
    return wxString::FromUTF8(m_core.DisplayText(row + 1, col + 1));
}

wxString CGridTable::GetRowLabelValue(int row)
{
    return row < m_core.RecordCount() ? wxString::Format("%d", row + 1) : wxString("*");
}

wxString CGridTable::GetColLabelValue(int col)
{
    return wxString::FromUTF8(m_core.ColumnName(col + 1) + "\n" + m_core.ColumnUnit(col + 1));
}

wxString CGridTable::GetCornerLabelValue() const
{
    return wxString::FromUTF8(m_core.ColumnName(0));
}

wxGridCellAttr* CGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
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

#pragma once
// A table's column headings: up to two name lines and a unit line, with their
// mark-up (subscripts, superscripts), drawn by the grid for each column.

#include <wx/grid.h>

#include <memory>
#include <string>
#include <vector>

namespace Xeb
{

// The heading of one column: up to two name lines and a unit line, with their mark-up.
class CHeadingRenderer : public wxGridColumnHeaderRendererDefault
{
public:
    CHeadingRenderer(std::string name, std::string unit)
        : m_name(std::move(name)), m_unit(std::move(unit))
    {
    }

    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString&, const wxRect& rect, int, int,
                   int) const override;

private:
    static void DrawLine(wxDC& dc, const wxFont& font, const std::string& line, const wxRect& rect,
                         int y);

    std::string m_name, m_unit;
};

// The grid's heading renderers, one per column.
class CHeadingProvider : public wxGridCellAttrProvider
{
public:
    std::vector<std::unique_ptr<CHeadingRenderer>> m_columns;
    wxGridColumnHeaderRendererDefault m_default;
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override;
};

} // namespace Xeb

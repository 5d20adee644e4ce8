/*
 * Draws a column heading in three text-line slots, ignoring the label string the grid passes in.
 * The name, split at newlines, is placed so that its lines end in the second slot, and the unit,
 * if any, goes in the third. A name of one or two lines with no unit is centred instead. Each line
 * is split into runs by Tables::HeadingRuns and centred; subscript and superscript runs use a
 * smaller font, shifted down or up. CHeadingProvider gives the grid the renderer for each column,
 * and a default one for indices outside m_columns.
 */
#include "views/input/tables/wx/HeadingRenderer.h"

#include "views/input/tables/TableCore.h"

#include <wx/dc.h>

#include <algorithm>

namespace Xeb
{

void CHeadingRenderer::DrawLabel(const wxGrid& grid, wxDC& dc, const wxString&, const wxRect& rect,
                                 int, int, int) const
{
    std::vector<std::string> lines;
    size_t pos = 0;
    // "<=" keeps a trailing newline as an empty last piece: "a\n" gives "a" and "".
    while (pos <= m_name.size())
    {
        size_t nl = m_name.find('\n', pos);
        lines.push_back(m_name.substr(pos, nl == std::string::npos ? nl : nl - pos));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    // Trailing empty lines are dropped, keeping at least one, so "a\n" lays out as a single line.
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    const wxFont font = grid.GetLabelFont();
    dc.SetFont(font);
    dc.SetTextForeground(grid.GetLabelTextColour());
    const int lineH = dc.GetCharHeight();
    const int slots = 3;
    // The three-line block is centred in rect, at least 2 px below its top: with a height of 50
    // and lineH 14, top is rect.y + 4.
    const int top = rect.y + std::max(2, (rect.height - slots * lineH) / 2);
    // Name lines stand bottom-aligned in the first two slots; the unit in the third.
    const int first = m_unit.empty() && lines.size() < 3
                          ? (slots - static_cast<int>(lines.size())) / 2
                          : std::max(0, 2 - static_cast<int>(lines.size()));
    // With two name lines and a unit, first is 0 and the unit takes slot 2. One line with a unit
    // gives first 1. One line without a unit gives (3-1)/2 = 1, the middle slot. Lines past the
    // third are not drawn.
    for (size_t i = 0; i < lines.size() && i < 3; ++i)
        DrawLine(dc, font, lines[i], rect, top + (first + static_cast<int>(i)) * lineH);
    if (!m_unit.empty()) DrawLine(dc, font, m_unit, rect, top + 2 * lineH);
}

void CHeadingRenderer::DrawLine(wxDC& dc, const wxFont& font, const std::string& line,
                                const wxRect& rect, int y)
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
    // The first pass only measures the runs' total width, so the second pass can centre them,
    // never closer than 2 px to the left edge.
    int x = rect.x + std::max(2, (rect.width - width) / 2);
    const int h = dc.GetCharHeight();
    for (const auto& r : runs)
    {
        const wxString t = wxString::FromUTF8(r.text);
        dc.SetFont(r.script == Tables::HeadingRun::Normal ? font : small);
        // Subscript runs drop by a third of h and superscript runs rise by a sixth.
        int dy = r.script == Tables::HeadingRun::Sub     ? h / 3
                 : r.script == Tables::HeadingRun::Super ? -h / 6
                                                         : 0;
        dc.DrawText(t, x, y + dy);
        x += dc.GetTextExtent(t).x;
    }
    // The caller's font is set again, since the loop leaves whichever font the last run used.
    dc.SetFont(font);
}

const wxGridColumnHeaderRenderer& CHeadingProvider::GetColumnHeaderRenderer(int col)
{
    // Negative or out-of-range columns get the plain default renderer.
    if (col >= 0 && col < static_cast<int>(m_columns.size())) return *m_columns[col];
    return m_default;
}

} // namespace Xeb

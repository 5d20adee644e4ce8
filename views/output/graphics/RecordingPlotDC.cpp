#include "views/output/graphics/RecordingPlotDC.h"

#include <algorithm>
#include <cstdlib>

namespace Xeb::Plot
{

void RecordingPlotDC::SelectPen(int colour, int style, int width)
{
    m_state.penColour = colour;
    m_state.penStyle = style;
    m_state.penWidth = width;
}

void RecordingPlotDC::SelectStockPen()
{
    SelectPen(0, PenSolid, 1);
}

void RecordingPlotDC::SetFont(const std::string& face, int height)
{
    m_state.fontFace = face;
    m_state.fontHeight = height;
}

void RecordingPlotDC::Add(PlotOp::Kind kind, std::vector<PlotPoint> points, std::string text)
{
    PlotOp op = m_state;
    op.kind = kind;
    op.points = std::move(points);
    op.text = std::move(text);
    m_ops.push_back(std::move(op));
}

void RecordingPlotDC::Line(int x1, int y1, int x2, int y2)
{
    Add(PlotOp::Line, {{x1, y1}, {x2, y2}});
}

void RecordingPlotDC::Polyline(const std::vector<PlotPoint>& points)
{
    Add(PlotOp::Polyline, points);
}

void RecordingPlotDC::Rectangle(int left, int top, int right, int bottom)
{
    Add(PlotOp::Rectangle, {{left, top}, {right, bottom}});
}

void RecordingPlotDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart,
                          int xEnd, int yEnd)
{
    Add(PlotOp::Arc, {{left, top}, {right, bottom}, {xStart, yStart}, {xEnd, yEnd}});
}

void RecordingPlotDC::Text(int x, int y, const std::string& text)
{
    Add(PlotOp::Text, {{x, y}}, text);
}

void RecordingPlotDC::ClipTo(const PlotRect& r)
{
    Add(PlotOp::Clip, {{r.left, r.top}, {r.right, r.bottom}});
}

void RecordingPlotDC::Unclip()
{
    Add(PlotOp::Unclip, {});
}

std::vector<PlotOp> RecordingPlotDC::TextsEqual(const std::string& t) const
{
    std::vector<PlotOp> out;
    for (const auto& op : m_ops)
        if (op.kind == PlotOp::Text && op.text == t) out.push_back(op);
    return out;
}

std::vector<PlotOp> RecordingPlotDC::TextsStartingWith(const std::string& t) const
{
    std::vector<PlotOp> out;
    for (const auto& op : m_ops)
        if (op.kind == PlotOp::Text && op.text.rfind(t, 0) == 0) out.push_back(op);
    return out;
}

std::vector<PlotOp> RecordingPlotDC::OpsOf(PlotOp::Kind kind, int penColour) const
{
    std::vector<PlotOp> out;
    for (const auto& op : m_ops)
        if (op.kind == kind && (penColour < 0 || op.penColour == penColour)) out.push_back(op);
    return out;
}

long long RecordingPlotDC::LargestCoordinate() const
{
    long long m = 0;
    for (const auto& op : m_ops)
        for (const auto& p : op.points)
            m = std::max({m, std::llabs(p.x), std::llabs(p.y)});
    return m;
}

} // namespace Xeb::Plot

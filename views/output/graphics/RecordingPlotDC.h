#pragma once
// A back end that records every primitive with the drawing state at that moment, so
// that tests can say what was drawn, where and how, without a display.

#include "views/output/graphics/PlotDC.h"

#include <string>
#include <vector>

namespace Xeb::Plot
{

struct PlotOp
{
    enum Kind
    {
        Line,
        Polyline,
        Rectangle,
        Arc,
        Text,
        Clip,
        Unclip,
    };
    Kind kind = Line;
    std::vector<PlotPoint> points; // line: 2; rectangle: 2 corners; arc: box corners, start, end
    std::string text;
    int penColour = 0;
    int penStyle = 0;
    int penWidth = 1;
    int brush = -1; // -1: no fill
    int textColour = 0;
    std::string fontFace;
    int fontHeight = 0;
    unsigned align = 0;
};

class RecordingPlotDC : public PlotDC
{
public:
    explicit RecordingPlotDC(int ppi = 96) : m_nPixel(LogicalPerPixel(ppi)) {}

    void SelectPen(int colour, int style, int width) override;
    void SelectStockPen() override;
    void SelectBrush(int colour) override { m_state.brush = colour; }
    void SelectNullBrush() override { m_state.brush = -1; }
    void SetTextColour(int colour) override { m_state.textColour = colour; }
    void SetFont(const std::string& face, int height) override;
    void SetTextAlign(unsigned align) override { m_state.align = align; }
    void Line(int x1, int y1, int x2, int y2) override;
    void Polyline(const std::vector<PlotPoint>& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) override;
    void Text(int x, int y, const std::string& text) override;
    void ClipTo(const PlotRect& rect) override;
    void Unclip() override;
    int PixelWidth() const override { return m_nPixel; }
    int PixelHeight() const override { return m_nPixel; }

    const std::vector<PlotOp>& Ops() const { return m_ops; }
    // The text operations whose text is exactly t, or starts with it.
    std::vector<PlotOp> TextsEqual(const std::string& t) const;
    std::vector<PlotOp> TextsStartingWith(const std::string& t) const;
    // The operations of a kind drawn with a pen colour (-1: any).
    std::vector<PlotOp> OpsOf(PlotOp::Kind kind, int penColour = -1) const;
    // The largest absolute coordinate recorded.
    long long LargestCoordinate() const;

private:
    void Add(PlotOp::Kind kind, std::vector<PlotPoint> points, std::string text = {});
    PlotOp m_state;
    std::vector<PlotOp> m_ops;
    int m_nPixel;
};

} // namespace Xeb::Plot

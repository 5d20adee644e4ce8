#pragma once
// A back end that writes a placeable Windows metafile (WMF): a 22-byte placeable header
// (key D7 CD C6 9A, bounding box, 254 units per inch, checksum), the metafile header and
// the drawing records. One logical unit is a tenth of a millimetre; the page rectangle
// (logical, y up) becomes the picture with y down.

#include "views/output/graphics/PlotDC.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Xeb::Plot
{

class MetafilePlotDC : public PlotDC
{
public:
    explicit MetafilePlotDC(const PlotRect& page);

    void SelectPen(int colour, int style, int width) override;
    void SelectStockPen() override { SelectPen(0, PenSolid, 1); }
    void SelectBrush(int colour) override;
    void SelectNullBrush() override;
    void SetTextColour(int colour) override;
    void SetFont(const std::string& face, int height) override;
    void SetTextAlign(unsigned align) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Polyline(const std::vector<PlotPoint>& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) override;
    void Text(int x, int y, const std::string& text) override;
    void ClipTo(const PlotRect& rect) override;
    void Unclip() override;
    int PixelWidth() const override { return 1; }
    int PixelHeight() const override { return 1; }

    // The whole file.
    std::vector<std::uint8_t> Bytes() const;
    // Writes the file through a temporary file beside it, so that a failed write leaves
    // an existing file as it was. False with the reason when anything fails.
    bool Save(const std::string& path, std::string& error) const;

private:
    enum Slot
    {
        PenSlot,
        BrushSlot,
        FontSlot,
        SlotCount
    };
    void Record(std::uint16_t function, const std::vector<std::uint16_t>& params);
    // Creates an object (lowest free index), selects it and deletes the one it replaces.
    void Replace(Slot slot, std::uint16_t createFunction, const std::vector<std::uint16_t>& params);
    std::uint16_t DX(int x) const;
    std::uint16_t DY(int y) const;

    PlotRect m_page;
    std::vector<std::uint16_t> m_body;
    std::uint32_t m_maxRecord = 3;
    std::vector<bool> m_used; // object table
    int m_current[SlotCount] = {-1, -1, -1};
    bool m_clipped = false;
};

} // namespace Xeb::Plot

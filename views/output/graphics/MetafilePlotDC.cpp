#include "views/output/graphics/MetafilePlotDC.h"

#include "views/output/graphics/PictureWrite.h"

#include <algorithm>
#include <ostream>

namespace Xeb::Plot
{

namespace
{
// Record functions.
constexpr std::uint16_t kEOF = 0x0000;
constexpr std::uint16_t kSaveDC = 0x001E;
constexpr std::uint16_t kSetBkMode = 0x0102;
constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kRestoreDC = 0x0127;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kSetTextAlign = 0x012E;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kSetTextColor = 0x0209;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;
constexpr std::uint16_t kCreatePen = 0x02FA;
constexpr std::uint16_t kCreateFont = 0x02FB;
constexpr std::uint16_t kCreateBrush = 0x02FC;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kIntersectClipRect = 0x0416;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kArc = 0x0817;

std::uint16_t U16(int v)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)));
}

// COLORREF 0x00BBGGRR as two words.
void PushColour(std::vector<std::uint16_t>& p, unsigned rgb)
{
    const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const unsigned ref = r | (g << 8) | (b << 16);
    p.push_back(static_cast<std::uint16_t>(ref & 0xFFFF));
    p.push_back(static_cast<std::uint16_t>(ref >> 16));
}

// UTF-8 to single bytes: Latin-1 where the code point has one, '?' otherwise.
std::string ToSingleByte(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        unsigned cp = '?';
        size_t len = 1;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size())
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu), len = 2;
        else if ((c & 0xF0) == 0xE0)
            len = 3;
        else if ((c & 0xF8) == 0xF0)
            len = 4;
        out.push_back(cp < 0x100 ? static_cast<char>(cp) : '?');
        i += len;
    }
    return out;
}

void PushBytes(std::vector<std::uint16_t>& p, const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size(); i += 2)
    {
        const auto lo = static_cast<unsigned char>(bytes[i]);
        const auto hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        p.push_back(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}
} // namespace

MetafilePlotDC::MetafilePlotDC(const PlotRect& page) : m_page(page)
{
    Record(kSetMapMode, {8}); // anisotropic: the window below maps onto the bounding box
    Record(kSetWindowOrg, {0, 0});
    Record(kSetWindowExt, {U16(m_page.top - m_page.bottom), U16(m_page.right - m_page.left)});
    Record(kSetBkMode, {1}); // transparent text background
    SelectStockPen();
    SelectNullBrush();
    SetFont(kPlotFontFace, 32);
    SetTextColour(0);
    SetTextAlign(AlignLeft | AlignTop);
}

std::uint16_t MetafilePlotDC::DX(int x) const
{
    return U16(x - m_page.left);
}

std::uint16_t MetafilePlotDC::DY(int y) const
{
    return U16(m_page.top - y);
}

void MetafilePlotDC::Record(std::uint16_t function, const std::vector<std::uint16_t>& params)
{
    const auto size = static_cast<std::uint32_t>(3 + params.size());
    m_body.push_back(static_cast<std::uint16_t>(size & 0xFFFF));
    m_body.push_back(static_cast<std::uint16_t>(size >> 16));
    m_body.push_back(function);
    m_body.insert(m_body.end(), params.begin(), params.end());
    m_maxRecord = std::max(m_maxRecord, size);
}

void MetafilePlotDC::Replace(Slot slot, std::uint16_t createFunction,
                             const std::vector<std::uint16_t>& params)
{
    auto free = std::find(m_used.begin(), m_used.end(), false);
    const auto index = static_cast<int>(free - m_used.begin());
    if (free == m_used.end())
        m_used.push_back(true);
    else
        *free = true;
    Record(createFunction, params);
    Record(kSelectObject, {static_cast<std::uint16_t>(index)});
    if (const int old = m_current[slot]; old >= 0)
    {
        Record(kDeleteObject, {static_cast<std::uint16_t>(old)});
        m_used[static_cast<size_t>(old)] = false;
    }
    m_current[slot] = index;
}

void MetafilePlotDC::SelectPen(int colour, int style, int width)
{
    std::vector<std::uint16_t> p{static_cast<std::uint16_t>(std::clamp(style, 0, 4)),
                                 U16(width <= 1 ? 2 : 5 * width / 2), 0};
    PushColour(p, LineColour(colour));
    Replace(PenSlot, kCreatePen, p);
}

void MetafilePlotDC::SelectBrush(int colour)
{
    std::vector<std::uint16_t> p{0}; // solid
    PushColour(p, BrushColour(colour));
    p.push_back(0);
    Replace(BrushSlot, kCreateBrush, p);
}

void MetafilePlotDC::SelectNullBrush()
{
    std::vector<std::uint16_t> p{1, 0, 0, 0}; // hollow
    Replace(BrushSlot, kCreateBrush, p);
}

void MetafilePlotDC::SetTextColour(int colour)
{
    std::vector<std::uint16_t> p;
    PushColour(p, LineColour(colour));
    Record(kSetTextColor, p);
}

void MetafilePlotDC::SetFont(const std::string& face, int height)
{
    // Negative height: the character height, not the cell.
    std::vector<std::uint16_t> p{U16(-std::max(1, height)), 0, 0, 0, 400, 0, 0, 0, 0};
    std::string name = ToSingleByte(face).substr(0, 31);
    name.push_back('\0');
    PushBytes(p, name);
    Replace(FontSlot, kCreateFont, p);
}

void MetafilePlotDC::SetTextAlign(unsigned align)
{
    Record(kSetTextAlign, {static_cast<std::uint16_t>(align)});
}

void MetafilePlotDC::Line(int x1, int y1, int x2, int y2)
{
    Record(kMoveTo, {DY(y1), DX(x1)});
    Record(kLineTo, {DY(y2), DX(x2)});
}

void MetafilePlotDC::Polyline(const std::vector<PlotPoint>& points)
{
    // A record holds at most 32767 points; longer lines go in pieces that share ends.
    for (size_t start = 0; start + 1 < points.size(); start += 16000)
    {
        const size_t end = std::min(points.size(), start + 16001);
        std::vector<std::uint16_t> p{static_cast<std::uint16_t>(end - start)};
        for (size_t i = start; i < end; ++i)
        {
            p.push_back(DX(points[i].x));
            p.push_back(DY(points[i].y));
        }
        Record(kPolyline, p);
    }
}

void MetafilePlotDC::Rectangle(int left, int top, int right, int bottom)
{
    Record(kRectangle, {DY(bottom), DX(right), DY(top), DX(left)});
}

void MetafilePlotDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                         int yEnd)
{
    // With y down, counter-clockwise on the page is still counter-clockwise as drawn.
    Record(kArc,
           {DY(yEnd), DX(xEnd), DY(yStart), DX(xStart), DY(bottom), DX(right), DY(top), DX(left)});
}

void MetafilePlotDC::Text(int x, int y, const std::string& text)
{
    const std::string bytes = ToSingleByte(text);
    if (bytes.empty()) return;
    std::vector<std::uint16_t> p{static_cast<std::uint16_t>(std::min<size_t>(bytes.size(), 32000))};
    PushBytes(p, bytes.substr(0, 32000));
    p.push_back(DY(y));
    p.push_back(DX(x));
    Record(kTextOut, p);
}

void MetafilePlotDC::ClipTo(const PlotRect& r)
{
    if (m_clipped) Unclip();
    Record(kSaveDC, {});
    Record(kIntersectClipRect, {DY(r.bottom), DX(r.right), DY(r.top), DX(r.left)});
    m_clipped = true;
}

void MetafilePlotDC::Unclip()
{
    if (!m_clipped) return;
    Record(kRestoreDC, {static_cast<std::uint16_t>(-1)});
    // The restored state names the objects of the save, which may be gone: select ours.
    for (int index : m_current)
        if (index >= 0) Record(kSelectObject, {static_cast<std::uint16_t>(index)});
    m_clipped = false;
}

std::vector<std::uint8_t> MetafilePlotDC::Bytes() const
{
    std::vector<std::uint8_t> out;
    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    std::vector<std::uint16_t> ph{
        0xCDD7, 0x9AC6, 0, 0, 0, U16(m_page.right - m_page.left), U16(m_page.top - m_page.bottom),
        254,    0,      0};
    std::uint16_t sum = 0;
    for (auto w : ph)
        sum ^= w;
    ph.push_back(sum);
    for (auto w : ph)
        PutU16(out, w);

    const auto total = static_cast<std::uint32_t>(9 + m_body.size() + 3);
    PutU16(out, 1);      // in memory
    PutU16(out, 9);      // header words
    PutU16(out, 0x0300); // version
    PutU32(out, total);
    PutU16(out, static_cast<std::uint16_t>(std::max<size_t>(m_used.size(), 1)));
    PutU32(out, m_maxRecord);
    PutU16(out, 0);
    for (auto w : m_body)
        PutU16(out, w);
    PutU32(out, 3);
    PutU16(out, kEOF);
    return out;
}

bool MetafilePlotDC::Save(const std::string& path, std::string& error) const
{
    const std::vector<std::uint8_t> bytes = Bytes();
    return WritePictureFile(
        path,
        [&](std::ostream& out)
        {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            return static_cast<bool>(out);
        },
        error);
}

} // namespace Xeb::Plot

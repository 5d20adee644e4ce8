#pragma once
// The data of a chart: named curves of (x, y) points with a colour, the two axis
// descriptions, the style (border, legend, clipping, margin, title height) and the
// title. A chart fills it; the renderer draws it.

#include <string>
#include <vector>

namespace Xeb::Charts
{

struct CPoint
{
    double x = 0.0;
    double y = 0.0;
    bool operator==(const CPoint&) const = default;
};

// A colour as 0x00BBGGRR (red in the low byte).
using ColorRef = unsigned;
// The same colour as 0xRRGGBB.
constexpr unsigned RgbOf(ColorRef c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class CCurveData
{
public:
    void AddPoint(const CPoint& p) { m_points.push_back(p); }
    // label: the index of the name (only label 0, the legend name, is kept).
    void SetName(int label, const std::string& name)
    {
        if (label == 0) m_sName = name;
    }
    const std::string& Name() const { return m_sName; }
    const std::vector<CPoint>& Points() const { return m_points; }
    void SetColour(ColorRef c) { m_colour = c; }
    ColorRef Colour() const { return m_colour; }
    // The curve is drawn from the origin to its first point (the state before the first
    // point is known to be at rest there); the origin is no point of the curve.
    void SetFromOrigin(bool on) { m_bFromOrigin = on; }
    bool FromOrigin() const { return m_bFromOrigin; }

private:
    std::vector<CPoint> m_points;
    bool m_bFromOrigin = false;
    std::string m_sName;
    ColorRef m_colour = 0;
};

class CAxisData
{
public:
    void SetLabel(const std::string& label) { m_sLabel = label; }
    const std::string& Label() const { return m_sLabel; }
    // The unit text of the axis's values (the ruler names it).
    void SetUnit(const std::string& unit) { m_sUnit = unit; }
    const std::string& Unit() const { return m_sUnit; }
    // A line along the other axis at zero.
    void SetZero(bool on) { m_bZero = on; }
    bool Zero() const { return m_bZero; }
    // Grid lines at the major ticks; tick marks between them.
    void SetMajor(bool on) { m_bMajor = on; }
    bool Major() const { return m_bMajor; }
    void SetMinor(bool on) { m_bMinor = on; }
    bool Minor() const { return m_bMinor; }

private:
    std::string m_sLabel;
    std::string m_sUnit;
    bool m_bZero = true;
    bool m_bMajor = true;
    bool m_bMinor = false;
};

class CGraphStyle
{
public:
    void SetAbscissa(const CAxisData& a) { m_abscissa = a; }
    void SetOrdinate(const CAxisData& a) { m_ordinate = a; }
    const CAxisData& Abscissa() const { return m_abscissa; }
    const CAxisData& Ordinate() const { return m_ordinate; }
    void SetBorder(bool on) { m_bBorder = on; }
    bool Border() const { return m_bBorder; }
    void SetLegend(bool on) { m_bLegend = on; }
    bool Legend() const { return m_bLegend; }
    // The legend's width in millimetres.
    void SetLegendWidth(int mm) { m_nLegendWidth = mm; }
    int LegendWidth() const { return m_nLegendWidth; }
    // Curves are cut at the plot area.
    void SetClip(bool on) { m_bClip = on; }
    bool Clip() const { return m_bClip; }
    // Room around the data, as a fraction of its range (a quarter of it on each side).
    void SetMargin(double m) { m_dMargin = m; }
    double Margin() const { return m_dMargin; }
    // The title's character height in points.
    void SetTitlesHeight(int pt) { m_nTitlesHeight = pt; }
    int TitlesHeight() const { return m_nTitlesHeight; }

private:
    CAxisData m_abscissa;
    CAxisData m_ordinate;
    bool m_bBorder = true;
    bool m_bLegend = true;
    int m_nLegendWidth = 50;
    bool m_bClip = true;
    double m_dMargin = 0.0;
    int m_nTitlesHeight = 8;
};

class CGraphData
{
public:
    void SetTitle(const std::string& t) { m_sTitle = t; }
    const std::string& Title() const { return m_sTitle; }
    int NumCurve() const { return static_cast<int>(m_curves.size()); }
    // Removes count curves from first on (as many as there are).
    void DeleteCurve(int first, int count);
    // Stores a copy as curve c; the list grows to hold it.
    void SetCurve(int c, const CCurveData& curve);
    // Curve c; c must be below NumCurve().
    CCurveData& Curve(int c) { return m_curves.at(static_cast<size_t>(c)); }
    const CCurveData& Curve(int c) const { return m_curves.at(static_cast<size_t>(c)); }

private:
    std::string m_sTitle;
    std::vector<CCurveData> m_curves;
};

} // namespace Xeb::Charts

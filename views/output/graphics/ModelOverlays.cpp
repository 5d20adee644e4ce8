#include "views/output/graphics/ModelOverlays.h"

#include "model/Numbering.h"
#include "views/output/graphics/PlotText.h"
#include "views/output/report/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Xeb::Plot
{

using Vexal::DIM_FORCE;
using Vexal::DIM_FORCE_PER_LENGTH;
using Vexal::DIM_LENGTH;
using Vexal::DIM_MOMENT;
using Vexal::DIM_PRESSURE;
using Vexal::DIM_ROTATION;
using Vexal::DIM_ROTATIONAL_STIFFNESS;

using Vexal::Util::Fixed;

namespace
{
// Spring stiffnesses: four significant figures.
const Vexal::Util::CFormat kSpringFormat(4, 1e-6);

int NodeCount(const OverlayContext& c)
{
    return static_cast<int>(c.model.m_vNodes.size());
}

double LengthFactor(const OverlayContext& c)
{
    return c.units.Conversion(DIM_LENGTH);
}

// A stored level as a logical y.
int LevelY(const OverlayContext& c, double storedLevel)
{
    return c.frame.Y(static_cast<float>(storedLevel * LengthFactor(c)));
}

// Half the pile width at a node (0-based) as a logical x.
int HalfWidthX(const OverlayContext& c, int node)
{
    return ToLogical(c.model.GetWidthAtNode(node) * LengthFactor(c) * c.frame.xscale / 2.0);
}

bool IsSketch(const OverlayContext& c)
{
    return c.use == OverlayUse::Sketch;
}

int LabelFontHeight(const OverlayContext& c)
{
    return PlotFrame::FontHeightOf(static_cast<int>(1.25 * c.frame.fontSize));
}
} // namespace

template <class Record>
std::vector<float> LevelsOf(const OverlayContext& c, const std::vector<Record>& records)
{
    std::vector<float> levels;
    levels.reserve(records.size());
    for (const auto& r : records)
    {
        if (!c.model.IsInputByNode())
            levels.push_back(static_cast<float>(r.GetLevel() * LengthFactor(c)));
        else if (Vexal::Data::IsValidNumber(r.GetNode(), c.model.m_vNodes.size()))
            levels.push_back(NodeLevel(c, r.GetNode() - 1));
        else
            levels.push_back(std::numeric_limits<float>::quiet_NaN());
    }
    return levels;
}

std::vector<float> LoadLevels(const OverlayContext& c)
{
    return LevelsOf(c, c.model.m_vLoads);
}

std::vector<float> RestraintLevels(const OverlayContext& c)
{
    return LevelsOf(c, c.model.m_vRestraints);
}

float NodeLevel(const OverlayContext& c, int node)
{
    if (node < 0 || node >= NodeCount(c)) return 0.0f;
    return static_cast<float>(c.model.m_vNodes[static_cast<size_t>(node)].GetLevel() *
                              LengthFactor(c));
}

void DrawSoilLayers(PlotDC& dc, const OverlayContext& c)
{
    const auto& soils = c.model.m_vSoils;
    const int n = NodeCount(c);
    if (soils.empty() || n == 0) return;
    const PlotFrame& f = c.frame;
    // The level between node t-1 and node t (1-based); node 1's own level for t = 1.
    auto boundary = [&](int t) -> double
    {
        if (t == 1) return NodeLevel(c, 0);
        return (static_cast<double>(NodeLevel(c, t - 2)) + NodeLevel(c, t - 1)) / 2.0;
    };
    dc.SelectPen(0, PenDash, 2);
    const int px = dc.PixelWidth(), py = dc.PixelHeight();
    const int count = static_cast<int>(soils.size());
    // The sketch keeps to top nodes above the last node and draws no extra pixel.
    const bool sketch = IsSketch(c);
    const int last = sketch ? n - 1 : n;
    const int right = sketch ? f.X(f.xmax) : ToLogical(f.xmax * f.xscale + px);
    for (int k = 0; k < count; ++k)
    {
        const int t = soils[static_cast<size_t>(k)].m_nTopNode.Value();
        if (!(t == 1 || (t >= 2 && t <= last))) continue;
        const double top = boundary(t);
        double bottom = f.ymin;
        if (k + 1 < count)
        {
            const int u = soils[static_cast<size_t>(k) + 1].m_nTopNode.Value();
            // A next layer that starts at the first node leaves no room for this band.
            if (u == 1 || (u >= 2 && u <= last)) bottom = boundary(u);
        }
        dc.SelectBrush(k % 8 + 1);
        dc.Rectangle(f.X(f.xmin), f.Y(top), right, f.Y(bottom) - py);
    }
    dc.SelectNullBrush();
    if (f.grid) f.DrawGridlines(dc);
    dc.SetTextAlign(AlignRight | AlignTop);
    for (int k = 0; k < count; ++k)
    {
        const int t = soils[static_cast<size_t>(k)].m_nTopNode.Value();
        if (!(t == 1 || (t >= 2 && t < n))) continue;
        dc.Text(f.X(f.xmax) - 20, f.Y(boundary(t)) - 10, "[" + std::to_string(k + 1) + "]");
    }
    dc.SelectStockPen();
}

void DrawPile(PlotDC& dc, const OverlayContext& c)
{
    const int n = NodeCount(c);
    if (n == 0) return;
    dc.SelectPen(8, PenDashDot, 1);
    dc.SelectNullBrush();
    int b = n - 1;
    for (int j = 0; j < n; ++j)
        if (c.model.GetWidthAtNode(j) < 1e-4)
        {
            b = j;
            break;
        }
    if (IsSketch(c))
    {
        // A filled square at each node, a fifteenth of an inch across.
        const int half = std::max(1, static_cast<int>(std::lround(254.0 / 15.0 / 2.0)));
        dc.SelectBrush(8);
        for (int j = 0; j < n; ++j)
        {
            const int y = c.frame.Y(NodeLevel(c, j));
            dc.Rectangle(-half, y + half, half, y - half);
        }
        dc.SelectNullBrush();
    }
    for (int j = 0; j <= b; ++j)
    {
        const int w = HalfWidthX(c, j);
        const int y = c.frame.Y(NodeLevel(c, j));
        dc.Line(-w, y, w, y);
        if (j < b)
        {
            const int y1 = c.frame.Y(NodeLevel(c, j + 1));
            dc.Line(-w, y, -w, y1);
            dc.Line(w, y, w, y1);
        }
    }
    dc.SelectStockPen();
}

void DrawWaterLevel(PlotDC& dc, const OverlayContext& c)
{
    if (c.model.m_vWater.empty()) return;
    const PlotFrame& f = c.frame;
    dc.SelectPen(2, PenSolid, 1);
    const int y = LevelY(c, c.model.m_vWater.front().GetLevel());
    auto mark = [&](int x) { dc.Polyline({{x, y}, {x - 20, y + 20}, {x + 20, y + 20}, {x, y}}); };
    mark(ToLogical(0.5 * f.xmin * f.xscale));
    dc.Line(ToLogical(f.xmin * f.xscale), y, 0, y);
    mark(ToLogical(0.5 * f.xmax * f.xscale));
    dc.Line(0, y, ToLogical(f.xmax * f.xscale), y);
    dc.SelectStockPen();
}

void DrawLoads(PlotDC& dc, const OverlayContext& c)
{
    const PlotFrame& f = c.frame;
    const auto& u = c.units;
    const int fontHeight = LabelFontHeight(c);
    dc.SetFont(kPlotFontFace, fontHeight);
    dc.SelectPen(5, PenDashDot, 1);
    dc.SetTextColour(5);
    dc.SetTextAlign(AlignLeft | AlignTop);

    for (const auto& s : c.model.m_vSurcharges)
    {
        const int y = LevelY(c, s.GetLevel());
        const int left = f.X(f.xmin), right = f.X(f.xmax);
        const int w = right - left;
        int a = w / 11;
        while (a > 80)
            a /= 2;
        const bool down =
            static_cast<float>(s.GetPressure() * u.Conversion(DIM_PRESSURE) * f.yscale) > 0.0f;
        const int tail = down ? 80 : -80, head = down ? 20 : -20;
        auto arrow = [&](int x)
        {
            dc.Line(x, y + tail, x, y);
            dc.Line(x, y, x - 11, y + head);
            dc.Line(x, y, x + 11, y + head);
        };
        arrow(left);
        if (a > 0 && w / a > 1)
            for (int i = 1; i < w / a; ++i)
                arrow(left + i * a);
        arrow(right);
        const int decimals = IsSketch(c) && down ? 3 : 2;
        dc.Text(left, down ? y - 10 : y - 115,
                Fixed(s.GetPressure() * u.Conversion(DIM_PRESSURE), decimals) +
                    u.Label(DIM_PRESSURE, false, false));
    }

    const bool sketch = IsSketch(c);
    const std::vector<float> sketchLevels = sketch ? LoadLevels(c) : std::vector<float>{};
    for (size_t i = 0; i < c.model.m_vLoads.size(); ++i)
    {
        const auto& load = c.model.m_vLoads[i];
        const int node = load.GetNode();
        const bool atNode = Vexal::Data::IsValidNumber(node, c.model.m_vNodes.size());
        int y = 0;
        const int x0 = atNode ? HalfWidthX(c, node - 1) : 0;
        if (sketch)
        {
            if (std::isnan(sketchLevels[i])) continue;
            y = c.frame.Y(sketchLevels[i]);
        }
        else
            y = atNode ? c.frame.Y(NodeLevel(c, node - 1)) : LevelY(c, load.GetLevel());
        const double force = load.GetForce() * c.loadShare, moment = load.GetMoment() * c.loadShare;
        // The labels stand above the level (the ground and the layer lines run along it),
        // the force's right of its arrow, the moment's left of the pile; each wholly inside
        // the plot area (the drawing is clipped to it), moved in from an edge it would
        // pass, the moment's a line higher where the two would meet (below the level when
        // there is no room above).
        const PlotRect& area = c.frame.plotRect;
        const int above = std::min(y + 15, area.top - fontHeight);
        int forceLeft = area.right;
        if (std::fabs(force) > 0.0)
        {
            dc.Line(x0, y, x0 + 80, y);
            dc.Line(x0, y, x0 + 17, y + 10);
            dc.Line(x0, y, x0 + 17, y - 10);
            const std::string text =
                Fixed(force * u.Conversion(DIM_FORCE), 2) + " " + u.Label(DIM_FORCE);
            const int width = GenerousTextWidth(text.size(), fontHeight);
            forceLeft = std::max(area.left, std::min(x0 + 90, area.right - width));
            dc.SetTextAlign(AlignLeft | AlignBottom);
            dc.Text(forceLeft, above, text);
        }
        if (std::fabs(moment) > 0.0)
        {
            dc.Arc(-35, y + 35, 35, y - 35, 0, y - 35, 0, y + 35);
            dc.Line(0, y - 35, 20, y - 35);
            dc.Line(0, y - 35, 10, y - 18);
            const std::string text =
                Fixed(moment * u.Conversion(DIM_MOMENT), 2) + u.Label(DIM_MOMENT);
            const int width = GenerousTextWidth(text.size(), fontHeight);
            const int right = std::min(area.right, std::max(-40, area.left + width));
            int at = above;
            unsigned vertical = AlignBottom;
            if (right > forceLeft)
            {
                at = above + fontHeight;
                if (at + fontHeight > area.top)
                {
                    at = std::max(y - 40, area.bottom + fontHeight);
                    vertical = AlignTop;
                }
            }
            dc.SetTextAlign(AlignRight | vertical);
            dc.Text(right, at, text);
        }
    }
    dc.SetTextColour(0);
    dc.SelectStockPen();
}

void DrawRestraints(PlotDC& dc, const OverlayContext& c)
{
    const auto& u = c.units;
    dc.SetFont(kPlotFontFace, LabelFontHeight(c));
    dc.SelectPen(1, PenDashDot, 2);
    dc.SetTextColour(1);
    dc.SetTextAlign(AlignLeft | AlignBottom);
    const bool sketch = IsSketch(c);
    const std::vector<float> sketchLevels = sketch ? RestraintLevels(c) : std::vector<float>{};
    for (size_t i = 0; i < c.model.m_vRestraints.size(); ++i)
    {
        const auto& r = c.model.m_vRestraints[i];
        int y = 0;
        if (sketch)
        {
            if (std::isnan(sketchLevels[i])) continue;
            y = c.frame.Y(sketchLevels[i]);
        }
        else
        {
            const int node = r.GetNode();
            if (!Vexal::Data::IsValidNumber(node, c.model.m_vNodes.size())) continue;
            y = c.frame.Y(NodeLevel(c, node - 1));
        }
        if (static_cast<float>(r.GetLateralStiffness()) > 0.0f)
        {
            dc.Line(125, y, 0, y);
            dc.Line(0, y, 20, y + 12);
            dc.Line(0, y, 20, y - 12);
            const double k = r.GetLateralStiffness() * u.Conversion(DIM_FORCE_PER_LENGTH);
            std::string value = sketch ? Fixed(k, 2) : Zarn::StringFrom(k, kSpringFormat);
            if (sketch && value.size() < 7) value.insert(0, 7 - value.size(), ' ');
            dc.Text(125, y, value + " " + u.Label(DIM_FORCE_PER_LENGTH));
        }
        if (static_cast<float>(r.GetRotationalStiffness()) > 0.0f)
        {
            dc.Arc(-50, y + 50, 50, y - 50, 0, y - 50, 0, y + 50);
            dc.Line(0, y - 50, 24, y - 50);
            dc.Line(0, y - 50, 12, y - 30);
            // Below the arc where a load's labels stand at the same level, else above.
            // The sketch always writes it below.
            bool atLoad = sketch;
            for (const auto& load : c.model.m_vLoads)
                if (load.GetLevel() == r.GetLevel()) atLoad = true;
            dc.Text(50, atLoad ? y - 50 : y + 50,
                    Zarn::StringFrom(r.GetRotationalStiffness() *
                                         u.Conversion(DIM_ROTATIONAL_STIFFNESS),
                                     kSpringFormat) +
                        " " + u.Label(DIM_ROTATIONAL_STIFFNESS));
        }
    }
    dc.SetTextColour(0);
    dc.SelectStockPen();
}

} // namespace Xeb::Plot

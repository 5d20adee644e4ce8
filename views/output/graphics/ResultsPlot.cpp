#include "views/output/graphics/ResultsPlot.h"

#include "views/output/graphics/PlotText.h"

#include "views/output/graphics/ModelOverlays.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace Xeb::Plot
{

using Vexal::Data::CUnit;
using Vexal::Data::XebData;

namespace
{
constexpr float kSeed = 9.99e10f;

struct QuantityInfo
{
    Vexal::Dimension dimension;
    int colour;
    const char* axisName;
    const char* scaleName;
};
// Pressure, displacement, bending, shear, rotation. Each quantity's axis title, curve
// factor and scale field take their unit from its one dimension. Rotations are held in
// radians: their factor and label are the rotation unit's.
constexpr QuantityInfo kInfo[QCount] = {
    {Vexal::DIM_PRESSURE, 4, "Pressure", "Pressure"},
    {Vexal::DIM_DISPLACEMENT, 1, "Displacement", "Displacement"},
    {Vexal::DIM_MOMENT, 3, "Bending", "Bending Moment"},
    {Vexal::DIM_FORCE, 5, "Shear", "Shear force"},
    {Vexal::DIM_ROTATION, 6, "Rotation", "Rotation"},
};

int Count(size_t n)
{
    return static_cast<int>(std::min<size_t>(n, 1u << 30));
}

// Node results of an increment that line up with nodes (a corrupt file may hold more).
int UsableNodeResults(const XebData& model, int increment)
{
    if (increment < 0 || increment >= Count(model.m_vResults.size())) return 0;
    return std::min(Count(model.m_vResults[static_cast<size_t>(increment)].m_vNodeResults.size()),
                    Count(model.m_vNodes.size()));
}

bool Stepped(const Vexal::Data::RuzXebNodeResult& r)
{
    return std::fabs(r.m_dShearAbove - r.m_dShearBelow) > 0.01 || std::fabs(r.m_dMomentStep) > 0.01;
}
} // namespace

int ResultsPlot::LeadingIncrements(const XebData& model)
{
    int k = 0;
    while (k < Count(model.m_vResults.size()) &&
           !model.m_vResults[static_cast<size_t>(k)].m_vNodeResults.empty())
        ++k;
    return k;
}

int ResultsPlot::EnvelopeIncrement(const XebData& model)
{
    return std::max(LeadingIncrements(model) - 1, 0);
}

void ResultsPlot::ComputeEnvelopes(const XebData& model)
{
    const size_t n = model.m_vNodes.size();
    for (int l = 0; l < ListCount; ++l)
    {
        auto& list = lists[static_cast<size_t>(l)];
        list.resize(n);
        std::fill(list.begin(), list.end(), l % 2 == 0 ? kSeed : -kSeed);
    }
    m_nEnvelopeNodes = 0;
    if (!ShowsResults(model)) return;

    const int k = EnvelopeIncrement(model);
    const int count = UsableNodeResults(model, k);
    for (int j = 0; j < count; ++j)
    {
        const auto at = static_cast<size_t>(j);
        lists[DispMin][at] = std::min(lists[DispMin][at], float(model.GetMinDeflection(j, k)));
        lists[DispMax][at] = std::max(lists[DispMax][at], float(model.GetMaxDeflection(j, k)));
        lists[BendMin][at] = std::min(lists[BendMin][at], float(model.GetMinMoment(j, k)));
        lists[BendMax][at] = std::max(lists[BendMax][at], float(model.GetMaxMoment(j, k)));
        lists[ShearMin][at] = std::min(lists[ShearMin][at], float(model.GetMinShear(j, k)));
        lists[ShearMax][at] = std::max(lists[ShearMax][at], float(model.GetMaxShear(j, k)));
        lists[RotMin][at] = std::min(lists[RotMin][at], float(model.GetMinRotation(j, k)));
        lists[RotMax][at] = std::max(lists[RotMax][at], float(model.GetMaxRotation(j, k)));
    }
    m_nEnvelopeNodes = count;

    bool anyNodeResult = false;
    float pressure = 0.0f;
    for (const auto& r : model.m_vResults)
        for (const auto& nr : r.m_vNodeResults)
        {
            anyNodeResult = true;
            pressure = std::max(pressure, std::fabs(float(nr.m_dSoilPressure)));
        }
    if (anyNodeResult) maxima[QPressure] = std::max(maxima[QPressure], pressure);
    if (count == 0) return; // only entries that were filled count, never the seeds
    auto largest = [&](EnvelopeList a, EnvelopeList b)
    {
        float m = 0.0f;
        for (int j = 0; j < count; ++j)
            m = std::max({m, std::fabs(lists[a][static_cast<size_t>(j)]),
                          std::fabs(lists[b][static_cast<size_t>(j)])});
        return m;
    };
    maxima[QDisplacement] = std::max(maxima[QDisplacement], largest(DispMin, DispMax));
    maxima[QBending] = std::max(maxima[QBending], largest(BendMin, BendMax));
    maxima[QShear] = std::max(maxima[QShear], largest(ShearMin, ShearMax));
    maxima[QRotation] = std::max(maxima[QRotation], largest(RotMin, RotMax));
}

void ResultsPlot::SetExtents(const XebData& model, const CUnit& units, PlotFrame& frame)
{
    ComputeEnvelopes(model);
    SetWindow(model, units, frame);
}

void ResultsPlot::SetWindow(const XebData& model, const CUnit& units, PlotFrame& frame)
{
    double ymin = 0.0, top = 15.0;
    if (!model.m_vNodes.empty())
    {
        ymin = model.m_vNodes.back().GetLevel();
        top = model.m_vNodes.front().GetLevel();
    }
    if (!std::isfinite(ymin) || !std::isfinite(top)) ymin = 0.0, top = 15.0;
    // One node (or a pile of no length) gets the window of an empty model at its level.
    if (!(top > ymin)) ymin = top - 15.0;
    const double ymax = top + static_cast<double>(0.1f) * (top - ymin);
    const double half = 0.7 * (ymax - ymin);
    const double lf = units.Conversion(Vexal::DIM_LENGTH);
    frame.xmin = -half * lf;
    frame.xmax = half * lf;
    frame.ymin = ymin * lf;
    frame.ymax = ymax * lf;
    frame.yTitle = "Level " + units.Label(Vexal::DIM_LENGTH, true, false);
    frame.rulerUnit = units.Label(Vexal::DIM_LENGTH, false, false);
    frame.ApplyZoom();
}

std::string ResultsPlot::ScaleFieldLabel(Quantity q, const CUnit& units)
{
    return std::string(kInfo[q].scaleName) + " " + units.Label(kInfo[q].dimension, true, false);
}

std::array<double, QCount> ResultsPlot::ShownMaxima(const CUnit& units) const
{
    std::array<double, QCount> shown{};
    for (int q = 0; q < QCount; ++q)
        shown[static_cast<size_t>(q)] = static_cast<double>(maxima[static_cast<size_t>(q)]) *
                                        units.Conversion(kInfo[q].dimension);
    return shown;
}

void ResultsPlot::SetShownMaxima(const std::array<double, QCount>& shown, const CUnit& units)
{
    for (int q = 0; q < QCount; ++q)
        maxima[static_cast<size_t>(q)] = static_cast<float>(shown[static_cast<size_t>(q)] /
                                                            units.Conversion(kInfo[q].dimension));
}

float ResultsPlot::NiceAxisScale(float m, float xmax)
{
    const float fallback = std::isfinite(xmax) && xmax > 0.0f ? 1.0f / xmax : 1.0f;
    if (!(std::isfinite(m) && m > 0.0f && std::isfinite(xmax) && xmax > 0.0f)) return fallback;
    const float r = m / xmax;
    if (!(std::isfinite(r) && r > 0.0f)) return fallback;
    const float e = std::trunc(std::log10(r));
    const float p = std::pow(10.0f, e);
    const float q = r / p;
    const float n = q > 5.0f ? 10.0f : q > 2.5f ? 5.0f : q > 2.0f ? 2.5f : q > 1.25f ? 2.0f : 1.25f;
    const float f = 1.0f / (p * n);
    return std::isfinite(f) && f > 0.0f ? f : fallback;
}

void ResultsPlot::SetUpResultAxes(const CUnit& units, PlotFrame& frame)
{
    for (int s = 1; s < PlotFrame::kSlots; ++s)
        frame.slots[static_cast<size_t>(s)].inUse = false;
    const bool shown[QCount] = {showPressure, showDisplacements, showBending, showShear,
                                showRotations};
    int slot = 0;
    for (int q = 0; q < QCount; ++q)
    {
        if (!shown[q]) continue;
        const float m = static_cast<float>(maxima[static_cast<size_t>(q)] *
                                           units.Conversion(kInfo[q].dimension));
        // The scales of the full extents, so that zooming magnifies the curves.
        const double halfWidth = frame.IsZoomed() ? frame.full.xmax : frame.xmax;
        const float f = NiceAxisScale(m, static_cast<float>(halfWidth));
        axisFactors[static_cast<size_t>(q)] = f;
        AxisSlot& s = frame.slots[static_cast<size_t>(slot++)];
        s.inUse = true;
        s.title =
            std::string(kInfo[q].axisName) + " " + units.Label(kInfo[q].dimension, true, false);
        s.valuePerWorldUnit = 1.0 / f;
        s.colour = kInfo[q].colour;
    }
}

void ResultsPlot::DrawCurves(PlotDC& dc, const XebData& model, const CUnit& units,
                             const PlotFrame& frame) const
{
    const OverlayContext c{model, units, frame};
    const int nodes = Count(model.m_vNodes.size());
    const auto& results = model.m_vResults;
    const bool single =
        ShowsResults(model) && !envelope && UsableNodeResults(model, currentIncrement) > 0;
    const int singleCount = single ? UsableNodeResults(model, currentIncrement) : 0;
    const bool enveloped = envelope && m_nEnvelopeNodes > 0;
    const auto* nr =
        single ? &results[static_cast<size_t>(currentIncrement)].m_vNodeResults : nullptr;

    auto x = [&](double v, Quantity q)
    {
        const float display = static_cast<float>(v * units.Conversion(kInfo[q].dimension));
        return ToLogical(static_cast<double>(display * axisFactors[static_cast<size_t>(q)]) *
                         frame.xscale);
    };
    auto y = [&](int node) { return frame.Y(NodeLevel(c, node)); };
    auto curve = [&](int colour, const std::vector<PlotPoint>& pts)
    {
        if (pts.empty()) return;
        dc.SelectPen(colour, PenSolid, 2);
        dc.Polyline(pts);
        dc.SelectStockPen();
    };
    auto listCurve = [&](int colour, EnvelopeList l, Quantity q)
    {
        std::vector<PlotPoint> pts;
        for (int j = 0; j < m_nEnvelopeNodes; ++j)
            pts.push_back({x(lists[l][static_cast<size_t>(j)], q), y(j)});
        curve(colour, pts);
    };
    auto valueCurve = [&](int colour, Quantity q, auto get)
    {
        std::vector<PlotPoint> pts;
        for (int j = 0; j < singleCount; ++j)
            pts.push_back({x(get((*nr)[static_cast<size_t>(j)]), q), y(j)});
        curve(colour, pts);
    };

    if (showDisplacements)
    {
        const int incs = std::max(1, model.m_General.m_nIncrements.Value());
        const double share = double(currentIncrement + 1) / incs;
        std::vector<PlotPoint> pts;
        for (int j = 0; j < nodes; ++j)
            pts.push_back({x(model.GetSoilDisplacementAtNode(j) * share, QDisplacement), y(j)});
        curve(7, pts);
        if (single)
            valueCurve(1, QDisplacement, [](const auto& r) { return r.m_dDeflection.Value(); });
        if (enveloped)
        {
            listCurve(1, DispMin, QDisplacement);
            listCurve(1, DispMax, QDisplacement);
        }
    }
    if (showRotations)
    {
        if (single) valueCurve(6, QRotation, [](const auto& r) { return r.m_dRotation.Value(); });
        if (enveloped)
        {
            listCurve(6, RotMin, QRotation);
            listCurve(6, RotMax, QRotation);
        }
    }
    if (showPressure && single)
    {
        valueCurve(4, QPressure, [](const auto& r) { return r.m_dSoilPressure.Value(); });
        for (double sign : {-1.0, 1.0})
        {
            std::vector<PlotPoint> pts;
            for (const auto& w : model.m_vWater)
                pts.push_back({x(sign * w.GetPressure(), QPressure),
                               frame.Y(static_cast<float>(w.GetLevel() *
                                                          units.Conversion(Vexal::DIM_LENGTH)))});
            curve(2, pts);
        }
    }
    if (showBending)
    {
        if (single)
        {
            std::vector<PlotPoint> pts;
            for (int j = 0; j < singleCount; ++j)
            {
                const auto& r = (*nr)[static_cast<size_t>(j)];
                pts.push_back({x(r.m_dMoment, QBending), y(j)});
                if (Stepped(r)) pts.push_back({x(r.m_dMoment - r.m_dMomentStep, QBending), y(j)});
            }
            curve(3, pts);
        }
        if (enveloped)
        {
            listCurve(3, BendMin, QBending);
            listCurve(3, BendMax, QBending);
        }
    }
    if (showShear)
    {
        if (single)
        {
            std::vector<PlotPoint> pts;
            for (int j = 0; j < singleCount; ++j)
            {
                const auto& r = (*nr)[static_cast<size_t>(j)];
                pts.push_back({x(r.m_dShearAbove, QShear), y(j)});
                if (Stepped(r)) pts.push_back({x(r.m_dShearBelow, QShear), y(j)});
            }
            curve(5, pts);
        }
        if (enveloped)
        {
            listCurve(5, ShearMin, QShear);
            listCurve(5, ShearMax, QShear);
        }
    }
}

std::string ResultsPlot::TitleText(const XebData& model) const
{
    if (model.m_vResults.empty()) return kNoResultsTitle;
    if (envelope) return kEnvelopeTitle;
    return "Output for load increment " + std::to_string(currentIncrement + 1);
}

void ResultsPlot::DrawTitle(PlotDC& dc, const XebData& model, const PlotFrame& frame)
{
    const int fh = PlotFrame::FontHeightOf(static_cast<int>(1.25 * frame.fontSize));
    dc.SetFont(kPlotFontFace, fh);
    dc.SetTextColour(0);
    dc.SetTextAlign(AlignCentre | AlignTop);
    m_sPlotTitle = TitleText(model);
    // Centred under the plot area (x = 0 until the user zooms to one side).
    const int centre = (frame.plotRect.left + frame.plotRect.right) / 2;
    dc.Text(frame.IsZoomed() ? centre : 0, frame.Y(frame.ymin) - 7 * fh, m_sPlotTitle);
}

std::vector<ResultsPlot::LegendEntry> ResultsPlot::LegendEntries(const XebData& model) const
{
    std::vector<LegendEntry> e;
    if (showDisplacements)
    {
        e.push_back({7, "Soil Displacements"});
        e.push_back({1, "Calc Displacements"});
    }
    if (showRotations) e.push_back({6, "Rotations"});
    if (showPressure)
    {
        e.push_back({4, "Pressure"});
        e.push_back({2, model.m_vWater.size() < 2 ? "Water Table" : "Water Pressure"});
    }
    else if (!model.m_vWater.empty())
        e.push_back({2, "Water Table"}); // the groundwater line is drawn whatever is shown
    if (showBending) e.push_back({3, "Bending Moment"});
    if (showShear) e.push_back({5, "Shear Force"});
    return e;
}

namespace
{
constexpr int kLegendStep = 50;     // between entries, logical
constexpr int kLegendLine = 105;    // the length of an entry's line
constexpr int kLegendTextGap = 115; // from the line's start to its text
} // namespace

bool ResultsPlot::LegendSize(const XebData& model, const PlotFrame& frame, int& width,
                             int& height) const
{
    const auto entries = LegendEntries(model);
    if (entries.empty()) return false;
    const int fh = PlotFrame::FontHeightOf(static_cast<int>(1.25 * frame.fontSize));
    size_t longest = 0;
    for (const auto& en : entries)
        longest = std::max(longest, std::string(en.text).size());
    // A generous width for the face's widest letters; a descent below the first entry
    // and a cap height above the last.
    const int pad = fh / 4;
    width = kLegendTextGap + GenerousTextWidth(longest, fh) + 2 * pad;
    height = kLegendStep * static_cast<int>(entries.size() - 1) + fh + fh / 3 + 2 * pad;
    return true;
}

PlotRect ResultsPlot::LegendBox(const XebData& model, const PlotFrame& frame) const
{
    int width = 0, height = 0;
    if (!LegendSize(model, frame, width, height)) return {};
    const int fh = PlotFrame::FontHeightOf(static_cast<int>(1.25 * frame.fontSize));
    const int pad = fh / 4;
    const int left = ToLogical(frame.xmin * frame.xscale + 20) - pad;
    const int bottom = ToLogical(frame.ymin * frame.yscale + 20) - fh / 3 - pad;
    return {left, bottom + height, left + width, bottom};
}

double ResultsPlot::ScaleToShow(const XebData& model, const PlotFrame& frame, double width,
                                double height, double k) const
{
    int legendWidth = 0, legendHeight = 0;
    const double w = frame.xmax - frame.xmin, h = frame.ymax - frame.ymin;
    if (!(k > 0.0) || !LegendSize(model, frame, legendWidth, legendHeight) || !(w > 0.0) ||
        !(h > 0.0))
        return k;
    // The least scale of the world window at which the legend, 20 logical units in from
    // the plot's lower left corner, stays inside the plot, and the page that then takes.
    constexpr double kInset = 20.0;
    const double least = std::max((legendWidth + 2 * kInset) / w, (legendHeight + 2 * kInset) / h);
    const double fh = frame.FontHeight();
    const double pageWidth = least * w + (frame.leftMargin + frame.rightMargin) * fh;
    const double pageHeight = least * h + (frame.topMargin + frame.bottomMargin) * fh;
    constexpr double kLeastShare = 0.5; // of k: smaller still, the text would not be read
    return std::max(kLeastShare * k, std::min({k, width / pageWidth, height / pageHeight}));
}

void ResultsPlot::DrawLegend(PlotDC& dc, const XebData& model, const PlotFrame& frame) const
{
    dc.SetTextAlign(AlignLeft | AlignBaseline);
    const int x0 = ToLogical(frame.xmin * frame.xscale + 20);
    int y = ToLogical(frame.ymin * frame.yscale + 20);
    for (const auto& en : LegendEntries(model))
    {
        dc.SelectPen(en.colour, PenSolid, 2);
        dc.Line(x0, y, x0 + kLegendLine, y);
        dc.SetTextColour(en.colour);
        dc.Text(x0 + kLegendTextGap, y, en.text);
        y += kLegendStep;
    }
    dc.SelectStockPen();
    dc.SetTextColour(0);
}

void ResultsPlot::DrawPlot(PlotDC& dc, const XebData& model, const CUnit& units, PlotFrame& frame)
{
    SetUpResultAxes(units, frame);
    frame.DrawAxes(dc);
    dc.SelectNullBrush();
    dc.ClipTo(frame.plotRect);
    // The grid lines stop short of the legend.
    frame.gridGap = LegendBox(model, frame);
    const OverlayContext c{model, units, frame, OverlayUse::ResultsPlot, LoadShare(model)};
    DrawSoilLayers(dc, c);
    DrawPile(dc, c);
    DrawWaterLevel(dc, c);
    if (!envelope)
    {
        DrawLoads(dc, c);
        DrawRestraints(dc, c);
    }
    DrawCurves(dc, model, units, frame);
    dc.Unclip();
    dc.SetTextColour(0);
    DrawTitle(dc, model, frame);
    DrawLegend(dc, model, frame);
    if (frame.ruler) frame.DrawRuler(dc);
}

void ResultsPlot::Render(PlotDC& dc, const XebData& model, const CUnit& units, PlotFrame& frame,
                         int pageWidth, int pageHeight)
{
    SetExtents(model, units, frame);
    frame.Layout(pageWidth, pageHeight);
    DrawPlot(dc, model, units, frame);
}

bool& ResultsPlot::Flag(Switch s)
{
    switch (s)
    {
    case Switch::Displacements:
        return showDisplacements;
    case Switch::Pressure:
        return showPressure;
    case Switch::Bending:
        return showBending;
    case Switch::Shear:
        return showShear;
    case Switch::Rotations:
        return showRotations;
    case Switch::Envelope:
        break;
    }
    return envelope;
}

bool ResultsPlot::IsOn(Switch s) const
{
    return const_cast<ResultsPlot*>(this)->Flag(s);
}

double ResultsPlot::LoadShare(const XebData& model) const
{
    // A model without results (or whose results are not shown) shows its loads whole.
    if (!ShowsResults(model)) return 1.0;
    // Increments of soil displacement alone take the whole loads at the first; each point
    // of a pushover is the last increment of its trial, which carries the whole loads.
    if (model.m_General.GetIncrementType() == Vexal::Data::IncrementType::DisplacementOnly ||
        model.m_General.GetAnalysisType() != Vexal::Data::AnalysisType::Standard)
        return 1.0;
    const int incs = std::max(1, model.m_General.m_nIncrements.Value());
    return std::clamp(double(currentIncrement + 1) / incs, 0.0, 1.0);
}

int ResultsPlot::ShownCount() const
{
    return int(showDisplacements) + int(showPressure) + int(showBending) + int(showShear) +
           int(showRotations);
}

bool ResultsPlot::Toggle(Switch s, const XebData& model)
{
    bool& flag = Flag(s);
    flag = !flag;
    if (s == Switch::Envelope && envelope)
    {
        showDisplacements = showBending = showShear = showRotations = true;
        showPressure = false;
        currentIncrement = EnvelopeIncrement(model);
    }
    return ShownCount() > 4;
}

bool ResultsPlot::CanPrevious() const
{
    return currentIncrement >= 1 && !envelope;
}

bool ResultsPlot::CanNext(const XebData& model) const
{
    return ShowsResults(model) && currentIncrement < Count(model.m_vResults.size()) - 1 &&
           !envelope;
}

void ResultsPlot::Previous()
{
    if (currentIncrement > 0) --currentIncrement;
}

void ResultsPlot::Next()
{
    ++currentIncrement;
}

void ResultsPlot::SetShown(bool displacements, bool rotations, bool pressure, bool bending,
                           bool shear)
{
    showDisplacements = displacements;
    showRotations = rotations;
    showPressure = pressure;
    showBending = bending;
    showShear = shear;
}

namespace
{
// The choices with their names, in the order they are written.
template <class Plot, class Frame, class F> void EachChoice(Plot& plot, Frame& frame, F f)
{
    f("displacements", plot.showDisplacements);
    f("pressure", plot.showPressure);
    f("bending", plot.showBending);
    f("shear", plot.showShear);
    f("rotations", plot.showRotations);
    f("envelope", plot.envelope);
    f("grid", frame.grid);
}
} // namespace

std::string ResultsPlot::ChoicesText(const PlotFrame& frame) const
{
    std::string text;
    EachChoice(*this, frame,
               [&text](const char* name, const bool& on)
               {
                   if (!text.empty()) text += ' ';
                   text += std::string(name) + (on ? "=1" : "=0");
               });
    return text;
}

void ResultsPlot::ApplyChoices(const std::string& text, const XebData& model, PlotFrame& frame)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        const auto eq = word.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = word.substr(0, eq), value = word.substr(eq + 1);
        if (value != "0" && value != "1") continue;
        EachChoice(*this, frame,
                   [&](const char* n, bool& on)
                   {
                       if (name == n) on = value == "1";
                   });
    }
    if (envelope) currentIncrement = EnvelopeIncrement(model);
}

std::string PicturePathForType(const std::string& path, const std::string& extension)
{
    if (path.empty() || IsPicturePath(path)) return path;
    std::filesystem::path p(path);
    p += extension;
    return p.string();
}

bool IsPicturePath(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    for (auto& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return !path.empty() && (ext == ".wmf" || ext == ".svg" || ext == ".png");
}

} // namespace Xeb::Plot

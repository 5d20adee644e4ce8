#pragma once
// The rules of the results plot: the results along the pile for one load increment or
// as envelopes over the increments, each quantity with its own horizontal scale, over
// the model overlays; with its title, legend, display switches and increment stepping.
// Results are read from the model; nothing here runs an analysis.

#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/PlotFrame.h"

#include <array>
#include <string>
#include <vector>

namespace Xeb::Plot
{

// The five result quantities in the order of their maxima, axis factors and slots.
enum Quantity
{
    QPressure,
    QDisplacement,
    QBending,
    QShear,
    QRotation,
    QCount
};

enum class Switch
{
    Displacements,
    Pressure,
    Bending,
    Shear,
    Envelope,
    Rotations,
};

inline constexpr const char* kFourTitlesWarning =
    "Maximum of four X-axis titles are printed on the plot.";
inline constexpr const char* kEnvelopeTitle = "Results envelope";
inline constexpr const char* kNoResultsTitle = "No results: the model has not been analysed";

class ResultsPlot
{
public:
    // Display switches.
    bool showDisplacements = false;
    bool showPressure = true;
    bool showBending = false;
    bool showShear = false;
    bool envelope = false;
    bool showRotations = false;
    int currentIncrement = 0; // 0-based
    // Largest absolute values in stored units; they only grow while the plot lives
    // (and change otherwise only when the user sets them).
    std::array<float, QCount> maxima{-1e12f, -1e12f, -1e12f, -1e12f, -1e12f};
    // World x units per display unit of each quantity, from the last axis set-up.
    std::array<float, QCount> axisFactors{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

    // Envelope lists, one entry per node, stored units.
    enum EnvelopeList
    {
        DispMin,
        DispMax,
        RotMin,
        RotMax,
        BendMin,
        BendMax,
        ShearMin,
        ShearMax,
        ListCount
    };
    std::array<std::vector<float>, ListCount> lists;

    // The number of leading increment results that hold node results.
    static int LeadingIncrements(const Vexal::Data::XebData& model);
    // The envelope increment: the last of the leading run (0 when there is none).
    static int EnvelopeIncrement(const Vexal::Data::XebData& model);

    void ComputeEnvelopes(const Vexal::Data::XebData& model);
    // Envelopes, then the world window from the node levels (display length units).
    void SetExtents(const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                    PlotFrame& frame);
    // The world window alone (no envelopes).
    static void SetWindow(const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                          PlotFrame& frame);
    // Slots for the quantities shown, with their titles and scales.
    void SetUpResultAxes(const Vexal::Data::CUnit& units, PlotFrame& frame);
    // The fields of the "Maximum plot values" dialog: each quantity's name with its unit
    // ("Bending Moment [kNm]") and its maximum in that unit; SetShownMaxima takes values
    // in those units back into the stored maxima.
    static std::string ScaleFieldLabel(Quantity q, const Vexal::Data::CUnit& units);
    std::array<double, QCount> ShownMaxima(const Vexal::Data::CUnit& units) const;
    void SetShownMaxima(const std::array<double, QCount>& shown, const Vexal::Data::CUnit& units);
    // World x units per display unit that keeps a maximum m inside a half width xmax.
    // A maximum that is not positive and finite gives 1 / xmax (or 1).
    static float NiceAxisScale(float m, float xmax);

    // Axes, overlays, curves, title and legend, for a frame already laid out.
    void DrawPlot(PlotDC& dc, const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                  PlotFrame& frame);
    // The whole picture on a page of the given logical size: extents, layout, drawing.
    void Render(PlotDC& dc, const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                PlotFrame& frame, int pageWidth, int pageHeight);

    // The scale (device units per logical unit) to draw at on a window of the given size in
    // device units, at most k: below k where the plot laid out at k would be too small to
    // hold its legend (the margins keep their size in font heights while the plot shrinks),
    // the whole page then drawn smaller, down to half of k. After SetWindow.
    double ScaleToShow(const Vexal::Data::XebData& model, const PlotFrame& frame, double width,
                       double height, double k) const;

    const std::string& PlotTitle() const { return m_sPlotTitle; }
    // "Output for load increment k", "Results envelope", or kNoResultsTitle for a model
    // without results.
    std::string TitleText(const Vexal::Data::XebData& model) const;
    // The share of the applied loads that the shown increment carries, as the analysis
    // applies them: (k + 1) / increments, the whole loads from the first increment when
    // only the soil displacements are incremented, at every point of a pushover (each the
    // last increment of its trial) and without results.
    // The load labels show the loads times this share.
    double LoadShare(const Vexal::Data::XebData& model) const;

    // ---- commands ----------------------------------------------------------------------
    // Inverts a switch (envelope mode also sets its quantities); true when more than
    // four quantities are then shown (the caller warns with kFourTitlesWarning).
    bool Toggle(Switch s, const Vexal::Data::XebData& model);
    bool IsOn(Switch s) const;
    int ShownCount() const;
    bool CanPrevious() const;
    bool CanNext(const Vexal::Data::XebData& model) const;
    void Previous();
    void Next();
    // The switches of a picture export: displacements, rotations, pressure, bending, shear.
    void SetShown(bool displacements, bool rotations, bool pressure, bool bending, bool shear);

    // The user's choices (the switches and the frame's grid) as text for the settings,
    // "displacements=0 pressure=1 ... grid=0", and back: words that are not a known
    // choice with 0 or 1 are ignored, so empty or foreign text changes nothing. Envelope
    // mode taken back starts at the envelope increment.
    std::string ChoicesText(const PlotFrame& frame) const;
    void ApplyChoices(const std::string& text, const Vexal::Data::XebData& model, PlotFrame& frame);

private:
    bool& Flag(Switch s);
    // The model has results the plot shows: every result it holds was made by an
    // analysis of the model as it stands (a file's results that are not whole, or belong to
    // a model read only in part, were set aside as it opened).
    static bool ShowsResults(const Vexal::Data::XebData& model)
    {
        return !model.m_vResults.empty();
    }
    void DrawCurves(PlotDC& dc, const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                    const PlotFrame& frame) const;
    // The box the legend takes, logical (empty without entries), and its width and height.
    PlotRect LegendBox(const Vexal::Data::XebData& model, const PlotFrame& frame) const;
    bool LegendSize(const Vexal::Data::XebData& model, const PlotFrame& frame, int& width,
                    int& height) const;
    void DrawTitle(PlotDC& dc, const Vexal::Data::XebData& model, const PlotFrame& frame);
    struct LegendEntry
    {
        int colour;
        const char* text;
    };
    std::vector<LegendEntry> LegendEntries(const Vexal::Data::XebData& model) const;
    void DrawLegend(PlotDC& dc, const Vexal::Data::XebData& model, const PlotFrame& frame) const;
    int m_nEnvelopeNodes = 0; // list entries filled by the last envelope computation
    std::string m_sPlotTitle;
};

// The picture of a results plot on a fixed page (180 x 240 mm), whatever the size of any
// window: used by exports that have no view to measure.
inline constexpr int kExportPageWidth = 1800;
inline constexpr int kExportPageHeight = 2400;

// A pending picture export is written only to a picture path (.wmf, .svg, .png), so that
// a request left by another export never overwrites a text file.
bool IsPicturePath(const std::string& path);

// The picture types a user saves, in the order the file dialog offers them; SVG first,
// the default.
inline constexpr const char* kPictureExtensions[] = {".svg", ".png", ".wmf"};
// The path of a picture of the chosen type: a typed extension that names a picture type
// decides the type (a name typed "plot.png" is a PNG picture whatever type was chosen),
// a name without one (or with another kind of extension) gets the chosen type's.
std::string PicturePathForType(const std::string& path, const std::string& extension);

} // namespace Xeb::Plot

#pragma once
// The pushover charts: one curve per pair of displacement node and load node of the
// pushover targets, load against displacement, rotation and the largest bending
// moments against the controlled quantity, for either pushover control. The chart
// fills its graph data and style; the renderer draws them.

#include "views/output/charts/ChartData.h"

#include "model/XebData.h"
#include "platform/core/Unit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CXebDoc;

namespace Xeb::Charts
{

enum class ChartKind
{
    ForceVsDisp,          // load against displacement
    MaxMomVsDispForce,    // largest moment against the controlled quantity
    RotVsDispForce,       // rotation against the controlled quantity
    DispForceVsMaxMoment, // response quantity against the largest moment
};

// The curve colours, in order (0x00BBGGRR): red, blue, green, orange, magenta, purple,
// cyan, brown. Curve c takes colour c mod 8.
inline constexpr std::array<ColorRef, 8> kCurveColours = {0x0000FF, 0xFF0000, 0x00FF00, 0x0080FF,
                                                          0xFF00FF, 0xA000A0, 0xFFFF00, 0x00287C};

// The chart quantity that asks for one set of curves per section of the node list.
inline constexpr int kQuantityMaxMoment = 1;

// What a chart reads besides the model: the unit set, the document's chart quantity
// and the number of distinct sections of the node list.
struct ChartSource
{
    const Vexal::Data::XebData& model;
    const Vexal::Data::CUnit& units;
    int chartQuantity = 0;
    int numSections = 1;
};
// The source of a document (its model, units, chart quantity and sections).
ChartSource SourceOf(const CXebDoc& doc);

class PushoverChart
{
public:
    explicit PushoverChart(ChartKind kind) : m_kind(kind) {}
    ChartKind Kind() const { return m_kind; }

    // Rebuilds the node pairs from the pushover results; the number of pairs. With no
    // pushover result the lists are left as they were and the answer is 0.
    int CollectNodePairs(const Vexal::Data::XebData& model);
    // Axes, style and title, then the curves.
    void UpdateChart(bool reset, const ChartSource& src);
    // The curves: per curve set (one per section when the chart quantity asks for the
    // largest moments, else one), one curve per node pair.
    void BuildCurves(const ChartSource& src);

    const std::string& GetChartName() const { return m_sChartName; }
    const CGraphData& Data() const { return m_data; }
    const CGraphStyle& Style() const { return m_style; }
    const std::vector<int>& DispNodes() const { return m_vDispNodes; }
    const std::vector<int>& LoadNodes() const { return m_vLoadNodes; }

private:
    ChartKind m_kind;
    std::string m_sChartName;
    std::vector<int> m_vDispNodes;
    std::vector<int> m_vLoadNodes;
    CGraphData m_data;
    CGraphStyle m_style;
    CAxisData m_abscissa;
    CAxisData m_ordinate;
};

// Whether the pile is at rest at zero pushover load: no load record of the model carries
// a force, a moment or a soil displacement. Its pushover curves then start at the origin.
bool StartsUnloaded(const Vexal::Data::XebData& model);

// The chart an output-explorer item opens: its kind, the document template and the
// caption. Nothing for items other than the seven chart items.
struct ChartOfItem
{
    ChartKind kind;
    int templateNo;
    const char* caption;
};
std::optional<ChartOfItem> ChartForOutputItem(int item);

// The template of a chart kind (its inverse: the kind of a chart template), and the
// caption that names its view (the template's).
int TemplateOfChart(ChartKind kind);
ChartKind ChartOfTemplate(int templateNo);
const char* ViewNameOfChart(ChartKind kind);

// The chart quantity commands, by number.
namespace ChartCommand
{
enum : int
{
    MaxMoment = 32906,
    NodeDisplacement = 32907,
    NodeRotation = 32908,
    NodeLoad = 32910,
};
} // namespace ChartCommand

// The quantity a chart command sets (the document's chart quantity): maximum moment 1,
// node displacement 0, node rotation 2, node load 0; -1 for any other command number.
int ChartQuantityOfCommand(int command);
// Whether a chart command is offered for a model: node displacement not under
// displacement control, node load not under load control, the other two always.
bool ChartCommandEnabled(int command, const Vexal::Data::XebData& model);

} // namespace Xeb::Charts

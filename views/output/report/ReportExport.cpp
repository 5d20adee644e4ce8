#include "views/output/report/ReportExport.h"

#include "document/WorkingFiles.h"
#include "model/TableD.h"
#include "model/XebData.h"
#include "platform/core/NumberText.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportDoc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

namespace Vexal
{
namespace fs = std::filesystem;

std::vector<int> NodeSectionNumbers(const Data::XebData& model)
{
    std::vector<int> numbers;
    for (const auto& node : model.m_vNodes)
        if (std::find(numbers.begin(), numbers.end(), node.GetSection()) == numbers.end())
            numbers.push_back(node.GetSection());
    return numbers;
}

ReportContext MakeAutomationReportContext(const Data::XebData& model, int item,
                                          const ReportSwitches& switches,
                                          const Xeb::CPrefData& prefs)
{
    ReportContext c;
    c.model = &model;
    c.units = &model.Units();
    c.decimal.SetDecimalPlaces(prefs.reportDecimalPlaces, true);
    c.engineering.SetSignificantFigures(prefs.reportSignificantFigures);
    c.outputItem = item;
    c.switches = switches;
    c.automation = true;
    c.nodeSections = NodeSectionNumbers(model);
    return c;
}

bool IsHtmlPath(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return ext == ".htm" || ext == ".html";
}

std::string RenderReportFile(const std::string& markup, const std::string& path,
                             const std::string& title)
{
    const ReportDoc doc = ReportDoc::Parse(markup);
    return IsHtmlPath(path) ? doc.Html(title) : doc.Text();
}

namespace
{
bool WriteText(const fs::path& path, const std::string& text, std::string& reason)
{
    if (path.empty())
    {
        reason = "no file name";
        return false;
    }
    std::error_code ec;
    const bool ok = Xeb::WriteFileSafely(
        path,
        [&](std::ostream& out)
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            return static_cast<bool>(out);
        },
        ec);
    if (!ok) reason = "cannot write " + path.string() + ": " + (ec ? ec.message() : "write failed");
    return ok;
}

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        if (c == '"') out += '"';
        if (c != '\n' && c != '\r') out += c;
    }
    return out + "\"";
}

// The curve file: the number of curves, then for each its title, each axis's title,
// dimension and unit, then its points, comma-separated, numbers with a '.' whatever the
// locale.
bool WriteCurveFile(std::string path, const std::vector<Data::CTable>& curves,
                    const Data::CUnit& units, std::string& reason)
{
    if (!path.empty() && fs::path(path).extension().empty()) path += ".cur";
    std::string text = "CURVE," + std::to_string(curves.size()) + "\n";
    for (const Data::CTable& t : curves)
    {
        text += "TITLE," + Quoted(t.Title()) + "\n";
        text += "X," + Quoted(t.m_sLabel1) + "," + std::to_string(t.XDimension()) + "," +
                Quoted(units.UnitString(t.XDimension())) + "\n";
        text += "Y," + Quoted(t.m_sLabel2) + "," + std::to_string(t.YDimension()) + "," +
                Quoted(units.UnitString(t.YDimension())) + "\n";
        text += "POINTS," + std::to_string(t.NumRows()) + "\n";
        for (const auto& p : t.Points())
            text += FileIO::FormatFloat(p.x + 0.0f) + t.m_sListSeparator +
                    FileIO::FormatFloat(p.y + 0.0f) + "\n";
    }
    return WriteText(path, text, reason);
}

bool WriteCurveFile(const std::string& path, const Data::CTable& t, const Data::CUnit& units,
                    std::string& reason)
{
    return WriteCurveFile(path, std::vector<Data::CTable>{t}, units, reason);
}

Data::CTable Table(int xDim, int yDim, const char* xTitle, const char* yTitle)
{
    Data::CTable t(xDim, yDim, 0);
    t.m_sLabel1 = xTitle;
    t.m_sLabel2 = yTitle;
    t.m_sListSeparator = ",";
    return t;
}

bool Refuse(std::string& reason, const std::string& why)
{
    reason = why;
    return false;
}
} // namespace

bool WriteReportFile(const std::string& path, const std::string& markup, const std::string& title,
                     std::string& reason)
{
    return WriteText(path, RenderReportFile(markup, path, title), reason);
}

bool ExportResultCurve(const Data::XebData& m, const std::string& path, int quantity, int k,
                       std::string& reason)
{
    if (m.m_vResults.empty()) return Refuse(reason, "the model has no results");
    if (quantity < 0 || quantity > 2)
        return Refuse(reason, "quantity " + std::to_string(quantity) + " is not 0, 1 or 2");
    if (k < 0 || k >= static_cast<int>(m.m_vResults.size()))
        return Refuse(reason, "increment " + std::to_string(k + 1) + " is outside 1 to " +
                                  std::to_string(m.m_vResults.size()));
    const auto& nodes = m.m_vResults[static_cast<size_t>(k)].m_vNodeResults;
    if (nodes.size() < m.m_vNodes.size())
        return Refuse(reason,
                      "increment " + std::to_string(k + 1) + " holds no result for every node");
    const Data::CUnit& u = m.Units();
    static const int dims[3] = {DIM_MOMENT, DIM_FORCE, DIM_DISPLACEMENT};
    static const char* const titles[3] = {"Bending Moment", "Shear", "Displacement"};
    Data::CTable t = Table(DIM_LENGTH, dims[quantity], "Depth", titles[quantity]);
    for (size_t j = 0; j < m.m_vNodes.size(); ++j)
    {
        const Data::RuzXebNodeResult& r = nodes[j];
        double y = 0.0;
        if (quantity == 0)
        {
            const bool stepped =
                std::fabs(r.m_dShearAbove.Value() - r.m_dShearBelow.Value()) > 0.01 ||
                std::fabs(r.m_dMomentStep.Value()) > 0.01;
            y = r.m_dMoment.Value() - (stepped ? r.m_dMomentStep.Value() : 0.0);
        }
        else
            y = quantity == 1 ? r.m_dShearBelow.Value() : r.m_dDeflection.Value();
        t.m_vPoints.emplace_back(
            static_cast<float>(m.m_vNodes[j].GetLevel() * u.Conversion(DIM_LENGTH)),
            static_cast<float>(y * u.Conversion(dims[quantity])));
    }
    return WriteCurveFile(path, t, u, reason);
}

namespace
{
// Ascending x; a point at an x already held is dropped.
void InsertAscending(Data::CTable& t, float x, float y)
{
    auto at = std::lower_bound(t.m_vPoints.begin(), t.m_vPoints.end(), x,
                               [](const Data::CTablePoint<float>& p, float v) { return p.x < v; });
    if (at != t.m_vPoints.end() && at->x == x) return;
    t.m_vPoints.insert(at, {x, y});
}

// The pushover curves of a pushover analysis: their points' loads and displacements, as
// the report lists them, one curve per pair of displacement node and load node of the
// targets, in the order the chart draws them (a point naming no target is in no curve).
bool WritePushoverPoints(const Data::XebData& m, const std::string& path, std::string& reason)
{
    if (m.m_vPushoverResults.empty()) return Refuse(reason, "the model has no pushover points");
    const Data::CUnit& u = m.Units();
    const auto& targets = m.m_vPushoverData;
    std::vector<std::pair<int, int>> pairs; // displacement node, load node
    std::vector<Data::CTable> curves;
    for (const auto& p : m.m_vPushoverResults)
    {
        const int target = p.m_nTarget.Value();
        if (target < 0 || target >= static_cast<int>(targets.size())) continue;
        const auto& d = targets[static_cast<size_t>(target)];
        const std::pair<int, int> pair{d.m_nDispNode.Value(), d.m_nLoadNode.Value()};
        auto at = std::find(pairs.begin(), pairs.end(), pair);
        if (at == pairs.end())
        {
            pairs.push_back(pair);
            curves.push_back(Table(DIM_FORCE, DIM_DISPLACEMENT, "Force", "Displacement"));
            at = pairs.end() - 1;
        }
        InsertAscending(
            curves[static_cast<size_t>(at - pairs.begin())],
            static_cast<float>(p.m_dLoad.Value() * u.Conversion(DIM_FORCE)),
            static_cast<float>(p.m_dDisplacement.Value() * u.Conversion(DIM_DISPLACEMENT)));
    }
    if (curves.empty()) return Refuse(reason, "no pushover point names a pushover target");
    for (size_t i = 0; i < curves.size(); ++i)
        curves[i].SetTitle(curves.size() == 1
                               ? std::string("Pushover Table")
                               : "Pushover Table, Displacement Node " +
                                     std::to_string(pairs[i].first) + ", Load Node " +
                                     std::to_string(pairs[i].second));
    return WriteCurveFile(path, curves, u, reason);
}
} // namespace

bool ExportPushoverCurve(const Data::XebData& m, const std::string& path, std::string& reason)
{
    if (m.m_vResults.empty()) return Refuse(reason, "the model has no results");
    if (m.m_General.GetAnalysisType() == Data::AnalysisType::Pushover)
        return WritePushoverPoints(m, path, reason);
    if (m.m_General.GetIncrementType() != Data::IncrementType::LoadOnly)
        return Refuse(reason, "the increments are not of loads only");
    if (m.m_vLoads.empty()) return Refuse(reason, "the model has no load");
    const int n = m.m_General.m_nIncrements.Value();
    if (n < 1) return Refuse(reason, "the number of increments is not positive");
    const Data::CUnit& u = m.Units();
    const double force = m.m_vLoads.front().GetDesignLoad(m.m_PartialFactor)[0];
    Data::CTable t = Table(DIM_FORCE, DIM_DISPLACEMENT, "Force", "Displacement");
    t.SetTitle("Pushover Table");
    for (size_t i = 1; i <= m.m_vResults.size(); ++i)
    {
        const auto& nodes = m.m_vResults[i - 1].m_vNodeResults;
        if (nodes.empty()) continue; // an increment that failed before its node results
        const float x =
            static_cast<float>(force / n * static_cast<double>(i) * u.Conversion(DIM_FORCE));
        const float y = static_cast<float>(nodes.front().m_dDeflection.Value() *
                                           u.Conversion(DIM_DISPLACEMENT));
        InsertAscending(t, x, y);
    }
    return WriteCurveFile(path, t, u, reason);
}

bool ExportPYCurve(const Data::XebData& m, const std::string& path, int node, std::string& reason)
{
    if (m.m_vResults.empty()) return Refuse(reason, "the model has no results");
    if (node < 0 || node >= static_cast<int>(m.m_vNodes.size()))
        return Refuse(reason, "node " + std::to_string(node) + " is outside 0 to " +
                                  std::to_string(static_cast<int>(m.m_vNodes.size()) - 1));
    const Data::CUnit& u = m.Units();
    // p is a force per length: its axis and its values are in that unit.
    const double fP = u.Conversion(DIM_FORCE_PER_LENGTH);
    const double fY = u.Conversion(DIM_DISPLACEMENT);
    Data::CTable t = Table(DIM_FORCE_PER_LENGTH, DIM_DISPLACEMENT, "Force", "Displacement");
    if (m.IsNodeInApiSand(node))
    {
        if (node >= static_cast<int>(m.m_vApiSandCoeffs.size()))
            return Refuse(reason, "node " + std::to_string(node) + " has no API sand coefficients");
        const auto& c = m.m_vApiSandCoeffs[static_cast<size_t>(node)];
        const double apu = c.m_dA.Value() * c.m_dPu.Value();
        for (double y : {0.0, 0.001, 0.005, 0.01, 0.025, 0.25, 1.0})
        {
            const double p = (y == 0.0 || apu == 0.0)
                                 ? 0.0
                                 : apu * std::tanh(c.m_dK.Value() * c.m_dH.Value() * y / apu);
            t.m_vPoints.emplace_back(static_cast<float>(p * fP), static_cast<float>(y * fY));
        }
    }
    else
    {
        if (node >= static_cast<int>(m.m_vPYCurves.size()))
            return Refuse(reason, "node " + std::to_string(node) + " has no p-y curve");
        for (const auto& p : m.m_vPYCurves[static_cast<size_t>(node)].Points())
            t.m_vPoints.emplace_back(static_cast<float>(p.p * fP), static_cast<float>(p.y * fY));
    }
    return WriteCurveFile(path, t, u, reason);
}

} // namespace Vexal

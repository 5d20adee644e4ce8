#include "views/output/charts/PushoverChart.h"

#include "document/XebDoc.h"
#include "model/Codes.h"
#include "views/common/ViewKinds.h"

#include <cmath>
#include <cstdio>

namespace Xeb::Charts
{

using namespace Vexal;
using namespace Vexal::Data;

ChartSource SourceOf(const CXebDoc& doc)
{
    return {doc.m_model, doc.m_model.Units(), doc.m_nPushoverChartAbscissa,
            doc.GetNumNodeSections()};
}

int PushoverChart::CollectNodePairs(const XebData& model)
{
    if (model.m_vPushoverResults.empty()) return 0;
    m_vDispNodes.clear();
    m_vLoadNodes.clear();
    const auto& targets = model.m_vPushoverData;
    for (const RuzXebPushoverResult& r : model.m_vPushoverResults)
    {
        const int t = r.m_nTarget.Value();
        if (t < 0 || t >= static_cast<int>(targets.size())) continue; // names no target
        const int load = targets[static_cast<size_t>(t)].m_nLoadNode.Value();
        const int disp = targets[static_cast<size_t>(t)].m_nDispNode.Value();
        bool known = false;
        for (size_t j = 0; j < m_vLoadNodes.size() && !known; ++j)
            known = m_vLoadNodes[j] == load && m_vDispNodes[j] == disp;
        if (!known)
        {
            m_vLoadNodes.push_back(load);
            m_vDispNodes.push_back(disp);
        }
    }
    return static_cast<int>(m_vDispNodes.size());
}

namespace
{
struct Titles
{
    std::string abscissa, ordinate, title;
    int xDim = DIM_DISPLACEMENT, yDim = DIM_FORCE; // the dimensions of the axes' values
};

Titles TitlesOf(ChartKind kind, bool dispControl, const CUnit& u)
{
    const std::string force = "Force " + u.Label(DIM_FORCE, true, false);
    const std::string disp = "Displacement " + u.Label(DIM_DISPLACEMENT, true, false);
    const std::string disps = "Displacements " + u.Label(DIM_DISPLACEMENT, true, false);
    const std::string rot = "Rotation " + u.Label(DIM_ROTATION, true, false);
    const std::string mom = "Max moment " + u.Label(DIM_MOMENT, true, false);
    const int controlled = dispControl ? DIM_DISPLACEMENT : DIM_FORCE;
    switch (kind)
    {
    case ChartKind::ForceVsDisp:
        return {disp, force, "Force vs Displacement", DIM_DISPLACEMENT, DIM_FORCE};
    case ChartKind::RotVsDispForce:
        return {dispControl ? disps : force, rot,
                dispControl ? "Rotation vs Displacement" : "Rotation vs Lateral Load", controlled,
                DIM_ROTATION};
    case ChartKind::DispForceVsMaxMoment:
        return {mom, dispControl ? force : disps,
                dispControl ? "Force vs Max. Bending Moment"
                            : "Displacement vs Max. Bending Moment",
                DIM_MOMENT, dispControl ? DIM_FORCE : DIM_DISPLACEMENT};
    case ChartKind::MaxMomVsDispForce:
    default:
        return {dispControl ? disps : force, mom,
                dispControl ? "Max. Bending Moment vs Displacement"
                            : "Max. Bending Moment vs Lateral Load",
                controlled, DIM_MOMENT};
    }
}

bool DisplacementControl(const XebData& model)
{
    return model.m_General.GetPushoverCurveType() == PushoverCurveType::Displacements;
}
} // namespace

bool StartsUnloaded(const XebData& model)
{
    for (const RuzLoadData& l : model.m_vLoads)
        if (l.GetForce() != 0.0 || l.GetMoment() != 0.0 || l.GetSoilDisplacement() != 0.0)
            return false;
    return true;
}

void PushoverChart::UpdateChart(bool reset, const ChartSource& src)
{
    if (reset)
    {
        for (CAxisData* a : {&m_abscissa, &m_ordinate})
        {
            a->SetZero(false);
            a->SetMajor(true);
            a->SetMinor(true);
        }
        m_style.SetBorder(false);
        m_style.SetLegend(true);
        m_style.SetLegendWidth(50);
        m_style.SetClip(true);
        m_style.SetTitlesHeight(8);
    }
    const Titles t = TitlesOf(m_kind, DisplacementControl(src.model), src.units);
    m_abscissa.SetLabel(t.abscissa);
    m_ordinate.SetLabel(t.ordinate);
    m_abscissa.SetUnit(src.units.Label(t.xDim, false, false));
    m_ordinate.SetUnit(src.units.Label(t.yDim, false, false));
    m_style.SetAbscissa(m_abscissa);
    m_style.SetOrdinate(m_ordinate);
    m_style.SetBorder(false);
    m_style.SetLegend(true);
    m_style.SetLegendWidth(60);
    m_style.SetMargin(0.2);
    m_style.SetTitlesHeight(10);
    m_data.SetTitle(t.title);
    BuildCurves(src);
}

void PushoverChart::BuildCurves(const ChartSource& src)
{
    const XebData& model = src.model;
    const int pairs = CollectNodePairs(model);
    const int sets = src.chartQuantity == kQuantityMaxMoment ? std::max(src.numSections, 1) : 1;
    if (m_data.NumCurve() > 0) m_data.DeleteCurve(0, m_data.NumCurve());

    const bool dispControl = DisplacementControl(model);
    const CUnit& u = src.units;
    const double fD = u.Conversion(DIM_DISPLACEMENT);
    const double fF = u.Conversion(DIM_FORCE);
    const double fR = u.Conversion(DIM_ROTATION);
    const double fM = u.Conversion(DIM_MOMENT);
    const auto& targets = model.m_vPushoverData;

    const bool needsMoment =
        m_kind == ChartKind::MaxMomVsDispForce || m_kind == ChartKind::DispForceVsMaxMoment;
    // Under no other load the pile at zero pushover load is at rest: every curve is
    // drawn from the origin, whatever its first target.
    const bool fromOrigin = StartsUnloaded(model);
    int c = 0;
    for (int s = 0; s < sets; ++s)
        for (int j = 0; j < pairs; ++j)
        {
            const int dispNode = m_vDispNodes[static_cast<size_t>(j)];
            const int loadNode = m_vLoadNodes[static_cast<size_t>(j)];
            CCurveData curve;
            curve.SetFromOrigin(fromOrigin);
            for (const RuzXebPushoverResult& r : model.m_vPushoverResults)
            {
                const int t = r.m_nTarget.Value();
                if (t < 0 || t >= static_cast<int>(targets.size())) continue;
                const RuzXebPushoverData& target = targets[static_cast<size_t>(t)];
                if (target.m_nDispNode.Value() != dispNode ||
                    target.m_nLoadNode.Value() != loadNode)
                    continue;
                const double D = r.m_dDisplacement.Value() * fD;
                const double F = r.m_dLoad.Value() * fF;
                const double R = r.m_dRotation.Value() * fR;
                // A point without the moment of its section cannot be drawn.
                if (needsMoment && s >= static_cast<int>(r.m_vSectionValues.size())) continue;
                const double M =
                    needsMoment ? std::fabs(r.m_vSectionValues[static_cast<size_t>(s)]) * fM : 0.0;
                CPoint p;
                switch (m_kind)
                {
                case ChartKind::ForceVsDisp:
                    p = dispControl ? CPoint{D, -F} : CPoint{-D, F};
                    break;
                case ChartKind::RotVsDispForce:
                    p = dispControl ? CPoint{D, R} : CPoint{F, R};
                    break;
                case ChartKind::DispForceVsMaxMoment:
                    p = dispControl ? CPoint{M, -F} : CPoint{M, -D};
                    break;
                case ChartKind::MaxMomVsDispForce:
                    p = dispControl ? CPoint{D, M} : CPoint{F, M};
                    break;
                }
                curve.AddPoint(p);
            }
            char name[96];
            std::snprintf(name, sizeof name, "Displacement Node %i, Load Node %i", dispNode,
                          loadNode);
            curve.SetName(0, name);
            m_data.SetCurve(c, curve);
            m_data.Curve(c).SetColour(kCurveColours[static_cast<size_t>(c) % kCurveColours.size()]);
            ++c;
        }
}

std::optional<ChartOfItem> ChartForOutputItem(int item)
{
    struct Row
    {
        ExplorerItem item;
        ChartKind kind;
        const char* caption;
    };
    static constexpr Row kRows[] = {
        {ExplorerItem::ForceVsDisplacement, ChartKind::ForceVsDisp, "Force vs Displacement"},
        {ExplorerItem::MaxMomentVsDisplacement, ChartKind::MaxMomVsDispForce,
         "Max. Moment vs Displacement"},
        {ExplorerItem::RotationVsDisplacement, ChartKind::RotVsDispForce,
         "Rotation vs Displacement"},
        {ExplorerItem::ForceVsMaxMoment, ChartKind::DispForceVsMaxMoment, "Force vs Max. Moment"},
        {ExplorerItem::MaxMomentVsLateralLoad, ChartKind::MaxMomVsDispForce,
         "Max. Moment vs Lateral Load"},
        {ExplorerItem::RotationVsLateralLoad, ChartKind::RotVsDispForce,
         "Rotation vs Lateral Load"},
        {ExplorerItem::DisplacementVsMaxMoment, ChartKind::DispForceVsMaxMoment,
         "Displacement vs Max. Moment"},
    };
    for (const Row& r : kRows)
        if (ToStored(r.item) == item)
            return ChartOfItem{r.kind, TemplateOfChart(r.kind), r.caption};
    return std::nullopt;
}

namespace
{
// The chart kinds with their templates.
constexpr std::pair<ChartKind, int> kChartTemplates[] = {
    {ChartKind::ForceVsDisp, TplPushoverForceDisp},
    {ChartKind::MaxMomVsDispForce, TplPushoverMaxMom},
    {ChartKind::RotVsDispForce, TplPushoverRot},
    {ChartKind::DispForceVsMaxMoment, TplPushoverDispForceMom},
};
} // namespace

int TemplateOfChart(ChartKind kind)
{
    for (const auto& [k, tpl] : kChartTemplates)
        if (k == kind) return tpl;
    return TplPushoverDispForceMom;
}

ChartKind ChartOfTemplate(int templateNo)
{
    for (const auto& [kind, tpl] : kChartTemplates)
        if (tpl == templateNo) return kind;
    return ChartKind::DispForceVsMaxMoment;
}

const char* ViewNameOfChart(ChartKind kind)
{
    return FindViewKind(TemplateOfChart(kind))->caption;
}

int ChartQuantityOfCommand(int command)
{
    switch (command)
    {
    case ChartCommand::MaxMoment:
        return 1;
    case ChartCommand::NodeDisplacement:
    case ChartCommand::NodeLoad:
        return 0;
    case ChartCommand::NodeRotation:
        return 2;
    default:
        return -1;
    }
}

bool ChartCommandEnabled(int command, const XebData& model)
{
    const PushoverCurveType t = model.m_General.GetPushoverCurveType();
    if (command == ChartCommand::NodeDisplacement) return t != PushoverCurveType::Displacements;
    if (command == ChartCommand::NodeLoad) return t != PushoverCurveType::Loads;
    return command == ChartCommand::MaxMoment || command == ChartCommand::NodeRotation;
}

} // namespace Xeb::Charts

/*
 * Holds a lateral-pile model: nodes, soil strata or p-y curves, sections, materials, loads, water
 * and results, and answers per-node questions about them. Section width and bending stiffness come
 * from material helpers built from the model's own material lists, built lazily and kept in
 * m_pMaterialHelpers. They are computed for the whole section list at once and kept in
 * m_vStiffness, tagged by the list's data pointer in m_pStiffnessOf. Code that edits sections or
 * materials calls SectionsEdited before relying on those values again. Node-level answers map a
 * zero-based node to one-based node and stratum numbers, then interpolate soil displacement or
 * water pressure by level or compute Brinch Hansen coefficients. Grade lists for the editors merge
 * concrete-code grades with model materials, marking a matching code grade with a "*" name and the
 * model's one-based material number.
 */
#include "model/XebData.h"
#include "model/SoilTypes.h"

#include "platform/core/Precondition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <unordered_map>

namespace Vexal::Data
{

namespace
{
// FillMaterialGrades' kind for concrete and steel both.
constexpr int kAllMaterials = -2;

// Narrows a container size or index to int, the type used for record counts and one-based material
// numbers.
int Count(size_t n)
{
    return static_cast<int>(n);
}
} // namespace

// The default concrete-code name is stored first, so the code built from it loads that code's
// concrete and rebar grades into the model.
XebData::XebData()
{
    RegisterFileVocabulary();
    m_Version = RuzVersion(kDataVersion, kFileVersion);
    m_General.SetConcreteCodeName(Design::CConcCode::String(kDefaultConcreteCode));
    Design::CConcCode code(0, -1);
    code.SetCode(m_General.GetConcreteCodeName());
    LoadCodeMaterials(code);
}

std::unique_ptr<XebData> XebData::Copy() const
{
    // The copy constructor copies m_pStiffnessOf as it stands, so it still points into this
    // object's section list until it is retagged below.
    std::unique_ptr<XebData> copy(new XebData(*this));
    // The kept widths and EIs are those of this model's section list: the copy's list,
    // equal to it, keeps them as its own.
    if (m_pStiffnessOf == m_vSections.data())
        copy->m_pStiffnessOf = copy->m_vSections.data();
    else
    {
        // The kept values belonged to another list, so the copy drops them, and its next width or
        // EI query recomputes them.
        copy->m_vStiffness.clear();
        copy->m_pStiffnessOf = nullptr;
    }
    return copy;
}

bool XebData::HasResults() const
{
    // Generated p-y curves count as results only in the generated mode, matching what ClearResults
    // removes.
    return !m_vResults.empty() || !m_vPushoverResults.empty() || !m_vApiSandCoeffs.empty() ||
           (SoilMode() == SoilModel::GeneratedPY && !m_vPYCurves.empty());
}

void XebData::ClearResults()
{
    m_vResults.clear();
    m_vPushoverResults.clear();
    m_vApiSandCoeffs.clear();
    // Generated p-y curves are the engine's, written back by the run (specified ones are input).
    if (SoilMode() == SoilModel::GeneratedPY) m_vPYCurves.clear();
}

int XebData::GetRecordCount(int item) const
{
    // Item arrives as its stored integer and is converted back to ExplorerItem. Unknown items
    // count zero.
    switch (FromStored<ExplorerItem>(item))
    {
    case ExplorerItem::NodeLevels:
        return Count(m_vNodes.size());
    case ExplorerItem::SoilData:
        // Soil rows depend on the soil model. Elastic-plastic counts strata, specified p-y counts
        // curves, and generated p-y counts only strata whose soil type is marked generated.
        switch (m_General.GetSoilModel())
        {
        case SoilModel::ElasticPlastic:
            return Count(m_vSoils.size());
        case SoilModel::SpecifiedPY:
            return Count(m_vPYCurves.size());
        case SoilModel::GeneratedPY:
            // strata with one of the generated soil types
            return Count(std::count_if(m_vSoils.begin(), m_vSoils.end(),
                                       [](const RuzXebSoil& s)
                                       {
                                           const SoilTypeRow* row = FindSoilType(s.GetSoilType());
                                           return row && row->generated;
                                       }));
        default:
            return 0;
        }
    case ExplorerItem::ModificationFactors:
        return Count(m_vModificationFactors.size());
    case ExplorerItem::MomentCurvature:
        return Count(m_vMomentCurvature.size());
    case ExplorerItem::Sections:
        return Count(m_vSections.size());
    case ExplorerItem::PileProperties:
        if (IsInputByNode())
        {
            // With no sections defined, every node counts as a row. Otherwise only nodes whose
            // section gives both a positive width and a positive EI count.
            if (m_vSections.empty()) return Count(m_vNodes.size());
            int n = 0;
            for (int i = 0; i < Count(m_vNodes.size()); ++i)
                if (GetWidthAtNode(i) > 0.0 && GetEIAtNode(i) > 0.0) ++n;
            return n;
        }
        // Level-based input counts intervals between levels, e.g. 4 levels give 3 rows, and 0 or 1
        // level gives 0.
        return std::max(Count(m_vPileLevels.size()) - 1, 0);
    case ExplorerItem::Groundwater:
        return Count(m_vWater.size());
    case ExplorerItem::PushoverData:
        return Count(m_vPushoverData.size());
    case ExplorerItem::Loads:
        return Count(m_vLoads.size());
    case ExplorerItem::Restraints:
        return Count(m_vRestraints.size());
    case ExplorerItem::Surcharges:
        return Count(m_vSurcharges.size());
    default:
        return 0;
    }
}

// ---- pile width and bending stiffness ---------------------------------------------

const Design::CMat* XebData::FindMaterial(int kind, int number) const
{
    // Any other kind gives nullptr, as does a number that FindByNumber does not find in the chosen
    // list.
    switch (kind)
    {
    case Design::MatConcrete:
        return FindByNumber(m_vConcreteMaterials, number);
    case Design::MatSteel:
        return FindByNumber(m_vSteelMaterials, number);
    case Design::MatRebar:
        return FindByNumber(m_vRebarMaterials, number);
    default:
        return nullptr;
    }
}

double XebData::GetSectionWidth(int number) const
{
    return WidthOf(FindSection(number));
}

double XebData::GetSectionEI(int number) const
{
    return EIOf(FindSection(number));
}

// Taking the record itself lets a section outside m_vSections, e.g. one being edited, be
// evaluated. StiffnessOf computes such a record without keeping it.
double XebData::GetSectionWidth(const RuzPileSect& section) const
{
    return WidthOf(&section);
}

double XebData::GetSectionEI(const RuzPileSect& section) const
{
    return EIOf(&section);
}

XebData::SectionStiffness XebData::ComputeStiffness(const RuzPileSect& s,
                                                    const Util::CMatHelper& concrete,
                                                    const Util::CMatHelper& steel,
                                                    const Util::CRebarHelper& rebars) const
{
    SectionStiffness out;
    // An explicit member carries its own width and EI, used for both bending axes without any
    // material lookup.
    if (s.MemberType() == MemberExplicit)
    {
        out.width = {s.m_dWidth, s.m_dWidth};
        out.ei = {s.m_dEI, s.m_dEI};
        return out;
    }
    // With no components there is nothing to measure, so the default SectionStiffness is returned.
    if (s.NumComponents() == 0) return out;
    const int shape = s.Shape();
    if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid)
    {
        // Circular shapes take the first dimension of the first component as the width about both
        // axes.
        const double d = s.Component(0).Dimension(0.0, 0);
        out.width = {d, d};
    }
    else
    {
        const std::array<double, 4> box = s.EnclosingBox(0.0, 0);
        // Other shapes use the first component's enclosing box. Axis 0 width is entry 0 minus
        // entry 1, and axis 1 width is entry 3 minus entry 2.
        out.width = {box[0] - box[1], box[3] - box[2]};
    }
    // The first component's material picks the helper. Concrete also passes the rebar grades. Any
    // other material leaves EI at its default while keeping the width found above.
    const int matType = s.MaterialType(0);
    CTensor2 ei{};
    if (matType == Design::MatConcrete)
        ei = s.EI(0.0, 0, false, concrete, rebars);
    else if (matType == Design::MatSteel)
        ei = s.EI(0.0, 0, false, steel);
    else
        return out;
    // Axis 0 takes tensor entry 3 and axis 1 takes entry 0, the same index order that WidthOf and
    // EIOf use for m_bBendingAxis.
    out.ei = {ei[3], ei[0]};
    return out;
}

// The concrete, steel and rebar helpers built from the model's materials. They are shared through
// m_pMaterialHelpers and reused for every section until rebuilt.
struct XebData::MaterialHelpers
{
    Util::CMatHelper concrete, steel;
    Util::CRebarHelper rebars;
};

std::optional<XebData::MissingSectionReference> XebData::MissingReferenceOf(int number) const
{
    const RuzPileSect* s = FindSection(number);
    // An unknown, explicit or component-less section reads no material, so nothing can be missing.
    if (!s || s->MemberType() == MemberExplicit || s->NumComponents() == 0) return std::nullopt;
    if (!m_pMaterialHelpers) m_pMaterialHelpers = MakeMaterialHelpers();
    const MaterialHelpers& h = *m_pMaterialHelpers;
    // The lists the stiffness reads: the component's first decides (ComputeStiffness).
    const int matType = s->MaterialType(0);
    // Only concrete or steel stiffness reads the material lists, so other materials report
    // nothing, matching ComputeStiffness.
    if (matType != Design::MatConcrete && matType != Design::MatSteel) return std::nullopt;
    const Util::CMatHelper& mats = matType == Design::MatConcrete ? h.concrete : h.steel;
    const std::optional<CSection::Reference> missing = s->MissingReference(mats, h.rebars);
    if (!missing) return std::nullopt;
    MissingSectionReference out;
    // The section reports a zero-based component; the result is one-based, e.g. component 0 is
    // reported as 1.
    out.component = missing->component + 1;
    out.materialType = s->Component(missing->component).MaterialType();
    out.barGrade = missing->barGrade;
    out.number = missing->number;
    // A bar-grade reference is named from the rebar list, any other from the component's material
    // list.
    if (const Design::CMat* m = FindMaterial(
            out.barGrade ? static_cast<int>(Design::MatRebar) : out.materialType, out.number))
        out.name = m->Name();
    else if (out.barGrade && out.number == 0)
        for (const CBarInput& in : s->m_vBarInputs)
            if (!in.Grade().empty() && h.rebars.NumberOf(in.Grade()) == 0)
            {
                out.name = in.Grade();
                break;
            }
    return out;
}

std::shared_ptr<const XebData::MaterialHelpers> XebData::MakeMaterialHelpers() const
{
    auto helpers = std::make_shared<MaterialHelpers>();
    // Each material gets number index+1 and an eight-slot property vector with E in slot 0, the
    // further property in slot 2 and density in slot 4, the rest zero. For example, the third
    // steel material becomes steel number 3.
    auto add = [](Util::CMatHelper& mats, int type, const auto& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            const Design::CMat& m = list[i];
            std::array<double, 8> v{};
            v[0] = m.E();
            v[2] = m.FurtherProperty();
            v[4] = m.Density();
            mats.AddMatInfo(Util::CMatData(type, Count(i) + 1, m.Name(), v), false);
        }
    };
    add(helpers->concrete, Design::MatConcrete, m_vConcreteMaterials);
    add(helpers->steel, Design::MatSteel, m_vSteelMaterials);
    // Rebar grades come from the code, merged with the model's rebar materials (see
    // FillRebarGrades).
    FillRebarGrades(helpers->rebars);
    return helpers;
}

std::optional<XebData::SectionStiffness> XebData::StiffnessOf(const RuzPileSect* s) const
{
    if (!s) return std::nullopt;
    const RuzPileSect* first = m_vSections.data();
    // (std::less: a total order, also for a record that is not in the list.)
    const std::less<const RuzPileSect*> before;
    // Listed means first <= s < first + size. For an empty list first + 0 excludes every pointer,
    // so nothing is listed.
    const bool listed = !before(s, first) && before(s, first + m_vSections.size());
    // The kept values are trusted only when tagged with the current data pointer and matching the
    // list in size. A reallocated or resized list fails this and is recomputed.
    const bool cached = m_pStiffnessOf == first && m_vStiffness.size() == m_vSections.size();
    if (listed && cached)
    {
        // s - first is the record's index, e.g. the third section gives index 2.
        const SectionStiffness& kept = m_vStiffness[static_cast<std::size_t>(s - first)];
#if XEB_CHECK_PRECONDITIONS
        // A kept value that a fresh computation does not give back: a section or a
        // material was edited without SectionsEdited.
        const std::shared_ptr<const MaterialHelpers> fresh = MakeMaterialHelpers();
        const SectionStiffness now =
            ComputeStiffness(*s, fresh->concrete, fresh->steel, fresh->rebars);
        auto same = [](const std::array<double, 2>& a, const std::array<double, 2>& b)
        {
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!(a[i] == b[i]) && !(std::isnan(a[i]) && std::isnan(b[i]))) return false;
            return true;
        };
        const bool keptWidthAndEIAreCurrent = same(kept.width, now.width) && same(kept.ei, now.ei);
        XEB_EXPECTS(keptWidthAndEIAreCurrent);
#endif
        // Only the tag and the size are checked here, so an in-place edit that skips
        // SectionsEdited returns stale values. The checked build above catches that.
        return kept;
    }

    // The material helpers are built once, kept until a section or a material changes
    // (a record being edited asks again and again), and used for every section.
    if (!m_pMaterialHelpers) m_pMaterialHelpers = MakeMaterialHelpers();
    const Util::CMatHelper& concrete = m_pMaterialHelpers->concrete;
    const Util::CMatHelper& steel = m_pMaterialHelpers->steel;
    const Util::CRebarHelper& rebars = m_pMaterialHelpers->rebars;
    if (!listed)
    {
        // A record outside the list (being edited): computed, not kept.
        return ComputeStiffness(*s, concrete, steel, rebars);
    }
    // A miss recomputes every listed section at once, so later queries for the other sections hit
    // the kept values.
    m_vStiffness.clear();
    m_vStiffness.reserve(m_vSections.size());
    for (const RuzPileSect& section : m_vSections)
        m_vStiffness.push_back(ComputeStiffness(section, concrete, steel, rebars));
    // The list's current data pointer becomes the tag that later lookups and Copy compare against.
    m_pStiffnessOf = first;
    return m_vStiffness[static_cast<std::size_t>(s - first)];
}

double XebData::WidthOf(const RuzPileSect* s) const
{
    const std::optional<SectionStiffness> k = StiffnessOf(s);
    // m_bBendingAxis picks axis 1 when set, else axis 0. A null section gives 0.
    return k ? k->width[m_General.m_bBendingAxis ? 1 : 0] : 0.0;
}

double XebData::EIOf(const RuzPileSect* s) const
{
    const std::optional<SectionStiffness> k = StiffnessOf(s);
    return k ? k->ei[m_General.m_bBendingAxis ? 1 : 0] : 0.0;
}

// Node is zero-based and FindNode takes the one-based number, e.g. node 0 looks up number 1. An
// unknown node or section gives 0.
double XebData::GetWidthAtNode(int node) const
{
    const RuzXebPile* p = FindNode(node + 1);
    return p ? WidthOf(FindSection(p->GetSection())) : 0.0;
}

double XebData::GetEIAtNode(int node) const
{
    const RuzXebPile* p = FindNode(node + 1);
    return p ? EIOf(FindSection(p->GetSection())) : 0.0;
}

// An unknown section number writes 0 for both width and EI.
void XebData::CopySectionWidthAndEI(RuzXebPile& pile) const
{
    const RuzPileSect* section = FindSection(pile.GetSection());
    pile.SetWidth(WidthOf(section));
    pile.SetEI(EIOf(section));
}

void XebData::UpdateWidthAndEI()
{
    // Called first, so the values copied below come from the current sections and materials rather
    // than kept ones.
    SectionsEdited();
    // Level records are refreshed only for level-based input. Node records are always refreshed.
    if (!IsInputByNode())
        for (RuzXebPile& p : m_vPileLevels)
            CopySectionWidthAndEI(p);
    for (RuzXebPile& p : m_vNodes)
        CopySectionWidthAndEI(p);
}

// ---- soil strata and nodes -----------------------------------------------------------

int XebData::GetSoilIndexAtNode(int node) const
{
    // Specified p-y has no strata, and nodes above the first stratum's top node have no soil. Both
    // give 0.
    if (SoilMode() == SoilModel::SpecifiedPY || m_vSoils.empty()) return 0;
    if (node + 1 < m_vSoils.front().m_nTopNode.Value()) return 0;
    // Counts the strata whose top node number is at or above node+1, stopping at the first one
    // below. This assumes strata ordered by top node. Example with tops 3 and 7: node 5 (number 6)
    // gives 1, node 7 (number 8) gives 2.
    int index = 0;
    for (const RuzXebSoil& s : m_vSoils)
    {
        if (s.m_nTopNode.Value() > node + 1) break;
        ++index;
    }
    return index;
}

bool XebData::IsNodeInApiSand(int node) const
{
    if (SoilMode() != SoilModel::GeneratedPY) return false;
    const RuzXebSoil* stratum = FindStratum(GetSoilIndexAtNode(node));
    return stratum && stratum->GetSoilType() == SoilType::SandApi;
}

bool XebData::HasApiSandNode() const
{
    for (int i = 0; i < Count(m_vNodes.size()); ++i)
        if (IsNodeInApiSand(i)) return true;
    return false;
}

bool XebData::AreAllSoilNodesInApiSand() const
{
    // An empty node list or specified p-y returns true. Nodes above ground (index 0) are skipped.
    if (m_vNodes.empty() || SoilMode() == SoilModel::SpecifiedPY) return true;
    for (int i = 0; i < Count(m_vNodes.size()); ++i)
        if (GetSoilIndexAtNode(i) > 0 && !IsNodeInApiSand(i)) return false;
    return true;
}

bool XebData::HasCalculatedKqKc() const
{
    if (SoilMode() == SoilModel::SpecifiedPY) return false;
    for (int i = 0; i < Count(m_vNodes.size()); ++i)
    {
        const RuzXebSoil* stratum = FindStratum(GetSoilIndexAtNode(i));
        if (stratum && stratum->m_bCalcKqKc.Value()) return true;
    }
    return false;
}

bool XebData::FindApiSandNodes(std::vector<std::pair<int, int>>& out, int band) const
{
    // Matches are appended, so out is not cleared first. Each pair holds the zero-based node and
    // its stratum index.
    bool any = false;
    for (int i = 0; i < Count(m_vNodes.size()); ++i)
    {
        if (!IsNodeInApiSand(i)) continue;
        const int index = GetSoilIndexAtNode(i);
        const double phi =
            AtNumber(m_vSoils, index, "stratum").GetDesignFrictionAngle(m_PartialFactor);
        // Band 0 is phi below 20, band 1 is 20 up to but excluding 29, and any other band is phi
        // above 40, all in degrees.
        const bool hit = band == 0   ? phi < 20.0
                         : band == 1 ? (phi >= 20.0 && phi < 29.0)
                                     : phi > 40.0;
        if (hit)
        {
            out.emplace_back(i, index);
            any = true;
        }
    }
    return any;
}

bool XebData::FindApiSandNodesPhiBelow20(std::vector<std::pair<int, int>>& out) const
{
    return FindApiSandNodes(out, 0);
}
bool XebData::FindApiSandNodesPhi20To29(std::vector<std::pair<int, int>>& out) const
{
    return FindApiSandNodes(out, 1);
}
bool XebData::FindApiSandNodesPhiAbove40(std::vector<std::pair<int, int>>& out) const
{
    return FindApiSandNodes(out, 2);
}

// ---- earth-pressure coefficients -------------------------------------------------------

void XebData::CalcKqKc(int node, int stratum, double& depthRatio, double& kq, double& kc) const
{
    // All three outputs are zeroed first, so an unknown stratum leaves zeros.
    depthRatio = kq = kc = 0.0;
    const RuzXebSoil* s = FindStratum(stratum);
    if (!s) return;
    const double phiDeg = s->GetDesignFrictionAngle(m_PartialFactor);
    // The design friction angle is in degrees and is converted to radians here.
    CalcBrinchHansenCoefficients(node, phiDeg * std::numbers::pi / 180.0, depthRatio, kq, kc);
}

void XebData::CalcBrinchHansenCoefficients(int node, double phi, double& depthRatio, double& kq,
                                           double& kc) const
{
    depthRatio = kq = kc = 0.0;
    const int nNodes = Count(m_vNodes.size());
    // An out-of-range node leaves all three outputs at zero.
    if (node < 0 || node >= nNodes) return;
    auto level = [this](int i) { return m_vNodes[static_cast<size_t>(i)].m_dLevel; };

    // Ground level from the first stratum's top node (clamped to the node list).
    int t = m_vSoils.empty() ? 1 : m_vSoils.front().m_nTopNode.Value();
    // The top node number is kept within 1..nNodes. With no strata it is 1, so ground is the first
    // node's level.
    t = std::clamp(t, 1, nNodes);
    const double ground =
        t >= 2 ? level(t - 1) + 0.5 * (level(t - 2) - level(t - 1)) : level(t - 1);
    const double z = ground - level(node);
    const double d = GetWidthAtNode(node);
    // Depth below ground divided by the node's pile width is the depth ratio x.
    const double x = z / d;

    // The cotangent terms have no limit at 0: keep phi just above it.
    if (phi < 1e-6) phi = 1e-6;

    const double pi = std::numbers::pi;
    const double sinPhi = std::sin(phi);
    const double tanPhi = std::tan(phi);
    const double cotPhi = 1.0 / tanPhi;
    // k0 = 1 − sin phi, the at-rest coefficient used to scale kq at depth.
    const double k0 = 1.0 - sinPhi;
    const double t1 = std::tan(pi / 4.0 + phi / 2.0);
    const double nc = (std::exp(pi * tanPhi) * t1 * t1 - 1.0) * cotPhi;
    const double kcInf = nc * (1.58 + 4.09 * std::pow(tanPhi, 4));
    // kcInf and kqInf are the deep limits. kq0 and kc0 below are the surface values.
    const double kqInf = kcInf * k0 * tanPhi;
    const double a = std::exp((phi + pi / 2.0) * tanPhi) * t1 * std::cos(phi);
    const double kq0 =
        a - std::exp(-(pi / 2.0 - phi) * tanPhi) * std::tan(pi / 4.0 - phi / 2.0) * std::cos(phi);
    const double kc0 = (a - 1.0) * cotPhi;
    const double s = std::sin(pi / 4.0 + phi / 2.0);
    const double alphaQ = sinPhi * kq0 * k0 / (s * (kqInf - kq0));
    const double alphaC = 2.0 * s * kc0 / (kcInf - kc0);

    depthRatio = x;
    // At x = 0 the result is exactly kq0 or kc0, and it tends to kqInf or kcInf as x grows. Alpha
    // sets how fast it moves between them.
    kq = (kq0 + kqInf * alphaQ * x) / (1.0 + alphaQ * x);
    kc = (kc0 + kcInf * alphaC * x) / (1.0 + alphaC * x);
}

// ---- actions at a node ------------------------------------------------------------------

double XebData::GetSoilDisplacementAtNode(int node) const
{
    if (m_vLoads.empty()) return 0.0;
    // Without specified p-y curves, nodes above the first stratum's top node get no soil
    // displacement.
    if (SoilMode() != SoilModel::SpecifiedPY &&
        (m_vSoils.empty() || node + 1 < m_vSoils.front().m_nTopNode.Value()))
        return 0.0;

    const RuzLoadData& first = m_vLoads.front();
    const RuzLoadData& last = m_vLoads.back();
    // Load node numbers are one-based. A node at or above the first load's node takes the first
    // load's value, and one at or below the last load's node takes the last's.
    if (node < first.GetNode()) return first.GetSoilDisplacement();
    if (node >= last.GetNode() - 1) return last.GetSoilDisplacement();

    const int nNodes = Count(m_vNodes.size());
    auto levelOf = [&](int i, double& out)
    {
        if (i < 0 || i >= nNodes) return false;
        out = m_vNodes[static_cast<size_t>(i)].m_dLevel;
        return true;
    };
    double value = 0.0;
    // Each consecutive pair of loads is tried. An exact node match takes that load's value, and a
    // node between them is interpolated by level. A later matching pair overwrites an earlier one.
    for (size_t k = 0; k + 1 < m_vLoads.size(); ++k)
    {
        const RuzLoadData& a = m_vLoads[k];
        const RuzLoadData& b = m_vLoads[k + 1];
        const int ia = a.GetNode() - 1;
        const int ib = b.GetNode() - 1;
        if (node == ia)
            value = a.GetSoilDisplacement();
        else if (node == ib)
            value = b.GetSoilDisplacement();
        else if ((ia < node && node < ib) || (ib < node && node < ia))
        {
            double za = 0.0, zb = 0.0, zi = 0.0;
            // A pair whose node has no level is skipped, leaving value unchanged.
            if (!levelOf(ia, za) || !levelOf(ib, zb) || !levelOf(node, zi)) continue;
            const double da = a.GetSoilDisplacement();
            const double db = b.GetSoilDisplacement();
            // Loads at levels -1 (0.01) and -5 (0.0) give 0.005 at level -3.
            value = da + (db - da) * (zi - za) / (zb - za);
        }
    }
    return value;
}

double XebData::GetWaterPressureAtNode(int node) const
{
    // An out-of-range node gives 0.
    if (node < 0 || node >= Count(m_vNodes.size())) return 0.0;
    return GetWaterPressureAtLevel(m_vNodes[static_cast<size_t>(node)].m_dLevel);
}

double XebData::GetWaterPressureAtLevel(double z) const
{
    if (m_vWater.empty()) return 0.0;
    for (size_t k = 0; k < m_vWater.size(); ++k)
    {
        const CRuzWater& wk = m_vWater[k];
        // The first record lying below z decides. If that is the first record, z is above all
        // water and gets 0. Otherwise pressure is interpolated with the record above. Records at 0
        // (p 0) and -10 (p 100) give 50 at -5.
        if (z > wk.GetLevel())
        {
            if (k == 0) return 0.0;
            const CRuzWater& wp = m_vWater[k - 1];
            return wk.GetPressure() + (wp.GetPressure() - wk.GetPressure()) * (z - wk.GetLevel()) /
                                          (wp.GetLevel() - wk.GetLevel());
        }
    }
    const CRuzWater& lastRec = m_vWater.back();
    // Below the last record, pressure grows by the first record's unit weight per unit depth. With
    // unit weight 10, level -12 gives 100 + 2×10 = 120.
    return lastRec.GetPressure() + (lastRec.GetLevel() - z) * m_vWater.front().GetUnitWeight();
}

// ---- envelopes --------------------------------------------------------------------------

double XebData::Envelope(int node, int k, bool wantMax, ResultQuantity q) const
{
    // The extremes of quantity q for node and k over all results. wantMax picks the maximum,
    // otherwise the minimum.
    const ResultExtremes e = ExtremesOfResults(m_vResults, q, 0, k, node);
    return wantMax ? e.max.value : e.min.value;
}

double XebData::GetMaxDeflection(int node, int k) const
{
    return Envelope(node, k, true, ResultQuantity::Deflection);
}
double XebData::GetMinDeflection(int node, int k) const
{
    return Envelope(node, k, false, ResultQuantity::Deflection);
}
double XebData::GetMaxRotation(int node, int k) const
{
    return Envelope(node, k, true, ResultQuantity::Rotation);
}
double XebData::GetMinRotation(int node, int k) const
{
    return Envelope(node, k, false, ResultQuantity::Rotation);
}
double XebData::GetMaxMoment(int node, int k) const
{
    return Envelope(node, k, true, ResultQuantity::Moment);
}
double XebData::GetMinMoment(int node, int k) const
{
    return Envelope(node, k, false, ResultQuantity::Moment);
}
double XebData::GetMaxShear(int node, int k) const
{
    return Envelope(node, k, true, ResultQuantity::Shear);
}
double XebData::GetMinShear(int node, int k) const
{
    return Envelope(node, k, false, ResultQuantity::Shear);
}

// ---- materials -----------------------------------------------------------------------------

Design::CConcCode XebData::GetConcCode() const
{
    // The code object is rebuilt from the stored name on every call.
    Design::CConcCode code(0, -1);
    code.SetCode(m_General.GetConcreteCodeName());
    return code;
}

void XebData::LoadCodeMaterials(const Design::CConcCode& code)
{
    // The rebar materials are replaced below, so kept stiffness may no longer match.
    SectionsEdited();
    const Design::ConcCodeData* data = Design::ConcCodePtr(code);
    m_vCodeConcreteGrades.clear();
    if (data) m_vCodeConcreteGrades = data->ConcreteGrades();
    m_vCodeRebarGrades.clear();
    if (data) m_vCodeRebarGrades = data->RebarGrades();
    // The model's rebar list becomes exactly the code's rebar grades. A code with no data leaves
    // all three lists empty.
    m_vRebarMaterials.clear();
    for (const Design::CMatRebar& r : m_vCodeRebarGrades)
        m_vRebarMaterials.push_back(r);
}

void XebData::FillBarSizes(Util::CBarHelper& bars) const
{
    bars.SetBarSizes(Design::ConcCodePtr(GetConcCode()));
}

namespace
{

// The code grades of a grade list, found by type and name: the first in list order, as a
// scan from the top finds it. A grade that a model material marks takes the marked name
// ("C30*"), under which it is found from then on.
class CCodeGradeIndex
{
public:
    // Only code grades are indexed, keyed by type and name. Each set is ordered, so begin() is the
    // lowest list position.
    explicit CCodeGradeIndex(const Util::CGradeHelper& grades)
    {
        for (int i = 0; i < grades.NumMatInfo(true); ++i)
        {
            const Util::CMatData d = grades.MatInfo(i, true);
            if (d.code) m_index[{d.type, d.name}].insert(i);
        }
    }

    // Marks the code grade of that type and name as the model's material number; false
    // when the code has no such grade.
    bool Mark(Util::CGradeHelper& grades, int type, int number, const std::string& name)
    {
        // The lowest position is taken and removed. A second material of the same name then marks
        // the next duplicate or, with none left, is added as its own grade.
        const auto it = m_index.find({type, name});
        if (it == m_index.end() || it->second.empty()) return false;
        const int i = *it->second.begin();
        it->second.erase(it->second.begin());
        Util::CMatData d = grades.MatInfo(i, true);
        d.name = name + "*";
        d.number = number;
        grades.SetMatInfo(i, d);
        // Re-indexed under the starred name, e.g. "C30*", so later lookups by that name find it.
        m_index[{type, d.name}].insert(i);
        return true;
    }

private:
    std::map<std::pair<int, std::string>, std::set<int>> m_index;
};

} // namespace

void XebData::FillMaterialGrades(Util::CGradeHelper& grades, int kind) const
{
    // kAllMaterials fills concrete then steel. Any other kind fills only its own type.
    grades.Clear();
    if (kind == Design::MatConcrete || kind == kAllMaterials)
    {
        grades.AddConcMat(GetConcCode(), "");
        // The index is built after the code grades are added, so model materials can mark them.
        CCodeGradeIndex codeGrades(grades);
        for (size_t i = 0; i < m_vConcreteMaterials.size(); ++i)
        {
            const Design::CMatConc& m = m_vConcreteMaterials[i];
            const int n = Count(i) + 1;
            // A model material matching a code grade marks it with number index+1. Otherwise it is
            // appended with its own properties and strength (Fc for concrete).
            if (!codeGrades.Mark(grades, Design::MatConcrete, n, m.Name()))
                grades.AddMatInfo(Design::MatConcrete, n, m.Name(), m.E(), m.FurtherProperty(),
                                  m.Density(), m.Fc(), 0.0, 0.0);
        }
    }
    if (kind == Design::MatSteel || kind == kAllMaterials)
    {
        grades.AddSteelMat("");
        // Rebuilt after the steel grades are added. Concrete grades marked above now sit under
        // starred names.
        CCodeGradeIndex codeGrades(grades);
        for (size_t i = 0; i < m_vSteelMaterials.size(); ++i)
        {
            const Design::CMatSteel& m = m_vSteelMaterials[i];
            const int n = Count(i) + 1;
            if (!codeGrades.Mark(grades, Design::MatSteel, n, m.Name()))
                grades.AddMatInfo(Design::MatSteel, n, m.Name(), m.E(), m.FurtherProperty(),
                                  m.Density(), m.Fy(), 0.0, 0.0);
        }
    }
}

void XebData::FillRebarGrades(Util::CRebarHelper& rebars) const
{
    rebars.SetRebarGrades(Design::ConcCodePtr(GetConcCode()), true, true);
    // The first code grade of each tag (marking keeps the tag), looked up once per material.
    std::unordered_map<std::string, int> codeGrades;
    // The scan runs from the end, so a tag repeated in the code ends up mapped to its lowest
    // index.
    for (int i = rebars.NumRebarGrade(true) - 1; i >= 0; --i)
        if (rebars.RebarGrade(i).code) codeGrades[rebars.RebarGradeTag(i, true)] = i;
    for (size_t i = 0; i < m_vRebarMaterials.size(); ++i)
    {
        const Design::CMatRebar& m = m_vRebarMaterials[i];
        const int n = Count(i) + 1;
        const auto code = codeGrades.find(m.Name());
        if (code == codeGrades.end())
        {
            rebars.AddRebarGrade(n, m.Name(), m.Label(), m.BarType(), m.E(), m.Fy(), m.Strain(),
                                 m.Density(), m.Thermal());
            continue;
        }
        const Util::CRebarGrade g = rebars.RebarGrade(code->second);
        // The code grade keeps its tag and code values and takes the material's one-based number
        // and a starred name.
        rebars.SetRebarGrade(code->second, n, m.Name() + "*", g.tag, g.barType, g.e, g.fy, g.strain,
                             g.density, g.thermal);
        // The code's grade stands for the first material of its name (the one a bar
        // input of that name takes): a later one is a grade of its own, which would
        // otherwise take the number of the first from every bar of it.
        codeGrades.erase(code);
    }
}

std::optional<Design::CMatRebar> XebData::CodeRebarGradeNamed(const std::string& name) const
{
    const Design::ConcCodeData* data = Design::ConcCodePtr(GetConcCode());
    if (!data) return std::nullopt;
    // Returns the first code grade whose tag equals name. No code data or no match gives nullopt.
    for (const Design::CMatRebar& grade : data->RebarGrades())
        if (grade.Tag() == name) return grade;
    return std::nullopt;
}

std::vector<Design::CMatRebar> XebData::TakeCodeRebarGradeValues()
{
    std::vector<Design::CMatRebar> replaced;
    for (Design::CMatRebar& m : m_vRebarMaterials)
    {
        // Only rebar materials named like a code grade tag are touched. All code properties, label
        // and tag are copied over the model's.
        const std::optional<Design::CMatRebar> grade = CodeRebarGradeNamed(m.Name());
        if (!grade) continue;
        Design::CMatRebar taken = m;
        taken.SetE(grade->E());
        taken.SetFy(grade->Fy());
        taken.SetStrain(grade->Strain());
        taken.SetDensity(grade->Density());
        taken.SetThermal(grade->Thermal());
        taken.SetBarType(grade->BarType());
        taken.SetLabel(grade->Label());
        taken.SetTag(grade->Tag());
        if (taken == m) continue;
        // Returned items are the previous versions of the changed materials, in list order.
        replaced.push_back(m);
        m = taken;
    }
    // SectionsEdited runs only when some material actually changed.
    if (!replaced.empty()) SectionsEdited();
    return replaced;
}

bool XebData::MergeSectionMaterials(CSection& section)
{
    SectionsEdited();
    for (int i = 0; i < section.NumComponents(); ++i)
    {
        const auto [type, number] = section.MaterialDesign(i);
        if (number < 0)
        {
            // A negative number names a code grade: -1 is code grade 0, -2 is grade 1.
            const int code = -number - 1;
            // Only concrete may name a code grade, and the index must be in range; otherwise
            // false.
            if (type != Design::MatConcrete || code >= Count(m_vCodeConcreteGrades.size()))
                return false;
            const Design::CMatConc& grade = m_vCodeConcreteGrades[static_cast<size_t>(code)];
            auto it =
                std::find_if(m_vConcreteMaterials.begin(), m_vConcreteMaterials.end(),
                             [&](const Design::CMatConc& m) { return m.Name() == grade.Name(); });
            if (it == m_vConcreteMaterials.end())
            {
                m_vConcreteMaterials.emplace_back();
                it = m_vConcreteMaterials.end() - 1;
            }
            *it = grade;
            section.SetMaterialDesign(i, Design::MatConcrete,
                                      Count(it - m_vConcreteMaterials.begin()) + 1);
        }
        CSecComp& comp = section.Component(i);
        if (comp.MaterialType() != Design::MatConcrete) continue;
        const int link = comp.Link().Mat();
        // Concrete components whose link already names a model rebar material are left unchanged.
        if (link >= 0) continue;
        const int code = -link - 1;
        if (code >= Count(m_vCodeRebarGrades.size())) return false;
        const Design::CMatRebar& grade = m_vCodeRebarGrades[static_cast<size_t>(code)];
        auto it =
            std::find_if(m_vRebarMaterials.begin(), m_vRebarMaterials.end(),
                         [&](const Design::CMatRebar& m) { return m.Name() == grade.Name(); });
        if (it == m_vRebarMaterials.end())
        {
            Design::CMatRebar fresh;
            fresh.SetBarType(1);
            m_vRebarMaterials.push_back(fresh);
            it = m_vRebarMaterials.end() - 1;
        }
        *it = grade;
        comp.Link().SetMat(Count(it - m_vRebarMaterials.begin()) + 1);
    }
    return true;
}

void XebData::ChangeUnits(const CUnit& units)
{
    // The old factor is read before the units are replaced, so result iteration lines convert from
    // the old displacement unit to the new one.
    const double from = Units().Conversion(DIM_DISPLACEMENT);
    const double to = units.Conversion(DIM_DISPLACEMENT);
    for (RuzXebResult& r : m_vResults)
        r.ConvertIterationLines(from, to);
    Units() = units;
}

} // namespace Vexal::Data

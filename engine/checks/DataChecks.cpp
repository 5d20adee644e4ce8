#include "engine/checks/DataChecks.h"

#include "model/SoilTypes.h"
#include "model/XebData.h"
#include "platform/core/NumberText.h"
#include "platform/core/Unit.h"
#include "platform/sections/BarInput.h"
#include "platform/sections/Section.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Vexal::Engine
{

namespace
{

// The legacy sand method (text files of general-data version 2) whose API sand strata
// have their friction angles checked.
constexpr int kLegacySandMethodApi = 1;

using Data::XebData;
using PairFinder = bool (XebData::*)(std::vector<std::pair<int, int>>&) const;

template <class V> int Count(const V& v)
{
    return static_cast<int>(v.size());
}

std::string IntText(int n)
{
    return std::to_string(n);
}

// A number for a message: up to six significant figures, "nan" and "inf" as such.
std::string Num(double d)
{
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    return Vexal::FileIO::FormatSignificant(d, 6);
}

// A record's name for a message: " (\"name\")", nothing when it has none.
std::string NameText(const std::string& name)
{
    return name.empty() ? std::string() : " (\"" + name + "\")";
}

class CChecker
{
public:
    explicit CChecker(const Data::XebData& model) : m(model), n(Count(model.m_vNodes)) {}

    CheckReport Run()
    {
        NodeOrder();
        NodeSpacing();
        PartialFactorsWithSoilDisplacement();
        SectionRanges();
        PileContinuity();
        Sections();
        SoilCoverage();
        SpecifiedCurveOrigins();
        RockLoadCase();
        RestraintStiffness();
        Pushover();
        RestraintNodes();
        LevelsOnPile();
        LoadNodes();
        StratumTopNodes();
        FiniteLoadsAndRestraints();
        StrataParameters();
        SoilModelNeeds();
        StrataLevels();
        SpecifiedCurvePoints();
        PushoverSettings();
        WorkLimits();
        WaterAndSurcharges();
        PMultipliers();
        GeneralFactors();
        LoadKinds();
        NodeSections();
        ConvergenceSettings();
        DoubtfulSand();
        SpecifiedCurveSteps();
        if (m_nUnlisted > 0)
            m_report.vLines.push_back(
                {m_bUnlistedError, std::string(m_bUnlistedError ? "ERROR" : "WARNING") + ": " +
                                       IntText(m_nUnlisted) +
                                       " further finding(s) are not listed"});
        ReadByRule();
        return std::move(m_report);
    }

private:
    // A refused model read from a file that did not give every value as written: those
    // values, as the open named them, may be the cause, and the user finds them only so.
    void ReadByRule()
    {
        if (!m_report.bErrors || m.m_vReadByRule.empty()) return;
        constexpr std::size_t kShown = 10;
        const std::vector<std::string>& notes = m.m_vReadByRule;
        std::string text = "ERROR: the file this model was read from did not give every value "
                           "as written; these were read by the file format's rule, as its "
                           "opening said:";
        for (std::size_t i = 0; i < notes.size() && i < kShown; ++i)
            text += (i == 0 ? " " : "; ") + notes[i];
        if (notes.size() > kShown)
            text += "; and " + IntText(static_cast<int>(notes.size() - kShown)) + " more";
        m_report.vLines.push_back({true, text});
    }

    // At most kMaxCheckLines lines are kept; the rest are counted in one last line.
    void Add(bool bError, std::string text)
    {
        m_report.bErrors = m_report.bErrors || bError;
        if (static_cast<int>(m_report.vLines.size()) < kMaxCheckLines)
        {
            m_report.vLines.push_back({bError, std::move(text)});
            return;
        }
        ++m_nUnlisted;
        m_bUnlistedError = m_bUnlistedError || bError;
    }
    void Error(std::string text) { Add(true, std::move(text)); }
    void Warning(std::string text) { Add(false, std::move(text)); }

    void NodeOrder()
    {
        for (int i = 1; i < n; ++i)
            if (!(m.m_vNodes[i].GetLevel() < m.m_vNodes[i - 1].GetLevel()))
            {
                Error(CheckText::NodesNotDescending);
                return;
            }
    }

    void NodeSpacing()
    {
        double dLargest = 0.0, dSmallest = 1e12;
        for (int i = 1; i < n; ++i)
        {
            const double d = std::fabs(m.m_vNodes[i].GetLevel() - m.m_vNodes[i - 1].GetLevel());
            dLargest = std::max(dLargest, d);
            dSmallest = std::min(dSmallest, d);
        }
        if (dLargest > 2.0 * dSmallest) Warning(CheckText::SpacingVaries);
    }

    void PartialFactorsWithSoilDisplacement()
    {
        if (!m.m_PartialFactor.IsUsed()) return;
        for (int k = 0; k < Count(m.m_vLoads); ++k)
            if (std::fabs(m.m_vLoads[k].GetSoilDisplacement()) > 1e-5)
                Warning(CheckText::PartialFactorsWithSoilDisp);
    }

    // The width and EI of every section the nodes use, within their physical range; each
    // value outside it is named with its section.
    void SectionRanges()
    {
        std::vector<bool> used(m.m_vSections.size(), false);
        for (int i = 0; i < n; ++i)
            if (const int s = m.m_vNodes[i].GetSection(); Data::IsValidNumber(s, used.size()))
                used[Data::IndexOfNumber(s)] = true;
        m_vBadSections.assign(used.size(), false);
        for (std::size_t k = 0; k < used.size(); ++k)
        {
            if (!used[k]) continue;
            const int number = static_cast<int>(k) + 1;
            const std::string rec = "Section " + IntText(number);
            const double width = m.GetSectionWidth(number), ei = m.GetSectionEI(number);
            if (!WithinBounds(width, kMinSectionWidth, kMaxSectionWidth))
            {
                FieldError(rec, "the width", width, DIM_LENGTH,
                           "it must lie from " + Shown(kMinSectionWidth, DIM_LENGTH) + " to " +
                               Shown(kMaxSectionWidth, DIM_LENGTH));
                m_vBadSections[k] = true;
            }
            if (!WithinBounds(ei, kMinSectionEI, kMaxSectionEI))
            {
                // A material or grade that names nothing is the cause, said by its name.
                if (const auto missing = m.MissingReferenceOf(number))
                    Error("ERROR: " + rec + NameText(m.m_vSections[k].Name()) + ": " +
                          MissingReferenceText(*missing) +
                          ": the section has no bending stiffness EI");
                else
                    FieldError(rec, "the bending stiffness EI", ei, DIM_BENDING_STIFFNESS,
                               "it must lie from " + Shown(kMinSectionEI, DIM_BENDING_STIFFNESS) +
                                   " to " + Shown(kMaxSectionEI, DIM_BENDING_STIFFNESS));
                m_vBadSections[k] = true;
            }
            // Reinforcement beyond what any typed or generated section holds (a file may
            // give any count): its bars would not be worked through in reasonable time.
            if (const long long bundles = SectionBundles(m.m_vSections[k]);
                bundles > Data::MaxBundlesPerSection)
                Error("ERROR: " + rec + NameText(m.m_vSections[k].Name()) + ": its bars are " +
                      std::to_string(bundles) + " bundles; a section holds at most " +
                      IntText(Data::MaxBundlesPerSection));
        }
    }

    // Why a section's reference names nothing, by what it was given as: "its bars' rebar
    // grade \"B600X\" is neither a rebar material of the model nor a grade of the design
    // code EC2_04".
    std::string MissingReferenceText(const XebData::MissingSectionReference& r) const
    {
        const std::string given = r.name.empty() ? IntText(r.number) : "\"" + r.name + "\"";
        if (!r.barGrade)
        {
            // The sections take their concrete and steel from the model's own materials.
            const std::string kind =
                r.materialType == Data::Design::MatConcrete ? "concrete" : "steel";
            const std::string component = "its component " + IntText(r.component);
            if (r.name.empty() && r.number <= 0)
                return component + " has no " + kind + " material of the model";
            return component + "'s " + kind + " material " + given + " is no " + kind +
                   " material of the model";
        }
        const std::string code = "the design code " + m.m_General.GetConcreteCodeName();
        if (r.name.empty() && r.number == 0) return "its bars have no rebar grade";
        if (r.name.empty() && r.number < 0)
            return "its bars' rebar grade is grade " + IntText(-r.number) + " of " + code +
                   ", which has no such grade";
        return "its bars' rebar grade " + given +
               " is neither a rebar material of the model nor a grade of " + code;
    }

    void PileContinuity()
    {
        // A width or stiffness that is not a number is no more continuous than a zero one.
        // A section named for its values above says it for its nodes.
        for (int i = 0; i + 1 < n; ++i)
        {
            const int s = m.m_vNodes[i].GetSection();
            if (Data::IsValidNumber(s, m_vBadSections.size()) &&
                m_vBadSections[Data::IndexOfNumber(s)])
                continue;
            if (!(m.GetWidthAtNode(i) >= 1e-6) || !(m.GetEIAtNode(i) >= 1e-6))
            {
                Error(CheckText::PileNotContinuous);
                return;
            }
        }
    }

    void Sections()
    {
        if (m.m_vSections.empty()) Error(CheckText::NoSections);
    }

    void SoilCoverage()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (mode == Data::SoilModel::SpecifiedPY)
        {
            const int nCurves = Count(m.m_vPYCurves);
            if (nCurves < n)
                Error(CheckText::InsufficientCurves);
            else if (nCurves > n)
                Warning(CheckText::ExcessiveCurves);
            return;
        }
        if (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY) return;
        if (n == 0) Error(CheckText::SoilNotContinuous);
        int first = n - 1;
        for (int i = 0; i < n; ++i)
            if (m.GetSoilIndexAtNode(i) > 0)
            {
                first = i;
                break;
            }
        for (int i = std::max(first, 0); i < n; ++i)
            if (m.GetSoilIndexAtNode(i) <= 0) Error(CheckText::SoilNotContinuous);

        if (m.m_General.m_nLegacySandMethod != kLegacySandMethodApi) return;
        ApiSandList(&XebData::FindApiSandNodesPhiAbove40, CheckText::PhiAbove40, true);
        ApiSandList(&XebData::FindApiSandNodesPhiBelow20, CheckText::PhiBelow20, true);
        ApiSandList(&XebData::FindApiSandNodesPhi20To29, CheckText::Phi20To29, false);
    }

    template <size_t N>
    void ApiSandList(PairFinder find, const char* const (&header)[N], bool bError)
    {
        // Each list starts empty: it names only its own nodes.
        std::vector<std::pair<int, int>> nodes;
        (m.*find)(nodes);
        if (nodes.empty()) return;
        auto line = [&](std::string text)
        { bError ? Error(std::move(text)) : Warning(std::move(text)); };
        for (const char* text : header)
            line(text);
        line(" ");
        for (const auto& [node, stratum] : nodes)
            line("\tNode " + IntText(node + 1) + " in Soil " + IntText(stratum));
    }

    void SpecifiedCurveOrigins()
    {
        if (m.SoilMode() != Data::SoilModel::SpecifiedPY) return;
        for (int k = 0; k < Count(m.m_vPYCurves); ++k)
        {
            const Data::RuzCurve& curve = m.m_vPYCurves[k];
            // A curve without points has no origin either; a NaN is not 0.
            if (curve.NumPoints() < 1 || !(curve.Point(0).p == 0.0 && curve.Point(0).y == 0.0))
                Error("ERROR : Specified P-y curve " + IntText(k + 1) +
                      " : (P1,Y1) should always be (0,0)");
        }
    }

    void RockLoadCase()
    {
        if (m.SoilMode() != Data::SoilModel::GeneratedPY) return;
        for (int k = 0; k < Count(m.m_vSoils); ++k)
            if (const Data::SoilType t = m.m_vSoils[k].GetSoilType();
                t == Data::SoilType::WeakRock || t == Data::SoilType::StrongRock)
            {
                Warning(CheckText::RockLoadCase);
                return;
            }
    }

    void RestraintStiffness()
    {
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (m.m_vRestraints[k].GetLateralStiffness() < 0)
            {
                Error(CheckText::NegativeLateral);
                break;
            }
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (m.m_vRestraints[k].GetRotationalStiffness() < 0)
            {
                Error(CheckText::NegativeRotational);
                break;
            }
    }

    void Pushover()
    {
        if (m.m_General.GetAnalysisType() == Data::AnalysisType::Standard) return;
        const int nPoints = Count(m.m_vPushoverData);
        if (nPoints == 0) Error(CheckText::PushoverDataNeeded);
        if (!m.IsInputByNode())
        {
            const double top = n > 0 ? m.m_vNodes[0].GetLevel() : 0.0;
            const double bottom = n > 0 ? m.m_vNodes[n - 1].GetLevel() : 0.0;
            auto outside = [&](double z) { return n == 0 || !(z <= top && z >= bottom); };
            for (int k = 0; k < nPoints; ++k)
                if (outside(m.m_vPushoverData[k].m_dLoadLevel.Value()) ||
                    outside(m.m_vPushoverData[k].m_dDispLevel.Value()))
                {
                    Error(CheckText::PushoverLevelOutside);
                    break;
                }
        }
        else
        {
            auto outside = [&](int node) { return node < 1 || node > n; };
            for (int k = 0; k < nPoints; ++k)
                if (outside(m.m_vPushoverData[k].m_nLoadNode.Value()) ||
                    outside(m.m_vPushoverData[k].m_nDispNode.Value()))
                {
                    Error(CheckText::PushoverNodeOutside);
                    break;
                }
        }
        const double dLimit = m.m_Converge.m_dMaxIncrementalDisp.Value();
        for (int k = 0; k < nPoints; ++k)
            if (std::fabs(m.m_vPushoverData[k].m_dDisplacement.Value()) > dLimit)
            {
                Error("ERROR: Pushover data table includes displacements greater than " +
                      Shown(dLimit, DIM_DISPLACEMENT));
                break;
            }
    }

    // Node numbers count from 1: node 0 names no node either.
    bool BadNode(int node) const { return node < 1 || node > n; }

    void RestraintNodes()
    {
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (BadNode(m.m_vRestraints[k].GetNode()))
            {
                Error("ERROR: Restraints table references node " +
                      IntText(m.m_vRestraints[k].GetNode()) + " which is deleted");
                return;
            }
    }

    void LevelsOnPile()
    {
        if (m.IsInputByNode() || m.m_vPileLevels.empty()) return;
        const double top = m.m_vPileLevels.front().GetLevel();
        const double bottom = m.m_vPileLevels.back().GetLevel();
        auto outside = [&](double z) { return !(z <= top && z >= bottom); };
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (outside(m.m_vRestraints[k].GetLevel()))
                Error("ERROR: Restraint " + IntText(k + 1) + " is outside the length of the pile.");
        for (int k = 0; k < Count(m.m_vLoads); ++k)
            if (outside(m.m_vLoads[k].GetLevel()))
                Error("ERROR: Load/displacement " + IntText(k + 1) +
                      " is outside the length of the pile.");
    }

    void LoadNodes()
    {
        for (int k = 0; k < Count(m.m_vLoads); ++k)
            if (BadNode(m.m_vLoads[k].GetNode()))
            {
                Error("ERROR: Applied Loads and Soil Displacements table references node " +
                      IntText(m.m_vLoads[k].GetNode()) + " which is deleted");
                return;
            }
    }

    void StratumTopNodes()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY) return;
        const int nStrata = Count(m.m_vSoils);
        // The first stratum with a top node outside the pile ends the check of the order:
        // only the strata above it are compared with the later ones.
        int valid = nStrata;
        for (int s = 0; s < nStrata; ++s)
        {
            const int top = m.m_vSoils[s].m_nTopNode.Value();
            if (top > n)
                Warning("WARNING: Soil Data table references node " + IntText(top) +
                        " which is deleted");
            else if (top <= 0)
                Error("ERROR: Soil Data table references node " + IntText(top) +
                      " which is invalid");
            else
                continue;
            valid = s;
            break;
        }
        m_bStrataReported = valid < nStrata;
        if (valid == 0) return;
        // One line per stratum whose top node is not below every earlier valid one, naming
        // the earlier stratum with the lowest top node: linear in the number of strata.
        int lowest = 0;
        for (int u = 1; u < nStrata; ++u)
        {
            const int deepest = m.m_vSoils[lowest].m_nTopNode.Value();
            const int top = m.m_vSoils[u].m_nTopNode.Value();
            if (top <= deepest) m_bStrataReported = true;
            if (top == deepest)
                Error("ERROR: Layer " + IntText(u + 1) + "'s top node is the same as layer " +
                      IntText(lowest + 1) + "'s top node");
            else if (top < deepest)
                Error("ERROR: Layer " + IntText(u + 1) + "'s top node is above layer " +
                      IntText(lowest + 1) + "'s top node");
            else if (u < valid)
                lowest = u;
        }
    }

    std::string Shown(double stored, Data::Quantity q) const
    {
        return ShownValue(m.Units(), stored, q);
    }

    // The checks run on the stored value; the message shows it in the user's units.
    void FieldError(const std::string& record, const char* field, double value, Data::Quantity q,
                    const std::string& rule)
    {
        Error("ERROR: " + record + ": " + field + " is " + Shown(value, q) + "; " + rule);
    }

    struct Field
    {
        const char* name;
        double value;
        Data::Quantity quantity;
    };

    void FiniteLoadsAndRestraints()
    {
        for (int k = 0; k < Count(m.m_vLoads); ++k)
        {
            const Data::RuzLoadData& l = m.m_vLoads[k];
            const std::string rec = "Load " + IntText(k + 1);
            const Field fields[] = {
                {"the horizontal force", l.GetForce(), DIM_FORCE},
                {"the moment", l.GetMoment(), DIM_MOMENT},
                {"the soil displacement", l.GetSoilDisplacement(), DIM_DISPLACEMENT},
                {"the level", l.GetLevel(), DIM_LENGTH}};
            for (const auto& [name, v, q] : fields)
                if (!std::isfinite(v)) FieldError(rec, name, v, q, "it must be a finite number");
        }
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
        {
            const auto& r = m.m_vRestraints[k];
            const std::string rec = "Restraint " + IntText(k + 1);
            const Field fields[] = {
                {"the lateral stiffness", r.GetLateralStiffness(), DIM_FORCE_PER_LENGTH},
                {"the rotational stiffness", r.GetRotationalStiffness(), DIM_ROTATIONAL_STIFFNESS},
                {"the level", r.GetLevel(), DIM_LENGTH}};
            for (const auto& [name, v, q] : fields)
                if (!std::isfinite(v)) FieldError(rec, name, v, q, "it must be a finite number");
        }
    }

    // The row a stratum's fields are named and shown by: its soil type's, or in the
    // generated soil model, for a stratum without one of its types (none set, or one left
    // from the elastic-plastic model), a soft clay's, as the run and the soil table take it.
    static const Data::SoilTypeRow& ShownAs(Data::SoilModel mode, const Data::RuzXebSoil& s)
    {
        const Data::SoilTypeRow* row = Data::SoilTypeOfStratum(mode, s);
        if (row && (mode != Data::SoilModel::GeneratedPY || row->generated)) return *row;
        return *Data::FindSoilType(Data::SoilType::SoftClay);
    }

    void StrataParameters()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY) return;
        for (int k = 0; k < Count(m.m_vSoils); ++k)
        {
            const Data::RuzXebSoil& s = m.m_vSoils[k];
            const std::string rec = "Soil stratum " + IntText(k + 1);
            // (The order of the strata is that of their top nodes, checked above.)
            const double top = s.m_dTopLevel.Value();
            if (!std::isfinite(top))
                FieldError(rec, "the top level", top, DIM_LENGTH, "it must be a finite number");
            // Every field of every stratum is a number; those no stratum may hold below
            // zero are held to it whatever the type. The angle has its own range.
            const Data::SoilTypeRow& row = ShownAs(mode, s);
            for (const Data::SoilParamDef& def : Data::SoilParams())
            {
                if (def.param == Data::SoilParam::FrictionAngle) continue;
                const double v = Data::SoilParamValue(s, def.param);
                const Data::Quantity q = row.Use(def.param).quantity;
                if (def.neverNegative && !(std::isfinite(v) && v >= 0.0))
                    FieldError(rec, row.NameOf(def.param), v, q,
                               "it must be a finite number, not negative");
                else if (!std::isfinite(v))
                    FieldError(rec, row.NameOf(def.param), v, q, "it must be a finite number");
            }
            const double phi = s.m_dFrictionAngle.Value();
            if (!(phi >= 0.0 && phi < 90.0))
                FieldError(rec, "the angle of internal friction", phi, DIM_NONE,
                           "it must lie from 0 up to (not including) 90 degrees");
        }
    }

    // The values a stratum's soil type cannot do without (the soil type table): a zero
    // there is a row typed in part, or a curve that cannot be drawn. Values that are
    // not numbers, and negative ones no stratum may hold, are found above.
    void SoilModelNeeds()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY) return;
        for (int k = 0; k < Count(m.m_vSoils); ++k)
        {
            const Data::RuzXebSoil& s = m.m_vSoils[k];
            const std::string rec = "Soil stratum " + IntText(k + 1);
            const Data::SoilTypeRow* row = Data::SoilTypeOfStratum(mode, s);
            if (!row || (mode == Data::SoilModel::GeneratedPY && !row->generated))
            {
                Error("ERROR: " + rec +
                      ": the soil type is not set; choose the type of the stratum");
                continue;
            }
            for (const Data::SoilParamDef& def : Data::SoilParams())
            {
                const Data::SoilParamUse& use = row->Use(def.param);
                const double v = Data::SoilParamValue(s, def.param);
                if (use.need != Data::ParamNeed::AboveZero || !std::isfinite(v) || v > 0.0 ||
                    (v < 0.0 && (def.neverNegative || def.param == Data::SoilParam::FrictionAngle)))
                    continue;
                FieldError(rec, row->NameOf(def.param), v, use.quantity,
                           std::string(row->noun) + " needs it above zero");
            }
        }
    }

    void SpecifiedCurvePoints()
    {
        if (m.SoilMode() != Data::SoilModel::SpecifiedPY) return;
        for (int k = 0; k < std::min(n, Count(m.m_vPYCurves)); ++k)
        {
            const Data::RuzCurve& c = m.m_vPYCurves[k];
            const std::string rec = "Specified P-y curve " + IntText(k + 1);
            if (c.NumPoints() < 2)
            {
                Error("ERROR: " + rec + ": it has " + IntText(c.NumPoints()) +
                      " point(s); it needs the origin and at least one more");
                continue;
            }
            // The origin has its own check.
            bool reported = false;
            for (int j = 1; j < c.NumPoints(); ++j)
            {
                // The curve is a pressure for each deflection: along the points it uses
                // (those with a pressure; the run skips zero ones), y must never fall.
                if (!reported && std::fabs(c.Point(j).p) > 1e-12 && c.Point(j).y < c.Point(j - 1).y)
                {
                    reported = true;
                    FieldError(rec, ("Y" + IntText(j + 1)).c_str(), c.Point(j).y, DIM_DISPLACEMENT,
                               "it must not be smaller than Y" + IntText(j) + " (" +
                                   Shown(c.Point(j - 1).y, DIM_DISPLACEMENT) + ")");
                }
                if (!std::isfinite(c.Point(j).p))
                    FieldError(rec, ("P" + IntText(j + 1)).c_str(), c.Point(j).p,
                               DIM_FORCE_PER_LENGTH, "it must be a finite number");
                if (!std::isfinite(c.Point(j).y))
                    FieldError(rec, ("Y" + IntText(j + 1)).c_str(), c.Point(j).y, DIM_DISPLACEMENT,
                               "it must be a finite number");
            }
        }
    }

    void PushoverSettings()
    {
        if (m.m_General.GetAnalysisType() == Data::AnalysisType::Standard ||
            m.m_vPushoverData.empty())
            return;
        const Data::RuzXebGeneral& g = m.m_General;
        if (g.GetPushoverCurveType() == Data::PushoverCurveType::Displacements)
        {
            // The search brackets the target between the trials under the two initial
            // loads: they must be numbers, not zero, and differ.
            const double a = g.m_dInitialLoad1.Value(), b = g.m_dInitialLoad2.Value();
            if (!std::isfinite(a) || a == 0.0)
                FieldError("General data", "the first initial pushover load", a, DIM_FORCE,
                           "it must be a finite number, not zero");
            if (!std::isfinite(b) || b == 0.0)
                FieldError("General data", "the second initial pushover load", b, DIM_FORCE,
                           "it must be a finite number, not zero");
            if (std::isfinite(a) && std::isfinite(b) && a == b && a != 0.0)
                FieldError("General data", "the second initial pushover load", b, DIM_FORCE,
                           "it must differ from the first");
            const double t = g.m_dPushoverTolerance.Value();
            if (!(std::isfinite(t) && t > 0.0))
                FieldError("General data", "the pushover tolerance", t, DIM_DISPLACEMENT,
                           "it must be a finite number above zero");
        }
        for (int k = 0; k < Count(m.m_vPushoverData); ++k)
        {
            const auto& p = m.m_vPushoverData[k];
            const std::string rec = "Pushover point " + IntText(k + 1);
            if (!std::isfinite(p.m_dDisplacement.Value()))
                FieldError(rec, "the displacement", p.m_dDisplacement.Value(), DIM_DISPLACEMENT,
                           "it must be a finite number");
            if (!std::isfinite(p.m_dLoad.Value()))
                FieldError(rec, "the load", p.m_dLoad.Value(), DIM_FORCE,
                           "it must be a finite number");
        }
    }

    // Strata entered by level lie one below the other: each top below the one before
    // (unless their top nodes have told of it already).
    void StrataLevels()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (m_bStrataReported || m.IsInputByNode() ||
            (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY))
            return;
        for (int k = 1; k < Count(m.m_vSoils); ++k)
        {
            const double above = m.m_vSoils[k - 1].m_dTopLevel.Value();
            const double top = m.m_vSoils[k].m_dTopLevel.Value();
            if (std::isfinite(above) && std::isfinite(top) && !(top < above))
                FieldError("Soil stratum " + IntText(k + 1), "the top level", top, DIM_LENGTH,
                           "it must lie below the top level of stratum " + IntText(k) + " (" +
                               Shown(above, DIM_LENGTH) + "): the strata overlap");
        }
    }

    void WaterAndSurcharges()
    {
        for (int k = 0; k < Count(m.m_vWater); ++k)
        {
            const Data::CRuzWater& w = m.m_vWater[k];
            const std::string rec = "Water point " + IntText(k + 1);
            if (!std::isfinite(w.GetLevel()))
                FieldError(rec, "the level", w.GetLevel(), DIM_LENGTH,
                           "it must be a finite number");
            const Field nonNegative[] = {{"the pressure", w.GetPressure(), DIM_PRESSURE},
                                         {"the unit weight", w.GetUnitWeight(), DIM_UNIT_WEIGHT}};
            for (const auto& [name, v, q] : nonNegative)
                if (!(std::isfinite(v) && v >= 0.0))
                    FieldError(rec, name, v, q, "it must be a finite number, not negative");
        }
        for (int k = 0; k < Count(m.m_vSurcharges); ++k)
        {
            const Data::RuzXebSurcharge& c = m.m_vSurcharges[k];
            const std::string rec = "Surcharge " + IntText(k + 1);
            if (!std::isfinite(c.GetLevel()))
                FieldError(rec, "the level", c.GetLevel(), DIM_LENGTH,
                           "it must be a finite number");
            const double p = c.GetPressure();
            if (!WithinBounds(p, -kMaxSurcharge, kMaxSurcharge))
                FieldError(rec, "the pressure", p, DIM_PRESSURE,
                           "it must be a finite number no larger than " +
                               Shown(kMaxSurcharge, DIM_PRESSURE));
        }
    }

    // A p-multiplier scales the soil's resistance at its level: below zero the soil would
    // push the pile along with the load; one that is not a number the run would leave out.
    void PMultipliers()
    {
        for (int k = 0; k < Count(m.m_vModificationFactors); ++k)
        {
            const Data::CRuzXebModificationFactors& f = m.m_vModificationFactors[k];
            const std::string rec = "Modification factor " + IntText(k + 1);
            if (!std::isfinite(f.GetLevel()))
                FieldError(rec, "the level", f.GetLevel(), DIM_LENGTH,
                           "it must be a finite number");
            if (!(std::isfinite(f.GetFactor()) && f.GetFactor() >= 0.0))
                FieldError(rec, "the factor", f.GetFactor(), DIM_NONE,
                           "it must be a finite number, not negative");
        }
    }

    void GeneralFactors()
    {
        const double f = m.m_General.m_dFactorSoilE.Value();
        if (!(std::isfinite(f) && f > 0.0))
            FieldError("General data", "the factor on soil E", f, DIM_NONE,
                       "it must be a finite number above zero");
    }

    void LoadKinds()
    {
        for (int k = 0; k < Count(m.m_vLoads); ++k)
        {
            const Data::RuzLoadData& l = m.m_vLoads[k];
            const std::string rec = "Load " + IntText(k + 1);
            const int type = l.m_nLoadType.Value(), effect = l.m_nLoadEffect.Value();
            if (type != Data::ToStored(Data::LoadType::Permanent) &&
                type != Data::ToStored(Data::LoadType::Variable))
                FieldError(rec, "the load type", type, DIM_NONE,
                           "it must be 1 (permanent) or 2 (variable)");
            if (effect != Data::ToStored(Data::LoadEffect::Disturbing) &&
                effect != Data::ToStored(Data::LoadEffect::Restoring))
                FieldError(rec, "the load effect", effect, DIM_NONE,
                           "it must be 1 (disturbing) or 2 (restoring)");
        }
    }

    void NodeSections()
    {
        const int nSections = Count(m.m_vSections);
        if (nSections == 0) return; // "No pile sections" says it
        for (int i = 0; i < n; ++i)
        {
            const int section = m.m_vNodes[i].GetSection();
            if (!m.FindSection(section))
                FieldError("Node " + IntText(i + 1), "the section", section, DIM_NONE,
                           "no section of that number exists");
        }
    }

    // A limit that is not a number never compares: a tolerance that is not a number
    // lets no increment converge, a deflection limit that is not a number is never
    // exceeded. Values below their range fall back to the defaults (as documented).
    void ConvergenceSettings()
    {
        const Data::RuzXebConverge& c = m.m_Converge;
        const Field fields[] = {
            {"the displacement tolerance", c.m_dDispTolerance.Value(), DIM_DISPLACEMENT},
            {"the pressure tolerance", c.m_dPressureTolerance.Value(), DIM_PRESSURE},
            {"the damping coefficient", c.m_dDamping.Value(), DIM_DAMPING},
            {"the maximum incremental displacement", c.m_dMaxIncrementalDisp.Value(), DIM_LENGTH}};
        for (const auto& [name, v, q] : fields)
            if (!std::isfinite(v))
                FieldError("Convergence data", name, v, q, "it must be a finite number");
    }

    // An angle of internal friction that no sand has: above kMaxSandFrictionAngle the sand
    // formulas grow without bound towards 90 degrees.
    void DoubtfulSand()
    {
        if (m.SoilMode() != Data::SoilModel::GeneratedPY) return;
        for (int k = 0; k < Count(m.m_vSoils); ++k)
        {
            const Data::RuzXebSoil& s = m.m_vSoils[k];
            const Data::SoilType type = s.GetSoilType();
            if (type != Data::SoilType::SandReese && type != Data::SoilType::SandApi) continue;
            const std::string rec = "Soil stratum " + IntText(k + 1);
            const double phi = s.m_dFrictionAngle.Value();
            // The legacy sand method lists API sand above 40 degrees itself.
            const bool listed = type == Data::SoilType::SandApi &&
                                m.m_General.m_nLegacySandMethod == kLegacySandMethodApi;
            if (!listed && phi > kMaxSandFrictionAngle && phi < 90.0)
                FieldError(rec, "the angle of internal friction", phi, DIM_NONE,
                           "no sand has more than " + Num(kMaxSandFrictionAngle) + " degrees");
        }
    }

    // A curve that rises at one deflection gives its node an infinite spring.
    void SpecifiedCurveSteps()
    {
        if (m.SoilMode() != Data::SoilModel::SpecifiedPY) return;
        for (int k = 0; k < std::min(n, Count(m.m_vPYCurves)); ++k)
        {
            const Data::RuzCurve& c = m.m_vPYCurves[k];
            for (int j = 1; j < c.NumPoints(); ++j)
            {
                const auto& a = c.Point(j - 1);
                const auto& b = c.Point(j);
                if (std::fabs(b.p) > 1e-12 && b.y == a.y && b.p != a.p)
                {
                    FieldError("Specified P-y curve " + IntText(k + 1),
                               ("Y" + IntText(j + 1)).c_str(), b.y, DIM_DISPLACEMENT,
                               "the same as Y" + IntText(j) + " while P changes from " +
                                   Shown(a.p, DIM_FORCE_PER_LENGTH) + " to " +
                                   Shown(b.p, DIM_FORCE_PER_LENGTH) +
                                   ": a curve needs a deflection for each pressure");
                    break;
                }
            }
        }
    }

    void WorkLimits()
    {
        const int increments = m.m_General.m_nIncrements.Value();
        // No increment analyses nothing.
        if (increments < 1 || increments > kMaxIncrements)
            Error("ERROR: General data: the number of increments is " + IntText(increments) +
                  "; it must lie from 1 to " + IntText(kMaxIncrements));
        const int iterations = m.m_Converge.m_nMaxIterations.Value();
        if (iterations > kMaxIterations)
            Error("ERROR: Convergence data: the maximum number of iterations is " +
                  IntText(iterations) + "; it must not exceed " + IntText(kMaxIterations));
        if (n > kMaxAnalysisNodes)
            Error("ERROR: The pile has " + IntText(n) + " nodes; an analysis takes at most " +
                  IntText(kMaxAnalysisNodes));
        if (m.m_General.GetAnalysisType() != Data::AnalysisType::Standard &&
            Count(m.m_vPushoverData) > kMaxPushoverPoints)
            Error("ERROR: The pushover data table has " + IntText(Count(m.m_vPushoverData)) +
                  " points; a pushover takes at most " + IntText(kMaxPushoverPoints));
    }

    const Data::XebData& m;
    const int n;
    CheckReport m_report;
    int m_nUnlisted = 0;
    bool m_bStrataReported = false;   // the order of the strata's top nodes was faulted
    std::vector<bool> m_vBadSections; // by section index: its width or EI was named
    bool m_bUnlistedError = false;
};

} // namespace

std::string ShownValue(const Data::CUnit& units, double stored, Data::Quantity q)
{
    const std::string label = units.Label(q, false);
    const std::string figure = Num(stored * units.Factor(q));
    // A bare fraction ("-") shows as the number alone, an angle with its degree sign.
    if (label.empty() || label == "-") return figure;
    return figure + (label == "°" ? "" : " ") + label;
}

bool WithinBounds(double value, double lo, double hi)
{
    return value >= lo - kBoundTolerance * std::fabs(lo) &&
           value <= hi + kBoundTolerance * std::fabs(hi);
}

long long SectionBundles(const Data::CSection& section)
{
    long long total = 0;
    for (int i = 0; i < section.NumComponents(); ++i)
    {
        const Data::CSecComp& c = section.Component(i);
        long long grouped = 0;
        for (const Data::CRebar* r : {&c.GeneralRebar(), &c.TemplateRebar()})
            for (const Data::CBarGroup& g : r->Groups())
                grouped += std::max(g.NumBundles(), 0);
        const long long bars = static_cast<long long>(c.Bars().size());
        const long long listed = (bars + Data::MaxBarsPerBundle - 1) / Data::MaxBarsPerBundle;
        total += std::max(grouped, listed);
    }
    return total;
}

CheckReport CheckAnalysisData(const Data::XebData& model)
{
    return CChecker(model).Run();
}

} // namespace Vexal::Engine

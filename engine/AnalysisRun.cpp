/*
 * Runs one lateral pile analysis on a model and writes its results, messages and termination code
 * back into that model. The constructor does the whole run in a fixed order: it checks the data,
 * builds the moment-curvature laws and the soil springs, factorises the pile and total stiffness,
 * checks the total stiffness's condition estimate, and then solves each load increment. Each
 * ending, whether a data error, a singular matrix, no convergence or a precision refusal, goes
 * through Terminate or ReportTermination, which set m_bEnded and the termination code and add the
 * message to the last result. A probe mode stops after the condition estimate, so that node-count
 * advice can try smaller piles through ProbeStiffness. A thread-local stack of CResultRecycler
 * objects lets successive runs reuse result records and the adjustment list.
 */
#include "engine/AnalysisRun.h"

#include "engine/NodeCountAdvice.h"
#include "engine/PrecisionCheck.h"
#include "engine/checks/DataChecks.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/EngineUnits.h"
#include "model/Range.h"
#include "model/XebData.h"
#include "platform/core/Dimension.h"
#include "platform/core/NumberText.h"
#include "platform/core/StringTable.h"

#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace Vexal::Engine
{

using Data::XebData;
namespace Units = Data::Units;

namespace
{
// Maps the whole pages of a block about to be written in one call, where the kernel can:
// on a virtual machine each first touch of a page otherwise traps on its own, and a run's
// results are fresh memory of a few hundred pages. Changes no value; a no-op elsewhere.
void PrepareForWriting(const void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Only whole pages inside the block are advised. For example, data at 0x1010 with 0x3000 bytes
    // gives begin 0x2000 and end 0x4000, so the partly used first and last pages are left alone.
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    // When the block covers no whole page, end is not above begin and nothing is advised.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Texts of the run (string table ids).
enum EngineString
{
    // ReportTermination reaches these ids as 45619 plus a termination code, so a code of 1 gives
    // 45620, the data-error text, and 2 gives 45621, the pile-singular text. The first six ids
    // must stay consecutive.
    kStrDataError = 45620,
    kStrPileSingular = 45621,
    kStrTotalSingular = 45622,
    kStrDeflectionLimit = 45623,
    kStrNoConvergence = 45624,
    kStrMomentBeyondTable = 45631,
    kStrInvalidTable = 45632,
    kStrBadNode = 45633,
    kStrTooFewCurves = 45634,
    kStrTooFewNodes = 45635,
    kStrNoStratum = 45636,
    kStrBadTable = 45637,
    kStrTooManyNodes = 45638,
    kStrRunFailed = 45639,
    // The text ends in a space because StoreIncrementResults appends the increment number to it
    // directly.
    kStrIncrementFinished = 45640,
    kStrBadLevel = 45641,
    kStrPrecisionLost = 45642,
    kStrPrecisionLostAtAnyCount = 45643,
    kStrUnfactorised = 45644,
    kStrUnfactorisedAtAnyCount = 45645,
};

// The largest pile the run itself takes, for callers that run it without the data checks
// (which refuse more than kMaxAnalysisNodes): the band solver's time and memory grow with
// n.
constexpr int kMaxNodes = 100000;

// The texts use the %d and %s fields that Format fills in order. Registration happens once,
// through RegisterEngineStrings.
const StringTableEntry kEngineStrings[] = {
    {kStrDataError, "** Data error **"},
    {kStrPileSingular, " ** Failed to invert pile stiffness matrix **"},
    {kStrTotalSingular, " ** Failed to invert total stiffness matrix **"},
    {kStrDeflectionLimit, " ** Incremental deflection > limit at iteration %d **"},
    {kStrNoConvergence, " ** Failed to converge at iteration %d **"},
    {kStrMomentBeyondTable, " ** Moment outside moment-curvature table at iteration %d **"},
    {kStrInvalidTable, "Moment-curvature table %d has no usable interval"},
    {kStrBadNode, "%s %d: node %d is not between 1 and %d"},
    {kStrTooFewCurves, "Specified p-y curves: %d curves for %d nodes"},
    {kStrTooFewNodes, "At least two nodes are needed for the soil springs"},
    {kStrNoStratum, "No soil stratum starts at a node of the pile"},
    {kStrBadTable, "Section %d: moment-curvature table %d does not exist"},
    {kStrTooManyNodes, "%d nodes: the analysis takes at most %d"},
    {kStrRunFailed, "Analysis stopped: %s"},
    {kStrIncrementFinished, "Analysis finished for increment "},
    {kStrBadLevel, "Node %d: the level is not below the level of the node above"},
    {kStrPrecisionLost, "The total stiffness cannot be solved to sound precision with %d nodes "
                        "(condition estimate %s, limit %s): use at most %d nodes"},
    {kStrPrecisionLostAtAnyCount,
     "The total stiffness cannot be solved to sound precision with %d nodes (condition "
     "estimate %s, limit %s), nor with fewer: no smaller node count tried could be; check "
     "the bending stiffness of the sections against the soil springs and restraints, and, "
     "where the program makes the nodes, the levels and node spacing that fix their count"},
    {kStrUnfactorised,
     "The total stiffness cannot be solved to sound precision with %d nodes (it could not be "
     "factorised; the same pile with %d nodes gives a condition estimate of %s, limit %s): use "
     "at most %d nodes"},
    {kStrUnfactorisedAtAnyCount,
     "The total stiffness cannot be solved to sound precision with %d nodes (it could not be "
     "factorised), nor with fewer: no smaller node count tried could be; check the bending "
     "stiffness of the sections against the soil springs and restraints, and, where the "
     "program makes the nodes, the levels and node spacing that fix their count"},
};

std::string Int(long long v)
{
    return Vexal::FileIO::FormatInt(v);
}

// A figure of a message with the given decimals, or as many as show a smaller value to
// three significant figures: a value that is not zero never reads as zero.
std::string NonZero(double v, int decimals)
{
    return Vexal::FileIO::FormatFixedNonZero(v, decimals, 3);
}

// Two significant digits in scientific notation, whatever the locale.
std::string Scientific(double v)
{
    return Vexal::FileIO::FormatScientific(v, 1);
}

// Substitutes the printf-style fields %d and %s of a text in order.
std::string Format(const std::string& text, std::initializer_list<std::string> args)
{
    // Arguments are used in the order the fields appear. A field with no argument left becomes
    // empty, and arguments left over are dropped.
    std::string out;
    auto it = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Only %d and %s count as fields. Any other '%' is copied as it stands, and so is a '%' at
        // the very end.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's'))
        {
            if (it != args.end()) out += *it++;
            // Skips the field's letter so that it is not copied.
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

std::string Text(int id)
{
    // Called on every lookup so that a text can be read before any run has registered the table.
    // The registration itself happens only once.
    RegisterEngineStrings();
    return LoadString(id);
}

} // namespace

void RegisterEngineStrings()
{
    // A function-local static is initialised only once, even when threads call this at the same
    // time, so the table is registered a single time per process.
    static const bool registered =
        RegisterStrings(kEngineStrings, sizeof kEngineStrings / sizeof kEngineStrings[0]);
    (void)registered;
}

// ---- The run ------------------------------------------------------------------------

CAnalysisRun::CAnalysisRun(XebData& model, IAnalysisProgress* progress,
                           std::vector<int>& pointCounts, std::vector<double>& curveDisp,
                           std::vector<double>& curvePressure)
    : CAnalysisRun(model, progress, pointCounts, curveDisp, curvePressure, false)
{
}

CAnalysisRun::CAnalysisRun(XebData& model, IAnalysisProgress* progress,
                           std::vector<int>& pointCounts, std::vector<double>& curveDisp,
                           std::vector<double>& curvePressure, bool probeOnly)
    : m_model(model), m_pProgress(progress), m_vPointCounts(pointCounts), m_vCurveDisp(curveDisp),
      m_vCurvePressure(curvePressure), m_bProbeOnly(probeOnly)
{
    // Registered before validation because the checks' messages come from the table.
    RegisterEngineStrings();
    // The node count is fixed here. Every array below is sized from it, six curve points per node.
    m_nNodes = static_cast<int>(model.m_vNodes.size());
    try
    {
        if (!ValidateModel())
        {
            // ValidateModel has already added every problem it found as a message, so the
            // termination only adds the data-error text.
            Terminate(Data::Termination::DataError);
            return;
        }
        const int n = m_nNodes;
        m_vPointCounts.resize(n, 0);
        m_vCurveDisp.resize(6 * n, 0.0);
        m_vCurvePressure.resize(6 * n, 0.0);
        // Each node gets a default coefficient record. Only the nodes whose soil set-up gives API
        // sand coefficients are filled in further down.
        model.m_vApiSandCoeffs.assign(n, Data::RuzAPI21SandPYCoeffs{});

        if (!PrepareCurveTables())
        {
            Terminate(Data::Termination::DataError);
            return;
        }
        const SoilSetupInput in = MakeSoilInput();
        SoilSetup soil = BuildSoilSprings(in);
        // The p-y adjustments are kept only for the two soil modes that build springs from strata.
        // In other modes m_vAdjustments stays as it was constructed.
        if (in.soilMode == SoilModel::ElasticPlastic || in.soilMode == SoilModel::GeneratedPY)
            m_vAdjustments = std::move(soil.adjustments);
        // A non-zero status means the vertical effective stress at a node came out negative. The
        // set-up names the node, the stratum and the stress.
        if (soil.status != 0)
        {
            // The stress is in the engine's kPa; the message shows it in the user's unit.
            const Data::CUnit& u = m_model.Units();
            AppendMessage(
                "Node " + Int(soil.failedNode) + " in soil stratum " + Int(soil.failedStratum) +
                ": the vertical effective stress is " +
                NonZero(Units::FromKilo(soil.failedStress) * u.Conversion(DIM_STRESS), 3) + " " +
                u.Label(DIM_STRESS, false, false) +
                ", below zero; check the unit weights of the strata and the groundwater");
            Terminate(Data::Termination::DataError);
            return;
        }
        // The curves of the run are the caller's arrays.
        m_vPointCounts = soil.curveCounts;
        // The set-up's arrays are copied into the caller's arrays so that RunAnalysisPass can
        // write generated p-y curves back into the model after the run.
        m_vCurveDisp = soil.curveDisp;
        m_vCurvePressure = soil.curvePressure;
        for (int i = 0; i < n; ++i)
        {
            if (!soil.apiSand[i]) continue;
            const ApiSandCoefficients& c = *soil.apiSand[i];
            Data::RuzAPI21SandPYCoeffs& r = model.m_vApiSandCoeffs[i];
            r.m_dC1 = c.c1;
            r.m_dC2 = c.c2;
            r.m_dC3 = c.c3;
            r.m_dUnitWeight = c.unitWeight;
            r.m_dPus = c.pus;
            r.m_dPud = c.pud;
            r.m_dPu = c.pu;
            r.m_dA = c.a;
            r.m_dK = c.k;
            r.m_dH = c.h;
        }

        // With zero increments the curves and sand coefficients are already in the model, but no
        // solver is built and no increment result is made.
        if (model.m_General.m_nIncrements.Value() == 0) return; // not-a-code: a count

        // The set-up is moved into the problem because its arrays are no longer needed here.
        m_pSolver = std::make_unique<CPileSolver>(MakeProblem(std::move(soil)));
        m_pSolver->BuildPileStiffness(false);
        if (!m_pSolver->Status().Regular())
        {
            Terminate(Data::Termination::PileStiffnessSingular);
            return;
        }
        m_pSolver->BuildTotalStiffness();
        if (!m_pSolver->Status().Regular())
        {
            // A probe leaves m_probe as it was initialised, which tells the adviser this count did
            // not factorise. A full run asks for advice with an estimate of 0, meaning that no
            // estimate exists.
            if (!m_bProbeOnly) RefusePrecision(0.0);
            return;
        }
        // Once per run: later builds only soften the pile, which the soil springs (fixed
        // for the run) keep no worse conditioned.
        const double c = m_pSolver->TotalConditionEstimate();
        if (m_bProbeOnly)
        {
            // The probe records that the factorisation worked, and its estimate, without solving
            // any increment.
            m_probe = {true, c};
            return;
        }
        // RefinementStepsFor gives a negative value when the estimate is beyond what refinement
        // can make sound. The run then refuses instead of giving imprecise results.
        const int steps = RefinementStepsFor(c);
        if (steps < 0)
        {
            RefusePrecision(c);
            return;
        }
        m_pSolver->SetRefinementSteps(steps);
        RunIncrements();
    }
    catch (const std::bad_alloc&)
    {
        // An ending already recorded is kept, so an allocation failure while a termination is
        // being reported does not add a second one.
        if (!m_bEnded)
        {
            // Running out of memory is reported as too many nodes, with the run's own limit.
            AppendMessage(Format(Text(kStrTooManyNodes), {Int(m_nNodes), Int(kMaxNodes)}));
            Terminate(Data::Termination::DataError);
        }
    }
    catch (const std::exception& e)
    {
        if (!m_bEnded)
        {
            // Any other standard exception ends the run as a data error, and its text goes into
            // the message.
            AppendMessage(Format(Text(kStrRunFailed), {e.what()}));
            Terminate(Data::Termination::DataError);
        }
    }
}

CAnalysisRun::~CAnalysisRun() = default;

Data::RuzXebResult& CAnalysisRun::LastResult()
{
    // Messages can be added before any increment exists, for example by validation. A blank result
    // is then made to hold them and the termination code.
    if (m_model.m_vResults.empty())
    {
        m_model.m_vResults.emplace_back();
        m_model.m_vResults.back().Clear();
    }
    return m_model.m_vResults.back();
}

void CAnalysisRun::AppendMessage(const std::string& line)
{
    LastResult().m_vMessages.push_back(line);
}

bool CAnalysisRun::ValidateModel()
{
    // Every check runs and adds its own message, so one run lists all data errors at once instead
    // of stopping at the first.
    const XebData& m = m_model;
    const int n = m_nNodes;
    const SoilModel mode = m.SoilMode();
    bool ok = true;
    auto bad = [&](const std::string& line)
    {
        AppendMessage(line);
        ok = false;
    };
    // The level loop below stops at kMaxNodes, so an oversized pile gets one message and not one
    // per node.
    if (n > kMaxNodes) bad(Format(Text(kStrTooManyNodes), {Int(n), Int(kMaxNodes)}));
    // Strata-based soil springs need at least two nodes. Every other mode needs at least one.
    if (n < 1 || ((mode == SoilModel::ElasticPlastic || mode == SoilModel::GeneratedPY) && n < 2))
        bad(Text(kStrTooFewNodes));
    for (int i = 0; i < n && i < kMaxNodes; ++i)
    {
        const double z = m.m_vNodes[i].GetLevel();
        // Levels must fall strictly from node to node, and a value that is not finite fails. With
        // levels 0, -1 and -1, node 3 is flagged. Node 2 is not.
        if (!std::isfinite(z) || (i > 0 && !(z < m.m_vNodes[i - 1].GetLevel())))
            bad(Format(Text(kStrBadLevel), {Int(i + 1)}));
    }
    auto checkNode = [&](const char* kind, std::size_t index, int node, int limit)
    {
        // Nodes in loads, restraints and strata are 1-based. The limit is inclusive.
        if (node < 1 || node > limit)
            bad(Format(Text(kStrBadNode),
                       {kind, Int(static_cast<long long>(index) + 1), Int(node), Int(limit)}));
    };
    for (std::size_t j = 0; j < m.m_vLoads.size(); ++j)
        checkNode("Load", j, m.m_vLoads[j].GetNode(), n);
    for (std::size_t j = 0; j < m.m_vRestraints.size(); ++j)
        checkNode("Restraint", j, m.m_vRestraints[j].GetNode(), n);
    // A number that is not finite is a data error, never taken as 0; a negative spring
    // has no physical meaning. The model is in the engine's units here (forces, moments
    // and springs on the kilo scale, displacements in millimetres): the message names the
    // value in the user's units.
    enum class EngineScale
    {
        Kilo,
        Millimetres
    };
    auto checkValue = [&](const char* kind, std::size_t index, const char* field, double v,
                          Data::Quantity q, EngineScale scale, bool nonNegative)
    {
        if (std::isfinite(v) && !(nonNegative && v < 0.0)) return;
        // The value is turned back from the engine's scale so that ShownValue can show it in the
        // user's unit.
        const double stored = scale == EngineScale::Kilo ? Units::FromKilo(v) : Units::ToMetres(v);
        bad(std::string(kind) + " " + Int(static_cast<long long>(index) + 1) + ": " + field +
            " is " + ShownValue(m.Units(), stored, q));
    };
    constexpr auto kKilo = EngineScale::Kilo;
    for (std::size_t j = 0; j < m.m_vLoads.size(); ++j)
    {
        const Data::RuzLoadData& l = m.m_vLoads[j];
        checkValue("Load", j, "the force", l.GetForce(), DIM_FORCE, kKilo, false);
        checkValue("Load", j, "the moment", l.GetMoment(), DIM_MOMENT, kKilo, false);
        checkValue("Load", j, "the soil displacement", l.GetSoilDisplacement(), DIM_DISPLACEMENT,
                   EngineScale::Millimetres, false);
        // The design values come from applying the partial factors, and they are checked too,
        // since the partial factors could make them non-finite even when the inputs are finite.
        const Data::Vec3 v = l.GetDesignLoad(m.m_PartialFactor);
        checkValue("Load", j, "the design force", v[0], DIM_FORCE, kKilo, false);
        checkValue("Load", j, "the design moment", v[1], DIM_MOMENT, kKilo, false);
    }
    for (std::size_t j = 0; j < m.m_vRestraints.size(); ++j)
    {
        // Restraint springs must be finite and not negative. Zero is accepted.
        checkValue("Restraint", j, "the lateral stiffness",
                   m.m_vRestraints[j].GetLateralStiffness(), DIM_FORCE_PER_LENGTH, kKilo, true);
        checkValue("Restraint", j, "the rotational stiffness",
                   m.m_vRestraints[j].GetRotationalStiffness(), DIM_ROTATIONAL_STIFFNESS, kKilo,
                   true);
    }
    if (mode == SoilModel::ElasticPlastic || mode == SoilModel::GeneratedPY)
    {
        // A stratum may start below the toe (node n + 1); the first one must reach the pile.
        for (std::size_t j = 0; j < m.m_vSoils.size(); ++j)
            checkNode("Soil stratum", j, m.m_vSoils[j].m_nTopNode.Value(), j == 0 ? n : n + 1);
        // With no stratum, this is the only soil message. The stratum loop above finds nothing to
        // check.
        if (m.m_vSoils.empty()) bad(Text(kStrNoStratum));
    }
    // Specified p-y curves need one curve per node. Extra curves are accepted.
    if (mode == SoilModel::SpecifiedPY && static_cast<int>(m.m_vPYCurves.size()) < n)
        bad(Format(Text(kStrTooFewCurves),
                   {Int(static_cast<long long>(m.m_vPYCurves.size())), Int(n)}));
    const int tables = static_cast<int>(m.m_vMomentCurvature.size());
    for (std::size_t s = 0; s < m.m_vSections.size(); ++s)
    {
        const int t = m.m_vSections[s].GetMomentCurvature();
        // Table numbers from 0 to the table count pass. Only negative numbers or numbers beyond
        // the last table are errors.
        if (t < 0 || t > tables)
            bad(Format(Text(kStrBadTable), {Int(static_cast<long long>(s) + 1), Int(t)}));
    }
    return ok;
}

bool CAnalysisRun::PrepareCurveTables()
{
    // Tables that some element uses must give a slope table; others are not consulted.
    std::vector<bool> used(m_model.m_vMomentCurvature.size(), false);
    // Only nodes 1 to n-1 are read, because each one gives the section of the element below it.
    // The last node starts no element.
    for (int k = 0; k + 1 < m_nNodes; ++k)
    {
        const Data::RuzPileSect* section = m_model.FindSection(m_model.m_vNodes[k].GetSection());
        if (!section) continue;
        const int t = section->GetMomentCurvature();
        if (Data::IsValidNumber(t, used.size())) used[Data::IndexOfNumber(t)] = true;
    }
    bool ok = true;
    m_vLaws.clear();
    for (std::size_t t = 0; t < m_model.m_vMomentCurvature.size(); ++t)
    {
        std::vector<double> kappa, moment;
        for (const auto& [k, mm] : m_model.m_vMomentCurvature[t].m_vPoints)
        {
            kappa.push_back(k);
            moment.push_back(mm);
        }
        try
        {
            // A law that cannot be built from its points throws a CRange.
            m_vLaws.emplace_back(kappa, moment);
        }
        catch (const Vexal::Util::CRange<double>&)
        {
            // A bad table is an error only when some element's section uses it.
            if (used[t])
            {
                AppendMessage(Format(Text(kStrInvalidTable), {Int(static_cast<long long>(t) + 1)}));
                ok = false;
            }
            // Never consulted: a placeholder keeps the numbering.
            m_vLaws.emplace_back(std::vector<double>{0.0, 1.0}, std::vector<double>{0.0, 1.0});
        }
    }
    // The p-multiplier table is rebuilt for each run from the modification factors, one entry per
    // level.
    m_tPMultiplier = CPMultiplierTable{};
    for (const auto& f : m_model.m_vModificationFactors)
        m_tPMultiplier.Insert(f.GetLevel(), f.GetFactor());
    return ok;
}

void CAnalysisRun::SetWaterCase(SoilSetupInput& in) const
{
    const auto& water = m_model.m_vWater;
    const double lastLevel = m_model.m_vNodes.back().GetLevel();
    // The water table starts at the lowest node's level. That is the value used when there is no
    // water entry.
    in.waterTableLevel = lastLevel;
    if (water.empty())
    {
        // Case 1 is no water, case 2 is a single water entry, and case 3 is more than one, each
        // read from the water list's size.
        in.waterCase = 1;
        return;
    }
    in.firstWaterLevel = water.front().GetLevel();
    in.waterUnitWeight = water.front().GetUnitWeight();
    if (water.size() == 1)
    {
        in.waterCase = 2;
        const double g = water.front().GetUnitWeight();
        // The table lies a pressure head above the entry. A level of -2 with pressure 10 and unit
        // weight 10 puts it at -1. A zero unit weight puts it at the entry's own level and avoids
        // dividing by zero.
        in.waterTableLevel =
            water.front().GetLevel() + (g != 0.0 ? water.front().GetPressure() / g : 0.0);
    }
    else
    {
        in.waterCase = 3;
    }
}

SoilSetupInput CAnalysisRun::MakeSoilInput() const
{
    const XebData& m = m_model;
    const int n = m_nNodes;
    const Data::RuzXebPartialFactor& pf = m.m_PartialFactor;
    SoilSetupInput in;
    in.soilMode = m.m_General.GetSoilModel();
    // Any load case other than cyclic builds the springs for that case's own curves.
    in.cyclic = m.m_General.GetLoadCase() == Data::LoadCase::Cyclic;
    in.layeredAdjustment = m.m_General.m_bLayeredSoil.Value();
    in.modulusFactor = m.m_General.m_dFactorSoilE.Value();
    in.levels.resize(n);
    in.widths.resize(n);
    in.stratumOfNode.resize(n);
    for (int i = 0; i < n; ++i)
    {
        in.levels[i] = m.m_vNodes[i].GetLevel();
        in.widths[i] = m.GetWidthAtNode(i);
        in.stratumOfNode[i] = m.GetSoilIndexAtNode(i);
    }
    for (const Data::RuzXebSoil& s : m.m_vSoils)
    {
        StratumData d;
        d.type = s.GetSoilType();
        d.topNode = s.m_nTopNode.Value();
        // Strength and weight properties are taken with the partial factors applied, while
        // stiffness values such as the moduli are taken as stored.
        d.unitWeight = s.GetDesignUnitWeight(pf);
        d.cohesion = s.GetDesignCohesion(pf);
        d.cohesionGradient = s.GetDesignCohesionGradient(pf);
        d.modulus = s.m_dE.Value();
        d.k0 = s.m_dK0.Value();
        d.k1 = s.m_dK1.Value();
        d.frictionAngle = s.GetDesignFrictionAngle(pf);
        d.calculateKqKc = s.m_bCalcKqKc.Value();
        d.kq = s.m_dKq.Value();
        d.kc = s.m_dKc.Value();
        d.rockStrength = s.GetDesignRockStrength(pf);
        d.rockAlpha = s.m_dAlphaR.Value();
        d.rockKrm = s.m_dKrm.Value();
        d.rockModulus = s.m_dEir.Value();
        in.strata.push_back(d);
    }
    // This lambda and the Brinch Hansen one capture the model by reference, so the input must not
    // outlive the model. It is used within the constructor only.
    in.waterPressureAtLevel = [&m](double level) { return m.GetWaterPressureAtLevel(level); };
    SetWaterCase(in);
    for (const auto& s : m.m_vSurcharges)
        if (std::isfinite(s.GetLevel()) && std::isfinite(s.GetPressure()))
            in.surcharges.push_back({s.GetLevel(), s.GetPressure()});
    in.pMultiplier = m_tPMultiplier;
    in.brinchHansen = [&m](int node, int stratum)
    {
        double ratio = 0, kq = 0, kc = 0;
        // Only kq and kc are passed on. The ratio output is discarded.
        m.CalcKqKc(node, stratum, ratio, kq, kc);
        return std::make_pair(kq, kc);
    };
    // The set-up reads the caller's curves only when they are specified.
    if (in.soilMode == SoilModel::SpecifiedPY)
    {
        // In other modes the set-up makes its own curves, so the caller's arrays are not passed.
        in.curveCounts = m_vPointCounts;
        in.curveDisp = m_vCurveDisp;
        in.curvePressure = m_vCurvePressure;
    }
    return in;
}

PileProblem CAnalysisRun::MakeProblem(SoilSetup&& soil) const
{
    const XebData& m = m_model;
    const int n = m_nNodes;
    PileProblem p;
    p.levels.resize(n);
    p.widths.resize(n);
    p.bendingStiffness.resize(n);
    // A node without a section keeps table number 0.
    p.momentCurvature.assign(n, 0);
    p.soilDisplacement.assign(n, 0.0);
    const bool hasLoads = !m.m_vLoads.empty();
    for (int i = 0; i < n; ++i)
    {
        p.levels[i] = m.m_vNodes[i].GetLevel();
        p.widths[i] = m.GetWidthAtNode(i);
        p.bendingStiffness[i] = m.GetEIAtNode(i);
        if (const Data::RuzPileSect* section = m.FindSection(m.m_vNodes[i].GetSection()))
            p.momentCurvature[i] = section->GetMomentCurvature();
        // Without any load the soil displacement stays zero. Values are converted from millimetres
        // to metres.
        if (hasLoads) p.soilDisplacement[i] = Units::ToMetres(m.GetSoilDisplacementAtNode(i));
    }
    p.laws = m_vLaws;
    for (const auto& r : m.m_vRestraints)
        p.restraints.push_back(
            {r.GetNode() - 1, r.GetLateralStiffness(), r.GetRotationalStiffness()});
    for (const auto& l : m.m_vLoads)
    {
        const Data::Vec3 v = l.GetDesignLoad(m.m_PartialFactor);
        p.loads.push_back({l.GetNode() - 1, v[0], v[1]});
    }
    // Moves the springs and curves out of the set-up so that their arrays are not copied.
    TakeSoilSprings(std::move(soil), p);
    p.curvesActive =
        m.SoilMode() == SoilModel::SpecifiedPY || m.SoilMode() == SoilModel::GeneratedPY;
    p.increments = m.m_General.m_nIncrements.Value();
    // Any number that names no increment type applies loads only.
    const IncrementType type = m.m_General.GetIncrementType();
    p.incrementType =
        type == IncrementType::DisplacementOnly || type == IncrementType::LoadAndDisplacement
            ? type
            : IncrementType::LoadOnly;
    const Data::RuzXebConverge& c = m.m_Converge;
    // Effective turns the stored convergence settings into the limits the solver uses.
    p.limits = ConvergenceLimits::Effective(c.m_nMaxIterations.Value(), c.m_dDispTolerance.Value(),
                                            c.m_dPressureTolerance.Value(), c.m_dDamping.Value(),
                                            c.m_dMaxIncrementalDisp.Value());
    return p;
}

void CAnalysisRun::RunIncrements()
{
    CPileSolver& s = *m_pSolver;
    const int steps = m_model.m_General.m_nIncrements.Value();
    const double displacementFactor = m_model.Units().Conversion(Vexal::DIM_DISPLACEMENT);

    std::vector<Data::RuzXebPYAdjustmentData> own;
    // With a recycler active, its buffer and that buffer's capacity are reused across runs.
    // Otherwise the local vector is used.
    std::vector<Data::RuzXebPYAdjustmentData>& list = CResultRecycler::AdjustmentBuffer(own);
    list.reserve(m_vAdjustments.size());
    // Sized from the capacity after the reserve, so the whole reserved block is prepared and not
    // only the part filled below.
    PrepareForWriting(list.data(), list.capacity() * sizeof(Data::RuzXebPYAdjustmentData));
    const bool layered = m_model.m_General.m_bLayeredSoil.Value();
    for (const AdjustmentValues& a : m_vAdjustments)
    {
        // Made in place, in the list's pages mapped above.
        Data::RuzXebPYAdjustmentData& r = list.emplace_back();
        // Stored in SI: kPa, kN/m and kN times 1000; without layered soil the defaults stay
        // as they are.
        r.m_bApplies = a.applies;
        // Without layered soil only the applies flag is set, and the other fields keep the
        // record's defaults.
        if (layered)
        {
            r.m_dRealDepth = a.realDepth;
            r.m_dAdditionalDepth = a.additionalDepth;
            r.m_dRealStress = Units::FromKilo(a.realStress);
            r.m_dAdjustedStress = Units::FromKilo(a.adjustedStress);
            r.m_dUnadjustedPu = Units::FromKilo(a.unadjustedPu);
            r.m_dIntegralPu = Units::FromKilo(a.integral);
            r.m_dAdjustedPu = Units::FromKilo(a.adjustedPu);
            r.m_dAdjustedPuBelow = Units::FromKilo(a.puBelow);
            r.m_dAdjustedPuAbove = Units::FromKilo(a.puAbove);
        }
    }
    // One list for the run, shared by its increments.
    const Data::CSharedList<Data::RuzXebPYAdjustmentData> adjustments =
        CResultRecycler::Share(list);

    // One growth for the whole run, so pushing a result per increment does not move the earlier
    // results.
    m_model.m_vResults.reserve(m_model.m_vResults.size() + std::max(steps, 0));
    for (int k = 1; k <= steps; ++k)
    {
        Data::RuzXebResult result = CResultRecycler::Take();
        // Every increment's result holds the same shared list instead of its own copy.
        result.m_vPYAdjustments = adjustments;
        m_model.m_vResults.push_back(std::move(result));
        // The result is pushed before the progress is told, so LastResult is this increment's
        // record from here on.
        if (m_pProgress) m_pProgress->OnIncrementStart(k);

        // The loads of increment k must be built before its iterations.
        s.BuildIncrementLoads(k);
        try
        {
            s.IterateIncrement(
                [&](const IterationLine& l)
                {
                    const double values[5] = {static_cast<double>(l.iteration), l.largestDeflection,
                                              static_cast<double>(l.node), l.displacementError,
                                              l.pressureError};
                    if (m_pProgress) m_pProgress->OnIterationLine(values);
                    Data::RuzXebResult& r = LastResult();
                    // The record keeps the index its message line will have, since the size is
                    // read before AppendMessage adds that line.
                    r.m_vIterations.push_back({l.iteration, l.largestDeflection, l.node,
                                               Units::ToMetres(l.displacementError),
                                               Units::FromKilo(l.pressureError),
                                               static_cast<int>(r.m_vMessages.size())});
                    AppendMessage(Data::FormatIterationLine(
                        l.iteration, l.largestDeflection * displacementFactor, l.node,
                        l.displacementError, l.pressureError));
                });
        }
        catch (const Vexal::Util::CRange<double>&)
        {
            // A moment beyond a table ends the run as no convergence, with its own message in
            // place of the no-convergence text, which is why ReportTermination is not called.
            AppendMessage(Format(Text(kStrMomentBeyondTable), {Int(s.CurrentIteration())}));
            m_nTermination = Data::ToStored(Data::Termination::NoConvergence);
            LastResult().m_nTermination = m_nTermination;
            m_bEnded = true;
            if (m_pProgress) m_pProgress->OnTerminated(m_nTermination);
            return;
        }
        const SolverStatus status = s.Status();
        switch (status.kind)
        {
        case SolverStatus::Kind::Regular:
            break;
        // Reaching the deflection limit stores no convergence, but both the progress and the
        // message receive the negative iteration number instead.
        case SolverStatus::Kind::DeflectionLimit:
            m_nTermination = Data::ToStored(Data::Termination::NoConvergence);
            // The progress receives minus the iteration, the code of this ending.
            if (m_pProgress) m_pProgress->OnTerminated(-status.iteration);
            ReportTermination(-status.iteration);
            m_bEnded = true;
            return;
        case SolverStatus::Kind::PileSingular:
            Terminate(Data::Termination::PileStiffnessSingular);
            return;
        case SolverStatus::Kind::TotalSingular:
            Terminate(Data::Termination::TotalStiffnessSingular);
            return;
        case SolverStatus::Kind::Failed:
            Terminate(Data::Termination::NoConvergence);
            return;
        }
        // Results are accumulated only after a regular increment, so an ending leaves the last
        // completed increment's totals as they were.
        s.AccumulateIncrementResults();
        StoreIncrementResults(k);
        // StoreIncrementResults may end the run on non-finite values. The remaining increments are
        // then skipped.
        if (m_bEnded) return;
    }
}

void CAnalysisRun::StoreIncrementResults(int k)
{
    const CPileSolver& s = *m_pSolver;
    const int n = m_nNodes;
    // A result that is not finite is never stored as a completed increment.
    auto finite = [](const std::vector<double>& v)
    {
        for (double x : v)
            if (!std::isfinite(x)) return false;
        return true;
    };
    // One non-finite value in any array rejects the whole increment, and it is ended as no
    // convergence before any record is written.
    if (!finite(s.Deflection()) || !finite(s.Moment()) || !finite(s.Shear()) ||
        !finite(s.Pressure()) || !finite(s.Rotation()) || !finite(s.RestraintForce()) ||
        !finite(s.RestraintMoment()))
    {
        Terminate(Data::Termination::NoConvergence);
        return;
    }
    if (m_pProgress) m_pProgress->OnText(Text(kStrIncrementFinished) + Int(k));

    const bool generated = m_model.SoilMode() == SoilModel::GeneratedPY;
    const std::size_t restraints = m_model.m_vRestraints.size();
    Data::RuzXebResult& result = LastResult();
    result.m_vNodeResults.reserve(n);
    result.m_vRestForces.reserve(restraints);
    // Prepared before the node loop fills the reserved records.
    PrepareForWriting(result.m_vNodeResults.data(),
                      result.m_vNodeResults.capacity() * sizeof(Data::RuzXebNodeResult));
    // Each record is made in place in the model's results: no copy of it is made.
    for (int i = 0; i < n; ++i)
    {
        Data::RuzXebNodeResult& r = result.m_vNodeResults.emplace_back();
        r.m_dLevel = m_model.m_vNodes[i].GetLevel();
        // The solver works in metres. The record holds millimetres.
        r.m_dDeflection = Units::ToMillimetres(s.Deflection()[i]);
        r.m_dMoment = s.Moment()[i];
        // The shear array has two entries per node, the value above the node at 2i and below it at
        // 2i+1.
        r.m_dShearAbove = s.Shear()[2 * i];
        r.m_dShearBelow = s.Shear()[2 * i + 1];
        r.m_dSoilPressure = s.Pressure()[i];
        r.m_dMomentStep = s.NodalMoment()[i];
        int state = s.State()[i];
        if (generated)
        {
            const Data::RuzXebSoil* stratum = m_model.FindStratum(m_model.GetSoilIndexAtNode(i));
            // Generated curves on strong rock mark the node as state 3 once its deflection goes
            // beyond the failure displacement for that width, whatever state the solver gave it.
            if (stratum && stratum->GetSoilType() == SoilType::StrongRock &&
                std::abs(s.Deflection()[i]) >
                    StrongRockFailureDisplacement(m_model.GetWidthAtNode(i)))
                state = 3;
        }
        r.m_nState = state;
        r.m_dRotation = s.Rotation()[i];
        // Restraint forces are added in the same pass for the first restraints, one for each node
        // index below the restraint count.
        if (static_cast<std::size_t>(i) < restraints)
        {
            Data::RuzXebRestForce& f = result.m_vRestForces.emplace_back();
            f.m_dForce = s.RestraintForce()[i];
            f.m_dMoment = s.RestraintMoment()[i];
        }
        // Called once per node, in order, after that node's record is complete.
        if (m_pProgress) m_pProgress->OnNodeDone(i);
    }
    // More restraints than nodes: every restraint still has its force.
    for (std::size_t j = n; j < restraints; ++j)
    {
        Data::RuzXebRestForce& f = result.m_vRestForces.emplace_back();
        f.m_dForce = s.RestraintForce()[j];
        f.m_dMoment = s.RestraintMoment()[j];
    }
}

void CAnalysisRun::Terminate(int code)
{
    // Used for endings whose text comes from the table. The progress is told before the message is
    // written.
    m_nTermination = code;
    m_bEnded = true;
    if (m_pProgress) m_pProgress->OnTerminated(code);
    ReportTermination(code);
}

void CAnalysisRun::Terminate(Data::Termination code, const std::string& message)
{
    // This ending stores the termination code but writes the given message instead of the table
    // text.
    m_nTermination = Data::ToStored(code);
    m_bEnded = true;
    if (m_pProgress) m_pProgress->OnTerminated(m_nTermination);
    Data::RuzXebResult& r = LastResult();
    r.m_nTermination = m_nTermination;
    r.m_vMessages.push_back(message);
}

void CAnalysisRun::RefusePrecision(double c)
{
    // The limit in the message comes from the same constant that RefinementStepsFor checks
    // against.
    const std::string limit = Scientific(kMaxConditionEstimate);
    // The counts tried are built on copies of the model and probed as this run was set up.
    const NodeCountAdvice advice =
        AdviseNodeCountOfModel(m_model, c > 0.0 ? c : 0.0, kMaxAnalysisNodes, &ProbeStiffness);
    // A positive estimate means the matrix was factorised and only its precision was refused. The
    // value 0 is passed when the factorisation failed.
    if (c > 0.0)
    {
        // Nothing failed to invert: the refusal is the message.
        const std::string estimate = Scientific(c);
        // A positive advice.nodes names a count that can be solved soundly. Otherwise no smaller
        // count tried was good enough.
        Terminate(Data::Termination::TotalStiffnessSingular,
                  advice.nodes > 0 ? Format(Text(kStrPrecisionLost),
                                            {Int(m_nNodes), estimate, limit, Int(advice.nodes)})
                                   : Format(Text(kStrPrecisionLostAtAnyCount),
                                            {Int(m_nNodes), estimate, limit}));
        return;
    }
    // The factorisation failed before any estimate: the same pile with fewer nodes tells.
    Terminate(Data::Termination::TotalStiffnessSingular);
    AppendMessage(advice.nodes > 0
                      ? Format(Text(kStrUnfactorised),
                               {Int(m_nNodes), Int(advice.measuredNodes),
                                Scientific(advice.measuredEstimate), limit, Int(advice.nodes)})
                      : Format(Text(kStrUnfactorisedAtAnyCount), {Int(m_nNodes)}));
}

bool IsPrecisionRefusal(const Data::RuzXebResult& result)
{
    // Only results ended as a singular total stiffness can hold a refusal.
    if (result.m_nTermination.Value() != Data::ToStored(Data::Termination::TotalStiffnessSingular))
        return false;
    // The opening of every refusal, up to its node count, and what only the refusal of a
    // factorised stiffness says after it (earlier programs' words included).
    const std::string text = Text(kStrPrecisionLost);
    // The opening runs up to the first field, so it matches any node count.
    const std::string opening = text.substr(0, text.find('%'));
    for (const std::string& line : result.m_vMessages)
        if (line.rfind(opening, 0) == 0 &&
            line.find(" nodes (condition estimate ") != std::string::npos)
            return true;
    return false;
}

void CAnalysisRun::ReportTermination(int code)
{
    Data::RuzXebResult& r = LastResult();
    std::string message;
    int stored = code;
    // A negative code carries the iteration, negated, and is stored as no convergence.
    if (code < 0) // not-a-code: the node whose deflection passed the limit, negated
    {
        message = Format(Text(kStrDeflectionLimit), {Int(-code)});
        stored = Data::ToStored(Data::Termination::NoConvergence);
    }
    else if (code == Data::ToStored(Data::Termination::NoConvergence))
    {
        const int limit = m_model.m_Converge.m_nMaxIterations.Value();
        // When the maximum iteration count is not positive, the message shows 50.
        message = Format(Text(kStrNoConvergence), {Int(limit > 0 ? limit : 50)});
    }
    else
    {
        // Every other code reads its text at 45619 plus the code, from the table above.
        message = Text(45619 + code);
    }
    r.m_nTermination = stored;
    r.m_vMessages.push_back(message);
}

// ---- Entries ------------------------------------------------------------------------

void TakeSoilSprings(SoilSetup soil, PileProblem& p)
{
    // The set-up is taken by value, so each array is moved into the problem without being copied.
    p.firstSoilNode = soil.firstSoilNode;
    p.elementLength = std::move(soil.elementLength);
    p.tributaryLength = std::move(soil.tributaryLength);
    p.soilStiffness = std::move(soil.soilStiffness);
    p.curveForce = std::move(soil.curveForce);
    p.curveCounts = std::move(soil.curveCounts);
    p.curveDisp = std::move(soil.curveDisp);
    p.curvePressure = std::move(soil.curvePressure);
    p.apiSand = std::move(soil.apiSand);
}

namespace
{
// The run's curve arrays of a model: the used point counts, displacements and resistances
// of each node's curve; with specified p-y curves filled from the model's curves.
void MakeCurveArrays(const XebData& model, std::vector<int>& counts, std::vector<double>& y,
                     std::vector<double>& p)
{
    const int n = static_cast<int>(model.m_vNodes.size());
    // Each node has six point slots for displacement and resistance, all zero unless a specified
    // curve fills them.
    counts.assign(n, 0);
    y.assign(6 * n, 0.0);
    p.assign(6 * n, 0.0);
    if (model.SoilMode() == SoilModel::SpecifiedPY)
    {
        // Nodes beyond the number of curves keep a count of 0 and zero points.
        const int curves = std::min<int>(n, static_cast<int>(model.m_vPYCurves.size()));
        for (int i = 0; i < curves; ++i)
        {
            const Data::RuzCurve& c = model.m_vPYCurves[i];
            // The first point always counts, and each later point counts only when its resistance
            // is not zero. Resistances 0, 5, 8 and 0 give a count of 3.
            counts[i] = 1;
            // Only the points the curve holds; missing points stay (0, 0) and do not count.
            const int points = std::min(6, c.NumPoints());
            for (int j = 0; j < points; ++j)
            {
                p[6 * i + j] = c.Point(j).p;
                y[6 * i + j] = c.Point(j).y;
                if (j > 0 && std::abs(c.Point(j).p) > 1e-12) ++counts[i];
            }
        }
    }
}
} // namespace

StiffnessVerdict CAnalysisRun::ProbeStiffness(XebData& model)
{
    std::vector<int> counts;
    std::vector<double> y, p;
    MakeCurveArrays(model, counts, y, p);
    // A probe with no progress receiver, on the model it is given. Its results and sand
    // coefficients are written into that model.
    const CAnalysisRun run(model, nullptr, counts, y, p, true);
    return run.m_probe;
}

int RunAnalysisPass(IAnalysisProgress* progress, XebData& model)
{
    const int n = static_cast<int>(model.m_vNodes.size());
    std::vector<int> counts;
    std::vector<double> y, p;
    MakeCurveArrays(model, counts, y, p);
    int termination;
    {
        // The run is scoped so that it is finished and destroyed before its curves are copied into
        // the model.
        CAnalysisRun run(model, progress, counts, y, p);
        termination = run.Termination();
    }
    // Only generated curves are written back, and only when the arrays still have one count per
    // node.
    if (model.SoilMode() == SoilModel::GeneratedPY && static_cast<int>(counts.size()) == n)
    {
        model.m_vPYCurves.resize(n);
        for (int i = 0; i < n; ++i)
        {
            Data::RuzCurve& c = model.m_vPYCurves[i];
            const int old = c.NumPoints();
            c.SetNumPoints(6);
            // New points are cleared before all six are overwritten from the run's arrays.
            for (int j = old; j < 6; ++j)
                c.Point(j) = Data::RuzCurvePoint{};
            for (int j = 0; j < 6; ++j)
            {
                c.Point(j).p = p[6 * i + j];
                c.Point(j).y = y[6 * i + j];
            }
        }
    }
    return termination;
}

namespace
{
// The innermost recycler on this thread. Recyclers nest, and each one remembers the recycler it
// hid.
thread_local CResultRecycler* t_pRecycler = nullptr;
}

CResultRecycler::CResultRecycler() : m_pOuter(t_pRecycler)
{
    // Recyclers must be destroyed in reverse order of construction, since each destructor restores
    // the one it replaced.
    t_pRecycler = this;
}

CResultRecycler::~CResultRecycler()
{
    t_pRecycler = m_pOuter;
}

void CResultRecycler::Recycle(std::vector<Data::RuzXebResult>& results)
{
    // The results are moved into the spare pool and the vector is emptied, so their storage can be
    // used again by later runs on this thread.
    for (Data::RuzXebResult& r : results)
        m_vSpare.push_back(std::move(r));
    results.clear();
}

Data::RuzXebResult CResultRecycler::Take()
{
    Data::RuzXebResult result;
    // Without a recycler or a spare, a new result is made. Either way it is cleared before use.
    if (t_pRecycler && !t_pRecycler->m_vSpare.empty())
    {
        result = std::move(t_pRecycler->m_vSpare.back());
        t_pRecycler->m_vSpare.pop_back();
    }
    result.Clear();
    return result;
}

std::vector<Data::RuzXebPYAdjustmentData>&
CResultRecycler::AdjustmentBuffer(std::vector<Data::RuzXebPYAdjustmentData>& own)
{
    std::vector<Data::RuzXebPYAdjustmentData>& list =
        t_pRecycler ? t_pRecycler->m_vAdjustmentBuffer : own;
    list.clear();
    return list;
}

Data::CSharedList<Data::RuzXebPYAdjustmentData>
CResultRecycler::Share(std::vector<Data::RuzXebPYAdjustmentData>& built)
{
    // Without a recycler the built list is moved into a new shared list.
    if (!t_pRecycler) return Data::CSharedList<Data::RuzXebPYAdjustmentData>(std::move(built));
    // When the values equal the previous run's list, that list is shared again instead of being
    // copied. Otherwise the buffer is copied, so it stays available for the next run.
    if (t_pRecycler->m_adjustments.Values() != built)
        t_pRecycler->m_adjustments = Data::CSharedList<Data::RuzXebPYAdjustmentData>(built);
    return t_pRecycler->m_adjustments;
}

int AnalyseModel(XebData& model, IAnalysisProgress* progress)
{
    // Previous results are cleared, so the model holds only this run's increments.
    model.m_vResults.clear();
    // While this object lives, the model is in the engine's units, which ValidateModel and the run
    // assume.
    Data::ScopedInternalUnits scaled(model);
    return RunAnalysisPass(progress, model);
}

} // namespace Vexal::Engine

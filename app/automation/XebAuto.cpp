// The automation object: documents (files, run, titles, general data, convergence
// control) and units.
#include "app/automation/XebAuto.h"

#include "app/automation/private/AutoCall.h"
#include "engine/PileSolver.h"
#include "engine/checks/DataChecks.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/EngineUnits.h"

#include <cmath>
#include <iostream>

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{

// ---- connection test ----------------------------------------------------------------------

AutoResult CXebAuto::Add(double a, double b, double* result)
{
    *result = static_cast<float>(a) + static_cast<float>(b);
    return AutoResult::Success();
}
AutoResult CXebAuto::Subtract(double a, double b, double* result)
{
    *result = static_cast<float>(a) - static_cast<float>(b);
    return AutoResult::Success();
}
AutoResult CXebAuto::Multiply(double a, double b, double* result)
{
    *result = static_cast<float>(a) * static_cast<float>(b);
    return AutoResult::Success();
}
AutoResult CXebAuto::Divide(double a, double b, double* result)
{
    *result = static_cast<float>(a) / static_cast<float>(b);
    return AutoResult::Success();
}

// ---- files and run -----------------------------------------------------------------------------

AutoResult CXebAuto::New(const std::string& path)
{
    std::string reason;
    const DocHandle doc = m_host.NewDocument(reason);
    if (!doc) return AutoResult::Failure(reason.empty() ? "no document was made" : reason);
    m_doc = doc;
    std::string completed = path;
    if (completed.find(".xbw") == std::string::npos && completed.find(".json") == std::string::npos)
        completed += ".xbw";
    return Run(
        [&](CCall& c)
        {
            c.Model().Titles().SetFileName(completed);
            m_sPath = completed;
        });
}

AutoResult CXebAuto::Open(const std::string& path, std::int16_t* status)
{
    *status = -1;
    if (path.empty()) return AutoResult::Failure("no path given");
    std::string reason;
    const DocHandle doc = m_host.OpenDocument(path, reason);
    // A file that cannot be opened leaves the object with the model it had.
    if (!doc) return AutoResult::Failure(reason.empty() ? "cannot open " + path : reason);
    m_doc = doc;
    m_sPath = path;
    // 1: read only up to a broken module (the model lacks what came after it).
    const IAutoDocument* opened = m_host.Find(doc);
    *status = opened && opened->ReadInPart() ? 1 : 0;
    return AutoResult::Success();
}

AutoResult CXebAuto::Save()
{
    return Run(
        [&](CCall& c)
        {
            std::string reason;
            if (!c.Doc().Save(m_sPath, reason)) Refuse(reason.empty() ? "the save failed" : reason);
        });
}

AutoResult CXebAuto::SaveAs(const std::string& path)
{
    m_sPath = path;
    return Save();
}

AutoResult CXebAuto::Close()
{
    if (m_doc && m_host.Find(m_doc)) m_host.CloseDocument(m_doc);
    m_doc = 0;
    return AutoResult::Success();
}

AutoResult CXebAuto::DeleteResults()
{
    // All of them (increments, pushover points, sand coefficients); the report switches
    // and the views stay as they are.
    return Run([&](CCall& c) { c.Model().ClearResults(); });
}

AutoResult CXebAuto::Show()
{
    m_host.ShowMainWindow();
    return {AutoResult::OkFalse, {}};
}

AutoResult CXebAuto::UpdateViews()
{
    return Run([&](CCall& c) { c.Doc().UpdateViews(); });
}

AutoResult CXebAuto::Analyse()
{
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            // A model entered by level is analysed on the nodes its levels give. Making them
            // is the caller's (GenerateNodes): one whose nodes do not follow its levels is
            // refused, the model and its results as they were.
            if (const std::vector<std::string> off = Engine::NodeListDisagreements(m); !off.empty())
            {
                constexpr std::size_t kNamed = 3;
                std::string why = "the node list does not follow the pile's levels (";
                for (std::size_t i = 0; i < off.size() && i < kNamed; ++i)
                    why += (i == 0 ? "" : "; ") + off[i];
                if (off.size() > kNamed)
                    why += "; and " + std::to_string(off.size() - kNamed) + " more";
                Refuse(why + "): call GenerateNodes first");
            }
            const Vexal::Engine::AnalysisOutcome outcome = c.Doc().Analyse();
            if (outcome.refused)
            {
                std::string why = outcome.outOfMemory ? "the analysis ran out of memory"
                                                      : "the data checks found errors";
                for (const std::string& line : outcome.Problems())
                    why += "; " + line;
                Refuse(why);
                return;
            }
            // A run that stopped before its first increment (a data error) leaves at
            // most a record of its messages: no results.
            if (m.m_vResults.empty() || m.m_vResults.front().m_vNodeResults.empty())
            {
                // Why first (the termination and the engine's last word, the pushover
                // points not solved), then the run's own lines as it wrote them.
                std::string why = "the analysis produced no results";
                for (const std::string& line : outcome.Problems())
                    why += "; " + line;
                if (!m.m_vResults.empty())
                {
                    // The last line is in the reason when the increment is told above.
                    const bool told =
                        !outcome.increments.empty() && !outcome.increments.back().Converged();
                    const std::vector<std::string>& lines = m.m_vResults.back().m_vMessages;
                    for (std::size_t k = 0; k + (told ? 1 : 0) < lines.size(); ++k)
                        if (!lines[k].empty()) why += "; " + lines[k];
                }
                Refuse(why);
                return;
            }
            // Results that exist but are not sound: the caller is told which increments
            // (or pushover points) failed; the results stay for inspection.
            // A doubtful but possible result (a deflection beyond the pile) goes to the
            // error stream, as the program's other messages.
            for (const std::string& line : outcome.warnings)
                std::cerr << line << '\n';
            if (!outcome.Sound())
            {
                std::string why = "the analysis did not converge";
                for (const std::string& line : outcome.Problems())
                    why += "; " + line;
                Refuse(why);
            }
        });
}

AutoResult CXebAuto::SetTitle(void (CTitles::*setter)(const std::string&), const std::string& text)
{
    return Run([&](CCall& c) { (c.Model().Titles().*setter)(text); });
}

AutoResult CXebAuto::SetJobNumber(const std::string& t)
{
    return SetTitle(&CTitles::SetJobNumber, t);
}
AutoResult CXebAuto::SetJobTitle(const std::string& t)
{
    return SetTitle(&CTitles::SetJobTitle, t);
}
AutoResult CXebAuto::SetInitials(const std::string& t)
{
    return SetTitle(&CTitles::SetInitials, t);
}
AutoResult CXebAuto::SetSubTitle(const std::string& t)
{
    return SetTitle(&CTitles::SetSubTitle, t);
}
AutoResult CXebAuto::SetCalcHeading(const std::string& t)
{
    return SetTitle(&CTitles::SetCalcHeading, t);
}
AutoResult CXebAuto::SetNotes(const std::string& t)
{
    return SetTitle(&CTitles::SetNotes, t);
}

namespace
{

// A code the analysis knows; another is refused, naming those it knows.
template <class E> struct NamedCode
{
    E code;
    const char* name;
};

template <class E>
void RequireKnownCode(const char* what, int stored, std::initializer_list<NamedCode<E>> codes)
{
    std::string known;
    std::size_t i = 0;
    for (const NamedCode<E>& c : codes)
    {
        if (ToStored(c.code) == stored) return;
        known += (i == 0                  ? ""
                  : i + 1 == codes.size() ? " or "
                                          : ", ") +
                 std::to_string(ToStored(c.code)) + " (" + c.name + ")";
        ++i;
    }
    Refuse(std::string(what) + " " + std::to_string(stored) +
           " names none the analysis knows: " + known);
}

} // namespace

AutoResult CXebAuto::SetSoilModel(std::int16_t model)
{
    return Edit(
        [&](CCall& c)
        {
            RuzXebGeneral& general = c.Model().m_General;
            RequireKnownCode<SoilModel>("the soil model", model,
                                        {{SoilModel::ElasticPlastic, "elastic-plastic soil"},
                                         {SoilModel::SpecifiedPY, "specified p-y curves"},
                                         {SoilModel::GeneratedPY, "generated p-y curves"}});
            general.m_nSoilModel = model;
        });
}
AutoResult CXebAuto::SetSoilEFactor(double factor)
{
    return Edit([&](CCall& c) { c.Model().m_General.m_dFactorSoilE = factor; });
}
AutoResult CXebAuto::SetIncrementType(std::int16_t type)
{
    return Edit(
        [&](CCall& c)
        {
            RuzXebGeneral& general = c.Model().m_General;
            RequireKnownCode<IncrementType>(
                "the increment type", type,
                {{IncrementType::LoadOnly, "loads only"},
                 {IncrementType::DisplacementOnly, "displacements only"},
                 {IncrementType::LoadAndDisplacement, "loads and displacements"}});
            general.m_nIncrementType = type;
        });
}
AutoResult CXebAuto::SetNumIncrements(std::int16_t count)
{
    return Edit([&](CCall& c) { c.Model().m_General.m_nIncrements = count; });
}
AutoResult CXebAuto::SetAnalysisType(std::int16_t type)
{
    return Edit(
        [&](CCall& c)
        {
            RuzXebGeneral& general = c.Model().m_General;
            RequireKnownCode<AnalysisType>(
                "the analysis type", type,
                {{AnalysisType::Standard, "standard"}, {AnalysisType::Pushover, "pushover"}});
            general.m_nAnalysisType = type;
        });
}
AutoResult CXebAuto::GetNumIncrements(std::int16_t* count)
{
    *count = 0;
    return Run(
        [&](CCall& c)
        { *count = Count(c.Model().m_General.m_nIncrements.Value(), "the number of increments"); });
}

// ---- convergence control
// -------------------------------------------------------------------------

namespace
{

using Engine::ConvergenceLimits;

// A convergence setting (stored, SI) that the iteration would not take as given (it puts
// its default in place of a value below its least one, engine/PileSolver.h): refused,
// naming the least value in the user's units.
void RequireTaken(const CUnit& units, const char* what, double stored, bool taken, double least,
                  Quantity q)
{
    if (std::isfinite(stored) && taken) return;
    Refuse(std::string(what) + " " + Engine::ShownValue(units, stored, q) +
           " is not one the analysis takes: it must be a finite number of at least " +
           Engine::ShownValue(units, least, q));
}

} // namespace

AutoResult CXebAuto::SetMaxIterations(std::int16_t count)
{
    return Edit(
        [&](CCall& c)
        {
            RuzXebConverge& converge = c.Model().m_Converge;
            if (count < ConvergenceLimits::kMinIterations || count > Engine::kMaxIterations)
                Refuse("the maximum number of iterations " + std::to_string(count) +
                       " is not one the analysis takes: it must lie from " +
                       std::to_string(ConvergenceLimits::kMinIterations) + " to " +
                       std::to_string(Engine::kMaxIterations));
            converge.m_nMaxIterations = count;
        });
}
AutoResult CXebAuto::SetDisplacementTolerance(double v)
{
    return Edit(
        [&](CCall& c)
        {
            // The iteration compares it in millimetres.
            const double si = c.In(v, DIM_DISPLACEMENT);
            RequireTaken(c.Model().Units(), "the displacement tolerance", si,
                         !(Units::ToMillimetres(si) < ConvergenceLimits::kMinDisplacementTolerance),
                         Units::ToMetres(ConvergenceLimits::kMinDisplacementTolerance),
                         DIM_DISPLACEMENT);
            c.Model().m_Converge.m_dDispTolerance = si;
        });
}
AutoResult CXebAuto::SetPressureTolerance(double v)
{
    return Edit(
        [&](CCall& c)
        {
            // The iteration compares it in kPa.
            const double si = c.In(v, DIM_PRESSURE);
            RequireTaken(c.Model().Units(), "the pressure tolerance", si,
                         !(Units::ToKilo(si) < ConvergenceLimits::kMinPressureTolerance),
                         Units::FromKilo(ConvergenceLimits::kMinPressureTolerance), DIM_PRESSURE);
            c.Model().m_Converge.m_dPressureTolerance = si;
        });
}
AutoResult CXebAuto::SetDampingCoefficient(double v)
{
    return Edit(
        [&](CCall& c)
        {
            RequireTaken(c.Model().Units(), "the damping coefficient", v,
                         !(v < ConvergenceLimits::kMinDamping), ConvergenceLimits::kMinDamping,
                         DIM_NONE);
            c.Model().m_Converge.m_dDamping = v;
        });
}
AutoResult CXebAuto::SetMaxIncrementalDisplacement(double v)
{
    return Edit(
        [&](CCall& c)
        {
            // The iteration's deflection limit, in metres; given in displacement units.
            const double si = c.In(v, DIM_DISPLACEMENT);
            RequireTaken(c.Model().Units(), "the maximum incremental displacement", si,
                         !(si < ConvergenceLimits::kMinDeflectionLimit),
                         ConvergenceLimits::kMinDeflectionLimit, DIM_DISPLACEMENT);
            c.Model().m_Converge.m_dMaxIncrementalDisp = si;
        });
}

// ---- units
// --------------------------------------------------------------------------------------------------------

AutoResult CXebAuto::SetUnit(int dimension, const std::string& unit)
{
    return Run(
        [&](CCall& c)
        {
            CUnit units = c.Model().Units();
            if (!units.SetUnitString(dimension, unit))
                Refuse("\"" + unit + "\" is not a unit of " + CUnit::DimensionKeyword(dimension));
            c.Model().ChangeUnits(units);
        });
}

AutoResult CXebAuto::GetUnit(int dimension, std::string* label)
{
    label->clear();
    return Run([&](CCall& c) { *label = c.Model().Units().Label(dimension, false, false); });
}

AutoResult CXebAuto::SetLengthUnit(const std::string& u)
{
    return SetUnit(DIM_LENGTH, u);
}
AutoResult CXebAuto::SetDisplacementUnit(const std::string& u)
{
    return SetUnit(DIM_DISPLACEMENT, u);
}
AutoResult CXebAuto::SetStressUnit(const std::string& u)
{
    return SetUnit(DIM_STRESS, u);
}
AutoResult CXebAuto::SetForceUnit(const std::string& u)
{
    return SetUnit(DIM_FORCE, u);
}
AutoResult CXebAuto::GetLengthUnit(std::string* l)
{
    return GetUnit(DIM_LENGTH, l);
}
AutoResult CXebAuto::GetDisplacementUnit(std::string* l)
{
    return GetUnit(DIM_DISPLACEMENT, l);
}
AutoResult CXebAuto::GetStressUnit(std::string* l)
{
    return GetUnit(DIM_STRESS, l);
}
AutoResult CXebAuto::GetForceUnit(std::string* l)
{
    return GetUnit(DIM_FORCE, l);
}

} // namespace Xeb

// The automation object: documents (files, run, titles, general data, convergence
// control) and units.
#include "app/automation/XebAuto.h"

#include "app/automation/private/AutoCall.h"
#include "engine/nodegen/NodeGenerator.h"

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
    m_doc = doc;
    if (!doc) return AutoResult::Failure(reason.empty() ? "cannot open " + path : reason);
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
    return Run([&](CCall& c) { c.Model().m_vResults.clear(); });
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

AutoResult CXebAuto::SetSoilModel(std::int16_t model)
{
    return Run([&](CCall& c) { c.Model().m_General.m_nSoilModel = model; });
}
AutoResult CXebAuto::SetSoilEFactor(double factor)
{
    return Run([&](CCall& c) { c.Model().m_General.m_dFactorSoilE = factor; });
}
AutoResult CXebAuto::SetIncrementType(std::int16_t type)
{
    return Run([&](CCall& c) { c.Model().m_General.m_nIncrementType = type; });
}
AutoResult CXebAuto::SetNumIncrements(std::int16_t count)
{
    return Run([&](CCall& c) { c.Model().m_General.m_nIncrements = count; });
}
AutoResult CXebAuto::SetAnalysisType(std::int16_t type)
{
    return Run([&](CCall& c) { c.Model().m_General.m_nAnalysisType = type; });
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

AutoResult CXebAuto::SetMaxIterations(std::int16_t count)
{
    return Run([&](CCall& c) { c.Model().m_Converge.m_nMaxIterations = count; });
}
AutoResult CXebAuto::SetDisplacementTolerance(double v)
{
    return Run([&](CCall& c)
               { c.Model().m_Converge.m_dDispTolerance = c.In(v, DIM_DISPLACEMENT); });
}
AutoResult CXebAuto::SetPressureTolerance(double v)
{
    return Run([&](CCall& c)
               { c.Model().m_Converge.m_dPressureTolerance = c.In(v, DIM_PRESSURE); });
}
AutoResult CXebAuto::SetDampingCoefficient(double v)
{
    return Run([&](CCall& c) { c.Model().m_Converge.m_dDamping = v; });
}
AutoResult CXebAuto::SetMaxIncrementalDisplacement(double v)
{
    return Run([&](CCall& c)
               { c.Model().m_Converge.m_dMaxIncrementalDisp = c.In(v, DIM_DISPLACEMENT); });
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

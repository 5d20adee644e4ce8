#include "app/automation/XebAuto.h"

#include "app/automation/TextImport.h"
#include "engine/nodegen/NodeGenerator.h"
#include "platform/core/Dimension.h"
#include "views/output/graphics/PlotExport.h"
#include "views/output/report/ReportExport.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <limits>
#include <stdexcept>

using namespace Vexal;
using namespace Vexal::Data;

namespace Xeb
{
namespace
{

// A refused call: its reason goes back to the client.
struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Refuse(const std::string& why)
{
    throw Refused(why);
}

// Position (from 0) of a 1-based index, refused outside 1 to count.
std::size_t At(int index, std::size_t count, const char* what)
{
    if (index < 1 || static_cast<std::size_t>(index) > count)
        Refuse(std::string(what) + " " + std::to_string(index) + " is outside 1 to " +
               std::to_string(count));
    return static_cast<std::size_t>(index - 1);
}

// A count or number as the interface's 16-bit integer; refused when it does not fit.
std::int16_t Count(long long n, const char* what = "the count")
{
    if (n < std::numeric_limits<std::int16_t>::min() ||
        n > std::numeric_limits<std::int16_t>::max())
        Refuse(std::string(what) + " " + std::to_string(n) +
               " does not fit the interface's 16-bit integer");
    return static_cast<std::int16_t>(n);
}

// A node's or a pile level's section number must name a section.
void CheckSection(const XebData& m, int section)
{
    if (section < 1 || static_cast<std::size_t>(section) > m.m_vSections.size())
        Refuse("section " + std::to_string(section) + " is outside 1 to " +
               std::to_string(m.m_vSections.size()));
}

const RuzXebResult& LastIncrement(const XebData& m)
{
    if (m.m_vResults.empty()) Refuse("the model has no results");
    const RuzXebResult& last = m.m_vResults.back();
    if (last.m_vNodeResults.empty()) Refuse("the last increment has no node results");
    return last;
}

// Shear and moment steps: both sides of the node count.
bool IsStepped(const RuzXebNodeResult& r)
{
    return std::fabs(r.m_dShearAbove.Value() - r.m_dShearBelow.Value() + r.m_dMomentStep.Value()) >
           0.01;
}

enum Quantity
{
    QMoment,
    QShear,
    QDeflection,
    QRotation,
};

} // namespace

// What one call works on: the object's document, checked on every call.
class CXebAuto::CCall
{
public:
    explicit CCall(CXebAuto& self) : m_self(self)
    {
        m_pDoc = self.m_doc ? self.m_host.Find(self.m_doc) : nullptr;
    }
    IAutoDocument& Doc()
    {
        if (!m_pDoc)
        {
            m_self.m_doc = 0; // the document closed under us: forget it
            Refuse("no document");
        }
        return *m_pDoc;
    }
    XebData& Model() { return Doc().Model(); }
    double Conv(int dimension) { return Model().Units().Conversion(dimension); }
    // A value in the user's units to stored SI, and back.
    double In(double v, int dimension) { return v / Conv(dimension); }
    double Out(double v, int dimension) { return v * Conv(dimension); }
    // Stress per length (cohesion gradient): length conversion over stress conversion.
    double InGradient(double v) { return v * Conv(DIM_LENGTH) / Conv(DIM_STRESS); }

    void RequireByNode()
    {
        if (!Model().IsInputByNode()) Refuse("the pile is entered by level, not by node");
    }
    void RequireByLevel()
    {
        if (Model().IsInputByNode()) Refuse("the pile is entered by node, not by level");
    }
    void RequireSpecifiedCurves()
    {
        if (Model().SoilMode() != SoilModel::SpecifiedPY)
            Refuse("the soil model is not specified p-y curves");
    }
    RuzXebPile Node(double levelSI, int section)
    {
        XebData& m = Model();
        RuzXebPile node;
        node.SetLevel(levelSI);
        node.SetSection(section);
        m.CopySectionWidthAndEI(node);
        return node;
    }

private:
    CXebAuto& m_self;
    IAutoDocument* m_pDoc = nullptr;
};

template <class Fn> AutoResult CXebAuto::Run(Fn&& fn)
{
    try
    {
        CCall call(*this);
        fn(call);
        return AutoResult::Success();
    }
    catch (const std::exception& e)
    {
        return AutoResult::Failure(e.what());
    }
    catch (...)
    {
        return AutoResult::Failure("unknown error");
    }
}

template <class Fn> AutoResult CXebAuto::RunWithStatus(std::int16_t* status, Fn&& fn)
{
    *status = 0;
    AutoResult r = Run(std::forward<Fn>(fn));
    if (!r.Succeeded()) *status = -1;
    return r;
}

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
                std::string why = "the analysis produced no results";
                if (!m.m_vResults.empty())
                    for (const std::string& line : m.m_vResults.back().m_vMessages)
                        if (!line.empty()) why += "; " + line;
                for (const std::string& line : outcome.pushoverFailures)
                    why += "; " + line;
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

// ---- nodes
// ------------------------------------------------------------------------------------------

AutoResult CXebAuto::DeleteAllNodes()
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            c.Model().m_vNodes.clear();
        });
}

AutoResult CXebAuto::GetNumNodes(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vNodes.size()); });
}

AutoResult CXebAuto::GetNodeLevel(std::int16_t node, double* level)
{
    *level = 0.0;
    return Run(
        [&](CCall& c)
        {
            auto& nodes = c.Model().m_vNodes;
            *level = c.Out(nodes[At(node, nodes.size(), "node")].GetLevel(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::AddNode(double level, std::int16_t section)
{
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            CheckSection(m, section);
            const double si = c.In(level, DIM_LENGTH);
            const RuzXebPile node = c.Node(si, section);
            m.m_General.SetPileInput(PileInput::ByNode);
            auto& nodes = m.m_vNodes;
            if (nodes.empty() || si < nodes.back().GetLevel())
            {
                nodes.push_back(node);
                return;
            }
            for (auto it = nodes.begin(); it != nodes.end(); ++it)
            {
                if (std::fabs(it->GetLevel() - si) < 1e-10)
                {
                    it->SetSection(section);
                    m.CopySectionWidthAndEI(*it);
                    return;
                }
                if (si > it->GetLevel())
                {
                    nodes.insert(it, node);
                    return;
                }
            }
            nodes.push_back(node); // only a level within 1e-10 below the last node gets here
        });
}

AutoResult CXebAuto::SetNodeSection(std::int16_t node, std::int16_t section)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            RuzXebPile& n = m.m_vNodes[At(node, m.m_vNodes.size(), "node")];
            CheckSection(m, section);
            n = c.Node(n.GetLevel(), section);
        });
}

AutoResult CXebAuto::DeleteNode(std::int16_t node)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            auto& nodes = c.Model().m_vNodes;
            nodes.erase(nodes.begin() + static_cast<long>(At(node, nodes.size(), "node")));
        });
}

AutoResult CXebAuto::GetNodeWidth(std::int16_t node, double* width)
{
    *width = 0.0;
    return Run(
        [&](CCall& c)
        {
            auto& nodes = c.Model().m_vNodes;
            *width = c.Out(nodes[At(node, nodes.size(), "node")].GetWidth(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::GetNodeEI(std::int16_t node, double* ei)
{
    *ei = 0.0;
    return Run(
        [&](CCall& c)
        {
            auto& nodes = c.Model().m_vNodes;
            *ei = c.Out(nodes[At(node, nodes.size(), "node")].GetEI(), DIM_BENDING_STIFFNESS);
        });
}

// ---- loads by node
// ---------------------------------------------------------------------------------

namespace
{
RuzLoadData MakeNodeLoad(const XebData& m, int node, double f, double mo, double sd)
{
    RuzLoadData load;
    load.m_nNode = node;
    load.m_dLevel = m.m_vNodes[static_cast<std::size_t>(node - 1)].GetLevel();
    load.SetForce(f);
    load.SetMoment(mo);
    load.SetSoilDisplacement(sd);
    return load;
}
} // namespace

AutoResult CXebAuto::GetNumLoads(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vLoads.size()); });
}

AutoResult CXebAuto::AddNodeLoad(std::int16_t node, double force, double moment, double disp)
{
    return AddNodeLoadWithType(node, force, moment, disp, ToStored(LoadEffect::Disturbing),
                               ToStored(LoadType::Permanent));
}

AutoResult CXebAuto::AddNodeLoadWithType(std::int16_t node, double force, double moment,
                                         double disp, std::int16_t effect, std::int16_t type)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            At(node, m.m_vNodes.size(), "node");
            RuzLoadData load = MakeNodeLoad(m, node, c.In(force, DIM_FORCE),
                                            c.In(moment, DIM_MOMENT), c.In(disp, DIM_DISPLACEMENT));
            load.m_nLoadEffect = effect;
            load.m_nLoadType = type;
            m.m_vLoads.push_back(load);
        });
}

AutoResult CXebAuto::SetNodeLoad(std::int16_t node, double force, double moment, double disp)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            At(node, m.m_vNodes.size(), "node");
            const RuzLoadData load =
                MakeNodeLoad(m, node, c.In(force, DIM_FORCE), c.In(moment, DIM_MOMENT),
                             c.In(disp, DIM_DISPLACEMENT));
            bool found = false;
            for (RuzLoadData& l : m.m_vLoads)
                if (l.GetNode() == node)
                {
                    l = load;
                    found = true;
                }
            if (!found) m.m_vLoads.push_back(load);
        });
}

AutoResult CXebAuto::DeleteLoad(std::int16_t index)
{
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vLoads;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "load")));
        });
}

AutoResult CXebAuto::DeleteAllLoads()
{
    return Run([&](CCall& c) { c.Model().m_vLoads.clear(); });
}

// ---- sections
// ------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumSections(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vSections.size()); });
}

AutoResult CXebAuto::SetSection(std::int16_t index, const std::string& name, double, double width,
                                double ei)
{
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vSections;
            // An existing section, or the next one: one more than the count appends.
            if (index < 1 || static_cast<std::size_t>(index) > v.size() + 1)
                Refuse("section " + std::to_string(index) + " is outside 1 to " +
                       std::to_string(v.size() + 1) + " (" + std::to_string(v.size() + 1) +
                       " adds a section)");
            const double w = c.In(width, DIM_LENGTH);
            const double s = c.In(ei, DIM_BENDING_STIFFNESS);
            RuzPileSect* existing = index < 0 ? nullptr : FindByNumber(v, index);
            RuzPileSect section = existing ? *existing : RuzPileSect();
            section.SetName(name);
            section.SetMemberType(MemberExplicit);
            section.SetWidth(w);
            section.SetEI(s);
            if (existing)
                *existing = section;
            else
                v.push_back(section);
            c.Model().SectionsEdited();
        });
}

AutoResult CXebAuto::Reserved()
{
    return AutoResult::Success();
}

AutoResult CXebAuto::DeleteAllSections()
{
    return Run(
        [&](CCall& c)
        {
            c.Model().m_vSections.clear();
            c.Model().SectionsEdited();
        });
}

// ---- soils
// -------------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumSoils(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vSoils.size()); });
}

AutoResult CXebAuto::GetSoilTopLevel(std::int16_t index, double* level)
{
    *level = 0.0;
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vSoils;
            *level = c.Out(v[At(index, v.size(), "stratum")].m_dTopLevel.Value(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::SetSoilAtNode(std::int16_t topNode, double e, double unitWeight,
                                   double cohesion, double gradient)
{
    return Run(
        [&](CCall& c)
        {
            const double se = c.In(e, DIM_STRESS);
            const double sw = c.In(unitWeight, DIM_UNIT_WEIGHT);
            const double sc = c.In(cohesion, DIM_STRESS);
            const double sg = c.InGradient(gradient);
            // The top node of a pile that has nodes is one of them.
            const std::size_t nodes = c.Model().m_vNodes.size();
            if (topNode < 1 || (nodes > 0 && static_cast<std::size_t>(topNode) > nodes))
                Refuse("node " + std::to_string(topNode) + " is outside 1 to " +
                       (nodes > 0 ? std::to_string(nodes) : std::string("the pile's nodes")));
            auto& v = c.Model().m_vSoils;
            RuzXebSoil* target = nullptr;
            for (RuzXebSoil& s : v)
                if (s.m_nTopNode.Value() == topNode)
                {
                    target = &s;
                    break;
                }
            if (!target)
            {
                RuzXebSoil s;
                s.SetSoilType(SoilType::ElasticPlastic);
                s.m_nTopNode = topNode;
                v.push_back(s);
                target = &v.back();
            }
            target->m_dE = se;
            target->m_dUnitWeight = sw;
            target->m_dCohesionTop = sc;
            target->m_dCohesionGradient = sg;
        });
}

namespace
{
template <class Fn> void OnStratum(XebData& m, int index, Fn fn)
{
    fn(m.m_vSoils[At(index, m.m_vSoils.size(), "stratum")]);
}
} // namespace

AutoResult CXebAuto::SetSoilE(std::int16_t index, double e)
{
    return Run(
        [&](CCall& c)
        {
            const double v = c.In(e, DIM_STRESS);
            OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dE = v; });
        });
}
AutoResult CXebAuto::SetSoilCohesion(std::int16_t index, double cohesion)
{
    return Run(
        [&](CCall& c)
        {
            const double v = c.In(cohesion, DIM_STRESS);
            OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dCohesionTop = v; });
        });
}
AutoResult CXebAuto::SetSoilFrictionAngle(std::int16_t index, double angle)
{
    return Run(
        [&](CCall& c)
        {
            OnStratum(c.Model(), index,
                      [&](RuzXebSoil& s)
                      {
                          s.m_dFrictionAngle = angle;
                          s.m_bCalcKqKc = true;
                      });
        });
}
AutoResult CXebAuto::SetSoilCohesionGradient(std::int16_t index, double gradient)
{
    return Run(
        [&](CCall& c)
        {
            const double v = c.InGradient(gradient);
            OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dCohesionGradient = v; });
        });
}
AutoResult CXebAuto::SetSoilKq(std::int16_t index, double kq)
{
    return Run([&](CCall& c)
               { OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dKq = kq; }); });
}
AutoResult CXebAuto::SetSoilKc(std::int16_t index, double kc)
{
    return Run([&](CCall& c)
               { OnStratum(c.Model(), index, [&](RuzXebSoil& s) { s.m_dKc = kc; }); });
}
AutoResult CXebAuto::DeleteSoil(std::int16_t index)
{
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vSoils;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "stratum")));
        });
}
AutoResult CXebAuto::DeleteAllSoils()
{
    return Run([&](CCall& c) { c.Model().m_vSoils.clear(); });
}

// ---- specified p-y curves
// -------------------------------------------------------------------------------

namespace
{
RuzCurve MakeCurve(double pConv, double yConv, const double (&py)[12])
{
    RuzCurve curve(RuzCurve::kPoints);
    for (int i = 0; i < RuzCurve::kPoints; ++i)
        curve.Point(i) = RuzCurvePoint(py[2 * i] / pConv, py[2 * i + 1] / yConv, 0.0, 0);
    return curve;
}
} // namespace

AutoResult CXebAuto::AddPYCurve(double p1, double y1, double p2, double y2, double p3, double y3,
                                double p4, double y4, double p5, double y5, double p6, double y6)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireSpecifiedCurves();
            const double py[12] = {p1, y1, p2, y2, p3, y3, p4, y4, p5, y5, p6, y6};
            c.Model().m_vPYCurves.push_back(
                MakeCurve(c.Conv(DIM_FORCE_PER_LENGTH), c.Conv(DIM_DISPLACEMENT), py));
        });
}

AutoResult CXebAuto::SetPYCurve(std::int16_t index, double p1, double y1, double p2, double y2,
                                double p3, double y3, double p4, double y4, double p5, double y5,
                                double p6, double y6)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireSpecifiedCurves();
            auto& v = c.Model().m_vPYCurves;
            const std::size_t i = At(index, v.size(), "p-y curve");
            const double py[12] = {p1, y1, p2, y2, p3, y3, p4, y4, p5, y5, p6, y6};
            v[i] = MakeCurve(c.Conv(DIM_FORCE_PER_LENGTH), c.Conv(DIM_DISPLACEMENT), py);
        });
}

AutoResult CXebAuto::DeleteAllPYCurves()
{
    return Run(
        [&](CCall& c)
        {
            c.RequireSpecifiedCurves();
            c.Model().m_vPYCurves.clear();
        });
}

// ---- groundwater
// ---------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumWaterPoints(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vWater.size()); });
}

AutoResult CXebAuto::SetWaterPoint(double level, double pressure, double unitWeight)
{
    return Run(
        [&](CCall& c)
        {
            const CRuzWater point(c.In(level, DIM_LENGTH), c.In(pressure, DIM_PRESSURE),
                                  c.In(unitWeight, DIM_UNIT_WEIGHT));
            auto& v = c.Model().m_vWater;
            for (auto it = v.begin(); it != v.end(); ++it)
            {
                if (std::fabs(it->GetLevel() - point.GetLevel()) < 1e-10)
                {
                    it->SetPressure(point.GetPressure());
                    it->SetUnitWeight(point.GetUnitWeight());
                    return;
                }
                if (point.GetLevel() > it->GetLevel())
                {
                    v.insert(it, point);
                    return;
                }
            }
            v.push_back(point);
        });
}

AutoResult CXebAuto::GetWaterPressureAtLevel(double level, double* pressure)
{
    *pressure = 0.0;
    return Run(
        [&](CCall& c)
        {
            const double si = c.In(level, DIM_LENGTH);
            *pressure = c.Out(c.Model().GetWaterPressureAtLevel(si), DIM_PRESSURE);
        });
}

AutoResult CXebAuto::GetWaterPressureAtNode(std::int16_t node, double* pressure)
{
    *pressure = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            const std::size_t i = At(node, m.m_vNodes.size(), "node");
            *pressure = c.Out(m.GetWaterPressureAtNode(static_cast<int>(i)), DIM_PRESSURE);
        });
}

AutoResult CXebAuto::DeleteWaterPoint(std::int16_t index)
{
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vWater;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "groundwater point")));
        });
}

AutoResult CXebAuto::DeleteAllWaterPoints()
{
    return Run([&](CCall& c) { c.Model().m_vWater.clear(); });
}

// ---- results
// ---------------------------------------------------------------------------------------------------

AutoResult CXebAuto::GetMaxDeflection(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            const RuzXebResult& last = LastIncrement(c.Model());
            if (last.m_nTermination.Value() != ToStored(Termination::Completed))
                Refuse("the last increment did not complete (termination code " +
                       std::to_string(last.m_nTermination.Value()) + ")");
            double p = 0.0, n = 0.0;
            for (const RuzXebNodeResult& r : last.m_vNodeResults)
            {
                const double d = r.m_dDeflection.Value();
                if (d > p) p = d;
                if (d < n) n = d;
            }
            *value = c.Out(p < std::fabs(n) ? n : p, DIM_DISPLACEMENT);
        });
}

AutoResult CXebAuto::NodeResult(std::int16_t node, double* value, int dimension,
                                double (*get)(const RuzXebNodeResult&))
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            const RuzXebResult& last = LastIncrement(c.Model());
            const auto& r = last.m_vNodeResults[At(node, last.m_vNodeResults.size(), "node")];
            *value = c.Out(get(r), dimension);
        });
}

AutoResult CXebAuto::GetNodeDeflection(std::int16_t node, double* value)
{
    return NodeResult(node, value, DIM_DISPLACEMENT,
                      [](const RuzXebNodeResult& r) { return r.m_dDeflection.Value(); });
}
AutoResult CXebAuto::GetNodeRotation(std::int16_t node, double* value)
{
    return NodeResult(node, value, DIM_ROTATION,
                      [](const RuzXebNodeResult& r) { return r.m_dRotation.Value(); });
}
AutoResult CXebAuto::GetNodePressure(std::int16_t node, double* value)
{
    return NodeResult(node, value, DIM_PRESSURE,
                      [](const RuzXebNodeResult& r) { return r.m_dSoilPressure.Value(); });
}
AutoResult CXebAuto::GetNodeShear(std::int16_t node, std::int32_t below, double* value)
{
    if (below)
        return NodeResult(node, value, DIM_FORCE,
                          [](const RuzXebNodeResult& r) { return r.m_dShearBelow.Value(); });
    return NodeResult(node, value, DIM_FORCE,
                      [](const RuzXebNodeResult& r) { return r.m_dShearAbove.Value(); });
}
AutoResult CXebAuto::GetNodeMoment(std::int16_t node, std::int32_t below, double* value)
{
    if (below)
        return NodeResult(node, value, DIM_MOMENT,
                          [](const RuzXebNodeResult& r)
                          { return r.m_dMoment.Value() - r.m_dMomentStep.Value(); });
    return NodeResult(node, value, DIM_MOMENT,
                      [](const RuzXebNodeResult& r) { return r.m_dMoment.Value(); });
}

AutoResult CXebAuto::GetMaxMoment(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            const int k = static_cast<int>(m.m_vResults.size()) - 1;
            const double mx = c.Out(m.GetMaxMoment(-1, k), DIM_MOMENT);
            const double mn = c.Out(m.GetMinMoment(-1, k), DIM_MOMENT);
            *value = mx > std::fabs(mn) ? mx : -std::fabs(mn);
        });
}

AutoResult CXebAuto::GetMaxShear(double* value)
{
    *value = 0.0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            const int k = static_cast<int>(m.m_vResults.size()) - 1;
            const double mx = c.Out(m.GetMaxShear(-1, k), DIM_FORCE);
            const double mn = c.Out(m.GetMinShear(-1, k), DIM_FORCE);
            *value = mx > std::fabs(mn) ? mx : -std::fabs(mn);
        });
}

AutoResult CXebAuto::ExtremeNode(int quantity, std::int16_t* node)
{
    *node = 0;
    return Run(
        [&](CCall& c)
        {
            XebData& m = c.Model();
            LastIncrement(m);
            double mx = -1e20, mn = 1e20;
            int nodeMax = -1, nodeMin = -1;
            auto consider = [&](double v, int j)
            {
                if (v > mx)
                {
                    mx = v;
                    nodeMax = j;
                }
                if (v < mn)
                {
                    mn = v;
                    nodeMin = j;
                }
            };
            for (const RuzXebResult& inc : m.m_vResults)
                for (std::size_t j = 0; j < inc.m_vNodeResults.size(); ++j)
                {
                    const RuzXebNodeResult& r = inc.m_vNodeResults[j];
                    const int jj = static_cast<int>(j);
                    switch (quantity)
                    {
                    case QMoment:
                        consider(r.m_dMoment.Value(), jj);
                        if (IsStepped(r))
                            consider(r.m_dMoment.Value() - r.m_dMomentStep.Value(), jj);
                        break;
                    case QShear:
                        consider(r.m_dShearAbove.Value(), jj);
                        if (IsStepped(r)) consider(r.m_dShearBelow.Value(), jj);
                        break;
                    case QDeflection:
                        consider(r.m_dDeflection.Value(), jj);
                        break;
                    default:
                        consider(r.m_dRotation.Value(), jj);
                        break;
                    }
                }
            const int j = std::fabs(mx) > std::fabs(mn) ? nodeMax : nodeMin;
            if (j < 0) Refuse("the results hold no node values");
            *node = Count(static_cast<long long>(j) + 1, "the node number");
        });
}

AutoResult CXebAuto::ExtremeLevel(int quantity, double* level)
{
    *level = 0.0;
    std::int16_t node = 0;
    AutoResult r = ExtremeNode(quantity, &node);
    if (!r.Succeeded()) return r;
    return Run(
        [&](CCall& c)
        {
            auto& nodes = c.Model().m_vNodes;
            *level = c.Out(nodes[At(node, nodes.size(), "node")].GetLevel(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::GetMaxMomentNode(std::int16_t* n)
{
    return ExtremeNode(QMoment, n);
}
AutoResult CXebAuto::GetMaxShearNode(std::int16_t* n)
{
    return ExtremeNode(QShear, n);
}
AutoResult CXebAuto::GetMaxDeflectionNode(std::int16_t* n)
{
    return ExtremeNode(QDeflection, n);
}
AutoResult CXebAuto::GetMaxRotationNode(std::int16_t* n)
{
    return ExtremeNode(QRotation, n);
}
AutoResult CXebAuto::GetMaxMomentLevel(double* l)
{
    return ExtremeLevel(QMoment, l);
}
AutoResult CXebAuto::GetMaxShearLevel(double* l)
{
    return ExtremeLevel(QShear, l);
}
AutoResult CXebAuto::GetMaxDeflectionLevel(double* l)
{
    return ExtremeLevel(QDeflection, l);
}
AutoResult CXebAuto::GetMaxRotationLevel(double* l)
{
    return ExtremeLevel(QRotation, l);
}

// ---- import and exports
// ------------------------------------------------------------------------------------------

AutoResult CXebAuto::ImportData(const std::string& path)
{
    return Run(
        [&](CCall& c)
        {
            std::string reason;
            if (!ImportTextFile(path, c.Model(), m_host.PartialFactorLibrary(), reason))
                Refuse("Unable to import data: " + reason);
            c.Doc().ModelImported();
        });
}

namespace
{
// Writes the report of an output item and report switches to path. The
// document's own output item and switches stay as they are, so nothing of one
// export carries into the next call or into a view.
void ExportReport(IAutoDocument& doc, const std::string& path, int item,
                  const ReportSwitches& switches)
{
    std::string reason;
    const XebData& m = doc.Model();
    // In the number formats the user has chosen for reports.
    const std::string markup =
        WriteReport(MakeAutomationReportContext(m, item, switches, doc.Preferences()));
    const std::string title =
        m.Titles().JobTitle().empty() ? m.Titles().FileName() : m.Titles().JobTitle();
    if (!WriteReportFile(path, markup, title, reason)) Refuse(reason);
}
} // namespace

AutoResult CXebAuto::ExportTextOutput(const std::string& path)
{
    // The results with every section of the report.
    ReportSwitches all;
    all.fill(1);
    return Run([&](CCall& c) { ExportReport(c.Doc(), path, ReportResults, all); });
}
AutoResult CXebAuto::ExportTabularOutput(const std::string& path)
{
    return Run([&](CCall& c) { ExportReport(c.Doc(), path, ReportResults, ReportSwitches{}); });
}
AutoResult CXebAuto::ExportResultCurve(const std::string& path, std::int16_t quantity,
                                       std::int16_t increment)
{
    return Run(
        [&](CCall& c)
        {
            std::string reason;
            if (!Vexal::ExportResultCurve(c.Model(), path, quantity, increment - 1, reason))
                Refuse(reason);
        });
}
AutoResult CXebAuto::ExportPushoverCurve(const std::string& path)
{
    return Run(
        [&](CCall& c)
        {
            std::string reason;
            if (!Vexal::ExportPushoverCurve(c.Model(), path, reason)) Refuse(reason);
        });
}
AutoResult CXebAuto::ExportPYCurve(const std::string& path, std::int16_t node)
{
    return Run(
        [&](CCall& c)
        {
            std::string reason;
            if (!Vexal::ExportPYCurve(c.Model(), path, node, reason)) Refuse(reason);
        });
}
AutoResult CXebAuto::ExportOutputSelection(const std::string& path, std::int32_t notes,
                                           std::int32_t general, std::int32_t convergence,
                                           std::int32_t partialFactors, std::int32_t soil,
                                           std::int32_t sections, std::int32_t pileProperties,
                                           std::int32_t loads, std::int32_t pushoverData,
                                           std::int32_t restraints, std::int32_t surcharges,
                                           std::int32_t geometry, std::int32_t results)
{
    // Only the flags decide: no output item.
    const std::pair<int, std::int32_t> flags[] = {
        {SwitchNotes, notes},
        {SwitchGeneral, general},
        {SwitchConvergence, convergence},
        {SwitchPartialFactors, partialFactors},
        {SwitchSoil, soil},
        {SwitchSections, sections},
        {SwitchPileProperties, pileProperties},
        {SwitchLoads, loads},
        {SwitchPushoverData, pushoverData},
        {SwitchRestraints, restraints},
        {SwitchSurcharges, surcharges},
        {SwitchGeometry, geometry},
        {SwitchResults, results},
    };
    ReportSwitches switches{};
    for (const auto& [number, on] : flags)
        switches[static_cast<size_t>(number - 1)] = on != 0;
    return Run([&](CCall& c) { ExportReport(c.Doc(), path, ReportNone, switches); });
}
AutoResult CXebAuto::ExportGraphicalOutput(const std::string& path, std::int32_t displacements,
                                           std::int32_t rotations, std::int32_t pressure,
                                           std::int32_t bending, std::int32_t shear)
{
    // The picture is drawn on the fixed export page without any window, and no export
    // request is left on the document for a later view to act on.
    return Run(
        [&](CCall& c)
        {
            if (path.empty()) Refuse("no file name for the picture");
            Plot::ResultsPlot plot;
            plot.SetShown(displacements != 0, rotations != 0, pressure != 0, bending != 0,
                          shear != 0);
            std::string error;
            if (!Plot::SaveResultsMetafile(plot, c.Model(), c.Model().Units(), path, error))
                Refuse("Unable to write the picture: " + error);
        });
}

// ---- restraints by node
// ----------------------------------------------------------------------------------------

AutoResult CXebAuto::AddRestraintAtNode(std::int16_t node, double lateral, double rotational)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            const std::size_t i = At(node, m.m_vNodes.size(), "node");
            RuzPointData r;
            r.m_nNode = node;
            r.m_dLevel = m.m_vNodes[i].GetLevel();
            r.m_v3 = {lateral, rotational, std::numeric_limits<double>::quiet_NaN()};
            m.m_vRestraints.push_back(r);
        });
}

AutoResult CXebAuto::SetRestraintAtNode(std::int16_t index, std::int16_t node, double lateral,
                                        double rotational)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByNode();
            XebData& m = c.Model();
            RuzPointData& r = m.m_vRestraints[At(index, m.m_vRestraints.size(), "restraint")];
            const std::size_t i = At(node, m.m_vNodes.size(), "node");
            r.m_nNode = node;
            r.m_dLevel = m.m_vNodes[i].GetLevel();
            r.SetLateralStiffness(lateral);
            r.SetRotationalStiffness(rotational);
        });
}

AutoResult CXebAuto::DeleteRestraint(std::int16_t index)
{
    return Run(
        [&](CCall& c)
        {
            auto& v = c.Model().m_vRestraints;
            v.erase(v.begin() + static_cast<long>(At(index, v.size(), "restraint")));
        });
}

AutoResult CXebAuto::GetNumRestraints(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vRestraints.size()); });
}

// ---- modification factors
// ----------------------------------------------------------------------------------------

AutoResult CXebAuto::GetNumModificationFactors(std::int16_t* count)
{
    *count = 0;
    return Run([&](CCall& c) { *count = Count(c.Model().m_vModificationFactors.size()); });
}

AutoResult CXebAuto::AddModificationFactor(double level, double factor, std::int16_t* status)
{
    return RunWithStatus(
        status, [&](CCall& c)
        { c.Model().m_vModificationFactors.emplace_back(c.In(level, DIM_LENGTH), factor); });
}

AutoResult CXebAuto::GetModificationFactor(std::int16_t index, double* level, double* factor,
                                           std::int16_t* status)
{
    *level = 0.0;
    *factor = 0.0;
    return RunWithStatus(status,
                         [&](CCall& c)
                         {
                             auto& v = c.Model().m_vModificationFactors;
                             const CRuzXebModificationFactors& f =
                                 v[At(index, v.size(), "modification factor")];
                             *level = c.Out(f.GetLevel(), DIM_LENGTH);
                             *factor = f.GetFactor();
                         });
}

AutoResult CXebAuto::DeleteModificationFactor(std::int16_t index, std::int16_t* status)
{
    return RunWithStatus(status,
                         [&](CCall& c)
                         {
                             auto& v = c.Model().m_vModificationFactors;
                             v.erase(v.begin() +
                                     static_cast<long>(At(index, v.size(), "modification factor")));
                         });
}

AutoResult CXebAuto::SetModificationFactor(std::int16_t index, double level, double factor,
                                           std::int16_t* status)
{
    return RunWithStatus(status,
                         [&](CCall& c)
                         {
                             auto& v = c.Model().m_vModificationFactors;
                             CRuzXebModificationFactors& f =
                                 v[At(index, v.size(), "modification factor")];
                             f.m_dLevel = c.In(level, DIM_LENGTH);
                             f.m_dFactor = factor;
                         });
}

// ---- input by level
// ------------------------------------------------------------------------------------------------

namespace
{
// Node generation as the automation methods run it: no messages; a refused step leaves
// the nodes as they were. The reason of a refusal, empty when the nodes were written.
std::string RunNodeGenerator(XebData& m)
{
    Engine::CNodeGenerator generator(m, nullptr);
    if (generator.BuildSegments() && generator.DistributeNodes() && generator.WriteNodeLevels())
        return {};
    const std::string& reason = generator.LastError();
    return reason.empty() ? std::string("the node generator refused the data") : reason;
}

void CheckToe(const XebData& m)
{
    if (m.m_vPileLevels.empty()) Refuse("the pile has no levels");
}
} // namespace

AutoResult CXebAuto::SetPileToeLevel(double level)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            if (m.m_vPileLevels.empty()) return;
            m.m_vPileLevels.back().SetLevel(c.In(level, DIM_LENGTH));
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::GetPileToeLevel(double* level)
{
    *level = 0.0;
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            CheckToe(m);
            *level = c.Out(m.m_vPileLevels.back().GetLevel(), DIM_LENGTH);
        });
}

AutoResult CXebAuto::AddLoadAtLevel(double level, double force, double moment, double disp)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            RuzLoadData load;
            load.m_dLevel = c.In(level, DIM_LENGTH);
            load.SetForce(c.In(force, DIM_FORCE));
            load.SetMoment(c.In(moment, DIM_MOMENT));
            load.SetSoilDisplacement(c.In(disp, DIM_DISPLACEMENT));
            c.Model().m_vLoads.push_back(load);
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::SetLoadAtLevel(std::int16_t index, double level, double force, double moment,
                                    double disp)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vLoads;
            RuzLoadData& load = v[At(index, v.size(), "load")];
            const double l = c.In(level, DIM_LENGTH), f = c.In(force, DIM_FORCE),
                         mo = c.In(moment, DIM_MOMENT), d = c.In(disp, DIM_DISPLACEMENT);
            load.m_dLevel = l;
            load.SetForce(f);
            load.SetMoment(mo);
            load.SetSoilDisplacement(d);
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::AddRestraintAtLevel(double level, double lateral, double rotational)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            RuzPointData r;
            r.m_nNode = -1;
            r.m_dLevel = c.In(level, DIM_LENGTH);
            r.m_v3 = {c.In(lateral, DIM_FORCE_PER_LENGTH),
                      c.In(rotational, DIM_ROTATIONAL_STIFFNESS),
                      std::numeric_limits<double>::quiet_NaN()};
            c.Model().m_vRestraints.push_back(r);
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::SetRestraintStiffness(std::int16_t index, double lateral, double rotational)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vRestraints;
            RuzPointData& r = v[At(index, v.size(), "restraint")];
            const double l = c.In(lateral, DIM_FORCE_PER_LENGTH);
            const double ro = c.In(rotational, DIM_ROTATIONAL_STIFFNESS);
            r.SetLateralStiffness(l);
            r.SetRotationalStiffness(ro);
        });
}

namespace
{
void SetLayer(RuzXebSoil& s, double top, double e, double w, double co, double g)
{
    s.SetSoilType(SoilType::ElasticPlastic);
    s.m_nTopNode = -1;
    s.m_dTopLevel = top;
    s.m_dE = e;
    s.m_dUnitWeight = w;
    s.m_dCohesionTop = co;
    s.m_dCohesionGradient = g;
}
} // namespace

AutoResult CXebAuto::AddSoilLayer(double topLevel, double e, double unitWeight, double cohesion,
                                  double gradient)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            RuzXebSoil s;
            SetLayer(s, c.In(topLevel, DIM_LENGTH), c.In(e, DIM_STRESS),
                     c.In(unitWeight, DIM_UNIT_WEIGHT), c.In(cohesion, DIM_STRESS),
                     c.InGradient(gradient));
            c.Model().m_vSoils.push_back(s);
        });
}

AutoResult CXebAuto::SetSoilLayer(std::int16_t index, double topLevel, double e, double unitWeight,
                                  double cohesion, double gradient)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vSoils;
            RuzXebSoil& s = v[At(index, v.size(), "stratum")];
            const double t = c.In(topLevel, DIM_LENGTH), se = c.In(e, DIM_STRESS),
                         w = c.In(unitWeight, DIM_UNIT_WEIGHT), co = c.In(cohesion, DIM_STRESS),
                         g = c.InGradient(gradient);
            SetLayer(s, t, se, w, co, g);
        });
}

AutoResult CXebAuto::AddPilePropertyLevel(double level, std::int16_t section)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            CheckToe(m);
            CheckSection(m, section);
            auto& v = m.m_vPileLevels;
            RuzXebPile toe = v.back();
            RuzXebPile added;
            added.SetLevel(c.In(level, DIM_LENGTH));
            added.SetSection(section);
            v.pop_back();
            v.push_back(added);
            if (v.size() == 1)
            {
                const double conv = c.Conv(DIM_LENGTH);
                toe.SetLevel((level - std::trunc(10.0 * conv)) / conv);
            }
            for (const RuzXebPile& p : v)
            {
                if (p.GetLevel() < toe.GetLevel()) break;
                toe.SetSection(p.GetSection());
                m.CopySectionWidthAndEI(toe);
            }
            v.push_back(toe);
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::SetPilePropertyLevel(std::int16_t index, double level, std::int16_t section)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            auto& v = m.m_vPileLevels;
            const std::size_t i = At(index, v.empty() ? 0 : v.size() - 1, "pile-property level");
            CheckSection(m, section);
            v[i].SetLevel(c.In(level, DIM_LENGTH));
            v[i].SetSection(section);
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::DeletePilePropertyLevel(std::int16_t index)
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            auto& v = c.Model().m_vPileLevels;
            const std::size_t i = At(index, v.empty() ? 0 : v.size() - 1, "pile-property level");
            v.erase(v.begin() + static_cast<long>(i));
            RunNodeGenerator(c.Model());
        });
}

AutoResult CXebAuto::DeleteAllPilePropertyLevels()
{
    return Run(
        [&](CCall& c)
        {
            c.RequireByLevel();
            XebData& m = c.Model();
            CheckToe(m);
            const RuzXebPile toe = m.m_vPileLevels.back();
            m.m_vPileLevels.assign(1, toe);
            RunNodeGenerator(m);
        });
}

AutoResult CXebAuto::GenerateNodes()
{
    // The edits that regenerate the nodes on their way keep their success when the
    // generator refuses; asked for on its own, a refusal is the answer.
    return Run(
        [&](CCall& c)
        {
            const std::string reason = RunNodeGenerator(c.Model());
            if (!reason.empty()) Refuse(reason);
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

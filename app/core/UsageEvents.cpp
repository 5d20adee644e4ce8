#include "app/core/UsageEvents.h"

#include "model/XebData.h"
#include "platform/sections/Materials.h"

#include <cmath>
#include <sstream>

namespace Xeb
{

namespace
{
// The value of KEY=value (quotes removed) in an os-release text.
std::string OsReleaseValue(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string v = line.substr(key.size() + 1);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}
} // namespace

std::string OsUsageName(const std::string& osReleaseText)
{
    std::string id = OsReleaseValue(osReleaseText, "ID");
    const std::string version = OsReleaseValue(osReleaseText, "VERSION_ID");
    std::string name = "Linux";
    if (!id.empty()) name += "_" + id;
    if (!version.empty()) name += "_" + version;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

std::vector<std::string> StartupUsageEvents(const std::string& programVersion,
                                            const std::string& osReleaseText)
{
    return {"version::" + programVersion,
            std::string("platform::") + (sizeof(void*) == 8 ? "64-bit" : "32-bit"),
            "os::" + OsUsageName(osReleaseText)};
}

std::vector<std::string> AnalysisUsageEvents(const Vexal::Data::XebData& model)
{
    std::vector<std::string> e{"analyse"};
    e.push_back(model.IsInputByNode() ? "analyse::nodes::userdef" : "analyse::nodes::generated");
    e.push_back(model.m_General.IsPushover() ? "analyse::pushover" : "analyse::standard");
    if (model.m_PartialFactor.IsUsed()) e.push_back("analyse::partfacts");
    for (const auto& s : model.m_vSections)
    {
        if (s.IsExplicit())
        {
            e.push_back("analyse::section::explicit");
            continue;
        }
        e.push_back("analyse::section::wizard");
        if (s.NumComponents() > 0)
        {
            const int material = s.Component(0).MaterialType();
            if (material == Vexal::Data::Design::MatConcrete)
                e.push_back("analyse::materialtype:concrete");
            else if (material == Vexal::Data::Design::MatSteel)
                e.push_back("analyse::materialtype:steel");
        }
        switch (s.Shape())
        {
        case Vexal::Data::CSecGeom::ShapeRectSolid:
            e.push_back("analyse::rectangular solid");
            break;
        case Vexal::Data::CSecGeom::ShapeRectHollow:
            e.push_back("analyse::rectangular hollow");
            break;
        case Vexal::Data::CSecGeom::ShapeCircSolid:
            e.push_back("analyse::profile:circular solid");
            break;
        case Vexal::Data::CSecGeom::ShapeCircHollow:
            e.push_back("analyse::profile:circular hollow");
            break;
        default:
            e.push_back("analyse::others");
            break;
        }
    }
    if (model.m_General.GetSoilModel() == Vexal::Data::SoilModel::SpecifiedPY)
        e.push_back("analyse::soils::specpy");
    bool lateral = false, rotation = false;
    for (const auto& r : model.m_vRestraints)
    {
        lateral = lateral || std::fabs(r.GetLateralStiffness()) > 0.001;
        rotation = rotation || std::fabs(r.GetRotationalStiffness()) > 0.001;
    }
    if (lateral) e.push_back("analyse::restraint::lateral");
    if (rotation) e.push_back("analyse::restraint::rotation");
    bool force = false, moment = false, displacement = false;
    for (const auto& l : model.m_vLoads)
    {
        force = force || std::fabs(l.GetForce()) > 0.001;
        // An empty cell holds no number (NaN).
        moment = moment || (std::isfinite(l.GetMoment()) && l.GetMoment() != 0.0);
        displacement = displacement ||
                       (std::isfinite(l.GetSoilDisplacement()) && l.GetSoilDisplacement() != 0.0);
    }
    if (force) e.push_back("analyse::loaddisp::force");
    if (moment) e.push_back("analyse::loaddisp::moment");
    if (displacement) e.push_back("analyse::loaddisp::displacement");
    if (!model.m_vSurcharges.empty()) e.push_back("analyse::surcharge");
    e.push_back(model.m_General.GetIncrementType() == Vexal::Data::IncrementType::LoadOnly
                    ? "analyse::increment type::load only"
                    : "analyse::incrment type::both load and displacment");
    return e;
}

} // namespace Xeb

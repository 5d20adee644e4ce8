/*
 * Builds and owns the ordered list of module helpers that write and read each part of the data
 * file, all sharing one message sink. The order in which they are pushed is the order in which
 * modules are written. The schema helper keeps a pointer to this same vector so that, when
 * writing, it can count the records of the modules after it. KeyFromName finds a module by its
 * JSON member name and returns its header record.
 */
#include "document/modules/XebDataHelpers.h"

#include "document/modules/XebDataModules.h"

namespace Vexal::Data
{

XebDataHelpers::XebDataHelpers(CHistory& history, CUnit& units, XebData& model,
                               ModuleMessageSink sink)
{
    auto& h = m_vHelpers;
    // Pushed first, so its descriptor of record counts comes before every module it counts. It
    // holds the vector's address rather than a copy, so it sees all the helpers pushed after it.
    h.push_back(std::make_unique<XebDataJsonSchema>(1, sink, &m_vHelpers));
    h.push_back(std::make_unique<XebDataHistory>(history, sink));
    h.push_back(std::make_unique<XebDataUnits>(units, sink));
    h.push_back(std::make_unique<XebDataGeneral>(model, sink));
    // Converge and partial factors are bound to sub-objects of the model, not to the whole model.
    h.push_back(std::make_unique<XebDataConverge>(model.m_Converge, sink));
    h.push_back(std::make_unique<XebDataSoil>(model, sink));
    h.push_back(std::make_unique<XebDataPartialFactors>(model.m_PartialFactor, sink));
    h.push_back(std::make_unique<XebDataApiSandCoeffs>(model, sink));
    // Read only: its count is 0, so it is never written, and the schema also skips its key.
    h.push_back(std::make_unique<XebDataLegacyGroundwater>(model, sink));
    h.push_back(std::make_unique<XebDataWater>(model, sink));
    h.push_back(std::make_unique<XebDataPileLevels>(model, sink));
    h.push_back(std::make_unique<XebDataLoads>(model, sink));
    h.push_back(std::make_unique<XebDataMomentCurvature>(model, sink));
    h.push_back(std::make_unique<XebDataNodes>(model, sink));
    h.push_back(std::make_unique<XebDataPushoverData>(model, sink));
    h.push_back(std::make_unique<XebDataPushoverResults>(model, sink));
    h.push_back(std::make_unique<XebDataRestraints>(model, sink));
    h.push_back(std::make_unique<XebDataResults>(model, sink));
    // Also read only, with a count of 0; the sections it reads go into the model's section list.
    h.push_back(std::make_unique<XebDataPileSections>(model, sink));
    h.push_back(std::make_unique<XebDataSpecPY>(model, sink));
    h.push_back(std::make_unique<XebDataSurcharges>(model, sink));
    h.push_back(std::make_unique<XebDataModificationFactors>(model, sink));
    h.push_back(std::make_unique<XebDataPileSectionData>(model, sink));
    h.push_back(std::make_unique<XebDataConcreteMaterial>(model, sink));
    h.push_back(std::make_unique<XebDataRebarMaterial>(model, sink));
    h.push_back(std::make_unique<XebDataSteelMaterial>(model, sink));
}

XebDataHelpers::~XebDataHelpers() = default;

std::string XebDataHelpers::JsonModuleName(const XebDataElement& helper)
{
    return KeyInfo(helper.GetDataKey()).m_sName;
}

CKeyParam
XebDataHelpers::KeyFromHelpers(const std::vector<std::unique_ptr<XebDataElement>>& helpers,
                               const std::string& name)
{
    for (const auto& helper : helpers)
    {
        // Exact match, and the first helper with that name wins.
        if (JsonModuleName(*helper) != name) continue;
        CKeyParam header = KeyInfo(helper->GetDataKey());
        header.m_sDescription = helper->GetDataDescription();
        // The major version is the helper's layout version and the minor is 0; for example,
        // General Data gives 15.0.
        header.m_Version = CVersion(helper->GetDataBinary(), 0);
        return header;
    }
    CKeyParam none = KeyInfo(0);
    // A leading value of 0 is the only sign that no module had this name.
    none.m_nLeading = 0;
    return none;
}

CKeyParam XebDataHelpers::KeyFromName(const std::string& name) const
{
    return KeyFromHelpers(m_vHelpers, name);
}

} // namespace Vexal::Data

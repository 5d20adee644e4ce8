#include "app/automation/AutoHost.h"

#include "document/modules/XebDataFile.h"
#include "engine/AnalysisRun.h"

#include <filesystem>
#include <iostream>

using namespace Vexal::Data;

namespace Xeb
{

std::vector<RuzXebPartialFactor> DefaultPartialFactorLibrary()
{
    std::vector<RuzXebPartialFactor> sets(3);
    sets[0].Set("SLS", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, false);
    sets[1].Set("BS EN 1997-1:2004 (EC7 - UK) DA1-1", 1.0, 0.0, 1.35, 1.5, 1.0, 1.0, 1.0, 1.0,
                false);
    sets[2].Set("BS EN 1997-1:2004 (EC7 - UK) DA1-2", 1.0, 0.0, 1.0, 1.3, 1.0, 1.25, 1.4, 1.25,
                false);
    for (RuzXebPartialFactor& s : sets)
        s.m_nUse = 0;
    return sets;
}

class CHeadlessAutomationHost::CDocument : public IAutoDocument
{
public:
    XebData& Model() override { return m_model; }

    bool Save(const std::string& path, std::string& reason) override
    {
        try
        {
            const XebFileResult r = WriteXebDataFile(path, m_model);
            if (r.ok) return true;
            reason = "cannot write " + path;
            for (const std::string& m : r.messages)
                reason += ": " + m;
        }
        catch (const std::exception& e)
        {
            reason = "cannot write " + path + ": " + e.what();
        }
        return false;
    }

    void RunAnalysis() override { Vexal::Engine::AnalyseModel(m_model, nullptr); }
    void UpdateViews() override {}
    void ModelImported() override {}

    XebData m_model;
    std::string m_sPath; // the file the document was opened from
};

CHeadlessAutomationHost::CHeadlessAutomationHost() : m_library(DefaultPartialFactorLibrary()) {}
CHeadlessAutomationHost::~CHeadlessAutomationHost() = default;

DocHandle CHeadlessAutomationHost::NewDocument(std::string&)
{
    auto doc = std::make_unique<CDocument>();
    doc->m_model.Units() = m_newUnits;
    doc->m_model.m_PartialFactor = m_library.front();
    const DocHandle h = m_nextHandle++;
    m_docs.emplace(h, std::move(doc));
    return h;
}

DocHandle CHeadlessAutomationHost::OpenDocument(const std::string& path, std::string& reason)
{
    std::error_code ec;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, ec);
    for (const auto& [h, doc] : m_docs)
        if (!doc->m_sPath.empty() && doc->m_sPath == wanted.string()) return h;
    auto doc = std::make_unique<CDocument>();
    XebFileResult r;
    try
    {
        r = ReadXebDataFile(path, doc->m_model);
    }
    catch (const std::exception& e)
    {
        reason = "cannot open " + path + ": " + e.what();
        return 0;
    }
    if (!r.ok)
    {
        reason = "cannot open " + path;
        for (const std::string& m : r.messages)
            reason += ": " + m;
        return 0;
    }
    doc->m_sPath = wanted.string();
    const DocHandle h = m_nextHandle++;
    m_docs.emplace(h, std::move(doc));
    return h;
}

IAutoDocument* CHeadlessAutomationHost::Find(DocHandle handle)
{
    const auto it = m_docs.find(handle);
    return it == m_docs.end() ? nullptr : it->second.get();
}

void CHeadlessAutomationHost::CloseDocument(DocHandle handle)
{
    m_docs.erase(handle);
}

} // namespace Xeb

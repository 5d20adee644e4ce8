#include "app/automation/AutoHost.h"

#include <filesystem>
#include <iostream>
#include <sstream>

using namespace Vexal::Data;

namespace Xeb
{

std::vector<RuzXebPartialFactor> DefaultPartialFactorLibrary()
{
    return Vexal::Data::BuiltInPartialFactorSets();
}

// One document and the desktop it sees: nobody to ask, every message kept as the
// reason of the call that raised it and written to the error stream.
class CHeadlessAutomationHost::CDocument : public IAutoDocument, public CSilentHost
{
public:
    explicit CDocument(CDocumentContext& ctx) : m_doc(ctx, *this) {}

    void LogMessage(const std::string& text) override
    {
        CSilentHost::LogMessage(text);
        m_messages += (m_messages.empty() ? "" : "; ") + text;
    }
    // The messages since the last call, with the default when there were none.
    std::string TakeMessages(const std::string& otherwise)
    {
        std::string m = m_messages.empty() ? otherwise : m_messages;
        m_messages.clear();
        return m;
    }

    XebData& Model() override { return m_doc.m_model; }
    bool Save(const std::string& path, std::string& reason) override
    {
        m_messages.clear();
        // A model read only in part never replaces the file it came from: the unread
        // part would be lost.
        if (ReadInPart() && SameFile(path, m_doc.GetPathName()))
        {
            reason = "the file " + path +
                     " could be read only in part; save the model under another name";
            return false;
        }
        if (m_doc.OnSaveDocument(path)) return true;
        reason = TakeMessages("cannot write " + path);
        return false;
    }
    void RunAnalysis() override { m_doc.RunAnalysis(); }
    Vexal::Engine::AnalysisOutcome Analyse() override { return m_doc.Analyse(true); }
    bool ReadInPart() const override { return !m_doc.GetPathName().empty() && m_doc.NeedsSaveAs(); }
    void UpdateViews() override { m_doc.UpdateAllViewsAndPanes(nullptr, 0, nullptr); }
    void ModelImported() override
    {
        for (int item : {6, 7, 10, 12, 14, 15, 16})
            m_doc.UpdateInputExplorerItem(item);
        m_doc.UpdateAllViewsAndPanes(nullptr, 32782, nullptr);
    }

    CXebDoc m_doc;
    std::string m_messages;
};

CHeadlessAutomationHost::CHeadlessAutomationHost()
{
    m_ctx.runMode = RunAutomation;
    m_ctx.automation = true;
    m_ctx.partialFactors = DefaultPartialFactorLibrary();
}

CHeadlessAutomationHost::~CHeadlessAutomationHost()
{
    for (auto& [handle, doc] : m_docs)
        doc->m_doc.OnCloseDocument();
}

DocHandle CHeadlessAutomationHost::NewDocument(std::string& reason)
{
    auto doc = std::make_unique<CDocument>(m_ctx);
    if (!doc->m_doc.OnNewDocument())
    {
        reason = doc->TakeMessages("no new document could be made");
        return 0;
    }
    const DocHandle h = m_nextHandle++;
    m_docs.emplace(h, std::move(doc));
    return h;
}

DocHandle CHeadlessAutomationHost::OpenDocument(const std::string& path, std::string& reason)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(path, ec);
    for (const auto& [h, doc] : m_docs)
    {
        const std::string& open = doc->m_doc.GetPathName();
        if (!open.empty() && fs::weakly_canonical(open, ec) == wanted) return h;
    }
    if (!fs::exists(path, ec))
    {
        reason = "File " + path + " does not exist";
        return 0;
    }
    auto doc = std::make_unique<CDocument>(m_ctx);
    if (!doc->m_doc.OnOpenDocument(path))
    {
        reason = doc->TakeMessages("cannot open " + path);
        doc->m_doc.OnCloseDocument();
        return 0;
    }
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
    const auto it = m_docs.find(handle);
    if (it == m_docs.end()) return;
    it->second->m_doc.OnCloseDocument();
    m_docs.erase(it);
}

} // namespace Xeb

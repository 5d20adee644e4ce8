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

CAutoDocument::CAutoDocument(std::shared_ptr<CDocumentContext> ctx)
    : m_ctx(std::move(ctx)), m_doc(*m_ctx, *this)
{
}

CAutoDocument::~CAutoDocument()
{
    m_pDesktop = nullptr;
    m_doc.OnCloseDocument();
}

void CAutoDocument::LogMessage(const std::string& text)
{
    CSilentHost::LogMessage(text);
    m_messages += (m_messages.empty() ? "" : "; ") + text;
}

std::string CAutoDocument::TakeMessages(const std::string& otherwise)
{
    std::string m = m_messages.empty() ? otherwise : m_messages;
    m_messages.clear();
    return m;
}

bool CAutoDocument::Save(const std::string& path, std::string& reason)
{
    m_messages.clear();
    // A model read only in part never replaces the file it came from: the unread
    // part would be lost.
    if (ReadInPart() && SameFile(path, m_doc.GetPathName()))
    {
        reason =
            "the file " + path + " could be read only in part; save the model under another name";
        return false;
    }
    if (m_doc.OnSaveDocument(path)) return true;
    reason = TakeMessages("cannot write " + path);
    return false;
}

bool CAutoDocument::ReadInPart() const
{
    return !m_doc.GetPathName().empty() && m_doc.NeedsSaveAs();
}

void CAutoDocument::UpdateViews()
{
    m_doc.UpdateAllViewsAndPanes(nullptr, 0, nullptr);
}

void CAutoDocument::ModelImported()
{
    for (int item : {6, 7, 10, 12, 14, 15, 16})
        m_doc.UpdateInputExplorerItem(item);
    m_doc.UpdateAllViewsAndPanes(nullptr, HintReloadGeneralData, nullptr);
}

void CAutoDocument::UpdateAllViewsAndPanes(const void* sender, long hint, const void* object)
{
    if (m_pDesktop) m_pDesktop->UpdateAllViewsAndPanes(sender, hint, object);
}

void CAutoDocument::RefreshInputExplorerItem(int code)
{
    if (m_pDesktop) m_pDesktop->RefreshInputExplorerItem(code);
}

void CAutoDocument::RefreshOutputExplorer(int code)
{
    if (m_pDesktop) m_pDesktop->RefreshOutputExplorer(code);
}

void CAutoDocument::ClosePropertyPanes()
{
    if (m_pDesktop) m_pDesktop->ClosePropertyPanes();
}

void CAutoDocument::RefreshMainWindow()
{
    if (m_pDesktop) m_pDesktop->RefreshMainWindow();
}

void CAutoDocument::UpdateViewTitles(const std::string& fileName)
{
    if (m_pDesktop) m_pDesktop->UpdateViewTitles(fileName);
}

void CAutoDocument::SetDocumentTitle(const std::string& title)
{
    if (m_pDesktop) m_pDesktop->SetDocumentTitle(title);
}

void CAutoDocument::ModifiedChanged(bool modified)
{
    if (m_pDesktop) m_pDesktop->ModifiedChanged(modified);
}

CHeadlessAutomationHost::CHeadlessAutomationHost() : m_ctx(std::make_shared<CDocumentContext>())
{
    m_ctx->runMode = RunAutomation;
    m_ctx->automation = true;
    m_ctx->partialFactors = DefaultPartialFactorLibrary();
}

// Each document closes when its last owner lets go of it.
CHeadlessAutomationHost::~CHeadlessAutomationHost() = default;

DocHandle CHeadlessAutomationHost::Add(std::shared_ptr<CAutoDocument> doc)
{
    const DocHandle h = m_nextHandle++;
    m_docs.emplace(h, doc);
    DocumentAdded(h, doc);
    return h;
}

DocHandle CHeadlessAutomationHost::NewDocument(std::string& reason)
{
    auto doc = std::make_shared<CAutoDocument>(m_ctx);
    if (!doc->Doc().OnNewDocument())
    {
        reason = doc->TakeMessages("no new document could be made");
        return 0;
    }
    return Add(std::move(doc));
}

DocHandle CHeadlessAutomationHost::OpenDocument(const std::string& path, std::string& reason)
{
    namespace fs = std::filesystem;
    // Always a document of its own, with its own working copy, even when another object
    // has the same file open: no client reads, changes or closes another's model.
    std::error_code ec;
    if (!fs::exists(path, ec))
    {
        reason = "File " + path + " does not exist";
        return 0;
    }
    auto doc = std::make_shared<CAutoDocument>(m_ctx);
    if (!doc->Doc().OnOpenDocument(path))
    {
        reason = doc->TakeMessages("cannot open " + path);
        return 0;
    }
    return Add(std::move(doc));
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
    m_docs.erase(it);
}

void CHeadlessAutomationHost::Forget(DocHandle handle)
{
    m_docs.erase(handle);
}

} // namespace Xeb

#pragma once
// What an automation object needs of the program around it: documents made,
// opened, found and closed by handle, the main window, and the partial-factor
// library. The desktop program implements IAutomationHost over its own
// documents; CHeadlessAutomationHost serves programs and tests without a window.

#include "document/XebDoc.h"
#include "engine/ModelAnalysis.h"
#include "model/PartialFactor.h"
#include "model/XebData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Xeb
{

// Names one open document; 0 names none. A handle is never reused, so a handle
// kept after its document closed finds nothing.
using DocHandle = std::uint64_t;

// One open document as automation sees it.
class IAutoDocument
{
public:
    virtual ~IAutoDocument() = default;
    virtual Vexal::Data::XebData& Model() = 0;
    // Writes the model to path (the form chosen by its extension). False, with the
    // reason, when the file could not be written; the file is then untouched.
    virtual bool Save(const std::string& path, std::string& reason) = 0;
    // Runs one analysis without a window (results are appended to the model).
    virtual void RunAnalysis() = 0;
    // Checks and analyses the model through the one analysis entry point; the outcome
    // says whether it was refused, and how each increment ended.
    virtual Vexal::Engine::AnalysisOutcome Analyse()
    {
        return Vexal::Engine::AnalyseModelChecked(Model());
    }
    // True when the model was opened from a file that could be read only up to a broken
    // module (the caller is told by Open's status; the file is never saved over).
    virtual bool ReadInPart() const { return false; }
    // Every view and pane of the document refreshes (nothing without views).
    virtual void UpdateViews() = 0;
    // The model was replaced by an import: the explorers and views refresh.
    virtual void ModelImported() = 0;
    // A note for the client that the call's success cannot carry: the error stream (and
    // the document's messages).
    virtual void Log(const std::string& text) = 0;
    // The user's preferences the document was made with (the reports' number formats).
    virtual const CPrefData& Preferences() const = 0;
    // The working folder the program's documents share: what says which files are open.
    virtual const fs::path& WorkingFolder() const = 0;
};

class IAutomationHost
{
public:
    virtual ~IAutomationHost() = default;
    // A new document of its own, never one that is already open; 0 and the reason
    // when none could be made.
    virtual DocHandle NewDocument(std::string& reason) = 0;
    // Opens path as a document of its own, never one that is already open (another
    // client may have the same file open: each works on its own copy, and the last
    // to save replaces the file). 0 and the reason when it cannot be opened.
    virtual DocHandle OpenDocument(const std::string& path, std::string& reason) = 0;
    // The open document of a handle; null once it has closed.
    virtual IAutoDocument* Find(DocHandle handle) = 0;
    virtual void CloseDocument(DocHandle handle) = 0;
    // No object works on the document any more. Closes it, unless the program's user
    // can reach it (a view of the desktop shows it): then it stays open for the user.
    virtual void ReleaseDocument(DocHandle handle) { CloseDocument(handle); }
    // An object's call on the document has returned (method: its name). May the views
    // that show the document redraw.
    virtual void CallDone(DocHandle, const std::string& /*method*/) {}
    // Empty when an object's call may touch the document now; else why not.
    virtual std::string Busy(DocHandle) { return {}; }
    // Shows the main window (no-op without one).
    virtual void ShowMainWindow() = 0;
    // The application's partial-factor library: the built-in sets, then the user's.
    virtual std::vector<Vexal::Data::RuzXebPartialFactor>& PartialFactorLibrary() = 0;
};

// One automation document: the model's document, and the desktop it sees. Nobody is
// asked anything; every message is kept as the reason of the call that raised it and
// written to the error stream. While the desktop shows the document (SetDesktop), what
// concerns its views, explorers, titles and modified state goes to the desktop too.
// Shared by the host and, while it is shown, by the desktop's view of it; the last of
// them to let go closes it.
class CAutoDocument : public IAutoDocument, public CSilentHost
{
public:
    explicit CAutoDocument(std::shared_ptr<CDocumentContext> ctx);
    ~CAutoDocument() override;
    CAutoDocument(const CAutoDocument&) = delete;
    CAutoDocument& operator=(const CAutoDocument&) = delete;

    CXebDoc& Doc() { return m_doc; }
    // The desktop side of the document while a view shows it; null when none.
    void SetDesktop(IDocumentHost* desktop) { m_pDesktop = desktop; }
    IDocumentHost* Desktop() const { return m_pDesktop; }
    // The messages since the last call, with the default when there were none.
    std::string TakeMessages(const std::string& otherwise);

    // IAutoDocument
    Vexal::Data::XebData& Model() override { return m_doc.m_model; }
    bool Save(const std::string& path, std::string& reason) override;
    void RunAnalysis() override { m_doc.RunAnalysis(); }
    Vexal::Engine::AnalysisOutcome Analyse() override { return m_doc.Analyse(true); }
    bool ReadInPart() const override;
    void UpdateViews() override;
    void ModelImported() override;
    void Log(const std::string& text) override { LogMessage(text); }
    const CPrefData& Preferences() const override { return m_ctx->prefs; }
    const fs::path& WorkingFolder() const override { return m_ctx->workingFolder; }

    // IDocumentHost
    void LogMessage(const std::string& text) override;
    void UpdateAllViewsAndPanes(const void* sender, long hint, const void* object) override;
    void RefreshInputExplorerItem(int code) override;
    void RefreshOutputExplorer(int code) override;
    void ClosePropertyPanes() override;
    void RefreshMainWindow() override;
    void UpdateViewTitles(const std::string& fileName) override;
    void SetDocumentTitle(const std::string& title) override;
    void ModifiedChanged(bool modified) override;

private:
    std::shared_ptr<CDocumentContext> m_ctx; // outlives the document
    CXebDoc m_doc;
    std::string m_messages;
    IDocumentHost* m_pDesktop = nullptr;
};

// Documents without a window: each a CXebDoc in the automation run mode, whose
// messages come back as the reasons of failed calls (and go to the error stream).
// Used by the automation server, by tests, and (through a subclass that shows them) by
// the desktop program.
class CHeadlessAutomationHost : public IAutomationHost
{
public:
    CHeadlessAutomationHost();
    ~CHeadlessAutomationHost() override;

    DocHandle NewDocument(std::string& reason) override;
    DocHandle OpenDocument(const std::string& path, std::string& reason) override;
    IAutoDocument* Find(DocHandle handle) override;
    void CloseDocument(DocHandle handle) override;
    void ShowMainWindow() override { m_bShown = true; }
    std::vector<Vexal::Data::RuzXebPartialFactor>& PartialFactorLibrary() override
    {
        return m_ctx->partialFactors;
    }

    int NumOpenDocuments() const { return static_cast<int>(m_docs.size()); }
    bool WasShown() const { return m_bShown; }
    // What the documents share: the units of a new document, the working folder, ...
    CDocumentContext& Context() { return *m_ctx; }

protected:
    // A document was made or opened under a new handle.
    virtual void DocumentAdded(DocHandle, const std::shared_ptr<CAutoDocument>&) {}
    // The open documents, by handle.
    const std::map<DocHandle, std::shared_ptr<CAutoDocument>>& Documents() const { return m_docs; }
    // Takes the document out of the host without closing it here.
    void Forget(DocHandle handle);

private:
    DocHandle Add(std::shared_ptr<CAutoDocument> doc);
    std::shared_ptr<CDocumentContext> m_ctx;
    std::map<DocHandle, std::shared_ptr<CAutoDocument>> m_docs;
    DocHandle m_nextHandle = 1;
    bool m_bShown = false;
};

// The three built-in partial-factor sets that a library starts with.
std::vector<Vexal::Data::RuzXebPartialFactor> DefaultPartialFactorLibrary();

} // namespace Xeb

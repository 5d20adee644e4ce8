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
};

class IAutomationHost
{
public:
    virtual ~IAutomationHost() = default;
    // A new document of its own, never one that is already open; 0 and the reason
    // when none could be made.
    virtual DocHandle NewDocument(std::string& reason) = 0;
    // Opens path as File Open does: a file that is already open gives that
    // document. 0 and the reason when it cannot be opened.
    virtual DocHandle OpenDocument(const std::string& path, std::string& reason) = 0;
    // The open document of a handle; null once it has closed.
    virtual IAutoDocument* Find(DocHandle handle) = 0;
    virtual void CloseDocument(DocHandle handle) = 0;
    // Shows the main window (no-op without one).
    virtual void ShowMainWindow() = 0;
    // The application's partial-factor library: the built-in sets, then the user's.
    virtual std::vector<Vexal::Data::RuzXebPartialFactor>& PartialFactorLibrary() = 0;
};

// Documents without a window: each a CXebDoc in the automation run mode, whose
// messages come back as the reasons of failed calls (and go to the error stream).
// Used by the automation server until it runs inside the desktop program, and by tests.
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
        return m_ctx.partialFactors;
    }

    int NumOpenDocuments() const { return static_cast<int>(m_docs.size()); }
    bool WasShown() const { return m_bShown; }
    // What the documents share: the units of a new document, the working folder, ...
    CDocumentContext& Context() { return m_ctx; }

private:
    class CDocument;
    CDocumentContext m_ctx;
    std::map<DocHandle, std::unique_ptr<CDocument>> m_docs;
    DocHandle m_nextHandle = 1;
    bool m_bShown = false;
};

// The three built-in partial-factor sets that a library starts with.
std::vector<Vexal::Data::RuzXebPartialFactor> DefaultPartialFactorLibrary();

} // namespace Xeb

#pragma once
// What a document asks of the desktop around it. The desktop program implements
// IDocumentHost over its windows; programs without a window use CSilentHost; tests
// use a fake that records every call.

#include <optional>
#include <string>

namespace Vexal::Data
{
class CUnit;
}

namespace Xeb
{

enum class MessageIcon
{
    Information,
    Warning,
    Error,
    Question,
};

enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    RetryCancel,
};

enum class MessageAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
};

// The answers of the new-model wizard, in the user's units as entered (the
// document converts them with the model's unit set).
struct CNewModelAnswers
{
    // Titles page.
    std::string jobTitle;
    std::string subtitle;
    std::string calcHeading;
    std::string jobNumber;
    std::string initials;
    std::string notes;

    // General page.
    int soilMode = 0;
    double soilModulusFactor = 1.0;
    int loadCase = 0;
    int numIncrements = 1;
    int incrementType = 0;
    int inputByNode = 0; // 0 by level, 1 by node
    int usePartialFactors = 0;
    int analysisType = 0; // 1 pushover
    int pushoverCurveType = 0;
    double pushoverTolerance = 0.0;    // displacement
    double pushoverInitialLoad1 = 0.0; // force
    double pushoverInitialLoad2 = 0.0; // force

    // Groundwater.
    bool noGroundwater = true;
    double groundwaterLevel = 0.0; // length
    double waterUnitWeight = 0.0;  // unit weight

    // Pile.
    double toeLevel = -10.0;       // length
    double topLevel = 0.0;         // length
    double width = 1.0;            // length
    double bendingStiffness = 1.0; // EI

    // Load.
    double loadLevel = 0.0;        // length
    double horizontalForce = 0.0;  // force
    double moment = 0.0;           // moment
    double soilDisplacement = 0.0; // displacement

    // Soil.
    double soilTopLevel = 0.0;     // length
    double soilModulus = 0.0;      // stress
    double soilUnitWeight = 0.0;   // unit weight
    double coefficientKq = 0.0;    // dimensionless
    double coefficientKc = 0.0;    // dimensionless
    double cohesionTop = 0.0;      // stress
    double cohesionGradient = 0.0; // stress per length

    // Node generation.
    int maxNodes = 100;
    double nodeSpacingRatio = 1.0;
};

class IDocumentHost
{
public:
    virtual ~IDocumentHost() = default;

    // A message box that waits for the user's answer. Only asked in interactive use;
    // in batch and automation runs the document calls LogMessage instead. defaultAnswer
    // is the answer Enter gives (the dialog's default button): for a question that may
    // destroy something, the answer that keeps it. Escape answers Cancel where the
    // buttons have it, else No.
    virtual MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                                      MessageIcon icon, MessageAnswer defaultAnswer) = 0;
    // A message that nobody waits on (batch and automation runs): logged or collected.
    virtual void LogMessage(const std::string& text) = 0;

    // Every view of the document except sender, then the docking panes.
    virtual void UpdateAllViewsAndPanes(const void* sender, long hint, const void* object) = 0;
    virtual void RefreshInputExplorerItem(int code) = 0;
    virtual void RefreshOutputExplorer(int code) = 0;
    virtual void ClosePropertyPanes() = 0;
    virtual void RefreshMainWindow() = 0;
    // A note nobody needs to answer, for the status bar (nothing where there is none).
    virtual void ShowStatus(const std::string& /*text*/) {}

    // The view captions after a save (file name only).
    virtual void UpdateViewTitles(const std::string& fileName) = 0;
    virtual void SetDocumentTitle(const std::string& title) = 0;
    // The document now stands for path (the desktop adds it to the recent files).
    virtual void DocumentPathChanged(const std::string& path) = 0;
    virtual void ModifiedChanged(bool modified) = 0;

    virtual void LogUsageEvent(const std::string& name) = 0;

    // Runs the new-model wizard on the model's unit set (the units chosen in it become
    // the model's units). Nothing when the user cancels.
    virtual std::optional<CNewModelAnswers> RunNewModelWizard(Vexal::Data::CUnit& modelUnits) = 0;
};

// A host with no desktop: messages go to the error stream and are answered with their
// default answer, every other call is ignored, and the wizard is never shown.
class CSilentHost : public IDocumentHost
{
public:
    MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon icon,
                              MessageAnswer defaultAnswer) override;
    void LogMessage(const std::string& text) override;
    void UpdateAllViewsAndPanes(const void*, long, const void*) override {}
    void RefreshInputExplorerItem(int) override {}
    void RefreshOutputExplorer(int) override {}
    void ClosePropertyPanes() override {}
    void RefreshMainWindow() override {}
    void UpdateViewTitles(const std::string&) override {}
    void SetDocumentTitle(const std::string&) override {}
    void DocumentPathChanged(const std::string&) override {}
    void ModifiedChanged(bool) override {}
    void LogUsageEvent(const std::string&) override {}
    std::optional<CNewModelAnswers> RunNewModelWizard(Vexal::Data::CUnit&) override
    {
        return std::nullopt;
    }
};

} // namespace Xeb

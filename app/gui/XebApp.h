#pragma once
// The application object: start-up and exit, the document templates, the program-wide
// preferences, unit profile and partial-factor library, and the commands that need no
// document (File New, File Open, opening by path, help).

#include "app/core/AppRules.h"
#include "app/core/AppSettings.h"
#include "app/core/PartialFactorLibrary.h"
#include "app/gui/DocView.h"
#include "platform/core/Unit.h"
#include "views/common/ViewKinds.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Xeb
{

class CMainFrame;
class CDesktopAutomation;

// The start-up object of the support library: initialises it on construction and
// uninitialises it on destruction.
class CStartupController
{
public:
    CStartupController(const std::string& programName);
    ~CStartupController();
    CStartupController(const CStartupController&) = delete;
    CStartupController& operator=(const CStartupController&) = delete;
};

// The services the views ask of the desktop program.
class CAppViewHost : public IViewHost
{
public:
    void ShowHelp(HelpContext helpContext) override;
    wxView* OpenView(wxDocument* doc, int tpl) override;
    wxView* FindView(wxDocument* doc, int tpl) override;
    wxView* FindViewByTitle(wxDocument* doc, const wxString& title) override;
    bool CloseView(wxDocument* doc, const wxString& title) override;
    wxView* ReopenView(wxDocument* doc, int tpl) override;
    bool CanCloseActiveTable(wxDocument* doc) override;
    void KeepPlotColours(const std::array<unsigned, 9>& lines,
                         const std::array<unsigned, 9>& brushes) override;
    std::string SavedViewChoices(const std::string& view) override;
    void KeepViewChoices(const std::string& view, const std::string& choices) override;
};

class CXebApp : public wxApp
{
public:
    CXebApp();
    ~CXebApp() override;
    bool OnInit() override;
    int OnExit() override;

    // The parsed command line (set before the framework starts).
    CommandLine m_cmd;

    // Start-up pieces, also used by the GUI tests.
    void CreateTemplates();
    CMainFrame* CreateMainFrame();
    // The start geometry: the normal rectangle, then maximised when it was.
    static void ApplyGeometry(wxFrame& frame, const InitialGeometry& g);
    void LoadProfileAndLibrary();
    void SaveProfileAndLibrary();
    // The splash window shows in an ordinary interactive start (not automation, batch or
    // a second instance).
    bool WantsSplash() const;
    // The plots' colour table from the settings.
    void LoadPlotColours();
    // After a crash of an earlier run: says so once and offers the diagnostics folder
    // (m_openFolder opens it). True when the notice was given.
    bool NoticeLastCrash();
    std::function<void(const std::string&)> m_openFolder = [](const std::string& folder)
    { wxLaunchDefaultApplication(wxString::FromUTF8(folder)); };
    // The tip dialog is offered only in an ordinary start without a file, when its
    // preference says so.
    bool WantsTipDialog() const;
    // The start dialog, modal to the main window and above it; acts on its choice.
    void ShowStartDialog();
    // What an interactive start does once its main window stands on the screen: the
    // crash notice, then the start dialog, the file of the command line or a new model.
    void StartWithMainWindowUp();

    void OnFileNew();
    void OnFileOpen();
    // Opens path (in a second instance when one model per instance is set and a model
    // is open). Null when nothing was opened here.
    wxDocument* OpenDocumentFile(const std::string& path);
    // Acts on the tip dialog's recent-file choice.
    void OpenRecentChoice(const std::string& path);

    CXebDocTemplate* Template(int number) const;
    wxDocManager* DocManager() const { return m_pDocManager; }
    int VisibleTemplateCount() const;
    std::vector<std::string> RecentFiles() const;

    // Shows a message, or writes it to standard error in batch and automation runs.
    void Message(const std::string& text, long style = 0);
    std::vector<std::string> m_vMessages; // every message shown (for tests)

    // Starts a second program instance; replaceable for tests.
    std::function<bool(const std::vector<std::string>&)> m_launch;
    // The executable of a second instance.
    std::string ExecutablePath() const;

    // What the documents share: run mode, preferences, units, partial-factor sets.
    CDocumentContext m_docContext;
    // Copies the program's state into m_docContext (after any change of it).
    void SyncDocumentContext();
    // Reloads the explorers of the active document.
    void RefreshExplorers(CXebWxDoc* doc);
    // A hint went to the views of doc: the property panes hear of it too.
    void NotifyPropertyPanes(CXebWxDoc* doc, long hint);
    // doc is closing: no property pane keeps it.
    void ForgetDocumentInPanes(CXebWxDoc* doc);
    // Usage events of the program (kept in the diagnostics log).
    void LogUsageEvent(const std::string& name);
    // "version::", "platform::" and "os::" of a start without a file.
    void LogStartupUsage();
    std::vector<std::string> m_vUsageEvents;

    // The user's preferences: the documents' context holds the one object.
    CPrefData& m_prefs = m_docContext.prefs;
    PartialFactorLibrary m_partialFactors;
    bool m_bAutomation = false;
    bool m_bUnitsLoaded = false;
    std::string m_sLibraryFolder;

private:
    // The automation run: run mode 4, hidden main window, the session-bus server.
    bool StartAutomation();
    std::unique_ptr<RunModeScope> m_runMode;
    std::unique_ptr<CDesktopAutomation> m_pAutomation;
    std::unique_ptr<CStartupController> m_pStartupController;
    wxDocManager* m_pDocManager = nullptr;
    std::array<CXebDocTemplate*, TplCount + 1> m_templates{};
    CAppViewHost m_viewHost;
    CMainFrame* m_pFrame = nullptr;
    InitialGeometry m_mainGeometry; // where and how large start-up puts the main window
};

} // namespace Xeb

wxDECLARE_APP(Xeb::CXebApp);

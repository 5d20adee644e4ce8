#pragma once
// The main window: ribbon, menus, status bar, the two explorer panes and the property
// panes (docked with the AUI manager), tabbed documents, saved placement, visual style
// and the autosave timer.

#include "app/core/AppRules.h"
#include "app/gui/DocView.h"
#include "views/input/explorers/wx/ExplorerPane.h"
#include "views/input/forms/wx/FormsWx.h"

#include <wx/defs.h>

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Xeb
{

class CXebApp;
using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

// The main window's docking manager, which can also narrow a dock (the toolkit keeps a
// dock's width until a pane's least size widens it).
class CFrameDocks : public wxAuiManager
{
public:
    // Gives the dock that holds pane delta more pixels (less for a negative delta); the
    // next layout keeps it at least as wide as its panes' least size.
    void ResizeDockOf(const wxAuiPaneInfo& pane, int delta);
};

class CMainFrame : public CMainFrameBase
{
public:
    CMainFrame(wxDocManager* manager, const InitialGeometry& geometry);
    ~CMainFrame() override;

    // The document of the active child frame, or null.
    CXebWxDoc* GetActiveDoc() const;

    // Pane kinds by number (Forms::PaneKind; any other number is Titles): title, image id
    // and the update hint the pane sends after an edit.
    static wxString GetPropertyPaneTitle(int kind);
    static int GetPropertyPaneImageId(int kind);
    static long GetPropertyPaneHint(int kind);
    // Makes (or shows) the property pane of a kind.
    wxWindow* CreatePropertyPane(Forms::PaneKind kind);
    // A hint went to the views of doc: the property panes showing doc refresh.
    void NotifyPropertyPanes(CViewDocument* doc, long hint);
    // doc is closing: the panes showing it show nothing until the next active document.
    void ForgetDocumentInPanes(CViewDocument* doc);

    // Applies a visual style id (177..188; others become 182) and stores it.
    // remember: store the look in the settings (a user's choice; never at start-up,
    // never in an automation run).
    void ApplyAppLook(int id, bool remember = true);
    int AppLook() const { return m_nAppLook; }

    // Starts or stops the autosave timer from the preferences.
    void RestartAutosave(bool autosaveOn, int minutes);
    const wxTimer& AutosaveTimer() const { return m_autosave; }
    // One autosave tick (also for tests); true when a backup was written.
    bool AutosaveTick();

    // Opens the pushover chart of an output-explorer item (42 to 48) for the active
    // document, captioned as the item says; any other item, no document or a document
    // without pushover results opens nothing. The chart view, or null.
    wxView* OpenPushoverChart(int item);
    // The partial-factor dialog of the active document (command 32770).
    void OnDataPartialFactors();

    // Reloads the explorers for a document (null: none open).
    void RefreshExplorers(CXebWxDoc* doc);
    // doc asks its explorer items to refresh (codes as the explorers take them); only
    // the explorers showing doc act on it.
    void RefreshExplorerItem(CXebWxDoc* doc, bool output, int code);

    wxRibbonBar* Ribbon() const { return m_pRibbon; }
    wxAuiManager& Aui() { return m_aui; }
    wxTreeCtrl* InputExplorer() const { return m_pInputExplorer->Tree(); }
    wxTreeCtrl* OutputExplorer() const { return m_pOutputExplorer->Tree(); }
    Explorers::CExplorerPane* InputExplorerPane() const { return m_pInputExplorer; }
    Explorers::CExplorerPane* OutputExplorerPane() const { return m_pOutputExplorer; }

    // The batch regression test: its dialog, then the run and a message on the outcome.
    void RunBatchTest();

    // The web and mail commands' addresses, read again from the settings (each time a
    // menu opens).
    void ReloadWebAddresses();
    // Opens an address in the browser or mail program; replaceable for tests.
    std::function<bool(const std::string& url)> m_openUrl;
    // The manual's print preview (command 49802); false when the book cannot be read.
    bool ShowManual();

    // Saves the placement, then lets the framework close (which may still be vetoed:
    // the autosave timer is only stopped when the close goes on).
    void OnClose(wxCloseEvent& event);

private:
    void BuildMenus();
    void BuildRibbon();
    void BuildPanes();
    // Widens the explorers' dock until their labels show whole (at most two fifths of
    // the window); never narrows it.
    void FitExplorerWidths();
    // Sizes a docked property pane to show its labels whole beside their values, within
    // its share of the window (narrowed when it is wider).
    void FitPropertyPane(wxAuiPaneInfo& pane);
    void OnIdleSyncPanes(wxIdleEvent& event);
    // "CAP", "NUM", "SCRL" in the status bar's indicator panes while the lock is on.
    void ShowLockIndicators();
    // An edit in the Preferences pane: kept, saved and applied.
    void PreferencesChanged();
    void OnRibbonButton(wxRibbonButtonBarEvent& event);
    void OnRibbonHelp(wxRibbonBarEvent& event);
    void OnPlotCommandUI(wxUpdateUIEvent& event);
    void OnStyle(wxCommandEvent& event);
    void OnStyleUI(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnExplorers(wxCommandEvent& event);
    void OnResetLayout(wxCommandEvent& event);
    void OnDataPane(wxCommandEvent& event);
    void OnDataView(wxCommandEvent& event);
    void OnAnalyse(wxCommandEvent& event);
    void OnTextOutput(wxCommandEvent& event);
    // Soil Data, Edit Undo/Redo and Delete Results.
    void BindModelEditCommands();
    // The partial-factor command and the pushover chart commands (MainFrameCharts.cpp).
    void BindChartAndFactorCommands();
    void OnNeedsDocUI(wxUpdateUIEvent& event);
    // The explorers one by one, batch testing (also Alt+B), the model's file history.
    void BindToolCommands();
    void OnCharHook(wxKeyEvent& event);
    void OnHelpMenu(wxCommandEvent& event);
    // The help book's pages and the web and mail commands (HelpCommands.cpp).
    void BindHelpCommands();
    // The help menu's web and mail items: their tooltips name the setting when greyed.
    void DescribeWebItems(wxMenu* menu) const;
    void OnHelpKey(wxHelpEvent& event);
    // The help context of a help request no view or pane answered: the active view's.
    HelpContext ActiveViewHelpContext() const;
    // F6 and Shift+F6: the keyboard to the next or previous of the explorers, the active
    // view and the docked property pane.
    void CycleKeyboard(bool forward);
    std::vector<wxWindow*> KeyboardStops() const;
    void FocusView(wxAuiMDIChildFrame* child);
    // A pane shown takes the keyboard (once the layout has placed it).
    void GiveKeyboardTo(wxWindow* pane);
    wxMenu* MakeHelpMenu() const;
    wxMenu* MakeStyleMenu() const;

    CFrameDocks m_aui;
    wxRibbonBar* m_pRibbon = nullptr;
    Explorers::CExplorerPane* m_pInputExplorer = nullptr;
    Explorers::CExplorerPane* m_pOutputExplorer = nullptr;
    wxTimer m_autosave;
    wxTimer m_paneRedraw; // the shown property pane drawn afresh after its dock changed
    static constexpr int kPaneRedrawTimerId = 48913;
    static constexpr int kPaneRedrawMs = 150;
    int m_nAppLook = kAppLookDefault;
    wxString m_sDefaultLayout;
    std::optional<Rect> m_normalRect;     // the last normal size and place on the screen
    std::map<int, std::string> m_webUrls; // command id -> address to open (usable only)
};

} // namespace Xeb

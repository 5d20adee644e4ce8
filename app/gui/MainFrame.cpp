#include "app/gui/MainFrame.h"

#include "app/core/AppSettings.h"
#include "app/core/HelpContexts.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/CommandTable.h"
#include "app/gui/Commands.h"
#include "app/gui/HelpBook.h"
#include "app/gui/OwnIcons.h"
#include "app/gui/ProgressView.h"
#include "app/gui/RibbonButtons.h"
#include "app/gui/RibbonPopups.h"
#include "app/gui/XebApp.h"
#include "support/MiniDumper.h"
#include "support/UiHooks.h"
#include "views/input/tables/TableFactory.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/report/wx/ResultsView.h"

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/manager.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

namespace Xeb
{

namespace
{
struct RibbonPanel
{
    const char* title;
    std::vector<int> commands; // their rows give the labels and pictures
};
struct RibbonPage
{
    const char* title;
    std::vector<RibbonPanel> panels;
};

// The ribbon's data panel: the Data menu's commands.
std::vector<int> DataPanelCommands()
{
    std::vector<int> ids;
    for (const DataMenuRow& row : DataMenu())
        ids.push_back(Cmd::FromNumber(row.command));
    return ids;
}

// The ribbon: a "File" page in place of the application menu, then "Home" and
// "Graphics".
const std::vector<RibbonPage>& RibbonTable()
{
    static const std::vector<RibbonPage> pages = {
        {"File",
         {{"File", {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS}},
          {"Output", {Cmd::ExportText, wxID_PRINT, Cmd::PrintPreview, wxID_PRINT_SETUP}},
          {"Close", {wxID_CLOSE, wxID_EXIT}}}},
        {"Home",
         {{"Edit", {wxID_PASTE, wxID_CUT, wxID_COPY, wxID_SELECTALL, Cmd::EditUndo, Cmd::EditRedo}},
          {"Layout", {Cmd::ViewExplorers, Cmd::ResetLayout, Cmd::CustomFont}},
          {"Global Data", DataPanelCommands()},
          // The text outputs are in the Analysis menu and the output explorer: the group
          // stays narrow enough to keep its buttons on a 1280-pixel screen.
          {"Analyse/Report", {Cmd::Analyse, Cmd::DeleteResults, Cmd::GraphicalOutput}}}},
        {"Graphics",
         {{"View", {Cmd::PlotSetScale, Cmd::PlotUnzoom, Cmd::PlotSave}},
          {"Show",
           {Cmd::PlotEditColours, Cmd::PlotGrid, Cmd::PlotDeflection, Cmd::PlotRotation,
            Cmd::PlotPressure, Cmd::PlotBending, Cmd::PlotShear, Cmd::PlotEnvelope, Cmd::PlotNext,
            Cmd::PlotPrevious}}}},
    };
    return pages;
}

// The plot commands that switch something on or off.
bool IsPlotSwitch(int id)
{
    switch (id)
    {
    case Cmd::PlotGrid:
    case Cmd::PlotDeflection:
    case Cmd::PlotRotation:
    case Cmd::PlotPressure:
    case Cmd::PlotBending:
    case Cmd::PlotShear:
    case Cmd::PlotEnvelope:
        return true;
    default:
        return false;
    }
}

// The styles' names, each with a letter of its own in the Style menu.
const char* const kStyleNames[] = {"&Default",       "Office &XP",      "&Windows",
                                   "Office &2003",   "VS 200&5",        "&VS 2008",
                                   "Office (&Blue)", "Office (Blac&k)", "Office (&Silver)",
                                   "Office (&Aqua)", "Windows &7",      "Windows 1&0"};
// The name of a property pane's window in the frame's layout.
wxString PaneWindowName(Forms::PaneKind kind)
{
    return wxString::FromUTF8(Forms::PaneName(kind));
}

// Each property pane the frame has made.
template <class Fn> void ForEachPropertyPane(wxAuiManager& aui, Fn fn)
{
    for (int kind = 0; kind < Forms::kPaneKinds; ++kind)
        if (auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(
                aui.GetPane(PaneWindowName(Forms::PaneKindOf(kind))).window))
            fn(*pane);
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const InitialGeometry& g)
    : CMainFrameBase(manager, nullptr, wxID_ANY, "Xeb", wxPoint(g.rect.x, g.rect.y),
                     wxSize(g.rect.width, g.rect.height)),
      m_autosave(this, kAutosaveTimerId)
{
    m_nAppLook = Settings::LoadAppLook();
    SetName("MainFrame");
    ApplyProgramIcon(*this);
    m_aui.SetManagedWindow(this);
    BuildMenus();
    BuildRibbon();
    CreateStatusBar(4);
    // The message pane, then the caps, num and scroll lock indicators; the message pane
    // takes the width the indicators leave, so a message such as the General Data
    // pane's note on the undo history is not cut short.
    const int statusWidths[] = {-1, 60, 60, 60};
    SetStatusWidths(4, statusWidths);
    SetStatusText("Ready", 0);
    BuildPanes();
    ApplyAppLook(m_nAppLook, false);
    m_sDefaultLayout = m_aui.SavePerspective();

    auto& app = wxGetApp();
    RestartAutosave(app.m_prefs.autosaveOn, app.m_prefs.autosaveMinutes);
    DragAcceptFiles(true);

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // The normal size and place, kept for the next start when the window closes
    // maximised or minimised.
    auto keepNormal = [this](wxEvent& e)
    {
        e.Skip();
        if (IsShown() && !IsMaximized() && !IsIconized() && !IsFullScreen())
        {
            const wxRect r = GetRect();
            m_normalRect = Rect{r.x, r.y, r.width, r.height};
        }
    };
    Bind(wxEVT_SIZE, keepNormal);
    Bind(wxEVT_MOVE, keepNormal);
    // A larger window (maximised, say) gives the explorers and the shown property pane
    // the room they ask for.
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& e)
         {
             e.Skip();
             CallAfter(
                 [this]
                 {
                     if (IsBeingDeleted()) return;
                     if (m_pInputExplorer && m_pOutputExplorer) FitExplorerWidths();
                     for (int kind = 0; kind < Forms::kPaneKinds; ++kind)
                         if (wxAuiPaneInfo& p =
                                 m_aui.GetPane(PaneWindowName(Forms::PaneKindOf(kind)));
                             p.IsOk() && p.IsShown())
                             FitPropertyPane(p);
                 });
         });
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, kAutosaveTimerId);
    m_paneRedraw.SetOwner(this, kPaneRedrawTimerId);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&)
        {
            for (int kind = 0; kind < Forms::kPaneKinds; ++kind)
                if (wxAuiPaneInfo& p = m_aui.GetPane(PaneWindowName(Forms::PaneKindOf(kind)));
                    p.IsOk() && p.IsShown())
                    p.window->Refresh();
        },
        kPaneRedrawTimerId);
    Bind(wxEVT_MENU, &CMainFrame::OnStyle, this, Cmd::StyleFirst, Cmd::StyleLast);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnStyleUI, this, Cmd::StyleFirst, Cmd::StyleLast);
    Bind(wxEVT_MENU, &CMainFrame::OnExplorers, this, Cmd::ViewExplorers);
    Bind(wxEVT_MENU, &CMainFrame::OnResetLayout, this, Cmd::ResetLayout);
    for (int id : {Cmd::NextPane, Cmd::PreviousPane})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { CycleKeyboard(e.GetId() == Cmd::NextPane); },
            id);
    for (int id : {Cmd::DataTitles, Cmd::DataUnits, Cmd::DataPreferences, Cmd::DataGeneral,
                   Cmd::DataConvergence})
        Bind(wxEVT_MENU, &CMainFrame::OnDataPane, this, id);
    for (const ViewKind& v : ViewKinds())
        if (v.openedBy == OpenedBy::DataView)
        {
            Bind(wxEVT_MENU, &CMainFrame::OnDataView, this, Cmd::FromNumber(v.command));
            Bind(wxEVT_UPDATE_UI, &CMainFrame::OnNeedsDocUI, this, Cmd::FromNumber(v.command));
        }
    for (int id : {Cmd::DataTitles, Cmd::DataUnits, Cmd::DataGeneral, Cmd::DataConvergence,
                   Cmd::DataSoils, Cmd::DataPartialFactors, Cmd::Analyse})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnNeedsDocUI, this, id);
    Bind(wxEVT_MENU, &CMainFrame::OnAnalyse, this, Cmd::Analyse);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (CXebWxDoc* doc = GetActiveDoc()) doc->SendTo();
        },
        Cmd::FileSendTo);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnNeedsDocUI, this, Cmd::FileSendTo);
    for (int id : {Cmd::TextOutputInput, Cmd::TextOutputResults})
    {
        Bind(wxEVT_MENU, &CMainFrame::OnTextOutput, this, id);
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnNeedsDocUI, this, id);
    }
    BindModelEditCommands();
    BindChartAndFactorCommands();
    BindToolCommands();
    for (int id : {Cmd::HelpContents, Cmd::About, Cmd::HelpReleaseNotes})
        Bind(wxEVT_MENU, &CMainFrame::OnHelpMenu, this, id);
    BindHelpCommands();
    Bind(wxEVT_HELP, &CMainFrame::OnHelpKey, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleSyncPanes, this);
    Bind(wxEVT_DROP_FILES,
         [](wxDropFilesEvent& e)
         {
             for (int i = 0; i < e.GetNumberOfFiles(); ++i)
                 wxGetApp().OpenDocumentFile(e.GetFiles()[i].utf8_string());
         });
}

CMainFrame::~CMainFrame()
{
    m_autosave.Stop();
    m_aui.UnInit();
}

wxMenu* CMainFrame::MakeHelpMenu() const
{
    auto* m = new wxMenu;
    for (int id : {Cmd::HelpContents, Cmd::HelpManual, Cmd::HelpDocumentation, Cmd::HelpTutorials,
                   Cmd::HelpReleaseNotes, Cmd::HelpChangeLog})
        AppendCommand(m, id);
    m->AppendSeparator();
    for (int id : {Cmd::HelpMakerHome, Cmd::HelpProgramHome, Cmd::HelpProductPage,
                   Cmd::HelpTechSupport, Cmd::HelpMail})
        AppendCommand(m, id);
    m->AppendSeparator();
    AppendCommand(m, Cmd::HelpUpdates);
    m->AppendSeparator();
    AppendCommand(m, Cmd::About);
    DescribeWebItems(m);
    return m;
}

wxMenu* CMainFrame::MakeStyleMenu() const
{
    auto* m = new wxMenu;
    for (int id = kAppLookDefault; id <= Cmd::StyleLast; ++id)
        m->AppendRadioItem(id, kStyleNames[id - Cmd::StyleFirst]);
    return m;
}

void CMainFrame::BuildMenus()
{
    // Each command's text, shortcut and help line come from its row (CommandTable).
    auto items = [](wxMenu* m, std::initializer_list<int> ids)
    {
        for (int id : ids)
            id == wxID_SEPARATOR ? (void)m->AppendSeparator() : AppendCommand(m, id);
    };
    constexpr int sep = wxID_SEPARATOR;
    auto* file = new wxMenu;
    items(file, {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS, Cmd::FileSendTo, sep, Cmd::ExportText,
                 wxID_PRINT, wxID_PRINT_SETUP, sep, wxID_CLOSE, sep, wxID_EXIT});
    if (auto* history = GetDocumentManager()->GetFileHistory())
    {
        history->UseMenu(file);
        history->AddFilesToMenu(file);
    }

    auto* edit = new wxMenu;
    // The table commands: greyed unless the active view is a table.
    items(edit, {Cmd::EditUndo, Cmd::EditRedo, sep, wxID_CUT, wxID_COPY, wxID_PASTE,
                 CTableView::IdDeleteRows, CTableView::IdInsertRows, sep, wxID_FIND,
                 CTableView::IdGoTo, wxID_REPLACE, sep, wxID_SELECTALL, CTableView::IdSelectNone});
    auto* autoFit = new wxMenu;
    items(autoFit, {CTableView::IdAutoFitColumns, CTableView::IdAutoFitRows});
    edit->AppendSubMenu(autoFit, "Aut&oFit");

    auto* view = new wxMenu;
    items(view, {Cmd::ViewExplorers, Cmd::ViewInputExplorer, Cmd::ViewOutputExplorer,
                 Cmd::ResetLayout, Cmd::NextPane, Cmd::PreviousPane});
    view->AppendSubMenu(MakeStyleMenu(), "&Style");

    auto* data = new wxMenu;
    for (const DataMenuRow& row : DataMenu())
        AppendCommand(data, Cmd::FromNumber(row.command));

    auto* analysis = new wxMenu;
    items(analysis, {Cmd::Analyse, Cmd::DeleteResults, Cmd::GraphicalOutput, Cmd::TextOutputInput,
                     Cmd::TextOutputResults});

    // The results plot's commands (its view handles them; disabled elsewhere).
    auto* graphics = new wxMenu;
    auto* toggles = new wxMenu;
    items(toggles, {Cmd::PlotDeflection, Cmd::PlotPressure, Cmd::PlotBending, Cmd::PlotShear,
                    Cmd::PlotEnvelope, Cmd::PlotRotation});
    graphics->AppendSubMenu(toggles, "&Toggle Items");
    items(graphics, {Cmd::PlotPrevious, Cmd::PlotNext, sep, Cmd::PlotScales, Cmd::PlotGrid,
                     Cmd::PlotUnzoom, Cmd::PlotFontBigger, Cmd::PlotFontSmaller, Cmd::PlotRuler,
                     Cmd::PlotEditColours, Cmd::PlotSave, Cmd::PrintPreview});
    // The pushover charts' quantity (the active chart handles them).
    auto* charts = new wxMenu;
    items(charts, {Cmd::ChartMaxMoment, Cmd::ChartNodeDisplacement, Cmd::ChartNodeRotation,
                   Cmd::ChartNodeLoad});
    graphics->AppendSubMenu(charts, "Pushover Ch&arts");
    for (int id :
         {Cmd::PlotDeflection, Cmd::PlotPressure, Cmd::PlotBending, Cmd::PlotShear,
          Cmd::PlotEnvelope, Cmd::PlotRotation, Cmd::PlotPrevious, Cmd::PlotNext, Cmd::PlotScales,
          Cmd::PlotGrid, Cmd::PlotSave, Cmd::PlotSetScale, Cmd::PrintPreview, Cmd::ChartMaxMoment,
          Cmd::ChartNodeDisplacement, Cmd::ChartNodeRotation, Cmd::ChartNodeLoad})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnPlotCommandUI, this, id);

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(view, "&View");
    bar->Append(data, "&Data");
    bar->Append(analysis, "&Analysis");
    bar->Append(graphics, "&Graphics");
    auto* tools = new wxMenu;
    items(tools, {Cmd::ToolsBatchTest, Cmd::ToolsHistory});
    bar->Append(tools, "&Tools");
    bar->Append(MakeHelpMenu(), "&Help");
    SetMenuBar(bar);
    // The tabs' own Window menu: its one item without a letter gets one.
    if (wxMenu* tabs = GetWindowMenu())
        for (wxMenuItem* item : tabs->GetMenuItems())
            if (item->GetItemLabel() == "Close All") item->SetItemLabel("Close &All");
}

// The quick-font combo of the text views: font scales in percent (item data), then
// "Custom..." (data 0) for any other scale.
static void AddQuickFontPanel(wxRibbonPage* page)
{
    if (!page) return;
    auto* panel =
        new wxRibbonPanel(page, wxID_ANY, "Report Font", RibbonGroupBitmap("Report Font", 32));
    auto* combo = new wxComboBox(panel, Cmd::QuickFont, wxEmptyString, wxDefaultPosition,
                                 wxSize(110, -1), 0, nullptr, wxCB_READONLY);
    combo->SetName("quick font");
    for (int pct : kReportFontScales)
        combo->Append(wxString::Format("%d%%", pct),
                      reinterpret_cast<void*>(static_cast<wxIntPtr>(pct)));
    combo->Append("Custom...", static_cast<void*>(nullptr));
    combo->SetSelection(4); // 100%
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    sizer->Add(combo, 0, wxALL, 4);
    sizer->AddStretchSpacer();
    panel->SetSizer(sizer);
}

void CMainFrame::BuildRibbon()
{
    m_pRibbon = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxRIBBON_BAR_DEFAULT_STYLE | wxRIBBON_BAR_SHOW_HELP_BUTTON);
    m_pRibbon->SetName("Ribbon");
    for (const auto& page : RibbonTable())
    {
        auto* p = new wxRibbonPage(m_pRibbon, wxID_ANY, page.title);
        for (const auto& panel : page.panels)
        {
            auto* pn =
                new wxRibbonPanel(p, wxID_ANY, panel.title, RibbonGroupBitmap(panel.title, 32));
            auto* bar = new CRibbonButtonBar(pn);
            for (int id : panel.commands)
            {
                const CommandRow* row = FindCommand(id);
                if (!row) continue;
                // The row's text carries its menu mnemonic; the ribbon draws text as it is.
                const wxString label = RibbonText(*row);
                wxBitmap icon = OwnCommandBitmap(id, 24);
                if (!icon.IsOk())
                    icon = wxArtProvider::GetBitmap(row->art, wxART_TOOLBAR, wxSize(24, 24));
                // A disabled command's picture fades (the toolkit's grey is hardly seen on
                // grey pictures); the plot's switches show whether they are on, as the
                // menu's checks do.
                const wxBitmap faded = icon.ConvertToDisabled();
                auto* item = bar->AddButton(id, label, icon, wxNullBitmap, faded, wxNullBitmap,
                                            IsPlotSwitch(id) ? wxRIBBON_BUTTON_TOGGLE
                                                             : wxRIBBON_BUTTON_NORMAL,
                                            wxString::FromUTF8(row->help));
                bar->SetItemClientObject(item, new wxStringClientData(label));
            }
            bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMainFrame::OnRibbonButton, this);
        }
    }
    AddQuickFontPanel(m_pRibbon->GetPage(1));
    m_pRibbon->SetActivePage(1);
    m_pRibbon->Realize();
    m_pRibbon->Bind(wxEVT_RIBBONBAR_HELP_CLICK, &CMainFrame::OnRibbonHelp, this);
    CloseRibbonPopupsOnEscapeOrClickOutside(m_pRibbon);
    m_aui.AddPane(m_pRibbon, wxAuiPaneInfo()
                                 .Name("ribbon")
                                 .Top()
                                 .CaptionVisible(false)
                                 .PaneBorder(false)
                                 .Dockable(false)
                                 .Floatable(false)
                                 .Movable(false)
                                 .Resizable(false)
                                 .BestSize(m_pRibbon->GetBestSize())
                                 .MinSize(m_pRibbon->GetBestSize())
                                 .Layer(10));
}

void CMainFrame::BuildPanes()
{
    using Explorers::CExplorerPane;
    using Explorers::PaneKind;
    m_pInputExplorer = new CExplorerPane(this, PaneKind::Input, "205");
    m_pOutputExplorer = new CExplorerPane(this, PaneKind::Output, "59");
    // A double-click sends its command to this window, as the menus do.
    for (CExplorerPane* pane : {m_pInputExplorer, m_pOutputExplorer})
        pane->m_sendCommand = [this](int number)
        {
            wxCommandEvent cmd(wxEVT_MENU, Cmd::FromNumber(number));
            cmd.SetEventObject(this);
            ProcessWindowEvent(cmd);
        };
    m_pOutputExplorer->m_openChart = [this](int item) { OpenPushoverChart(item); };
    // An opened folder may show longer labels.
    for (CExplorerPane* pane : {m_pInputExplorer, m_pOutputExplorer})
        pane->Tree()->Bind(wxEVT_TREE_ITEM_EXPANDED,
                           [this](wxTreeEvent& e)
                           {
                               e.Skip();
                               CallAfter([this] { FitExplorerWidths(); });
                           });
    m_aui.AddPane(m_pInputExplorer, wxAuiPaneInfo()
                                        .Name("205")
                                        .Caption("Input Explorer")
                                        .Left()
                                        .Layer(1)
                                        .Position(0)
                                        .BestSize(240, 300)
                                        .CloseButton(true)
                                        .MinimizeButton(true));
    m_aui.AddPane(m_pOutputExplorer, wxAuiPaneInfo()
                                         .Name("59")
                                         .Caption("Output Explorer")
                                         .Left()
                                         .Layer(1)
                                         .Position(1)
                                         .BestSize(240, 300)
                                         .CloseButton(true)
                                         .MinimizeButton(true));
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane());
    m_aui.Update();
}

wxString CMainFrame::GetPropertyPaneTitle(int kind)
{
    return Forms::PaneTitle(Forms::PaneKindOf(kind));
}

int CMainFrame::GetPropertyPaneImageId(int kind)
{
    switch (Forms::PaneKindOf(kind))
    {
    case Forms::PaneKind::Units:
        return 150;
    case Forms::PaneKind::Preferences:
        return 151;
    case Forms::PaneKind::GeneralData:
        return 155;
    case Forms::PaneKind::Convergence:
        return 153;
    default:
        return 149;
    }
}

long CMainFrame::GetPropertyPaneHint(int kind)
{
    return Forms::PaneHint(Forms::PaneKindOf(kind));
}

wxWindow* CMainFrame::CreatePropertyPane(Forms::PaneKind kind)
{
    const wxString name = PaneWindowName(kind);
    // The docked property panes share one place: one shows at a time.
    for (int other = 0; other < Forms::kPaneKinds; ++other)
    {
        wxAuiPaneInfo& p = m_aui.GetPane(PaneWindowName(Forms::PaneKindOf(other)));
        if (Forms::PaneKindOf(other) != kind && p.IsOk() && !p.IsFloating()) p.Hide();
    }
    wxAuiPaneInfo& existing = m_aui.GetPane(name);
    if (existing.IsOk())
    {
        existing.Show();
        m_aui.Update();
        FitPropertyPane(existing);
        GiveKeyboardTo(existing.window);
        return existing.window;
    }
    auto* panel = new Forms::CPropertyPaneWindow(this, kind, wxGetApp().m_prefs);
    panel->SetName(name);
    if (kind == Forms::PaneKind::Preferences) panel->m_onChanged = [this] { PreferencesChanged(); };
    panel->SetDocument(GetActiveDoc());
    m_aui.AddPane(panel, wxAuiPaneInfo()
                             .Name(name)
                             .Caption(wxString::FromUTF8(Forms::PaneTitle(kind)))
                             .Right()
                             .BestSize(380, 420)
                             .MinSize(320, 200)
                             .CloseButton(true));
    m_aui.Update();
    FitPropertyPane(m_aui.GetPane(panel));
    GiveKeyboardTo(panel);
    return panel;
}

void CMainFrame::GiveKeyboardTo(wxWindow* pane)
{
    // A pane opened or chosen takes the keyboard: its grid, on its chosen item or the
    // first, so that Down and Tab act in it at once.
    CallAfter(
        [this, pane]
        {
            if (IsBeingDeleted() || !m_aui.GetPane(pane).IsOk() || !pane->IsShownOnScreen()) return;
            if (auto* p = dynamic_cast<Forms::CPropertyPaneWindow*>(pane))
            {
                wxPropertyGrid* grid = p->Manager()->GetGrid();
                if (wxPropertyGridIterator first = grid->GetIterator(wxPG_ITERATE_VISIBLE);
                    !grid->GetSelection() && !first.AtEnd())
                    grid->SelectProperty(*first, false);
                grid->SetFocus();
            }
            else
                pane->SetFocus();
        });
}

std::vector<wxWindow*> CMainFrame::KeyboardStops() const
{
    // In order: the explorers, the active view, the docked property pane.
    std::vector<wxWindow*> stops;
    for (const char* name : {"205", "59"})
        if (const wxAuiPaneInfo& p = const_cast<CFrameDocks&>(m_aui).GetPane(name);
            p.IsOk() && p.IsShown())
            stops.push_back(p.window);
    if (wxAuiMDIChildFrame* child = GetActiveChild()) stops.push_back(child);
    for (int kind = 0; kind < Forms::kPaneKinds; ++kind)
        if (const wxAuiPaneInfo& p =
                const_cast<CFrameDocks&>(m_aui).GetPane(PaneWindowName(Forms::PaneKindOf(kind)));
            p.IsOk() && p.IsShown())
            stops.push_back(p.window);
    return stops;
}

void CMainFrame::CycleKeyboard(bool forward)
{
    const std::vector<wxWindow*> stops = KeyboardStops();
    if (stops.empty()) return;
    // The stop that holds the keyboard now (none: start before the first).
    int at = -1;
    for (wxWindow* w = wxWindow::FindFocus(); w && at < 0; w = w->GetParent())
        for (size_t i = 0; i < stops.size(); ++i)
            if (stops[i] == w) at = static_cast<int>(i);
    const int n = static_cast<int>(stops.size());
    const int next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    wxWindow* target = stops[static_cast<size_t>(next)];
    if (auto* explorer = dynamic_cast<Explorers::CExplorerPane*>(target))
        explorer->Tree()->SetFocus();
    else if (dynamic_cast<Forms::CPropertyPaneWindow*>(target))
        GiveKeyboardTo(target);
    else if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(target))
        FocusView(child);
}

void CMainFrame::FocusView(wxAuiMDIChildFrame* child)
{
    // The view's own keyboard window (a table's grid, the report's page, a plot's canvas),
    // else the frame's first.
    for (wxDocument* d : GetDocumentManager()->GetDocumentsVector())
        for (wxView* v : d->GetViewsVector())
            if (v->GetFrame() == child)
                if (wxWindow* w = KeyboardWindowOf(v))
                {
                    w->SetFocus();
                    return;
                }
    child->SetFocus();
}

void CMainFrame::FitPropertyPane(wxAuiPaneInfo& info)
{
    auto* pane = dynamic_cast<Forms::CPropertyPaneWindow*>(info.window);
    if (!pane) return;
    wxPropertyGrid* grid = pane->Manager()->GetGrid();
    // The labels and the values shown whole while that takes at most three tenths of the
    // window; beyond, the pane cuts its labels before it takes the views' room: the
    // values whole beside labels of two fifths of the grid (FitColumns), and never more
    // than nine twentieths of the window.
    const wxSize columns = pane->ColumnNeeds();
    const int edges = grid->GetMarginWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
    const int whole = edges + columns.x + columns.y;
    const int labelsCut = edges + columns.y * 5 / 3;
    const int window = GetClientSize().x;
    const int needed = std::min({whole, std::max(labelsCut, window * 3 / 10), window * 9 / 20});
    const int width = pane->GetSize().x;
    if (info.IsDocked() && width < needed)
    {
        const wxSize least = info.min_size;
        info.MinSize(needed, least.y);
        m_aui.Update();
        info.MinSize(least);
    }
    else if (info.IsDocked() && width > std::max(needed, info.min_size.x))
    {
        // Wider than the rule gives now (another pane or a larger window had it so):
        // the views get the room back.
        m_aui.ResizeDockOf(info, std::max(needed, info.min_size.x) - width);
        m_aui.Update();
    }
    pane->FitColumns();
    // Drawn afresh once it stands in its place (the window system places it a moment
    // after the layout): a pane moved to the left kept a seam across its labels where the
    // dock's edge had been.
    m_paneRedraw.StartOnce(kPaneRedrawMs);
}

void CFrameDocks::ResizeDockOf(const wxAuiPaneInfo& pane, int delta)
{
    for (size_t i = 0; i < m_docks.GetCount(); ++i)
    {
        wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_direction == pane.dock_direction && dock.dock_layer == pane.dock_layer &&
            dock.dock_row == pane.dock_row)
            dock.size = std::max(1, dock.size + delta); // the layout keeps its least size
    }
}

void CMainFrame::NotifyPropertyPanes(CViewDocument* doc, long hint)
{
    ForEachPropertyPane(m_aui,
                        [&](Forms::CPropertyPaneWindow& pane) { pane.DocumentChanged(doc, hint); });
}

void CMainFrame::ForgetDocumentInPanes(CViewDocument* doc)
{
    // The explorers never keep a closing document (its address may come back).
    if (doc && m_pInputExplorer->Document() == &doc->Doc()) RefreshExplorers(nullptr);
    ForEachPropertyPane(m_aui,
                        [&](Forms::CPropertyPaneWindow& pane)
                        {
                            if (pane.Document() == doc) pane.SetDocument(nullptr);
                        });
}

void CMainFrame::OnIdleSyncPanes(wxIdleEvent& event)
{
    // The panes and the title follow the active document.
    CXebWxDoc* active = GetActiveDoc();
    const wxString title = wxString::FromUTF8(
        MainWindowTitle(active ? active->GetUserReadableName().utf8_string() : std::string(),
                        active && active->IsModified()));
    if (GetTitle() != title) SetTitle(title);
    if (active && m_pInputExplorer->Document() != &active->Doc()) RefreshExplorers(active);
    ForEachPropertyPane(m_aui,
                        [&](Forms::CPropertyPaneWindow& pane)
                        {
                            if (pane.Document() != active || pane.RebuildPending())
                                pane.SetDocument(active);
                        });
    ShowLockIndicators();
    event.Skip();
}

void CMainFrame::ShowLockIndicators()
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar || bar->GetFieldsCount() < 4) return;
    static constexpr struct
    {
        wxKeyCode key;
        const char* text;
    } kLocks[] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
    for (int i = 0; i < 3; ++i)
    {
        const wxString text = wxGetKeyState(kLocks[i].key) ? kLocks[i].text : "";
        if (bar->GetStatusText(i + 1) != text) bar->SetStatusText(text, i + 1);
    }
}

void CMainFrame::PreferencesChanged()
{
    auto& app = wxGetApp();
    const CPrefData& prefs = app.m_prefs;
    RestartAutosave(prefs.autosaveOn, prefs.autosaveMinutes);
    Settings::SaveToRegistry(prefs);
    // Crash reports follow their preference at once, with or without a model open.
    Zarn::EnableCrashReports(prefs.crashReporting);
    app.SyncDocumentContext();
    if (CXebWxDoc* doc = GetActiveDoc())
    {
        doc->Doc().m_undo.EnableUndo(prefs.undoOn);
        doc->Doc().m_undo.SetMaxSteps(prefs.undoSetting);
        doc->Doc().UpdateAllViewsAndPanes(nullptr, HintAll);
    }
}

void CMainFrame::ApplyAppLook(int id, bool remember)
{
    wxBusyCursor wait;
    id = NormaliseAppLook(id);
    wxRibbonArtProvider* art = nullptr;
    switch (id)
    {
    case LookDefault:
    case LookOffice2003:
        art = new wxRibbonDefaultArtProvider;
        break;
    case LookOfficeXP:
    case LookWindows:
    case LookVS2005:
    case LookVS2008:
        art = new wxRibbonAUIArtProvider;
        break;
    default:
        art = new wxRibbonMSWArtProvider;
        break;
    }
    if (m_pRibbon)
    {
        m_pRibbon->SetArtProvider(art);
        // Office blue, black, silver and aqua.
        const wxColour primary[] = {wxColour(194, 216, 241), wxColour(83, 83, 83),
                                    wxColour(208, 212, 221), wxColour(191, 219, 255)};
        if (id >= LookOfficeBlue && id <= LookOfficeAqua)
            m_pRibbon->GetArtProvider()->SetColourScheme(
                primary[id - LookOfficeBlue], wxColour(255, 223, 114), wxColour(0, 0, 0));
        // A disabled command's label greys, as in the menus (the styles draw it black).
        m_pRibbon->GetArtProvider()->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR,
                                               id == LookOfficeBlack ? wxColour(160, 160, 160)
                                                                     : wxColour(128, 128, 128));
        m_pRibbon->Realize();
    }
    else
        delete art;
    m_nAppLook = id;
    if (remember && Zarn::GetRunMode() != Zarn::RUNMODE_AUTOMATION) Settings::SaveAppLook(id);
    m_aui.GetPane("ribbon").BestSize(m_pRibbon->GetBestSize()).MinSize(m_pRibbon->GetBestSize());
    m_aui.Update();
    Refresh();
}

void CMainFrame::OnStyle(wxCommandEvent& event)
{
    ApplyAppLook(event.GetId());
}

void CMainFrame::OnStyleUI(wxUpdateUIEvent& event)
{
    event.Check(event.GetId() == m_nAppLook);
}

void CMainFrame::RestartAutosave(bool autosaveOn, int minutes)
{
    m_autosave.Stop();
    if (auto period = AutosavePeriodMs(autosaveOn, minutes)) m_autosave.Start(*period);
}

bool CMainFrame::AutosaveTick()
{
    CXebWxDoc* doc = GetActiveDoc();
    if (!AutosaveMayWrite(Zarn::GetRunMode(), doc != nullptr, doc && doc->AnalysisRunning()))
        return false;
    return doc->Doc().WriteBackup();
}

void CMainFrame::OnTimer(wxTimerEvent& event)
{
    AutosaveTick();
    event.Skip();
}

CXebWxDoc* CMainFrame::GetActiveDoc() const
{
    wxAuiMDIChildFrame* child = GetActiveChild();
    if (!child) return nullptr;
    for (wxDocument* d : GetDocumentManager()->GetDocumentsVector())
        for (wxView* v : d->GetViewsVector())
            if (v->GetFrame() == child) return dynamic_cast<CXebWxDoc*>(d);
    return nullptr;
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // Placement first: the normal rectangle and how the window stood.
    Rect normal;
    if (!IsMaximized() && !IsIconized())
    {
        wxRect r = GetRect();
        normal = {r.x, r.y, r.width, r.height};
    }
    else if (m_normalRect)
        normal = *m_normalRect; // where it stood before it was maximised or minimised
    else
    {
        auto saved = Settings::LoadPlacement();
        InitialGeometry g = GeometryAtStart(saved, wxGetDisplaySize().x, wxGetDisplaySize().y);
        normal = g.rect;
    }
    Settings::SavePlacement(PlacementAtClose(normal, IsMaximized(), IsIconized()));

    // The documents may still refuse (the user cancels saving): the timer keeps running
    // until the close really goes on.
    if (event.CanVeto() && !GetDocumentManager()->Clear(false))
    {
        event.Veto();
        return;
    }
    m_autosave.Stop();
    Destroy();
}

void CMainFrame::OnRibbonButton(wxRibbonButtonBarEvent& event)
{
    wxCommandEvent cmd(wxEVT_MENU, event.GetId());
    cmd.SetEventObject(this);
    ProcessWindowEvent(cmd);
    // A dialog the command opened held the pointer while it left the button: the bar and
    // its panel never heard it go and would stay drawn hovered. Once the bar has finished
    // with the click, they hear it now when the pointer is elsewhere.
    wxWeakRef<wxWindow> bar = event.GetBar();
    CallAfter(
        [bar]
        {
            const wxPoint pointer = wxGetMousePosition();
            for (wxWindow* w = bar; w && !dynamic_cast<wxRibbonPage*>(w); w = w->GetParent())
            {
                if (w->GetScreenRect().Contains(pointer)) return;
                wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
                leave.SetPosition(w->ScreenToClient(pointer));
                leave.SetEventObject(w);
                w->GetEventHandler()->ProcessEvent(leave);
            }
        });
}

void CMainFrame::OnPlotCommandUI(wxUpdateUIEvent& event)
{
    // Reached only when no results plot is active to take the command.
    event.Enable(false);
    if (IsPlotSwitch(event.GetId())) event.Check(false);
}

void CMainFrame::OnRibbonHelp(wxRibbonBarEvent&)
{
    std::unique_ptr<wxMenu> m(MakeHelpMenu());
    PopupMenu(m.get());
}

void CMainFrame::OnExplorers(wxCommandEvent&)
{
    wxAuiPaneInfo& in = m_aui.GetPane("205");
    wxAuiPaneInfo& out = m_aui.GetPane("59");
    bool hide = in.IsShown() && out.IsShown();
    in.Show(!hide);
    out.Show(!hide);
    m_aui.Update();
}

void CMainFrame::OnResetLayout(wxCommandEvent&)
{
    m_aui.LoadPerspective(m_sDefaultLayout);
}

void CMainFrame::OnDataPane(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case Cmd::DataTitles:
        CreatePropertyPane(Forms::PaneKind::Titles);
        break;
    case Cmd::DataUnits:
        CreatePropertyPane(Forms::PaneKind::Units);
        break;
    case Cmd::DataPreferences:
        CreatePropertyPane(Forms::PaneKind::Preferences);
        break;
    case Cmd::DataGeneral:
        CreatePropertyPane(Forms::PaneKind::GeneralData);
        break;
    default:
        CreatePropertyPane(Forms::PaneKind::Convergence);
        break;
    }
}

void CMainFrame::OnDataView(wxCommandEvent& event)
{
    CXebWxDoc* doc = GetActiveDoc();
    if (!doc) return;
    for (const ViewKind& v : ViewKinds())
        if (v.openedBy == OpenedBy::DataView && Cmd::FromNumber(v.command) == event.GetId())
        {
            CXebDoc& d = doc->Doc();
            if (v.templateNo == TplPileProps && d.m_model.m_vSections.empty())
            {
                d.Message("Enter atleast one section.");
                return;
            }
            // The data-view selector that the split frames and the section view read.
            if (v.templateNo == TplNodeLevels || v.templateNo == TplGraphics)
                d.m_nDataViewMode = DataViewNodes;
            else if (v.templateNo == TplPileProps || v.templateNo == TplSection)
                d.m_nDataViewMode = DataViewPile;
            if (CXebDocTemplate* t = wxGetApp().Template(v.templateNo)) t->OpenView(doc);
        }
}

void CMainFrame::OnTextOutput(wxCommandEvent& event)
{
    CXebWxDoc* doc = GetActiveDoc();
    if (!doc) return;
    const int tpl = event.GetId() == Cmd::TextOutputInput ? TplTextInput : TplTextResults;
    CXebDocTemplate* t = wxGetApp().Template(tpl);
    if (auto* view = dynamic_cast<ResultsView*>(t ? t->OpenView(doc) : nullptr))
        view->ShowOutputItem(doc->Doc().m_nOutputItem);
}

void CMainFrame::BindModelEditCommands()
{
    // Soil Data opens the table of the model's soil mode.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            CXebWxDoc* doc = GetActiveDoc();
            if (!doc) return;
            const int tpl = Tables::SoilTemplateOfMode(doc->Doc().m_model.SoilMode());
            if (CXebDocTemplate* t = tpl ? wxGetApp().Template(tpl) : nullptr) t->OpenView(doc);
        },
        Cmd::DataSoils);
    // Edit Undo and Redo of the active document, after its tables' pending rows.
    for (int id : {Cmd::EditUndo, Cmd::EditRedo})
    {
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& e)
            {
                CXebWxDoc* doc = GetActiveDoc();
                if (!doc || doc->AnalysisRunning() || !ViewHost().CanCloseActiveTable(doc)) return;
                e.GetId() == Cmd::EditUndo ? doc->Doc().OnEditUndo() : doc->Doc().OnEditRedo();
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e)
            {
                CXebWxDoc* doc = GetActiveDoc();
                e.Enable(doc && !doc->AnalysisRunning() &&
                         (e.GetId() == Cmd::EditUndo ? doc->Doc().OnUpdateEditUndo()
                                                     : doc->Doc().OnUpdateEditRedo()));
            },
            id);
    }
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            CXebWxDoc* doc = GetActiveDoc();
            if (!doc || doc->AnalysisRunning()) return;
            doc->Doc().DeleteResults();
            doc->Doc().UpdateAllViewsAndPanes(nullptr, HintAll);
        },
        Cmd::DeleteResults);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e)
        {
            CXebWxDoc* doc = GetActiveDoc();
            e.Enable(doc && !doc->AnalysisRunning() && !doc->Doc().m_model.m_vResults.empty());
        },
        Cmd::DeleteResults);
}

void CMainFrame::OnAnalyse(wxCommandEvent&)
{
    // The active document first: nothing happens without one.
    CXebWxDoc* wdoc = GetActiveDoc();
    if (!wdoc || wdoc->AnalysisRunning()) return;
    if (!ViewHost().CanCloseActiveTable(wdoc)) return;
    CXebDoc& doc = wdoc->Doc();
    // A refusal of the node generator has told the user its reason; the old nodes are not
    // analysed instead.
    if (!doc.PrepareForAnalysis()) return;
    doc.WriteBackup();
    doc.m_model.m_vResults.clear();
    // The output explorer offers no results until the run has made them.
    doc.RebuildOutputExplorer(Vexal::Data::ToStored(Vexal::Data::ExplorerItem::RebuildOutput));
    // A progress view left open from an earlier run checks the model as it is now.
    auto* open = dynamic_cast<CProgressView*>(ViewHost().FindView(wdoc, TplCalcView));
    if (CXebDocTemplate* t = wxGetApp().Template(TplCalcView)) t->OpenView(wdoc);
    if (open && ViewHost().FindView(wdoc, TplCalcView) == open) open->CheckAgain();
}

void CMainFrame::RefreshExplorers(CXebWxDoc* doc)
{
    CXebDoc* core = doc ? &doc->Doc() : nullptr;
    // A pane already showing the document builds its items anew: the model may have
    // changed whole meanwhile (the new-model wizard runs after the first view opened).
    for (Explorers::CExplorerPane* pane : {m_pInputExplorer, m_pOutputExplorer})
    {
        if (core && pane->Document() == core)
            pane->RefreshItem(
                pane == m_pInputExplorer
                    ? 0
                    : Vexal::Data::ToStored(Vexal::Data::ExplorerItem::RebuildOutput));
        else
            pane->SetDocument(core);
    }
    CallAfter([this] { FitExplorerWidths(); });
}

void CMainFrame::FitExplorerWidths()
{
    if (IsBeingDeleted()) return;
    int needed = std::max(m_pInputExplorer->WidthForLabels(), m_pOutputExplorer->WidthForLabels());
    needed = std::min(needed, GetClientSize().x * 2 / 5);
    std::vector<wxAuiPaneInfo*> narrow;
    for (const char* name : {"205", "59"})
    {
        wxAuiPaneInfo& p = m_aui.GetPane(name);
        if (p.IsOk() && p.IsShown() && p.IsDocked() && p.window->GetSize().x < needed)
            narrow.push_back(&p);
    }
    if (narrow.empty()) return;
    // The dock takes the width of its widest least size and keeps it afterwards.
    for (wxAuiPaneInfo* p : narrow)
        p->MinSize(needed, -1);
    m_aui.Update();
    for (wxAuiPaneInfo* p : narrow)
        p->MinSize(wxDefaultSize);
}

void CMainFrame::RefreshExplorerItem(CXebWxDoc* doc, bool output, int code)
{
    Explorers::CExplorerPane* pane = output ? m_pOutputExplorer : m_pInputExplorer;
    if (doc && pane->Document() == &doc->Doc()) pane->RefreshItem(code);
}

void CMainFrame::OnNeedsDocUI(wxUpdateUIEvent& event)
{
    CXebWxDoc* doc = GetActiveDoc();
    event.Enable(doc != nullptr && !doc->AnalysisRunning());
}

void CMainFrame::OnHelpMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case Cmd::About:
    {
        CAboutDialog about(this);
        about.ShowModal();
        break;
    }
    case Cmd::HelpReleaseNotes:
        HelpBook().ShowReleaseNotes();
        break;
    default:
        HelpBook().ShowContents();
        break;
    }
}

void CMainFrame::OnHelpKey(wxHelpEvent& event)
{
    if (event.GetOrigin() == wxHelpEvent::Origin_HelpButton)
    {
        event.Skip();
        return;
    }
    HelpBook().ShowContext(ActiveViewHelpContext());
}

HelpContext CMainFrame::ActiveViewHelpContext() const
{
    // The views and panes answer their own help requests: what reaches the frame gets
    // the help of the active child frame's view, else of no view.
    if (wxAuiMDIChildFrame* child = GetActiveChild())
        for (wxDocument* d : GetDocumentManager()->GetDocumentsVector())
            for (wxView* v : d->GetViewsVector())
                if (v->GetFrame() == child)
                {
                    for (int t = 1; t <= TplCount; ++t)
                        if (CXebDocTemplate* tpl = wxGetApp().Template(t))
                            if (tpl->Caption() == v->GetViewName())
                                if (HelpContext c = HelpContextOfView(t); c != HelpNone) return c;
                    return HelpNoView;
                }
    return HelpNoView;
}

} // namespace Xeb

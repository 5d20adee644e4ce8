#include "app/gui/XebApp.h"

#include "app/core/CrashNotice.h"
#include "app/core/UsageEvents.h"
#include "app/gui/AutomationRun.h"
#include "app/gui/Commands.h"
#include "app/gui/HelpBook.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ProgressView.h"
#include "app/gui/SplashWindow.h"
#include "app/gui/TipDialog.h"
#include "app/gui/WindowPlacement.h"
#include "document/WorkingFiles.h"
#include "support/Maintenance.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"
#include "support/UiHooks.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/sections/wx/SectionDialogs.h"
#include "views/input/tables/wx/CurveDialog.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/charts/wx/PushoverChartView.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/wx/GraphicsView.h"
#include "views/output/graphics/wx/SketchView.h"
#include "views/output/report/wx/ResultsView.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

wxIMPLEMENT_APP_NO_MAIN(Xeb::CXebApp);

namespace Xeb
{

CStartupController::CStartupController(const std::string& programName)
{
    Zarn::InitialiseLibrary(programName, Zarn::GetProgramModuleHandle(), true, true);
}

CStartupController::~CStartupController()
{
    Zarn::UninitialiseLibrary();
}

namespace
{
// The document manager: one visible template, so File New and File Open never ask for
// a document type; opening goes through the application's rules.
class CXebDocManager : public wxDocManager
{
public:
    CXebDocManager() : wxDocManager(0, true) {}
    wxFileHistory* OnCreateFileHistory() override
    {
        return new wxFileHistory(Settings::kRecentFiles);
    }
    // A file read only in part is no file to come back to: it does not join the list.
    void AddFileToHistory(const wxString& file) override
    {
        for (wxDocument* d : GetDocumentsVector())
            if (auto* doc = dynamic_cast<CXebWxDoc*>(d);
                doc && doc->Doc().ReadInPart() && doc->GetFilename() == file)
                return;
        wxDocManager::AddFileToHistory(file);
    }
    // The view the document commands (Save, Save As, Close, Print) and the active view's
    // own commands go to: the one the framework last activated, else the view of the
    // main window's active tab (a tab whose widgets took the focus without activating
    // its view, a grid table among them).
    wxView* GetCurrentView() const override
    {
        if (wxView* v = wxDocManager::GetCurrentView()) return v;
        auto* frame = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        wxAuiMDIChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
        if (!child) return nullptr;
        for (wxDocument* d : GetDocumentsVector())
            for (wxView* v : d->GetViewsVector())
                if (v->GetFrame() == child) return v;
        return nullptr;
    }

private:
    // Save is offered whenever there is a model, modified or not: a row typed into a
    // table is not yet in the model, and Save stores it first.
    void OnUpdateSave(wxUpdateUIEvent& e)
    {
        auto* doc = dynamic_cast<CXebWxDoc*>(GetCurrentDocument());
        e.Enable(doc && !doc->AnalysisRunning());
    }
    void OnNew(wxCommandEvent&) { wxGetApp().OnFileNew(); }
    void OnOpen(wxCommandEvent&) { wxGetApp().OnFileOpen(); }
    void OnRecent(wxCommandEvent& e)
    {
        size_t n = static_cast<size_t>(e.GetId() - wxID_FILE1);
        wxFileHistory* h = GetFileHistory();
        if (!h || n >= h->GetCount()) return;
        std::string path = h->GetHistoryFile(n).utf8_string();
        RecentChoice c = ResolveRecentChoice(path);
        if (c.action == RecentChoice::Do::NoLongerExists)
        {
            h->RemoveFileFromHistory(n);
            wxGetApp().Message(c.message, wxICON_ERROR);
            return;
        }
        wxGetApp().OpenDocumentFile(path);
    }
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(CXebDocManager, wxDocManager)
    EVT_UPDATE_UI(wxID_SAVE, CXebDocManager::OnUpdateSave) EVT_MENU(wxID_NEW, CXebDocManager::OnNew)
        EVT_MENU(wxID_OPEN, CXebDocManager::OnOpen)
            EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, CXebDocManager::OnRecent) wxEND_EVENT_TABLE()

} // namespace

namespace
{
// The toolkit shows a main window only once the window manager has told it the size of
// the window's frame, and then first lays the window out with no room for its menu bar:
// "gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed", though the
// real layout follows at once. That one message is dropped until the main window stands
// on the screen; every other goes on as usual.
void QuietUntilShown(wxFrame& frame)
{
    const guint id = g_log_set_handler(
        "Gtk", G_LOG_LEVEL_CRITICAL,
        [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
        {
            if (message && std::strstr(message, "gtk_distribute_natural_allocation")) return;
            g_log_default_handler(domain, level, message, nullptr);
        },
        nullptr);
    auto removed = std::make_shared<bool>(false);
    frame.Bind(wxEVT_SIZE,
               [&frame, id, removed](wxSizeEvent& e)
               {
                   e.Skip();
                   if (*removed || !frame.IsShown()) return;
                   *removed = true;
                   frame.CallAfter([id] { g_log_remove_handler("Gtk", id); });
               });
}
} // namespace

CXebApp::CXebApp()
{
    m_launch = [](const std::vector<std::string>& argv)
    {
        std::vector<const char*> args;
        for (const auto& a : argv)
            args.push_back(a.c_str());
        args.push_back(nullptr);
        return wxExecute(args.data(), wxEXEC_ASYNC) > 0;
    };
}

CXebApp::~CXebApp()
{
    SetViewHost(nullptr);
}

namespace
{
// How the desktop makes a view of a kind.
CXebDocTemplate::ViewFactory ViewFactoryOf(const ViewKind& kind)
{
    const int tpl = kind.templateNo;
    switch (kind.factory)
    {
    case ViewFactory::ResultsPlot:
        return [] { return new CGraphicsView; };
    case ViewFactory::Form:
        return tpl == TplConverge ? Forms::NewConvergeFormView : Forms::NewGenDataFormView;
    case ViewFactory::Table:
        return [tpl] { return MakeTableView(tpl); };
    case ViewFactory::Sketch:
        return [tpl] { return MakeSketchView(tpl); };
    case ViewFactory::GridOutput:
        return [] { return new GridOutputView; };
    case ViewFactory::Progress:
        return [] { return new CProgressView; };
    case ViewFactory::Report:
        return [tpl] { return new ResultsView(tpl); };
    case ViewFactory::CurveTable:
        return [] { return new CMomCurvTableView; };
    case ViewFactory::PushoverChart:
        return [tpl] { return NewPushoverChartView(Charts::ChartOfTemplate(tpl)); };
    }
    return nullptr;
}
} // namespace

void CXebApp::CreateTemplates()
{
    m_pDocManager = new CXebDocManager;
    Sections::InstallSectionWizard();
    for (const ViewKind& kind : ViewKinds())
    {
        // Only the first is visible to the document manager; the manager owns and
        // deletes every template.
        auto* t = new CXebDocTemplate(m_pDocManager, kind.templateNo, kind.resource, kind.caption,
                                      ViewFactoryOf(kind), kind.templateNo == TplGraphics);
        m_templates[static_cast<size_t>(kind.templateNo)] = t;
    }
    SetViewHost(&m_viewHost);
    const auto recent = Settings::LoadRecentFiles();
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        m_pDocManager->AddFileToHistory(wxString::FromUTF8(*it));
}

void CAppViewHost::ShowHelp(HelpContext helpContext)
{
    HelpBook().ShowContext(helpContext);
}

void CAppViewHost::KeepPlotColours(const std::array<unsigned, 9>& lines,
                                   const std::array<unsigned, 9>& brushes)
{
    // An automation run leaves the user's settings as they were.
    if (!wxGetApp().m_bAutomation) Settings::SavePlotColours(lines, brushes);
}

std::string CAppViewHost::SavedViewChoices(const std::string& view)
{
    return Settings::LoadViewChoices(view);
}

void CAppViewHost::KeepViewChoices(const std::string& view, const std::string& choices)
{
    if (!wxGetApp().m_bAutomation) Settings::SaveViewChoices(view, choices);
}

wxView* CAppViewHost::OpenView(wxDocument* doc, int tpl)
{
    CXebDocTemplate* t = wxGetApp().Template(tpl);
    return t && doc ? t->OpenView(doc) : nullptr;
}

wxView* CAppViewHost::FindViewByTitle(wxDocument* doc, const wxString& title)
{
    if (!doc) return nullptr;
    for (wxView* v : doc->GetViewsVector())
    {
        wxWindow* f = v->GetFrame();
        if (f && f->IsBeingDeleted()) continue; // a view on its way out
        if (v->GetViewName() == title || (f && f->GetLabel() == title)) return v;
    }
    return nullptr;
}

bool CAppViewHost::CloseView(wxDocument* doc, const wxString& title)
{
    wxView* v = FindViewByTitle(doc, title);
    if (!v) return false;
    // The child frame closes its view (which may refuse) and then goes itself.
    if (wxWindow* f = v->GetFrame()) return f->Close(false);
    if (!v->Close(false)) return false;
    delete v;
    return true;
}

wxView* CAppViewHost::ReopenView(wxDocument* doc, int tpl)
{
    CXebDocTemplate* t = wxGetApp().Template(tpl);
    if (!t || !doc) return nullptr;
    wxView* old = FindViewByTitle(doc, t->Caption());
    if (!old) return t->OpenView(doc);
    // The new view first, so that closing the old one never closes the document.
    wxView* v = t->CreateView(doc, wxDOC_NEW);
    if (!v) return nullptr;
    v->SetViewName(t->Caption());
    if (wxWindow* f = old->GetFrame()) f->Close(true);
    v->Activate(true);
    return v;
}

bool CAppViewHost::CanCloseActiveTable(wxDocument* doc)
{
    if (!doc) return true;
    for (wxView* v : doc->GetViewsVector())
        if (auto* p = dynamic_cast<IPendingRow*>(v))
            if (!p->CommitPendingRow()) return false;
    return true;
}

wxView* CAppViewHost::FindView(wxDocument* doc, int tpl)
{
    CXebDocTemplate* t = wxGetApp().Template(tpl);
    if (!t || !doc) return nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (v->GetViewName() == t->Caption()) return v;
    return nullptr;
}

CXebDocTemplate* CXebApp::Template(int number) const
{
    if (number < 1 || number > TplCount) return nullptr;
    return m_templates[static_cast<size_t>(number)];
}

int CXebApp::VisibleTemplateCount() const
{
    int n = 0;
    for (wxDocTemplate* t : m_pDocManager->GetTemplatesVector())
        if (t->IsVisible()) ++n;
    return n;
}

std::vector<std::string> CXebApp::RecentFiles() const
{
    std::vector<std::string> files;
    if (wxFileHistory* h = m_pDocManager ? m_pDocManager->GetFileHistory() : nullptr)
        for (size_t i = 0; i < h->GetCount(); ++i)
            files.push_back(h->GetHistoryFile(i).utf8_string());
    return files;
}

CMainFrame* CXebApp::CreateMainFrame()
{
    wxSize screen = wxGetDisplaySize();
    InitialGeometry g = GeometryAtStart(Settings::LoadPlacement(), screen.x, screen.y);
    m_mainGeometry = g;
    m_pFrame = new CMainFrame(m_pDocManager, g);
    SetTopWindow(m_pFrame);
    ApplyGeometry(*m_pFrame, g);
    QuietUntilShown(*m_pFrame);
    return m_pFrame;
}

void CXebApp::ApplyGeometry(wxFrame& frame, const InitialGeometry& g)
{
    frame.SetSize(g.rect.x, g.rect.y, g.rect.width, g.rect.height);
    if (g.maximised)
    {
        frame.Maximize(true);
        return;
    }
    const wxPoint wanted(g.rect.x, g.rect.y);
    PlaceOnceShown(frame, [wanted] { return wanted; });
}

void CXebApp::LoadProfileAndLibrary()
{
    if (!Settings::LoadUnitProfile(m_docContext.units)) m_docContext.units.SetDefaults();
    m_bUnitsLoaded = true;
    m_sLibraryFolder = Settings::UserConfigFolder();
    if (!m_sLibraryFolder.empty()) m_partialFactors.LoadPartialFactors(m_sLibraryFolder);
    SyncDocumentContext();
}

void CXebApp::SyncDocumentContext()
{
    m_docContext.runMode = Zarn::GetRunMode();
    m_docContext.automation = m_bAutomation;
    m_docContext.partialFactors = m_partialFactors.m_sets;
}

void CXebApp::RefreshExplorers(CXebWxDoc* doc)
{
    if (m_pFrame) m_pFrame->RefreshExplorers(doc);
}

void CXebApp::LogStartupUsage()
{
    std::ifstream in("/etc/os-release");
    const std::string osRelease((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    for (const auto& e : StartupUsageEvents(Vexal::Data::CProgTitles().ProgramVersion(), osRelease))
        LogUsageEvent(e);
}

// The main window as long as it is there (documents may close after it at exit).
static CMainFrame* LiveMainFrame()
{
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

void CXebApp::NotifyPropertyPanes(CXebWxDoc* doc, long hint)
{
    if (CMainFrame* f = LiveMainFrame()) f->NotifyPropertyPanes(doc, hint);
}

void CXebApp::ForgetDocumentInPanes(CXebWxDoc* doc)
{
    if (CMainFrame* f = LiveMainFrame()) f->ForgetDocumentInPanes(doc);
}

void CXebApp::LogUsageEvent(const std::string& name)
{
    m_vUsageEvents.push_back(name);
    Zarn::OutputDiagnostic("usage: " + name);
}

void CXebApp::SaveProfileAndLibrary()
{
    // Only what start-up loaded is written back.
    if (m_bUnitsLoaded) Settings::SaveUnitProfile(m_docContext.units);
    m_partialFactors.SavePartialFactorLibrary(m_sLibraryFolder);
}

bool CXebApp::WantsSplash() const
{
    return ShowsSplash(m_cmd, m_bAutomation);
}

void CXebApp::LoadPlotColours()
{
    Plot::PlotColours c = Plot::DefaultPlotColours();
    Settings::LoadPlotColours(c.lines, c.brushes);
    Plot::SetPlotColours(c);
}

bool CXebApp::NoticeLastCrash()
{
    if (m_bAutomation) return false;
    const std::string stamp = CrashReportStamp(Zarn::CMiniDumper::GetDumpPath());
    if (!CrashNoticeDue(stamp, Settings::LoadCrashNoticed())) return false;
    // Told once, whatever the answer.
    Settings::SaveCrashNoticed(stamp);
    if (CSplashWindow* splash = CSplashWindow::Current()) splash->Dismiss();
    const std::string folder = Zarn::GetDiagnosticsFolder();
    m_vMessages.push_back(CrashNoticeText(folder));
    wxMessageDialog dlg(GetTopWindow(), wxString::FromUTF8(CrashNoticeText(folder)), "Xeb",
                        wxYES_NO | wxICON_WARNING);
    dlg.SetYesNoLabels("Open the folder", "Close");
    if (dlg.ShowModal() == wxID_YES && m_openFolder) m_openFolder(folder);
    return true;
}

bool CXebApp::WantsTipDialog() const
{
    return m_cmd.file.empty() && !m_cmd.newModel && m_cmd.showSplash && !m_bAutomation &&
           m_prefs.showTipAtStart;
}

bool CXebApp::OnInit()
{
    // Exceptions from the event loop reach std::terminate and the crash report.
    m_pStartupController = std::make_unique<CStartupController>("Xeb");
    SetAppName("Xeb");
    SetVendorName("Vexal");
    // Pictures on the clipboard, in files and in the help go through the image handlers.
    wxInitAllImageHandlers();
    CentreNewWindowsOnOwner();
    Zarn::UiHooks hooks;
    hooks.messageBox =
        [](const std::string& caption, const std::string& text, Zarn::MessageKind kind)
    {
        if (kind == Zarn::MessageKind::YesNoQuestion)
            // No on Enter, as without a display.
            return wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxYES
                       ? Zarn::MessageAnswer::Yes
                       : Zarn::MessageAnswer::No;
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxICON_ERROR);
        return Zarn::MessageAnswer::Ok;
    };
    Zarn::SetUiHooks(hooks);

    Settings::RestoreFromRegistry(m_prefs);
    Zarn::EnableCrashReports(m_prefs.crashReporting);
    LoadPlotColours();
    InstallHelpKey();
    if (m_bAutomation) return StartAutomation();
    if (WantsSplash())
    {
        auto* splash = new CSplashWindow(Vexal::Data::CProgTitles().ProgramVersion());
        splash->Show();
        splash->Update();
    }
    SyncDocumentContext();
    // What a run that was killed (SIGTERM, a crash) left in the working folder goes at
    // start: its working copies and lock files, not the backups.
    std::error_code folderError;
    Xeb::PrepareWorkingFolder(m_docContext.workingFolder, folderError);
    CreateTemplates();
    CMainFrame* frame = CreateMainFrame();
    LoadProfileAndLibrary();
    // Once the main window stands where start-up placed it, at its size (maximised
    // perhaps): a crash of the last run is told first, then the start dialog opens, or the
    // model of the command line (a file, or a new one) with every message its reading
    // gives, each centred on the main window. The window manager centres a box on the
    // window it belongs to as that window stands when the box shows: before the main
    // window had its place and size (it shows a few pixels large first), the box stood
    // away from it, at the screen's corner.
    WhenPlaced(
        *frame,
        [frame, placed = m_mainGeometry]
        {
            const wxRect r = frame->GetRect();
            return StandsAsPlaced({r.x, r.y, r.width, r.height}, placed);
        },
        [this] { CallAfter([this] { StartWithMainWindowUp(); }); });
    frame->Show(true);
    CallAfter(
        []
        {
            if (CSplashWindow* splash = CSplashWindow::Current()) splash->MainWindowUp();
        });
    // A start that opens a file logs no start-up usage (a start on a new model does).
    if (m_cmd.file.empty()) LogStartupUsage();
    return true;
}

void CXebApp::StartWithMainWindowUp()
{
    // The crash notice first: the start dialog opens only after it has closed, above the
    // main window (never under the notice, nor the notice under it).
    NoticeLastCrash();
    if (WantsTipDialog())
        ShowStartDialog();
    else if (!m_cmd.file.empty())
        OpenDocumentFile(m_cmd.file);
    else if (m_cmd.newModel)
        OnFileNew();
}

void CXebApp::ShowStartDialog()
{
    wxWindow* frame = GetTopWindow();
    if (!frame) return;
    if (CSplashWindow* splash = CSplashWindow::Current()) splash->Dismiss();
    CTipDialog dlg(frame, RecentFiles());
    dlg.SetName("StartDialog");
    // Centred on the main window (where it is meant to stand: it may still be on its
    // way there), wherever the window manager first puts the dialog.
    wxRect parent = frame->GetRect();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(frame); top && !top->IsMaximized())
    {
        const wxSize screen = wxGetDisplaySize();
        const Rect meant = GeometryAtStart(Settings::LoadPlacement(), screen.x, screen.y).rect;
        parent = wxRect(meant.x, meant.y, meant.width, meant.height);
    }
    const wxPoint centre(parent.x + (parent.width - dlg.GetSize().x) / 2,
                         parent.y + (parent.height - dlg.GetSize().y) / 2);
    dlg.Move(centre);
    LeaveInPlace(dlg);
    PlaceOnceShown(dlg, [centre] { return centre; });
    dlg.SetShowAtStart(true);
    // Modal to the main window and raised above it once it is shown.
    dlg.Bind(wxEVT_SHOW,
             [&dlg](wxShowEvent& e)
             {
                 if (e.IsShown()) dlg.CallAfter([&dlg] { dlg.Raise(); });
                 e.Skip();
             });
    if (dlg.ShowModal() != wxID_OK) return;
    m_prefs.showTipAtStart = dlg.ShowAtStart();
    Settings::SaveToRegistry(m_prefs);
    switch (dlg.GetChoice())
    {
    case CTipDialog::ChoiceNew:
        OnFileNew();
        break;
    case CTipDialog::ChoiceOpen:
        OnFileOpen();
        break;
    default:
        OpenRecentChoice(dlg.RecentPath());
        break;
    }
}

bool CXebApp::StartAutomation()
{
    // Nothing waits for a person from here on: messages go to the error stream.
    m_runMode = std::make_unique<RunModeScope>(Zarn::RUNMODE_AUTOMATION);
    m_cmd.showSplash = false;
    // New models take the user's saved units (read only: this run writes no settings).
    if (!Settings::LoadUnitProfile(m_docContext.units)) m_docContext.units.SetDefaults();
    SyncDocumentContext();
    CreateTemplates();
    CMainFrame* frame = CreateMainFrame(); // hidden until a client calls Show
    m_pAutomation = std::make_unique<CDesktopAutomation>(
        [frame]
        {
            frame->Show(true);
            frame->Raise();
        },
        [this] { ExitMainLoop(); });
    // The user's units and preferences (report number formats included).
    m_pAutomation->Host().Context().units = m_docContext.units;
    m_pAutomation->Host().Context().prefs = m_docContext.prefs;
    std::string error;
    if (!m_pAutomation->Start(ExecutablePath(), error))
    {
        std::fprintf(stderr, "xeb: %s\n", error.c_str());
        m_pAutomation.reset();
        return false;
    }
    return true;
}

int CXebApp::OnExit()
{
    // The automation objects and their documents go before the rest.
    m_pAutomation.reset();
    HelpBook().Close();
    RemoveHelpKey();
    if (m_bAutomation)
    {
        // An automation run leaves the user's settings as they were.
        delete m_pDocManager;
        m_pDocManager = nullptr;
        m_pStartupController.reset();
        m_runMode.reset();
        return wxApp::OnExit();
    }
    // The document manager deletes the templates; then the unit profile and the
    // partial-factor library, in that order; then the support library.
    Settings::SaveRecentFiles(RecentFiles());
    delete m_pDocManager;
    m_pDocManager = nullptr;
    SaveProfileAndLibrary();
    m_pStartupController.reset();
    return wxApp::OnExit();
}

void CXebApp::Message(const std::string& text, long style)
{
    m_vMessages.push_back(text);
    const int mode = Zarn::GetRunMode();
    if (mode == Zarn::RUNMODE_BATCH || mode == Zarn::RUNMODE_AUTOMATION)
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    wxMessageBox(wxString::FromUTF8(text), "Xeb", wxOK | (style ? style : wxICON_INFORMATION),
                 GetTopWindow());
}

std::string CXebApp::ExecutablePath() const
{
    return wxStandardPaths::Get().GetExecutablePath().utf8_string();
}

void CXebApp::OnFileNew()
{
    if (NeedsSecondInstance(m_prefs.oneModelPerInstance,
                            static_cast<int>(m_pDocManager->GetDocumentsVector().size())))
    {
        m_launch(SecondInstanceArgs(ExecutablePath()));
        return;
    }
    m_pDocManager->CreateNewDocument();
}

void CXebApp::OnFileOpen()
{
    const auto recent = RecentFiles();
    OpenDialogStart start = FileOpenStart(recent.empty() ? std::string() : recent.front());
    wxFileDialog dlg(GetTopWindow(), "Open", wxString::FromUTF8(start.folder), start.pattern,
                     wxString::FromUTF8(FileOpenFilter()), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return;
    OpenDocumentFile(dlg.GetPath().utf8_string());
}

wxDocument* CXebApp::OpenDocumentFile(const std::string& path)
{
    if (NeedsSecondInstance(m_prefs.oneModelPerInstance,
                            static_cast<int>(m_pDocManager->GetDocumentsVector().size())))
    {
        if (!m_launch(SecondInstanceArgs(ExecutablePath(), path)))
            Message(FormatMessage("Error opening %s", path), wxICON_ERROR);
        return nullptr;
    }
    std::error_code ec;
    // One spelling of a name ("./F.json" and "F.json" are one file, open once).
    std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) full = path;
    if (!std::filesystem::exists(full, ec))
    {
        Message(FormatMessage("File %s does not exist", full), wxICON_ERROR);
        return nullptr;
    }
    wxDocument* doc = m_pDocManager->CreateDocument(wxString::FromUTF8(full), wxDOC_SILENT);
    if (doc)
    {
        Settings::SaveRecentFiles(RecentFiles());
        RefreshExplorers(dynamic_cast<CXebWxDoc*>(doc));
    }
    return doc;
}

void CXebApp::OpenRecentChoice(const std::string& path)
{
    RecentChoice c = ResolveRecentChoice(path);
    switch (c.action)
    {
    case RecentChoice::Do::FileOpen:
        OnFileOpen();
        break;
    case RecentChoice::Do::Open:
        OpenDocumentFile(path);
        break;
    case RecentChoice::Do::NoLongerExists:
        Message(c.message, wxICON_ERROR);
        break;
    }
}

} // namespace Xeb

#include "app/gui/ProgressView.h"

#include "app/core/AnalysisSteps.h"
#include "app/core/RunOutcome.h"
#include "app/core/UsageEvents.h"
#include "app/gui/XebApp.h"
#include "engine/ModelAnalysis.h"
#include "engine/checks/AnalysisSize.h"
#include "engine/checks/DataChecks.h"
#include "model/XebData.h"
#include "support/UiHooks.h"
#include "views/common/ViewKinds.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <cstdio>

namespace Xeb
{

namespace
{
}

bool CProgressView::OnCreate(wxDocument* doc, long)
{
    if (auto* main = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame))
        m_pCameFrom = main->GetActiveChild();
    CXebChildFrame* frame = MakeChildFrame(doc, this, FindViewKind(TplCalcView)->caption);
    if (!frame) return false;
    SetFrame(frame);
    frame->SetName("AnalysisProgress");

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(new wxStaticText(frame, wxID_ANY, "Checking data :"), 0, wxRIGHT, 8);
    m_pStatus = new wxStaticText(frame, IdCheckStatus, "");
    checks->Add(m_pStatus, 0);
    checks->AddStretchSpacer();
    m_pProceed = new wxButton(frame, IdProceed, "Proceed");
    m_pProceed->SetDefault();
    checks->Add(m_pProceed, 0);
    top->Add(checks, 0, wxALL | wxEXPAND, 8);

    // The column headings stand in the log itself, in its fixed-pitch font, so that the
    // rows line up under them.
    auto* header = new wxStaticText(frame, IdHeader, "Iteration log");
    top->Add(header, 0, wxLEFT | wxRIGHT, 8);
    m_pLog = new wxTextCtrl(frame, IdLog, "", wxDefaultPosition, wxSize(560, 260),
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_pLog->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    top->Add(m_pLog, 1, wxALL | wxEXPAND, 8);

    auto* inc = new wxBoxSizer(wxHORIZONTAL);
    inc->Add(new wxStaticText(frame, wxID_ANY, "Analysing for increment:"), 0, wxRIGHT, 8);
    m_pIncrement = new wxStaticText(frame, IdIncrement, "");
    inc->Add(m_pIncrement, 0);
    top->Add(inc, 0, wxALL, 8);
    frame->SetSizer(top);

    m_pProceed->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Proceed(); });
    frame->Bind(wxEVT_HELP,
                [](wxHelpEvent&) { ViewHost().ShowHelp(FindViewKind(TplCalcView)->helpContext); });
    // Edit Copy: the log's selection, or the whole log.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            const wxString selected = m_pLog->GetStringSelection();
            PutTextOnClipboard(selected.empty() ? m_pLog->GetValue() : selected);
        },
        wxID_COPY);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_pLog->IsEmpty()); }, wxID_COPY);
    frame->Show();
    CheckAnalysisData();
    return true;
}

bool CProgressView::OnClose(bool deleteWindow)
{
    // The run holds the thread; the view cannot go while it runs.
    if (Doc() && Doc()->AnalysisRunning()) return false;
    return CloseViewOfDocument(*this, deleteWindow);
}

wxWindow* CProgressView::ViewToComeBackTo() const
{
    const wxWindow* came = m_pCameFrom.get();
    wxWindow* other = nullptr;
    for (wxView* view : GetDocument()->GetViewsVector())
        if (view != this && view->GetFrame())
        {
            if (view->GetFrame() == came) return view->GetFrame();
            if (!other) other = view->GetFrame();
        }
    return other;
}

void CProgressView::CheckAnalysisData()
{
    Vexal::Engine::CheckReport report = Vexal::Engine::CheckAnalysisData(Doc()->Model());
    for (const auto& line : report.vLines)
        AppendProgressLine(line.sText);
    m_bDataError = !report.Ok();
    m_pStatus->SetLabel(report.Ok() ? "OK" : "");
}

bool CProgressView::ConfirmAnalysisSize()
{
    const std::vector<std::string> lines =
        Vexal::Engine::CheckAnalysisSize(Doc()->Model(), Vexal::Engine::MachineCapacity());
    if (lines.empty()) return true;
    std::string text;
    for (const std::string& line : lines)
    {
        AppendProgressLine(line);
        text += line + "\n";
    }
    // Nobody to ask in a batch or automation run: such an analysis is refused there.
    const int mode = Zarn::GetRunMode();
    if (mode == Zarn::RUNMODE_BATCH || mode == Zarn::RUNMODE_AUTOMATION) return false;
    return wxMessageBox(wxString::FromUTF8(text + "\nRun the analysis anyway?"), "Xeb",
                        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, GetFrame()) == wxYES;
}

void CProgressView::CheckAgain()
{
    if (!Doc() || Doc()->AnalysisRunning()) return;
    Doc()->Doc().m_bAnalysisFinished = false;
    m_sPendingLog.clear();
    m_pLog->Clear();
    m_pIncrement->SetLabel("");
    m_pProceed->SetLabel("Proceed");
    m_pProceed->Enable();
    CheckAnalysisData();
}

void CProgressView::AppendProgressLine(const std::string& text)
{
    std::string t = text;
    // The log takes plain line ends.
    for (size_t p; (p = t.find("\r\n")) != std::string::npos;)
        t.erase(p, 1);
    m_sPendingLog += wxString::FromUTF8(t) + "\n";
    // While a run goes on, lines wait for the next catch-up.
    if (!Doc() || !Doc()->AnalysisRunning()) FlushLog();
}

void CProgressView::FlushLog()
{
    if (m_sPendingLog.empty()) return;
    m_pLog->AppendText(m_sPendingLog);
    m_sPendingLog.clear();
    m_pLog->ShowPosition(m_pLog->GetLastPosition());
}

void CProgressView::KeepScreenCurrent(bool now)
{
    if (!now && m_sinceYield.Time() < kYieldPeriodMs) return;
    ++m_nYields;
    FlushLog();
    GetFrame()->Update();
    // Painting only: disabling every window for a safe yield would repaint the whole
    // main window twice each time, which costs more than most runs.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
    else
        wxSafeYield(nullptr, true);
    // The period counts work, not the time the screen took.
    m_sinceYield.Start();
}

void CProgressView::OnIncrementStart(int increment)
{
    m_pIncrement->SetLabel(wxString::Format("%d", increment));
    KeepScreenCurrent(false);
    if (m_onIncrement) m_onIncrement(increment);
}

void CProgressView::OnText(const std::string& line)
{
    AppendProgressLine(line);
    KeepScreenCurrent(false);
}

IterationLogUnits CProgressView::LogUnits() const
{
    // The analysed model's own units, as its report speaks them (not the program's
    // current set, which another model may have changed).
    return Doc() ? IterationLogUnitsOf(Doc()->Model().Units()) : IterationLogUnits();
}

void CProgressView::OnIterationLine(const double v[5])
{
    AppendProgressLine(IterationLogRow(v, LogUnits()));
    KeepScreenCurrent(false);
}

void CProgressView::OnTerminated(int)
{
    // Which increment ended and why is told when the run is over (the engine stores its
    // message after this call).
    AppendProgressLine("Calculation terminating");
    KeepScreenCurrent(true);
}

void CProgressView::Message(const std::string& text)
{
    AppendProgressLine(text);
    KeepScreenCurrent(true);
    wxGetApp().Message(text, wxICON_WARNING);
}

void CProgressView::Proceed()
{
    CXebWxDoc* wdoc = Doc();
    CXebDoc& doc = wdoc->Doc();
    if (doc.m_bAnalysisFinished)
    {
        // The second press: the button reads "OK" and closes the view. The analysed model
        // stays in front (the toolkit would show the neighbouring tab, which may be
        // another model's, and the next Save As would act on that one).
        doc.m_bAnalysisFinished = false;
        wxWeakRef<wxWindow> back = ViewToComeBackTo();
        GetFrame()->Close();
        if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(back.get())) child->Activate();
        return;
    }
    if (m_bDataError)
        wxGetApp().Message("Must correct errors before proceeding");
    else if (ConfirmAnalysisSize())
    {
        wxBusyCursor wait;
        m_pProceed->Disable();
        AppendProgressLine("");
        AppendProgressLine(IterationLogHeading(LogUnits()));
        wdoc->SetAnalysisRunning(true);
        m_sinceYield.Start();
        doc.WriteBackup();
        auto& model = doc.m_model;
        for (const auto& feature : AnalysisUsageEvents(model))
            wxGetApp().LogUsageEvent(feature);
        const bool pushover =
            model.m_General.GetAnalysisType() != Vexal::Data::AnalysisType::Standard;
        m_bMessageBox = !pushover;
        try
        {
            RunModelAnalysis(model, this, this);
        }
        catch (const std::exception& e)
        {
            // The model is back in stored units; the view stays closable.
            AppendProgressLine(std::string("Analysis failed: ") + e.what());
        }
        FlushLog();
        wdoc->SetAnalysisRunning(false);
        wdoc->Modify(true);
        if (!model.m_vResults.empty()) doc.m_reportSwitches[CXebDoc::kResultsSwitch] = 1;
        // The run's end names every increment that did not converge or ended with an
        // error; "Analysis Complete" stands alone only for a sound run.
        const RunOutcome outcome = OutcomeOfRun(model);
        AppendProgressLine("");
        std::string told;
        for (const auto& line : outcome.Lines())
        {
            AppendProgressLine(line);
            told += line + "\n";
        }
        for (const auto& line : Vexal::Engine::ExtremeResultWarnings(model))
            AppendProgressLine(line);
        KeepScreenCurrent(true);
        if (!outcome.Sound() && m_bMessageBox) wxGetApp().Message(told, wxICON_WARNING);
        // The backup lives in the program's private working folder: the status bar says
        // when it is written, the log keeps no private path.
        if (doc.WriteBackup()) doc.ShowStatusNote("Backup of the analysed model written.");
        doc.m_bAnalysisFinished = true;
        m_pProceed->SetLabel("OK");
        m_pProceed->Enable();
        m_bMessageBox = true;
    }
    doc.UpdateInputExplorerItem(Vexal::Data::ToStored(Vexal::Data::ExplorerItem::PushoverData));
    doc.RebuildOutputExplorer(Vexal::Data::ToStored(Vexal::Data::ExplorerItem::RebuildOutput));
    // Every open view of the results shows the new ones.
    wdoc->UpdateAllViewsHint(this, HintAll);
}

} // namespace Xeb

#pragma once
// The "Analysis progress" view: it checks the model when it opens; Proceed runs the
// analysis on the document's model with the log updating as it goes, then turns into
// "OK", which closes the view.

#include "app/core/RunOutcome.h"
#include "app/gui/DocView.h"
#include "engine/AnalysisProgress.h"
#include "engine/checks/Notifier.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <functional>

namespace Xeb
{

class CProgressView : public wxView,
                      public Vexal::Engine::IAnalysisProgress,
                      public Vexal::Engine::INotifier
{
public:
    enum ControlId
    {
        IdProceed = 1100,
        IdLog = 1099,
        IdCheckStatus = 1101,
        IdHeader = 1133,
        IdIncrement = 1018
    };

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override;

    // Analyse again while the view is open: the log starts afresh, the model is checked
    // as it stands now and Proceed runs it.
    void CheckAgain();
    // Proceed: runs the analysis; a second press closes the view.
    void Proceed();
    void AppendProgressLine(const std::string& text);

    // Progress of the engine.
    void OnIncrementStart(int increment) override;
    void OnText(const std::string& line) override;
    void OnIterationLine(const double values[5]) override;
    void OnTerminated(int code) override;
    void OnNodeDone(int /*node*/) override {}
    // A message of the pushover search: in the log and in a message box.
    void Message(const std::string& text) override;

    bool DataError() const { return m_bDataError; }
    wxTextCtrl* Log() const { return m_pLog; }
    wxButton* ProceedButton() const { return m_pProceed; }
    wxStaticText* CheckStatus() const { return m_pStatus; }
    wxStaticText* IncrementLabel() const { return m_pIncrement; }
    // Called at the start of each increment (tests).
    std::function<void(int)> m_onIncrement;
    // During a run the screen catches up after at least this much work (ms).
    static constexpr long kYieldPeriodMs = 100;
    int m_nYields = 0;

private:
    IterationLogUnits LogUnits() const;
    CXebWxDoc* Doc() const { return static_cast<CXebWxDoc*>(GetDocument()); }
    void CheckAnalysisData();
    // When the analysis needs more memory or work than the machine allows, says so and
    // asks whether to run it all the same.
    bool ConfirmAnalysisSize();
    // Lets the screen catch up while the run holds the user-interface thread: the log
    // lines gathered since the last time go in, and only painting and layout events are
    // processed (input waits for the end of the run), so no command can re-enter. Unless
    // now, only after kYieldPeriodMs of work since the screen last caught up.
    void KeepScreenCurrent(bool now);
    void FlushLog();

    // The view to come back to when OK closes this one: the analysed model's view that was
    // in front when the analysis was asked for, else another of its views.
    wxWindow* ViewToComeBackTo() const;

    wxWeakRef<wxWindow> m_pCameFrom; // the child frame in front as the view opened
    wxButton* m_pProceed = nullptr;
    wxTextCtrl* m_pLog = nullptr;
    wxStaticText* m_pStatus = nullptr;
    wxStaticText* m_pIncrement = nullptr;
    bool m_bDataError = false;
    bool m_bMessageBox = true;
    wxStopWatch m_sinceYield;
    // While a run goes on, log lines wait here for the next catch-up.
    wxString m_sPendingLog;
};

} // namespace Xeb

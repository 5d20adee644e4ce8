// The main frame's pushover chart and partial-factor commands.

#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "views/common/HelpContexts.h"
#include "views/input/forms/PartialFactorSets.h"
#include "views/input/forms/wx/PartialFactorDialog.h"
#include "views/output/charts/PushoverChart.h"
#include "views/output/charts/wx/PushoverChartView.h"

namespace Xeb
{

namespace
{
} // namespace

// ChartForOutputItem gives the chart's template number and caption; that template opens a view on
// the active document. The result is null when the item has no chart, no document is active, there
// are no pushover results, the template is missing or OpenView yields nothing.
wxView* CMainFrame::OpenPushoverChart(int item)
{
    CXebWxDoc* doc = GetActiveDoc();
    const auto chart = Charts::ChartForOutputItem(item);
    // A chart without pushover results would close at its first update.
    if (!doc || !chart || doc->Model().m_vPushoverResults.empty()) return nullptr;
    CXebDocTemplate* t = wxGetApp().Template(chart->templateNo);
    wxView* v = t ? t->OpenView(doc) : nullptr;
    // Only a pushover chart view takes the item's caption; any other view comes back as opened.
    if (auto* cv = dynamic_cast<CViewPushoverChart*>(v)) cv->SetCaption(chart->caption);
    return v;
}

void CMainFrame::OnDataPartialFactors()
{
    CXebWxDoc* doc = GetActiveDoc();
    // Nothing opens while this document's analysis runs.
    if (!doc || doc->AnalysisRunning()) return;
    CXebDoc& d = doc->Doc();
    if (const auto refusal = Forms::PartialFactorsRefusal(d))
    {
        d.Message(*refusal, MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    auto& app = wxGetApp();
    // The dialog edits the program-wide library of sets and starts on the index of the set the
    // model uses now.
    Forms::CPartialFactorDialog dlg(this, doc->GetUserReadableName().utf8_string(),
                                    app.m_partialFactors.m_sets, Forms::ModelPartialFactorIndex(d));
    dlg.Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(HelpPartialFactors); });
    const int answer = dlg.ShowModal();
    // Sets added or modified stay in the library, whatever the answer.
    app.SyncDocumentContext();
    // Only OK changes the model; a cancelled dialog still keeps its library edits.
    if (answer != wxID_OK) return;
    // The dialog may have no set to apply, and then the model stays as it is.
    if (const auto set = dlg.Sets().SetToApply())
        Forms::ApplyPartialFactorSet(d, *set, dlg.Sets().SelectedIndex());
}

void CMainFrame::BindChartAndFactorCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDataPartialFactors(); }, Cmd::DataPartialFactors);
}

} // namespace Xeb

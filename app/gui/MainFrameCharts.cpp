// The main frame's pushover chart and partial-factor commands.

#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "views/output/charts/PushoverChart.h"
#include "views/output/charts/wx/PushoverChartView.h"

namespace Xeb
{

wxView* CMainFrame::OpenPushoverChart(int item)
{
    CXebWxDoc* doc = GetActiveDoc();
    const auto chart = Charts::ChartForOutputItem(item);
    if (!doc || !chart) return nullptr;
    CXebDocTemplate* t = wxGetApp().Template(chart->templateNo);
    wxView* v = t ? t->OpenView(doc) : nullptr;
    if (auto* cv = dynamic_cast<CViewPushoverChart*>(v)) cv->SetCaption(chart->caption);
    return v;
}

void CMainFrame::OnDataPartialFactors() {}

void CMainFrame::BindChartAndFactorCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDataPartialFactors(); }, Cmd::DataPartialFactors);
}

} // namespace Xeb

#pragma once
// The pushover chart views: a chart of the document's pushover results on a picture
// view's canvas (the plot base's zoom, font, ruler, grid and colours; printing, print
// preview, picture export and copy), with the chart quantity commands. A chart closes
// itself (after the update that found them gone, never inside it) when the document
// holds no pushover result.

#include "views/output/charts/ChartRenderer.h"
#include "views/output/charts/PushoverChart.h"
#include "views/output/graphics/wx/PictureView.h"

namespace Xeb
{

// Command ids of the chart quantity (the number a command has elsewhere, as a menu id).
namespace ChartCmd
{
using PlotCmd::Id;
enum : int
{
    MaxMoment = Id(Charts::ChartCommand::MaxMoment),
    NodeDisplacement = Id(Charts::ChartCommand::NodeDisplacement),
    NodeRotation = Id(Charts::ChartCommand::NodeRotation),
    NodeLoad = Id(Charts::ChartCommand::NodeLoad),
};
constexpr int Number(int id)
{
    return id + 20000;
}
} // namespace ChartCmd

class CViewPushoverChart : public CPictureView
{
public:
    explicit CViewPushoverChart(Charts::ChartKind kind);
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    // The caption of the frame ("<document> : <caption>"), as the item that opened it says.
    void SetCaption(const wxString& caption);
    // Builds the chart again from the document; true.
    bool RefreshChart();
    void UpdateChart(bool reset);

    const Charts::PushoverChart& Chart() const { return m_chart; }
    // A close is on its way (the results are gone).
    bool ClosePending() const { return m_bClosePending; }

private:
    void Render(wxDC& dc, wxSize size, double k, Plot::PlotFrame& frame) override;
    bool SaveMetafile(const std::string& path, wxSize page, std::string& error) override;
    void AddContextItems(wxMenu& menu) override;
    void ScheduleClose();
    void OnQuantity(wxCommandEvent& e);
    void OnQuantityUI(wxUpdateUIEvent& e);
    void OnPrint(wxCommandEvent& e);

    Charts::PushoverChart m_chart;
    bool m_bClosePending = false;
    wxDECLARE_EVENT_TABLE();
};

// The four charts, one per document template.
class CViewPushoverForceVsDisp : public CViewPushoverChart
{
public:
    CViewPushoverForceVsDisp() : CViewPushoverChart(Charts::ChartKind::ForceVsDisp) {}
};
class CViewPushoverMaxMomVsDispForce : public CViewPushoverChart
{
public:
    CViewPushoverMaxMomVsDispForce() : CViewPushoverChart(Charts::ChartKind::MaxMomVsDispForce) {}
};
class CViewPushoverRotVsDispForce : public CViewPushoverChart
{
public:
    CViewPushoverRotVsDispForce() : CViewPushoverChart(Charts::ChartKind::RotVsDispForce) {}
};
class CViewPushoverDispForceVsMaxMoment : public CViewPushoverChart
{
public:
    CViewPushoverDispForceVsMaxMoment()
        : CViewPushoverChart(Charts::ChartKind::DispForceVsMaxMoment)
    {
    }
};

// A new chart view of a kind (the templates' factory).
wxView* NewPushoverChartView(Charts::ChartKind kind);

} // namespace Xeb

#pragma once
// The pushover chart views: a chart of the document's pushover results on a canvas,
// with the chart quantity commands, printing and print preview, picture export (WMF,
// SVG, PNG) and copy as a bitmap. A chart closes itself (after the update that found
// them gone, never inside it) when the document holds no pushover result.

#include "views/common/wx/ViewDocument.h"
#include "views/output/charts/ChartRenderer.h"
#include "views/output/charts/PushoverChart.h"
#include "views/output/graphics/wx/GraphicsView.h"

#include <wx/docview.h>

#include <string>

class wxPrintout;

namespace Xeb
{

// Command ids of the chart quantity (the number a command has elsewhere, as a menu id).
namespace ChartCmd
{
using PlotCmd::Id;
enum : int
{
    MaxMoment = Id(32906),
    NodeDisplacement = Id(32907),
    NodeRotation = Id(32908),
    NodeLoad = Id(32910),
};
constexpr int Number(int id)
{
    return id + 20000;
}
} // namespace ChartCmd

class CViewPushoverChart : public wxView
{
public:
    explicit CViewPushoverChart(Charts::ChartKind kind) : m_chart(kind) {}
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    wxPrintout* OnCreatePrintout() override;
    void OnChangeFilename() override;

    // The caption of the frame ("<document> : <caption>"), as the item that opened it says.
    void SetCaption(const wxString& caption);
    const wxString& Caption() const { return m_sCaption; }
    // Builds the chart again from the document; true.
    bool RefreshChart();
    void UpdateChart(bool reset);
    // The chart on a device of the given size, k device units per logical unit.
    void DrawOn(wxDC& dc, wxSize size, double k);
    // Writes the picture by the path's extension (.svg, .png, else a placeable
    // metafile). False with the reason when the file could not be written.
    bool SavePicture(const std::string& path, std::string& error);

    const Charts::PushoverChart& Chart() const { return m_chart; }
    wxWindow* Canvas() const { return m_pCanvas; }
    // A close is on its way (the results are gone).
    bool ClosePending() const { return m_bClosePending; }

private:
    CViewDocument* ViewDoc();
    void Redraw();
    void ScheduleClose();
    void OnQuantity(wxCommandEvent& e);
    void OnQuantityUI(wxUpdateUIEvent& e);
    void OnPrint(wxCommandEvent& e);
    void OnSave(wxCommandEvent&);
    void OnCopy(wxCommandEvent&);
    void OnPreview(wxCommandEvent&);
    void OnEnableUI(wxUpdateUIEvent& e) { e.Enable(true); }
    void OnContextMenu(wxContextMenuEvent& e);

    Charts::PushoverChart m_chart;
    wxString m_sCaption;
    wxWindow* m_pCanvas = nullptr;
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

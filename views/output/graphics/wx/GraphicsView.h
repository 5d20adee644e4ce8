#pragma once
// The "Graphical Output" view: the results plot of its own document on a canvas, with
// the display switches, Previous/Next increment, the "Maximum plot values" dialog,
// printing and print preview, picture export (WMF, SVG, PNG) and copy as a bitmap.

#include "views/common/wx/ViewDocument.h"
#include "views/output/graphics/PlotFrame.h"
#include "views/output/graphics/ResultsPlot.h"
#include "views/output/graphics/wx/PlotBase.h"

#include <wx/dialog.h>
#include <wx/docview.h>

#include <array>
#include <memory>
#include <string>

class wxPrintout;
class wxTextCtrl;

namespace Xeb
{

class CGraphicsView : public wxView
{
public:
    CGraphicsView() = default;
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    wxPrintout* OnCreatePrintout() override;
    // Keeps the caption "<document> : Graphical Output" when the file name changes.
    void OnChangeFilename() override;

    // The plot on a device of the given size, k device units per logical unit, as the
    // screen shows it (zoom, font, ruler, grid and colours), laid out afresh for that
    // device; the screen's own layout stays as it is.
    void DrawOn(wxDC& dc, wxSize size, double k);
    // Writes the picture by the path's extension (.svg, .png, else a placeable
    // metafile) as the screen shows it, in the shape of the plot's window (exportPage:
    // on the fixed export page). False with the reason when the file could not be
    // written.
    bool SavePicture(const std::string& path, std::string& error, bool exportPage = false);
    // The page of a picture: the plot's window in logical units.
    wxSize PicturePage() const;

    Plot::ResultsPlot& Plot() { return m_plot; }
    const Plot::PlotFrame& Frame() const { return m_frame; }
    Plot::PlotFrame& Frame() { return m_frame; }
    wxWindow* Canvas() const { return m_pCanvas; }
    // Runs a switch as the user's command does (with the four-titles warning).
    void Toggle(Plot::Switch s);

private:
    CViewDocument* ViewDoc();
    void Redraw();
    void OnToggle(wxCommandEvent& e);
    void OnToggleUI(wxUpdateUIEvent& e);
    void OnPrevious(wxCommandEvent&);
    void OnNext(wxCommandEvent&);
    void OnStepUI(wxUpdateUIEvent& e);
    void OnScales(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnCopy(wxCommandEvent&);
    void OnPreview(wxCommandEvent&);
    void OnEnableUI(wxUpdateUIEvent& e) { e.Enable(true); }
    void ExportOnShow();
    void Paint(wxDC& dc, wxSize size, double k);
    void Render(wxDC& dc, wxSize size, double k, Plot::PlotFrame& frame);
    // The choices of this document's plot, or else the last kept, taken back; and the
    // choices kept after each change.
    void RestoreChoices();
    void RememberChoices();

    Plot::ResultsPlot m_plot;
    Plot::PlotFrame m_frame;
    Plot::CPlotCanvas* m_pCanvas = nullptr;
    std::unique_ptr<Plot::CPlotBase> m_pBase;
    wxDECLARE_EVENT_TABLE();
};

// The "Maximum plot values" dialog: the five maxima as held, in stored units, in the
// order pressure, displacement, bending, shear, rotation.
class CPlotMaximaDialog : public wxDialog
{
public:
    // The maxima and the field labels in the user's units (ResultsPlot::ShownMaxima and
    // ScaleFieldLabel).
    CPlotMaximaDialog(wxWindow* parent, const std::array<double, Plot::QCount>& shown,
                      const std::array<std::string, Plot::QCount>& labels);
    wxTextCtrl* Edit(int quantity) const { return m_edits[static_cast<size_t>(quantity)]; }
    // Reads the five texts; false (with the message "Please enter a number." and the
    // offending text selected) when one is not a number.
    bool Accept();
    const std::array<double, Plot::QCount>& Values() const { return m_values; }

private:
    std::array<wxTextCtrl*, Plot::QCount> m_edits{};
    std::array<double, Plot::QCount> m_values{};
};

// Shows the dialog over a plot's maxima in the user's units; true, with the plot's
// maxima set from the values, on OK.
bool EditPlotMaxima(wxWindow* parent, Plot::ResultsPlot& plot, const Vexal::Data::CUnit& units);

} // namespace Xeb

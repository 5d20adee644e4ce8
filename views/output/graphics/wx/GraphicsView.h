#pragma once
// The "Graphical Output" view: the results plot of its own document on a canvas, with
// the display switches, Previous/Next increment, the "Maximum plot values" dialog,
// printing and print preview, picture export (WMF, SVG, PNG) and copy as a bitmap.

#include "views/output/graphics/PlotFrame.h"
#include "views/output/graphics/ResultsPlot.h"
#include "views/output/graphics/wx/PictureView.h"

#include <wx/dialog.h>

#include <array>
#include <string>

class wxPrintout;
class wxTextCtrl;

namespace Xeb
{

class CGraphicsView : public CPictureView
{
public:
    CGraphicsView();
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;

    void DrawOn(wxDC& dc, wxSize size, double k) override;

    Plot::ResultsPlot& Plot() { return m_plot; }
    const Plot::PlotFrame& Frame() const { return m_frame; }
    // Runs a switch as the user's command does (with the four-titles warning).
    void Toggle(Plot::Switch s);

private:
    bool SaveMetafile(const std::string& path, std::string& error) override;
    void OnToggle(wxCommandEvent& e);
    void OnToggleUI(wxUpdateUIEvent& e);
    void OnPrevious(wxCommandEvent&);
    void OnNext(wxCommandEvent&);
    void OnStepUI(wxUpdateUIEvent& e);
    void OnScales(wxCommandEvent&);
    void OnGrid(wxCommandEvent&);
    void OnGridUI(wxUpdateUIEvent& e);
    void ExportOnShow();

    Plot::ResultsPlot m_plot;
    Plot::PlotFrame m_frame;
    wxDECLARE_EVENT_TABLE();
};

// The "Maximum plot values" dialog: the five maxima as held, in stored units, in the
// order pressure, displacement, bending, shear, rotation.
class CPlotMaximaDialog : public wxDialog
{
public:
    CPlotMaximaDialog(wxWindow* parent, const std::array<float, Plot::QCount>& maxima);
    wxTextCtrl* Edit(int quantity) const { return m_edits[static_cast<size_t>(quantity)]; }
    // Reads the five texts; false (with the message "Please enter a number." and the
    // offending text selected) when one is not a number.
    bool Accept();
    const std::array<float, Plot::QCount>& Values() const { return m_values; }

private:
    std::array<wxTextCtrl*, Plot::QCount> m_edits{};
    std::array<float, Plot::QCount> m_values{};
};

// Shows the dialog; true, with the new values, on OK.
bool EditPlotMaxima(wxWindow* parent, std::array<float, Plot::QCount>& maxima);

} // namespace Xeb

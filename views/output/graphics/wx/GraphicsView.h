#pragma once
// The "Graphical Output" view: the results plot of its own document on a picture view's
// canvas, with the display switches, Previous/Next increment and the "Maximum plot
// values" dialog.

#include "views/common/wx/ViewDocument.h"
#include "views/output/graphics/PlotFrame.h"
#include "views/output/graphics/ResultsPlot.h"
#include "views/output/graphics/wx/PictureView.h"

#include <wx/dialog.h>
#include <wx/docview.h>

#include <array>
#include <memory>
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

    Plot::ResultsPlot& Plot() { return m_plot; }
    // Runs a switch as the user's command does (with the four-titles warning).
    void Toggle(Plot::Switch s);

private:
    void Render(wxDC& dc, wxSize size, double k, Plot::PlotFrame& frame) override;
    double ScaleToDraw(wxSize size, double k, Plot::PlotFrame& frame) override;
    bool SaveMetafile(const std::string& path, wxSize page, std::string& error) override;
    void FrameChanged() override { RememberChoices(); }
    void OnToggle(wxCommandEvent& e);
    void OnToggleUI(wxUpdateUIEvent& e);
    void OnPrevious(wxCommandEvent&);
    void OnNext(wxCommandEvent&);
    void OnStepUI(wxUpdateUIEvent& e);
    void OnScales(wxCommandEvent&);
    void ExportOnShow();
    // The choices of this document's plot, or else the last kept, taken back; and the
    // choices kept after each change.
    void RestoreChoices();
    void RememberChoices();

    Plot::ResultsPlot m_plot;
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
    // Reads the five texts; false (with a message naming the field with its unit, and the
    // offending text selected) when one is not a number.
    bool Accept();
    const std::array<double, Plot::QCount>& Values() const { return m_values; }

private:
    std::array<wxTextCtrl*, Plot::QCount> m_edits{};
    std::array<double, Plot::QCount> m_values{};
    std::array<std::string, Plot::QCount> m_labels;
};

// Shows the dialog over a plot's maxima in the user's units; true, with the plot's
// maxima set from the values, on OK.
bool EditPlotMaxima(wxWindow* parent, Plot::ResultsPlot& plot, const Vexal::Data::CUnit& units);

} // namespace Xeb

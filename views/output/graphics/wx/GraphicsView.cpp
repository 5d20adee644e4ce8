#include "views/output/graphics/wx/GraphicsView.h"

#include "platform/core/NumberText.h"
#include "views/common/Refusal.h"
#include "views/common/ViewKinds.h"
#include "views/output/graphics/PlotExport.h"
#include "views/output/graphics/PlotText.h"
#include "views/output/graphics/wx/PictureFiles.h"
#include "views/output/graphics/wx/WxPlotDC.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cmath>

namespace Xeb
{

using namespace Plot;

namespace
{
constexpr const char* kViewName = "Graphical Output";
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CGraphicsView, CPictureView)
    EVT_MENU(PlotCmd::Displacements, CGraphicsView::OnToggle)
    EVT_MENU(PlotCmd::Pressure, CGraphicsView::OnToggle)
    EVT_MENU(PlotCmd::Bending, CGraphicsView::OnToggle)
    EVT_MENU(PlotCmd::Shear, CGraphicsView::OnToggle)
    EVT_MENU(PlotCmd::Envelope, CGraphicsView::OnToggle)
    EVT_MENU(PlotCmd::Rotations, CGraphicsView::OnToggle)
    EVT_UPDATE_UI(PlotCmd::Displacements, CGraphicsView::OnToggleUI)
    EVT_UPDATE_UI(PlotCmd::Pressure, CGraphicsView::OnToggleUI)
    EVT_UPDATE_UI(PlotCmd::Bending, CGraphicsView::OnToggleUI)
    EVT_UPDATE_UI(PlotCmd::Shear, CGraphicsView::OnToggleUI)
    EVT_UPDATE_UI(PlotCmd::Envelope, CGraphicsView::OnToggleUI)
    EVT_UPDATE_UI(PlotCmd::Rotations, CGraphicsView::OnToggleUI)
    EVT_MENU(PlotCmd::Previous, CGraphicsView::OnPrevious)
    EVT_MENU(PlotCmd::Next, CGraphicsView::OnNext)
    EVT_UPDATE_UI(PlotCmd::Previous, CGraphicsView::OnStepUI)
    EVT_UPDATE_UI(PlotCmd::Next, CGraphicsView::OnStepUI)
    EVT_MENU(PlotCmd::Scales, CGraphicsView::OnScales)
    EVT_MENU(PlotCmd::SetScale, CGraphicsView::OnScales)
    EVT_UPDATE_UI(PlotCmd::Scales, CGraphicsView::OnEnableUI)
    EVT_UPDATE_UI(PlotCmd::SetScale, CGraphicsView::OnEnableUI)
wxEND_EVENT_TABLE()
    // clang-format on

    CGraphicsView::CGraphicsView()
    : CPictureView({kExportPageWidth, kExportPageHeight, "GraphicalOutput", "GraphicalOutputCanvas",
                    "GraphicalOutputPreview", wxSize(800, 900),
                    FindViewKind(TplGraphics)->helpContext})
{
}

bool CGraphicsView::OnCreate(wxDocument* doc, long)
{
    if (!CreatePictureFrame(doc, kViewName)) return false;
    if (CViewDocument* vd = ViewDoc(); vd && !vd->Doc().m_bExportOnShow) RestoreChoices();
    GetFrame()->Show();
    ExportOnShow();
    return true;
}

void CGraphicsView::ExportOnShow()
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    CXebDoc& d = vd->Doc();
    if (!d.m_bExportOnShow) return;
    d.m_bExportOnShow = false;
    // A request left behind by a text export names that text file: never overwrite it.
    if (!IsPicturePath(d.m_sExportPath)) return;
    const auto& sw = d.m_reportSwitches;
    m_plot.SetShown(sw[1] != 0, sw[7] != 0, sw[13] != 0, sw[10] != 0, sw[8] != 0);
    std::string error;
    if (!SavePicture(d.m_sExportPath, error, true)) d.Message("The plot was not saved: " + error);
}

void CGraphicsView::Render(wxDC& dc, wxSize size, double k, PlotFrame& frame)
{
    CViewDocument* vd = ViewDoc();
    if (!vd || k <= 0.0) return;
    const auto& model = vd->Model();
    const auto& units = vd->Model().Units();
    m_plot.SetExtents(model, units, frame);
    frame.Layout(static_cast<int>(size.x / k), static_cast<int>(size.y / k));
    WxPlotDC pdc(dc, frame.page, k);
    m_plot.DrawPlot(pdc, model, units, frame);
}

double CGraphicsView::ScaleToDraw(wxSize size, double k, PlotFrame& frame)
{
    // On a narrow window the margins leave the plot too small for its legend: the whole
    // page is then drawn smaller. The window alone: Render computes the envelopes.
    CViewDocument* vd = ViewDoc();
    if (!vd || k <= 0.0) return k;
    Plot::ResultsPlot::SetWindow(vd->Model(), vd->Model().Units(), frame);
    return m_plot.ScaleToShow(vd->Model(), frame, size.x, size.y, k);
}

void CGraphicsView::RestoreChoices()
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    const auto kept = vd->m_viewChoices.find(kViewName);
    m_plot.ApplyChoices(kept != vd->m_viewChoices.end() ? kept->second
                                                        : ViewHost().SavedViewChoices(kViewName),
                        vd->Model(), m_frame);
}

void CGraphicsView::RememberChoices()
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    const std::string choices = m_plot.ChoicesText(m_frame);
    vd->m_viewChoices[kViewName] = choices;
    ViewHost().KeepViewChoices(kViewName, choices);
}

void CGraphicsView::OnUpdate(wxView*, wxObject*)
{
    Redraw();
}

void CGraphicsView::Toggle(Switch s)
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    if (m_plot.Toggle(s, vd->Model())) vd->Doc().Message(kFourTitlesWarning);
    RememberChoices();
    Redraw();
}

namespace
{
// The switch of a toggle command.
Switch SwitchOf(int id)
{
    static const std::pair<int, Switch> table[] = {{PlotCmd::Displacements, Switch::Displacements},
                                                   {PlotCmd::Pressure, Switch::Pressure},
                                                   {PlotCmd::Bending, Switch::Bending},
                                                   {PlotCmd::Shear, Switch::Shear},
                                                   {PlotCmd::Envelope, Switch::Envelope},
                                                   {PlotCmd::Rotations, Switch::Rotations}};
    for (const auto& [command, s] : table)
        if (command == id) return s;
    return Switch::Pressure;
}
} // namespace

void CGraphicsView::OnToggle(wxCommandEvent& e)
{
    Toggle(SwitchOf(e.GetId()));
}

void CGraphicsView::OnToggleUI(wxUpdateUIEvent& e)
{
    e.Enable(true);
    e.Check(m_plot.IsOn(SwitchOf(e.GetId())));
}

void CGraphicsView::OnPrevious(wxCommandEvent&)
{
    if (!m_plot.CanPrevious()) return;
    m_plot.Previous();
    Redraw();
}

void CGraphicsView::OnNext(wxCommandEvent&)
{
    CViewDocument* vd = ViewDoc();
    if (!vd || !m_plot.CanNext(vd->Model())) return;
    m_plot.Next();
    Redraw();
}

void CGraphicsView::OnStepUI(wxUpdateUIEvent& e)
{
    CViewDocument* vd = ViewDoc();
    if (e.GetId() == PlotCmd::Previous)
        e.Enable(m_plot.CanPrevious());
    else
        e.Enable(vd && m_plot.CanNext(vd->Model()));
}

void CGraphicsView::OnScales(wxCommandEvent&)
{
    CViewDocument* vd = ViewDoc();
    if (!vd || !EditPlotMaxima(GetFrame(), m_plot, vd->Model().Units())) return;
    Redraw();
}

bool CGraphicsView::SaveMetafile(const std::string& path, wxSize page, std::string& error)
{
    CViewDocument* vd = ViewDoc();
    if (!vd)
    {
        error = "no document";
        return false;
    }
    return SaveResultsMetafile(m_plot, vd->Model(), vd->Model().Units(), path, error, m_frame,
                               page.x, page.y);
}

// ---- "Maximum plot values" -------------------------------------------------------------------

CPlotMaximaDialog::CPlotMaximaDialog(wxWindow* parent, const std::array<double, QCount>& shown,
                                     const std::array<std::string, QCount>& labels)
    : wxDialog(parent, wxID_ANY, "Maximum plot values"), m_values(shown), m_labels(labels)
{
    SetName("MaximumPlotValues");
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Maximum values for each parameter: ");
    auto* grid = new wxFlexGridSizer(2, 6, 10);
    grid->AddGrowableCol(1);
    for (int q = 0; q < QCount; ++q)
    {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY,
                                   wxString::FromUTF8(labels[static_cast<size_t>(q)])),
                  0, wxALIGN_CENTER_VERTICAL);
        auto*& edit = m_edits[static_cast<size_t>(q)];
        edit = new wxTextCtrl(
            box->GetStaticBox(), wxID_ANY,
            // The maxima are held in single precision: six figures
            // of the converted value, not the float's conversion noise.
            wxString::FromUTF8(Vexal::FileIO::FormatSignificant(shown[static_cast<size_t>(q)], 6)),
            wxDefaultPosition, wxSize(160, -1));
        grid->Add(edit, 1, wxEXPAND);
    }
    box->Add(grid, 1, wxALL | wxEXPAND, 8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxALL | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& e)
        {
            if (Accept()) e.Skip();
        },
        wxID_OK);
    // The first value has the keyboard, selected to be typed over.
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& e)
         {
             e.Skip();
             m_edits[0]->SetFocus();
             m_edits[0]->SelectAll();
         });
}

bool CPlotMaximaDialog::Accept()
{
    std::array<double, QCount> values{};
    for (int q = 0; q < QCount; ++q)
    {
        wxTextCtrl* t = m_edits[static_cast<size_t>(q)];
        std::string text = t->GetValue().utf8_string();
        text.erase(0, text.find_first_not_of(" \t"));
        text.erase(text.find_last_not_of(" \t") + 1);
        const auto v = Vexal::FileIO::ParseDouble(text);
        if (!v || !std::isfinite(*v))
        {
            // The field named as its label shows it, with its unit, as the tables do.
            wxMessageBox(wxString::FromUTF8(
                             RefusalText(m_labels[static_cast<size_t>(q)], "", kEnterANumber)),
                         "Maximum plot values", wxOK | wxICON_EXCLAMATION, this);
            t->SetFocus();
            t->SelectAll();
            return false;
        }
        values[static_cast<size_t>(q)] = *v;
    }
    m_values = values;
    return true;
}

bool EditPlotMaxima(wxWindow* parent, Plot::ResultsPlot& plot, const Vexal::Data::CUnit& units)
{
    std::array<std::string, QCount> labels;
    for (int q = 0; q < QCount; ++q)
        labels[static_cast<size_t>(q)] =
            Plot::ResultsPlot::ScaleFieldLabel(static_cast<Plot::Quantity>(q), units);
    CPlotMaximaDialog dlg(parent, plot.ShownMaxima(units), labels);
    if (dlg.ShowModal() != wxID_OK) return false;
    plot.SetShownMaxima(dlg.Values(), units);
    return true;
}

} // namespace Xeb

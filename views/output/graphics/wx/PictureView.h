#pragma once
// What the picture views (the results plot, the pushover charts and the model sketches)
// share: a canvas in a child frame captioned "<document> : <caption>" with the plot base's
// commands (zoom by the mouse, Unzoom, font bigger and smaller, ruler, grid, Edit Colours)
// over one plot frame, drawing on a device as the screen shows it, the printout of one
// page, and the Save Picture, Copy and Print Preview commands.

#include "views/common/wx/ViewDocument.h"
#include "views/output/graphics/PlotFrame.h"
#include "views/output/graphics/wx/PlotBase.h" // PlotCmd

#include <wx/docview.h>

#include <memory>
#include <string>

class wxMenu;
class wxPrintout;

namespace Xeb
{

class CPictureView : public wxView, public IKeyboardView
{
public:
    // How a picture view lays out its printed page and names its windows.
    struct Layout
    {
        int pageWidth = 0; // the printed page and the fixed export page, logical units
        int pageHeight = 0;
        const char* frameName = "";   // the child frame's window name
        const char* canvasName = "";  // the canvas's window name
        const char* previewName = ""; // the print preview frame's window name
        wxSize previewSize;
        HelpContext helpContext = HelpNone; // F1 in the view (none: the view binds its own)
        // A saved SVG or PNG picture is cut to its drawing (a drawing of a fixed shape
        // that fills only part of the window).
        bool cropPicture = false;
    };

    explicit CPictureView(const Layout& layout);
    ~CPictureView() override;

    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;
    wxPrintout* OnCreatePrintout() override;
    // Keeps the caption "<document> : <caption>" when the file name changes.
    void OnChangeFilename() override;
    // Brought to the front, the view takes the keyboard (its keyboard window).
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    // The canvas: the picture's keys (zoom, increments) act on it.
    wxWindow* KeyboardWindow() const override;

    // The picture on a device of the given size, k device units per logical unit, as the
    // screen shows it (zoom, font, ruler, grid and colours), laid out afresh for that
    // device; the screen's own layout stays as it is.
    void DrawOn(wxDC& dc, wxSize size, double k);
    // Writes the picture by the path's extension (.svg, .png, else a placeable
    // metafile) as the screen shows it, in the shape of the view's window (exportPage:
    // on the fixed export page), an SVG or PNG picture cut to its drawing where the
    // layout says so. False with the reason when the file could not be written.
    bool SavePicture(const std::string& path, std::string& error, bool exportPage = false);
    // The page of a picture: the view's window in logical units (the export page while
    // the window is too small to be one).
    wxSize PicturePage() const;

    const wxString& Caption() const { return m_sCaption; }
    wxWindow* Canvas() const;
    const Plot::PlotFrame& Frame() const { return m_frame; }
    Plot::PlotFrame& Frame() { return m_frame; }
    // The frame of the last drawing made with DrawOn (a copy, a picture, a print).
    const Plot::PlotFrame& LastDrawnFrame() const { return m_lastDrawn; }

protected:
    // Makes the child frame captioned `caption` with the canvas filling it; false when
    // the frame could not be made. The caller shows the frame.
    bool CreatePictureFrame(wxDocument* doc, const wxString& caption);
    // Makes the canvas in `parent` (a frame of the view's own making, captioned
    // `caption`), with the plot base's commands and the picture's right-click menu.
    Plot::CPlotCanvas& CreatePictureCanvas(wxWindow* parent, const wxString& caption,
                                           wxSize size = wxDefaultSize);
    Plot::CPlotBase& PlotBase() { return *m_pBase; }
    // Draws the picture on a device of the given size with a frame (the screen's own, or
    // a copy of it for a print or a picture), laying the frame out for that device.
    virtual void Render(wxDC& dc, wxSize size, double k, Plot::PlotFrame& frame) = 0;
    // The scale to draw at on a device of the given size, at most the device's own k:
    // less where the picture laid out at k would not hold what it must show.
    virtual double ScaleToDraw(wxSize, double k, Plot::PlotFrame&) { return k; }
    // Writes the picture on a page (logical units) as a placeable metafile.
    virtual bool SaveMetafile(const std::string& path, wxSize page, std::string& error) = 0;
    // After a command of the plot base changed the frame (zoom, font, ruler, grid).
    virtual void FrameChanged() {}
    // The view's own items at the top of the canvas's right-click menu (none here).
    virtual void AddContextItems(wxMenu&) {}
    CViewDocument* ViewDoc();
    void Redraw();
    void OnEnableUI(wxUpdateUIEvent& e) { e.Enable(true); }

    wxString m_sCaption;
    Plot::PlotFrame m_frame;

private:
    void Paint(wxDC& dc, wxSize size, double k);
    void OnSave(wxCommandEvent&);
    void OnCopy(wxCommandEvent&);
    void OnPreview(wxCommandEvent&);

    Layout m_layout;
    Plot::PlotFrame m_lastDrawn;
    Plot::CPlotCanvas* m_pCanvas = nullptr;
    std::unique_ptr<Plot::CPlotBase> m_pBase;
    wxDECLARE_EVENT_TABLE();
};

} // namespace Xeb

#pragma once
// What the picture views (the results plot and the pushover charts) share: a canvas in a
// child frame captioned "<document> : <caption>", drawing on a device, the printout of
// one page, and the Save Picture, Copy and Print Preview commands.

#include "views/common/wx/ViewDocument.h"
#include "views/output/graphics/wx/PlotBase.h" // PlotCmd

#include <wx/docview.h>

#include <string>

class wxPrintout;

namespace Xeb
{

class CPictureView : public wxView
{
public:
    // How a picture view lays out its page and names its windows.
    struct Layout
    {
        int pageWidth = 0; // the printed and exported page, logical units
        int pageHeight = 0;
        const char* frameName = "";   // the child frame's window name
        const char* canvasName = "";  // the canvas's window name
        const char* previewName = ""; // the print preview frame's window name
        wxSize previewSize;
        int helpContext = 0; // F1 on the canvas
    };

    explicit CPictureView(const Layout& layout) : m_layout(layout) {}

    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;
    wxPrintout* OnCreatePrintout() override;
    // Keeps the caption "<document> : <caption>" when the file name changes.
    void OnChangeFilename() override;

    // The picture on a device of the given size, k device units per logical unit.
    virtual void DrawOn(wxDC& dc, wxSize size, double k) = 0;
    // Writes the picture by the path's extension (.svg, .png, else a placeable
    // metafile). False with the reason when the file could not be written.
    bool SavePicture(const std::string& path, std::string& error);

    const wxString& Caption() const { return m_sCaption; }
    wxWindow* Canvas() const { return m_pCanvas; }

protected:
    // Makes the child frame captioned `caption` with the canvas filling it; false when
    // the frame could not be made. The caller shows the frame.
    bool CreatePictureFrame(wxDocument* doc, const wxString& caption);
    // Writes the picture as a placeable metafile.
    virtual bool SaveMetafile(const std::string& path, std::string& error) = 0;
    CViewDocument* ViewDoc();
    void Redraw();
    void OnEnableUI(wxUpdateUIEvent& e) { e.Enable(true); }

    wxString m_sCaption;
    wxWindow* m_pCanvas = nullptr;

private:
    void OnSave(wxCommandEvent&);
    void OnCopy(wxCommandEvent&);
    void OnPreview(wxCommandEvent&);

    Layout m_layout;
    wxDECLARE_EVENT_TABLE();
};

} // namespace Xeb

#pragma once
// What the picture views share: writing a picture drawn on a wxDC to an SVG or PNG
// file (through a temporary file renamed over the target), asking for a picture path,
// copying a canvas's picture to the clipboard, and showing a print preview.

#include <wx/string.h>

#include <functional>
#include <string>

class wxDC;
class wxPrintout;
class wxSize;
class wxWindow;

namespace Xeb::Plot
{

// Draws the picture on a device of the given size, k device units per logical unit.
using DrawPicture = std::function<void(wxDC& dc, wxSize size, double k)>;

// The extension of a path, in lower case (".svg").
std::string LowerExtension(const std::string& path);
// Whether a path names an SVG or PNG picture (the others are written as metafiles).
bool IsSvgOrPng(const std::string& path);
// Whether a picture keeps its whole page or is cut to what was drawn on it (with a
// margin of 2 mm), for a drawing that fills only part of its page.
enum class Crop
{
    WholePage,
    ToDrawing,
};
// Writes a page of pageWidth x pageHeight logical units as SVG (96 dpi) or PNG (192
// dpi) by the path's extension; false with the reason when it could not be written (an
// existing file is then left as it was).
bool SaveSvgOrPng(const std::string& path, int pageWidth, int pageHeight, const wxString& title,
                  const DrawPicture& draw, std::string& error, Crop crop = Crop::WholePage);
// Asks where to save a picture (SVG, the default, PNG or WMF: a typed picture extension
// decides the type, a name without one gets the chosen type's) and writes it with `save`,
// through the exports' save dialog (SaveThroughDialog: the replace question is about the
// file written; the dialog is offered again after No or a picture not written); when it
// was not written, `report` gets "The picture was not saved: " and the reason.
// `refuses` says whether a path may not be written (and why) before anything is asked.
using SavePictureTo = std::function<bool(const std::string& path, std::string& error)>;
void AskAndSavePicture(wxWindow* parent, const wxString& defaultName, const SavePictureTo& refuses,
                       const SavePictureTo& save,
                       const std::function<void(const std::string&)>& report);
// The canvas's picture, as shown, on the clipboard as a bitmap.
void CopyPicture(wxWindow* canvas, const DrawPicture& draw);
// A print preview frame of two printouts; false when previewing is not available.
bool ShowPrintPreview(wxPrintout* view, wxPrintout* print, const wxString& title,
                      const wxString& frameName, int width, int height);

} // namespace Xeb::Plot

#pragma once
// The window a plot is drawn in: white, double-buffered, drawn whole again when resized.
// The owner draws through a function given the device context, its size in device units
// and the device units per logical unit.

#include "views/output/graphics/wx/PictureFiles.h"

#include <wx/window.h>

namespace Xeb::Plot
{

class CPlotCanvas : public wxWindow
{
public:
    using DrawFunction = DrawPicture;
    CPlotCanvas(wxWindow* parent, const wxString& name, DrawFunction draw,
                wxSize size = wxDefaultSize);

private:
    void OnPaint(wxPaintEvent&);
    DrawFunction m_draw;
};

} // namespace Xeb::Plot

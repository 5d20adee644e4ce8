#pragma once
// The window a plot is drawn in: white, double-buffered, drawn whole again when resized.
// The owner draws through a function given the device context, its size in device units
// and the device units per logical unit. The mouse zooms: a rectangle dragged with the
// left button, the wheel about the pointer; the owner says what they do. A right click
// shows the owner's menu, whose commands go to the canvas's frame and view.

#include "views/output/graphics/wx/PictureFiles.h"

#include <wx/window.h>

#include <functional>

class wxMenu;

namespace Xeb::Plot
{

// What the owner does with the zoom gestures, in device units of the canvas.
struct ZoomGestures
{
    // A rectangle dragged from one corner to the other.
    std::function<void(wxPoint from, wxPoint to)> rect;
    // The wheel turned at a point: steps away from the user (positive) zoom in.
    std::function<void(wxPoint at, int steps)> wheel;
};

class CPlotCanvas : public wxWindow
{
public:
    using DrawFunction = DrawPicture;
    CPlotCanvas(wxWindow* parent, const wxString& name, DrawFunction draw,
                wxSize size = wxDefaultSize);

    void SetZoomGestures(ZoomGestures gestures) { m_zoom = std::move(gestures); }
    // The menu of a right click (made afresh each time; null: none).
    void SetContextMenu(std::function<wxMenu*()> make) { m_menu = std::move(make); }
    // The menu a right click (or Shift+F10) opens, the caller's to delete; null for none.
    wxMenu* MakeContextMenu() const { return m_menu ? m_menu() : nullptr; }
    // While a rectangle is being dragged: its corners.
    bool Dragging() const { return m_bDragging; }

    // The mouse as the user works it (also used by the tests, through real events).
    void OnLeftDown(wxMouseEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void OnWheel(wxMouseEvent& e);

private:
    void OnPaint(wxPaintEvent&);
    void OnContextMenu(wxContextMenuEvent& e);
    DrawFunction m_draw;
    ZoomGestures m_zoom;
    std::function<wxMenu*()> m_menu;
    bool m_bDragging = false;
    wxPoint m_from, m_to;
    int m_nWheel = 0; // wheel rotation not yet a whole step
};

} // namespace Xeb::Plot

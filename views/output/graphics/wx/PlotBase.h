#pragma once
// The commands every plot canvas shares: zoom by a dragged rectangle and by the wheel
// about the pointer, Unzoom (enabled only while zoomed), font bigger and smaller, the
// ruler switch, the grid and "Edit Colours" (one colour table for every plot), on the
// menus and on the canvas's own right-click menu.

#include "views/output/graphics/PlotFrame.h"
#include "views/output/graphics/wx/PlotCanvas.h"

#include <wx/docview.h>
#include <wx/event.h>

#include <functional>

class wxMenu;

namespace Xeb
{

// Command ids of the plots (the number a command has elsewhere, as a menu id).
namespace PlotCmd
{
constexpr int Id(int number)
{
    return number >= 30000 ? number - 20000 : number;
}
enum : int
{
    Displacements = Id(32799),
    Pressure = Id(32800),
    Bending = Id(32801),
    Shear = Id(32802),
    Envelope = Id(32803),
    Rotations = Id(32851),
    Previous = Id(32796),
    Next = Id(32797),
    Scales = Id(32811),
    SetScale = Id(49702),
    Save = Id(49703),
    Grid = Id(49700),
    Unzoom = Id(49705),
    EditColours = Id(49711),
    FontBigger = Id(49712),
    FontSmaller = Id(49713),
    Ruler = Id(49714),
    PrintPreview = Id(49023),
};
} // namespace PlotCmd

namespace Plot
{

// Shows "Edit Colours" over the current table; on OK the table changes, the host keeps
// it and every plot on the screen is drawn again. True on OK.
bool EditPlotColours(wxWindow* parent);
// Every plot canvas of the program drawn again (after the colours changed).
void RefreshAllPlots();

class CPlotBase
{
public:
    // The view takes the commands (and becomes the active view when the canvas is
    // clicked); frame is the view's frame on the screen (zoom, font, ruler and grid live
    // there); changed runs after each change.
    CPlotBase(wxView& view, CPlotCanvas& canvas, PlotFrame& frame, std::function<void()> changed);
    // Another handler that takes the commands too (the table beside a sketch, which is
    // the active view of its frame while it has the focus).
    void BindTo(wxEvtHandler& handler);
    // The device units per logical unit of the last drawing on the screen.
    void Painted(double k) { m_k = k; }
    // The right-click menu: Unzoom, font bigger and smaller, ruler, grid, colours
    // (appended to `into` when given).
    static wxMenu* MakeMenu(wxMenu* into = nullptr);

    // What the gestures and commands do (device units of the canvas).
    bool ZoomToRect(wxPoint from, wxPoint to);
    void ZoomWheel(wxPoint at, int steps);

private:
    void Changed();
    PlotFrame& m_frame;
    CPlotCanvas& m_canvas;
    std::function<void()> m_changed;
    double m_k = 0.0;
};

} // namespace Plot
} // namespace Xeb

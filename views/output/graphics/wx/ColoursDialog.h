#pragma once
// "Edit Colours": the colours of the plots' colour indexes 0 to 8 and of the soil
// brushes 1 to 8, each with a colour picker, and "Defaults" to take the program's own
// colours back. The table serves every plot; the caller applies and keeps it.

#include "views/output/graphics/PlotDC.h"

#include <wx/dialog.h>

#include <array>

class wxColourPickerCtrl;

namespace Xeb::Plot
{

class CPlotColoursDialog : public wxDialog
{
public:
    CPlotColoursDialog(wxWindow* parent, const PlotColours& colours);

    // The table as the pickers show it.
    PlotColours Colours() const;
    // Every picker back to the program's colours (the "Defaults" button).
    void TakeDefaults();
    wxColourPickerCtrl* LinePicker(int index) const { return m_lines[static_cast<size_t>(index)]; }
    wxColourPickerCtrl* BrushPicker(int index) const
    {
        return m_brushes[static_cast<size_t>(index)];
    }

private:
    void ShowColours(const PlotColours& colours);
    std::array<wxColourPickerCtrl*, PlotColours::kCount> m_lines{};
    std::array<wxColourPickerCtrl*, PlotColours::kCount> m_brushes{}; // [0] unused
};

// The colour index 0xRRGGBB as the toolkit's colour and back.
wxColour ToWxColour(unsigned rgb);
unsigned FromWxColour(const wxColour& c);

} // namespace Xeb::Plot

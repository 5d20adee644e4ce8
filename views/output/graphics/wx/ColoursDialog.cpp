#include "views/output/graphics/wx/ColoursDialog.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace Xeb::Plot
{

namespace
{
constexpr int kDefaultsId = wxID_HIGHEST + 711;

const char* const kLineNames[PlotColours::kCount] = {
    "0  Text and outlines",
    "1  Displacements, restraints",
    "2  Groundwater",
    "3  Bending moment",
    "4  Pressure",
    "5  Shear force, loads",
    "6  Rotations",
    "7  Imposed soil displacement",
    "8  Pile",
};
} // namespace

wxColour ToWxColour(unsigned rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

unsigned FromWxColour(const wxColour& c)
{
    return (static_cast<unsigned>(c.Red()) << 16) | (static_cast<unsigned>(c.Green()) << 8) |
           static_cast<unsigned>(c.Blue());
}

CPlotColoursDialog::CPlotColoursDialog(wxWindow* parent, const PlotColours& colours)
    : wxDialog(parent, wxID_ANY, "Edit Colours")
{
    SetName("EditColours");
    auto* lines = new wxStaticBoxSizer(wxVERTICAL, this, "Lines and texts");
    auto* lineGrid = new wxFlexGridSizer(2, 4, 10);
    for (int i = 0; i < PlotColours::kCount; ++i)
    {
        lineGrid->Add(new wxStaticText(lines->GetStaticBox(), wxID_ANY, kLineNames[i]), 0,
                      wxALIGN_CENTER_VERTICAL);
        auto*& p = m_lines[static_cast<size_t>(i)];
        p = new wxColourPickerCtrl(lines->GetStaticBox(), wxID_ANY);
        p->SetName(wxString::Format("Line%d", i));
        lineGrid->Add(p);
    }
    lines->Add(lineGrid, 1, wxALL | wxEXPAND, 6);

    auto* brushes = new wxStaticBoxSizer(wxVERTICAL, this, "Soil layer fills");
    auto* brushGrid = new wxFlexGridSizer(2, 4, 10);
    for (int i = 1; i < PlotColours::kCount; ++i)
    {
        brushGrid->Add(new wxStaticText(brushes->GetStaticBox(), wxID_ANY,
                                        wxString::Format("%d  Layers %d, %d, ...", i, i, i + 8)),
                       0, wxALIGN_CENTER_VERTICAL);
        auto*& p = m_brushes[static_cast<size_t>(i)];
        p = new wxColourPickerCtrl(brushes->GetStaticBox(), wxID_ANY);
        p->SetName(wxString::Format("Brush%d", i));
        brushGrid->Add(p);
    }
    brushes->Add(brushGrid, 1, wxALL | wxEXPAND, 6);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(lines, 0, wxALL | wxEXPAND, 8);
    columns->Add(brushes, 0, wxALL | wxEXPAND, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* defaults = new wxButton(this, kDefaultsId, "Defaults");
    defaults->SetName("Defaults");
    buttons->Add(defaults, 0, wxRIGHT, 20);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND);
    top->Add(buttons, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    ShowColours(colours);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { TakeDefaults(); }, kDefaultsId);
}

void CPlotColoursDialog::ShowColours(const PlotColours& colours)
{
    for (int i = 0; i < PlotColours::kCount; ++i)
        m_lines[static_cast<size_t>(i)]->SetColour(
            ToWxColour(colours.lines[static_cast<size_t>(i)]));
    for (int i = 1; i < PlotColours::kCount; ++i)
        m_brushes[static_cast<size_t>(i)]->SetColour(
            ToWxColour(colours.brushes[static_cast<size_t>(i)]));
}

void CPlotColoursDialog::TakeDefaults()
{
    ShowColours(DefaultPlotColours());
}

PlotColours CPlotColoursDialog::Colours() const
{
    PlotColours c = DefaultPlotColours();
    for (int i = 0; i < PlotColours::kCount; ++i)
        c.lines[static_cast<size_t>(i)] =
            FromWxColour(m_lines[static_cast<size_t>(i)]->GetColour());
    for (int i = 1; i < PlotColours::kCount; ++i)
        c.brushes[static_cast<size_t>(i)] =
            FromWxColour(m_brushes[static_cast<size_t>(i)]->GetColour());
    return c;
}

} // namespace Xeb::Plot

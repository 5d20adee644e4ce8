#include "views/input/sections/wx/SectionDialogs.h"

#include "platform/core/NumberText.h"
#include "views/common/HelpContexts.h"
#include "views/common/wx/ViewDocument.h"
#include "views/input/sections/ShapePage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace Xeb::Sections
{

using namespace Vexal::Data;

namespace
{

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// A length typed in the user's unit, in metres; false when it is no number.
bool ReadLength(wxTextCtrl* t, double factor, double& metres)
{
    double v = 0.0;
    if (!ParseNumber(t->GetValue().utf8_string(), v) || v < 0.0) return false;
    metres = v / factor;
    return true;
}

// F1 anywhere in a section dialog opens the help on composing sections.
void BindHelp(wxDialog* d)
{
    d->Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(HelpSectionComposition); });
}

wxSizer* Labelled(wxWindow* parent, const wxString& label, wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(control, 1, wxEXPAND);
    return row;
}

// OK of a dialog: its values are taken and it closes with OK (also when it is shown
// without a modal loop of its own).
void Accept(wxDialog* d)
{
    if (!d->Validate() || !d->TransferDataFromWindow()) return;
    if (d->IsModal())
        d->EndModal(wxID_OK);
    else
    {
        d->SetReturnCode(wxID_OK);
        d->Hide();
    }
}

} // namespace

// ---- the drawing of a component -------------------------------------------------------

class COutlinePanel : public wxPanel
{
public:
    explicit COutlinePanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        SetName("outline");
        SetMinSize(wxSize(260, 260));
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &COutlinePanel::OnPaint, this);
        Bind(wxEVT_SIZE,
             [this](wxSizeEvent& e)
             {
                 Refresh();
                 e.Skip();
             });
    }
    // A drawing takes no keys: Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }
    void SetComponent(const CSecComp& comp)
    {
        m_comp = comp;
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxSize size = GetClientSize();
        const CSecGeom& g = m_comp.Geometry();
        if (!g.IsDefined())
        {
            dc.SetTextForeground(wxColour(128, 128, 128));
            const wxString t = "No outline";
            const wxSize ts = dc.GetTextExtent(t);
            dc.DrawText(t, (size.x - ts.x) / 2, (size.y - ts.y) / 2);
            return;
        }
        const auto e = g.Extent(); // xmin, xmax, ymin, ymax
        const double w = e[1] - e[0], h = e[3] - e[2];
        const double scale = 0.85 * std::min(size.x / w, size.y / h);
        // The middle of the extent in the middle of the panel (outlines lie about their
        // centroid, which need not be the middle).
        const double cx = size.x / 2.0 - (e[0] + e[1]) / 2.0 * scale;
        const double cy = size.y / 2.0 + (e[2] + e[3]) / 2.0 * scale;
        auto px = [&](double x) { return static_cast<int>(std::lround(cx + x * scale)); };
        auto py = [&](double y) { return static_cast<int>(std::lround(cy - y * scale)); };
        auto len = [&](double d) { return std::max(1, static_cast<int>(std::lround(d * scale))); };

        dc.SetPen(wxPen(wxColour(60, 60, 60), 2));
        // The outer boundary filled, the holes white.
        const auto rings = g.Boundary();
        for (size_t k = 0; k < rings.size(); ++k)
        {
            dc.SetBrush(k == 0 ? wxBrush(wxColour(215, 215, 205)) : *wxWHITE_BRUSH);
            std::vector<wxPoint> pts;
            for (const CPoint2& p : rings[k])
                pts.emplace_back(px(p.x), py(p.y));
            dc.DrawPolygon(static_cast<int>(pts.size()), pts.data());
        }

        // Link loops.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(40, 90, 170), 1));
        const CLink& link = m_comp.Link();
        for (int z = 0; z < link.NumZones(); ++z)
            for (int i = 0; i < link.NumLoops(z); ++i)
            {
                const CLinkLoop& loop = link.Loop(z, i);
                if (loop.NumSegments() == 1)
                    dc.DrawCircle(px(0), py(0), len(loop.Radius(0)));
                else if (loop.NumSegments() > 1)
                {
                    std::vector<wxPoint> pts;
                    for (const auto& [p, r] : loop.Segments())
                        pts.emplace_back(px(p.x), py(p.y));
                    pts.push_back(pts.front());
                    dc.DrawLines(static_cast<int>(pts.size()), pts.data());
                }
            }

        // Bars.
        dc.SetPen(wxPen(wxColour(150, 20, 20), 1));
        dc.SetBrush(wxBrush(wxColour(200, 40, 40)));
        for (const CBar& b : m_comp.Bars())
            dc.DrawCircle(px(b.pos.x), py(b.pos.y), std::max(2, len(b.dia / 2)));
    }

    CSecComp m_comp;
};

namespace
{
// The layout of the two section dialogs: their controls over OK and Cancel on the left,
// the drawing on the right.
COutlinePanel* LayOut(wxDialog* d, wxSizer* left, const wxSize& size)
{
    left->Add(d->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND);
    auto* drawing = new COutlinePanel(d);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    top->Add(drawing, 1, wxEXPAND | wxALL, 10);
    d->SetSizerAndFit(top);
    d->SetSize(size);
    return drawing;
}
} // namespace

// ---- the composition dialog -----------------------------------------------------------------

CSecCompDialog::CSecCompDialog(wxWindow* parent, SecCompSetup& setup)
    : wxDialog(parent, wxID_ANY, "Section Composition", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_ctl(setup)
{
    SetName("SectionComposition");
    BindHelp(this);
    auto* left = new wxBoxSizer(wxVERTICAL);

    left->Add(new wxStaticText(this, wxID_ANY, "Section: " + W(setup.section.Name())), 0, wxBOTTOM,
              8);
    m_pMaterial = new wxChoice(this, IdMaterial);
    for (int t : setup.materialTypes)
        m_pMaterial->Append(t == Design::MatConcrete ? "Concrete" : "Steel");
    left->Add(Labelled(this, "Material:", m_pMaterial), 0, wxEXPAND | wxBOTTOM, 6);
    m_pGrade = new wxChoice(this, IdGrade);
    left->Add(Labelled(this, "Grade:", m_pGrade), 0, wxEXPAND | wxBOTTOM, 6);

    left->Add(new wxStaticText(this, wxID_ANY, W(m_ctl.OutlineHint())), 0, wxBOTTOM, 2);
    auto* descRow = new wxBoxSizer(wxHORIZONTAL);
    m_pDesc = new wxTextCtrl(this, IdDescription, W(m_ctl.Description()));
    descRow->Add(m_pDesc, 1, wxEXPAND | wxRIGHT, 4);
    descRow->Add(new wxButton(this, IdShapePage, "Shape..."), 0);
    left->Add(descRow, 0, wxEXPAND | wxBOTTOM, 4);
    m_pStatus = new wxStaticText(this, wxID_ANY, "");
    m_pStatus->SetForegroundColour(wxColour(170, 0, 0));
    left->Add(m_pStatus, 0, wxEXPAND | wxBOTTOM, 8);
    // What the section being built is: area, second moment and EI.
    m_pSectionProperties = new wxStaticText(this, IdSectionProperties, "");
    left->Add(m_pSectionProperties, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(new wxButton(this, IdComponentAttributes, "Concrete Attributes..."), 0, wxBOTTOM, 8);
    left->AddStretchSpacer();
    m_pDrawing = LayOut(this, left, wxSize(680, 380));
    SetMinSize(wxSize(640, 360));

    const auto& types = setup.materialTypes;
    const auto it = std::find(types.begin(), types.end(), m_ctl.Working().MaterialType());
    if (it != types.end()) m_pMaterial->SetSelection(static_cast<int>(it - types.begin()));
    FillGrades();

    m_pDesc->Bind(wxEVT_TEXT, &CSecCompDialog::OnDescription, this);
    m_pMaterial->Bind(wxEVT_CHOICE, &CSecCompDialog::OnMaterial, this);
    m_pGrade->Bind(wxEVT_CHOICE, &CSecCompDialog::OnGrade, this);
    Bind(wxEVT_BUTTON, &CSecCompDialog::OnAttributes, this, IdComponentAttributes);
    Bind(wxEVT_BUTTON, &CSecCompDialog::OnShapePage, this, IdShapePage);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(this); }, wxID_OK);
    EnableDisable();
    Redraw();
    CentreOnParent();
    // The outline description has the keyboard when the dialog opens: the outline is
    // typed (or amended at its end) at once.
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& e)
         {
             e.Skip();
             m_pDesc->SetFocus();
             m_pDesc->SetInsertionPointEnd();
         });
}

bool CSecCompDialog::TransferDataFromWindow()
{
    if (m_ctl.Working().Geometry().IsDefined()) return true;
    wxMessageBox("Give the section an outline first.", "Section Composition", wxOK | wxICON_ERROR,
                 this);
    return false;
}

void CSecCompDialog::FillGrades()
{
    m_pGrade->Clear();
    m_gradeNumbers.clear();
    const int type = m_ctl.Working().MaterialType();
    const auto& list = m_ctl.GradeList();
    for (int i = 0; i < list.NumMatInfo(); ++i)
    {
        const Vexal::Util::CMatData d = list.MatInfo(i);
        if (d.type != type) continue;
        m_pGrade->Append(W(d.name));
        m_gradeNumbers.push_back(d.number);
        if (d.number == m_ctl.Grade()) m_pGrade->SetSelection(m_pGrade->GetCount() - 1);
    }
}

void CSecCompDialog::EnableDisable()
{
    FindWindow(IdComponentAttributes)->Enable(m_ctl.AttributesEnabled());
    m_pStatus->SetLabel(W(m_ctl.DescriptionError()));
    const wxString properties = W(m_ctl.PropertiesText());
    if (properties != m_pSectionProperties->GetLabel())
    {
        m_pSectionProperties->SetLabel(properties);
        Layout();
    }
}

void CSecCompDialog::Redraw()
{
    m_pDrawing->SetComponent(m_ctl.Working());
}

void CSecCompDialog::OnDescription(wxCommandEvent&)
{
    m_ctl.ChangeDescription(m_pDesc->GetValue().utf8_string());
    EnableDisable();
    Redraw();
}

void CSecCompDialog::OnMaterial(wxCommandEvent&)
{
    const int sel = m_pMaterial->GetSelection();
    if (sel < 0) return;
    m_ctl.SetMaterialType(m_ctl.Setup().materialTypes[static_cast<size_t>(sel)]);
    FillGrades();
    EnableDisable();
    Redraw();
}

void CSecCompDialog::OnGrade(wxCommandEvent&)
{
    const int sel = m_pGrade->GetSelection();
    if (sel >= 0) m_ctl.SetGrade(m_gradeNumbers[static_cast<size_t>(sel)]);
    EnableDisable();
}

void CSecCompDialog::OnAttributes(wxCommandEvent&)
{
    if (!m_ctl.AttributesEnabled()) return;
    CConcAttribDialog dlg(this, m_ctl.Setup(), false);
    if (dlg.ShowModal() == wxID_CANCEL) return;
    const auto& a = dlg.Controller();
    m_ctl.AttributesAccepted(a.Section(), a.Position(), a.BarInputs());
    Redraw();
}

void CSecCompDialog::OnShapePage(wxCommandEvent&)
{
    CShapePage page(this, m_pDesc->GetValue().utf8_string(), m_ctl.Setup().units);
    if (page.ShowModal() != wxID_OK) return;
    // The description written by the page is read like typed text; a catalogue profile is
    // steel.
    m_pDesc->ChangeValue(W(page.Description()));
    m_ctl.TakeShape(page.Description(), page.FromCatalogue());
    const auto& types = m_ctl.Setup().materialTypes;
    const auto it = std::find(types.begin(), types.end(), m_ctl.Working().MaterialType());
    if (it != types.end()) m_pMaterial->SetSelection(static_cast<int>(it - types.begin()));
    FillGrades();
    EnableDisable();
    Redraw();
}

// ---- the concrete attributes dialog ---------------------------------------------------------

CConcAttribDialog::CConcAttribDialog(wxWindow* parent, const SecCompSetup& setup,
                                     bool noTemplateDelete)
    : wxDialog(parent, wxID_ANY, "Concrete Attributes", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_ctl(setup, noTemplateDelete)
{
    SetName("ConcreteAttributes");
    BindHelp(this);
    const double f = m_ctl.LengthFactor();
    const wxString unit = " [" + W(setup.units.Label(Vexal::DIM_DISPLACEMENT)) + "]:";
    const CSecComp& comp = m_ctl.Working();

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pCover = new wxTextCtrl(this, IdCover, W(FormatNumber(comp.Cover().Outer() * f)));
    left->Add(Labelled(this, "Cover to links" + unit, m_pCover), 0, wxEXPAND | wxBOTTOM, 6);
    m_pLinkBar = new wxTextCtrl(this, IdLinkBar, W(FormatNumber(comp.Link().Bar(0) * f)));
    left->Add(Labelled(this, "Link bar" + unit, m_pLinkBar), 0, wxEXPAND | wxBOTTOM, 6);
    m_pGrade = new wxChoice(this, IdGrade);
    for (int i = 0; i < setup.rebars.NumRebarGrade(); ++i)
    {
        const auto& g = setup.rebars.RebarGrade(i);
        m_pGrade->Append(W(g.name));
        m_gradeNumbers.push_back(g.number);
        if (g.number == comp.BarLayout().Grade()) m_pGrade->SetSelection(i);
    }
    left->Add(Labelled(this, "Bar grade:", m_pGrade), 0, wxEXPAND | wxBOTTOM, 8);

    left->Add(new wxStaticText(this, wxID_ANY,
                               "Bar inputs" + unit.substr(0, unit.size() - 1) +
                                   ", e.g. RING 16*25, PERIMETER 12*20 @150:"),
              0, wxBOTTOM, 2);
    m_pLines = new wxListBox(this, IdBarLines, wxDefaultPosition, wxSize(-1, 90), 0, nullptr,
                             wxLB_EXTENDED);
    left->Add(m_pLines, 1, wxEXPAND | wxBOTTOM, 4);
    auto* addRow = new wxBoxSizer(wxHORIZONTAL);
    m_pNewLine =
        new wxTextCtrl(this, IdNewLine, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    addRow->Add(m_pNewLine, 1, wxEXPAND | wxRIGHT, 4);
    addRow->Add(new wxButton(this, IdAddLine, "Add"), 0);
    left->Add(addRow, 0, wxEXPAND | wxBOTTOM, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* tmpl = new wxButton(this, IdTemplate, "Template...");
    if (m_ctl.TemplateOption())
        tmpl->SetLabel(W(m_ctl.TemplateCaption()));
    else
        tmpl->Disable();
    buttons->Add(tmpl, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, IdDelete, "Delete"), 0, wxRIGHT, 4);
    auto* del = new wxButton(this, IdDeleteTemplate, "Delete Template");
    del->Enable(m_ctl.DeleteTemplateEnabled());
    buttons->Add(del, 0);
    left->Add(buttons, 0, wxBOTTOM, 8);

    m_pPosition =
        new wxSlider(this, IdPosition, static_cast<int>(std::lround(m_ctl.Position() * 100)), 0,
                     100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS);
    left->Add(Labelled(this, "Position along the member [%]:", m_pPosition), 0, wxEXPAND | wxBOTTOM,
              8);
    m_pDrawing = LayOut(this, left, wxSize(720, 440));

    Bind(wxEVT_BUTTON, &CConcAttribDialog::OnAddLine, this, IdAddLine);
    m_pNewLine->Bind(wxEVT_TEXT_ENTER, &CConcAttribDialog::OnAddLine, this);
    Bind(wxEVT_BUTTON, &CConcAttribDialog::OnDelete, this, IdDelete);
    Bind(wxEVT_BUTTON, &CConcAttribDialog::OnDelete, this, IdDeleteTemplate);
    Bind(wxEVT_BUTTON, &CConcAttribDialog::OnTemplate, this, IdTemplate);
    Bind(wxEVT_BUTTON, &CConcAttribDialog::OnOk, this, wxID_OK);
    FillLines();
    Redraw();
    CentreOnParent();
}

void CConcAttribDialog::FillLines()
{
    m_pLines->Clear();
    for (const std::string& l : m_ctl.Lines())
        m_pLines->Append(W(l));
}

void CConcAttribDialog::Redraw()
{
    m_pDrawing->SetComponent(m_ctl.Working());
}

bool CConcAttribDialog::TransferDataFromWindow()
{
    const double f = m_ctl.LengthFactor();
    double cover = 0.0, link = 0.0;
    if (!ReadLength(m_pCover, f, cover) || !ReadLength(m_pLinkBar, f, link))
    {
        wxMessageBox("Enter the cover and the link bar as numbers of 0 or more.",
                     "Concrete Attributes", wxOK | wxICON_ERROR, this);
        return false;
    }
    m_ctl.SetCover(cover);
    m_ctl.SetLinkBar(link);
    return true;
}

void CConcAttribDialog::OnAddLine(wxCommandEvent&)
{
    const std::string line = m_pNewLine->GetValue().utf8_string();
    std::string why;
    if (!CBarInput::IsDescriptionValid(line, m_ctl.LengthFactor(), &why))
    {
        wxMessageBox(W("This bar input is not valid: " + why), "Concrete Attributes",
                     wxOK | wxICON_ERROR, this);
        return;
    }
    if (!TransferDataFromWindow()) return;
    m_ctl.Lines().push_back(line);
    m_pNewLine->Clear();
    m_ctl.RegenerateBars();
    FillLines();
    Redraw();
}

void CConcAttribDialog::OnDelete(wxCommandEvent&)
{
    if (!TransferDataFromWindow()) return;
    wxArrayInt sel;
    m_pLines->GetSelections(sel);
    std::vector<int> rows(sel.begin(), sel.end());
    m_ctl.DeleteTemplate(
        rows,
        [this]
        {
            // Enter deletes only the chosen lines, never the whole template.
            const int a = wxMessageBox(kDeleteTemplateQuestion, "Delete",
                                       wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, this);
            return a == wxYES ? Answer::Yes : a == wxNO ? Answer::No : Answer::Cancel;
        });
    FillLines();
    Redraw();
}

void CConcAttribDialog::OnTemplate(wxCommandEvent&)
{
    if (!TransferDataFromWindow()) return;
    m_ctl.RegenerateBars();
    CTemplateSheet sheet(this, m_ctl.Section(), m_ctl.Index(), m_ctl.Setup().bars,
                         m_ctl.LengthFactor());
    if (sheet.ShowModal() == wxID_CANCEL) return;
    m_ctl.TemplateAccepted(sheet.Section());
    Redraw();
}

void CConcAttribDialog::OnOk(wxCommandEvent&)
{
    if (!TransferDataFromWindow()) return;
    const int sel = m_pGrade->GetSelection();
    m_ctl.Ok(sel >= 0 ? m_gradeNumbers[static_cast<size_t>(sel)] : 0, m_pPosition->GetValue());
    if (!m_ctl.Dropped().empty())
    {
        std::string text = "These bar inputs were dropped:";
        for (const auto& d : m_ctl.Dropped())
            text += "\n" + d;
        wxMessageBox(W(text), "Concrete Attributes", wxOK | wxICON_WARNING, this);
    }
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

// ---- the template reinforcement sheet ----------------------------------------------------------

CTemplateSheet::CTemplateSheet(wxWindow* parent, const CSection& section, int index,
                               const Vexal::Util::CBarHelper& bars, double lengthFactor)
    : wxDialog(parent, wxID_ANY, "Template Reinforcement"), m_section(section), m_nIndex(index),
      m_bars(bars), m_dFactor(lengthFactor)
{
    SetName("TemplateReinforcement");
    BindHelp(this);
    const CSecComp& comp = m_section.Component(index);
    m_values = TemplateValues::From(comp);
    auto* s = new wxBoxSizer(wxVERTICAL);
    m_pUse = new wxCheckBox(this, IdUseTemplate,
                            m_values.circular ? "Circular column template"
                                              : "Rectangular column template");
    m_pUse->SetValue(m_values.use);
    s->Add(m_pUse, 0, wxBOTTOM, 8);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    auto add = [&](const wxString& label, wxWindow* w)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w, 1, wxEXPAND);
    };
    m_pNum = new wxSpinCtrl(this, IdNumBars, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                            m_values.circular ? 1 : 4, 200,
                            std::max(m_values.numBars, m_values.circular ? 1 : 4));
    add(m_values.circular ? "Bundles per layer:" : "Bar positions:", m_pNum);
    m_pArrangement = new wxSpinCtrl(this, IdArrangement, "", wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 0, 11, m_values.arrangement);
    if (!m_values.circular) add("Arrangement:", m_pArrangement);
    auto barChoice = [&](int id, double current, bool none)
    {
        auto* c = new wxChoice(this, id);
        if (none) c->Append("None");
        for (size_t i = 0; i < m_bars.Sizes().size(); ++i)
        {
            c->Append(W(m_bars.Labels()[i]));
            if (std::fabs(m_bars.Sizes()[i] - current) < 1e-9)
                c->SetSelection(static_cast<int>(i) + (none ? 1 : 0));
        }
        if (c->GetSelection() < 0) c->SetSelection(none ? 0 : std::min<int>(5, c->GetCount() - 1));
        return c;
    };
    m_pBar = barChoice(IdBar, m_values.bar, false);
    add(m_values.circular ? "Bar size:" : "Corner bar size:", m_pBar);
    m_pFaceBar = barChoice(IdFaceBar, m_values.faceBar, true);
    if (!m_values.circular) add("Face bar size (None: as the corner bar):", m_pFaceBar);
    m_pPerBundle = new wxSpinCtrl(this, IdPerBundle, "", wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 1, MaxBarsPerBundle, m_values.perBundle);
    add("Bars per bundle:", m_pPerBundle);
    m_pLayers = new wxSpinCtrl(this, IdLayers, "", wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 1, 10, m_values.layers);
    if (m_values.circular) add("Layers:", m_pLayers);
    m_pLinkBar = barChoice(IdLinkBar, m_values.linkBar, true);
    add("Link bar size:", m_pLinkBar);
    if (m_values.circular)
        m_pArrangement->Hide(), m_pFaceBar->Hide();
    else
        m_pLayers->Hide();
    grid->AddGrowableCol(1);
    s->Add(grid, 1, wxEXPAND | wxBOTTOM, 10);
    s->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(s, 1, wxEXPAND | wxALL, 10);
    outer->SetMinSize(wxSize(380, -1));
    SetSizerAndFit(outer);
    m_pUse->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableDisable(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(this); }, wxID_OK);
    EnableDisable();
    CentreOnParent();
}

double CTemplateSheet::BarOf(wxChoice* c, bool allowNone) const
{
    int i = c->GetSelection() - (allowNone ? 1 : 0);
    return i >= 0 && i < m_bars.NumBarSizes() ? m_bars.Sizes()[static_cast<size_t>(i)] : 0.0;
}

void CTemplateSheet::EnableDisable()
{
    const bool on = m_pUse->GetValue();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_pNum, m_pArrangement, m_pBar, m_pFaceBar,
                                                        m_pPerBundle, m_pLayers})
        w->Enable(on);
}

bool CTemplateSheet::TransferDataFromWindow()
{
    TemplateValues v = m_values;
    v.use = m_pUse->GetValue();
    v.numBars = m_pNum->GetValue();
    v.arrangement = m_pArrangement->GetValue();
    v.bar = BarOf(m_pBar, false);
    v.faceBar = BarOf(m_pFaceBar, true);
    v.perBundle = m_pPerBundle->GetValue();
    v.layers = m_pLayers->GetValue();
    v.linkBar = BarOf(m_pLinkBar, true);
    CSecComp comp = m_section.Component(m_nIndex);
    std::string why;
    if (!v.ApplyTo(comp, &why))
    {
        wxMessageBox(W("The template is not complete: " + why + "."), "Template Reinforcement",
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    m_section.SetComponent(m_nIndex, comp);
    return true;
}

// ---- the shape page
// --------------------------------------------------------------------------------

CShapePage::CShapePage(wxWindow* parent, const std::string& description, const CUnit& units)
    : wxDialog(parent, wxID_ANY, "Section Wizard", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_units(units), m_dFactor(units.Conversion(Vexal::DIM_DISPLACEMENT))
{
    SetName("SectionWizard");
    BindHelp(this);
    const std::string unit = units.Label(Vexal::DIM_DISPLACEMENT);
    std::array<double, kMaxShapeDims> dims{};
    const int shape = ShapeOfDescription(description, m_dFactor, dims);
    auto* s = new wxBoxSizer(wxVERTICAL);
    m_pShape = new wxChoice(this, IdShape);
    for (const auto& c : ShapeChoices())
        m_pShape->Append(c.name);
    m_pShape->SetSelection(shape);
    s->Add(Labelled(this, "Shape:", m_pShape), 0, wxEXPAND | wxBOTTOM, 8);

    auto* grid = new wxFlexGridSizer(3, 6, 8);
    const int ids[kMaxShapeDims] = {IdDim1, IdDim2, IdDim3, IdDim4, IdDim5};
    for (int i = 0; i < kMaxShapeDims; ++i)
    {
        m_pLabels[i] = new wxStaticText(this, wxID_ANY, "");
        m_pDims[i] = new wxTextCtrl(this, ids[i],
                                    dims[i] > 0 ? W(Vexal::FileIO::FormatFigures(dims[i], 6)) : "");
        grid->Add(m_pLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pDims[i], 1, wxEXPAND);
        m_pUnits[i] = new wxStaticText(this, wxID_ANY, W(unit));
        grid->Add(m_pUnits[i], 0, wxALIGN_CENTER_VERTICAL);
        m_pDims[i]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Preview(); });
    }
    grid->AddGrowableCol(1);
    s->Add(grid, 0, wxEXPAND | wxBOTTOM, 10);

    // The steel catalogue: a family, a profile and the axis it bends about.
    auto* cat = new wxPanel(this);
    m_pCatalogue = cat;
    auto* cs = new wxBoxSizer(wxVERTICAL);
    m_pFamily = new wxChoice(cat, IdFamily);
    for (const std::string& f : Vexal::Data::CSteelCatalogue::Standard().Families())
        m_pFamily->Append(W(f));
    m_pProfile = new wxChoice(cat, IdProfile);
    m_pAxis = new wxChoice(cat, IdAxis);
    m_pAxis->Append("Major axis");
    m_pAxis->Append("Minor axis");
    cs->Add(Labelled(cat, "Family:", m_pFamily), 0, wxEXPAND | wxBOTTOM, 6);
    cs->Add(Labelled(cat, "Profile:", m_pProfile), 0, wxEXPAND | wxBOTTOM, 6);
    cs->Add(Labelled(cat, "Bending about:", m_pAxis), 0, wxEXPAND | wxBOTTOM, 6);
    m_pProperties = new wxStaticText(cat, IdProperties, "");
    cs->Add(m_pProperties, 0, wxEXPAND | wxBOTTOM, 6);
    cat->SetSizer(cs);
    s->Add(cat, 0, wxEXPAND | wxBOTTOM, 6);
    const CatalogueChoice start = CatalogueOfDescription(description, m_dFactor);
    const auto& families = Vexal::Data::CSteelCatalogue::Standard().Families();
    int family = 0;
    if (start.profile)
        family = static_cast<int>(
            std::find(families.begin(), families.end(), start.profile->family) - families.begin());
    m_pFamily->SetSelection(family);
    FillProfiles(start.profile);
    m_pAxis->SetSelection(start.minor ? 1 : 0);

    s->AddStretchSpacer();
    s->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND);
    m_pDrawing = new COutlinePanel(this);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(s, 1, wxEXPAND | wxALL, 10);
    outer->Add(m_pDrawing, 1, wxEXPAND | wxALL, 10);
    SetSizer(outer);

    m_pShape->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowDimensions(); });
    m_pFamily->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillProfiles(nullptr); });
    m_pProfile->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Preview(); });
    m_pAxis->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Preview(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(this); }, wxID_OK);
    ShowDimensions();
    SetMinSize(wxSize(640, 380));
    SetSize(wxSize(680, 420));
    FitSummary();
    CentreOnParent();
}

void CShapePage::FillProfiles(const Vexal::Data::CSteelProfile* select)
{
    const auto& families = Vexal::Data::CSteelCatalogue::Standard().Families();
    const int f = m_pFamily->GetSelection();
    m_profiles = f >= 0 && f < static_cast<int>(families.size())
                     ? Vexal::Data::CSteelCatalogue::Standard().InFamily(families[f])
                     : std::vector<const Vexal::Data::CSteelProfile*>();
    m_pProfile->Clear();
    int sel = 0;
    for (size_t i = 0; i < m_profiles.size(); ++i)
    {
        m_pProfile->Append(W(m_profiles[i]->designation));
        if (m_profiles[i] == select) sel = static_cast<int>(i);
    }
    if (!m_profiles.empty()) m_pProfile->SetSelection(sel);
    Preview();
}

CatalogueChoice CShapePage::Choice() const
{
    const int p = m_pProfile->GetSelection();
    if (p < 0 || p >= static_cast<int>(m_profiles.size())) return {};
    const bool tube = m_profiles[p]->kind == Vexal::Data::CSteelProfile::KindTube;
    return {m_profiles[p], !tube && m_pAxis->GetSelection() == 1};
}

void CShapePage::ShowDimensions()
{
    const int shape = std::max(0, m_pShape->GetSelection());
    const auto& c = ShapeChoices()[static_cast<size_t>(shape)];
    for (size_t i = 0; i < kMaxShapeDims; ++i)
    {
        const bool used = i < c.dimensions.size();
        m_pLabels[i]->SetLabel(used ? W(std::string(c.dimensions[i]) + ":") : "");
        m_pLabels[i]->Show(used);
        m_pDims[i]->Show(used);
        m_pUnits[i]->Show(used);
    }
    m_pCatalogue->Show(shape == CatalogueShape());
    Layout();
    Preview();
}

// The summary's lines change with the profile: the page lays them out afresh and grows
// (inside the screen) when they need more room than it has.
void CShapePage::FitSummary()
{
    m_pCatalogue->InvalidateBestSize();
    m_pCatalogue->Layout();
    const wxSize best = GetBestSize();
    const wxSize now = GetSize();
    if (best.x > now.x || best.y > now.y)
    {
        const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(this)).GetClientArea();
        SetSize(std::min(std::max(best.x, now.x), screen.width),
                std::min(std::max(best.y, now.y), screen.height));
        if (!screen.Contains(GetScreenRect())) CentreOnParent();
    }
    Layout();
}

// The outline as it stands, drawn beside the page (nothing while it describes none).
void CShapePage::Preview()
{
    if (!m_pDrawing) return;
    std::string text;
    const int shape = m_pShape->GetSelection();
    if (shape == CatalogueShape())
    {
        const CatalogueChoice choice = Choice();
        text = CatalogueDescription(choice, m_dFactor);
        m_pAxis->Enable(choice.profile &&
                        choice.profile->kind != Vexal::Data::CSteelProfile::KindTube);
        m_pProperties->SetLabel(W(CatalogueSummary(choice, m_units)));
        FitSummary();
    }
    else
    {
        std::array<double, kMaxShapeDims> dims{};
        const auto& c = ShapeChoices()[static_cast<size_t>(std::max(0, shape))];
        for (size_t i = 0; i < c.dimensions.size(); ++i)
            ParseNumber(m_pDims[i]->GetValue().utf8_string(), dims[i]);
        text = ShapeDescription(shape, dims, m_dFactor);
    }
    CSecComp comp;
    if (auto g = CSecGeom::Parse(text, m_dFactor)) comp.SetGeometry(*g);
    m_pDrawing->SetComponent(comp);
}

bool CShapePage::TransferDataFromWindow()
{
    const int shape = m_pShape->GetSelection();
    if (shape == CatalogueShape())
    {
        m_sDesc = CatalogueDescription(Choice(), m_dFactor);
        m_bCatalogue = !m_sDesc.empty();
        if (!m_bCatalogue)
            wxMessageBox("Choose a profile of the catalogue.", "Section Wizard",
                         wxOK | wxICON_ERROR, this);
        return m_bCatalogue;
    }
    m_bCatalogue = false;
    std::array<double, kMaxShapeDims> dims{};
    const auto& c = ShapeChoices()[static_cast<size_t>(std::max(0, shape))];
    for (size_t i = 0; i < c.dimensions.size(); ++i)
        if (!ParseNumber(m_pDims[i]->GetValue().utf8_string(), dims[i]))
        {
            wxMessageBox(W(std::string("Enter the ") + c.dimensions[i] + " as a number."),
                         "Section Wizard", wxOK | wxICON_ERROR, this);
            return false;
        }
    std::string why;
    m_sDesc = ShapeDescription(shape, dims, m_dFactor, &why);
    if (m_sDesc.empty())
    {
        wxMessageBox(W("These dimensions describe no outline: " + why + "."), "Section Wizard",
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    return true;
}

// ---- the wizard ---------------------------------------------------------------------------------

bool CWxSecCompDialog::DoModal(SecCompSetup& setup)
{
    SecCompSetup work = setup;
    CSecCompDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, work);
    if (dlg.ShowModal() != wxID_OK) return false;
    setup = work;
    return true;
}

void InstallSectionWizard()
{
    Tables::SetSectionWizardFactory(
        [](CXebDoc& doc)
        {
            return std::make_unique<CSectionWizard>(
                doc, [] { return std::make_unique<CWxSecCompDialog>(); });
        });
}

} // namespace Xeb::Sections

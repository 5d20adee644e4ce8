/*
 * Builds the two wxWidgets form views, General Data and Convergence Control, each a scrolled panel
 * of controls in a child frame of its document. Both follow one cycle. Load has the form model
 * read the document, and Show fills the controls under a loading counter so fill-in events are
 * ignored. Changed marks the model modified, and Apply passes the controls' texts and the document
 * to the form model's Apply. Undo simply loads again, and OnUpdate reloads only on the hints each
 * view handles.
 */
#include "views/common/HelpContexts.h"
#include "views/input/forms/ConvergeFormModel.h"
#include "views/input/forms/GenDataFormModel.h"
#include "views/input/forms/wx/FormsWx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Xeb::Forms
{

namespace
{

// Convert between std::string and wxString as UTF-8 in both directions.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}
std::string U(const wxString& s)
{
    return s.utf8_string();
}

// The form's window: a scrolled panel in the view's child frame.
struct FormWindow
{
    CXebChildFrame* frame = nullptr;
    wxScrolledWindow* panel = nullptr;

    // Returns false when no child frame could be made, so OnCreate fails and no controls are
    // built.
    bool Make(wxView* view, wxDocument* doc, const wxString& caption)
    {
        frame = MakeChildFrame(doc, view, caption);
        if (!frame) return false;
        view->SetFrame(frame);
        panel = new wxScrolledWindow(frame, wxID_ANY);
        // The name lets the panel be found with wx's name lookup; it scrolls in steps of 8 pixels.
        panel->SetName("form");
        panel->SetScrollRate(8, 8);
        return true;
    }
    // Call after all controls are added: the panel takes the form's sizer and fills the frame,
    // then the frame is laid out and shown.
    void Finish(wxSizer* sizer)
    {
        panel->SetSizer(sizer);
        auto* fs = new wxBoxSizer(wxVERTICAL);
        fs->Add(panel, 1, wxEXPAND);
        frame->SetSizer(fs);
        frame->Layout();
        frame->Show();
    }
};

wxTextCtrl* Edit(wxWindow* parent, const char* name)
{
    // Width 96 pixels; -1 keeps the default height.
    auto* t = new wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxSize(96, -1));
    t->SetName(name);
    return t;
}

// A label and a control in a two-column grid.
void Row(wxFlexGridSizer* g, wxWindow* label, wxWindow* control)
{
    g->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    g->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
}
} // namespace

// ---- General Data ------------------------------------------------------------------------------

class CGenDataFormView : public wxView
{
public:
    bool OnCreate(wxDocument* doc, long) override
    {
        if (!m_win.Make(this, doc, "General Data")) return false;
        Build();
        // The controls exist even without a document; they are filled only when one is found.
        if (auto* d = ViewDocumentOf(this))
        {
            m_closer.SetDocument(d);
            SetUnitLabels();
            Load();
        }
        return true;
    }
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override
    {
        auto* h = dynamic_cast<CUpdateHint*>(hint);
        // Only a unit change or a reload request refreshes the form. Loading replaces any edits
        // not yet applied.
        if (h && (h->m_nHint == HintUnits || h->m_nHint == HintReloadGeneralData))
        {
            SetUnitLabels();
            Load();
            m_win.panel->Refresh();
        }
    }
    bool OnClose(bool deleteWindow) override { return CloseViewOfDocument(*this, deleteWindow); }

private:
    void Build()
    {
        wxWindow* p = m_win.panel;
        auto boxed = [p](const char* title) { return new wxStaticBoxSizer(wxVERTICAL, p, title); };
        // Radio boxes list their entries in the given number of columns; the bending axis uses
        // two, so y and z sit side by side.
        auto radio = [p](const char* title, std::initializer_list<const char*> labels,
                         const char* name, int columns = 1)
        {
            wxArrayString items;
            for (const char* l : labels)
                items.Add(l);
            auto* r = new wxRadioBox(p, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, items,
                                     columns, wxRA_SPECIFY_COLS);
            r->SetName(name);
            return r;
        };
        m_soil =
            radio("Soil Model", {"Elastic-plastic", "Specified P-Y curves", "Generated P-Y curves"},
                  "soilModel");
        m_loadCase = radio("Loadcase", {"Static", "Cyclic"}, "loadCase");
        m_increment =
            radio("Increment", {"Loads only", "Displacements only", "Both"}, "incrementType");
        m_analysis = radio("Analysis type", {"Standard", "Pushover"}, "analysisType");
        m_input = radio("Input", {"By level", "By node"}, "inputMode");
        m_axis = radio("Bending axis:", {"y", "z"}, "bendingAxis", 2);

        m_factor = Edit(p, "factorSoilE");
        m_increments = Edit(p, "increments");
        m_tolerance = Edit(p, "tolerance");
        m_load1 = Edit(p, "initialLoad1");
        m_load2 = Edit(p, "initialLoad2");
        m_ratio = Edit(p, "spacingRatio");
        m_maxNodes = Edit(p, "maxNodes");
        m_spacing = Edit(p, "maxNodeSpacing");
        m_steelE = Edit(p, "steelStiffness");
        m_toe = Edit(p, "toeLevel");
        m_curve = new wxChoice(p, wxID_ANY);
        m_curve->SetName("curveType");
        m_concrete = new wxChoice(p, wxID_ANY, wxDefaultPosition, wxSize(200, -1));
        m_concrete->SetName("concreteCode");
        m_steel = new wxChoice(p, wxID_ANY);
        m_steel->SetName("steelCode");
        m_usePF = new wxCheckBox(p, wxID_ANY, "Use partial factors for soil parameters and loads");
        m_usePF->SetName("usePartialFactors");
        m_layered = new wxCheckBox(p, wxID_ANY, "Apply layered soil adjustments to P-Y curves");
        m_layered->SetName("layeredSoil");
        m_apply = new wxButton(p, wxID_ANY, "Apply");
        m_apply->SetName("apply");
        m_undo = new wxButton(p, wxID_ANY, "Undo");
        m_undo->SetName("undo");
        m_lblSpacing = new wxStaticText(p, wxID_ANY, "Maximum node spacing:");
        m_lblToe = new wxStaticText(p, wxID_ANY, "Pile toe level:");
        m_lblTolerance = new wxStaticText(p, wxID_ANY, "Pushover tolerance:");
        m_lblLoads = new wxStaticText(p, wxID_ANY, "Initial loads:");
        m_lblSteelE = new wxStaticText(p, wxID_ANY, "User defined steel stiffness");
        // Each concrete entry carries its code as client data, so Show and Read match it by code,
        // not by position. Steel codes are plain positions.
        for (const auto& [code, name] : GenDataFormModel::ConcreteCodes())
            m_concrete->Append(W(name), reinterpret_cast<void*>(static_cast<intptr_t>(code)));
        for (const auto& name : GenDataFormModel::SteelCodes())
            m_steel->Append(W(name));

        // Left: soil and analysis.
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* soilRow = new wxBoxSizer(wxHORIZONTAL);
        soilRow->Add(m_soil, 0, wxRIGHT, 8);
        soilRow->Add(m_loadCase, 0, wxALIGN_TOP);
        left->Add(soilRow, 0, wxBOTTOM, 6);
        // Two columns, with 4 pixels between rows and between columns.
        auto* g1 = new wxFlexGridSizer(2, 4, 4);
        Row(g1, new wxStaticText(p, wxID_ANY, "Factor on soil E value:"), m_factor);
        Row(g1, new wxStaticText(p, wxID_ANY, "Number of increments:"), m_increments);
        left->Add(g1, 0, wxBOTTOM, 6);
        auto* incRow = new wxBoxSizer(wxHORIZONTAL);
        incRow->Add(m_increment, 0, wxRIGHT, 8);
        incRow->Add(m_analysis, 0);
        left->Add(incRow, 0, wxBOTTOM, 6);
        auto* push = boxed("Pushover");
        auto* g2 = new wxFlexGridSizer(2, 4, 4);
        Row(g2, new wxStaticText(p, wxID_ANY, "Pushover curve for specified"), m_curve);
        Row(g2, m_lblTolerance, m_tolerance);
        auto* loads = new wxBoxSizer(wxHORIZONTAL);
        loads->Add(new wxStaticText(p, wxID_ANY, "1"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
        loads->Add(m_load1, 0, wxRIGHT, 8);
        loads->Add(new wxStaticText(p, wxID_ANY, "2"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
        loads->Add(m_load2, 0);
        g2->Add(m_lblLoads, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        g2->Add(loads);
        push->Add(g2, 0, wxALL, 4);
        left->Add(push, 0, wxEXPAND | wxBOTTOM, 6);
        left->Add(m_layered, 0, wxBOTTOM, 6);

        // Right: nodes, input, section wizard options.
        auto* right = new wxBoxSizer(wxVERTICAL);
        auto* nodes = boxed("Node generation");
        auto* g3 = new wxFlexGridSizer(2, 4, 4);
        Row(g3,
            new wxStaticText(p, wxID_ANY,
                             "Ratio of maximum node spacing\nto minimum node spacing:"),
            m_ratio);
        Row(g3, new wxStaticText(p, wxID_ANY, "Maximum number of nodes:"), m_maxNodes);
        Row(g3, m_lblSpacing, m_spacing);
        nodes->Add(g3, 0, wxALL, 4);
        right->Add(nodes, 0, wxEXPAND | wxBOTTOM, 6);
        auto* inputRow = new wxBoxSizer(wxHORIZONTAL);
        inputRow->Add(m_input, 0, wxRIGHT, 8);
        auto* toe = new wxBoxSizer(wxVERTICAL);
        toe->Add(m_lblToe, 0, wxBOTTOM, 2);
        toe->Add(m_toe, 0);
        inputRow->Add(toe, 0, wxALIGN_CENTER_VERTICAL);
        right->Add(inputRow, 0, wxBOTTOM, 6);
        right->Add(m_usePF, 0, wxBOTTOM, 6);
        auto* wiz = boxed("Section Wizard Options");
        auto* g4 = new wxFlexGridSizer(2, 4, 4);
        Row(g4, new wxStaticText(p, wxID_ANY, "Concrete design code:"), m_concrete);
        Row(g4, new wxStaticText(p, wxID_ANY, "Steel design code:"), m_steel);
        Row(g4, m_lblSteelE, m_steelE);
        wiz->Add(g4, 0, wxALL, 4);
        wiz->Add(m_axis, 0, wxALL, 4);
        right->Add(wiz, 0, wxEXPAND | wxBOTTOM, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        buttons->Add(m_apply, 0, wxRIGHT, 6);
        buttons->Add(m_undo, 0);
        right->Add(buttons, 0, wxEXPAND | wxTOP, 6);

        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(left, 0, wxALL, 10);
        top->Add(right, 0, wxALL, 10);
        m_win.Finish(top);
        m_win.panel->FitInside();

        // Every control reports edits through Changed, which ignores them while Show fills the
        // form.
        for (wxRadioBox* r : {m_soil, m_loadCase, m_increment, m_analysis, m_input, m_axis})
            r->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { Changed(); });
        for (wxCheckBox* c : {m_usePF, m_layered})
            c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Changed(); });
        for (wxChoice* c : {m_curve, m_concrete, m_steel})
            c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Changed(); });
        for (wxTextCtrl* t :
             {m_factor, m_increments, m_tolerance, m_ratio, m_maxNodes, m_spacing, m_steelE, m_toe})
            t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        // The two initial loads count only when focus leaves them with a text different from the
        // last one seen. e.Skip lets wx finish its own focus handling.
        for (wxTextCtrl* t : {m_load1, m_load2})
            t->Bind(wxEVT_KILL_FOCUS,
                    [this](wxFocusEvent& e)
                    {
                        if (m_bLoading == 0 && m_lastLoads != LoadsText()) Changed();
                        e.Skip();
                    });
        m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
        // Undo discards edits by loading the document's values again.
        m_undo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Load(); });
        m_win.panel->Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(HelpGeneralData); });
    }

    // Both load texts in one string, so a change in either one is seen; e.g. "10" and "5" give
    // "10|5".
    wxString LoadsText() const { return m_load1->GetValue() + "|" + m_load2->GetValue(); }

    CViewDocument* Doc() { return ViewDocumentOf(this); }

    void SetUnitLabels()
    {
        CViewDocument* d = Doc();
        if (!d) return;
        const GenDataUnitLabels l = m_model.UnitLabels(d->Doc());
        m_lblSpacing->SetLabel(W(l.maxNodeSpacing));
        m_lblToe->SetLabel(W(l.toeLevel));
        m_lblTolerance->SetLabel(W(l.tolerance));
        m_lblLoads->SetLabel(W(l.initialLoads));
        m_lblSteelE->SetLabel(W(l.steelStiffness));
        // Labels change width with the units, so the panel is laid out again.
        m_win.panel->Layout();
    }

    void Load()
    {
        CViewDocument* d = Doc();
        if (!d) return;
        m_model.LoadFromDocument(d->Doc());
        Show(m_model.ToControls());
        UpdateControls();
    }

    void Show(const GenDataControls& c)
    {
        // While the counter is above zero, Changed and the load focus check ignore events.
        ++m_bLoading;
        m_soil->SetSelection(c.soilModel);
        m_loadCase->SetSelection(c.loadCase);
        m_increment->SetSelection(c.incrementType);
        m_analysis->SetSelection(c.analysisType);
        m_input->SetSelection(c.inputMode);
        m_axis->SetSelection(c.bendingAxis);
        m_usePF->SetValue(c.usePartialFactors);
        m_layered->SetValue(c.layeredSoil);
        // The curve list is refilled on every Show before its selection is set.
        m_curve->Clear();
        for (const auto& t : GenDataFormModel::CurveTypes())
            m_curve->Append(W(t));
        m_curve->SetSelection(c.curveType);
        m_steel->SetSelection(c.steelCode);
        // Cleared first, so a code missing from the list leaves no concrete entry chosen.
        m_concrete->SetSelection(wxNOT_FOUND);
        for (unsigned i = 0; i < m_concrete->GetCount(); ++i)
            if (reinterpret_cast<intptr_t>(m_concrete->GetClientData(i)) == c.concreteCode)
                m_concrete->SetSelection(static_cast<int>(i));
        // ChangeValue, unlike SetValue, sends no text event.
        m_factor->ChangeValue(W(c.factorSoilE));
        m_increments->ChangeValue(W(c.increments));
        m_ratio->ChangeValue(W(c.spacingRatio));
        m_maxNodes->ChangeValue(W(c.maxNodes));
        m_spacing->ChangeValue(W(c.maxNodeSpacing));
        m_toe->ChangeValue(W(c.toeLevel));
        m_tolerance->ChangeValue(W(c.tolerance));
        m_load1->ChangeValue(W(c.initialLoad1));
        m_load2->ChangeValue(W(c.initialLoad2));
        m_steelE->ChangeValue(W(c.steelStiffness));
        // The loaded texts become the base the focus check compares with.
        m_lastLoads = LoadsText();
        --m_bLoading;
    }

    GenDataControls Read() const
    {
        GenDataControls c;
        c.soilModel = m_soil->GetSelection();
        c.loadCase = m_loadCase->GetSelection();
        c.incrementType = m_increment->GetSelection();
        c.analysisType = m_analysis->GetSelection();
        c.inputMode = m_input->GetSelection();
        c.bendingAxis = m_axis->GetSelection();
        c.usePartialFactors = m_usePF->GetValue();
        c.layeredSoil = m_layered->GetValue();
        c.curveType = m_curve->GetSelection();
        c.steelCode = m_steel->GetSelection();
        const int sel = m_concrete->GetSelection();
        // No concrete choice reads as -1; otherwise it reads as the stored code, not the position.
        c.concreteCode =
            sel == wxNOT_FOUND
                ? -1
                : static_cast<int>(reinterpret_cast<intptr_t>(m_concrete->GetClientData(sel)));
        c.factorSoilE = U(m_factor->GetValue());
        c.increments = U(m_increments->GetValue());
        c.spacingRatio = U(m_ratio->GetValue());
        c.maxNodes = U(m_maxNodes->GetValue());
        c.maxNodeSpacing = U(m_spacing->GetValue());
        c.toeLevel = U(m_toe->GetValue());
        c.tolerance = U(m_tolerance->GetValue());
        c.initialLoad1 = U(m_load1->GetValue());
        c.initialLoad2 = U(m_load2->GetValue());
        c.steelStiffness = U(m_steelE->GetValue());
        return c;
    }

    void Changed()
    {
        if (m_bLoading) return;
        // Taking the current loads here keeps a later focus loss from counting the same edit
        // again.
        m_lastLoads = LoadsText();
        m_model.SetModified();
        UpdateControls();
    }

    void UpdateControls()
    {
        // Which controls are enabled follows from the soil, input, analysis and curve choices and
        // from whether there are unapplied edits. Undo is enabled together with Apply.
        const GenDataControlStates s = GenDataStates(
            m_soil->GetSelection(), m_input->GetSelection(), m_analysis->GetSelection(),
            m_curve->GetSelection(), m_model.IsModified());
        m_factor->Enable(s.factorSoilE);
        m_loadCase->Enable(s.loadCase);
        m_layered->Enable(s.layeredSoil);
        m_toe->Enable(s.toeLevel);
        m_lblToe->Enable(s.toeLevel);
        m_curve->Enable(s.curveList);
        m_tolerance->Enable(s.tolerance);
        m_load1->Enable(s.initialLoads);
        m_load2->Enable(s.initialLoads);
        m_apply->Enable(s.apply);
        m_undo->Enable(s.apply);
        m_steel->Enable(s.steelCode);
        m_steelE->Enable(s.steelStiffness);
    }

    void Apply()
    {
        CViewDocument* d = Doc();
        // Nothing is applied with no document or while an analysis runs.
        if (!d || d->AnalysisRunning()) return;
        const auto outcome = m_model.Apply(d->Doc(), Read(), m_closer,
                                           static_cast<const void*>(static_cast<wxView*>(this)));
        // After BadNumber or Refused the controls keep the user's text so it can be corrected; any
        // other outcome shows the model's values.
        if (outcome != GenDataFormModel::ApplyOutcome::BadNumber &&
            outcome != GenDataFormModel::ApplyOutcome::Refused)
            Show(m_model.ToControls());
        UpdateControls();
        // The top window and the panel are redrawn whatever the outcome.
        if (wxWindow* top = wxTheApp->GetTopWindow()) top->Refresh();
        m_win.panel->Refresh();
    }

    FormWindow m_win;
    GenDataFormModel m_model;
    CDocumentViewCloser m_closer;
    // Counts nested Show calls; non-zero means events come from filling the form.
    int m_bLoading = 0;
    // The load texts as last loaded or last seen by Changed, in the LoadsText form.
    wxString m_lastLoads;
    wxRadioBox *m_soil = nullptr, *m_loadCase = nullptr, *m_increment = nullptr,
               *m_analysis = nullptr, *m_input = nullptr, *m_axis = nullptr;
    wxTextCtrl *m_factor = nullptr, *m_increments = nullptr, *m_tolerance = nullptr,
               *m_load1 = nullptr, *m_load2 = nullptr, *m_ratio = nullptr, *m_maxNodes = nullptr,
               *m_spacing = nullptr, *m_steelE = nullptr, *m_toe = nullptr;
    wxChoice *m_curve = nullptr, *m_concrete = nullptr, *m_steel = nullptr;
    wxCheckBox *m_usePF = nullptr, *m_layered = nullptr;
    wxButton *m_apply = nullptr, *m_undo = nullptr;
    wxStaticText *m_lblSpacing = nullptr, *m_lblToe = nullptr, *m_lblTolerance = nullptr,
                 *m_lblLoads = nullptr, *m_lblSteelE = nullptr;
};

// ---- Convergence Control ---------------------------------------------------------------------

class CConvergeFormView : public wxView
{
public:
    bool OnCreate(wxDocument* doc, long) override
    {
        if (!m_win.Make(this, doc, "Convergence Control")) return false;
        wxWindow* p = m_win.panel;
        // Three columns per row: label, edit and unit label, with 6 pixels between rows and 8
        // between columns.
        auto* g = new wxFlexGridSizer(3, 6, 8);
        auto row = [&](const char* label, wxTextCtrl*& edit, const char* name, wxStaticText** unit)
        {
            edit = Edit(p, name);
            g->Add(new wxStaticText(p, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            g->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
            // Every row gets a third cell so the columns stay aligned. Rows without a unit show an
            // empty one; the others show "[unit]" until Load sets the label.
            auto* u = new wxStaticText(p, wxID_ANY, "[unit]");
            if (unit)
                *unit = u;
            else
                u->SetLabel("");
            g->Add(u, 0, wxALIGN_CENTER_VERTICAL);
            // The edit calls Changed on every text event.
            edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
        };
        row("Maximum number of iterations", m_iterations, "maxIterations", nullptr);
        row("Tolerance for displacement convergence", m_disp, "dispTolerance", &m_dispUnit);
        row("Tolerance for pressure convergence", m_pressure, "pressureTolerance", &m_pressureUnit);
        row("Damping coefficient", m_damping, "damping", nullptr);
        row("Maximum incremental displacement", m_incremental, "maxIncrementalDisp", &m_lengthUnit);
        m_apply = new wxButton(p, wxID_ANY, "Apply");
        m_apply->SetName("apply");
        m_undo = new wxButton(p, wxID_ANY, "Undo");
        m_undo->SetName("undo");
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(m_apply, 0, wxRIGHT, 6);
        buttons->Add(m_undo, 0);
        // The buttons under the right edge of the edits.
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(g, 0, wxBOTTOM, 10);
        column->Add(buttons, 0, wxALIGN_RIGHT);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(column, 0, wxALL, 12);
        m_win.Finish(top);
        m_win.panel->FitInside();
        m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
        m_undo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Load(); });
        p->Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(HelpConvergence); });
        // The unit labels must exist before Load sets them, so Load runs last.
        Load();
        return true;
    }
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject* hint) override
    {
        auto* h = dynamic_cast<CUpdateHint*>(hint);
        // Only a unit change reloads; other hints leave the form, and any unapplied edits, as they
        // are.
        if (h && h->m_nHint == HintUnits)
        {
            Load();
            m_win.panel->Refresh();
        }
    }
    bool OnClose(bool deleteWindow) override { return CloseViewOfDocument(*this, deleteWindow); }

private:
    void Load()
    {
        CViewDocument* d = ViewDocumentOf(this);
        if (!d) return;
        m_model.LoadFromDocument(d->Doc());
        const ConvergeUnitLabels l = m_model.UnitLabels(d->Doc());
        m_dispUnit->SetLabel(W(l.dispTolerance));
        m_pressureUnit->SetLabel(W(l.pressureTolerance));
        m_lengthUnit->SetLabel(W(l.maxIncrementalDisp));
        Show();
    }
    void Show()
    {
        // The counter makes Changed ignore any event while the texts are set.
        ++m_loading;
        const ConvergeControls c = m_model.ToControls();
        m_damping->ChangeValue(W(c.damping));
        m_disp->ChangeValue(W(c.dispTolerance));
        m_incremental->ChangeValue(W(c.maxIncrementalDisp));
        m_iterations->ChangeValue(W(c.maxIterations));
        m_pressure->ChangeValue(W(c.pressureTolerance));
        --m_loading;
        Enable();
        // Laid out again because the unit labels may have changed width.
        m_win.panel->Layout();
    }
    void Changed()
    {
        if (m_loading) return;
        m_model.SetModified();
        Enable();
    }
    void Enable()
    {
        // Apply and Undo are enabled only while the form model is marked modified.
        m_apply->Enable(m_model.IsModified());
        m_undo->Enable(m_model.IsModified());
    }
    void Apply()
    {
        CViewDocument* d = ViewDocumentOf(this);
        if (!d || d->AnalysisRunning()) return;
        // Positional initialisation assigns the five texts in ConvergeControls' member order, so
        // this list must keep that order.
        ConvergeControls c{U(m_damping->GetValue()), U(m_disp->GetValue()),
                           U(m_incremental->GetValue()), U(m_iterations->GetValue()),
                           U(m_pressure->GetValue())};
        // On BadNumber the texts stay as typed; otherwise they are shown again from the model.
        if (m_model.Apply(d->Doc(), c, static_cast<const void*>(static_cast<wxView*>(this))) !=
            ConvergeFormModel::ApplyOutcome::BadNumber)
            Show();
        Enable();
    }

    FormWindow m_win;
    ConvergeFormModel m_model;
    int m_loading = 0;
    wxTextCtrl *m_iterations = nullptr, *m_disp = nullptr, *m_pressure = nullptr,
               *m_damping = nullptr, *m_incremental = nullptr;
    wxStaticText *m_dispUnit = nullptr, *m_pressureUnit = nullptr, *m_lengthUnit = nullptr;
    wxButton *m_apply = nullptr, *m_undo = nullptr;
};

// Each returns a new heap-allocated view to the caller.
wxView* NewGenDataFormView()
{
    return new CGenDataFormView;
}

wxView* NewConvergeFormView()
{
    return new CConvergeFormView;
}

} // namespace Xeb::Forms

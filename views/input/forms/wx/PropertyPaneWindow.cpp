#include "views/input/forms/GeneralDataStore.h"
#include "views/input/forms/wx/FormsWx.h"
#include "views/input/forms/wx/WxPropGrid.h"

#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

namespace Xeb::Forms
{

namespace
{
// Closes the view of doc titled title ("Node Levels", or its caption "<document> : Node
// Levels"), unless it is the document's last: closing that one would close the document,
// which a change of general data never asks for.
void CloseUnlessLast(wxDocument* doc, const wxString& title)
{
    if (!doc || doc->GetViewsVector().size() <= 1) return;
    const wxString caption = doc->GetUserReadableName() + " : " + title;
    for (wxView* v : doc->GetViewsVector())
    {
        wxWindow* f = v->GetFrame();
        if (f && f->IsBeingDeleted()) continue;
        if (v->GetViewName() == title || (f && f->GetLabel() == caption))
        {
            if (f) f->Close(true);
            return;
        }
    }
}
} // namespace

void CDocumentViewCloser::CloseSoilViews()
{
    for (const char* title :
         {"Elastic-plastic soils", "Generated P-Y curves", "Specified P-Y curves"})
        CloseUnlessLast(m_pDoc, title);
}

void CDocumentViewCloser::CloseNodeLevelsView()
{
    CloseUnlessLast(m_pDoc, "Node Levels");
}

namespace
{
// The pane's size until its dock gives it one. The pane is laid out before that (its note
// shown or hidden as it gets its document): at the toolkit's default size of a few pixels
// the grid's description box would be drawn with a negative height.
const wxSize kFirstSize(280, 360);

wxPropertyGridManager* NewManager(wxWindow* parent)
{
    auto* m = new CRefusingPropGridManager();
    m->Create(parent, wxID_ANY, wxDefaultPosition, kFirstSize,
              wxPG_DESCRIPTION | wxPG_BOLD_MODIFIED);
    return m;
}
} // namespace

CPropertyPaneWindow::CPropertyPaneWindow(wxWindow* parent, PaneKind kind, CPrefData& prefs)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kFirstSize), m_pManager(NewManager(this)),
      m_pGrid(std::make_unique<CWxPropGrid>(m_pManager)), m_prefs(prefs),
      m_model(kind, *m_pGrid, m_prefs, m_views)
{
    // A refused value is told through the document, as every message of the panes.
    static_cast<CRefusingPropGridManager*>(m_pManager)->Refusing()->m_show =
        [this](const std::string& text)
    {
        if (m_pDoc)
            m_pDoc->Doc().Message(text, MessageButtons::Ok, MessageIcon::Warning);
        else
            wxMessageBox(wxString::FromUTF8(text), "Preferences", wxOK | wxICON_WARNING, this);
    };
    SetName(wxString::FromUTF8(PaneName(kind)));
    m_pManager->AddPage();
    // Taken at the manager's first layout: laid out now, before it has a size, its windows
    // would be given negative widths.
    m_pManager->SetDescBoxHeight(64, false);
    // The description box shows the help of the chosen item (the grid has no status bar of
    // its own to write it to, and shows no tip over the rows).
    m_pManager->SetName("grid");
    m_pNote = new wxStaticText(this, wxID_ANY, "");
    m_pNote->SetName("readOnlyNote");
    m_pNote->Hide();
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(m_pNote, 0, wxEXPAND | wxALL, 4);
    s->Add(m_pManager, 1, wxEXPAND);
    SetSizer(s);
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& e)
         {
             if (m_pNote->IsShown()) ShowNote();
             e.Skip();
             // Once the grid has its new width.
             CallAfter([this] { FitColumns(); });
         });
    m_pManager->Bind(wxEVT_PG_CHANGED, &CPropertyPaneWindow::OnChanged, this);
    m_pManager->Bind(wxEVT_PG_CHANGING, &CPropertyPaneWindow::OnChanging, this);
    // Enter or F2 on a chosen item opens its editor from the keyboard (the grid itself
    // only moves between items); Space on a tick box ticks or clears it.
    m_pManager->GetGrid()->Bind(
        wxEVT_KEY_DOWN,
        [this](wxKeyEvent& e)
        {
            wxPropertyGrid* grid = m_pManager->GetGrid();
            const int key = e.GetKeyCode();
            wxPGProperty* p = grid->GetSelection();
            if (p && !e.HasAnyModifiers() &&
                (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_F2) &&
                !grid->IsEditorFocused() && grid->GetEditorControl())
            {
                grid->SelectProperty(p, true);
                return;
            }
            if (p && !e.HasAnyModifiers() && key == WXK_SPACE && p->IsEnabled() &&
                dynamic_cast<wxBoolProperty*>(p))
            {
                grid->ChangePropertyValue(p, wxVariant(!p->GetValue().GetBool()));
                return;
            }
            e.Skip();
        });
    // Down or Up in an open list item's editor moves its choice to the next or previous
    // one, Enter takes it and Escape puts the item's own back. (The editor would take
    // each choice at once as it passed, and one refused on the way stopped it there.)
    Bind(wxEVT_CHAR_HOOK,
         [this](wxKeyEvent& e)
         {
             if (!e.HasAnyModifiers() && ListEditorKey(e.GetKeyCode())) return;
             e.Skip();
         });
    // F1 on any of the pane's windows arrives here as a help request.
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ViewHost().ShowHelp(PaneHelpContext(Kind())); });
}

CPropertyPaneWindow::~CPropertyPaneWindow() = default;

void CPropertyPaneWindow::SetDocument(CViewDocument* doc)
{
    // The grid is built anew: the keyboard, when it was in the pane (in an item's editor
    // just closed with Enter, say), stays in it on the same item, so that the next key
    // (a shortcut) is not lost with the editor.
    bool hadKeyboard = false;
    for (wxWindow* w = wxWindow::FindFocus(); w && !hadKeyboard; w = w->GetParent())
        hadKeyboard = w == this;
    wxPropertyGrid* grid = m_pManager->GetGrid();
    const PropId chosen = grid->GetSelection() ? m_pGrid->IdOf(grid->GetSelection()) : 0;
    m_pDoc = doc;
    m_views.SetDocument(doc);
    m_bRebuildPending = false;
    m_model.Rebuild(doc ? &doc->Doc() : nullptr);
    ShowNote();
    if (hadKeyboard)
    {
        if (wxPGProperty* p = chosen ? m_pGrid->Property(chosen) : nullptr)
            grid->SelectProperty(p, false);
        grid->SetFocus();
    }
    FitColumns();
    m_pManager->Refresh();
}

bool CPropertyPaneWindow::ListEditorKey(int key)
{
    wxPropertyGrid* grid = m_pManager->GetGrid();
    wxPGProperty* p = grid->GetSelection();
    auto* list = dynamic_cast<wxOwnerDrawnComboBox*>(grid->GetEditorControl());
    if (!p || !list || !list->IsEnabled() || list->IsPopupShown() || list->GetCount() == 0)
        return false;
    // Only while the keyboard is in that editor.
    bool inEditor = false;
    for (wxWindow* w = wxWindow::FindFocus(); w && !inEditor; w = w->GetParent())
        inEditor = w == list;
    if (!inEditor) return false;
    switch (key)
    {
    case WXK_DOWN:
    case WXK_UP:
    {
        const int last = static_cast<int>(list->GetCount()) - 1;
        const int at = list->GetSelection() == wxNOT_FOUND
                           ? 0
                           : list->GetSelection() + (key == WXK_DOWN ? 1 : -1);
        list->SetSelection(std::clamp(at, 0, last));
        grid->EditorsValueWasModified();
        return true;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!grid->IsEditorsValueModified()) return false;
        grid->CommitChangesFromEditor();
        return true;
    case WXK_ESCAPE:
        if (!grid->IsEditorsValueModified()) return false;
        list->SetSelection(p->GetChoiceSelection());
        grid->EditorsValueWasNotModified();
        return true;
    default:
        return false;
    }
}

void CPropertyPaneWindow::ShowNote()
{
    const wxString note = wxString::FromUTF8(m_model.ReadOnlyNote());
    m_pNote->SetLabel(note);
    m_pNote->Show(!note.empty());
    // Wrapped to the pane's width, in as many lines as that takes.
    if (!note.empty()) m_pNote->Wrap(std::max(120, GetClientSize().x - 8));
    Layout();
}

wxSize CPropertyPaneWindow::ColumnNeeds() const
{
    wxPropertyGrid* grid = m_pManager->GetGrid();
    int labels = 0, values = 0;
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
    {
        wxPGProperty* p = *it;
        if (p->IsCategory()) continue;
        labels = std::max(labels, grid->GetTextExtent(p->GetLabel()).x +
                                      static_cast<int>(p->GetDepth()) * grid->GetMarginWidth());
        int value = grid->GetTextExtent(p->GetValueAsString()).x;
        // A list draws its button beside the value while it is chosen.
        if (p->GetChoices().IsOk() && p->GetChoices().GetCount() > 0) value += grid->GetRowHeight();
        values = std::max(values, value);
    }
    // The cells' own padding on either side of the text.
    const int pad = grid->GetFontHeight() / 2;
    return {labels + 2 * pad, values + 2 * pad};
}

void CPropertyPaneWindow::FitColumns()
{
    if (IsBeingDeleted()) return;
    wxPropertyGrid* grid = m_pManager->GetGrid();
    const int width = grid->GetClientSize().x;
    if (width <= 0) return;
    const wxSize need = ColumnNeeds();
    int splitter = need.x;
    if (need.x + need.y > width) splitter = std::max(width - need.y, width * 2 / 5);
    grid->SetSplitterPosition(splitter);
    // A label wider than its column shows its words that fit and an ellipsis (the grid
    // would cut it at the column's edge, inside a word). Only the drawn text changes: the
    // item keeps its label, which refusals and the description box name.
    const int pad = grid->GetFontHeight() / 2;
    auto measure = [grid](const std::string& text)
    { return grid->GetTextExtent(wxString::FromUTF8(text)).x; };
    // Hidden items too, which an edit may show without a new fit.
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
    {
        wxPGProperty* p = *it;
        if (p->IsCategory()) continue;
        const int room =
            splitter - static_cast<int>(p->GetDepth()) * grid->GetMarginWidth() - 2 * pad;
        const wxString shown =
            wxString::FromUTF8(LabelInWidth(p->GetLabel().utf8_string(), room, measure));
        if (p->GetCell(0).HasText() && p->GetCell(0).GetText() == shown) continue;
        wxPGCell cell = p->GetCell(0);
        cell.SetText(shown);
        p->SetCell(0, cell);
    }
    grid->Refresh();
}

void CPropertyPaneWindow::DocumentChanged(CViewDocument* doc, long)
{
    if (doc == m_pDoc) m_bRebuildPending = true;
}

void CPropertyPaneWindow::OnChanging(wxPropertyGridEvent& event)
{
    // No model edit while an analysis runs on it.
    if (m_pDoc && m_pDoc->AnalysisRunning() && Kind() != PaneKind::Preferences)
    {
        event.Veto();
        return;
    }
    // Specified p-y curves cannot go with input by level: the choice is undone at once.
    if (Kind() != PaneKind::GeneralData || !m_pDoc) return;
    const PropId id = m_pGrid->IdOf(event.GetProperty());
    const wxVariant v = event.GetValue();
    // The impossible combination is put back at once (not kept in the editor as a
    // refused value).
    if ((id == 1 && v.GetLong() == 1 && m_pGrid->GetChoice(21) == 0) ||
        (id == 21 && v.GetLong() == 0 && m_pGrid->GetChoice(1) == 1))
    {
        m_bDropChange = true;
        return;
    }
    // Another soil model deletes the soil data: asked first.
    if (id == 1)
    {
        const std::string question =
            SoilModelChangeQuestion(m_pDoc->Model(), static_cast<int>(v.GetLong()));
        if (!question.empty() &&
            m_pDoc->Doc().Message(question, MessageButtons::OkCancel, MessageIcon::Question,
                                  MessageAnswer::Cancel) != MessageAnswer::Ok)
            // The user said no: the change is not stored and the list shows the model's
            // soil model again (no refusal of the value, which was sound).
            m_bDropChange = true;
    }
}

void CPropertyPaneWindow::OnChanged(wxPropertyGridEvent& event)
{
    if (m_bInChange) return;
    if (std::exchange(m_bDropChange, false))
    {
        m_model.Refresh();
        return;
    }
    const PropId id = m_pGrid->IdOf(event.GetProperty());
    if (!id) return;
    m_bInChange = true;
    const bool stored = m_model.ItemChanged(id);
    m_bInChange = false;
    if (stored && m_onChanged) m_onChanged();
}

} // namespace Xeb::Forms

#pragma once
// The widgets of general data editing: the "General Data" and "Convergence Control"
// form views and the property pane window that the main frame docks (Titles, Units,
// Preferences, General Data, Convergence Control).

#include "views/common/wx/ViewDocument.h"
#include "views/input/forms/PropertyPane.h"

#include <wx/defs.h>

#include <wx/panel.h>

#include <functional>
#include <memory>

class wxPropertyGridManager;
class wxPropertyGridEvent;
class wxStaticText;

namespace Xeb::Forms
{

class CWxPropGrid;

// Closes a document's views through the view host.
class CDocumentViewCloser : public IGeneralDataViews
{
public:
    explicit CDocumentViewCloser(wxDocument* doc = nullptr) : m_pDoc(doc) {}
    void SetDocument(wxDocument* doc) { m_pDoc = doc; }
    void CloseSoilViews() override;
    void CloseNodeLevelsView() override;

private:
    wxDocument* m_pDoc;
};

// A docked property pane.
class CPropertyPaneWindow : public wxPanel
{
public:
    // prefs: the program's preferences, which the Preferences pane edits in place.
    CPropertyPaneWindow(wxWindow* parent, PaneKind kind, CPrefData& prefs);
    ~CPropertyPaneWindow() override;

    PaneKind Kind() const { return m_model.Kind(); }
    // Runs after each edit the pane stored.
    std::function<void()> m_onChanged;

    // The active document (null: none): the grid is built again for it.
    void SetDocument(CViewDocument* doc);
    // A hint sent to the views and panes of doc: the grid is built again when the
    // program is next idle (the pane's own edit finishes first).
    void DocumentChanged(CViewDocument* doc, long hint);
    CViewDocument* Document() const { return m_pDoc; }
    bool RebuildPending() const { return m_bRebuildPending; }
    wxPropertyGridManager* Manager() const { return m_pManager; }
    // The line above the grid that says why its items are read-only (hidden otherwise).
    wxStaticText* Note() const { return m_pNote; }
    // The widths the grid's two columns ask for, in pixels: the widest label shown with
    // its indent, and the widest value shown (with room for a list's button).
    wxSize ColumnNeeds() const;
    // Places the splitter: labels whole when both columns fit; otherwise the values are
    // shown whole and the labels are cut, keeping at least two fifths of the width.
    void FitColumns();
    CWxPropGrid& Grid() { return *m_pGrid; }

private:
    void OnChanged(wxPropertyGridEvent& event);
    void OnChanging(wxPropertyGridEvent& event);

    void ShowNote();
    // A key in the chosen list item's editor, while it has the keyboard: Down and Up move
    // its choice, Enter takes a moved choice, Escape puts the item's own back. False
    // (nothing done) for any other key or window.
    bool ListEditorKey(int key);

    wxPropertyGridManager* m_pManager = nullptr;
    wxStaticText* m_pNote = nullptr;
    std::unique_ptr<CWxPropGrid> m_pGrid;
    CPrefData& m_prefs;
    CDocumentViewCloser m_views;
    CViewDocument* m_pDoc = nullptr;
    bool m_bRebuildPending = false;
    bool m_bInChange = false;
    // The user declined the change being made: it is not stored.
    bool m_bDropChange = false;
    PropertyPaneModel m_model;
};

// View factories of the two forms.
wxView* NewGenDataFormView();
wxView* NewConvergeFormView();

} // namespace Xeb::Forms

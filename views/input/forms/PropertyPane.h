#pragma once
// A property pane without its window: its kind, its update hint, its grid utility over
// the active model, and what happens after the user changed an item.

#include "views/common/HelpContexts.h"
#include "views/input/forms/GeneralDataStore.h"
#include "views/input/forms/PreferencesPropGridUtils.h"
#include "views/input/forms/PropGridUtils.h"

#include <functional>
#include <memory>
#include <string>

namespace Xeb::Forms
{

enum class PaneKind
{
    Titles = 0,
    Units = 1,
    Preferences = 2,
    GeneralData = 3,
    Convergence = 4,
};
constexpr int kPaneKinds = 5;

// The kind of a pane number (0 to 4); Titles for any other number.
PaneKind PaneKindOf(int number);
// The name of the pane's window ("pane0" to "pane4"), by which the desktop finds it.
std::string PaneName(PaneKind kind);

// The hint a pane sends after an edit: Titles 146, Units 7, the others 8.
long PaneHint(PaneKind kind);
// "Titles", "Units", "Preferences", "General Data", "Convergence Control".
std::string PaneTitle(PaneKind kind);
// The help context F1 in the pane opens.
HelpContext PaneHelpContext(PaneKind kind);

// An item's label as a pane shows it in width (measure gives a text's width): whole when
// it fits, else its words that fit followed by an ellipsis; only a first word wider than
// that is cut inside.
std::string LabelInWidth(const std::string& label, int width,
                         const std::function<int(const std::string&)>& measure);

class PropertyPaneModel
{
public:
    PropertyPaneModel(PaneKind kind, IPropGrid& grid, CPrefData& prefs, IGeneralDataViews& views)
        : m_kind(kind), m_grid(grid), m_prefs(prefs), m_views(views)
    {
    }

    PaneKind Kind() const { return m_kind; }
    long GetUpdateHint() const { return PaneHint(m_kind); }
    CXebDoc* Document() const { return m_pDoc; }

    // Makes a new grid utility for doc (null: no active model) and builds the grid.
    void Rebuild(CXebDoc* doc);
    // Sets the items from the data again.
    void Refresh();
    // The user changed item id: the utility shows or hides items and stores the grid,
    // then the document's views and panes get the pane's hint. True when stored.
    bool ItemChanged(PropId id);
    PropGridUtils* Utils() const { return m_pUtils.get(); }
    // The line the pane shows above its grid while its items are read-only because the
    // model has results, saying how to edit them; empty otherwise.
    std::string ReadOnlyNote() const;

private:
    void NotifyDataChanged();

    PaneKind m_kind;
    IPropGrid& m_grid;
    CPrefData& m_prefs;
    IGeneralDataViews& m_views;
    CXebDoc* m_pDoc = nullptr;
    std::unique_ptr<PropGridUtils> m_pUtils;
};

} // namespace Xeb::Forms

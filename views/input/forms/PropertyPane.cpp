/*
 * Implements the window-free side of a property pane. Small functions map a pane kind to its
 * number, window name, title, hint and help context, and LabelInWidth shortens labels.
 * PropertyPaneModel ties a kind to its grid utility. Rebuild must run first; until then Refresh
 * and ItemChanged do nothing. After an edit, ItemChanged lets the utility adjust visibility and
 * store the grid; only when something was stored does the active document get the pane's hint.
 */
#include "views/input/forms/PropertyPane.h"

#include "views/input/forms/GeneralDataPropGridUtils.h"

#include <string_view>

namespace Xeb::Forms
{

PaneKind PaneKindOf(int number)
{
    // Out-of-range numbers fall back to Titles; e.g. 4 gives Convergence, while 7 and -1 give
    // Titles.
    return number >= 0 && number < kPaneKinds ? static_cast<PaneKind>(number) : PaneKind::Titles;
}

std::string PaneName(PaneKind kind)
{
    return "pane" + std::to_string(static_cast<int>(kind));
}

std::string LabelInWidth(const std::string& label, int width,
                         const std::function<int(const std::string&)>& measure)
{
    if (measure(label) <= width) return label;
    static const std::string kEllipsis = "\u2026";
    // The words before each blank, as long as they fit with the ellipsis after them.
    std::string shown;
    // Tries ever longer word prefixes and keeps the last that fits. E.g. for "Maximum node spacing
    // [m]", where "Maximum node…" fits but "Maximum node spacing…" does not, the result is
    // "Maximum node…".
    for (size_t blank = label.find(' '); blank != std::string::npos;
         blank = label.find(' ', blank + 1))
    {
        std::string words = label.substr(0, blank);
        // Nothing that joins a word to the next one is left before the ellipsis.
        while (!words.empty() &&
               std::string_view(" ,;:(/-").find(words.back()) != std::string::npos)
            words.pop_back();
        if (words.empty()) continue;
        // The first prefix that is too wide ends the search.
        if (measure(words + kEllipsis) > width) break;
        shown = words;
    }
    if (!shown.empty()) return shown + kEllipsis;
    // Not even the first word fits: as many whole characters of it as do.
    size_t end = 0;
    while (end < label.size())
    {
        size_t next = end + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut never splits one. If
        // not even one character fits, only the ellipsis is returned.
        while (next < label.size() && (static_cast<unsigned char>(label[next]) & 0xC0) == 0x80)
            ++next;
        if (measure(label.substr(0, next) + kEllipsis) > width) break;
        end = next;
    }
    return label.substr(0, end) + kEllipsis;
}

long PaneHint(PaneKind kind)
{
    switch (kind)
    {
    case PaneKind::Titles:
        return HintTitles;
    case PaneKind::Units:
        return HintUnits;
    default:
        return HintGeneral;
    }
}

HelpContext PaneHelpContext(PaneKind kind)
{
    switch (kind)
    {
    case PaneKind::Titles:
        return HelpTitles;
    case PaneKind::Units:
        return HelpUnits;
    case PaneKind::Preferences:
        return HelpPreferences;
    case PaneKind::GeneralData:
        return HelpGeneralData;
    default:
        return HelpConvergence;
    }
}

std::string PaneTitle(PaneKind kind)
{
    switch (kind)
    {
    case PaneKind::Titles:
        return "Titles";
    case PaneKind::Units:
        return "Units";
    case PaneKind::Preferences:
        return "Preferences";
    case PaneKind::GeneralData:
        return "General Data";
    default:
        return "Convergence Control";
    }
}

void PropertyPaneModel::Rebuild(CXebDoc* doc)
{
    m_pDoc = doc;
    // The old utility is dropped before the grid is cleared. The Preferences utility ignores doc
    // and works on the program's preferences.
    m_pUtils.reset();
    m_grid.Clear();
    switch (m_kind)
    {
    case PaneKind::Titles:
        m_pUtils = std::make_unique<TitlesPropGridUtils>(m_grid, doc);
        break;
    case PaneKind::Units:
        m_pUtils = std::make_unique<UnitsPropGridUtils>(m_grid, doc);
        break;
    case PaneKind::Preferences:
        m_pUtils = std::make_unique<PreferencesPropGridUtils>(m_grid, m_prefs);
        break;
    case PaneKind::GeneralData:
        m_pUtils = std::make_unique<GeneralDataPropGridUtils>(m_grid, doc, m_views);
        break;
    case PaneKind::Convergence:
        m_pUtils = std::make_unique<ConvergencePropGridUtils>(m_grid, doc);
        break;
    }
    m_pUtils->AddProperties();
}

std::string PropertyPaneModel::ReadOnlyNote() const
{
    // Titles, units and preferences change no result and stay editable.
    const bool modelItems = m_kind == PaneKind::GeneralData || m_kind == PaneKind::Convergence;
    // Empty for the other three kinds, with no document, or when the model has no results.
    if (!modelItems || !m_pDoc || m_pDoc->m_model.m_vResults.empty()) return {};
    return "Read-only while the model has results: Analysis > Delete Results to edit.";
}

void PropertyPaneModel::Refresh()
{
    if (m_pUtils) m_pUtils->SetValues();
}

bool PropertyPaneModel::ItemChanged(PropId id)
{
    if (!m_pUtils) return false;
    // SetFields runs before GetValues, and the views are told only when GetValues stored
    // something.
    m_pUtils->SetFields(id);
    if (!m_pUtils->GetValues()) return false;
    NotifyDataChanged();
    return true;
}

void PropertyPaneModel::NotifyDataChanged()
{
    // With no active document the edit is still stored, but no view is told.
    if (m_pDoc) m_pDoc->UpdateAllViewsAndPanes(nullptr, GetUpdateHint());
}

} // namespace Xeb::Forms

#include "views/input/forms/PropertyPane.h"

#include "views/input/forms/GeneralDataPropGridUtils.h"

namespace Xeb::Forms
{

PaneKind PaneKindOf(int number)
{
    return number >= 0 && number < kPaneKinds ? static_cast<PaneKind>(number) : PaneKind::Titles;
}

std::string PaneName(PaneKind kind)
{
    return "pane" + std::to_string(static_cast<int>(kind));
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
    m_pUtils->SetFields(id);
    if (!m_pUtils->GetValues()) return false;
    NotifyDataChanged();
    return true;
}

void PropertyPaneModel::NotifyDataChanged()
{
    if (m_pDoc) m_pDoc->UpdateAllViewsAndPanes(nullptr, GetUpdateHint());
}

} // namespace Xeb::Forms

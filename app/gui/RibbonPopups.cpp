#include "app/gui/RibbonPopups.h"

#include <wx/eventfilter.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <functional>
#include <memory>

namespace Xeb
{

namespace
{
// Every panel of the ribbon, page by page.
void ForEachPanel(wxRibbonBar* ribbon, const std::function<void(wxRibbonPanel*)>& f)
{
    std::function<void(wxWindow*)> walk = [&](wxWindow* w)
    {
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(w)) f(panel);
        for (wxWindow* c : w->GetChildren())
            walk(c);
    };
    walk(ribbon);
}

class CRibbonPopupCloser : public wxEventFilter
{
public:
    explicit CRibbonPopupCloser(wxRibbonBar* ribbon) : m_ribbon(ribbon)
    {
        wxEvtHandler::AddFilter(this);
        ribbon->Bind(wxEVT_DESTROY,
                     [this](wxWindowDestroyEvent& e)
                     {
                         if (e.GetEventObject() == m_ribbon) Remove();
                         e.Skip();
                     });
    }
    ~CRibbonPopupCloser() override { Remove(); }

    int FilterEvent(wxEvent& event) override
    {
        if (!m_ribbon) return Event_Skip;
        const wxEventType t = event.GetEventType();
        if (t == wxEVT_KEY_DOWN || t == wxEVT_CHAR_HOOK)
        {
            if (static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE &&
                CloseRibbonPopups(m_ribbon))
                return Event_Processed;
            return Event_Skip;
        }
        if (t != wxEVT_LEFT_DOWN && t != wxEVT_RIGHT_DOWN && t != wxEVT_MIDDLE_DOWN)
            return Event_Skip;
        // A click inside an open popup, or on the group's own button, is the popup's.
        auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
        bool inside = false;
        ForEachPanel(m_ribbon,
                     [&](wxRibbonPanel* panel)
                     {
                         wxRibbonPanel* open = panel->GetExpandedPanel();
                         if (!open || inside) return;
                         for (wxWindow* w = target; w; w = w->GetParent())
                             if (w == open || w == panel || w == open->GetParent()) inside = true;
                     });
        if (!inside) CloseRibbonPopups(m_ribbon);
        return Event_Skip;
    }

private:
    void Remove()
    {
        if (!m_ribbon) return;
        wxEvtHandler::RemoveFilter(this);
        m_ribbon = nullptr;
    }
    wxRibbonBar* m_ribbon;
};

std::unique_ptr<CRibbonPopupCloser> s_closer;
} // namespace

bool CloseRibbonPopups(wxRibbonBar* ribbon)
{
    bool closed = false;
    ForEachPanel(ribbon,
                 [&](wxRibbonPanel* panel)
                 {
                     // The folded group holds the open popup; the popup's own panel is
                     // expanded from it.
                     if (panel->IsMinimised() && panel->GetExpandedPanel() &&
                         panel->GetExpandedPanel() != panel)
                         closed = panel->HideExpanded() || closed;
                 });
    return closed;
}

void CloseRibbonPopupsOnEscapeOrClickOutside(wxRibbonBar* ribbon)
{
    s_closer = std::make_unique<CRibbonPopupCloser>(ribbon);
}

} // namespace Xeb

#include "app/gui/WindowPlacement.h"

#include "app/core/AppRules.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace Xeb
{

namespace
{
// How long after it shows a window is still being placed (the window manager has placed
// it by then; a user's move comes later).
constexpr int kSettleMillis = 1500;
// How long after it shows a window that never stands where it belongs is taken as placed.
constexpr int kPlacedAfterMillis = 5000;
} // namespace

void PlaceOnceShown(wxTopLevelWindow& window, std::function<wxPoint()> where, bool showing)
{
    struct Placing
    {
        std::function<wxPoint()> where;
        wxLongLong shownAt = 0;
        bool done = false;
    };
    auto placing = std::make_shared<Placing>();
    placing->where = std::move(where);
    if (showing) placing->shownAt = wxGetLocalTimeMillis();
    window.Bind(wxEVT_SHOW,
                [placing](wxShowEvent& e)
                {
                    e.Skip();
                    if (e.IsShown() && !placing->done) placing->shownAt = wxGetLocalTimeMillis();
                });
    window.Bind(wxEVT_MOVE,
                [placing, &window](wxMoveEvent& e)
                {
                    e.Skip();
                    if (placing->done || placing->shownAt == 0) return;
                    placing->done = true;
                    const wxPoint at = window.GetPosition(), wanted = placing->where();
                    if (wxGetLocalTimeMillis() - placing->shownAt > 2000 || window.IsMaximized() ||
                        (std::abs(at.x - wanted.x) < 8 && std::abs(at.y - wanted.y) < 8))
                        return;
                    window.Move(wanted);
                });
}

void WhenPlaced(wxTopLevelWindow& window, std::function<bool()> placed, std::function<void()> then)
{
    struct Waiting
    {
        std::function<bool()> placed;
        std::function<void()> then; // empty once it ran
        bool shown = false;
        wxTimer timer;
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->placed = std::move(placed);
    waiting->then = std::move(then);
    std::weak_ptr<Waiting> weak = waiting;
    auto run = [weak]
    {
        const auto w = weak.lock();
        if (!w || !w->then) return;
        w->timer.Stop();
        auto act = std::move(w->then);
        w->then = nullptr;
        act();
    };
    auto check = [weak, run]
    {
        const auto w = weak.lock();
        if (w && w->shown && w->then && w->placed()) run();
    };
    waiting->timer.Bind(wxEVT_TIMER, [run](wxTimerEvent&) { run(); });
    window.Bind(wxEVT_SHOW,
                [waiting, check](wxShowEvent& e)
                {
                    e.Skip();
                    if (!e.IsShown() || waiting->shown) return;
                    waiting->shown = true;
                    waiting->timer.StartOnce(kPlacedAfterMillis);
                    check();
                });
    window.Bind(wxEVT_SIZE,
                [check](wxSizeEvent& e)
                {
                    e.Skip();
                    check();
                });
    window.Bind(wxEVT_MOVE,
                [check](wxMoveEvent& e)
                {
                    e.Skip();
                    check();
                });
}

namespace
{
Rect ToRect(const wxRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// The owner a new window is centred on: its parent's top-level window when that shows,
// else the main window.
wxTopLevelWindow* OwnerOf(wxTopLevelWindow* window)
{
    auto* main = dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow());
    wxWindow* parent = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
    if (auto* owner = dynamic_cast<wxTopLevelWindow*>(parent);
        owner && owner != window && owner->IsShown())
        return owner;
    return main && main != window && main->IsShown() ? main : nullptr;
}

void KeepPlacedWhileSettling(wxTopLevelWindow& window, std::function<wxPoint()> where)
{
    // The window manager may place a new dialog after the toolkit has reported it where
    // it asked to be, and its size may arrive after it shows: for a short while after it
    // shows, each move, new size or idle time that finds it away from where() (asked again
    // each time) brings it back. A move by the user comes later and stays.
    struct Placing
    {
        std::function<wxPoint()> where;
        wxLongLong shownAt = 0; // 0: placed
    };
    auto placing = std::make_shared<Placing>();
    placing->where = std::move(where);
    placing->shownAt = wxGetLocalTimeMillis(); // it is showing now
    auto settle = [placing, &window]
    {
        if (placing->shownAt == 0 || window.IsMaximized()) return;
        if (wxGetLocalTimeMillis() - placing->shownAt > kSettleMillis)
        {
            placing->shownAt = 0;
            return;
        }
        const wxPoint at = window.GetPosition(), wanted = placing->where();
        if (std::abs(at.x - wanted.x) >= 8 || std::abs(at.y - wanted.y) >= 8) window.Move(wanted);
    };
    window.Bind(wxEVT_MOVE,
                [settle](wxMoveEvent& e)
                {
                    e.Skip();
                    settle();
                });
    window.Bind(wxEVT_SIZE,
                [settle](wxSizeEvent& e)
                {
                    e.Skip();
                    settle();
                });
    window.Bind(wxEVT_IDLE,
                [settle](wxIdleEvent& e)
                {
                    e.Skip();
                    settle();
                });
}

class CCentreNewWindows : public wxEventFilter
{
public:
    CCentreNewWindows() { wxEvtHandler::AddFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_SHOW || !wxTheApp) return Event_Skip;
        auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        if (!window || !static_cast<wxShowEvent&>(event).IsShown() ||
            window == wxTheApp->GetTopWindow() || window->IsMaximized())
            return Event_Skip;
        wxTopLevelWindow* owner = OwnerOf(window);
        if (!owner || !Remember(window)) return Event_Skip;
        const int display = wxDisplay::GetFromWindow(owner);
        const Rect area =
            ToRect(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                       .GetClientArea());
        const Rect over = ToRect(owner->GetRect());
        // Centred at the size the window has when it is placed: as it shows, the toolkit
        // may still report a size of a few pixels (the window then stood with its corner
        // at the middle of its owner).
        auto centred = [window, over, area]
        {
            const wxSize size = window->GetSize();
            const Rect at = CentredOn(over, size.x, size.y, area);
            return wxPoint(at.x, at.y);
        };
        window->Move(centred());
        KeepPlacedWhileSettling(*window, centred);
        return Event_Skip;
    }

    // False when window was placed already.
    bool Remember(wxTopLevelWindow* window)
    {
        if (!m_placed.insert(window).second) return false;
        window->Bind(wxEVT_DESTROY,
                     [this, window](wxWindowDestroyEvent& e)
                     {
                         if (e.GetEventObject() == window) m_placed.erase(window);
                         e.Skip();
                     });
        return true;
    }

private:
    std::set<wxWindow*> m_placed;
};

// Lives as long as the program (the filter list keeps it).
CCentreNewWindows* s_centring = nullptr;
} // namespace

void CentreNewWindowsOnOwner()
{
    if (!s_centring) s_centring = new CCentreNewWindows;
}

void LeaveInPlace(wxTopLevelWindow& window)
{
    if (s_centring) s_centring->Remember(&window);
}

} // namespace Xeb

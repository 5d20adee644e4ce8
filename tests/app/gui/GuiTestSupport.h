#pragma once
// What the GUI tests share: letting the toolkit catch up, and screenshots of a window
// (to $XEB_SCREENSHOT_DIR when it is set).

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/debug.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The few calls of the toolkit's drawing library that read the screen back (its
// development headers are not needed for this).
extern "C"
{
    typedef struct _GdkPixbuf GdkPixbuf;
    GdkWindow* gdk_get_default_root_window();
    GdkPixbuf* gdk_pixbuf_get_from_window(GdkWindow*, int, int, int, int);
    int gdk_pixbuf_save(GdkPixbuf*, const char*, const char*, void**, ...);
    void g_object_unref(void*);
}

namespace GuiTest
{

// The toolkit's assertion failures, recorded instead of shown in a box that no one
// answers (the test environment installs the recorder).
inline std::vector<std::string>& Assertions()
{
    static std::vector<std::string> failed;
    return failed;
}
inline void RecordAssertions()
{
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond,
           const wxString& msg)
        {
            const std::string text =
                (file + ":" + wxString::Format("%d", line) + " " + func + ": " + cond + " " + msg)
                    .utf8_string();
            std::fprintf(stderr, "assertion failed: %s\n", text.c_str());
            Assertions().push_back(text);
        });
}

// The bytes of a file ("" when it cannot be read).
inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets modal dialogs show for real (true) or answers them unseen, as the tests do by
// default (false).
void ShowDialogs(bool shown);

// Lets the window manager and the toolkit's paint cycle catch up.
inline void Pump(int ms = 100)
{
    wxStopWatch sw;
    while (sw.Time() < ms)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        wxMilliSleep(10);
    }
}

// Closes, without asking, every document whose file lies in dir.
inline void CloseDocumentsIn(const std::filesystem::path& dir)
{
    for (wxDocument* d : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (d->GetFilename().utf8_string().rfind(dir.string(), 0) == 0)
        {
            d->Modify(false);
            d->Close();
            d->DeleteAllViews();
        }
    Pump();
}

// Ends the program as the end of its message loop does: documents and main window gone,
// then exit.
inline void CloseProgram(wxDocManager* documents)
{
    if (!wxTheApp || !wxTheApp->GetTopWindow()) return;
    if (documents) documents->Clear(true);
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Destroy();
    Pump();
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// While it lives: records the text of every message box and answers every modal dialog
// OK without showing it.
struct RecordMessageBoxes : wxModalDialogHook
{
    std::vector<std::string> messages;
    RecordMessageBoxes() { Register(); }
    ~RecordMessageBoxes() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
            messages.push_back(m->GetMessage().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Runs script inside the next modal dialog of kind D (its own event loop), letting the
// dialog show (with ShowDialogs(true)).
template <class D> struct RunInDialog : wxModalDialogHook
{
    std::function<void(D&)> script;
    explicit RunInDialog(std::function<void(D&)> s) : script(std::move(s)) { Register(); }
    ~RunInDialog() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        auto* d = dynamic_cast<D*>(dialog);
        if (!d) return wxID_NONE;
        wxTheApp->CallAfter(
            [this, d]
            {
                Pump(500);
                script(*d);
            });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

inline void Screenshot(wxWindow* w, const std::string& name)
{
    const char* dir = std::getenv("XEB_SCREENSHOT_DIR");
    if (!dir || !*dir || !w) return;
    w->Update();
    Pump(400);
    // What the X server shows now, read from the root window.
    wxRect r = w->GetScreenRect();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot) return;
    std::filesystem::create_directories(dir);
    gdk_pixbuf_save(shot, (std::filesystem::path(dir) / (name + ".png")).c_str(), "png", nullptr,
                    nullptr);
    g_object_unref(shot);
}

// The whole screen (a window of the toolkit's or of another program may stand beyond the
// main window).
inline void ScreenshotOfTheScreen(const std::string& name)
{
    const char* dir = std::getenv("XEB_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    Pump(400);
    const wxSize size = wxGetDisplaySize();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), 0, 0, size.x, size.y);
    if (!shot) return;
    std::filesystem::create_directories(dir);
    gdk_pixbuf_save(shot, (std::filesystem::path(dir) / (name + ".png")).c_str(), "png", nullptr,
                    nullptr);
    g_object_unref(shot);
}

// The toolkit's own call that answers its message box (its development headers are not
// needed for it): the watchdog's way to close a box the key left open.
extern "C" void gtk_dialog_response(void* dialog, int response);
constexpr int kGtkResponseOk = -5;
constexpr int kGtkResponseNo = -9;
constexpr int kGtkResponseYes = -8;

// While it lives: lets every message box show for real (with ShowDialogs(true)), presses
// key in it once it shows, and keeps its text. A box still open seconds after the key is
// given leftOpen (a GTK response: the answer the caller counts as wrong, so that the test
// sees it), never left to wait for a key that does not come.
struct KeyInMessageBox : wxModalDialogHook
{
    struct Watchdog : wxTimer
    {
        std::function<void()> bark;
        void Notify() override { bark(); }
    };
    int key;
    int leftOpen;
    std::string shot;
    std::vector<std::string> texts;
    wxMessageDialog* open = nullptr;
    Watchdog watchdog;

    KeyInMessageBox(int k, int response, std::string screenshot)
        : key(k), leftOpen(response), shot(std::move(screenshot))
    {
        Register();
    }
    ~KeyInMessageBox() override
    {
        watchdog.Stop();
        Unregister();
    }
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        texts.push_back(box->GetMessage().utf8_string());
        open = box;
        wxTheApp->CallAfter(
            [this]
            {
                Pump(500);
                if (wxWindow* top = wxTheApp->GetTopWindow()) Screenshot(top, shot);
                wxUIActionSimulator keys;
                keys.Char(key);
            });
        watchdog.bark = [this]
        {
            if (open && open->GetHandle()) gtk_dialog_response(open->GetHandle(), leftOpen);
        };
        watchdog.StartOnce(5000);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        open = nullptr;
        watchdog.Stop();
    }
};

// While it lives: plays the user in each save dialog (a file dialog) and answers each
// message box. Round i of `rounds` is what the user does in the i-th dialog: types a path
// and chooses a type (-1: as it shows), then OK; an empty path (or no round left) is
// Cancel. A round with a screenshot's name lets the dialog show (with ShowDialogs(true))
// and takes a picture of the screen first. Message box i gets answers[i] (OK when none
// is left). What each dialog proposed, the message texts and whether a dialog would have
// asked the toolkit's own replace question are kept.
struct SaveDialogScript : wxModalDialogHook
{
    struct Round
    {
        std::string path;
        int filter = -1;
        std::string shot;
    };
    std::vector<Round> rounds;
    std::vector<int> answers;
    std::vector<std::string> proposed; // the folder and name each dialog proposed
    std::vector<std::string> messages;
    bool toolkitPrompt = false;

    SaveDialogScript(std::vector<Round> r, std::vector<int> a)
        : rounds(std::move(r)), answers(std::move(a))
    {
        Register();
    }
    ~SaveDialogScript() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(m->GetMessage().utf8_string());
            return messages.size() <= answers.size() ? answers[messages.size() - 1] : wxID_OK;
        }
        auto* f = dynamic_cast<wxFileDialog*>(dialog);
        // The toolkit's file dialog enters the hooks twice as it shows (its own ShowModal,
        // then the dialog's): the second is the same showing.
        if (!f || f == showing) return wxID_NONE;
        const size_t i = proposed.size();
        proposed.push_back(
            (wxFileName(f->GetDirectory(), f->GetFilename()).GetFullPath()).utf8_string());
        toolkitPrompt = toolkitPrompt || f->HasFlag(wxFD_OVERWRITE_PROMPT);
        if (i >= rounds.size() || rounds[i].path.empty()) return wxID_CANCEL;
        const Round round = rounds[i];
        auto play = [f, round]
        {
            if (round.filter >= 0) f->SetFilterIndex(round.filter);
            f->SetPath(wxString::FromUTF8(round.path));
            Pump(300);
        };
        if (round.shot.empty())
        {
            play();
            return wxID_OK;
        }
        showing = f;
        wxTheApp->CallAfter(
            [f, round, play]
            {
                Pump(500);
                ScreenshotOfTheScreen(round.shot);
                play();
                f->EndModal(wxID_OK);
            });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == showing) showing = nullptr;
    }

private:
    wxFileDialog* showing = nullptr; // shown for real, until it ends
};

// The (last) view of doc that is a T; null when there is none.
template <class T> T* ViewOf(wxDocument* doc)
{
    T* found = nullptr;
    for (wxView* v : doc->GetViewsVector())
        if (auto* t = dynamic_cast<T*>(v)) found = t;
    return found;
}

// Types text into a grid cell through its editor (a text field or a choice), as the user
// does, and leaves the cell. False when the cell has no such editor.
inline bool TypeInCell(wxGrid* g, int row, int col, const std::string& text)
{
    g->SetGridCursor(row, col);
    g->EnableCellEditControl();
    wxGridCellEditor* ed = g->GetCellEditor(row, col);
    if (!ed) return false;
    bool typed = true;
    if (auto* tc = dynamic_cast<wxTextCtrl*>(ed->GetControl()))
        tc->SetValue(wxString::FromUTF8(text));
    else if (auto* cb = dynamic_cast<wxComboBox*>(ed->GetControl()))
        cb->SetValue(wxString::FromUTF8(text));
    else
        typed = false;
    ed->DecRef();
    g->DisableCellEditControl();
    Pump(50);
    return typed;
}

} // namespace GuiTest

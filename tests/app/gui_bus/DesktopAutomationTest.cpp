// The desktop program as the automation server, on a private session bus and a display
// with a window manager: this test program is the server (the program's own start in
// its automation run), and a client of its own connection drives it over the bus.
// The tests run in order: before the first Show no automation model has a view.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "app/automation/AutoServer.h"
#include "app/core/AppSettings.h"
#include "app/gui/DocView.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "platform/core/Dimension.h"
#include "tests/app/gui/GuiTestSupport.h"
#include "tests/automation/BusClient.h"
#include "views/output/graphics/wx/GraphicsView.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <wx/modalhook.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::Pump;
using GuiTest::Screenshot;

// Declared by hand for ScreenPixels, which reads a captured pixbuf's bytes, row stride and height;
// the C linkage has to match the GDK library's own functions.
extern "C"
{
    unsigned char* gdk_pixbuf_get_pixels(const GdkPixbuf*);
    int gdk_pixbuf_get_rowstride(const GdkPixbuf*);
    int gdk_pixbuf_get_height(const GdkPixbuf*);
}

namespace
{
// A per-process temporary folder that holds the XDG config, state and cache folders and every copy
// of the example; TearDown removes it.
fs::path g_root;
// The test's own client connection to the session bus, made after the program has started; every
// helper below calls through it unless told otherwise.
GDBusConnection* g_client = nullptr;
// True only once the automation name has an owner on the bus within ten seconds of start-up;
// REQUIRE_BUS makes every test skip while it is false.
bool g_ready = false;

// Counts the modal dialogs and answers each with Cancel, never showing it.
class CountDialogs : public wxModalDialogHook
{
public:
    // Tests read it before and after a call; an unchanged count shows that the call asked nothing
    // of the user.
    int asked = 0;

protected:
    // Returning a value other than wxID_NONE makes wxWidgets skip the dialog and have ShowModal
    // return that value, so nothing ever waits for input.
    int Enter(wxDialog*) override
    {
        ++asked;
        return wxID_CANCEL;
    }
    // Nothing to undo, since Enter never lets a dialog show.
    void Exit(wxDialog*) override {}
};
// Set in SetUp before the program starts, so dialogs raised during start-up are counted too.
CountDialogs* g_dialogs = nullptr;

// XEB_SOURCE_DIR in the environment takes precedence over the folder built into the test, so the
// examples can be found from another checkout.
std::string Example()
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return (fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw")
        .string();
}

// A copy of the example of its own for one test.
std::string CopyOfExample(const std::string& name)
{
    // Each test opens its own copy under g_root, so the example in the source tree is never the
    // file the server opens, edits or closes; overwrite_existing lets the same name be copied
    // again.
    const fs::path to = g_root / (name + ".xbw");
    fs::copy_file(Example(), to, fs::copy_options::overwrite_existing);
    return to.string();
}

bool NameOwned()
{
    // SetUp polls this to learn when the server has claimed its name on the bus.
    return XebAutoTest::NameHasOwner(g_client, kAutoBusName);
}

// gtest runs SetUp once before the first test and TearDown once after the last, so every test
// shares one started program and one client.
class AutomationDesktop : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const char* display = std::getenv("DISPLAY");
        // Without both a bus and a display, SetUp returns with g_ready still false, so the tests
        // skip instead of failing.
        if (!bus || !*bus || !display || !*display) return;
        // The process id in the folder's name keeps runs that overlap from sharing a folder.
        g_root = fs::temp_directory_path() / ("xeb-gui-bus-" + std::to_string(::getpid()));
        fs::create_directories(g_root / "config");
        // The XDG variables are set before the unit profile is saved and before the program
        // starts, so both write and read settings in the temporary folder, not the user's.
        setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (g_root / "state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (g_root / "cache").c_str(), 1);
        // The user's saved units: kip and feet.
        Vexal::Data::CUnit units;
        // Defaults first, then only force and length change; displacement keeps its default, which
        // the first test expects to read as mm.
        units.SetDefaults();
        ASSERT_TRUE(units.SetUnitString(Vexal::DIM_FORCE, "kip"));
        ASSERT_TRUE(units.SetUnitString(Vexal::DIM_LENGTH, "ft"));
        ASSERT_TRUE(Settings::SaveUnitProfile(units));

        g_dialogs = new CountDialogs;
        g_dialogs->Register();
        auto* app = new CXebApp;
        // Set before CallOnInit, so OnInit starts the program in its automation run.
        app->m_bAutomation = true;
        wxApp::SetInstance(app);
        int argc = 1;
        static char name[] = "test_app_gui_bus";
        static char* argv[] = {name, nullptr};
        // wxEntryStart initialises wxWidgets without entering its main loop; the tests drive the
        // loop themselves through Pump.
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());

        g_client = XebAutoTest::NewBusConnection();
        ASSERT_NE(g_client, nullptr);
        // The server runs on this same thread, so the loop has to be pumped, here in 50 ms steps
        // for up to 10000 ms, for it to claim its bus name.
        wxStopWatch sw;
        while (!NameOwned() && sw.Time() < 10000)
            Pump(50);
        g_ready = NameOwned();
    }
    void TearDown() override
    {
        if (g_client)
        {
            g_dbus_connection_close_sync(g_client, nullptr, nullptr);
            g_object_unref(g_client);
        }
        // With no program started there is nothing to close, and the function returns before
        // removing g_root.
        if (!wxTheApp || !wxTheApp->GetTopWindow()) return;
        GuiTest::CloseProgram(wxGetApp().DocManager());
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::error_code ec;
        fs::remove_all(g_root, ec);
    }
};
// Registered during static initialisation, before main runs the tests; gtest takes ownership of
// the environment.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AutomationDesktop);

// One call of the client, the server's main loop running meanwhile. The reply's values,
// or nothing with the reason in error.
struct Reply
{
    // Set by the reply callback; ok is set only on a successful reply, and error only on a failed
    // one.
    bool done = false;
    bool ok = false;
    std::vector<AutoValue> values;
    std::string error;
};

// The call is asynchronous because the server answers on this same thread: a blocking call would
// stop the loop that has to serve it. The bus may wait 600000 ms, but the local wait gives up
// after 120000 ms.
Reply Call(GDBusConnection* on, const std::string& path, const char* iface, const char* method,
           GVariant* args)
{
    Reply r;
    g_dbus_connection_call(
        on, kAutoBusName, path.c_str(), iface, method, args, nullptr, G_DBUS_CALL_FLAGS_NONE,
        600000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data)
        {
            auto* reply = static_cast<Reply*>(data);
            GError* err = nullptr;
            GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &err);
            if (v)
            {
                reply->ok = true;
                // A reply of a single object path, as CreateObject gives, puts that path first
                // among the values; AppendAutoValues then adds what it converts from the reply.
                if (g_variant_is_of_type(v, G_VARIANT_TYPE("(o)")))
                {
                    const gchar* path = nullptr;
                    g_variant_get(v, "(&o)", &path);
                    reply->values.emplace_back(std::string(path));
                }
                AppendAutoValues(v, reply->values);
                g_variant_unref(v);
            }
            else
            {
                // Stripping the remote-error prefix leaves only the server's own message, which a
                // test searches for text such as "running an analysis".
                g_dbus_error_strip_remote_error(err);
                reply->error = err->message;
                g_error_free(err);
            }
            reply->done = true;
        },
        &r);
    wxStopWatch sw;
    while (!r.done && sw.Time() < 120000)
        Pump(10);
    return r;
}

// A call on the test's client to the model interface, with the arguments packed into one tuple.
Reply Call(const std::string& object, const char* method, std::vector<AutoValue> args = {})
{
    return Call(g_client, object, kAutoInterface, method, AutoValuesToTuple(args));
}

std::string NewObject(GDBusConnection* on = g_client)
{
    // The factory returns the new object's path; on failure the test is marked failed and an empty
    // string is returned, which callers then assert against.
    Reply r = Call(on, kAutoFactoryPath, kAutoFactoryInterface, "CreateObject", nullptr);
    if (!r.ok || r.values.size() != 1)
    {
        ADD_FAILURE() << "CreateObject: " << r.error;
        return {};
    }
    return std::get<std::string>(r.values[0]);
}

void Release(const std::string& object)
{
    // The reply is not checked; releasing an object the server already let go shows nothing here.
    Call(g_client, kAutoFactoryPath, kAutoFactoryInterface, "ReleaseObject",
         g_variant_new("(o)", object.c_str()));
}

CMainFrame& Frame()
{
    // Assumes the top window is the main frame, which holds once OnInit has run.
    return *static_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}

// The desktop document of a model file; null when no desktop document shows it.
CXebWxDoc* DesktopDocOf(const std::string& path)
{
    // Unnamed documents are skipped before fs::equivalent, which compares the files themselves, so
    // two spellings of one path still match.
    for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
        if (auto* doc = dynamic_cast<CXebWxDoc*>(d))
            if (!doc->Doc().GetPathName().empty() && fs::equivalent(doc->Doc().GetPathName(), path))
                return doc;
    return nullptr;
}

CGraphicsView* GraphicsViewOf(CXebWxDoc* doc)
{
    if (!doc) return nullptr;
    // The first graphics view among the document's views, or null.
    for (wxView* v : doc->GetViewsVector())
        if (auto* g = dynamic_cast<CGraphicsView*>(v)) return g;
    return nullptr;
}

// What the screen shows of a window now.
std::string ScreenPixels(wxWindow* w)
{
    // Update and the 300 ms of pumping let pending paints reach the screen before the capture.
    w->Update();
    Pump(300);
    const wxRect r = w->GetScreenRect();
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot) return {};
    // The byte count is the row stride times the height, so row padding is in the string too.
    const std::string pixels(reinterpret_cast<const char*>(gdk_pixbuf_get_pixels(shot)),
                             static_cast<std::size_t>(gdk_pixbuf_get_rowstride(shot)) *
                                 static_cast<std::size_t>(gdk_pixbuf_get_height(shot)));
    g_object_unref(shot);
    return pixels;
}

#define REQUIRE_BUS()                                                                              \
    if (!g_ready) GTEST_SKIP() << "needs a session bus and a display (dbus-run-session, xvfb-run)"

} // namespace

// Must run first: the frame is still hidden and no desktop document exists yet, which the end of
// this test checks.
TEST(AutomationDesktop, NewModelsTakeTheSavedUnitsAndNothingShowsBeforeShow)
{
    REQUIRE_BUS();
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty());
    // A model made by New takes the saved profile, kip and ft, with displacement at its default
    // mm.
    ASSERT_TRUE(Call(object, "New", {(g_root / "by-script").string()}).ok);
    struct Case
    {
        const char* method;
        const char* label;
    };
    for (const Case& c : {Case{"GetForceUnit", "kip"}, Case{"GetLengthUnit", "ft"},
                          Case{"GetDisplacementUnit", "mm"}})
    {
        Reply r = Call(object, c.method);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(std::get<std::string>(r.values.at(0)), c.label) << c.method;
    }
    // A model read from a file keeps the units it was saved with.
    Reply opened = Call(object, "Open", {CopyOfExample("units")});
    ASSERT_TRUE(opened.ok) << opened.error;
    Reply force = Call(object, "GetForceUnit");
    ASSERT_TRUE(force.ok);
    EXPECT_EQ(std::get<std::string>(force.values.at(0)), "kN");

    // The window is hidden, and no desktop document shows the two models.
    EXPECT_FALSE(Frame().IsShown());
    EXPECT_TRUE(wxGetApp().DocManager()->GetDocumentsVector().empty());
    // Releasing the object lets both of its models go, which the next test relies on to find
    // exactly one document.
    Release(object);
}

TEST(AutomationDesktop, ShowPutsAViewOfTheModelOnScreenThatFollowsTheClient)
{
    REQUIRE_BUS();
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty());
    const std::string path = CopyOfExample("shown");
    ASSERT_TRUE(Call(object, "Open", {path}).ok);
    ASSERT_TRUE(Call(object, "Show").ok);
    // Gives the window manager time to map and size the frame before its size and what it shows
    // are checked.
    Pump(600);

    ASSERT_TRUE(Frame().IsShown());
    // Only the model the client works on: the models the first test's object went
    // past were let go then.
    EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), 1u);
    CXebWxDoc* doc = DesktopDocOf(path);
    ASSERT_NE(doc, nullptr) << "no view of the client's model";
    // The desktop document works on the client's own model, so the client's edits show with no
    // copy between them.
    EXPECT_TRUE(doc->SharesModel());
    EXPECT_FALSE(doc->Model().m_vPileLevels.empty());
    CGraphicsView* view = GraphicsViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Canvas()->IsShownOnScreen());
    // More than 200 pixels each way shows the canvas got a real size, not the tiny one the toolkit
    // first reports.
    EXPECT_GT(view->Canvas()->GetClientSize().GetWidth(), 200);
    EXPECT_GT(view->Canvas()->GetClientSize().GetHeight(), 200);
    EXPECT_TRUE(view->GetFrame()->GetLabel().Contains("shown.xbw")) << view->GetFrame()->GetLabel();
    EXPECT_EQ(Frame().GetActiveDoc(), doc);
    Screenshot(&Frame(), "automation-shown");

    // The client analyses and edits; it never asks for a redraw, and the view follows.
    const std::string before = ScreenPixels(view->Canvas());
    Reply run = Call(object, "Analyse");
    ASSERT_TRUE(run.ok) << run.error;
    Pump(400);
    const std::string analysed = ScreenPixels(view->Canvas());
    EXPECT_TRUE(analysed != before) << "the view did not redraw after Analyse";
    EXPECT_FALSE(doc->Model().m_vResults.empty());
    Screenshot(&Frame(), "automation-analysed");

    Reply first = Call(object, "GetMaxDeflection");
    // The added load should raise the magnitude of the largest deflection once the model is
    // analysed again.
    ASSERT_TRUE(Call(object, "AddLoadAtLevel", {0.0, 200.0, 0.0, 0.0}).ok);
    ASSERT_TRUE(Call(object, "Analyse").ok);
    Pump(400);
    Reply second = Call(object, "GetMaxDeflection");
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_GT(std::abs(std::get<double>(second.values.at(0))),
              std::abs(std::get<double>(first.values.at(0))));
    EXPECT_TRUE(ScreenPixels(view->Canvas()) != analysed) << "the view did not follow the edit";
    Screenshot(&Frame(), "automation-edited");

    // The client's Close takes the view with it, without asking anything.
    doc->Modify(true);
    const int asked = g_dialogs->asked;
    ASSERT_TRUE(Call(object, "Close").ok);
    Pump(200);
    EXPECT_EQ(DesktopDocOf(path), nullptr);
    EXPECT_EQ(g_dialogs->asked, asked);
    Release(object);
}

TEST(AutomationDesktop, AModelMadeAfterShowGetsItsViewUnderItsName)
{
    REQUIRE_BUS();
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty());
    // Counted first, so the check below does not depend on documents an earlier test left open.
    const std::size_t docs = wxGetApp().DocManager()->GetDocumentsVector().size();
    ASSERT_TRUE(Call(object, "New", {(g_root / "made-after-show").string()}).ok);
    Pump(300);
    const auto all = wxGetApp().DocManager()->GetDocumentsVector();
    ASSERT_EQ(all.size(), docs + 1);
    // Assumes the new document is added last to the manager's list.
    auto* doc = dynamic_cast<CXebWxDoc*>(all.back());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(GraphicsViewOf(doc), nullptr);
    EXPECT_TRUE(GraphicsViewOf(doc)->GetFrame()->GetLabel().Contains("made-after-show.xbw"))
        << GraphicsViewOf(doc)->GetFrame()->GetLabel();
    EXPECT_EQ(doc->Model().Units().UnitString(Vexal::DIM_FORCE), "kip");
    ASSERT_TRUE(Call(object, "Close").ok);
    Pump(200);
    EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), docs);
    Release(object);
}

TEST(AutomationDesktop, ClosingTheViewLeavesTheModelToTheClient)
{
    REQUIRE_BUS();
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty());
    const std::string path = CopyOfExample("closed-by-user");
    ASSERT_TRUE(Call(object, "Open", {path}).ok);
    Pump(300);
    CXebWxDoc* doc = DesktopDocOf(path);
    ASSERT_NE(doc, nullptr);
    // The model's working copy, which lasts as long as the client holds the model, whether or not
    // its view is open.
    const std::string workingCopy = doc->Doc().m_sWorkingCopyPath;
    ASSERT_TRUE(fs::exists(workingCopy));

    // The user closes the view: the desktop document goes, the model stays the client's.
    ASSERT_TRUE(GraphicsViewOf(doc)->GetFrame()->Close(true));
    Pump(300);
    EXPECT_EQ(DesktopDocOf(path), nullptr);
    EXPECT_TRUE(fs::exists(workingCopy));
    // The client keeps editing and analysing after the view is gone, and none of these calls
    // brings the view back.
    ASSERT_TRUE(Call(object, "AddLoadAtLevel", {0.0, 100.0, 0.0, 0.0}).ok);
    Reply run = Call(object, "Analyse");
    EXPECT_TRUE(run.ok) << run.error;
    Pump(300);
    EXPECT_EQ(DesktopDocOf(path), nullptr) << "a call reopened the view the user closed";

    // Show again brings the view back, with the client's edits.
    ASSERT_TRUE(Call(object, "Show").ok);
    Pump(300);
    doc = DesktopDocOf(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Model().m_vResults.empty());
    ASSERT_TRUE(Call(object, "Close").ok);
    Pump(200);
    // The client's Close removes the working copy the model kept.
    EXPECT_FALSE(fs::exists(workingCopy));
    Release(object);
}

TEST(AutomationDesktop, AModelOnScreenStaysForTheUserWhenItsObjectGoes)
{
    REQUIRE_BUS();
    // The object released, or its client gone from the bus.
    for (const bool clientLeaves : {false, true})
    {
        SCOPED_TRACE(clientLeaves ? "client leaves" : "object released");
        GDBusConnection* other = nullptr;
        if (clientLeaves)
        {
            // A second connection, so closing it makes this client leave the bus while the test's
            // own client stays.
            other = XebAutoTest::NewBusConnection();
            ASSERT_NE(other, nullptr);
        }
        GDBusConnection* client = other ? other : g_client;
        const std::string object = NewObject(client);
        ASSERT_FALSE(object.empty());
        const std::string path = CopyOfExample(clientLeaves ? "left" : "released");
        // The full form of Call, because the object may belong to the second connection.
        ASSERT_TRUE(
            Call(client, object, kAutoInterface, "Open", AutoValuesToTuple({AutoValue(path)})).ok);
        Pump(300);
        ASSERT_NE(DesktopDocOf(path), nullptr);
        const std::string workingCopy = DesktopDocOf(path)->Doc().m_sWorkingCopyPath;

        if (other)
        {
            g_dbus_connection_close_sync(other, nullptr, nullptr);
            g_object_unref(other);
        }
        else
            Release(object);
        // Gives the server time to learn of the release or of the client leaving.
        Pump(500);
        CXebWxDoc* doc = DesktopDocOf(path);
        ASSERT_NE(doc, nullptr) << "the model left the screen with its object";
        EXPECT_FALSE(doc->Model().m_vPileLevels.empty());
        EXPECT_TRUE(fs::exists(workingCopy));
        // The user's now: closing its view closes the model.
        ASSERT_TRUE(GraphicsViewOf(doc)->GetFrame()->Close(true));
        Pump(300);
        EXPECT_EQ(DesktopDocOf(path), nullptr);
        // Once the user owns the model, closing its view also removes the working copy.
        EXPECT_FALSE(fs::exists(workingCopy));
    }
}

TEST(AutomationDesktop, CallsAreRefusedWhileTheDesktopAnalyses)
{
    REQUIRE_BUS();
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty());
    const std::string path = CopyOfExample("busy");
    ASSERT_TRUE(Call(object, "Open", {path}).ok);
    Pump(300);
    CXebWxDoc* doc = DesktopDocOf(path);
    ASSERT_NE(doc, nullptr);
    const std::size_t loads = doc->Model().m_vLoads.size();
    // While the document reports an analysis running, a client call has to be refused with a
    // message saying so, and the model left unchanged.
    doc->SetAnalysisRunning(true);
    Reply refused = Call(object, "AddLoadAtLevel", {0.0, 100.0, 0.0, 0.0});
    doc->SetAnalysisRunning(false);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("running an analysis"), std::string::npos) << refused.error;
    EXPECT_EQ(doc->Model().m_vLoads.size(), loads);
    // The same call succeeds once the document is no longer analysing.
    EXPECT_TRUE(Call(object, "AddLoadAtLevel", {0.0, 100.0, 0.0, 0.0}).ok);
    ASSERT_TRUE(Call(object, "Close").ok);
    Release(object);
}

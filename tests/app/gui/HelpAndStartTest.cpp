// The Help menu's pages and web commands, the splash window and the notice of a crash
// of the last run, in the running program.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set.

#include "ExampleDoc.h"
#include "FrameCommands.h"
#include "GuiTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/core/CrashNotice.h"
#include "app/gui/Commands.h"
#include "app/gui/HelpBook.h"
#include "app/gui/MainFrame.h"
#include "app/gui/SplashWindow.h"
#include "app/gui/TipDialog.h"
#include "app/gui/ToolDialogs.h"
#include "app/gui/XebApp.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace Xeb;
using GuiTest::Command;
using GuiTest::Enabled;
using GuiTest::MainFrame;
using GuiTest::Pump;
using GuiTest::Screenshot;

namespace
{
// The page the help viewer shows, or "" when it shows none.
std::string HelpViewerPage()
{
    wxHtmlHelpController* c = HelpBook().Controller();
    if (!c || !c->GetHelpWindow() || !c->GetHelpWindow()->GetHtmlWindow()) return {};
    return c->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().utf8_string();
}

// Every folder of the help window's contents tree is open (false without a tree).
bool ContentsOpen(wxWindow* w)
{
    if (!w) return false;
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(w))
    {
        if (!tree->GetRootItem().IsOk() || tree->GetCount() < 2) return false;
        std::function<bool(wxTreeItemId)> open = [&](wxTreeItemId item)
        {
            if (tree->ItemHasChildren(item) && item != tree->GetRootItem() &&
                !tree->IsExpanded(item))
                return false;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
                 c = tree->GetNextChild(item, cookie))
                if (!open(c)) return false;
            return true;
        };
        return open(tree->GetRootItem());
    }
    for (wxWindow* child : w->GetChildren())
        if (ContentsOpen(child)) return true;
    return false;
}

// The help viewer's frame, for a screenshot.
wxWindow* HelpViewer()
{
    wxHtmlHelpController* c = HelpBook().Controller();
    return c ? c->GetFrame() : nullptr;
}

struct WebCase
{
    int command;
    WebAddress address;
    const char* stored;
    const char* opened;
};
} // namespace

TEST(HelpCommands, PagesOfTheHelpBook)
{
    HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
    struct Case
    {
        int command;
        const char* page;
    };
    for (const Case c :
         {Case{Cmd::HelpDocumentation, "index.html"}, Case{Cmd::HelpTutorials, "tutorial.html"},
          Case{Cmd::HelpChangeLog, "ReleaseNotes.htm"}})
    {
        ASSERT_NE(MainFrame().GetMenuBar()->FindItem(c.command), nullptr) << c.page;
        Command(c.command);
        Pump(400);
        EXPECT_NE(HelpViewerPage().find(c.page), std::string::npos)
            << c.page << " shows " << HelpViewerPage();
        Screenshot(HelpViewer(), std::string("help-") + c.page);
        // A readable window centred on the main window, inside the screen, with its
        // contents tree open.
        wxWindow* help = HelpViewer();
        ASSERT_NE(help, nullptr);
        const wxRect at = help->GetScreenRect();
        EXPECT_GE(at.width, 800) << c.page;
        EXPECT_GE(at.height, 600) << c.page;
        const wxRect screen = wxDisplay(0u).GetClientArea();
        EXPECT_TRUE(screen.Contains(at)) << c.page;
        const wxPoint centre =
            MainFrame().GetScreenRect().GetPosition() + MainFrame().GetSize() / 2;
        const wxPoint helpCentre = at.GetPosition() + at.GetSize() / 2;
        EXPECT_LT(std::abs(helpCentre.x - centre.x), 40) << c.page;
        EXPECT_LT(std::abs(helpCentre.y - centre.y), 40) << c.page;
        bool expanded = false;
        std::function<void(wxWindow*)> find = [&](wxWindow* w)
        {
            if (auto* tree = dynamic_cast<wxTreeCtrl*>(w); tree && tree->IsShownOnScreen())
            {
                wxTreeItemIdValue cookie;
                for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
                     i = tree->GetNextChild(tree->GetRootItem(), cookie))
                    if (tree->ItemHasChildren(i)) expanded |= tree->IsExpanded(i);
            }
            for (wxWindow* child : w->GetChildren())
                find(child);
        };
        find(help);
        EXPECT_TRUE(expanded) << c.page;
    }
    HelpBook().Close();
    Pump(200);

    // The manual: every page in one document, in a print preview whose Print button
    // leads to the print dialog (and from there to a PDF file).
    Command(Cmd::HelpManual);
    Pump(800);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p && p->IsShown()) preview = p;
    ASSERT_NE(preview, nullptr) << "no print preview of the manual";
    EXPECT_NE(preview->GetTitle().Find("Xeb Manual"), wxNOT_FOUND) << preview->GetTitle();
    // Every page fits the paper's width: the preview shows no bar warning that the
    // document will be cut at the right edge.
    for (wxWindow* child : preview->GetChildren())
        if (auto* bar = dynamic_cast<wxInfoBarBase*>(child))
            EXPECT_FALSE(bar->IsShown()) << "the manual is wider than the page";
    Screenshot(preview, "help-manual-preview");
    preview->Close(true);
    Pump(300);
}

// Help > Manual... three times, each preview closed before the next: the second opened
// collapsed with no page, the third on the toolkit's assertion box.
TEST(HelpCommands, TheManualOpensWholeThreeTimesInARow)
{
    HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
    const size_t assertionsBefore = GuiTest::Assertions().size();
    for (int opening = 1; opening <= 3; ++opening)
    {
        Command(Cmd::HelpManual);
        Pump(800);
        wxPreviewFrame* preview = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p && p->IsShown()) preview = p;
        ASSERT_NE(preview, nullptr) << "opening " << opening;
        const wxSize size = preview->GetSize();
        EXPECT_GE(size.x, 600) << "opening " << opening;
        EXPECT_GE(size.y, 450) << "opening " << opening;
        wxPreviewCanvas* canvas = nullptr;
        for (wxWindow* child : preview->GetChildren())
            if (auto* c = dynamic_cast<wxPreviewCanvas*>(child)) canvas = c;
        ASSERT_NE(canvas, nullptr) << "opening " << opening;
        EXPECT_GE(canvas->GetClientSize().y, 300) << "opening " << opening;
        Screenshot(preview, "help-manual-" + std::to_string(opening));
        preview->Close(true);
        Pump(300);
    }
    EXPECT_EQ(GuiTest::Assertions().size(), assertionsBefore) << GuiTest::Assertions().back();
}

// F1 in a table opens the help at the table's own section the first time too: the first
// opening showed the top of the page, the section having been sought before the page
// was laid out in its window.
TEST(HelpCommands, F1InATableOpensItsSectionAtTheFirstOpening)
{
    GuiTest::ExampleDoc example("steel-pipe-soft-clay.xbw");
    ASSERT_NE(example.doc, nullptr);
    for (const auto& [command, anchor] : {std::pair{Cmd::DataGroundwater, "groundwater"},
                                          std::pair{Cmd::DataRestraints, "restraints"}})
    {
        SCOPED_TRACE(anchor);
        // The viewer closed: the next page is its first.
        HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
        Command(command);
        Pump(400);
        wxUIActionSimulator keys;
        keys.Char(WXK_F1);
        Pump(800);
        wxHtmlHelpController* c = HelpBook().Controller();
        ASSERT_TRUE(c && c->GetHelpWindow() && c->GetHelpWindow()->GetHtmlWindow());
        wxHtmlWindow* html = c->GetHelpWindow()->GetHtmlWindow();
        EXPECT_EQ(html->GetOpenedAnchor(), anchor);
        // The section's heading stands at the top of the window.
        const wxString name(anchor);
        const wxHtmlCell* cell =
            html->GetInternalRepresentation()->Find(wxHTML_COND_ISANCHOR, &name);
        ASSERT_NE(cell, nullptr);
        int y = 0;
        for (const wxHtmlCell* p = cell; p; p = p->GetParent())
            y += p->GetPosY();
        int unitX = 0, unitY = 0;
        html->GetScrollPixelsPerUnit(&unitX, &unitY);
        // (The window scrolls by whole steps, to the heading's text below its anchor, or as
        // far as the page goes.)
        const int top = html->GetViewStart().y * unitY;
        const int lowest = html->GetVirtualSize().y - html->GetClientSize().y;
        EXPECT_TRUE((y >= top && y - top < 3 * unitY) || (top >= lowest - unitY && y >= top))
            << "section at " << y << ", shown from " << top << " (at most " << lowest << ")";
        Screenshot(HelpViewer(), std::string("help-first-f1-") + anchor);
    }
    // The viewer's window goes at the next idle time and tells its controller as it goes:
    // the controller lives until then (deleted first, the window wrote into freed memory).
    HelpBook().Close();
    EXPECT_EQ(LiveHelpControllers(), 1);
    Pump(200);
    EXPECT_EQ(LiveHelpControllers(), 0);
}

// A viewer the user closed opens again on the same book; the program's own close lets
// the controller go once the last window is gone.
TEST(HelpCommands, AViewerClosedByTheUserOpensAgain)
{
    HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
    ASSERT_TRUE(HelpBook().ShowContents());
    Pump(300);
    ASSERT_NE(HelpBook().Controller(), nullptr);
    wxFrame* frame = HelpBook().Controller()->GetFrame();
    ASSERT_NE(frame, nullptr);
    frame->Close(); // as the window's close button does
    Pump(300);
    ASSERT_NE(HelpBook().Controller(), nullptr);
    EXPECT_EQ(HelpBook().Controller()->GetFrame(), nullptr);
    ASSERT_TRUE(HelpBook().ShowContents());
    Pump(300);
    EXPECT_NE(HelpBook().Controller()->GetFrame(), nullptr);
    EXPECT_EQ(LiveHelpControllers(), 1);
    HelpBook().Close();
    Pump(300);
    EXPECT_EQ(LiveHelpControllers(), 0);
}

// F1 in a modal dialog opens the help in front of it with its contents tree open, and
// Escape closes the help, leaving the dialog open; so too when the help window was open
// before the dialog was.
TEST(HelpCommands, HelpFromAModalDialogOpensItsContentsAndClosesOnEscape)
{
    for (const bool openBefore : {false, true})
    {
        SCOPED_TRACE(openBefore ? "help open before the dialog" : "help closed");
        HelpBook().SetFolder((fs::path(XEB_SOURCE_DIR) / "app" / "help").string());
        Pump(200);
        if (openBefore)
        {
            ASSERT_TRUE(HelpBook().ShowContents());
            Pump(400);
            MainFrame().Raise();
            Pump(300);
        }
        bool shown = false, contentsOpen = false, closed = false, dialogStays = false;
        CBatchTestDialog dialog(&MainFrame(), "");
        GuiTest::RunInDialog<CBatchTestDialog> keys(
            [&](CBatchTestDialog& d)
            {
                // Shown over a modal dialog the viewer may hold a loop of its own until it
                // closes: the look at it runs from a timer, and closes it when Escape did not.
                wxTimer look;
                look.Bind(wxEVT_TIMER,
                          [&](wxTimerEvent&)
                          {
                              wxHtmlHelpController* c = HelpBook().Controller();
                              wxFrame* help = c ? c->GetFrame() : nullptr;
                              shown = help && help->IsShown() && help->IsEnabled();
                              contentsOpen = ContentsOpen(help);
                              Screenshot(help, std::string("help-from-dialog-") +
                                                   (openBefore ? "1" : "0"));
                              wxUIActionSimulator().Char(WXK_ESCAPE);
                              Pump(500);
                              closed = !c || !c->GetFrame();
                              if (c && c->GetFrame()) c->GetFrame()->Close(true);
                          });
                look.StartOnce(1000);
                wxUIActionSimulator().Char(WXK_F1);
                Pump(2500);
                dialogStays = d.IsModal();
                if (d.IsModal()) d.EndModal(wxID_CANCEL);
            });
        GuiTest::ShowDialogs(true);
        dialog.ShowModal();
        GuiTest::ShowDialogs(false);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(contentsOpen);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(dialogStays);
    }
    HelpBook().Close();
    Pump(300);
}

TEST(HelpCommands, WebCommandsOpenTheirSettingAndAreGreyedWithout)
{
    std::vector<std::string> opened;
    auto saved = MainFrame().m_openUrl;
    MainFrame().m_openUrl = [&opened](const std::string& url)
    {
        opened.push_back(url);
        return true;
    };
    const WebCase cases[] = {
        {Cmd::HelpMakerHome, WebAddress::MakerHome, "https://maker.example/",
         "https://maker.example/"},
        {Cmd::HelpProgramHome, WebAddress::ProgramHome, "http://xeb.example/home",
         "http://xeb.example/home"},
        {Cmd::HelpProductPage, WebAddress::ProductPage, "https://xeb.example/p",
         "https://xeb.example/p"},
        {Cmd::HelpTechSupport, WebAddress::TechSupport, "https://help.example/",
         "https://help.example/"},
        {Cmd::HelpUpdates, WebAddress::CheckForUpdates, "https://x.example/u?v=1",
         "https://x.example/u?v=1"},
        {Cmd::HelpMail, WebAddress::SupportMail, "help@xeb.example", "mailto:help@xeb.example"},
    };
    // None set: every one greyed, and its help text says where the address is set.
    for (const auto& c : cases)
        Settings::SaveWebAddress(c.address, "");
    MainFrame().ReloadWebAddresses();
    wxMenuBar* bar = MainFrame().GetMenuBar();
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(bar->FindMenu("Help")));
    MainFrame().ProcessWindowEvent(open);
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Enabled(c.command)) << WebAddressName(c.address);
        wxMenuItem* item = bar->FindItem(c.command);
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->GetHelp().Find(WebAddressName(c.address)), wxNOT_FOUND) << item->GetHelp();
        Command(c.command);
    }
    EXPECT_TRUE(opened.empty());
    Screenshot(&MainFrame(), "help-web-greyed");

    // Set: each opens its own address.
    for (const auto& c : cases)
        Settings::SaveWebAddress(c.address, c.stored);
    MainFrame().ProcessWindowEvent(open);
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Enabled(c.command)) << WebAddressName(c.address);
        opened.clear();
        Command(c.command);
        ASSERT_EQ(opened.size(), 1u) << WebAddressName(c.address);
        EXPECT_EQ(opened[0], c.opened);
    }
    // A stored value that is not an address of its kind is never opened.
    for (const char* bad : {"file:///etc/passwd", "https://x.example/ ; rm -rf ~", "javascript:x",
                            "-e https://x.example/"})
    {
        Settings::SaveWebAddress(WebAddress::MakerHome, bad);
        MainFrame().ProcessWindowEvent(open);
        EXPECT_FALSE(Enabled(Cmd::HelpMakerHome)) << bad;
    }
    Settings::SaveWebAddress(WebAddress::SupportMail, "a@b.example?subject=x&body=y");
    MainFrame().ProcessWindowEvent(open);
    EXPECT_FALSE(Enabled(Cmd::HelpMail));
    for (const auto& c : cases)
        Settings::SaveWebAddress(c.address, "");
    MainFrame().ReloadWebAddresses();
    MainFrame().m_openUrl = saved;
}

// The start dialog opens with the keyboard on the choice it shows: Down and Enter open the
// next recent file, or (without recent files) move from a new model to an existing one.
// (It opened with nothing focused: Down and Enter made a new model.)
TEST(StartUp, TheStartDialogsKeysMoveWithinTheChoiceItShows)
{
    struct Case
    {
        std::vector<std::string> recent;
        CTipDialog::Choice choice;
        std::string path;
    };
    const Case cases[] = {
        {{"/a/one.xbw", "/b/two.xbw", "/c/three.xbw"}, CTipDialog::ChoiceRecent, "/b/two.xbw"},
        {{}, CTipDialog::ChoiceOpen, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.recent.size());
        CTipDialog dialog(&MainFrame(), c.recent);
        GuiTest::RunInDialog<CTipDialog> keys(
            [&c](CTipDialog& d)
            {
                Screenshot(&d, "start-dialog-" + std::to_string(c.recent.size()));
                wxUIActionSimulator sim;
                sim.Char(WXK_DOWN);
                Pump(300);
                sim.Char(WXK_RETURN);
                Pump(300);
                if (d.IsModal()) d.EndModal(wxID_CANCEL); // Enter did not answer it
            });
        GuiTest::ShowDialogs(true);
        const int answer = dialog.ShowModal();
        GuiTest::ShowDialogs(false);
        EXPECT_EQ(answer, wxID_OK);
        EXPECT_EQ(dialog.GetChoice(), c.choice);
        EXPECT_EQ(dialog.RecentPath(), c.path);
    }
}

TEST(StartUp, TheSplashClosesAtTheFirstInputOrOnceTheMainWindowIsUp)
{
    // The rule: an ordinary interactive start only.
    CommandLine interactive;
    EXPECT_TRUE(ShowsSplash(interactive, false));
    EXPECT_FALSE(ShowsSplash(interactive, true)); // automation
    EXPECT_FALSE(ShowsSplash(ParseCommandLine(SecondInstanceArgs("/opt/xeb", "/m/a.xbw")), false));
    EXPECT_FALSE(ShowsSplash(ParseCommandLine({"--batch-test", "/m"}), false));

    // The first key or click anywhere closes it.
    auto* splash = new CSplashWindow("20.0");
    splash->Show();
    Pump(400);
    Screenshot(splash, "startup-splash");
    ASSERT_EQ(CSplashWindow::Current(), splash);
    {
        wxUIActionSimulator sim;
        const wxRect r = MainFrame().GetScreenRect();
        sim.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() - 60);
        Pump(50);
        sim.MouseClick();
    }
    Pump(400);
    EXPECT_EQ(CSplashWindow::Current(), nullptr) << "the click did not close the splash";

    // Without input it goes a moment after the main window is up.
    splash = new CSplashWindow("20.0");
    splash->Show();
    splash->MainWindowUp(200);
    Pump(100);
    EXPECT_EQ(CSplashWindow::Current(), splash);
    Pump(500);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

TEST(StartUp, AfterACrashTheNextStartSaysSoOnceAndOffersTheFolder)
{
    const std::string report = Zarn::CMiniDumper::GetDumpPath();
    ASSERT_FALSE(report.empty());
    fs::create_directories(fs::path(report).parent_path());
    // Private to the user, as the crash writer keeps it (a report elsewhere is not told of).
    fs::permissions(fs::path(report).parent_path(), fs::perms::owner_all);
    Settings::SaveCrashNoticed("");
    std::error_code ec;
    fs::remove(report, ec);
    EXPECT_FALSE(wxGetApp().NoticeLastCrash()); // no report: nothing to say

    std::ofstream(report) << "Crash report\n";
    fs::permissions(report, fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> folders;
    auto saved = wxGetApp().m_openFolder;
    wxGetApp().m_openFolder = [&folders](const std::string& f) { folders.push_back(f); };
    struct Answer : wxModalDialogHook
    {
        std::string text;
        int shown = 0;
        Answer() { Register(); }
        ~Answer() override { Unregister(); }
        int Enter(wxDialog* d) override
        {
            auto* m = dynamic_cast<wxMessageDialogBase*>(d);
            if (!m) return wxID_NONE;
            ++shown;
            text = m->GetMessage().utf8_string();
            return wxID_YES;
        }
        void Exit(wxDialog*) override {}
    } answer;
    EXPECT_TRUE(wxGetApp().NoticeLastCrash());
    EXPECT_EQ(answer.shown, 1);
    EXPECT_NE(answer.text.find("ended unexpectedly"), std::string::npos);
    EXPECT_NE(answer.text.find(Zarn::GetDiagnosticsFolder()), std::string::npos);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0], Zarn::GetDiagnosticsFolder());
    // Once: the next start says nothing of the same report.
    EXPECT_FALSE(wxGetApp().NoticeLastCrash());
    EXPECT_EQ(answer.shown, 1);
    wxGetApp().m_openFolder = saved;
    fs::remove(report, ec);
}

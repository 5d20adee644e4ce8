// The explorers and the main window's commands under a display, on an analysed copy of
// a bundled example: the explorers show the model and open its views on a double-click,
// and every command of the menus and the ribbon either works or is disabled.
// Screenshots go to $XEB_SCREENSHOT_DIR when it is set. (The program is started by
// MainWindowTest.cpp, whose dialog hook answers every modal dialog with Cancel.)

#include "app/gui/Commands.h"
#include "app/gui/HelpBook.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ToolDialogs.h"
#include "app/gui/XebApp.h"
#include "views/output/report/wx/ResultsView.h"

#include "tests/app/gui/GuiTestUtil.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace Xeb;
using Explorers::CExplorerPane;

namespace
{
CMainFrame& Frame()
{
    return *static_cast<CMainFrame*>(wxGetApp().GetTopWindow());
}

fs::path ExampleFile(const char* name)
{
    const char* src = std::getenv("XEB_SOURCE_DIR");
    return fs::path(src ? src : XEB_SOURCE_DIR) / "examples" / name;
}

// The item with this text (depth first), or an invalid id.
wxTreeItemId FindItem(wxTreeCtrl* t, const wxString& text, wxTreeItemId under = {})
{
    if (!under.IsOk()) under = t->GetRootItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = t->GetFirstChild(under, cookie); c.IsOk();
         c = t->GetNextChild(under, cookie))
    {
        if (t->GetItemText(c) == text) return c;
        if (wxTreeItemId f = FindItem(t, text, c); f.IsOk()) return f;
    }
    return {};
}

std::vector<wxString> RootTexts(wxTreeCtrl* t)
{
    std::vector<wxString> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = t->GetFirstChild(t->GetRootItem(), cookie); c.IsOk();
         c = t->GetNextChild(t->GetRootItem(), cookie))
        texts.push_back(t->GetItemText(c));
    return texts;
}

// A double-click as the tree reports it.
void DoubleClick(wxTreeCtrl* t, wxTreeItemId item)
{
    ASSERT_TRUE(item.IsOk());
    t->SelectItem(item);
    wxTreeEvent e(wxEVT_TREE_ITEM_ACTIVATED, t, item);
    t->ProcessWindowEvent(e);
    Pump(150);
}

wxString ActiveCaption()
{
    wxAuiMDIChildFrame* child = Frame().GetActiveChild();
    return child ? child->GetTitle() : wxString();
}

// An analysed copy of an example, open in its own document; every other document and
// window the test opened goes at the end.
struct AnalysedCopy : ::testing::Test
{
    fs::path folder, copy;
    CXebWxDoc* doc = nullptr;
    std::vector<std::string> recent;
    std::vector<wxDocument*> before; // the documents open before the test, and their state
    std::vector<bool> beforeModified;

    void Open(const char* example)
    {
        recent = Settings::LoadRecentFiles();
        for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
            before.push_back(d);
        for (wxDocument* d : before)
            beforeModified.push_back(d->IsModified());
        folder = fs::temp_directory_path() / ("xeb-explorers-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        copy = folder / example;
        fs::copy_file(ExampleFile(example), copy, fs::copy_options::overwrite_existing);
        doc = dynamic_cast<CXebWxDoc*>(wxGetApp().OpenDocumentFile(copy.string()));
        ASSERT_NE(doc, nullptr);
        Pump(300);
        ASSERT_TRUE(doc->Doc().Analyse().Sound());
        doc->Doc().RebuildOutputExplorer(49);
        Pump(100);
    }
    // Closes every document the test opened but doc.
    void CloseOthers()
    {
        for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
            if (d != doc && std::find(before.begin(), before.end(), d) == before.end())
                CloseOther(d);
    }
    void TearDown() override
    {
        CloseOthers();
        for (size_t i = 0; i < before.size(); ++i)
            before[i]->Modify(beforeModified[i]);
        if (doc)
        {
            doc->Modify(false);
            doc->DeleteAllViews();
        }
        Pump(300);
        // The recent-file list as before, for the tests that follow.
        if (wxFileHistory* h = wxGetApp().DocManager()->GetFileHistory())
        {
            while (h->GetCount())
                h->RemoveFileFromHistory(0);
            for (auto it = recent.rbegin(); it != recent.rend(); ++it)
                h->AddFileToHistory(wxString::FromUTF8(*it));
        }
        Settings::SaveRecentFiles(recent);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static void CloseOther(wxDocument* d)
    {
        d->Modify(false);
        d->DeleteAllViews();
    }
    void Activate()
    {
        for (wxView* v : doc->GetViewsVector())
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()))
            {
                f->Activate();
                break;
            }
        Pump(50);
    }
};
} // namespace

// The explorers show the active model; a double-click opens the view of the item.
TEST_F(AnalysedCopy, ExplorersShowTheModelAndOpenItsViews)
{
    Open("steel-pipe-soft-clay.xbw");
    wxTreeCtrl* in = Frame().InputExplorer();
    wxTreeCtrl* out = Frame().OutputExplorer();
    EXPECT_EQ(Frame().InputExplorerPane()->Document(), &doc->Doc());
    const auto texts = RootTexts(in);
    ASSERT_GE(texts.size(), 14u);
    EXPECT_EQ(texts[0], "Titles");
    EXPECT_TRUE(
        FindItem(in, wxString::Format("Node Levels (%zu)", doc->Model().m_vNodes.size())).IsOk());
    EXPECT_TRUE(FindItem(out, "Results").IsOk());
    EXPECT_TRUE(FindItem(out, "Geometry and Initial state").IsOk());
    Frame().OutputExplorer()->ExpandAll();
    Screenshot(&Frame(), "explorers");

    // Soil Data opens the table of the model's soil mode.
    wxTreeItemId soil;
    for (const wxString& t : texts)
        if (t.StartsWith("Soil Data")) soil = FindItem(in, t);
    ASSERT_TRUE(soil.IsOk());
    DoubleClick(in, soil);
    const char* soilTables[] = {" : Elastic-plastic soils", " : Specified P-Y curves",
                                " : Generated P-Y curves"};
    const auto mode = static_cast<size_t>(doc->Model().SoilMode());
    ASSERT_LT(mode, 3u);
    EXPECT_TRUE(ActiveCaption().EndsWith(soilTables[mode])) << ActiveCaption();
    Screenshot(&Frame(), "explorer-soil-table");

    // An input section of the report: "Text Output - Input" with that output item.
    DoubleClick(out, FindItem(out, "Geometry and Initial state"));
    EXPECT_EQ(doc->Doc().m_nOutputItem, 37);
    EXPECT_TRUE(ActiveCaption().EndsWith(" : Text Output - Input")) << ActiveCaption();
    auto* report =
        dynamic_cast<ResultsView*>(ViewHost().FindViewByTitle(doc, "Text Output - Input"));
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report->Html()->ToText().Find("Geometry and Initial state"), wxNOT_FOUND);
    Screenshot(&Frame(), "explorer-text-input");
    // Edit Select All and Copy take the report's text.
    for (int id : {int(wxID_SELECTALL), int(wxID_COPY)})
    {
        wxCommandEvent e(wxEVT_MENU, id);
        Frame().ProcessWindowEvent(e);
    }
    wxTextDataObject copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(copied));
    wxTheClipboard->Close();
    EXPECT_NE(copied.GetText().Find("Geometry and Initial state"), wxNOT_FOUND);

    DoubleClick(out, FindItem(out, "Results"));
    EXPECT_EQ(doc->Doc().m_nOutputItem, 38);
    EXPECT_TRUE(ActiveCaption().EndsWith(" : Text Output - Results")) << ActiveCaption();
    DoubleClick(out, FindItem(out, "Graphics"));
    EXPECT_TRUE(ActiveCaption().EndsWith(" : Graphical Output")) << ActiveCaption();

    // Analyse regenerates the nodes of a model entered by level: their count follows.
    ASSERT_FALSE(doc->Model().IsInputByNode());
    doc->Model().m_vNodes.clear();
    doc->Doc().UpdateInputExplorerItem(6);
    EXPECT_TRUE(FindItem(in, "Node Levels").IsOk());
    wxCommandEvent analyse(wxEVT_MENU, Cmd::Analyse);
    Frame().ProcessWindowEvent(analyse);
    Pump(100);
    ASSERT_FALSE(doc->Model().m_vNodes.empty());
    EXPECT_TRUE(
        FindItem(in, wxString::Format("Node Levels (%zu)", doc->Model().m_vNodes.size())).IsOk());
    EXPECT_FALSE(FindItem(out, "Results").IsOk()); // until the run has made them
    ASSERT_TRUE(doc->Doc().Analyse().Sound());
    doc->Doc().RebuildOutputExplorer(49);

    // A folder opens nothing; deleting the results takes "Results" out of the tree.
    const size_t views = doc->GetViewsVector().size();
    DoubleClick(out, FindItem(out, "Input"));
    EXPECT_EQ(doc->GetViewsVector().size(), views);
    wxCommandEvent del(wxEVT_MENU, Cmd::DeleteResults);
    Frame().ProcessWindowEvent(del);
    Pump(100);
    EXPECT_FALSE(FindItem(out, "Results").IsOk());
}

// The expansion menu's states come from the tree under the pointer; without a model
// the explorers show "(no model open)" and offer no menu.
TEST_F(AnalysedCopy, ExpansionMenuOfTheOutputExplorer)
{
    Open("steel-pipe-soft-clay.xbw");
    CExplorerPane* pane = Frame().OutputExplorerPane();
    wxTreeCtrl* out = pane->Tree();
    out->CollapseAll();
    Pump(50);
    wxRect r;
    out->ScrollTo(FindItem(out, "Text"));
    Pump(50);
    ASSERT_TRUE(out->GetBoundingRect(FindItem(out, "Text"), r, true));
    Explorers::ExpansionMenuState s = pane->MenuStateAt(r.GetPosition() + wxPoint(2, 2));
    EXPECT_TRUE(s.expandAll && s.expandItem);
    EXPECT_FALSE(s.collapseAll || s.collapseItem);
    // Far below the items: the item commands are greyed.
    s = pane->MenuStateAt(wxPoint(5, out->GetClientSize().y - 2));
    EXPECT_TRUE(s.expandAll);
    EXPECT_FALSE(s.expandItem || s.collapseItem);

    pane->RunExpansionCommand(Explorers::CmdExpandAll);
    EXPECT_TRUE(out->IsExpanded(FindItem(out, "Input")));
    Screenshot(&Frame(), "output-explorer-expanded");
}

namespace
{
// The commands of the menus and the ribbon with their labels.
std::map<int, wxString> FrameCommands()
{
    std::map<int, wxString> commands;
    std::function<void(wxMenu*)> walk = [&](wxMenu* m)
    {
        for (wxMenuItem* it : m->GetMenuItems())
        {
            if (it->IsSeparator()) continue;
            if (it->GetSubMenu())
                walk(it->GetSubMenu());
            else
                commands.emplace(it->GetId(), it->GetItemLabelText());
        }
    };
    wxMenuBar* bar = Frame().GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        walk(bar->GetMenu(i));
    wxRibbonBar* ribbon = Frame().Ribbon();
    for (size_t p = 0; p < ribbon->GetPageCount(); ++p)
        for (wxWindow* panel : ribbon->GetPage(p)->GetChildren())
            for (wxWindow* w : panel->GetChildren())
                if (auto* bb = dynamic_cast<wxRibbonButtonBar*>(w))
                    for (size_t n = 0; n < bb->GetButtonCount(); ++n)
                        commands.emplace(bb->GetItemId(bb->GetItem(n)), "(ribbon)");
    return commands;
}

// Runs every command of the menus and the ribbon with each view of views active (a
// caption and the command, or explorer item, that opens it): a command that is enabled
// must have a handler. Commands that would leave the test machine (a printer, the mail
// program) are left out. Gives the faults; enabled collects (view, command) pairs.
std::vector<std::string>
WalkCommands(AnalysedCopy& t,
             const std::vector<std::pair<std::string, std::function<void()>>>& views,
             std::set<std::pair<std::string, int>>& enabled)
{
    const auto commands = FrameCommands();
    EXPECT_GT(commands.size(), 60u);
    const auto results = t.doc->Model().m_vResults;
    const auto pushover = t.doc->Model().m_vPushoverResults;
    // Left out: the printer dialogs of the system and the programs of the desktop.
    const std::set<int> leftOut = {wxID_PRINT, wxID_PRINT_SETUP, Cmd::FileSendTo, Cmd::HelpMail};
    std::vector<std::string> faults;
    int last = 0; // the command run last
    for (const auto& [caption, open] : views)
        for (const auto& [id, label] : commands)
        {
            if (leftOut.count(id)) continue;
            // The state of the menu as the user sees it: the view active (opened again
            // when a command closed it), the models changed (so that Close and Exit ask,
            // and the dialog hook cancels them).
            open();
            t.doc->Modify(true);
            for (wxDocument* d : t.before)
                d->Modify(true);
            Pump(50);
            wxView* view = ViewHost().FindViewByTitle(t.doc, caption);
            if (!view) // closed late (a chart goes after its results)
            {
                open();
                Pump(50);
                view = ViewHost().FindViewByTitle(t.doc, caption);
            }
            if (!view)
                return {"no view " + caption + wxString::Format(" after %d", last).utf8_string()};
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(view->GetFrame())) f->Activate();
            Pump(20);
            if (view->GetFrame() != Frame().GetActiveChild()) return {caption + " not active"};
            wxUpdateUIEvent ui(id);
            ui.SetEventObject(&Frame());
            Frame().ProcessWindowEvent(ui);
            if (ui.GetSetEnabled() && !ui.GetEnabled()) continue;
            enabled.insert({caption, id});
            wxCommandEvent cmd(wxEVT_MENU, id);
            cmd.SetEventObject(&Frame());
            last = Cmd::ToNumber(id);
            const bool handled = Frame().ProcessWindowEvent(cmd);
            Pump(50);
            if (!handled)
                faults.push_back(
                    wxString::Format("%d %s (with %s)", Cmd::ToNumber(id), label, caption)
                        .utf8_string());
            // Back to the analysed model: other documents, windows and lost results go.
            t.CloseOthers();
            // Closed, not destroyed: a print preview gives the other windows back then.
            std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
            for (wxWindow* w : windows)
                if (w != &Frame() && !w->IsBeingDeleted()) w->Close(true);
            HelpBook().Close();
            if (t.doc->Model().m_vResults.empty())
            {
                t.doc->Model().m_vResults = results;
                t.doc->Model().m_vPushoverResults = pushover;
                t.doc->Doc().RebuildOutputExplorer(49);
            }
            Pump(50);
            if (wxGetApp().GetTopWindow() != &Frame())
                return {wxString::Format("command %d took the main window", Cmd::ToNumber(id))
                            .utf8_string()};
            bool stillOpen = false;
            for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
                stillOpen = stillOpen || d == t.doc;
            if (!stillOpen)
                return {wxString::Format("command %d closed the model", Cmd::ToNumber(id))
                            .utf8_string()};
        }
    EXPECT_TRUE(Frame().IsEnabled());
    return faults;
}

std::function<void()> SendCommand(int id)
{
    return [id]
    {
        wxCommandEvent open(wxEVT_MENU, id);
        Frame().ProcessWindowEvent(open);
    };
}
} // namespace

// Every command with the plot, a report and a table active in turn.
TEST_F(AnalysedCopy, EveryEnabledCommandHasAHandler)
{
    Open("steel-pipe-soft-clay.xbw");
    std::set<std::pair<std::string, int>> enabled;
    const auto faults =
        WalkCommands(*this,
                     {{"Graphical Output", SendCommand(Cmd::GraphicalOutput)},
                      {"Text Output - Results", SendCommand(Cmd::TextOutputResults)},
                      {"Surcharges", SendCommand(Cmd::DataSurcharges)}},
                     enabled);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // The views' own commands stay enabled where the view carries them out.
    const std::pair<std::string, int> offered[] = {{"Graphical Output", wxID_COPY},
                                                   {"Graphical Output", Cmd::PrintPreview},
                                                   {"Text Output - Results", Cmd::ExportText},
                                                   {"Text Output - Results", Cmd::CustomFont},
                                                   {"Text Output - Results", Cmd::PrintPreview},
                                                   {"Text Output - Results", wxID_COPY},
                                                   {"Text Output - Results", wxID_SELECTALL},
                                                   {"Surcharges", wxID_COPY},
                                                   {"Surcharges", wxID_PASTE}};
    for (const auto& o : offered)
        EXPECT_TRUE(enabled.count(o)) << o.first << " " << Cmd::ToNumber(o.second);
}

// A pushover model: the output explorer offers its charts, a double-click opens one,
// and every command works or is disabled with the chart active.
TEST_F(AnalysedCopy, PushoverChartsFromTheOutputExplorer)
{
    Open("pushover-bored-pile.xbw");
    wxTreeCtrl* out = Frame().OutputExplorer();
    wxTreeItemId charts = FindItem(out, "Charts");
    ASSERT_TRUE(charts.IsOk());
    wxTreeItemId folder = FindItem(out, "Pushover Data", charts);
    ASSERT_TRUE(folder.IsOk());
    wxTreeItemId force = FindItem(out, "Force vs Displacement", folder);
    ASSERT_TRUE(force.IsOk());
    out->ExpandAll();
    Screenshot(&Frame(), "explorer-pushover-charts");
    DoubleClick(out, force);
    EXPECT_TRUE(ActiveCaption().EndsWith(" : Force vs Displacement")) << ActiveCaption();
    Screenshot(&Frame(), "explorer-pushover-chart-open");

    std::set<std::pair<std::string, int>> enabled;
    const auto faults = WalkCommands(*this,
                                     {{"Force vs Displacement",
                                       [this]
                                       {
                                           Activate(); // the chart opens for the active model
                                           Frame().OpenPushoverChart(42);
                                       }}},
                                     enabled);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

namespace
{
// Answers the dialogs of the Tools menu before the tests' Cancel-everything hook: the
// batch test runs the folder given, the history is read, message boxes are kept.
class ToolDialogsHook : public wxModalDialogHook
{
public:
    std::string folder;
    bool update = false;
    int historyRows = -1;
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* b = dynamic_cast<CBatchTestDialog*>(dialog))
        {
            if (folder.empty()) return wxID_CANCEL;
            b->SetFolder(folder, update);
            return wxID_OK;
        }
        if (auto* h = dynamic_cast<CHistoryDialog*>(dialog))
        {
            historyRows = h->List()->GetItemCount();
            return wxID_OK;
        }
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(m->GetMessage().utf8_string());
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

// Tools: the batch test of a folder with its report, the model's file history; Alt+B
// does nothing while a model is active.
TEST_F(AnalysedCopy, ToolsRunTheBatchTestAndShowTheHistory)
{
    Open("steel-pipe-soft-clay.xbw");
    ASSERT_TRUE(doc->Doc().OnSaveDocument(copy.string())); // the results go into the file
    ToolDialogsHook hook;
    hook.Register();

    wxCommandEvent history(wxEVT_MENU, Cmd::ToolsHistory);
    Frame().ProcessWindowEvent(history);
    EXPECT_EQ(hook.historyRows, doc->Model().History().NumRecord());
    EXPECT_GT(hook.historyRows, 0);

    // Alt+B with a model active: consumed, no dialog.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'B';
    key.m_altDown = true;
    hook.folder = folder.string();
    Frame().ProcessWindowEvent(key);
    EXPECT_TRUE(hook.messages.empty());

    wxCommandEvent batch(wxEVT_MENU, Cmd::ToolsBatchTest);
    Frame().ProcessWindowEvent(batch);
    ASSERT_EQ(hook.messages.size(), 1u);
    const fs::path report = folder / "batch-report.html";
    EXPECT_EQ(hook.messages[0],
              "Every data file gave the results it holds. Report: " + report.string());
    EXPECT_TRUE(fs::exists(report));

    // A folder without data files says so.
    fs::remove(copy);
    fs::remove(report);
    Frame().ProcessWindowEvent(batch);
    ASSERT_EQ(hook.messages.size(), 2u);
    EXPECT_NE(
        hook.messages[1].find("gave no report: no data files (.xbw, .xbt) in " + folder.string()),
        std::string::npos)
        << hook.messages[1];
    hook.Unregister();
}

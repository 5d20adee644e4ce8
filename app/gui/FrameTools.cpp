// The main window's tool and window commands: each explorer on its own, batch testing
// (with Alt+B), and the file history of the active model.

#include "app/core/BatchCommand.h"
#include "app/gui/Commands.h"
#include "app/gui/MainFrame.h"
#include "app/gui/ToolDialogs.h"
#include "app/gui/XebApp.h"
#include "support/VersionBlock.h"
#include "views/input/tables/wx/TableView.h"
#include "views/output/graphics/wx/PlotBase.h"

#include <wx/filename.h>

namespace Xeb
{

void CMainFrame::BindToolCommands()
{
    // Each explorer shows or hides on its own, with a check mark while it shows.
    for (int id : {Cmd::ViewInputExplorer, Cmd::ViewOutputExplorer})
    {
        const char* pane = id == Cmd::ViewInputExplorer ? "205" : "59";
        Bind(
            wxEVT_MENU,
            [this, pane](wxCommandEvent&)
            {
                wxAuiPaneInfo& p = m_aui.GetPane(pane);
                p.Show(!p.IsShown());
                m_aui.Update();
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [this, pane](wxUpdateUIEvent& e) { e.Check(m_aui.GetPane(pane).IsShown()); }, id);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunBatchTest(); }, Cmd::ToolsBatchTest);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            CXebWxDoc* doc = GetActiveDoc();
            if (!doc) return;
            CHistoryDialog dlg(this, doc->GetUserReadableName(), doc->Model().History());
            doc->Doc().UpdateAllViewsAndPanes(nullptr, HintHistory);
            dlg.ShowModal();
        },
        Cmd::ToolsHistory);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);

    // Data commands with a rule of their own: the pushover data of a pushover analysis,
    // the graphical output of a model with nodes.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e)
        {
            CXebWxDoc* doc = GetActiveDoc();
            e.Enable(doc && !doc->AnalysisRunning() && doc->Model().m_General.IsPushover());
        },
        Cmd::DataPushover);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e)
        {
            CXebWxDoc* doc = GetActiveDoc();
            e.Enable(doc && !doc->AnalysisRunning() && !doc->Model().m_vNodes.empty());
        },
        Cmd::GraphicalOutput);

    // Commands that the active view carries out. The view is asked first, and a view
    // that takes one of them gives its enable rule too; when none does, it is disabled.
    for (int id : std::initializer_list<int>{
             wxID_CUT, wxID_COPY, wxID_PASTE, wxID_SELECTALL, Cmd::ExportText, Cmd::CustomFont,
             Cmd::PlotUnzoom, Cmd::PlotFontBigger, Cmd::PlotFontSmaller, Cmd::PlotRuler})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, id);
    // The table commands of the Edit menu likewise.
    for (int id : CTableView::CommandIds())
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, id);
    // One colour table serves every plot: it may be edited with no plot open.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Plot::EditPlotColours(this); }, Cmd::PlotEditColours);
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    // Alt+B is the batch test's key: in a pre-release build, and only without a model.
    if (event.GetModifiers() == wxMOD_ALT &&
        (event.GetKeyCode() == 'B' || event.GetKeyCode() == 'b'))
    {
        if (Zarn::CVersionBlock::isPrerelease() && !GetActiveDoc()) RunBatchTest();
        return;
    }
    event.Skip();
}

void CMainFrame::RunBatchTest()
{
    std::string folder;
    if (CXebWxDoc* doc = GetActiveDoc())
        folder = wxFileName(doc->GetFilename()).GetPath().utf8_string();
    CBatchTestDialog dlg(this, folder);
    if (dlg.ShowModal() != wxID_OK) return;
    CommandLine cl;
    cl.action = CommandLine::Action::BatchTest;
    cl.batchInput = dlg.Folder();
    cl.update = dlg.Update();
    cl.reportPath = cl.update ? std::string() : dlg.ReportPath();
    int status = 0;
    std::string problem;
    {
        wxBusyCursor wait;
        status = RunBatchCommand(cl, &problem);
    }
    std::string text;
    if (cl.update)
        text = status == 0 ? "The data files were analysed again and their results stored."
                           : "Some data files could not be analysed and stored again.";
    else if (status == 0)
        text = "Every data file gave the results it holds. Report: " + cl.reportPath;
    else if (status == 1)
        text = "Some data files gave different results or failed. Report: " + cl.reportPath;
    else
        text = "The batch test gave no report: " + problem;
    wxGetApp().Message(text, status == 0 ? wxICON_INFORMATION : wxICON_WARNING);
}

} // namespace Xeb

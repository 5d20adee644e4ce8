// The help book's pages (manual, documentation, tutorials, change log) and the web and
// mail commands of the Help menu. A web or mail command opens the address its setting
// holds and is greyed, saying where to set it, while there is none.

#include "app/core/AppSettings.h"
#include "app/core/HelpContexts.h"
#include "app/core/HelpManual.h"
#include "app/core/WebCommands.h"
#include "app/gui/Commands.h"
#include "app/gui/HelpBook.h"
#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "views/common/wx/PreviewWindow.h"

#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>

namespace Xeb
{

namespace
{
struct WebCommand
{
    int id;
    WebAddress address;
};
const WebCommand kWebCommands[] = {
    {Cmd::HelpMakerHome, WebAddress::MakerHome},
    {Cmd::HelpProgramHome, WebAddress::ProgramHome},
    {Cmd::HelpProductPage, WebAddress::ProductPage},
    {Cmd::HelpTechSupport, WebAddress::TechSupport},
    {Cmd::HelpMail, WebAddress::SupportMail},
    {Cmd::HelpUpdates, WebAddress::CheckForUpdates},
};

// The manual's print settings: one for the program, so that a printer chosen is kept.
wxPrintData& ManualPrintData()
{
    static wxPrintData data;
    return data;
}

// One printout of the manual (the preview takes two: one to show, one to print).
wxHtmlPrintout* ManualPrintout(const wxString& html, const wxString& folder)
{
    auto* p = new wxHtmlPrintout("Xeb Manual");
    p->SetHtmlText(html, folder, true);
    p->SetFooter("<p align=\"right\">@PAGENUM@ / @PAGESCNT@</p>");
    return p;
}
} // namespace

void CMainFrame::ReloadWebAddresses()
{
    m_webUrls.clear();
    for (const auto& c : kWebCommands)
        if (auto url = WebCommandUrl(c.address, Settings::LoadWebAddress(c.address)))
            m_webUrls[c.id] = *url;
}

void CMainFrame::DescribeWebItems(wxMenu* menu) const
{
    for (const auto& c : kWebCommands)
    {
        wxMenuItem* item = menu->FindItem(c.id);
        if (!item) continue;
        const auto url = m_webUrls.find(c.id);
        item->SetHelp(url == m_webUrls.end() ? wxString::FromUTF8(NoAddressText(c.address))
                                             : "Opens " + wxString::FromUTF8(url->second));
    }
}

bool CMainFrame::ShowManual()
{
    std::string folder = HelpBook().Folder();
    if (folder.empty())
        folder = HelpBookFolder(wxStandardPaths::Get().GetExecutablePath().utf8_string());
    std::string error;
    const std::string html = ManualHtml(folder, error);
    if (html.empty())
    {
        wxGetApp().Message(error, wxICON_ERROR);
        return false;
    }
    // A preview of its own each time, sized to be read (the toolkit's easy printer, kept
    // between openings, opened its second preview collapsed and its third on an assertion).
    const wxString text = wxString::FromUTF8(html), base = wxString::FromUTF8(folder + "/");
    wxPrintDialogData data(ManualPrintData());
    const wxSize client = GetClientSize();
    if (!ShowPreviewWindow(
            new wxPrintPreview(ManualPrintout(text, base), ManualPrintout(text, base), &data),
            "Xeb Manual Preview", "ManualPreview",
            wxSize(std::max(650, client.x * 3 / 4), std::max(500, client.y * 9 / 10))))
    {
        wxGetApp().Message("The manual cannot be previewed: no printer is set up.", wxICON_ERROR);
        return false;
    }
    return true;
}

void CMainFrame::BindHelpCommands()
{
    m_openUrl = [](const std::string& url)
    { return wxLaunchDefaultBrowser(wxString::FromUTF8(url)); };
    ReloadWebAddresses();
    Bind(wxEVT_MENU_OPEN,
         [this](wxMenuEvent& e)
         {
             e.Skip();
             ReloadWebAddresses();
             if (wxMenu* m = e.GetMenu()) DescribeWebItems(m);
         });
    for (const auto& c : kWebCommands)
    {
        Bind(
            wxEVT_MENU,
            [this, id = c.id](wxCommandEvent&)
            {
                const auto url = m_webUrls.find(id);
                if (url != m_webUrls.end() && m_openUrl) m_openUrl(url->second);
            },
            c.id);
        Bind(
            wxEVT_UPDATE_UI,
            [this, id = c.id](wxUpdateUIEvent& e) { e.Enable(m_webUrls.count(id) != 0); }, c.id);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowManual(); }, Cmd::HelpManual);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { HelpBook().ShowContents(); }, Cmd::HelpDocumentation);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { HelpBook().ShowPage(kTutorialsPage); },
        Cmd::HelpTutorials);
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) { HelpBook().ShowReleaseNotes(); }, Cmd::HelpChangeLog);
}

} // namespace Xeb

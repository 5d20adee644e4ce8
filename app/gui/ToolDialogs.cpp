#include "app/gui/ToolDialogs.h"

#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>

namespace Xeb
{

CBatchTestDialog::CBatchTestDialog(wxWindow* parent, const std::string& folder)
    : wxDialog(parent, wxID_ANY, "Batch Testing", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetName("BatchTestDialog");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Every data file of the folder is analysed again and its "
                                "results are compared with the results it holds."),
               0, wxALL, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "&Folder of data files:"), 0, wxLEFT | wxRIGHT, 8);
    m_pFolder = new wxDirPickerCtrl(this, wxID_ANY, wxString::FromUTF8(folder),
                                    "Folder of data files", wxDefaultPosition, wxSize(420, -1),
                                    wxDIRP_DEFAULT_STYLE | wxDIRP_DIR_MUST_EXIST);
    sizer->Add(m_pFolder, 0, wxEXPAND | wxALL, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "&Report (HTML):"), 0, wxLEFT | wxRIGHT, 8);
    m_pReport =
        new wxFilePickerCtrl(this, wxID_ANY, wxString(), "Report", "HTML files (*.html)|*.html",
                             wxDefaultPosition, wxSize(420, -1), wxFLP_SAVE | wxFLP_USE_TEXTCTRL);
    sizer->Add(m_pReport, 0, wxEXPAND | wxALL, 8);
    m_pUpdate = new wxCheckBox(this, wxID_ANY, "&Update: store the new results in the files");
    sizer->Add(m_pUpdate, 0, wxALL, 8);
    SetFolder(folder, false);
    // A folder chosen takes its report along (the report stays where the user put it
    // only until the folder changes).
    m_pFolder->Bind(wxEVT_DIRPICKER_CHANGED,
                    [this](wxFileDirPickerEvent&) { SetFolder(Folder(), Update()); });
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& e)
        {
            // A folder is needed, and a report unless the files are updated.
            if (Folder().empty() || (!Update() && ReportPath().empty())) return;
            e.Skip();
        },
        wxID_OK);
}

std::string CBatchTestDialog::Folder() const
{
    return m_pFolder->GetPath().utf8_string();
}

std::string CBatchTestDialog::ReportPath() const
{
    return m_pReport->GetPath().utf8_string();
}

void CBatchTestDialog::SetFolder(const std::string& folder, bool update)
{
    m_pFolder->SetPath(wxString::FromUTF8(folder));
    m_pReport->SetPath(
        folder.empty()
            ? wxString()
            : wxString::FromUTF8((std::filesystem::path(folder) / "batch-report.html").string()));
    m_pUpdate->SetValue(update);
}

bool CBatchTestDialog::Update() const
{
    return m_pUpdate->GetValue();
}

CHistoryDialog::CHistoryDialog(wxWindow* parent, const wxString& title,
                               const Vexal::Data::CHistory& history)
    : wxDialog(parent, wxID_ANY, title + " : History", wxDefaultPosition, wxSize(640, 360),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetName("HistoryDialog");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    const char* headings[] = {"Session", "Date", "User", "Action"};
    const int widths[] = {70, 160, 100, 280};
    for (int i = 0; i < 4; ++i)
        m_pList->AppendColumn(headings[i], wxLIST_FORMAT_LEFT, widths[i]);
    for (const auto& r : history.Records())
    {
        const long row =
            m_pList->InsertItem(m_pList->GetItemCount(), wxString::Format("%d", r.m_nSession));
        m_pList->SetItem(row, 1, wxString::FromUTF8(r.m_sDate));
        m_pList->SetItem(row, 2, wxString::FromUTF8(r.m_sUser));
        m_pList->SetItem(row, 3, wxString::FromUTF8(r.m_sText));
    }
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
}

} // namespace Xeb

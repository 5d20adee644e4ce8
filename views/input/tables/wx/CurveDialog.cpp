#include "views/input/tables/wx/CurveDialog.h"

#include "views/common/ViewKinds.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Xeb
{

namespace
{
enum
{
    IdInsertPoint = wxID_HIGHEST + 1,
    IdDeletePoint,
    IdPastePoints,
    IdImportPoints,
};

// A file of points is a small text: anything larger is not one.
constexpr std::uintmax_t kMaxPointFile = 1 << 20;
} // namespace

CMomentCurvatureDialog::CMomentCurvatureDialog(wxWindow* parent,
                                               Tables::CurveDefinitionModel& model)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(model.m_sTitle), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "CurveDialog"),
      m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(model.m_sRecordText + ":")), 0,
                 wxALIGN_CENTRE_VERTICAL | wxRIGHT, 8);
    m_pName = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(model.m_sName));
    m_pName->SetName("name");
    nameRow->Add(m_pName, 1, wxEXPAND);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 8);

    m_pGrid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(380, 300));
    m_pGrid->SetName("points");
    m_pGrid->CreateGrid(0, 2);
    for (int c = 0; c < 2; ++c)
    {
        m_pGrid->SetColLabelValue(c, wxString::FromUTF8(model.ColumnHeading(c)));
        m_pGrid->SetColSize(c, 160);
    }
    m_pGrid->SetRowLabelSize(48);
    m_pGrid->Bind(wxEVT_GRID_CELL_CHANGING, &CMomentCurvatureDialog::OnCellChanging, this);
    m_pGrid->Bind(wxEVT_KEY_DOWN,
                  [this](wxKeyEvent& e)
                  {
                      if (!m_pGrid->IsCellEditControlEnabled() && e.ControlDown() &&
                          e.GetKeyCode() == 'V')
                          PasteFromClipboard();
                      else
                          e.Skip();
                  });
    top->Add(m_pGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* rowButtons = new wxBoxSizer(wxHORIZONTAL);
    rowButtons->Add(new wxButton(this, IdInsertPoint, "&Insert point"), 0, wxRIGHT, 4);
    rowButtons->Add(new wxButton(this, IdDeletePoint, "&Delete point"), 0, wxRIGHT, 4);
    rowButtons->Add(new wxButton(this, IdPastePoints, "&Paste points"), 0, wxRIGHT, 4);
    rowButtons->Add(new wxButton(this, IdImportPoints, "I&mport..."), 0);
    top->Add(rowButtons, 0, wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            m_model.InsertRow(std::max(0, m_pGrid->GetGridCursorRow()));
            Fill();
        },
        IdInsertPoint);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            m_model.DeleteRow(m_pGrid->GetGridCursorRow());
            Fill();
        },
        IdDeletePoint);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PasteFromClipboard(); }, IdPastePoints);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ImportFile(); }, IdImportPoints);
    Bind(wxEVT_BUTTON, &CMomentCurvatureDialog::OnOk, this, wxID_OK);
    Fill();
    CentreOnParent();
}

int CMomentCurvatureDialog::ImportButtonId()
{
    return IdImportPoints;
}

void CMomentCurvatureDialog::Fill()
{
    // The points and an empty row to append to.
    const int want = m_model.RowCount() + 1, have = m_pGrid->GetNumberRows();
    if (want > have) m_pGrid->AppendRows(want - have);
    if (want < have) m_pGrid->DeleteRows(want, have - want);
    for (int r = 0; r < want; ++r)
        for (int c = 0; c < 2; ++c)
            m_pGrid->SetCellValue(r, c, wxString::FromUTF8(m_model.CellText(r, c)));
}

void CMomentCurvatureDialog::OnCellChanging(wxGridEvent& e)
{
    if (!m_model.SetCell(e.GetRow(), e.GetCol(), e.GetString().utf8_string()))
    {
        wxBell();
        e.Veto();
        return;
    }
    CallAfter([this] { Fill(); });
}

void CMomentCurvatureDialog::PasteFromClipboard()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
        wxTheClipboard->Close();
    }
    if (text.empty()) return;
    if (!m_model.PasteRows(std::max(0, m_pGrid->GetGridCursorRow()), text.utf8_string()))
        wxMessageBox("Each line must hold two numbers.", GetTitle(), wxOK | wxICON_ERROR, this);
    Fill();
}

void CMomentCurvatureDialog::ImportFile()
{
    wxFileDialog dlg(this, "Import points", "", "",
                     "Text and CSV files (*.txt;*.csv)|*.txt;*.csv|All files (*)|*",
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return;
    ImportPoints(dlg.GetPath().utf8_string());
}

void CMomentCurvatureDialog::ImportPoints(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string text;
    if (!ec && size <= kMaxPointFile)
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) text.clear();
    }
    if (ec || size > kMaxPointFile || !m_model.ReplaceRows(text))
    {
        wxMessageBox("The file is not a list of points: each line must hold two numbers.",
                     GetTitle(), wxOK | wxICON_ERROR, this);
        return;
    }
    Fill();
}

void CMomentCurvatureDialog::OnOk(wxCommandEvent&)
{
    if (m_pGrid->IsCellEditControlEnabled()) m_pGrid->SaveEditControlValue();
    m_model.m_sName = m_pName->GetValue().utf8_string();
    std::string error;
    if (!m_model.Result(error))
    {
        wxMessageBox(wxString::FromUTF8(error), GetTitle(), wxOK | wxICON_ERROR, this);
        return;
    }
    if (IsModal())
        EndModal(wxID_OK);
    else
    {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

// ---- the view of the moment-curvature table
// --------------------------------------------------------

CMomCurvTableView::CMomCurvTableView() : CTableView(TplMomCurv) {}

bool CMomCurvTableView::OnCreate(wxDocument* doc, long flags)
{
    if (!CTableView::OnCreate(doc, flags)) return false;
    auto* table = dynamic_cast<Tables::CTableMomCurv*>(&Core());
    if (!table) return false;
    table->SetDialogHost(this);
    Grid()->Bind(wxEVT_KEY_DOWN,
                 [table](wxKeyEvent& e)
                 {
                     // Tab asks the results question first; Cancel swallows the key.
                     if (e.GetKeyCode() == WXK_TAB && !table->TabKey()) return;
                     e.Skip();
                 });
    return true;
}

int CMomCurvTableView::SelectedRecordCount()
{
    return static_cast<int>(Grid()->GetSelectedRows().size());
}

bool CMomCurvTableView::RunCurveDialog(Tables::CurveDefinitionModel& model)
{
    CMomentCurvatureDialog dlg(GetFrame(), model);
    return dlg.ShowModal() == wxID_OK;
}

void CMomCurvTableView::ShowRecord(int row)
{
    // After the grid has taken the new row count.
    CallAfter(
        [this, row]
        {
            wxGrid* g = Grid();
            if (!g || row < 1 || row > g->GetNumberRows()) return;
            g->SetGridCursor(row - 1, std::max(0, g->GetGridCursorCol()));
            g->MakeCellVisible(row - 1, std::max(0, g->GetGridCursorCol()));
        });
}

} // namespace Xeb

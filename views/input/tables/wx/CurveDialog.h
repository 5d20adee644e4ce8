#pragma once
// The curve dialog (a name and a table of points in the user's units over a
// CurveDefinitionModel) and the view of the moment-curvature table, which opens it.

#include "views/input/tables/MomCurvTable.h"
#include "views/input/tables/wx/TableView.h"

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace Xeb
{

class CMomentCurvatureDialog : public wxDialog
{
public:
    CMomentCurvatureDialog(wxWindow* parent, Tables::CurveDefinitionModel& model);

    wxGrid* Points() const { return m_pGrid; }
    wxTextCtrl* NameCtrl() const { return m_pName; }
    // Fills the grid from the model again (after a change of its rows).
    void Fill();
    // The points of a text or CSV file, two numbers a line, in place of the dialog's; a
    // file that is not such a list is refused with a message and changes nothing.
    void ImportPoints(const std::filesystem::path& path);
    // The id of the "Import..." button (it asks for the file).
    static int ImportButtonId();

private:
    void OnCellChanging(wxGridEvent& e);
    void OnOk(wxCommandEvent& e);
    void PasteFromClipboard();
    void ImportFile();

    Tables::CurveDefinitionModel& m_model;
    wxTextCtrl* m_pName = nullptr;
    wxGrid* m_pGrid = nullptr;
};

class CMomCurvTableView : public CTableView, public Tables::ICurveDialogHost
{
public:
    CMomCurvTableView();
    bool OnCreate(wxDocument* doc, long flags) override;
    int SelectedRecordCount() override;
    bool RunCurveDialog(Tables::CurveDefinitionModel& model) override;
    void ShowRecord(int row) override;
};

} // namespace Xeb

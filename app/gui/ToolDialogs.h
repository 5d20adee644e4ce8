#pragma once
// The dialogs of the Tools menu: the batch regression test (which files, compare or
// update, where the report goes) and the file history of a model.

#include "model/PlatformRecords.h"

#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxDirPickerCtrl;
class wxFilePickerCtrl;
class wxListCtrl;

namespace Xeb
{

class CBatchTestDialog : public wxDialog
{
public:
    CBatchTestDialog(wxWindow* parent, const std::string& folder);
    std::string Folder() const;
    std::string ReportPath() const;
    // Store the new results in the files instead of comparing.
    bool Update() const;
    // Sets the folder (and the report beside its files) and the update choice.
    void SetFolder(const std::string& folder, bool update);

private:
    wxDirPickerCtrl* m_pFolder = nullptr;
    wxFilePickerCtrl* m_pReport = nullptr;
    wxCheckBox* m_pUpdate = nullptr;
};

// The file history of a model: one row per session.
class CHistoryDialog : public wxDialog
{
public:
    CHistoryDialog(wxWindow* parent, const wxString& title, const Vexal::Data::CHistory& history);
    wxListCtrl* List() const { return m_pList; }

private:
    wxListCtrl* m_pList = nullptr;
};

} // namespace Xeb

#include "views/common/wx/SaveDialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <system_error>

namespace Xeb
{

namespace
{
// A name that is there (a link too, even one that leads nowhere: the write replaces it).
bool NameTaken(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}
} // namespace

std::string ReplaceQuestion(const std::string& path)
{
    return path + " already exists.\nReplace it?";
}

bool SaveThroughDialog(wxWindow* parent, SaveDialogOffer offer, const SaveTargetOf& targetOf,
                       const SaveRefusal& refuses, const SaveWriter& write,
                       const std::function<void(const std::string&)>& report)
{
    for (;;)
    {
        // The toolkit's own replace question would ask about the name typed, not the file
        // written: the program asks its own.
        wxFileDialog dlg(parent, offer.title, offer.folder, offer.fileName, offer.wildcard,
                         wxFD_SAVE);
        if (!offer.name.empty()) dlg.SetName(offer.name);
        dlg.SetFilterIndex(offer.filter);
        if (dlg.ShowModal() != wxID_OK || dlg.GetPath().empty()) return false;
        offer.filter = dlg.GetFilterIndex();
        const std::string path = targetOf(dlg.GetPath().utf8_string(), offer.filter);
        // Offered again, the dialog shows the file of this round.
        const wxFileName written(wxString::FromUTF8(path));
        offer.folder = written.GetPath();
        offer.fileName = written.GetFullName();
        std::string reason;
        if (refuses && refuses(path, reason))
        {
            report(reason);
            continue;
        }
        if (NameTaken(path))
        {
            wxMessageDialog ask(parent, wxString::FromUTF8(ReplaceQuestion(path)), offer.title,
                                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            if (ask.ShowModal() != wxID_YES) continue;
        }
        if (write(path, reason)) return true;
        report(reason);
    }
}

} // namespace Xeb

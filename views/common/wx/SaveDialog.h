#pragma once
// The save dialog of the desktop's exports (the report's Export, a picture's Save Picture):
// it asks about the file it is going to write, and it is offered again while the user has
// not written a file nor cancelled it, as a file chooser does when a name is refused.

#include <wx/string.h>

#include <functional>
#include <string>

class wxWindow;

namespace Xeb
{

// What the dialog offers as it opens.
struct SaveDialogOffer
{
    wxString title;    // its caption ("Export")
    wxString name;     // its window's name (tests find it by it)
    wxString folder;   // where it opens (empty: where the toolkit chooses)
    wxString fileName; // the name it proposes
    wxString wildcard; // the types offered
    int filter = 0;    // the type chosen as it opens
};

// The path written for the path the user gave and the type chosen (an export adds the
// chosen type's extension to a name without one of its kind).
using SaveTargetOf = std::function<std::string(const std::string& chosen, int filter)>;
// Writes the file; false with the reason when it was not written (refused or failed).
using SaveWriter = std::function<bool(const std::string& path, std::string& reason)>;
// Whether the export refuses to write path (RefusedAsExportTarget), with the reason.
using SaveRefusal = std::function<bool(const std::string& path, std::string& reason)>;

// Asks for the file and writes it. A file the export refuses is refused before anything
// is asked; the question before a file is replaced is about the file written (which may
// not be the name typed): "<path> already exists. Replace it?", No on Enter. A refusal and
// a write that fails (report gets the reason of each) and No offer the dialog again on
// that name. True once a file was written, false when the dialog was cancelled.
bool SaveThroughDialog(wxWindow* parent, SaveDialogOffer offer, const SaveTargetOf& targetOf,
                       const SaveRefusal& refuses, const SaveWriter& write,
                       const std::function<void(const std::string&)>& report);

// The question asked before path, which exists, is replaced.
std::string ReplaceQuestion(const std::string& path);

} // namespace Xeb

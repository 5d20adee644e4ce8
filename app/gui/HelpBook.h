#pragma once
// The program's help book in the toolkit's HTML help viewer: pages by help context,
// contents, release notes, and F1 turned into a help request on the focused window in
// every view and dialog.

#include "views/common/HelpContexts.h"

#include <memory>
#include <string>

class wxHtmlHelpController;

namespace Xeb
{

class CHelpBook
{
public:
    CHelpBook();
    ~CHelpBook();
    CHelpBook(const CHelpBook&) = delete;
    CHelpBook& operator=(const CHelpBook&) = delete;

    // The book's folder; "" finds it beside the program or in its installation.
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return m_sFolder; }

    // Each shows its page and returns true; a missing book is said in a message.
    bool ShowContext(HelpContext helpContext);
    bool ShowContents();
    bool ShowReleaseNotes();
    bool ShowPage(const std::string& page);

    // The viewer, once a page was shown (tests read the page it shows).
    wxHtmlHelpController* Controller() const { return m_pController.get(); }
    // Closes the viewer and lets it go (before the toolkit ends).
    void Close();

private:
    bool Load();
    std::unique_ptr<wxHtmlHelpController> m_pController;
    std::string m_sFolder;
    bool m_bLoaded = false;
};

// The program's one help book.
CHelpBook& HelpBook();
// The help viewers' controllers alive (a closed viewer's lives until its window is gone).
int LiveHelpControllers();

// From now on F1 anywhere sends a help request (wxEVT_HELP) to the focused window; a
// request nobody answers shows the contents of the help book.
void InstallHelpKey();
void RemoveHelpKey();

} // namespace Xeb

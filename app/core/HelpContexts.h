#pragma once
// The help book: where it lives and which page answers each help context that views and
// dialogs ask for (the contexts and their pages: views/common/HelpContexts.h).

#include "views/common/HelpContexts.h"

#include <string>

namespace Xeb
{

// The page of a help context; the contents page for a context the book does not know.
std::string HelpPageFor(HelpContext context);
// The help contexts of the view kinds (template numbers), HelpNone for a kind without one.
HelpContext HelpContextOfView(int templateNo);

constexpr const char* kHelpProjectFile = "xeb.hhp";
constexpr const char* kHelpContentsPage = "index.html";
constexpr const char* kReleaseNotesPage = "ReleaseNotes.htm";

// The help book's folder for a program at programPath: "help" beside the program (the
// build tree), else "share/xeb/help" above the program's folder (an installation). ""
// when neither holds the book.
std::string HelpBookFolder(const std::string& programPath);

} // namespace Xeb

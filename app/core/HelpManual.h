#pragma once
// The manual: every page of the help book, in the order of the book's project file, as
// one HTML document to preview and print (to paper or, through the print dialog, to a
// PDF file).

#include <string>
#include <vector>

namespace Xeb
{

constexpr const char* kTutorialsPage = "tutorial.html";

// The pages of a help project's [FILES] section, in order.
std::vector<std::string> HelpProjectPages(const std::string& projectText);
// The text between a page's <body> and </body> (the whole text when it has none).
std::string PageBody(const std::string& html);
// The text without its links: each <a ...> and </a> tag goes, the linked text stays
// (on paper a link leads nowhere).
std::string WithoutLinks(const std::string& html);
// The manual of the book in folder: its title, then each page's body without its links,
// each page from a new sheet. Empty, with the reason in error, when the book cannot be
// read.
std::string ManualHtml(const std::string& folder, std::string& error);

} // namespace Xeb

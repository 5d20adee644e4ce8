#pragma once
// The web and mail commands of the Help menu: each opens an address that the settings
// store holds ("Web"); the program has none of its own. A stored value is only ever an
// address handed to the browser or mail program, never a command: a page must be an
// http or https address and a mail address a plain one, each without blanks or control
// characters.

#include "app/core/AppSettings.h"

#include <optional>
#include <string>

namespace Xeb
{

// The address to open for a page setting (http:// or https:// only); none when the
// value is empty or not such an address.
std::optional<std::string> PageUrl(const std::string& stored);
// "mailto:" and the address for a mail setting (one '@', a name and a domain, none of
// the characters that would add headers or a body); none otherwise.
std::optional<std::string> MailUrl(const std::string& stored);
// The address a web or mail command opens, from its setting as stored.
std::optional<std::string> WebCommandUrl(WebAddress a, const std::string& stored);
// What a greyed command says about itself: where its address is to be set.
std::string NoAddressText(WebAddress a);

} // namespace Xeb

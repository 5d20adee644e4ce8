#pragma once
#include <string>

namespace Zarn::Detail
{
// The variable's value; "" when unset.
std::string GetEnv(const char* name);
bool IsEnvSet(const char* name);
// The user's home folder (HOME when absolute, else the password database).
std::string HomeFolder();
// An XDG base folder: the variable when it is absolute, else home + fallback.
std::string XdgFolder(const char* variable, const char* homeRelativeFallback);
} // namespace Zarn::Detail

#pragma once
// The program in the desktop: its menu entry, the model file type (.xbw) with its icon,
// and the program's icon, written into an XDG data folder and removed again.

#include <string>
#include <vector>

namespace Xeb
{

constexpr const char* kModelMimeType = "application/x-xeb-model";

// The data folder the entries go to: $XDG_DATA_HOME when set, else the system's
// (/usr/local/share) for root, else ~/.local/share. "" when none can be told.
std::string DesktopDataFolder(bool root, const char* xdgDataHome, const char* home);

// The files written, relative to the data folder.
std::vector<std::string> DesktopIntegrationFiles();

// The desktop entry for the program at programPath (quoted as the entry format asks).
std::string DesktopEntryText(const std::string& programPath);
// The shared MIME-info package of the model file type.
std::string MimePackageText();

// Writes every file (each written whole or not at all) and asks the desktop's caches to
// take them. False, with the reason, when a file could not be written.
bool InstallDesktopIntegration(const std::string& programPath, const std::string& dataFolder,
                               std::string& error);
// Removes what InstallDesktopIntegration wrote (files that are not there are fine).
bool RemoveDesktopIntegration(const std::string& dataFolder, std::string& error);

} // namespace Xeb

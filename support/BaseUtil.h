#pragma once
#include <set>
#include <string>
#include <vector>

namespace Zarn
{
enum SpecialFolder
{
    CSIDL_APPDATA = 1,             // per-user data (XDG data home)
    CSIDL_LOCAL_APPDATA,           // per-user local data (XDG state home)
    CSIDL_PROGRAM_FILES_COMMONX86, // shared program files (the common files folder)
    CSIDL_WINDOWS,                 // the system root
    CSIDL_SYSTEM,                  // the system programs folder
    CSIDL_PROGRAM_FILES_COMMON,    // shared program files
    CSIDL_PROGRAM_FILES,           // program files
    CSIDL_COMMON_APPDATA,          // machine-wide data
    CSIDL_PERSONAL                 // the user's documents
};

namespace Util
{
// Starts a program from an argument list (argv[0] is the program's path, used as given:
// no shell and no PATH search). startFolder empty: the caller's. environment null: the
// caller's. bHidden: standard streams to /dev/null. bWait: waits for the end.
// True when the program started.
bool executeApplication(const std::vector<std::string>& arguments, const std::string& startFolder,
                        bool bWait, bool bHidden, const std::vector<std::string>* environment);
// The same from a command line: a leading double-quoted program path runs to the next
// double quote (none: nothing starts, false); the rest is split on blanks, double quotes
// grouping. Never passed to a shell.
bool executeApplication(const std::string& commandLine, const std::string& startFolder = {},
                        bool bWait = false, bool bHidden = false,
                        const std::vector<std::string>* environment = nullptr);
// Splits a command line as executeApplication does; false on an unbalanced quote.
bool SplitCommandLine(const std::string& commandLine, std::vector<std::string>& arguments);

// Opens the folder in the desktop's file browser (through the open-folder hook).
bool ExploreFolder(const std::string& folder);
// The special folder's path ("" when unknown), with a trailing "/" when asked.
std::string GetSpecialFolder(int folderId, bool bTrailingSlash = true);
std::string GetHostName();
std::string GetCompanyName();
std::string GetProductName();

// Paths and names.
std::string getLongPathName(const std::string& path);      // the real path, or "" with a report
std::string GetFullPath(const std::string& path);          // absolute and normalised, lexically
std::string AddTrailingBackslash(const std::string& path); // ends with "/"
std::string GetFolderOfPath(const std::string& path);      // up to and with the last "/"
std::string GetFileName(const std::string& path, const std::string& extension = {});
std::string GetFileBaseName(const std::string& path);
std::string GetParentFolder(const std::string& folderPath);
std::string GetModuleName();
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Adds the full paths of the entries of the pattern's folder whose names match the
// pattern's last part ("*" and "?" wildcards).
void FindFiles(const std::string& pattern, std::set<std::string>& found);
std::string JoinLines(const std::vector<std::string>& lines, char separator);
} // namespace Util
} // namespace Zarn

#pragma once
#include <string>

namespace Zarn
{
enum Location
{
    LOCATION_DIRS = 0,
    LOCATION_DIR_PROGRAM = 1,
    LOCATION_DIR_INSTALLATION = 2,
    LOCATION_DIR_HELPDOCS = 3,
    LOCATION_DIR_DOMAINSETTINGS = 4,
    LOCATION_DIR_TEMP = 5,
    LOCATION_DIR_USERAPPDATA = 6,
    LOCATION_DIR_USERLOCALAPPDATA = 7,
    LOCATION_DIR_USERVEXALDATA = 8,
    LOCATION_DIR_USERLOCALVEXALDATA = 9,
    LOCATION_DIR_USERLORVANEDATA = 10,
    LOCATION_DIR_COMMONVEXALFILES = 11,
    LOCATION_DIR_COMMONVEXALFILES64 = 12,
    LOCATION_DIR_COMMONVEXALFILESX86 = 13,
    LOCATION_DIR_WINDOWS = 14,
    LOCATION_DIR_SYSTEM = 15,
    LOCATION_DIR_COMMONFILES = 16,
    LOCATION_DIR_PROGRAMFILES = 17,
    LOCATION_DIR_COMMONAPPDATA = 18,
    LOCATION_DIR_COMMONVEXALDATA = 19,
    LOCATION_DIR_PERSONAL = 20,
    LOCATION_FILES = 21,
    LOCATION_FILE_HELP = 22,
    LOCATION_FILE_WORKINGLOG = 23,
    LOCATION_FILE_FINALLOG = 24,
    LOCATION_FILE_LOG = 25,
    LOCATION_FILE_MODULE = 26,
    LOCATION_FILE_DOMAINSETTINGS = 27,
    LOCATION_FILE_STANDARDSETTINGS = 28
};

// A folder (ids 1 to 20, ending in "/") or a file path; empty for 0, 21, unknown ids and
// for folders that cannot be found.
std::string GetLocation(int iWhere);
std::string FindTempFolder();
std::string FindDomainSettingsFolder();

// The organisation-wide settings folder tried before the installation's, and the product
// for which it is skipped; both empty unless set (by the program or the build).
void SetDomainSettingsNetworkFolder(const std::string& folder, const std::string& skippedProduct);
} // namespace Zarn

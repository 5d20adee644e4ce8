#include "support/Versions.h"

namespace Zarn
{
bool IsOSVersionOf(int kind, const OSVersionInfo& v)
{
    const bool nt = v.platform == OSVersionInfo::NT;
    const bool w9x = v.platform == OSVersionInfo::Win9x;
    switch (kind)
    {
    case 0:
        return nt;
    case 1:
        return nt && v.major == 3 && v.minor == 51;
    case 2:
        return nt && v.major == 4;
    case 3:
        return nt && v.major == 4 && v.minor == 0;
    case 4:
        return nt && v.major == 4 && v.minor == 0 && v.build == 1381;
    case 5:
        return nt && v.major == 5;
    case 6:
        return nt && v.major == 5 && v.minor == 0;
    case 7:
        return nt && v.major == 5 && v.minor == 1;
    case 8:
        return w9x;
    case 10:
    case 11:
        return w9x && v.major > 3 && v.minor != 0;
    default:
        return false;
    }
}

bool IsOSVersion(int kind)
{
    return IsOSVersionOf(kind, OSVersionInfo{});
}
} // namespace Zarn

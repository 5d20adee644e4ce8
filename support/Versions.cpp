#include "support/Versions.h"

namespace Zarn
{
bool IsOSVersion(int)
{
    return false;
}
} // namespace Zarn

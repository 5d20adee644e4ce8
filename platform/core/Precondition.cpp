#include "platform/core/Precondition.h"

#include <cstdio>
#include <cstdlib>

namespace Vexal::Detail
{

void PreconditionFailed(const char* condition, const char* file, int line) noexcept
{
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace Vexal::Detail

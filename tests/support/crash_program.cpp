// A program of its own, not one of the support tests: it installs the crash handler as the
// desktop program does and dies of SIGSEGV through it (the server that crashes in the
// planted bus test of tests/tools/ctest_stage.sh).
#include "support/Maintenance.h"

#include <csignal>

int main()
{
    Zarn::InitialiseLibrary("Xeb", Zarn::GetProgramModuleHandle(), true, true);
    std::raise(SIGSEGV);
    return 0;
}

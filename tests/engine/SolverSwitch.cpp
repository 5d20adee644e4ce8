// The engine's tests run twice: as built (band solver) and, with
// XEB_ENGINE_SOLVER=dense in the environment, through the dense reference solver.
#include "engine/PileSolver.h"

#include <cstdlib>
#include <string>

namespace
{

const bool g_switched = []
{
    const char* v = std::getenv("XEB_ENGINE_SOLVER");
    if (v && std::string(v) == "dense")
    {
        Vexal::Engine::SetDefaultSolverKind(Vexal::Engine::SolverKind::Dense);
        return true;
    }
    return false;
}();

} // namespace

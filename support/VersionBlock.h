#pragma once
#include <string>

namespace Zarn
{
// The program's own version block, read once at initialise.
class CVersionBlock
{
public:
    static bool initialise();
    static void uninitialise();
    static bool isInitialised();
    static std::string GetValue(const std::string& name);
    static bool isPrerelease();
};
} // namespace Zarn

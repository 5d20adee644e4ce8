#pragma once
// The global run mode: how the program runs, which decides who is asked and what is said.

namespace Xeb
{

enum RunMode : int
{
    RunInteractive = 1,
    RunBatchTest = 3,
    RunAutomation = 4,
};

} // namespace Xeb

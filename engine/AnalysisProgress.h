#pragma once

// The progress an analysis run reports while it works. A receiver is optional:
// a run without one computes exactly the same results.

#include <string>

namespace Vexal::Engine
{

// Codes of the progress protocol (the last argument of the progress message).
enum ProgressCode
{
    kProgressIncrement = 1,   // an increment starts
    kProgressText = 2,        // a line for the progress log
    kProgressIteration = 3,   // the five figures of an iteration line
    kProgressFinished = 98,   // the analysis and its backup are finished (sent by the view)
    kProgressTerminated = 99, // the run terminates
    kProgressNodeBase = 100,  // 100 + node index: the node has its results in the model
};

class IAnalysisProgress
{
public:
    virtual ~IAnalysisProgress() = default;

    // Code 1: increment k (1-based) starts.
    virtual void OnIncrementStart(int increment) = 0;
    // Code 2: one line for the progress log.
    virtual void OnText(const std::string& line) = 0;
    // Code 3: iteration number, largest incremental deflection (m), its 1-based node,
    // displacement error and pressure error.
    virtual void OnIterationLine(const double values[5]) = 0;
    // Code 99: the termination code 1..4, or the negative run status when the
    // deflection limit was exceeded.
    virtual void OnTerminated(int code) = 0;
    // Code 100 + node: node (0-based) of the increment has its results in the model.
    virtual void OnNodeDone(int node) = 0;
};

} // namespace Vexal::Engine

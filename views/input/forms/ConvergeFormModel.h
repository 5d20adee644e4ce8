#pragma once
// The "Convergence Control" form without its window: its members in the user's units,
// loading them from the model and Apply.

#include "document/XebDoc.h"

#include <string>

namespace Xeb::Forms
{

struct ConvergeControls
{
    std::string damping, dispTolerance, maxIncrementalDisp, maxIterations, pressureTolerance;
};

struct ConvergeUnitLabels
{
    std::string dispTolerance, pressureTolerance, maxIncrementalDisp; // without brackets
};

class ConvergeFormModel
{
public:
    void LoadFromDocument(const CXebDoc& doc);
    ConvergeUnitLabels UnitLabels(const CXebDoc& doc) const;
    ConvergeControls ToControls() const;

    enum class ApplyOutcome
    {
        Stored,
        BadNumber, // nothing stored, the results kept, the form keeps its edits
        Reloaded,  // the user kept the results: the form was reloaded
    };
    // Reads the controls, asks about results and stores into the model. The panes hear
    // of it by hint 8 (the form itself does not reload on it).
    ApplyOutcome Apply(CXebDoc& doc, const ConvergeControls& controls, const void* sender);

    void SetModified() { m_bModified = true; }
    bool IsModified() const { return m_bModified; }

    double m_dDamping = 0.0;
    double m_dDispTolerance = 0.0;      // displacement unit
    double m_dMaxIncrementalDisp = 0.0; // length unit
    int m_nMaxIterations = 0;
    double m_dPressureTolerance = 0.0; // pressure unit
    bool m_bModified = false;
};

} // namespace Xeb::Forms

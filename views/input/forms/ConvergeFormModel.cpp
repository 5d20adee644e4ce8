#include "views/input/forms/ConvergeFormModel.h"

#include "views/input/forms/FormText.h"

namespace Xeb::Forms
{

using namespace Vexal::Data;
using namespace Vexal;

void ConvergeFormModel::LoadFromDocument(const CXebDoc& doc)
{
    const XebData& m = doc.m_model;
    const CUnit& u = m.Units();
    const RuzXebConverge& c = m.m_Converge;
    m_dDamping = c.m_dDamping;
    m_dDispTolerance = c.m_dDispTolerance * u.Conversion(DIM_DISPLACEMENT);
    m_dMaxIncrementalDisp = c.m_dMaxIncrementalDisp * u.Conversion(DIM_DISPLACEMENT);
    m_nMaxIterations = c.m_nMaxIterations;
    m_dPressureTolerance = c.m_dPressureTolerance * u.Conversion(DIM_PRESSURE);
    m_bModified = false;
}

ConvergeUnitLabels ConvergeFormModel::UnitLabels(const CXebDoc& doc) const
{
    const CUnit& u = doc.m_model.Units();
    return {u.Label(DIM_DISPLACEMENT), u.Label(DIM_PRESSURE), u.Label(DIM_DISPLACEMENT)};
}

ConvergeControls ConvergeFormModel::ToControls() const
{
    return {FormatShown(m_dDamping), FormatShown(m_dDispTolerance),
            FormatShown(m_dMaxIncrementalDisp), FormatInteger(m_nMaxIterations),
            FormatShown(m_dPressureTolerance)};
}

ConvergeFormModel::ApplyOutcome
ConvergeFormModel::Apply(CXebDoc& doc, const ConvergeControls& controls, const void* sender)
{
    // Every text first: a bad one stores nothing and leaves the results alone.
    const auto damping = ParseShown(controls.damping, m_dDamping);
    const auto disp = ParseShown(controls.dispTolerance, m_dDispTolerance);
    const auto incremental = ParseShown(controls.maxIncrementalDisp, m_dMaxIncrementalDisp);
    const auto iterations = ParseInteger(controls.maxIterations);
    const auto pressure = ParseShown(controls.pressureTolerance, m_dPressureTolerance);
    struct Field
    {
        bool read;
        const char* name;
        Quantity quantity;
    };
    const Field fields[] = {
        {bool(damping), "Damping coefficient", {}},
        {bool(disp), "Tolerance for displacement convergence", DIM_DISPLACEMENT},
        {bool(incremental), "Maximum incremental displacement", DIM_DISPLACEMENT},
        {bool(iterations), "Maximum number of iterations", {}},
        {bool(pressure), "Tolerance for pressure convergence", DIM_PRESSURE}};
    for (const Field& f : fields)
        if (!f.read)
        {
            doc.Message(NotANumberMessage(f.name, doc.m_model.Units(), f.quantity),
                        MessageButtons::Ok, MessageIcon::Warning);
            return ApplyOutcome::BadNumber;
        }
    if (!doc.ConfirmResultsInvalidation())
    {
        LoadFromDocument(doc);
        return ApplyOutcome::Reloaded;
    }
    m_dDamping = *damping;
    m_dDispTolerance = *disp;
    m_dMaxIncrementalDisp = *incremental;
    m_nMaxIterations = *iterations;
    m_dPressureTolerance = *pressure;

    XebData& m = doc.m_model;
    const CUnit& u = m.Units();
    RuzXebConverge& c = m.m_Converge;
    c.m_dDamping = m_dDamping;
    c.m_dDispTolerance =
        StoredFromShown(m_dDispTolerance, c.m_dDispTolerance, u.Conversion(DIM_DISPLACEMENT));
    c.m_dMaxIncrementalDisp = StoredFromShown(m_dMaxIncrementalDisp, c.m_dMaxIncrementalDisp,
                                              u.Conversion(DIM_DISPLACEMENT));
    c.m_nMaxIterations = m_nMaxIterations;
    c.m_dPressureTolerance =
        StoredFromShown(m_dPressureTolerance, c.m_dPressureTolerance, u.Conversion(DIM_PRESSURE));
    m_bModified = false;
    doc.SetModifiedFlag(true);
    doc.UpdateAllViewsAndPanes(sender, HintGeneral);
    return ApplyOutcome::Stored;
}

} // namespace Xeb::Forms

/*
 * Edits a chart's curve list: removal is clamped to the curves present, and storing past the end
 * pads the list with empty curves.
 */
#include "views/output/charts/ChartData.h"

#include <algorithm>

namespace Xeb::Charts
{

void CGraphData::DeleteCurve(int first, int count)
{
    const int n = NumCurve();
    first = std::clamp(first, 0, n);
    // With 3 curves, first 2 and count 5 give last 3, so one curve goes.
    const int last = std::clamp(first + std::max(count, 0), first, n);
    m_curves.erase(m_curves.begin() + first, m_curves.begin() + last);
}

void CGraphData::SetCurve(int c, const CCurveData& curve)
{
    if (c < 0) return;
    if (c >= NumCurve()) m_curves.resize(static_cast<size_t>(c) + 1);
    m_curves[static_cast<size_t>(c)] = curve;
}

} // namespace Xeb::Charts

#include "views/output/report/NumberFormat.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Vexal::Util
{

CFormat::CFormat(int figures, double zero) : m_dZero(std::fabs(zero))
{
    SetSignificantFigures(figures);
}

void CFormat::SetSignificantFigures(int figures)
{
    m_nFigures = std::clamp(figures, 1, 17);
    m_nDecimals = -1;
}

void CFormat::SetDecimalPlaces(int decimals, bool force)
{
    m_nDecimals = std::clamp(decimals, 0, 15);
    m_bForce = force;
}

void CFormat::Apply(const CNumFormat& nf)
{
    if (nf.m_nDecimals >= 0)
        SetDecimalPlaces(nf.m_nDecimals, nf.m_bForce);
    else if (nf.m_nSigFigures >= 0)
        SetSignificantFigures(nf.m_nSigFigures);
}

std::string CFormat::Format(double value) const
{
    if (std::isfinite(value) && std::fabs(value) < m_dZero) value = 0.0;
    if (value == 0.0) value = 0.0; // no "-0"
    if (IsFixed())
    {
        std::string s = FileIO::FormatFixed(value, m_nDecimals);
        if (!m_bForce && s.find('.') != std::string::npos)
        {
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
        return s;
    }
    return FileIO::FormatSignificant(value, m_nFigures);
}

std::string Fixed(double value, int decimals)
{
    return FileIO::FormatFixed(value, decimals);
}

std::string Int(long long value)
{
    return FileIO::FormatInt(value);
}

} // namespace Vexal::Util

namespace Zarn
{
std::string StringFrom(double value, const Vexal::Util::CFormat& format)
{
    return format.Format(value);
}
} // namespace Zarn

#pragma once
// A version number (major, minor) of a module or of a record layout.

#include <compare>

namespace Vexal
{

class CVersion
{
public:
    constexpr CVersion() = default;
    constexpr CVersion(int nMajor, int nMinor) : m_nMajor(nMajor), m_nMinor(nMinor) {}

    constexpr int Major() const { return m_nMajor; }
    constexpr int Minor() const { return m_nMinor; }
    constexpr void SetMajor(int n) { m_nMajor = n; }
    constexpr void SetMinor(int n) { m_nMinor = n; }

    constexpr auto operator<=>(const CVersion&) const = default;

private:
    int m_nMajor = 1;
    int m_nMinor = 0;
};

} // namespace Vexal

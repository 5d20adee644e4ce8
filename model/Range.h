#pragma once
// The exception of the interpolating table lookups: a code saying where the
// argument fell and the range limit that applies.

#include <exception>
#include <string>

namespace Vexal::Util
{

template <typename T> class CRange : public std::exception
{
public:
    enum Code
    {
        AboveRange = 0, // the argument lies above the range; value = largest
        BelowRange = 1, // the argument lies below the range; value = smallest
        NoInterval = 3, // inside the range but no single interval answers; value = 0
    };

    CRange(int code, T value) : m_nCode(code), m_value(value)
    {
        switch (code)
        {
        case AboveRange:
            m_sWhat = "table lookup above the range";
            break;
        case BelowRange:
            m_sWhat = "table lookup below the range";
            break;
        default:
            m_sWhat = "table lookup has no single interval";
            break;
        }
    }

    int Code() const noexcept { return m_nCode; }
    T Value() const noexcept { return m_value; }
    const char* what() const noexcept override { return m_sWhat.c_str(); }

    int m_nCode;
    T m_value;

private:
    std::string m_sWhat;
};

} // namespace Vexal::Util

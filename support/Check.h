#pragma once
// The library's check convention: the checked expression is always evaluated (so a
// checked delete, close or move happens whether or not checks are on); only the
// report depends on the assertion switch.

namespace Zarn::Detail
{
// Reports a failed check when checks are on, then breaks into an attached debugger.
void CheckFailed(const char* file, int line, const char* expressionText);
} // namespace Zarn::Detail

#define ZARN_CHECK_TEXT(expr, text)                                                                \
    do                                                                                             \
    {                                                                                              \
        if (!static_cast<bool>(expr)) ::Zarn::Detail::CheckFailed(__FILE__, __LINE__, text);       \
    } while (0)

#define ZARN_CHECK(expr) ZARN_CHECK_TEXT(expr, #expr)

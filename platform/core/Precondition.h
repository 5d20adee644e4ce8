#pragma once
// XEB_EXPECTS(condition): a precondition of a public entry point below the program
// (an index in range, a model that is there). Checked in debug builds and in builds with
// XEB_CHECKS=1 (CMake option XEB_CHECKS: the sanitizer build of scripts/test.sh): a
// violation prints the condition with its file and line to the error stream and aborts.
// In other release builds (NDEBUG) it costs nothing: the condition is not evaluated,
// though the names in it still count as used.
//
// XEB_CHECK_PRECONDITIONS, when defined before the first include, chooses for one
// translation unit: 1 checks, 0 does not. Code that checks more than a condition (a
// cache against a fresh computation) does so under #if XEB_CHECK_PRECONDITIONS.

#ifndef XEB_CHECK_PRECONDITIONS
#if defined(XEB_CHECKS) && XEB_CHECKS
#define XEB_CHECK_PRECONDITIONS 1
#elif defined(NDEBUG)
#define XEB_CHECK_PRECONDITIONS 0
#else
#define XEB_CHECK_PRECONDITIONS 1
#endif
#endif

namespace Vexal::Detail
{
// Reports a violated precondition and aborts.
[[noreturn]] void PreconditionFailed(const char* condition, const char* file, int line) noexcept;
} // namespace Vexal::Detail

#if XEB_CHECK_PRECONDITIONS
#define XEB_EXPECTS(condition)                                                                     \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::Vexal::Detail::PreconditionFailed(#condition, __FILE__, __LINE__))
#else
#define XEB_EXPECTS(condition) static_cast<void>(sizeof(!(condition)))
#endif

/*
 * Implements the exception classes. Each subclass builds its error text in GetErrorText, and the
 * base class turns that text into a bounded copy into a C buffer (GetErrorMessage) or a cached
 * string for what().
 */
#include "support/Exceptions.h"

#include <cstring>

namespace Zarn
{
CExceptionBase::CExceptionBase(std::string detail) : m_sDetail(std::move(detail)) {}

bool CExceptionBase::GetErrorMessage(char* buffer, std::size_t bufferSize,
                                     unsigned* helpContext) const
{
    std::string text;
    if (!GetErrorText(text) || buffer == nullptr || bufferSize == 0) return false;
    // Example: with text "abcd", size 4 copies four bytes and then overwrites the last with the
    // terminator, giving "abc". With text "ab", the terminator goes at index 2.
    const std::size_t n = std::min(text.size(), bufferSize);
    std::memcpy(buffer, text.data(), n);
    if (text.size() >= bufferSize)
        buffer[bufferSize - 1] = '\0';
    else
        buffer[n] = '\0';
    if (helpContext != nullptr) *helpContext = 0;
    return true;
}

const char* CExceptionBase::what() const noexcept
{
    try
    {
        // The text is cached in the mutable m_sWhat, so the returned pointer stays valid until the
        // next call to what() or the exception's destruction.
        if (!GetErrorText(m_sWhat)) m_sWhat.clear();
        return m_sWhat.c_str();
    }
    catch (...)
    {
        return "Zarn exception";
    }
}

CGenericException::CGenericException(std::string message, std::string detail)
    : CExceptionBase(std::move(detail)), m_sMessage(std::move(message))
{
}

bool CGenericException::GetErrorText(std::string& text) const
{
    // Example: ("Load failed", "disk") gives "Load failed (disk).", and an empty detail gives
    // "Load failed.".
    text = m_sMessage + (m_sDetail.empty() ? std::string(".") : " (" + m_sDetail + ").");
    return true;
}

CFileException::CFileException(int errorNumber, std::string path)
    : CExceptionBase(std::string()), m_iErrno(errorNumber), m_sPath(std::move(path))
{
}

bool CFileException::GetErrorText(std::string& text) const
{
    text = "\"" + m_sPath + "\": " + std::strerror(m_iErrno) + ".";
    return true;
}
} // namespace Zarn

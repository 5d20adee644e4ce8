#pragma once
#include <cstddef>
#include <exception>
#include <string>

namespace Zarn
{
// The library's exceptions, thrown by value and caught by reference (what() gives the
// error text).
class CExceptionBase : public std::exception
{
public:
    explicit CExceptionBase(std::string detail);
    ~CExceptionBase() override = default;

    // Fills the text; returns true when there is one.
    virtual bool GetErrorText(std::string& text) const = 0;
    // Copies at most bufferSize characters of the error text, with a null character in the
    // buffer's last place when the text does not fit. False (buffer untouched) when there is
    // no text or no room at all.
    bool GetErrorMessage(char* buffer, std::size_t bufferSize,
                         unsigned* helpContext = nullptr) const;
    const char* what() const noexcept override;
    const std::string& GetDetail() const { return m_sDetail; }

protected:
    std::string m_sDetail;
    mutable std::string m_sWhat;
};

class CGenericException : public CExceptionBase
{
public:
    CGenericException(std::string message, std::string detail);
    // The message followed by " (" + detail + ")." or, with an empty detail, by ".".
    bool GetErrorText(std::string& text) const override;
    const std::string& GetMessage() const { return m_sMessage; }

private:
    std::string m_sMessage;
};

// A failed file operation: the system's error number and the path.
class CFileException : public CExceptionBase
{
public:
    CFileException(int errorNumber, std::string path);
    bool GetErrorText(std::string& text) const override;
    int GetErrorNumber() const { return m_iErrno; }
    const std::string& GetPath() const { return m_sPath; }

private:
    int m_iErrno;
    std::string m_sPath;
};
} // namespace Zarn

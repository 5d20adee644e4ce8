#pragma once
// The error of the data-file reader and writer.

#include <stdexcept>
#include <string>

namespace Vexal::FileIO
{

// Thrown for malformed input (a value of the wrong kind, a read past a record's
// end, a missing module end, an absurd count, a truncated file) and for a
// failed or misused write. what() gives the full message, with the line and
// module where they are known: "line 12, module 206100 \"Soil Data\": expected
// a number, found \"abc\"".
class DataFileError : public std::runtime_error
{
public:
    DataFileError(const std::string& sMessage, int nLine = 0, int nModuleKey = 0,
                  const std::string& sModuleDescription = std::string());

    // The message without line and module.
    const std::string& Message() const { return m_sMessage; }
    // 1-based line of the text file; 0 when unknown (JSON, writing).
    int Line() const { return m_nLine; }
    // Key and description of the module being read or written; 0 when none.
    int ModuleKey() const { return m_nModuleKey; }
    const std::string& ModuleDescription() const { return m_sModuleDescription; }

private:
    std::string m_sMessage;
    int m_nLine;
    int m_nModuleKey;
    std::string m_sModuleDescription;
};

} // namespace Vexal::FileIO

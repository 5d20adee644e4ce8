/*
 * Builds the exception's what() text from the message, the line and the module, and keeps each
 * part unchanged for callers who need them apart.
 */
#include "platform/core/DataFileError.h"

namespace Vexal::FileIO
{
namespace
{
std::string Compose(const std::string& sMessage, int nLine, int nModuleKey,
                    const std::string& sDescription)
{
    std::string s;
    if (nLine > 0) s += "line " + std::to_string(nLine);
    if (nModuleKey != 0)
    {
        if (!s.empty()) s += ", ";
        s += "module " + std::to_string(nModuleKey);
        // A description given with module key 0 never shows in the text.
        if (!sDescription.empty()) s += " \"" + sDescription + "\"";
    }
    if (!s.empty()) s += ": ";
    return s + sMessage;
}
} // namespace

DataFileError::DataFileError(const std::string& sMessage, int nLine, int nModuleKey,
                             const std::string& sModuleDescription)
    : std::runtime_error(Compose(sMessage, nLine, nModuleKey, sModuleDescription)),
      m_sMessage(sMessage), m_nLine(nLine), m_nModuleKey(nModuleKey),
      m_sModuleDescription(sModuleDescription)
{
}

} // namespace Vexal::FileIO

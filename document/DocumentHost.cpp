#include "document/DocumentHost.h"

#include <iostream>

namespace Xeb
{

MessageAnswer CSilentHost::ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon)
{
    LogMessage(text);
    switch (buttons)
    {
    case MessageButtons::OkCancel:
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        break;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel; // nobody can retry
    }
    return MessageAnswer::Yes;
}

void CSilentHost::LogMessage(const std::string& text)
{
    std::cerr << text << '\n';
}

} // namespace Xeb

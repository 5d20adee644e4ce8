#include "document/DocumentHost.h"

#include <iostream>

namespace Xeb
{

MessageAnswer CSilentHost::ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon,
                                       MessageAnswer defaultAnswer)
{
    LogMessage(text);
    switch (buttons)
    {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return defaultAnswer == MessageAnswer::Cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    case MessageButtons::YesNo:
        // Nobody is there to say Yes to a question whose default is No.
        return defaultAnswer == MessageAnswer::No ? MessageAnswer::No : MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel; // nobody can retry
    }
    return defaultAnswer;
}

void CSilentHost::LogMessage(const std::string& text)
{
    std::cerr << text << '\n';
}

} // namespace Xeb

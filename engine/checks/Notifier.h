#pragma once
// Messages that the engine's services show to the user in a box.
//
// The desktop implements INotifier with a message box; automation, the batch test
// and unit tests either pass no notifier (nothing is shown) or collect the texts.

#include <string>
#include <vector>

namespace Vexal::Engine
{

class INotifier
{
public:
    virtual ~INotifier() = default;
    // One message with an OK button. The call returns when the user has seen it.
    virtual void Message(const std::string& text) = 0;
};

// Keeps every message in order; for automation, batch runs and tests.
class CCollectingNotifier : public INotifier
{
public:
    void Message(const std::string& text) override { m_vMessages.push_back(text); }

    std::vector<std::string> m_vMessages;
};

// Shows text through the notifier when there is one.
inline void Notify(INotifier* pNotifier, const std::string& text)
{
    if (pNotifier) pNotifier->Message(text);
}

} // namespace Vexal::Engine

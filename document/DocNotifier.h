#pragma once
// The messages of the engine's services (node generator, data checks) shown
// through a document, so that batch and automation runs never wait on them.

#include "document/XebDoc.h"
#include "engine/checks/Notifier.h"

namespace Xeb
{

class CDocNotifier : public Vexal::Engine::INotifier
{
public:
    explicit CDocNotifier(CXebDoc& doc) : m_doc(doc) {}
    void Message(const std::string& text) override { m_doc.Message(text); }

private:
    CXebDoc& m_doc;
};

} // namespace Xeb

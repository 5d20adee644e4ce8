// The ordered list of module helpers: fixes the writing order of the modules and maps the JSON
// member name of a module to its key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/modules/XebDataElement.h"
#include "model/XebData.h"

namespace Vexal::Data
{

class XebDataHelpers
{
public:
    // Builds the 26 helpers in writing order over the model's history, unit set and the model.
    XebDataHelpers(CHistory& history, CUnit& units, XebData& model, ModuleMessageSink sink = {});
    ~XebDataHelpers();
    XebDataHelpers(const XebDataHelpers&) = delete;
    XebDataHelpers& operator=(const XebDataHelpers&) = delete;

    // The header record of the module whose JSON member name is `name`; its leading integer is 0
    // when no module has that name.
    CKeyParam KeyFromName(const std::string& name) const;
    static CKeyParam KeyFromHelpers(const std::vector<std::unique_ptr<XebDataElement>>& helpers,
                                    const std::string& name);

    const std::vector<std::unique_ptr<XebDataElement>>& Helpers() const { return m_vHelpers; }

    // The JSON member name under which a module is stored.
    static std::string JsonModuleName(const XebDataElement& helper);

private:
    std::vector<std::unique_ptr<XebDataElement>> m_vHelpers;
};

} // namespace Vexal::Data

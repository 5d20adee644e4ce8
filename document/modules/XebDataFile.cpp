#include "document/modules/XebDataFile.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "document/modules/TitlesModule.h"
#include "document/modules/XebDataHelpers.h"
#include "document/modules/XebDataModules.h"
#include "model/RecordHelpers.h"

namespace Vexal::Data
{

namespace
{

// A fresh helper for one module key, built on the model's own objects; null for a key that
// names no module.
std::unique_ptr<XebDataElement> MakeHelper(int key, XebData& model, const ModuleMessageSink& sink)
{
    switch (key)
    {
    case kKeyJsonSchema:
        return std::make_unique<XebDataJsonSchema>(2, sink);
    case kKeyFileHistory:
        return std::make_unique<XebDataHistory>(model.History(), sink);
    case kKeyUnits:
        return std::make_unique<XebDataUnits>(model.Units(), sink);
    case kKeyVersion:
        return std::make_unique<XebDataVersion>(model.m_Version, sink);
    case kKeyGeneral:
        return std::make_unique<XebDataGeneral>(model, sink);
    case kKeyConverge:
        return std::make_unique<XebDataConverge>(model.m_Converge, sink);
    case kKeySoil:
        return std::make_unique<XebDataSoil>(model, sink);
    case kKeyPartialFactors:
        return std::make_unique<XebDataPartialFactors>(model.m_PartialFactor, sink);
    case kKeyApiSandCoeffs:
        return std::make_unique<XebDataApiSandCoeffs>(model, sink);
    case kKeyLegacyGroundwater:
        return std::make_unique<XebDataLegacyGroundwater>(model, sink);
    case kKeyWater:
        return std::make_unique<XebDataWater>(model, sink);
    case kKeyPileLevels:
        return std::make_unique<XebDataPileLevels>(model, sink);
    case kKeyLoads:
        return std::make_unique<XebDataLoads>(model, sink);
    case kKeyMomentCurvature:
        return std::make_unique<XebDataMomentCurvature>(model, sink);
    case kKeyNodes:
        return std::make_unique<XebDataNodes>(model, sink);
    case kKeyPushoverData:
        return std::make_unique<XebDataPushoverData>(model, sink);
    case kKeyPushoverResults:
        return std::make_unique<XebDataPushoverResults>(model, sink);
    case kKeyRestraints:
        return std::make_unique<XebDataRestraints>(model, sink);
    case kKeyResults:
        return std::make_unique<XebDataResults>(model, sink);
    case kKeyLegacyPileSections:
        return std::make_unique<XebDataPileSections>(model, sink);
    case kKeySpecPY:
        return std::make_unique<XebDataSpecPY>(model, sink);
    case kKeySurcharges:
        return std::make_unique<XebDataSurcharges>(model, sink);
    case kKeyModificationFactors:
        return std::make_unique<XebDataModificationFactors>(model, sink);
    case kKeyPileSectionData:
        return std::make_unique<XebDataPileSectionData>(model, sink);
    case kKeyConcreteMaterial:
        return std::make_unique<XebDataConcreteMaterial>(model, sink);
    case kKeyRebarMaterial:
        return std::make_unique<XebDataRebarMaterial>(model, sink);
    case kKeySteelMaterial:
        return std::make_unique<XebDataSteelMaterial>(model, sink);
    default:
        return nullptr;
    }
}

void Report(const ModuleMessageSink& sink, const std::string& text)
{
    if (sink) sink(text);
}

// Values of a JSON file that are not of their field's kind are read by the format's rule (the
// field's value kept, a text's leading number, a flag as 1 or 0); one message a module names
// each of them.
void ReportWrongKinds(FileIO::CDataFile& file, const ModuleMessageSink& sink,
                      const std::string& where)
{
    if (!file.IsJson()) return;
    const std::vector<std::string> notes = file.TakeWrongKindNotes();
    if (notes.empty()) return;
    std::string text = "Warning reading data" + (where.empty() ? "" : " - " + where) +
                       ": values not of their field's kind were read by the file format's rule:";
    for (const std::string& note : notes)
        text += "\n" + note;
    Report(sink, text);
}

// A module not read whole joins the list once.
void NoteUnread(ModuleReadState& state, const std::string& module)
{
    if (std::find(state.unreadModules.begin(), state.unreadModules.end(), module) ==
        state.unreadModules.end())
        state.unreadModules.push_back(module);
}

bool IsResultsKey(int key)
{
    return key == kKeyResults || key == kKeyPushoverResults || key == kKeyApiSandCoeffs;
}

// The schema of a JSON file this program wrote lists every module it wrote with its number of
// records: a module whose array holds another number (a file cut short, a record lost) was
// not read whole, and a module this program does not know was not read at all. Files without
// the list (older ones, other writers) are not checked.
void CheckModuleRecords(FileIO::CDataFile& file, const rapidjson::Value& modules,
                        const XebDataHelpers& helpers, ModuleReadState& state,
                        const ModuleMessageSink& sink)
{
    const std::string schemaName = KeyInfo(kKeyJsonSchema).m_sName;
    auto schema = modules.FindMember(schemaName.c_str());
    if (schema == modules.MemberEnd() || !file.SetCurrentRJArray(schema->value)) return;
    struct Listed
    {
        std::string module;
        int records = -1;
    };
    std::vector<Listed> listed;
    file.SetBaseArrayRJItem();
    const bool hasList =
        detail::ForEachArrayElement(file, StorageName(JSON_ID_MODULE_RECORDS), true,
                                    [&](std::size_t, const rapidjson::Value&)
                                    {
                                        Listed l;
                                        file.ReadString(l.module, JSON_ID_MODULE);
                                        file.ReadInt(l.records, JSON_ID_RECORDS);
                                        listed.push_back(std::move(l));
                                    });
    file.FinishCurrentObject();
    file.FinishCurrentArray();
    ReportWrongKinds(file, sink, helpers.Helpers().front()->GetDataDescription());
    if (!hasList) return;

    // A module this program does not know (a newer program's) is not read: the model is then
    // read only in part, as when a text file meets one, so that a save over the file never
    // drops it unasked. A module the list names, or a member holding records that it leaves
    // out, is one; an empty member holds nothing to lose.
    std::vector<std::string> unknown;
    const auto noteUnknown = [&](const std::string& name)
    {
        if (KeyInfoFromName(name).m_nLeading != 0) return; // not-a-code: a known module
        if (std::find(unknown.begin(), unknown.end(), name) == unknown.end())
            unknown.push_back(name);
    };
    for (const Listed& l : listed)
        if (l.records != 0) noteUnknown(l.module);
    for (auto it = modules.MemberBegin(); it != modules.MemberEnd(); ++it)
        if (it->name.IsString() && it->value.IsArray() && !it->value.Empty())
            noteUnknown(it->name.GetString());
    for (const std::string& name : unknown)
    {
        Report(sink, "Error reading data - Unrecognised module: " + name);
        NoteUnread(state, name);
    }
    if (!unknown.empty()) state.moduleFailed = true;
    // One message for all of them: a file cut short lacks every module after the cut.
    std::string wrong;
    for (const Listed& l : listed)
    {
        const CKeyParam key = helpers.KeyFromName(l.module);
        if (key.m_nLeading == 0 || l.records < 0) continue; // not-a-code: no module of that name
        auto it = modules.FindMember(l.module.c_str());
        const std::size_t held =
            it != modules.MemberEnd() && it->value.IsArray() ? it->value.Size() : 0;
        if (held == static_cast<std::size_t>(l.records)) continue;
        wrong += (wrong.empty() ? "" : "; ") + key.m_sDescription + " " + std::to_string(held) +
                 " of its " + std::to_string(l.records) + " records";
        state.moduleFailed = true;
        if (IsResultsKey(key.m_nKey)) state.resultsFailed = true;
        NoteUnread(state, key.m_sDescription);
    }
    if (!wrong.empty())
        Report(sink, "Error reading data - the file holds other numbers of records than it "
                     "lists (cut short?): " +
                         wrong);
}

} // namespace

int WriteModules(FileIO::CDataFile& file, XebData& model, const ModuleMessageSink& sink)
{
    CHistory& history = model.History();
    if (history.NumRecord() > 0) history.UpdateSession(1, "");
    XebDataHelpers helpers(history, model.Units(), model, sink);
    for (const auto& helper : helpers.Helpers())
        if (helper->WriteData(file) == 0) return 0;
    return 1;
}

int ReadDataModule(FileIO::CDataFile& file, XebData& model, int key, int count, int version,
                   ModuleReadState& state, const ModuleMessageSink& sink)
{
    // Every text module ends with its module end: one that is missing (a cut-off file, or
    // records running into the next module) fails the module. What a module leaves unread
    // before its end (fields of a newer program) is skipped.
    // A module whose failure was already reported gets no second message for its end.
    auto moduleEnd = [&](int result, bool reported = false)
    {
        if (file.IsJson() || file.ReadToEnd(2)) return result;
        if (!reported) Report(sink, "Error reading data - Module end");
        return 0;
    };

    if (key == kKeyIgnored1 || key == kKeyIgnored2) return moduleEnd(1);
    std::unique_ptr<XebDataElement> helper = MakeHelper(key, model, sink);
    if (!helper)
    {
        // One message; the skip finds this module's end and reading stops here.
        Report(sink, "Error reading data - Unrecognised module");
        if (!file.IsJson()) file.ReadToEnd(2);
        state.moduleFailed = true;
        NoteUnread(state, "Unrecognised module " + std::to_string(key));
        return 0;
    }

    ReportWrongKinds(file, sink, ""); // any left from what was read before this module
    int result = 0;
    bool reported = false;
    try
    {
        result = helper->ReadData(file, count, version);
    }
    catch (const std::exception& e)
    {
        // A record that cannot be read fails its module; the message names the module.
        Report(sink, "Error reading data - " + helper->GetDataDescription() + ": " + e.what());
        result = 0;
        reported = true;
    }

    ReportWrongKinds(file, sink, helper->GetDataDescription());
    if (key == kKeyFileHistory) state.historyRead = true;
    if (key == kKeyPartialFactors && result != 0) state.partialFactorsRead = true;
    // A failed module is skipped to its end quietly when the end can be found.
    result = moduleEnd(result, reported);
    if (result == 0)
    {
        state.moduleFailed = true;
        if (IsResultsKey(key)) state.resultsFailed = true;
        NoteUnread(state, helper->GetDataDescription());
    }
    return result;
}

bool ReadDataFileBody(FileIO::CDataFile& file, XebData& model, ModuleReadState& state,
                      const ModuleMessageSink& sink)
{
    if (!file.IsJson())
    {
        CKeyParam header = KeyInfo(0);
        header.m_Version = CVersion(1, 1);
        header.m_nCount = 1;
        while (file.ReadHeader(header))
        {
            if (ReadDataModule(file, model, header.m_nKey, header.m_nCount,
                               header.m_Version.Major(), state, sink) == 0)
                return false;
        }
        return true;
    }

    // JSON: the modules are the members of the current object. They are read in the order of
    // the helper list, whatever their order in the file, so that a module that depends on
    // another (the rebar materials on the general data's design code) always comes after it.
    // Members whose value is not an array, and members of no module, are skipped silently;
    // a module of a newer program in a file that lists its modules is told below.
    // A module that fails does not stop the others, but the model is then read only in
    // part: saved over its file it would lose what the module held.
    const rapidjson::Value& modules = file.GetCurrentRJObject();
    if (!modules.IsObject()) return true;
    bool complete = true;
    XebDataHelpers helpers(model.History(), model.Units(), model, sink);
    for (const auto& helper : helpers.Helpers())
    {
        const std::string name = XebDataHelpers::JsonModuleName(*helper);
        for (auto it = modules.MemberBegin(); it != modules.MemberEnd(); ++it)
        {
            if (!it->name.IsString() || name != it->name.GetString()) continue;
            if (!file.SetCurrentRJArray(it->value)) continue;
            if (ReadDataModule(file, model, helper->GetDataKey(), 0, helper->GetDataBinary(), state,
                               sink) == 0)
                complete = false;
            // A module that failed part-way may have left objects or arrays entered.
            while (&file.GetCurrentRJObject() != &it->value)
                if (!file.FinishCurrentObject() && !file.FinishCurrentArray()) break;
            file.FinishCurrentArray();
        }
    }
    const bool failedBefore = state.moduleFailed;
    CheckModuleRecords(file, modules, helpers, state, sink);
    return complete && state.moduleFailed == failedBefore;
}

bool IsJsonPath(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".json";
}

namespace
{

// Titles module and every module into a writer that is set up; false on failure.
bool WriteAllModules(FileIO::CDataFile& file, XebData& model, const ModuleMessageSink& sink)
{
    try
    {
        if (!WriteVexalHeader(file, model))
        {
            sink("Error writing data - Titles");
            return false;
        }
    }
    catch (const std::exception& e)
    {
        sink(std::string("Error writing data - Titles: ") + e.what());
        return false;
    }
    return WriteModules(file, model, sink) != 0;
}

// Titles module and every module from a reader whose input is loaded.
void ReadAll(FileIO::CDataFile& file, XebData& model, XebFileResult& result,
             const ModuleMessageSink& sink)
{
    try
    {
        file.SetLegacyCodepage(0);
        if (file.IsJson() && !file.OpenModuleContainer())
        {
            sink("Error reading data - the file holds no model");
            return;
        }
        if (!ReadVexalHeader(file, model) && !file.IsJson())
        {
            sink("Error reading data - the file holds no model");
            return;
        }
        result.ok = ReadDataFileBody(file, model, result.state, sink);
    }
    catch (const std::exception& e)
    {
        sink(std::string("Error reading data - ") + e.what());
        result.ok = false;
    }
}

void SetUpReader(FileIO::CDataFile& file, const std::string& realPath)
{
    file.SetType(0);
    file.SetMode(0);
    file.SetVersion(3, false);
    file.SetRealFilePath(realPath);
}

} // namespace

std::unique_ptr<FileIO::CDataFile> MakeDataFileWriter(bool json, const std::string& realPath)
{
    std::unique_ptr<FileIO::CDataFile> file;
    if (json)
        file = std::make_unique<FileIO::CJSONDataFile>();
    else
        file = std::make_unique<FileIO::CDataFile>();
    file->SetMode(1);
    file->SetVersion(3, false);
    file->SetRealFilePath(realPath);
    return file;
}

XebFileResult WriteXebDataFile(const std::filesystem::path& path, XebData& model)
{
    XebFileResult result;
    auto sink = [&result](const std::string& text) { result.messages.push_back(text); };
    auto file = MakeDataFileWriter(IsJsonPath(path), path.string());
    if (!file->OpenWrite(path.string()))
    {
        sink("Error writing data - " + file->LastError());
        return result;
    }
    const bool written = WriteAllModules(*file, model, sink);
    const bool closed = file->Close();
    if (written && !closed) sink("Error writing data - " + file->LastError());
    result.ok = written && closed;
    return result;
}

XebFileResult WriteXebData(std::ostream& out, XebData& model, bool json)
{
    XebFileResult result;
    auto sink = [&result](const std::string& text) { result.messages.push_back(text); };
    auto file = MakeDataFileWriter(json, std::string());
    file->StreamTo(out);
    const bool written = WriteAllModules(*file, model, sink);
    const bool closed = file->Close();
    if (written && !closed) sink("Error writing data - " + file->LastError());
    result.ok = written && closed && static_cast<bool>(out);
    return result;
}

XebFileResult ReadXebDataFile(const std::filesystem::path& path, XebData& model)
{
    XebFileResult result;
    auto sink = [&result](const std::string& text) { result.messages.push_back(text); };
    FileIO::CDataFile file;
    SetUpReader(file, path.string());
    const bool loaded =
        IsJsonPath(path) ? file.ParseJson(path.string()) : file.OpenRead(path.string());
    if (!loaded)
    {
        sink("Error reading data - " + file.LastError());
        return result;
    }
    ReadAll(file, model, result, sink);
    return result;
}

XebFileResult ReadXebData(std::string text, bool json, XebData& model)
{
    XebFileResult result;
    auto sink = [&result](const std::string& message) { result.messages.push_back(message); };
    FileIO::CDataFile file;
    SetUpReader(file, std::string());
    if (json)
    {
        if (!file.ParseJsonText(text))
        {
            sink("Error reading data - " + file.LastError());
            return result;
        }
    }
    else
        file.SetText(std::move(text));
    ReadAll(file, model, result, sink);
    return result;
}

} // namespace Vexal::Data

#include "document/modules/XebDataFile.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "document/modules/ResultsCheck.h"
#include "document/modules/TitlesModule.h"
#include "document/modules/XebDataHelpers.h"
#include "document/modules/XebDataModules.h"
#include "engine/nodegen/NodeGenerator.h"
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

bool IsResultsKey(int key)
{
    return key == kKeyResults || key == kKeyPushoverResults || key == kKeyApiSandCoeffs;
}

void AddOnce(std::vector<std::string>& list, std::string what)
{
    if (std::find(list.begin(), list.end(), what) == list.end()) list.push_back(std::move(what));
}

void AddUnread(ModuleReadState& state, std::string what)
{
    AddOnce(state.unread, std::move(what));
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

// Forgets what reading noted (a module whose results are dropped is told as such, not value
// by value).
void DropReadNotes(FileIO::CDataFile& file, const rapidjson::Value* read)
{
    file.TakeWrongKindNotes();
    if (read) file.CollectUnreadMembers(*read);
    file.TakeUnreadMembers();
    file.TakeRecordsWithTrailingFields();
    file.TakeRecordsAfterTheFirst();
    file.TakeSkippedText();
}

// The schema of a JSON file this program wrote lists every module it wrote with its number of
// records. Another number in the file (a record appended or removed by a script, a file cut
// short) is told; the records that are there are the model. Results whose number is not the
// one listed are not whole: they are dropped. Files without the list (older ones, other
// writers) are not checked.
void CheckModuleRecords(FileIO::CDataFile& file, const rapidjson::Value& modules,
                        const XebDataHelpers& helpers, ModuleReadState& state,
                        const ModuleMessageSink& sink)
{
    const std::string schemaDescription = helpers.Helpers().front()->GetDataDescription();
    const std::string schemaName = KeyInfo(kKeyJsonSchema).m_sName;
    auto schema = modules.FindMember(schemaName.c_str());
    if (schema == modules.MemberEnd() || !file.SetCurrentRJArray(schema->value)) return;
    struct Listed
    {
        std::string module;
        int records = -1;
        std::string problem; // why `records` is no count
    };
    std::vector<Listed> listed;
    file.SetBaseArrayRJItem();
    const StorageName recordsName(JSON_ID_RECORDS);
    const bool hasList = detail::ForEachArrayElement(
        file, StorageName(JSON_ID_MODULE_RECORDS), true,
        [&](std::size_t, const rapidjson::Value&)
        {
            Listed l;
            file.ReadString(l.module, JSON_ID_MODULE);
            if (!file.HasMember(recordsName))
                l.problem = "no number of records";
            else if (!file.ReadInt(l.records, recordsName))
                l.problem = "a number of records that is no count";
            else if (l.records < 0)
                l.problem = "the number of records " + std::to_string(l.records);
            if (!l.problem.empty()) l.records = -1;
            listed.push_back(std::move(l));
        });
    file.FinishCurrentObject();
    file.FinishCurrentArray();
    ReportReadNotes(file, nullptr, schemaDescription, state, sink);
    if (!hasList) return;

    std::string differences;
    const auto tell = [&](const CKeyParam& key, const std::string& what)
    {
        if (IsResultsKey(key.m_nKey))
        {
            state.resultsFailed = true;
            state.resultsProblems.push_back(key.m_sDescription + ": " + what +
                                            " in the file's list of modules");
        }
        else
            differences += (differences.empty() ? "" : "; ") + key.m_sDescription + ": " + what;
    };
    const auto held = [&](const std::string& name) -> std::size_t
    {
        auto it = modules.FindMember(name.c_str());
        return it != modules.MemberEnd() && it->value.IsArray() ? it->value.Size() : 0;
    };
    for (const Listed& l : listed)
    {
        const CKeyParam key = helpers.KeyFromName(l.module);
        if (key.m_nLeading == 0) continue; // not-a-code: no module of that name
        const std::size_t n = held(l.module);
        if (!l.problem.empty())
            tell(key, std::to_string(n) + " records, listed with " + l.problem);
        else if (n != static_cast<std::size_t>(l.records))
            tell(key, std::to_string(n) + " of its " + std::to_string(l.records) + " records");
    }
    // A module of records that the list leaves out.
    for (const auto& helper : helpers.Helpers())
    {
        const std::string name = XebDataHelpers::JsonModuleName(*helper);
        const std::size_t n = held(name);
        if (helper.get() == helpers.Helpers().front().get() || n == 0) continue;
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const Listed& l) { return l.module == name; }))
            tell(helpers.KeyFromName(name), std::to_string(n) + " records, not in the list");
    }
    if (differences.empty()) return;
    state.inputDiffers = true;
    Report(sink, "Warning reading data - " + schemaDescription +
                     ": the file holds other numbers of records than its list of modules "
                     "gives (records added or removed by another program, or a file cut "
                     "short?); the records that are there were read (of a module of one "
                     "record, its first): " +
                     differences);
}

// Members of the module object of a JSON file whose name is no module's (a newer version's
// module, another program's): told, and kept in the unread list, since a save drops them.
// A member that holds nothing (null, {}, []) has nothing to lose.
void CheckUnknownModules(const rapidjson::Value& modules, ModuleReadState& state,
                         const ModuleMessageSink& sink)
{
    std::string unknown;
    for (auto it = modules.MemberBegin(); it != modules.MemberEnd(); ++it)
    {
        if (!it->name.IsString()) continue;
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        const bool known = KeyInfoFromName(name).m_nLeading != 0; // not-a-code: a known name
        if (FileIO::HoldsNothing(it->value) || (known && it->value.IsArray())) continue;
        const std::string what = known ? Quoted(name) + " (no array of records)" : Quoted(name);
        unknown += (unknown.empty() ? "" : ", ") + what;
        AddUnread(state, "the module " + what);
    }
    if (unknown.empty()) return;
    state.inputDiffers = true;
    Report(sink, "Warning reading data - the file holds modules that this version does not "
                 "read (of a newer version, or of another program): " +
                     unknown + ". They are not read, and a save over the file drops them.");
}

// What a JSON file holds beside its module object (members beside the root array, elements
// of the array after the first) and the names it gives twice: told, and kept in the unread
// list, since a save writes neither (it writes one module object, each name once).
void CheckContentOutsideModules(const FileIO::CDataFile& file, ModuleReadState& state,
                                const ModuleMessageSink& sink)
{
    const std::vector<std::string> outside = file.ContentOutsideModules();
    if (!outside.empty())
    {
        std::string what;
        for (const std::string& o : outside)
        {
            what += (what.empty() ? "" : ", ") + o;
            AddUnread(state, o);
        }
        state.inputDiffers = true;
        Report(sink, "Warning reading data - the file holds content outside its module object "
                     "that this version does not read: " +
                         what + ". It is not read, and a save over the file drops it.");
    }
    const std::vector<std::string>& repeated = file.RepeatedMembers();
    if (repeated.empty()) return;
    const std::string prefix = JsonName(JSON_ID_DATA_FILE_ROOT) + "[0].";
    std::string what;
    constexpr std::size_t kMaxNamed = 20;
    for (std::size_t i = 0; i < repeated.size(); ++i)
    {
        std::string name = repeated[i];
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
        if (i < kMaxNamed) what += (what.empty() ? "" : ", ") + Quoted(name);
        AddUnread(state, "the name " + Quoted(name) + " given twice");
    }
    if (repeated.size() > kMaxNamed)
        what += " and " + std::to_string(repeated.size() - kMaxNamed) + " more";
    state.inputDiffers = true;
    Report(sink, "Warning reading data - the file gives names twice in one object: " + what +
                     ". The model holds the last value of each (as common JSON readers take "
                     "it), and a save over the file writes each name once.");
}

// Text: lines that the reading passed over between the records of its modules (a line between
// modules, a header this format does not know): told, and kept in the unread list.
void CheckSkippedText(FileIO::CDataFile& file, ModuleReadState& state,
                      const ModuleMessageSink& sink)
{
    const std::vector<std::string> skipped = file.TakeSkippedText();
    if (skipped.empty()) return;
    std::string what;
    for (const std::string& run : skipped)
    {
        what += "\n" + run;
        AddUnread(state, run);
    }
    state.inputDiffers = true;
    Report(sink, "Warning reading data - the file holds lines outside the records of its modules "
                 "that this version does not read (a hand edit?); they are not read, and a save "
                 "over the file drops them:" +
                     what);
}

// A model entered by level whose node list is not the one its levels give: results beside it
// were made from another pile than its levels describe. Each disagreement is named (at most
// 20, and a count of the rest), and the results are set aside as for any other difference.
void CheckNodeListFollowsLevels(const XebData& model, ModuleReadState& state,
                                const ModuleMessageSink& sink)
{
    const std::vector<std::string> lines = Engine::NodeListDisagreements(model);
    if (lines.empty()) return;
    constexpr std::size_t kMaxNamed = 20;
    std::string text = "Warning reading data - the node list does not follow the pile's levels "
                       "(an analysis makes the nodes again from the levels):";
    for (std::size_t i = 0; i < lines.size() && i < kMaxNamed; ++i)
        text += "\n" + lines[i];
    if (lines.size() > kMaxNamed)
        text += "\nand " + std::to_string(lines.size() - kMaxNamed) + " more";
    state.inputDiffers = true;
    Report(sink, text);
}

// Results of a model whose input was not read whole belong to a model this one is not: they
// are set aside (an analysis of what was read makes its own). True when there were any.
bool SetAsideResultsOfPartModel(XebData& model)
{
    const bool any = model.HasResults();
    model.ClearResults();
    return any;
}

constexpr const char* kResultsSetAside =
    "Its results, made by an analysis of the whole model, were set aside: analyse it again.";

constexpr const char* kResultsOfOtherInput =
    "Warning reading data - the model differs from the input its results were made from "
    "(above): its results were set aside: analyse it again.";

// What becomes of the file's results, told once when every module is read: results that were
// not read whole are no results (all of them go, an analysis makes them again); those of a
// model read in part, or read with a difference from what the program wrote beside them
// (inputDiffers), are set aside. Where a text file's reading stopped (state.stopped), the
// results' fate joins that message: one message.
void DropResults(XebData& model, ModuleReadState& state, bool complete,
                 const ModuleMessageSink& sink)
{
    const std::string& stopped = state.stopped;
    std::string why;
    for (const std::string& p : state.resultsProblems)
        why += (why.empty() ? "" : "; ") + p;
    const std::string notWhole =
        "the results in the file are not whole, and the model holds no results: analyse it "
        "again.";
    if (!state.resultsFailed && complete && !state.inputDiffers) return;
    const bool any = SetAsideResultsOfPartModel(model);
    state.resultsSetAside = any && !state.resultsFailed;
    if (!stopped.empty())
    {
        std::string text = stopped;
        if (state.resultsFailed)
        {
            std::string sentence = notWhole;
            sentence[0] = 'T';
            text += " " + sentence + " " + why;
        }
        else if (any)
            text += std::string(" ") + kResultsSetAside;
        Report(sink, text);
        return;
    }
    if (state.resultsFailed)
        Report(sink, "Warning reading data - " + notWhole +
                         (complete ? " The model itself was read whole. "
                                   : " The model itself was read only in part. ") +
                         why);
    else if (any && !complete)
        Report(sink, std::string("Warning reading data - the model was read only in part. ") +
                         kResultsSetAside);
    else if (any && state.inputDiffers)
        Report(sink, kResultsOfOtherInput);
}

} // namespace

void ReportReadNotes(FileIO::CDataFile& file, const rapidjson::Value* read,
                     const std::string& where, ModuleReadState& state,
                     const ModuleMessageSink& sink)
{
    const std::vector<std::string> notes = file.TakeWrongKindNotes();
    std::vector<std::string> unread; // what the file holds and the model does not
    const std::string place = where.empty() ? std::string("the file") : where;
    if (file.IsJson())
    {
        if (read) file.CollectUnreadMembers(*read);
        const std::vector<std::string> members = file.TakeUnreadMembers();
        constexpr std::size_t kMaxNamed = 20;
        for (std::size_t i = 0; i < members.size(); ++i)
        {
            if (i < kMaxNamed)
                unread.push_back(members[i] + ": a member this version does not read");
            AddUnread(state, place + ": the member " + Quoted(members[i]));
        }
        if (members.size() > kMaxNamed)
            unread.push_back("and " + std::to_string(members.size() - kMaxNamed) +
                             " more members this version does not read");
        if (const std::size_t n = file.TakeRecordsAfterTheFirst(); n > 0)
        {
            unread.push_back(std::to_string(n) + (n == 1 ? " record" : " records") +
                             " after the first of a module of one record: the model holds "
                             "the first record");
            AddUnread(state, place + ": records after the first of a module of one record");
        }
    }
    else
    {
        if (const std::size_t n = file.TakeRecordsWithTrailingFields(); n > 0)
        {
            unread.push_back(std::to_string(n) + (n == 1 ? " record holds" : " records hold") +
                             " fields after those this version reads (of a newer version?)");
            AddUnread(state, place + ": fields after those this version reads");
        }
        // What a module holds after the records its header counts, before its end (records
        // a script appended without changing the count, a newer version's content).
        for (const std::string& run : file.TakeSkippedText())
        {
            unread.push_back(run + " (after the records its header counts)");
            AddUnread(state, place + ": " + run);
        }
    }
    if (notes.empty() && unread.empty()) return;
    // The model is not what the file's writer held: results beside it were made from other
    // input (ReadDataFileBody sets them aside).
    state.inputDiffers = true;
    std::string text = "Warning reading data" + (where.empty() ? "" : " - " + where) + ":";
    if (!notes.empty())
    {
        text += " values missing or not of their field's kind were read by the file format's "
                "rule:";
        for (const std::string& note : notes)
        {
            text += "\n" + note;
            state.readByRule.push_back(place + ": " + note);
        }
        if (!unread.empty()) text += "\n";
    }
    if (!unread.empty())
    {
        text += std::string(notes.empty() ? " " : "") +
                "content this version does not read (of a newer version, or of another "
                "program; a save over the file drops it):";
        for (const std::string& u : unread)
            text += "\n" + u;
    }
    Report(sink, text);
}

int WriteModules(FileIO::CDataFile& file, XebData& model, const ModuleMessageSink& sink)
{
    CHistory& history = model.History();
    if (history.NumRecord() > 0) history.UpdateSession(1, "");
    XebDataHelpers helpers(history, model.Units(), model, sink);
    for (const auto& helper : helpers.Helpers())
        if (helper->WriteData(file) == 0) return 0;
    return 1;
}

namespace
{

// "record", "2 records".
std::string RecordsText(int n)
{
    return n == 1 ? std::string("record") : std::to_string(n) + " records";
}

// A module of input not read whole, as the lists of what the model lacks name it: "Soil Data",
// or "Xeb Levels Data (read in part: the model holds its first 2 records)".
std::string NotReadWhole(const std::string& description, int held)
{
    if (held <= 0) return description;
    return description + " (read in part: the model holds its first " + RecordsText(held) + ")";
}

// Reads one module; on failure `held` is the number of its records that the model holds (those
// read before the one that failed).
int ReadOneModule(FileIO::CDataFile& file, XebData& model, int key, int count, int version,
                  ModuleReadState& state, const ModuleMessageSink& sink, int& held)
{
    held = 0;
    // Every text module ends with its module end: one that is missing (a cut-off file, or
    // records running into the next module) fails the module. What a module leaves unread
    // before its end (fields of a newer program) is skipped. A module skipped as a whole (one
    // ignored, results not whole) is not told line by line.
    auto skipModule = [&](int result)
    {
        const bool endFound = file.IsJson() || file.ReadToEnd(2);
        file.TakeSkippedText();
        if (endFound) return result;
        Report(sink, "Error reading data - Module end");
        return 0;
    };

    if (key == kKeyIgnored1 || key == kKeyIgnored2) return skipModule(1);
    std::unique_ptr<XebDataElement> helper = MakeHelper(key, model, sink);
    if (!helper)
    {
        // One message; the skip finds this module's end and reading stops here.
        Report(sink, "Error reading data - Unrecognised module");
        if (!file.IsJson()) file.ReadToEnd(2);
        file.TakeSkippedText();
        state.moduleFailed = true;
        return 0;
    }

    ReportReadNotes(file, nullptr, "", state, sink); // any left from what was read before
    const rapidjson::Value* read = file.IsJson() ? &file.GetCurrentRJObject() : nullptr;
    const std::string description = helper->GetDataDescription();
    int result = 0;
    std::string problem;
    const int before = helper->GetNumDataItems();
    try
    {
        result = helper->ReadData(file, count, version);
    }
    catch (const std::exception& e)
    {
        problem = e.what();
        result = 0;
    }

    if (IsResultsKey(key) && result == 0)
    {
        // Results that are not whole are dropped (all of them, below); the module is skipped
        // to its end and reading goes on.
        state.resultsFailed = true;
        state.resultsProblems.push_back(description + ": " +
                                        (problem.empty() ? "not read whole" : problem));
        DropReadNotes(file, read);
        result = skipModule(1);
        if (result == 0) state.moduleFailed = true;
        return result;
    }
    // A record that cannot be read fails its module; the message names the module, and in JSON
    // (where reading goes on) the records before it that the model holds. (Text: the message
    // of where reading stopped says so.)
    if (result == 0) held = std::max(0, helper->GetNumDataItems() - before);
    if (!problem.empty())
        Report(sink, "Error reading data - " + description + ": " + problem +
                         (file.IsJson() && held > 0
                              ? ". The module was read in part: the model holds its first " +
                                    RecordsText(held) + ", those before the one that failed"
                              : std::string()));
    // A module that stopped part-way left the rest of its members unasked: not told as unknown.
    if (result == 0 && read)
    {
        file.CollectUnreadMembers(*read);
        file.TakeUnreadMembers();
    }
    // Text: the module's end, past what its records left; after records read whole, that is
    // content not read (told with the module's notes). The rest of a module that failed is
    // not told line by line.
    const bool endFound = file.IsJson() || file.ReadToEnd(2);
    if (result == 0 || !endFound) file.TakeSkippedText();
    ReportReadNotes(file, result == 0 ? nullptr : read, description, state, sink);
    if (key == kKeyFileHistory) state.historyRead = true;
    if (key == kKeyPartialFactors && result != 0) state.partialFactorsRead = true;
    // A failed module is skipped to its end quietly when the end can be found.
    if (!endFound)
    {
        if (problem.empty()) Report(sink, "Error reading data - Module end");
        result = 0;
    }
    if (result == 0)
    {
        state.moduleFailed = true;
        if (held == 0) held = std::max(0, helper->GetNumDataItems() - before);
        AddOnce(state.unreadModules, NotReadWhole(description, held));
    }
    return result;
}

} // namespace

int ReadDataModule(FileIO::CDataFile& file, XebData& model, int key, int count, int version,
                   ModuleReadState& state, const ModuleMessageSink& sink)
{
    int held = 0;
    if (file.IsJson()) return ReadOneModule(file, model, key, count, version, state, sink, held);
    // Text: a module of input that fails stops the reading. Its messages and the modules not
    // read (this one and every module after it in the file) are then one message, told with
    // what becomes of the results (ReadDataFileBody).
    const std::string description = file.CurrentModuleDescription();
    std::vector<std::string> said;
    const int result = ReadOneModule(
        file, model, key, count, version, state,
        [&said](const std::string& text) { said.push_back(text); }, held);
    if (result != 0)
    {
        for (const std::string& text : said)
            Report(sink, text);
        return result;
    }
    std::string text;
    for (const std::string& line : said)
        text += line + "\n";
    text += "Reading stopped at the module " + Quoted(description);
    std::string notRead;
    if (held > 0)
        text += ", read in part: the model holds its first " + RecordsText(held) + " of the " +
                std::to_string(count) + " its header counts";
    else
    {
        notRead = Quoted(description);
        AddOnce(state.unreadModules, description);
    }
    for (const std::string& name : file.ModulesAhead())
    {
        notRead += (notRead.empty() ? "" : ", ") + Quoted(name);
        AddOnce(state.unreadModules, name);
    }
    if (!notRead.empty()) text += "; these modules were not read: " + notRead;
    text += held > 0 ? ". The model holds only the modules before it and those records."
                     : ". The model holds only the modules before it.";
    state.stopped = text;
    return result;
}

namespace
{

bool ReadBody(FileIO::CDataFile& file, XebData& model, ModuleReadState& state,
              const ModuleMessageSink& sink)
{
    const std::string titles = KeyInfo(MODULE_KEY_TITLES).m_sDescription;
    if (!file.IsJson())
    {
        CheckSkippedText(file, state, sink);
        ReportReadNotes(file, nullptr, titles, state, sink);
        CKeyParam header = KeyInfo(0);
        header.m_Version = CVersion(1, 1);
        header.m_nCount = 1;
        bool complete = true;
        while (complete && file.ReadHeader(header))
        {
            CheckSkippedText(file, state, sink);
            // A module of input that fails stops the reading (state.stopped says where).
            complete = ReadDataModule(file, model, header.m_nKey, header.m_nCount,
                                      header.m_Version.Major(), state, sink) != 0;
        }
        if (complete)
        {
            CheckSkippedText(file, state, sink);
            CheckNodeListFollowsLevels(model, state, sink);
            CheckStoredResults(model, state);
        }
        DropResults(model, state, complete, sink);
        return complete;
    }

    // JSON: the modules are the members of the current object. They are read in the order of
    // the helper list, whatever their order in the file, so that a module that depends on
    // another (the rebar materials on the general data's design code) always comes after it.
    // A module of input that fails does not stop the others, but the model is then read only
    // in part: saved over its file it would lose what the module held. A module given as null
    // or {} holds nothing: a known one is an empty module, as [] is.
    const rapidjson::Value& modules = file.GetCurrentRJObject();
    if (!modules.IsObject()) return true;
    CheckContentOutsideModules(file, state, sink);
    {
        auto it = modules.FindMember(KeyInfo(MODULE_KEY_TITLES).m_sName.c_str());
        ReportReadNotes(file, it != modules.MemberEnd() ? &it->value : nullptr, titles, state,
                        sink);
    }
    bool complete = true;
    XebDataHelpers helpers(model.History(), model.Units(), model, sink);
    for (const auto& helper : helpers.Helpers())
    {
        const std::string name = XebDataHelpers::JsonModuleName(*helper);
        // Each name is there once at most: a name given twice keeps its last (the parse).
        auto it = modules.FindMember(name.c_str());
        if (it == modules.MemberEnd()) continue;
        // A module given as null or {} holds nothing: it is read as the empty module [] is.
        static const rapidjson::Value kEmptyModule(rapidjson::kArrayType);
        const rapidjson::Value& records =
            FileIO::HoldsNothing(it->value) ? kEmptyModule : it->value;
        if (!file.SetCurrentRJArray(records)) continue;
        if (ReadDataModule(file, model, helper->GetDataKey(), 0, helper->GetDataBinary(), state,
                           sink) == 0)
            complete = false;
        // A module that failed part-way may have left objects or arrays entered.
        while (&file.GetCurrentRJObject() != &records)
            if (!file.FinishCurrentObject() && !file.FinishCurrentArray()) break;
        file.FinishCurrentArray();
    }
    CheckUnknownModules(modules, state, sink);
    CheckModuleRecords(file, modules, helpers, state, sink);
    if (complete)
    {
        CheckNodeListFollowsLevels(model, state, sink);
        CheckStoredResults(model, state);
    }
    DropResults(model, state, complete, sink);
    return complete;
}

} // namespace

bool ReadDataFileBody(FileIO::CDataFile& file, XebData& model, ModuleReadState& state,
                      const ModuleMessageSink& sink)
{
    const bool complete = ReadBody(file, model, state, sink);
    model.m_vReadByRule = state.readByRule;
    return complete;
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

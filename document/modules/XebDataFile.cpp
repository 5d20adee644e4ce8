#include "document/modules/XebDataFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/modules/ResultsCheck.h"
#include "document/modules/TitlesModule.h"
#include "document/modules/XebDataHelpers.h"
#include "document/modules/XebDataModules.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/RecordHelpers.h"
#include "model/sections/XebReinfGen.h"

namespace Vexal::Data
{

namespace
{

// A fresh helper for one module key, built on the model's own objects; null for a key that
// names no module.
std::unique_ptr<XebDataElement> MakeHelper(int key, XebData& model, const ModuleMessageSink& sink,
                                           std::vector<std::string>* notTaken)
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
        return std::make_unique<XebDataRebarMaterial>(model, sink, notTaken);
    case kKeySteelMaterial:
        return std::make_unique<XebDataSteelMaterial>(model, sink);
    default:
        return nullptr;
    }
}

// What a module read before gave the model, forgotten before the module is read again: a file
// that gives a module twice gives the model its last, as a JSON object that gives a name twice
// does. Single records start again from their defaults; the units, the version and the
// partial factors, which the module gives whole, are read over.
void ForgetModule(XebData& model, int key)
{
    switch (key)
    {
    case kKeyFileHistory:
        model.History() = CHistory();
        break;
    case kKeyGeneral:
        model.m_General = RuzXebGeneral();
        break;
    case kKeyConverge:
        model.m_Converge = RuzXebConverge();
        break;
    case kKeySoil:
        model.m_vSoils.clear();
        break;
    case kKeyApiSandCoeffs:
        model.m_vApiSandCoeffs.clear();
        break;
    case kKeyLegacyGroundwater:
    case kKeyWater:
        model.m_vWater.clear();
        break;
    case kKeyPileLevels:
        model.m_vPileLevels.clear();
        break;
    case kKeyLoads:
        model.m_vLoads.clear();
        break;
    case kKeyMomentCurvature:
        model.m_vMomentCurvature.clear();
        break;
    case kKeyNodes:
        model.m_vNodes.clear();
        break;
    case kKeyPushoverData:
        model.m_vPushoverData.clear();
        break;
    case kKeyPushoverResults:
        model.m_vPushoverResults.clear();
        break;
    case kKeyRestraints:
        model.m_vRestraints.clear();
        break;
    case kKeyResults:
        model.m_vResults.clear();
        break;
    case kKeyLegacyPileSections:
    case kKeyPileSectionData:
        model.m_vSections.clear();
        model.SectionsEdited();
        break;
    case kKeySpecPY:
        model.m_vPYCurves.clear();
        break;
    case kKeySurcharges:
        model.m_vSurcharges.clear();
        break;
    case kKeyModificationFactors:
        model.m_vModificationFactors.clear();
        break;
    case kKeyConcreteMaterial:
        model.m_vConcreteMaterials.clear();
        model.SectionsEdited();
        break;
    case kKeySteelMaterial:
        model.m_vSteelMaterials.clear();
        model.SectionsEdited();
        break;
    default: // the rebar materials replace their list; the rest is read over
        break;
    }
}

// The major number of a version text ("19.3.0" gives 19); 0 when there is none.
int MajorVersion(const std::string& version)
{
    int major = 0;
    for (char c : version)
    {
        if (c < '0' || c > '9' || major > 100000) break;
        major = major * 10 + (c - '0');
    }
    return major;
}

// Texts of the open.
constexpr const char* kSkippingTitles =
    "Skipping Titles module - this might be written by a newer version of the program.";
constexpr const char* kOlderVersion =
    "This file was written by a previous version\nof Xeb and the data must be reanalysed.";
constexpr const char* kNewerVersionRead =
    "This file was written by version %s of Xeb which is later than this one.\nReading it may "
    "lead to unpredictable errors.";

void Report(const ModuleMessageSink& sink, const std::string& text)
{
    if (sink) sink(text);
}

bool IsResultsKey(int key)
{
    return key == kKeyResults || key == kKeyPushoverResults || key == kKeyApiSandCoeffs;
}

// The module a path of a name given twice lies in ("XebDataFile[0].Soil Data[2].Level" lies in
// Soil Data), by its key: 0 for a path outside the module object or in no module this
// version knows; -1 for the module object itself given twice (the whole model).
int ModuleOfPath(const std::string& path)
{
    const std::string& root = JsonName(JSON_ID_DATA_FILE_ROOT);
    if (path == root) return -1;
    const std::string prefix = root + "[0].";
    if (path.rfind(prefix, 0) != 0) return 0;
    const std::string rest = path.substr(prefix.size());
    const std::string name = rest.substr(0, rest.find_first_of(".["));
    const CKeyParam key = KeyInfoFromName(name);
    return key.m_nLeading != 0 ? key.m_nKey : 0; // not-a-code: a known name
}

// Adds `what` to a list of what was not read unless the list holds it. The list's texts find it
// in constant time: a search of the list from its start made an open's work grow with the
// square of what the file holds and this version does not read.
void AddOnce(std::vector<std::string>& list, std::unordered_set<std::string>& texts,
             std::size_t& work, std::string what)
{
    work += 1 + texts.bucket_size(texts.bucket(what));
    if (texts.insert(what).second) list.push_back(std::move(what));
}

void AddUnread(ModuleReadState& state, std::string what)
{
    AddOnce(state.unread, state.unreadTexts, state.listWork, std::move(what));
}

void AddUnreadModule(ModuleReadState& state, std::string what)
{
    AddOnce(state.unreadModules, state.unreadModuleTexts, state.listWork, std::move(what));
}

// The names of a warning's list: the first kMaxNamed joined by `separator`, then a count of
// the rest ("\"A\", \"B\" and 3 more"), as every list of the reading's messages gives them.
class NamedList
{
public:
    static constexpr std::size_t kMaxNamed = 20;
    explicit NamedList(const char* separator = ", ") : m_separator(separator) {}
    void Add(const std::string& name)
    {
        if (m_count++ < kMaxNamed) m_text += (m_text.empty() ? "" : m_separator) + name;
    }
    bool Empty() const { return m_count == 0; }
    std::string Text() const
    {
        return m_count > kMaxNamed
                   ? m_text + " and " + std::to_string(m_count - kMaxNamed) + " more"
                   : m_text;
    }

private:
    std::string m_separator;
    std::string m_text;
    std::size_t m_count = 0;
};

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
    ReportReadNotes(file, nullptr, schemaDescription, kKeyJsonSchema, state, sink);
    if (!hasList) return;

    NamedList differences("; ");
    std::size_t resultsTold = 0;
    bool analysed = false; // a difference in a module an analysis reads
    const auto tell = [&](const CKeyParam& key, const std::string& what)
    {
        if (IsResultsKey(key.m_nKey))
        {
            state.resultsFailed = true;
            if (resultsTold++ < NamedList::kMaxNamed)
                state.resultsProblems.push_back(key.m_sDescription + ": " + what +
                                                " in the file's list of modules");
            return;
        }
        differences.Add(key.m_sDescription + ": " + what);
        analysed = analysed || AnalysisReads(key.m_nKey);
    };
    // The records of each module, found in one pass: a look-up of each listed module among all
    // members would take the square of a long list in a file of many members.
    std::unordered_map<std::string_view, std::size_t> records;
    for (auto it = modules.MemberBegin(); it != modules.MemberEnd(); ++it)
        if (it->name.IsString() && it->value.IsArray())
            records[std::string_view(it->name.GetString(), it->name.GetStringLength())] =
                it->value.Size();
    const auto held = [&](const std::string& name) -> std::size_t
    {
        auto it = records.find(name);
        return it != records.end() ? it->second : 0;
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
    if (resultsTold > NamedList::kMaxNamed)
        state.resultsProblems.push_back("and " +
                                        std::to_string(resultsTold - NamedList::kMaxNamed) +
                                        " more in the file's list of modules");
    if (differences.Empty()) return;
    if (analysed) state.inputDiffers = true;
    Report(sink, "Warning reading data - " + schemaDescription +
                     ": the file holds other numbers of records than its list of modules "
                     "gives (records added or removed by another program, or a file cut "
                     "short?); the records that are there were read (of a module of one "
                     "record, its first): " +
                     differences.Text());
}

// Members of the module object of a JSON file whose name is no module's (a newer version's
// module, another program's): told, and kept in the unread list, since a save drops them.
// A member that holds nothing (null, {}, []) has nothing to lose.
void CheckUnknownModules(const rapidjson::Value& modules, ModuleReadState& state,
                         const ModuleMessageSink& sink)
{
    NamedList unknown;
    for (auto it = modules.MemberBegin(); it != modules.MemberEnd(); ++it)
    {
        if (!it->name.IsString()) continue;
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        const CKeyParam key = KeyInfoFromName(name);
        const bool known = key.m_nLeading != 0; // not-a-code: a known name
        if (FileIO::HoldsNothing(it->value) || (known && it->value.IsArray())) continue;
        const std::string what = known ? Quoted(name) + " (no array of records)" : Quoted(name);
        unknown.Add(what);
        AddUnread(state, "the module " + what);
        // A module of a name this version does not know names nothing it reads; a known one
        // given in another form was not read, and the model lacks what it holds.
        if (known && AnalysisReads(key.m_nKey)) state.inputDiffers = true;
    }
    if (unknown.Empty()) return;
    Report(sink, "Warning reading data - the file holds modules that this version does not "
                 "read (of a newer version, or of another program): " +
                     unknown.Text() + ". They are not read, and a save over the file drops them.");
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
        const std::string& root = JsonName(JSON_ID_DATA_FILE_ROOT);
        NamedList what;
        for (const std::string& o : outside)
        {
            what.Add(o);
            AddUnread(state, o);
            // A further element of the module array may hold a model, and a member beside it
            // named as a module is that module given outside its place: the model lacks it.
            // Other members name nothing this version reads.
            const auto quoted = o.find('"');
            const std::string name =
                quoted == std::string::npos
                    ? std::string()
                    : o.substr(quoted + 1, o.find('"', quoted + 1) - quoted - 1);
            if (o.rfind(root + "[", 0) == 0 || KeyInfoFromName(name).m_nLeading != 0) // not-a-code
                state.inputDiffers = true;
        }
        Report(sink, "Warning reading data - the file holds content outside its module object "
                     "that this version does not read: " +
                         what.Text() + ". It is not read, and a save over the file drops it.");
    }
    const std::vector<std::string>& repeated = file.RepeatedMembers();
    if (repeated.empty()) return;
    const std::string prefix = JsonName(JSON_ID_DATA_FILE_ROOT) + "[0].";
    NamedList what;
    for (std::string name : repeated)
    {
        // Which of the two values made the file's results is not known where an analysis
        // reads the name (the module object given twice is the whole model).
        const int key = ModuleOfPath(name);
        if (key < 0 || (key > 0 && AnalysisReads(key))) state.inputDiffers = true;
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
        what.Add(Quoted(name));
        AddUnread(state, "the name " + Quoted(name) + " given twice");
    }
    Report(sink, "Warning reading data - the file gives names twice in one object: " + what.Text() +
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
    // Lines between modules belong to no module: they name nothing an analysis reads.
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
    NamedList lines("\n");
    for (const std::string& line : Engine::NodeListDisagreements(model))
        lines.Add(line);
    if (lines.Empty()) return;
    state.inputDiffers = true;
    Report(sink, "Warning reading data - the node list does not follow the pile's levels (an "
                 "analysis makes the nodes again from the levels):\n" +
                     lines.Text());
}

} // namespace

bool AnalysisReads(int key)
{
    switch (key)
    {
    case MODULE_KEY_TITLES:
    case kKeyFileHistory:
    case kKeyUnits:
    case kKeyJsonSchema:
    case kKeyVersion:
    case kKeyIgnored1:
    case kKeyIgnored2:
        return false;
    default:
        return true;
    }
}

void ReportReadNotes(FileIO::CDataFile& file, const rapidjson::Value* read,
                     const std::string& where, int key, ModuleReadState& state,
                     const ModuleMessageSink& sink)
{
    const std::vector<std::string> wrongKinds = file.TakeWrongKindNotes();
    std::vector<std::string> notes = wrongKinds;
    notes.insert(notes.end(), state.notTaken.begin(), state.notTaken.end());
    state.notTaken.clear();
    // What can change what an analysis makes (see the header). Of the titles, the program
    // that wrote the file: its version decides whether the file's results stand.
    bool differs = !wrongKinds.empty();
    if (key == MODULE_KEY_TITLES)
        differs =
            std::any_of(wrongKinds.begin(), wrongKinds.end(),
                        [](const std::string& note)
                        {
                            return note.rfind(JsonName(ModelJsonId::ProgramName) + ":", 0) == 0 ||
                                   note.rfind(JsonName(ModelJsonId::ProgramVersion) + ":", 0) == 0;
                        });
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
            differs = true;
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
            differs = true;
        }
    }
    if (notes.empty() && unread.empty()) return;
    // The model is not what the file's writer held, in what an analysis reads: results beside
    // it were made from other input (ReadDataFileBody sets them aside).
    if (differs && (AnalysisReads(key) || key == MODULE_KEY_TITLES)) state.inputDiffers = true;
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

// The message of a text module whose end is not where its records end: what that means first,
// as the user meets it (a file cut short inside a module, a record running into the next).
std::string ModuleEndMissing(const std::string& description, const std::string& problem)
{
    const std::string name = Quoted(description);
    if (problem.find("unexpected end of the file") != std::string::npos)
        return "Error reading data - Module end: the file ends inside the module " + name +
               " (it was cut short)";
    return "Error reading data - Module end: the module " + name +
           " has no end after its records (the file was cut short after them, or a record runs "
           "into the next module)";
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
    auto skipModule = [&](int result, const std::string& problem = {})
    {
        const bool endFound = file.IsJson() || file.ReadToEnd(2);
        file.TakeSkippedText();
        if (endFound) return result;
        Report(sink, ModuleEndMissing(file.CurrentModuleDescription(), problem));
        return 0;
    };

    if (key == kKeyIgnored1 || key == kKeyIgnored2) return skipModule(1);
    // The rebar materials named as grades of the design code take the code's values: in a
    // text file whose general data comes after them, once the general data names the code.
    const bool codeKnown = file.IsJson() || state.generalRead;
    std::unique_ptr<XebDataElement> helper =
        MakeHelper(key, model, sink, codeKnown ? &state.notTaken : nullptr);
    if (!helper)
    {
        // One message; the skip finds this module's end and reading stops here.
        Report(sink, "Error reading data - Unrecognised module");
        if (!file.IsJson()) file.ReadToEnd(2);
        file.TakeSkippedText();
        state.moduleFailed = true;
        return 0;
    }

    ReportReadNotes(file, nullptr, "", 0, state, sink); // any left from what was read before
    const rapidjson::Value* read = file.IsJson() ? &file.GetCurrentRJObject() : nullptr;
    const std::string description = helper->GetDataDescription();
    int result = 0;
    std::string problem;
    const int before = helper->GetNumDataItems();
    // The general data loads its design code's grades over the rebar materials: those the
    // file gave before it stay, as if the file gave them after it.
    const bool rebarBefore = key == kKeyGeneral && state.rebarRead;
    std::vector<Design::CMatRebar> fileRebars;
    if (rebarBefore) fileRebars = model.m_vRebarMaterials;
    try
    {
        result = helper->ReadData(file, count, version);
    }
    catch (const std::exception& e)
    {
        problem = e.what();
        result = 0;
    }
    if (rebarBefore)
    {
        model.m_vRebarMaterials = std::move(fileRebars);
        state.notTaken = TakeCodeRebarGradeValues(model);
    }
    if (key == kKeyGeneral) state.generalRead = true;
    if (key == kKeyRebarMaterial) state.rebarRead = true;

    if (IsResultsKey(key) && result == 0)
    {
        // Results that are not whole are dropped (all of them, below); the module is skipped
        // to its end and reading goes on.
        state.resultsFailed = true;
        state.resultsProblems.push_back(description + ": " +
                                        (problem.empty() ? "not read whole" : problem));
        DropReadNotes(file, read);
        result = skipModule(1, problem);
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
    if (rebarBefore)
    {
        // The rebar materials' notes under their own module, the general data's under its.
        std::vector<std::string> rebarNotes = std::move(state.notTaken);
        state.notTaken.clear();
        ReportReadNotes(file, result == 0 ? nullptr : read, description, key, state, sink);
        state.notTaken = std::move(rebarNotes);
        ReportReadNotes(file, nullptr, KeyInfo(kKeyRebarMaterial).m_sDescription, kKeyRebarMaterial,
                        state, sink);
    }
    else
        ReportReadNotes(file, result == 0 ? nullptr : read, description, key, state, sink);
    if (key == kKeyFileHistory) state.historyRead = true;
    if (key == kKeyPartialFactors && result != 0) state.partialFactorsRead = true;
    // A failed module is skipped to its end quietly when the end can be found.
    if (!endFound)
    {
        if (problem.empty()) Report(sink, ModuleEndMissing(description, problem));
        result = 0;
    }
    if (result == 0)
    {
        state.moduleFailed = true;
        if (held == 0) held = std::max(0, helper->GetNumDataItems() - before);
        AddUnreadModule(state, NotReadWhole(description, held));
    }
    return result;
}

} // namespace

ResultsFate DecideStoredResults(XebData& model, ModuleReadState& state, bool complete,
                                bool headerFailed, int versionCompare, const ReadRules& rules,
                                const ModuleMessageSink& sink)
{
    constexpr const char* kSetAsidePart =
        "Its results, made by an analysis of the whole model, were set aside: analyse it again.";
    const std::string notWhole =
        "the results in the file are not whole, and the model holds no results: analyse it "
        "again.";
    const bool readWhole = complete && !headerFailed;
    const bool any = model.HasResults();
    // A model by level whose node list is not the one its levels give is named (an analysis
    // makes the nodes again), unless its pile is made again from its levels as it opens.
    if (readWhole && !OlderFileMadeAgainFromLevels(model, rules.runMode == Xeb::RunBatchTest))
        CheckNodeListFollowsLevels(model, state, sink);
    // Results of a model read whole are checked against it; those of a model read in part
    // belong to the whole model, whatever they hold.
    if (any && readWhole) CheckStoredResults(model, state);
    std::string why;
    for (const std::string& p : state.resultsProblems)
        why += (why.empty() ? "" : "; ") + p;

    ResultsFate fate = any ? ResultsFate::Kept : ResultsFate::None;
    if (state.resultsFailed)
        fate = ResultsFate::Dropped;
    else if (any && (!readWhole || state.inputDiffers))
        fate = ResultsFate::SetAside;
    else if (any && versionCompare != 0 && rules.runMode < Xeb::RunBatchTest)
        fate = ResultsFate::OtherVersion;
    else if (any && versionCompare > 0 &&
             OlderFileMadeAgainFromLevels(model, rules.runMode == Xeb::RunBatchTest))
        fate = ResultsFate::MadeAgain;
    if (fate != ResultsFate::Kept) model.ClearResults();
    state.resultsSetAside = fate == ResultsFate::SetAside;

    // Told once: with where a text file stopped, in its message.
    if (!state.stopped.empty())
    {
        std::string text = state.stopped;
        if (fate == ResultsFate::Dropped)
        {
            std::string sentence = notWhole;
            sentence[0] = 'T';
            text += " " + sentence + " " + why;
        }
        else if (fate == ResultsFate::SetAside)
            text += std::string(" ") + kSetAsidePart;
        Report(sink, text);
        return fate;
    }
    if (fate == ResultsFate::Dropped)
        Report(sink, "Warning reading data - " + notWhole +
                         (readWhole ? " The model itself was read whole. "
                                    : " The model itself was read only in part. ") +
                         why);
    else if (fate == ResultsFate::SetAside && !readWhole)
        Report(sink, std::string("Warning reading data - the model was read only in part. ") +
                         kSetAsidePart);
    else if (fate == ResultsFate::SetAside)
        Report(sink, "Warning reading data - the model differs from the input its results were "
                     "made from (above): its results were set aside: analyse it again.");
    return fate;
}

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
    NamedList notRead;
    if (held > 0)
        text += ", read in part: the model holds its first " + RecordsText(held) + " of the " +
                std::to_string(count) + " its header counts";
    else
    {
        notRead.Add(Quoted(description));
        AddUnreadModule(state, description);
    }
    for (const std::string& name : file.ModulesAhead())
    {
        notRead.Add(Quoted(name));
        AddUnreadModule(state, name);
    }
    if (!notRead.Empty()) text += "; these modules were not read: " + notRead.Text();
    text += held > 0 ? ". The model holds only the modules before it and those records."
                     : ". The model holds only the modules before it.";
    state.stopped = text;
    return result;
}

namespace
{

// Text: a module the file gives again (a block a script appended, say). The model holds the
// last, as it holds the last of a name a JSON object gives twice: what the earlier gave is
// forgotten. Told once a module; kept in the unread list, since a save writes it once; where an
// analysis reads it, which of them made the results is not known.
void ModuleGivenAgain(XebData& model, int key, const std::string& description,
                      ModuleReadState& state, const ModuleMessageSink& sink)
{
    if (key == kKeyIgnored1 || key == kKeyIgnored2) return;
    ForgetModule(model, key);
    if (state.timesRead[key] > 2) return; // told at its second
    const std::string name = Quoted(description.empty() ? std::to_string(key) : description);
    AddUnread(state, "the module " + name + " given twice");
    if (AnalysisReads(key)) state.inputDiffers = true;
    Report(sink, "Warning reading data - the file gives the module " + name +
                     " more than once: the model holds the last of them, and a save over the "
                     "file writes it once.");
}

bool ReadBody(FileIO::CDataFile& file, XebData& model, ModuleReadState& state,
              const ModuleMessageSink& sink)
{
    const std::string titles = KeyInfo(MODULE_KEY_TITLES).m_sDescription;
    if (!file.IsJson())
    {
        CheckSkippedText(file, state, sink);
        ReportReadNotes(file, nullptr, titles, MODULE_KEY_TITLES, state, sink);
        CKeyParam header = KeyInfo(0);
        header.m_Version = CVersion(1, 1);
        header.m_nCount = 1;
        bool complete = true;
        while (complete && file.ReadHeader(header))
        {
            CheckSkippedText(file, state, sink);
            const int key = header.m_nKey;
            if (++state.timesRead[key] > 1)
                ModuleGivenAgain(model, key, header.m_sDescription, state, sink);
            // A module of input that fails stops the reading (state.stopped says where).
            complete = ReadDataModule(file, model, key, header.m_nCount, header.m_Version.Major(),
                                      state, sink) != 0;
        }
        if (complete && state.rebarRead && !state.generalRead)
        {
            // No general data: the rebar materials take the values of the model's code.
            state.notTaken = TakeCodeRebarGradeValues(model);
            ReportReadNotes(file, nullptr, KeyInfo(kKeyRebarMaterial).m_sDescription,
                            kKeyRebarMaterial, state, sink);
        }
        if (complete) CheckSkippedText(file, state, sink);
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
        ReportReadNotes(file, it != modules.MemberEnd() ? &it->value : nullptr, titles,
                        MODULE_KEY_TITLES, state, sink);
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

bool OlderFileMadeAgainFromLevels(const XebData& model, bool batchTest)
{
    if (MajorVersion(model.ProgTitles().ProgramVersion()) >= 20) return false;
    if (model.m_General.GetPileInput() != PileInput::ByLevel) return false;
    return !model.m_vPileLevels.empty() || (!model.m_vRestraints.empty() && !batchTest);
}

void CompleteSectionReinforcement(XebData& m, const ModuleMessageSink& sink)
{
    Util::CRebarHelper rebars;
    m.FillRebarGrades(rebars);
    const Design::CConcCode code = m.GetConcCode();
    for (std::size_t index = 0; index < m.m_vSections.size(); ++index)
    {
        RuzPileSect& section = m.m_vSections[index];
        if (section.MemberType() == MemberExplicit || section.NumComponents() == 0) continue;
        CSecComp& comp = section.Component(0);
        if (!comp.ConcreteExist()) continue;
        // Older files kept the bars of a circular section as bar groups only: each group
        // becomes a bar input of the outer layer, and the cover follows from its radius.
        if (section.m_vBarInputs.empty() && comp.Shape() == CSecGeom::ShapeCircSolid)
        {
            const double width = m.GetSectionWidth(section);
            std::vector<CBarGroup> groups = comp.GeneralRebar().Groups();
            const auto& more = comp.TemplateRebar().Groups();
            groups.insert(groups.end(), more.begin(), more.end());
            for (const CBarGroup& group : groups)
            {
                const CPoint2 centre = group.BundleCentre(0);
                const double r = std::hypot(centre.x, centre.y);
                const double e = BarEquiv(group.Bar(), group.NumInBundle());
                const double c = width * 0.5 - (e * 0.5 + r);
                const double rounded = c >= 0 ? std::floor(c / 0.005 + 0.5) * 0.005
                                              : std::ceil(c / 0.005 - 0.5) * 0.005;
                comp.SetCover(CCover(rounded));
                if (auto input = CBarInput::Parse(group.RebarDescription()))
                {
                    input->SetName("Outer");
                    section.m_vBarInputs.push_back(*input);
                }
                else
                    Report(sink, "Please re-define reinforcement - reinforcement for "
                                 "non-circular sections is not imported from Xeb 19.3 files");
            }
        }
        // Bars laid out by a column template are made again from the layout.
        const CBarLayout& layout = comp.BarLayout();
        const bool rectColumn = comp.Shape() == CSecGeom::ShapeRectSolid &&
                                (layout.Type() == CBarLayout::TypeColumn ||
                                 layout.Type() == CBarLayout::TypeColumnAlt) &&
                                layout.RectCol().NumBar() > 0;
        const bool circularOuter =
            comp.Shape() == CSecGeom::ShapeCircSolid && layout.CircCol().Outer().numBars > 0;
        if (!rectColumn && !circularOuter) continue;
        const Util::CRebarGrade* link = rebars.Find(comp.Link().Mat());
        Rebar::CXebReinfGen generator(code, 0);
        generator.SetDesignCode(code);
        generator.SetFy(link ? link->fy : 0.0);
        generator.SetRebarMaterials(m.m_vRebarMaterials);
        // The section's own bar inputs, so that its general groups are made again too
        // and not lost.
        generator.setBarInput(section.m_vBarInputs);
        generator.GenSec(section);
    }
    m.SectionsEdited();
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

std::string WithVersion(const char* pattern, const std::string& version)
{
    std::string s = pattern;
    if (auto p = s.find("%s"); p != std::string::npos) s.replace(p, 2, version);
    return s;
}

// The titles module, every module, the sections completed and the results decided, from a
// reader whose input is loaded: the whole-file read of the program.
void ReadAll(FileIO::CDataFile& file, XebData& model, XebFileResult& result, const ReadRules& rules,
             const ModuleMessageSink& sink)
{
    file.SetLegacyCodepage(0);
    if (file.IsJson() && !file.OpenModuleContainer())
    {
        result.error = "no module object (the file is no data file of this program)";
        sink("Error reading data - the file holds no model");
        return;
    }
    bool headerRead = false;
    try
    {
        headerRead = ReadVexalHeader(file, model);
    }
    catch (const std::exception& e)
    {
        result.error = e.what();
        result.headerFailed = true; // the titles are there, but cannot be read
    }
    if (!headerRead)
    {
        // A text file in which no module ends at all holds no model.
        bool skipped = false;
        try
        {
            skipped = file.IsJson() || file.ReadToEnd(2);
            file.ResetScope();
        }
        catch (const std::exception& e)
        {
            result.error += std::string(result.error.empty() ? "" : "; ") + e.what();
        }
        if (!skipped)
        {
            sink("Error reading data - the file holds no model");
            return;
        }
        sink(kSkippingTitles);
    }
    result.opened = true;
    result.versionCompare = model.ProgTitles().CompareVersion(rules.program);
    bool complete = false;
    try
    {
        complete = ReadDataFileBody(file, model, result.state, sink);
    }
    catch (const std::exception& e)
    {
        sink(std::string("Error reading data - ") + e.what());
        result.state.moduleFailed = true;
        complete = false;
    }
    // Without its titles the file does not say which program wrote its results.
    if (!headerRead && !result.headerFailed) result.state.inputDiffers = true;
    result.fate = DecideStoredResults(model, result.state, complete, result.headerFailed,
                                      result.versionCompare, rules, sink);
    result.ok = complete && !result.headerFailed;
    if (result.versionCompare > 0 && !rules.automation && rules.runMode != Xeb::RunBatchTest)
        sink(kOlderVersion);
    else if (result.versionCompare < 0 && !rules.automation)
    {
        // The desktop, which removes the results, asks whether to go on (its reader's caller
        // asks); unattended nobody is asked and the results stay as the file gives them: said
        // without the question.
        if (rules.runMode < Xeb::RunBatchTest)
            result.asksNewerVersion = true;
        else
            sink(WithVersion(kNewerVersionRead, model.ProgTitles().ProgramVersion()));
    }
    model.SectionsEdited();
    // A text file read in part stops before its sections are whole.
    const bool quiet = rules.automation || rules.runMode == Xeb::RunBatchTest;
    if (complete || file.IsJson()) CompleteSectionReinforcement(model, quiet ? nullptr : sink);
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

XebFileResult ReadXebDataFile(const std::filesystem::path& path, XebData& model,
                              const ReadRules& rules, const std::string& realPath)
{
    XebFileResult result;
    auto sink = [&result](const std::string& text) { result.messages.push_back(text); };
    FileIO::CDataFile file;
    SetUpReader(file, realPath.empty() ? path.string() : realPath);
    const bool loaded =
        IsJsonPath(path) ? file.ParseJson(path.string()) : file.OpenRead(path.string());
    if (!loaded)
    {
        result.error = file.LastError();
        sink("Error reading data - " + file.LastError());
        return result;
    }
    ReadAll(file, model, result, rules, sink);
    return result;
}

XebFileResult ReadXebData(std::string text, bool json, XebData& model, const ReadRules& rules)
{
    XebFileResult result;
    auto sink = [&result](const std::string& message) { result.messages.push_back(message); };
    FileIO::CDataFile file;
    SetUpReader(file, std::string());
    if (json)
    {
        if (!file.ParseJsonText(text))
        {
            result.error = file.LastError();
            sink("Error reading data - " + file.LastError());
            return result;
        }
    }
    else
        file.SetText(std::move(text));
    ReadAll(file, model, result, rules, sink);
    return result;
}

} // namespace Vexal::Data

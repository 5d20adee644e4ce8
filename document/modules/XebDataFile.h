// Writing and reading all data-file modules of a model, and the whole-file pair that the
// document calls: a model to and from a ".xbw" text file or a ".json" file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/modules/XebDataElement.h"
#include "model/XebData.h"

namespace Vexal::Data
{

// What reading the modules found out beside the model itself.
struct ModuleReadState
{
    bool historyRead = false;        // the file history module was read
    bool partialFactorsRead = false; // the partial-factor module was read successfully
    bool moduleFailed = false;       // some module of input was not read whole: the model was
                                     // read only in part
    bool resultsFailed = false;      // a module of results (increments, pushover points, sand
                                     // coefficients) was not whole: every result was dropped
    // Why the results were dropped, one reason a module ("Xeb Results: ...").
    std::vector<std::string> resultsProblems;
    // What the file holds that this program did not read and a save does not write back:
    // modules it does not know, members of records it does not know, fields after the end
    // of a text record ("Soil Data: the member Colour").
    std::vector<std::string> unread;
    // The modules of input not read whole, by their description (an unrecognised module by its
    // name), in the order they were met, and when a text file stopped, every module after it:
    // what the model lacks of the file when it was read only in part.
    std::vector<std::string> unreadModules;
    // The texts of `unread` and of `unreadModules`, so that each list takes a text once and
    // finds it in constant time; and the comparisons of texts those finds made: work that
    // grows with the file's size, not with its square.
    std::unordered_set<std::string> unreadTexts;
    std::unordered_set<std::string> unreadModuleTexts;
    std::size_t listWork = 0;
    // The open named a difference between the file and the model it gives (a value read by
    // the file format's rule, a count that disagrees, a record added or removed, content
    // not read or given twice): the stored results were made from another input.
    bool inputDiffers = false;
    // The file's results were whole but were set aside: the model was read only in part, or
    // differs from the input they were made from.
    bool resultsSetAside = false;
    // The values read by the file format's rule, each after its module ("Soil Data: Level:
    // missing; ..."), in the order they were named (XebData::m_vReadByRule).
    std::vector<std::string> readByRule;
    // Text: where reading stopped, its reason and the modules not read (ReadDataModule); told
    // with what became of the results in one message (ReadDataFileBody).
    std::string stopped;
};

// Tells what reading has noted since the last call in one warning under `where` ("Soil
// Data"): values missing or not of their field's kind, read by the file format's rule; and
// under a heading of their own, content this version does not read, which is also added to
// the state's unread list: in a JSON file the members of `read` that no read asked for and the
// records of a module of one record after its first; in a text file records with fields after
// those read and lines after the records a module's header counts. Anything told sets the
// state's inputDiffers. Nothing when there is nothing.
void ReportReadNotes(FileIO::CDataFile& file, const rapidjson::Value* read,
                     const std::string& where, ModuleReadState& state,
                     const ModuleMessageSink& sink);

// Writes every module after the titles module in the order of the helper list; 1 when all were
// written, 0 at the first module that failed ("Error writing data - <module>" was reported).
int WriteModules(FileIO::CDataFile& file, XebData& model, const ModuleMessageSink& sink);

// Reads one module with a fresh helper; 1 on success, 0 on failure (reported through the sink;
// in the text form, where a failure stops the reading, the state's `stopped` gives its reason,
// what the model holds of the module, and names every module not read, for ReadDataFileBody to
// tell). A results module that fails drops the results (ReadDataFileBody says so) and gives 1:
// reading goes on.
int ReadDataModule(FileIO::CDataFile& file, XebData& model, int key, int count, int version,
                   ModuleReadState& state, const ModuleMessageSink& sink);

// Reads every module after the titles module. Text: stops at the first module of input that
// fails and returns false (the modules read so far stay in the model; the message names every
// module not read). JSON: reads the modules in the order of the helper list, each looked up by
// its member name, goes on past a failed module and returns false when any failed. Either way
// false means the model was read only in part. A module of results that fails (or that the
// JSON schema's list does not count right) drops every result of the model, says why in one
// message, and the rest is read on: the model stays whole.
bool ReadDataFileBody(FileIO::CDataFile& file, XebData& model, ModuleReadState& state,
                      const ModuleMessageSink& sink);

// The result of a whole-file read or write.
struct XebFileResult
{
    bool ok = false;                   // written completely / read completely
    std::vector<std::string> messages; // the messages of the framing, in order
    ModuleReadState state;             // reading only
};

// A writer of the text form or of the JSON form, set up for a model file (mode 1,
// generation 3); `realPath` is the path the file stands for.
std::unique_ptr<FileIO::CDataFile> MakeDataFileWriter(bool json, const std::string& realPath);

// True when the path's extension chooses the JSON form ("json", any letter case).
bool IsJsonPath(const std::filesystem::path& path);

// Writes the titles module and every module of the model to `path`, in the form its extension
// chooses. On failure `ok` is false and the messages say why.
XebFileResult WriteXebDataFile(const std::filesystem::path& path, XebData& model);

// Reads a whole file into `model` (which should be freshly constructed). `ok` is true when the
// titles module and every module were read; a text file that stopped at a failed module leaves
// the modules read before it in the model and gives `ok` false.
XebFileResult ReadXebDataFile(const std::filesystem::path& path, XebData& model);

// The same two in memory: the whole file written to a stream, and read from its text.
XebFileResult WriteXebData(std::ostream& out, XebData& model, bool json);
XebFileResult ReadXebData(std::string text, bool json, XebData& model);

} // namespace Vexal::Data

// Writing and reading all data-file modules of a model, and the whole-file pair that the
// document calls: a model to and from a ".xbw" text file or a ".json" file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/RunMode.h"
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
    // Values of the file that the model does not take and no analysis takes either (a rebar
    // material named as a grade of the design code, whose values the sections take for it),
    // "where: what": told with the module's notes, they leave the results as they are.
    std::vector<std::string> notTaken;
    // Text: how often the file gave each module so far, by key (a module given again is named,
    // and the model holds the last), and whether the general data and the rebar materials
    // were among them (the materials named as grades of the design code take the values of
    // the code the general data names, whichever of the two modules the file gives first).
    std::map<int, int> timesRead;
    bool generalRead = false;
    bool rebarRead = false;
};

// What became of the results a file holds as it was read (DecideStoredResults).
enum class ResultsFate
{
    None,         // the file holds no results
    Kept,         // they stand beside the model they were made from
    Dropped,      // not whole, or not of this model: they are no results
    SetAside,     // whole, but the model was read in part or differs from their input
    OtherVersion, // deleted: the file was written by another version (the desktop's rule)
    MadeAgain,    // deleted: an older file's pile is made again from its levels
};

// How the program reading a file treats it: the program that reads (a file of another version
// of it), and how it runs (the desktop, the batch test, automation and every program without a
// window; automation: started as the automation server). The defaults read a file as it is, as
// automation does, and tell nothing that only the desktop tells.
struct ReadRules
{
    CProgTitles program;
    Xeb::RunMode runMode = Xeb::RunAutomation;
    bool automation = true;
};

// Whether an analysis reads what the module of this key holds (every module but the titles,
// the file history, the display units, the schema and the version): a difference between the
// file and the model in such a module sets the stored results aside.
bool AnalysisReads(int key);

// Tells what reading has noted since the last call in one warning under `where` ("Soil
// Data", the module of `key`; key 0: no module): values missing or not of their field's kind,
// read by the file format's rule, and values the model does not take (the state's notTaken);
// and under a heading of their own, content this version does not read, which is also added
// to the state's unread list: in a JSON file the members of `read` that no read asked for and
// the records of a module of one record after its first; in a text file records with fields
// after those read and lines after the records a module's header counts. What can change what
// an analysis makes sets the state's inputDiffers: a value read by the rule, a record after the
// first of a module of one record, a line after the records a header counts, each in a module
// an analysis reads (AnalysisReads). Members and fields this version does not read name
// nothing it reads, and values not taken are not taken by an analysis either: told, they keep
// the results. Nothing when there is nothing.
void ReportReadNotes(FileIO::CDataFile& file, const rapidjson::Value* read,
                     const std::string& where, int key, ModuleReadState& state,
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
// fails and returns false (the modules read so far stay in the model; the state's `stopped`
// names every module not read). JSON: reads the modules in the order of the helper list, each
// looked up by its member name, goes on past a failed module and returns false when any failed.
// Either way false means the model was read only in part. A module of results that fails (or
// that the JSON schema's list does not count right) is noted in the state (resultsFailed) and
// the rest is read on: the model stays whole. What becomes of the results is decided after
// (DecideStoredResults).
bool ReadDataFileBody(FileIO::CDataFile& file, XebData& model, ModuleReadState& state,
                      const ModuleMessageSink& sink);

// The one place that decides what becomes of the results a file holds, once its modules are
// read, and tells it in one message (with where a text file's reading stopped): results not
// whole, or not of this model (CheckStoredResults), are dropped; those of a model read only in
// part (titles that could not be read included), or that differs from the input they were made
// from in what an analysis reads (the state's inputDiffers: what the reading named), are set
// aside; those of a file of another version are deleted where the rules say so (the desktop),
// and those of an older file whose pile is made again from its levels go. Otherwise they are
// kept. The model holds only kept results afterwards.
ResultsFate DecideStoredResults(XebData& model, ModuleReadState& state, bool complete,
                                bool headerFailed, int versionCompare, const ReadRules& rules,
                                const ModuleMessageSink& sink);

// The result of a whole-file read or write.
struct XebFileResult
{
    bool ok = false;           // written completely / read completely (titles and every module)
    bool opened = false;       // reading: the file holds a model (read whole or in part)
    bool headerFailed = false; // reading: the titles module is there but could not be read
    // reading: the file's program version against the reader's (CProgTitles::CompareVersion:
    // below 0 the file is newer, above 0 older)
    int versionCompare = 0;
    // reading: the file is of a newer version and the program reading it (the desktop) asks
    // whether to go on before it shows the model (ReadRules)
    bool asksNewerVersion = false;
    ResultsFate fate = ResultsFate::None; // reading
    std::string error;                    // reading: why the file holds no model, for a log
    std::vector<std::string> messages;    // the messages of the framing, in order
    ModuleReadState state;                // reading only
};

// True for a file of a version before 20 whose pile is entered by level: its pile levels then
// held the width and stiffness, and its node list is made again after it opens (the document's
// upgrade), so its results go (in the batch test, only those of a pile with levels). The one
// rule of both.
bool OlderFileMadeAgainFromLevels(const XebData& model, bool batchTest);

// Completes the sections after reading: a circular concrete section of an older file kept its
// bars as groups only, which become bar inputs of its outer layer (with the cover they give);
// the bars of column templates are made again from their layout. Messages go to sink (none:
// not told).
void CompleteSectionReinforcement(XebData& model, const ModuleMessageSink& sink);

// A writer of the text form or of the JSON form, set up for a model file (mode 1,
// generation 3); `realPath` is the path the file stands for.
std::unique_ptr<FileIO::CDataFile> MakeDataFileWriter(bool json, const std::string& realPath);

// True when the path's extension chooses the JSON form ("json", any letter case).
bool IsJsonPath(const std::filesystem::path& path);

// Writes the titles module and every module of the model to `path`, in the form its extension
// chooses. On failure `ok` is false and the messages say why.
XebFileResult WriteXebDataFile(const std::filesystem::path& path, XebData& model);

// Reads a whole file into `model` (which should be freshly constructed), as the program opens
// every file: the titles (a titles module that cannot be read is skipped, and the model is then
// read in part), every module, the sections completed, and the fate of the stored results
// decided by the rules. `opened` is false when the file holds no model (not a data file of
// this program, no module at all); `ok` is true when the titles module and every module were
// read; a text file that stopped at a failed module leaves the modules read before it in the
// model and gives `ok` false. `realPath` is the path the file stands for (the file opened, of
// which `path` is a working copy); empty: `path`.
XebFileResult ReadXebDataFile(const std::filesystem::path& path, XebData& model,
                              const ReadRules& rules = {}, const std::string& realPath = {});

// The same two in memory: the whole file written to a stream, and read from its text.
XebFileResult WriteXebData(std::ostream& out, XebData& model, bool json);
XebFileResult ReadXebData(std::string text, bool json, XebData& model, const ReadRules& rules = {});

} // namespace Vexal::Data

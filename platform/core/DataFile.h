#pragma once
// The data-file reader and writer: the ".xbw" text form and the ".json" form.
// The syntax of both is described in docs/file-format.md.
//
// One CDataFile reads text (OpenRead / SetText) or JSON (ParseJson /
// ParseJsonText), or writes text (mode 1). CJSONDataFile writes JSON. Records
// and modules use the same calls for both forms and branch on IsJson() where
// the forms differ.
//
// Writing a record in both forms:
//
//   file.WriteHeader(header);            // module: key, description, count, version
//   file.WriteObjectStart(0);            // one record (an unnamed element in JSON)
//   file.WriteInt(m_nCount);             // Storage values carry their JSON name id
//   file.WriteDouble(m_dLevel);
//   file.WriteString(m_sName);
//   file.WriteBOOL(m_bFlag);             // YES / NO
//   file.WriteObjectEnd(0);
//   file.WriteEnd();                     // record end
//   file.WriteArrayEnd(0);               // closes the module's array ...
//   file.WriteEnd();                     // ... and the module
//   file.Close();                        // writes the file; false on failure
//
// Reading it back:
//
//   CKeyParam header;
//   while (file.ReadHeader(header)) {          // text: the next module
//       for (int i = 0; i < header.m_nCount; ++i) {
//           file.ReadInt(m_nCount); file.ReadDouble(m_dLevel); ...
//           file.ReadEnd();                    // past the record end
//       }
//   }
//
// Errors: malformed input throws DataFileError (with line and module where
// known); reads never abort. A JSON member that is missing, or of a kind that
// cannot give the value, leaves the destination unchanged and the read returns
// false. In the text form the name arguments are ignored: values follow one
// another in record order.
//
// Dimensions: every number passes unconverted (as held in memory, SI); the
// dimension in a storage name travels with the value but changes nothing.

#include "platform/core/DataFileError.h"
#include "platform/core/KeyParam.h"
#include "platform/core/RapidJson.h"
#include "platform/core/Storage.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vexal::FileIO
{

class CDataFile
{
public:
    enum FileMode
    {
        MODE_READ = 0,
        MODE_WRITE = 1,
    };

    // No file yet, file type 0.
    CDataFile();
    virtual ~CDataFile();
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // ---- set-up -------------------------------------------------------------

    // Reading: loads the whole text file. False (see LastError) when it cannot
    // be read. Sets mode 0.
    bool OpenRead(const std::string& sPath);
    // Reading from text already in memory (tests, clipboard). Sets mode 0.
    void SetText(std::string sText);
    // Reading JSON: parses the whole file (full precision). False (see
    // LastError) when it cannot be read or is not valid JSON; IsJson() is true
    // after success. The cursor is then at the root object.
    bool ParseJson(const std::string& sPath);
    bool ParseJsonText(std::string_view sText);
    // After ParseJson: enters the first element of the root array (name id
    // 1287), whose members are the modules, and makes it the base of the
    // cursor. False when there is no such array or element.
    bool OpenModuleContainer();

    // Writing: the file the output goes to, in pieces as it is made. It is
    // opened (created or truncated) at once; false (see LastError) when it
    // cannot be. Without a file or stream, the output stays in memory (Output()).
    bool OpenWrite(const std::string& sPath);
    // Writing to a stream: the output goes to out in pieces as it is made (the writer
    // holds at most about 64 KiB of it), and Close() passes on the rest. After a failed
    // write to out the rest is dropped and Close() is false. Output() then holds only
    // what was not yet passed on. With a file of OpenWrite the output goes to the file
    // the same way.
    void StreamTo(std::ostream& out);
    // Finishes the output and writes it to the file of OpenWrite (or the stream). False (see
    // LastError) when any write, flush or close fails (a full disk, an I/O
    // error) or the output is unbalanced (an object or module still open).
    // Reading: releases the input; always true.
    bool Close();
    // The output written so far (after Close(): all of it).
    const std::string& Output() const;
    // Text of the last failure of OpenRead, ParseJson, OpenWrite or Close.
    const std::string& LastError() const;
    // Reading JSON: the values read since the last call that were not of their field's kind
    // and so were read by the format's rule, not as written: a number field holding null, an
    // array, an object, a text that is no number, true or false, or an integer beyond 32
    // bits; a whole-number field holding a fraction; a flag, text or value group of another
    // kind; the same for the elements of arrays ("Factors[2]"). One line each ("Name: null
    // is no number; the field keeps its value"), at most 20 and a count of the rest.
    std::vector<std::string> TakeWrongKindNotes();
    // Notes a value that a record read by the format's rule (an unknown keyword, ...), as
    // above; `where` names it ("SoilType", "Factors[2]"). Also while reading text: a value
    // that the file gives and the model does not take is noted in either form.
    void NoteReadByRule(std::string_view where, std::string_view what);

    // Reading JSON: what a typed read or a Select* does when its member is missing, by the
    // rule of the innermost MemberScope in force (see MemberScope):
    //  - Optional (no scope): nothing is told; the destination keeps its value, the read
    //    gives false.
    //  - Expected: the same, and the member is named among the notes ("Width: missing; the
    //    field keeps its default 0"): the record form writes it, so a reader is told which
    //    values were not in the file.
    //  - Required: a DataFileError ("the member X is missing"): a record of results that
    //    lacks one was cut short.
    // The count of a list that disagrees with its array (CheckCount) follows the same rule.
    enum class MemberRule
    {
        Optional,
        Expected,
        Required,
    };
    void PushMemberRule(MemberRule rule);
    void PopMemberRule();
    MemberRule CurrentMemberRule() const;

    // Reading JSON: collects the members of `read` (a record, or a module's array of them)
    // and of the objects inside it that were read by name, whose name no read asked for:
    // members of a newer program or of another writer, which this program neither reads nor
    // writes back ("Extra", "LoadValues.Extra", "NodeResults.Extra": element numbers left
    // out, each once). Forgets what was asked so far; call it after each record.
    void CollectUnreadMembers(const rapidjson::Value& read);
    // The members collected since the last call.
    std::vector<std::string> TakeUnreadMembers();
    // Reading JSON: the comparisons of names and the members moved, since the parse, in
    // finding the names given twice (the parse) and the members not read
    // (CollectUnreadMembers): work that grows with the file's size, not with its square.
    std::size_t NameWork() const;

    // Reading text: the number of records since the last call whose record end came after
    // values that the record did not read (fields of a newer program, skipped by ReadEnd).
    std::size_t TakeRecordsWithTrailingFields();
    // Reading text: the descriptions of the module headers after the current position (the
    // modules that a read stopped here would not read), in file order; the position stays.
    std::vector<std::string> ModulesAhead() const;
    // Reading text: the lines that ReadHeader and ReadToEnd passed over since the last call
    // without reading them (records after those a module's count gives, lines between
    // modules, a header this format does not know), one entry a run of lines ("line 12:
    // module 206090 5 0 1 ...", "lines 12 to 15: ..."); blank lines are not told. ResetScope
    // forgets them (a module skipped as a whole after a failure).
    std::vector<std::string> TakeSkippedText();

    // Reading JSON: the names given twice in one object, found as the file was parsed, by
    // their path from the root ("XebDataFile[0].SoilData[0].Gamma"). Only the last of each
    // stays (the value common JSON readers take); the earlier ones are gone from the input.
    const std::vector<std::string>& RepeatedMembers() const;
    // Reading JSON: what the file holds beside the module object that OpenModuleContainer
    // enters: members of the root beside its array ("the member \"Extra\" beside
    // \"XebDataFile\""), and the elements of the array after the first ("XebDataFile[1]").
    // Values that hold nothing (null, {}, []) are not listed.
    std::vector<std::string> ContentOutsideModules() const;
    // Reading JSON: the number of elements that SetBaseArrayRJItem passed over since the last
    // call (the records of a module of one record after its first).
    std::size_t TakeRecordsAfterTheFirst();
    // Reading JSON: a member that a record reads but that is missing, told by the rule in
    // force as a typed read tells it; `kept` says what the field keeps ("the field keeps its
    // default 0 (LOAD_ONLY)"). A record that reads a member in its own way calls it.
    void MemberMissing(const StorageName& name, std::string_view kept);

    void SetMode(int nMode);
    int Mode() const;
    // The data-file generation (3 for every file this program writes) and
    // whether it is forced; kept and written into the text file's first line.
    void SetVersion(int nVersion, bool bForce);
    int Version() const;
    void SetType(int nType);
    int Type() const;
    void SetRealFilePath(const std::string& sPath);
    const std::string& RealFilePath() const;
    // Kept for the callers' order of set-up; texts are always UTF-8.
    void SetLegacyCodepage(int nCodepage);

    bool IsJson() const;
    // Always false: this program has no binary data files.
    bool IsBinary() const;
    // The underlying file: this object (the raw skip and the array functions
    // below take it).
    CDataFile& File() { return *this; }

    // ---- modules ---------------------------------------------------------------

    // Opens a module: the text header line, or in JSON the module's member
    // (its name from KeyInfo(key), else header.m_sName) holding an array.
    void WriteHeader(const Data::CKeyParam& header);
    // Text: finds the next module header from the current position (also when
    // the module before was not read, or read only partly) and fills key,
    // description, count and version (leading and name from KeyInfo). False at
    // the end of the file. JSON: always false (modules are members).
    bool ReadHeader(Data::CKeyParam& header);

    // Record end. Text: after a record, the record end mark; after the
    // module's WriteArrayEnd(0), the module end. JSON: nothing to write.
    void WriteEnd();
    // Text: skips to just past the next record end mark, never past a module
    // end or header; false when none comes first. JSON: true.
    bool ReadEnd();
    // Text: true when a text in quotes comes before the record end mark (fields that
    // newer writers append to a record); the position does not move. JSON: true (a
    // member is read by its name, and a missing one reads as nothing).
    bool TextBeforeRecordEnd();
    // Text: true when the next value is the text `word` (the position does not move).
    // JSON: false.
    bool NextTextIs(std::string_view word);

    // Scope 2: skips to just past the end of the current module; false when
    // the file ends or another module header comes first (the position then
    // stays before that header). Scope 1: skips to just past the current
    // record's end (as ReadEnd). JSON: true.
    bool ReadToEnd(int nScope);
    bool ReadToModuleEnd() { return ReadToEnd(2); }
    // Forgets the current module (after a raw skip), so that the next
    // ReadHeader starts cleanly. JSON: leaves every entered value down to the
    // base (the module container after OpenModuleContainer).
    void ResetScope();

    // The current module (key 0 when none): for error messages.
    int CurrentModuleKey() const;
    const std::string& CurrentModuleDescription() const;

    // ---- JSON containers --------------------------------------------------------
    // Writing (both forms; in the text form they only keep the nesting, which
    // decides what WriteEnd writes): inside an array the name is ignored and
    // an unnamed element is written; inside an object the name id gives the
    // member (an id without a name is an error there).
    void WriteObjectStart(const StorageName& name);
    void WriteObjectEnd(const StorageName& name);
    void WriteArrayStart(const StorageName& name);
    void WriteArrayEnd(const StorageName& name);

    // Reading (JSON; in the text form Select* return false and the others do
    // nothing). Select* enter a member of the current object (the name's
    // alternative id is tried when the first is absent); false, and nothing
    // entered, when it is absent or of another kind. Never call Finish* after a
    // failed Select*.
    bool SelectCurrentObject(const StorageName& name);
    bool SelectCurrentArray(const StorageName& name);
    // Whether the current object has the member (of any kind); never an error.
    bool HasMember(const StorageName& name) const;
    bool SelectCurrentObjectByName(std::string_view sMember);
    bool SelectCurrentArrayByName(std::string_view sMember);
    // Leave the innermost entered object / array; false (and nothing left)
    // when the innermost is of the other kind or nothing is entered beyond the
    // base.
    bool FinishCurrentObject();
    bool FinishCurrentArray();
    // The current value (a null value when none), for walking its members or
    // elements yourself.
    const rapidjson::Value& GetCurrentRJObject() const;
    // Enters a value (normally an element or member of the current one; it
    // must stay alive while entered). SetCurrentRJArray enters only an array
    // and is false otherwise; SetCurrentRJObject enters any value and is true
    // when it is an object (reads from a non-object find nothing).
    bool SetCurrentRJArray(const rapidjson::Value& value);
    bool SetCurrentRJObject(const rapidjson::Value& value);
    // Enters the first element of the current array (the single record of a
    // one-record module). Always enters something, so the caller's
    // FinishCurrentObject() stays balanced: an empty object when the
    // current value is no array or has no object as its first element (false
    // is returned then). Text form: does nothing, true.
    bool SetBaseArrayRJItem();

    // ---- typed values --------------------------------------------------------------
    // Writes: value, then the storage name (or just a name id) of the member.
    // JSON: a value must lie inside a record (an object or array started in a
    // module); a member written twice in one object, a member whose id has no
    // name and a value outside a module are DataFileErrors. Text: any value
    // may be written anywhere (a record on its own needs no module).
    void WriteInt(int nValue, const StorageName& name = {});
    void WriteInt(const StoredInt& value) { WriteInt(value.Value(), value.Name()); }
    void WriteDouble(double dValue, const StorageName& name = {});
    void WriteDouble(const StoredDouble& value) { WriteDouble(value.Value(), value.Name()); }
    template <int D, JsonNameID I> void WriteInt(const NamedValue<int, D, I>& value)
    {
        WriteInt(value.Value(), value.Name());
    }
    template <int D, JsonNameID I> void WriteDouble(const NamedValue<double, D, I>& value)
    {
        WriteDouble(value.Value(), value.Name());
    }
    void WriteFloat(float fValue, const StorageName& name = {});
    void WriteString(std::string_view sValue, const StorageName& name = {});
    void WriteString(const StoredString& value) { WriteString(value.Value(), value.Name()); }
    void WriteChar(char cValue, const StorageName& name = {});
    // A flag: text 1 / 0, JSON "YES" / "NO".
    void WriteBool(bool bValue, const StorageName& name = {});
    void WriteBool(const StoredBool& value) { WriteBool(value.Value(), value.Name()); }
    // A flag as a word: text YES / NO, JSON "YES" / "NO".
    void WriteBOOL(bool bValue, const StorageName& name = {});
    void WriteBOOL(const StoredBool& value) { WriteBOOL(value.Value(), value.Name()); }
    template <int D, JsonNameID I> void WriteBOOL(const NamedValue<bool, D, I>& value)
    {
        WriteBOOL(value.Value(), value.Name());
    }
    // Value groups: text ( x y ) / ( x y z ), JSON an array of the numbers.
    void WriteVdouble2(double x, double y, const StorageName& name = {});
    void WriteVdouble3(double x, double y, double z, const StorageName& name = {});
    void WriteVsingle2(float x, float y, const StorageName& name = {});
    // A group of n doubles: text ( v1 ... vn ), JSON an array.
    void WriteDoubleGroup(const double* pValues, std::size_t n, const StorageName& name = {});

    // Reads: true when a value was read. Text: the next value, which must be
    // of the kind asked for (else DataFileError). JSON: the member named by
    // the storage name, converted by the number rules (see ReadJsonNumber);
    // false and unchanged when it is missing or of another kind.
    bool ReadInt(int& nValue, const StorageName& name = {});
    bool ReadInt(StoredInt& value) { return ReadInt(value.Value(), value.Name()); }
    // bLegacy: set by records for their oldest module versions; numbers are
    // read the same way with and without it.
    bool ReadDouble(double& dValue, const StorageName& name = {}, bool bLegacy = false);
    bool ReadDouble(StoredDouble& value, bool bLegacy = false)
    {
        return ReadDouble(value.Value(), value.Name(), bLegacy);
    }
    template <int D, JsonNameID I> bool ReadInt(NamedValue<int, D, I>& value)
    {
        return ReadInt(value.Value(), value.Name());
    }
    template <int D, JsonNameID I>
    bool ReadDouble(NamedValue<double, D, I>& value, bool bLegacy = false)
    {
        return ReadDouble(value.Value(), value.Name(), bLegacy);
    }
    bool ReadFloat(float& fValue, const StorageName& name = {});
    // A single-precision number widened to double.
    bool ReadFloat(double& dValue, const StorageName& name = {});
    bool ReadString(std::string& sValue, const StorageName& name = {});
    bool ReadString(StoredString& value) { return ReadString(value.Value(), value.Name()); }
    bool ReadChar(char& cValue, const StorageName& name = {});
    // A flag given as a number (non-zero is true), YES/Y, NO/N (or true/false
    // in JSON). Anything else: DataFileError in text, unchanged in JSON.
    bool ReadBool(bool& bValue, const StorageName& name = {});
    bool ReadBool(StoredBool& value) { return ReadBool(value.Value(), value.Name()); }
    // A flag given as a word: one of the '|'-separated sTrue words gives true,
    // one of sFalse false (exact, case included), a number non-zero / zero,
    // any other word bDefault. JSON: a missing member leaves it unchanged.
    bool ReadBOOL(bool& bValue, const StorageName& name, bool bDefault = false,
                  std::string_view sTrue = "YES|Y", std::string_view sFalse = "NO|N");
    bool ReadBOOL(StoredBool& value, bool bDefault = false, std::string_view sTrue = "YES|Y",
                  std::string_view sFalse = "NO|N")
    {
        return ReadBOOL(value.Value(), value.Name(), bDefault, sTrue, sFalse);
    }
    template <int D, JsonNameID I>
    bool ReadBOOL(NamedValue<bool, D, I>& value, bool bDefault = false,
                  std::string_view sTrue = "YES|Y", std::string_view sFalse = "NO|N")
    {
        return ReadBOOL(value.Value(), value.Name(), bDefault, sTrue, sFalse);
    }
    bool ReadVdouble2(double& x, double& y, const StorageName& name = {});
    bool ReadVdouble3(double& x, double& y, double& z, const StorageName& name = {});
    // Two single-precision numbers widened to double.
    bool ReadVsingle2(double& x, double& y, const StorageName& name = {});
    // A group of exactly n doubles (text: DataFileError for another number;
    // JSON: at most n elements are taken, the others keep their values).
    bool ReadDoubleGroup(double* pValues, std::size_t n, const StorageName& name = {});

    // A record count: an int that must lie between 0 and what the rest of the
    // input can hold; DataFileError otherwise (negative, absurd). Use it for
    // every count that sizes a container or drives a loop.
    bool ReadCount(int& nCount, const StorageName& name = {});

    // ---- elements of JSON arrays that a record walks itself ----------------------------
    // The element `i` of the array `array` of the current object, by the format's rules
    // (ReadJsonNumber, ReadJsonString): a value of another kind is noted as
    // "<array>[i]" (TakeWrongKindNotes). False when it gave nothing (the value is kept).
    bool ReadElement(const rapidjson::Value& element, double& dValue, const StorageName& array,
                     std::size_t i);
    bool ReadElement(const rapidjson::Value& element, std::string& sValue, const StorageName& array,
                     std::size_t i);
    // A list's count and its array must agree. When they do not ("NumNodeResults 15 but
    // NodeResults holds 7"): a DataFileError under RequiredMembers, else a note (the array's
    // elements are the list). A count that could not be read (nCount < 0) agrees with any
    // array.
    void CheckCount(int nCount, const StorageName& countName, std::size_t nElements,
                    const StorageName& array);
    // The largest count the rest of the input could hold (one item per two
    // bytes of text; the whole JSON text).
    std::size_t MaxCount() const;

    // ---- for the implementation ---------------------------------------------------
    struct Impl;

protected:
    // CJSONDataFile makes itself a JSON writer.
    void MakeJsonWriter(bool bPretty);

private:
    std::unique_ptr<Impl> m_pImpl;
};

// The JSON writer. Used like a text writer of mode 1.
class CJSONDataFile : public CDataFile
{
public:
    // bPretty: indented output (the default) or one line.
    explicit CJSONDataFile(bool bPretty = true);
};

// ---- free functions -------------------------------------------------------------------

// Skips on the file past the reader's position (scope 2: past the module end;
// 1: past the record end) and resets the reader's scope, so that the next
// ReadHeader starts cleanly. False when the end was not found.
bool _ReadToEnd(CDataFile& file, int nScope);

// An array of n doubles: text a value group of n numbers, JSON not used (the
// records write their own arrays there). The reader takes back exactly what
// the writer wrote; a group of another size is a DataFileError.
void WriteDoubleArrayToFile(CDataFile& file, int n, const double* pValues);
bool ReadDoubleArrayFromFile(CDataFile& file, int n, double* pValues);
void WriteFloatArrayToFile(CDataFile& file, int n, const float* pValues);
bool ReadFloatArrayFromFile(CDataFile& file, int n, float* pValues);

// A number from a JSON value, as records that walk JSON arrays themselves
// need it:
//  1. an object stands for its member "Value";
//  2. a string gives a special number text ("NaN", "-Infinity", "<I>", ...),
//     or the number at its start as the C library would read it (0 when none);
//  3. a double its value, a 32-bit integer its value, true 1 and false 0;
//  4. anything else (null, an array, an object without "Value", an integer
//     that fits only an unsigned or 64-bit type) leaves dValue unchanged and
//     gives false.
bool ReadJsonNumber(const rapidjson::Value& value, double& dValue);
// A rule for missing members (CDataFile::MemberRule) in force while it lives. Records read
// their input fields under ExpectedMembers and their results under RequiredMembers.
class MemberScope
{
public:
    MemberScope(CDataFile& file, CDataFile::MemberRule rule) : m_file(file)
    {
        m_file.PushMemberRule(rule);
    }
    ~MemberScope() { m_file.PopMemberRule(); }
    MemberScope(const MemberScope&) = delete;
    MemberScope& operator=(const MemberScope&) = delete;

private:
    CDataFile& m_file;
};
class ExpectedMembers : public MemberScope
{
public:
    explicit ExpectedMembers(CDataFile& file) : MemberScope(file, CDataFile::MemberRule::Expected)
    {
    }
};
class RequiredMembers : public MemberScope
{
public:
    explicit RequiredMembers(CDataFile& file) : MemberScope(file, CDataFile::MemberRule::Required)
    {
    }
};
// An int from a JSON value: a 32-bit integer, a double with an integral value
// that fits, true/false, an object with "Value", a string holding exactly an
// integer. Anything else leaves nValue unchanged and gives false.
bool ReadJsonInt(const rapidjson::Value& value, int& nValue);
// A text from a JSON string (UTF-8); anything else leaves sValue unchanged.
bool ReadJsonString(const rapidjson::Value& value, std::string& sValue);
// A JSON value that holds nothing a reader could lose: null, {} or [].
bool HoldsNothing(const rapidjson::Value& v);

} // namespace Vexal::FileIO

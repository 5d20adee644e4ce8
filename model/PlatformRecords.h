#pragma once
// Small records of the data library that the model holds: the stratum
// identifier, the model's version, groundwater points, p-y curves, titles,
// program titles and the file history; and the model-data base that carries
// titles, units and history.

#include "platform/core/Entity.h"
#include "platform/core/Storage.h"
#include "platform/core/Unit.h"
#include "platform/core/Version.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// Registers the JSON member names of the ids that the model's own library
// records use. Called by every record that needs them; safe to call again.
void RegisterModelJsonNames();

// JSON name ids of the library records of this layer.
namespace ModelJsonId
{
inline constexpr JsonNameID CurvePoints = 30001;
inline constexpr JsonNameID CurveP = 30002;
inline constexpr JsonNameID CurveY = 30003;
inline constexpr JsonNameID CurveThird = 30004;
inline constexpr JsonNameID CurveFlag = 30005;
inline constexpr JsonNameID DataVersion = 30010;
inline constexpr JsonNameID FileVersion = 30011;
inline constexpr JsonNameID JobNumber = 30020;
inline constexpr JsonNameID JobTitle = 30021;
inline constexpr JsonNameID Initials = 30022;
inline constexpr JsonNameID SubTitle = 30023;
inline constexpr JsonNameID CalcHeading = 30024;
inline constexpr JsonNameID Notes = 30025;
inline constexpr JsonNameID FileName = 30026;
inline constexpr JsonNameID FilePath = 30027;
inline constexpr JsonNameID DateSaved = 30028;
inline constexpr JsonNameID ProgramName = 30030;
inline constexpr JsonNameID ProgramVersion = 30031;
inline constexpr JsonNameID Checker = 30032;
inline constexpr JsonNameID DateChecked = 30033;
inline constexpr JsonNameID HistoryRecords = 30040;
inline constexpr JsonNameID HistoryCode = 30041;
inline constexpr JsonNameID HistoryText = 30042;
inline constexpr JsonNameID HistoryDate = 30043;
inline constexpr JsonNameID HistorySession = 30044;
inline constexpr JsonNameID HistoryUser = 30045;
inline constexpr JsonNameID BarInputCount = 30050;
inline constexpr JsonNameID WaterRecord = 1753;
} // namespace ModelJsonId

// Identifier of a record: an integer, 0 when empty.
class RuzID
{
public:
    RuzID() = default;
    void Empty() { m_nID = 0; }
    bool IsEmpty() const { return m_nID == 0; }
    int GetID() const { return m_nID; }
    void SetRef(int id) { m_nID = id; }
    // Text form: one integer.
    void Read(FileIO::CDataFile& file);
    void Write(FileIO::CDataFile& file) const;
    bool operator==(const RuzID&) const = default;

private:
    int m_nID = 0;
};

// Data version and file version of a model.
class RuzVersion
{
public:
    RuzVersion() = default;
    RuzVersion(int dataVersion, int fileVersion)
        : m_nDataVersion(dataVersion), m_nFileVersion(fileVersion)
    {
    }
    int DataVersion() const { return m_nDataVersion; }
    int FileVersion() const { return m_nFileVersion; }
    // (data version, file version).
    Vexal::CVersion Version() const { return Vexal::CVersion(m_nDataVersion, m_nFileVersion); }
    // Text form: data version and file version; n (the header's count) is
    // accepted for the caller's convenience.
    void Read(FileIO::CDataFile& file, int n);
    void Write(FileIO::CDataFile& file) const;
    bool operator==(const RuzVersion&) const = default;

private:
    int m_nDataVersion = 0;
    int m_nFileVersion = 0;
};

// One groundwater point: level, pore pressure at that level and the unit
// weight of water.
class CRuzWater : public Vexal::BaseEntity
{
public:
    CRuzWater() : BaseEntity(0) {}
    CRuzWater(double level, double pressure, double unitWeight)
        : BaseEntity(0), m_dLevel(level), m_dPressure(pressure), m_dUnitWeight(unitWeight)
    {
    }
    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<CRuzWater>(*this);
    }

    double GetLevel() const { return m_dLevel; }
    double GetPressure() const { return m_dPressure; }
    double GetUnitWeight() const { return m_dUnitWeight; }
    void SetLevel(double v) { m_dLevel = v; }
    void SetPressure(double v) { m_dPressure = v; }
    void SetUnitWeight(double v) { m_dUnitWeight = v; }

    // JSON: Write makes one array element holding the member object 1753
    // with level, pressure and unit weight; Read reads those members from the
    // current object (the module selects the object 1753 first). Text: the
    // three numbers.
    void Read(FileIO::CDataFile& file, int version);
    void Write(FileIO::CDataFile& file) const;

    bool operator==(const CRuzWater& o) const;

private:
    double m_dLevel = 0.0;
    double m_dPressure = 0.0;
    double m_dUnitWeight = 9810.0;
};

// One point of a p-y curve: soil resistance p, displacement y, a third value
// and a flag. An empty point holds NaN values and flag 0.
struct RuzCurvePoint
{
    double p = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    double z = std::numeric_limits<double>::quiet_NaN();
    int flag = 0;

    RuzCurvePoint() = default;
    RuzCurvePoint(double pp, double yy, double zz = 0.0, int f = 0) : p(pp), y(yy), z(zz), flag(f)
    {
    }
    bool operator==(const RuzCurvePoint& o) const;
};

// A p-y curve: an ordered list of points (six in the tables and the engine).
class RuzCurve : public Vexal::BaseEntity
{
public:
    static constexpr int kPoints = 6;

    RuzCurve() : BaseEntity(0), m_vPoints(kPoints) {}
    explicit RuzCurve(int points) : BaseEntity(0), m_vPoints(points < 0 ? 0 : points) {}
    std::unique_ptr<BaseEntity> Clone() const override { return std::make_unique<RuzCurve>(*this); }

    int NumPoints() const { return static_cast<int>(m_vPoints.size()); }
    void SetNumPoints(int n) { m_vPoints.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    const RuzCurvePoint& Point(int i) const { return m_vPoints.at(static_cast<size_t>(i)); }
    RuzCurvePoint& Point(int i) { return m_vPoints.at(static_cast<size_t>(i)); }
    const std::vector<RuzCurvePoint>& Points() const { return m_vPoints; }
    std::vector<RuzCurvePoint>& Points() { return m_vPoints; }

    // Text: the number of points, then each point as (p y z) and its flag.
    // JSON: Write makes one array element holding an array of point objects;
    // Read reads that array from the current object (the element). The
    // version is not used.
    void Read(FileIO::CDataFile& file, int version);
    void Write(FileIO::CDataFile& file, int version = -1) const;

    bool operator==(const RuzCurve& o) const { return m_vPoints == o.m_vPoints; }

    std::vector<RuzCurvePoint> m_vPoints;
};

// The titles of a model.
class CTitles
{
public:
    const std::string& JobNumber() const { return m_sJobNumber; }
    const std::string& JobTitle() const { return m_sJobTitle; }
    const std::string& Initials() const { return m_sInitials; }
    const std::string& SubTitle() const { return m_sSubTitle; }
    const std::string& CalcHeading() const { return m_sCalcHeading; }
    const std::string& Notes() const { return m_sNotes; }
    const std::string& FileName() const { return m_sFileName; }
    const std::string& FilePath() const { return m_sFilePath; }
    const std::string& DateSaved() const { return m_sDateSaved; }
    const std::string& Checker() const { return m_sChecker; }
    const std::string& DateChecked() const { return m_sDateChecked; }
    void SetJobNumber(const std::string& s) { m_sJobNumber = s; }
    void SetJobTitle(const std::string& s) { m_sJobTitle = s; }
    void SetInitials(const std::string& s) { m_sInitials = s; }
    void SetSubTitle(const std::string& s) { m_sSubTitle = s; }
    void SetCalcHeading(const std::string& s) { m_sCalcHeading = s; }
    void SetNotes(const std::string& s) { m_sNotes = s; }
    void SetFileName(const std::string& s) { m_sFileName = s; }
    void SetFilePath(const std::string& s) { m_sFilePath = s; }
    void SetDateSaved(const std::string& s) { m_sDateSaved = s; }
    void SetChecker(const std::string& s) { m_sChecker = s; }
    void SetDateChecked(const std::string& s) { m_sDateChecked = s; }

    // JSON: members of the current object; text: the texts in order.
    void Read(FileIO::CDataFile& file);
    void Write(FileIO::CDataFile& file) const;
    // The checker and the date checked, which files of older versions lack: written
    // (when either is set) after everything else of the titles record, where a reader
    // that does not know them skips them. Read when the record holds them.
    bool HasCheck() const { return !m_sChecker.empty() || !m_sDateChecked.empty(); }
    void WriteCheck(FileIO::CDataFile& file) const;
    void ReadCheck(FileIO::CDataFile& file);
    bool operator==(const CTitles&) const = default;

private:
    // Calls fn(text, JSON name id) for every title in file order.
    template <class Self, class Fn> static void ForEachTitle(Self& titles, Fn fn);

    std::string m_sJobNumber, m_sJobTitle, m_sInitials, m_sSubTitle, m_sCalcHeading, m_sNotes;
    std::string m_sFileName, m_sFilePath, m_sDateSaved;
    std::string m_sChecker, m_sDateChecked;
};

// Name and version of the program that wrote a model.
class CProgTitles
{
public:
    CProgTitles();
    CProgTitles(std::string name, std::string version)
        : m_sProgramName(std::move(name)), m_sProgramVersion(std::move(version))
    {
    }
    const std::string& ProgramName() const { return m_sProgramName; }
    // The program version text ("20.0.0"); the arguments are kept for the
    // callers' convenience and change nothing.
    std::string ProgramVersion(bool = false, bool = false, bool = false,
                               const std::string& = {}) const
    {
        return m_sProgramVersion;
    }
    void SetProgramName(const std::string& s) { m_sProgramName = s; }
    void SetProgramVersion(const std::string& s) { m_sProgramVersion = s; }
    // Compares this (a file's) version with another (the running program's)
    // part by part: negative when this one is newer, positive when older, 0
    // when the same.
    int CompareVersion(const CProgTitles& running) const;

    void Read(FileIO::CDataFile& file);
    void Write(FileIO::CDataFile& file) const;
    bool operator==(const CProgTitles&) const = default;

private:
    std::string m_sProgramName;
    std::string m_sProgramVersion;
};

// One entry of the file history.
struct CHistoryRecord
{
    int m_nSession = 0;
    int m_nCode = 0;
    std::string m_sText;
    std::string m_sDate;
    std::string m_sUser;
    bool operator==(const CHistoryRecord&) const = default;
};

// The file history: one record per session (new, open, save).
class CHistory
{
public:
    // Starts a new session; the next UpdateSession makes its record.
    void OpenSession();
    // Makes (or replaces) the record of the open session with the code and the
    // text, dated now, and returns it.
    CHistoryRecord UpdateSession(int code, const std::string& text);
    int NumRecord() const { return static_cast<int>(m_vRecords.size()); }
    const CHistoryRecord& Record(int i) const { return m_vRecords.at(static_cast<size_t>(i)); }
    void SetRecord(int i, const CHistoryRecord& r);
    const std::vector<CHistoryRecord>& Records() const { return m_vRecords; }
    void Clear()
    {
        m_vRecords.clear();
        m_nSession = 0;
        m_bSessionOpen = false;
    }
    bool operator==(const CHistory& o) const { return m_vRecords == o.m_vRecords; }

    std::vector<CHistoryRecord> m_vRecords;

private:
    int m_nSession = 0;
    bool m_bSessionOpen = false;
    int m_nOpenIndex = -1;
};

// The whole history as one module body. Text: the records one after another,
// each followed by a record end; JSON: one element per record. False when the
// file fails.
bool WriteHistory(FileIO::CDataFile& file, const CHistory& history);
// Reads count records (text; JSON: the elements of the current array) and
// appends them. False on malformed input.
bool ReadHistory(FileIO::CDataFile& file, CHistory& history, int count);

} // namespace Vexal::Data

namespace Vexal
{

// The base of a model: titles, program titles, unit set and file history.
class CModelData
{
public:
    CModelData() = default;
    virtual ~CModelData() = default;
    CModelData& operator=(const CModelData&) = delete;

    // The number of records of an input item; 0 here.
    virtual int GetRecordCount(int /*item*/) const { return 0; }

    Data::CTitles& Titles() { return m_Titles; }
    const Data::CTitles& Titles() const { return m_Titles; }
    Data::CProgTitles& ProgTitles() { return m_ProgTitles; }
    const Data::CProgTitles& ProgTitles() const { return m_ProgTitles; }
    Data::CUnit& Units() { return m_Units; }
    const Data::CUnit& Units() const { return m_Units; }
    Data::CHistory& History() { return m_History; }
    const Data::CHistory& History() const { return m_History; }

protected:
    // For a model root's own explicit copy (XebData::Copy) alone.
    CModelData(const CModelData&) = default;

public:
    Data::CTitles m_Titles;
    Data::CProgTitles m_ProgTitles;
    Data::CUnit m_Units;
    Data::CHistory m_History;
};

} // namespace Vexal

/*
 * Handles the model's small shared records: version numbers, water, p-y curves, report titles,
 * program titles and the file history. It also registers the JSON names those records use. Most
 * readers and writers call RegisterModelJsonNames first, so the ModelJsonId ids resolve to names
 * before a member is written or looked up. Each Write has a matching Read that keeps the same
 * member order, which the positional non-JSON form depends on. CHistory keeps one open record per
 * session that UpdateSession overwrites in place, and WriteHistory and ReadHistory move the whole
 * list under a module header.
 */
#include "model/PlatformRecords.h"

#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"
#include "platform/core/JsonNames.h"
#include "platform/core/KeyParam.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>

namespace Vexal::Data
{

using detail::Same;

namespace
{

constexpr JsonNameID kIdLevel = 433;
constexpr JsonNameID kIdPressure = 550;
constexpr JsonNameID kIdUnitWeight = 545;
constexpr int kHistoryModuleKey = 10;
} // namespace

void RegisterModelJsonNames()
{
    // A function-local static is initialised once, and thread-safely, so the table is filled on
    // the first call only; later calls just test the static. The cast to void marks the flag as
    // deliberately unused.
    static const bool done = []
    {
        using namespace ModelJsonId;
        const std::pair<JsonNameID, const char*> names[] = {
            {CurvePoints, "CurvePoints"},
            {CurveP, "CurveP"},
            {CurveY, "CurveY"},
            {CurveThird, "CurveZ"},
            {CurveFlag, "CurveFlag"},
            {DataVersion, "DataVersion"},
            {FileVersion, "FileVersion"},
            {JobNumber, "JobNumber"},
            {JobTitle, "JobTitle"},
            {Initials, "Initials"},
            {SubTitle, "SubTitle"},
            {CalcHeading, "CalcHeading"},
            {Notes, "Notes"},
            {FileName, "FileName"},
            {FilePath, "FilePath"},
            {DateSaved, "DateSaved"},
            {ProgramName, "ProgramName"},
            {ProgramVersion, "ProgramVersion"},
            {Checker, "Checker"},
            {DateChecked, "DateChecked"},
            {HistoryRecords, "HistoryRecords"},
            {HistoryCode, "HistoryCode"},
            {HistoryText, "HistoryText"},
            {HistoryDate, "HistoryDate"},
            {HistorySession, "HistorySession"},
            {HistoryUser, "HistoryUser"},
            {BarInputCount, "BarInputCount"},
        };
        for (const auto& [id, name] : names)
            RegisterJsonName(id, name);
        return true;
    }();
    (void)done;
}

// ---- RuzID ------------------------------------------------------------------------

void RuzID::Read(FileIO::CDataFile& file)
{
    file.ReadInt(m_nID);
}
void RuzID::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(m_nID);
}

// ---- RuzVersion -------------------------------------------------------------------

void RuzVersion::Read(FileIO::CDataFile& file, int /*n*/)
{
    RegisterModelJsonNames();
    // The data version comes before the file version, in both directions.
    file.ReadInt(m_nDataVersion, StorageName(ModelJsonId::DataVersion));
    file.ReadInt(m_nFileVersion, StorageName(ModelJsonId::FileVersion));
}

void RuzVersion::Write(FileIO::CDataFile& file) const
{
    RegisterModelJsonNames();
    file.WriteInt(m_nDataVersion, StorageName(ModelJsonId::DataVersion));
    file.WriteInt(m_nFileVersion, StorageName(ModelJsonId::FileVersion));
}

// ---- CRuzWater --------------------------------------------------------------------

bool CRuzWater::operator==(const CRuzWater& o) const
{
    return Same(m_dLevel, o.m_dLevel) && Same(m_dPressure, o.m_dPressure) &&
           Same(m_dUnitWeight, o.m_dUnitWeight);
}

void CRuzWater::Write(FileIO::CDataFile& file) const
{
    if (file.IsJson())
    {
        // JSON wraps the record in two objects: an anonymous one and the WaterRecord one. Read
        // opens neither; it reads the three members from whatever object is current.
        file.WriteObjectStart(StorageName());
        file.WriteObjectStart(StorageName(ModelJsonId::WaterRecord));
    }
    file.WriteDouble(m_dLevel, StorageName(DIM_LENGTH, kIdLevel));
    file.WriteDouble(m_dPressure, StorageName(DIM_PRESSURE, kIdPressure));
    file.WriteDouble(m_dUnitWeight, StorageName(DIM_UNIT_WEIGHT, kIdUnitWeight));
    if (file.IsJson())
    {
        file.WriteObjectEnd(StorageName(ModelJsonId::WaterRecord));
        file.WriteObjectEnd(StorageName());
    }
}

void CRuzWater::Read(FileIO::CDataFile& file, int /*version*/)
{
    FileIO::ExpectedMembers expected(file);
    file.ReadDouble(m_dLevel, StorageName(DIM_LENGTH, kIdLevel));
    file.ReadDouble(m_dPressure, StorageName(DIM_PRESSURE, kIdPressure));
    file.ReadDouble(m_dUnitWeight, StorageName(DIM_UNIT_WEIGHT, kIdUnitWeight));
}

// ---- RuzCurve ---------------------------------------------------------------------

bool RuzCurvePoint::operator==(const RuzCurvePoint& o) const
{
    // The flag must match exactly, while the three doubles use Same.
    return Same(p, o.p) && Same(y, o.y) && Same(z, o.z) && flag == o.flag;
}

void RuzCurve::Write(FileIO::CDataFile& file, int /*version*/) const
{
    RegisterModelJsonNames();
    using namespace ModelJsonId;
    if (file.IsJson())
    {
        // JSON writes an anonymous object holding an array of point objects with no separate
        // count. The non-JSON form writes the count first.
        file.WriteObjectStart(StorageName());
        file.WriteArrayStart(StorageName(CurvePoints));
        for (const RuzCurvePoint& pt : m_vPoints)
        {
            file.WriteObjectStart(StorageName());
            file.WriteDouble(pt.p, StorageName(CurveP));
            file.WriteDouble(pt.y, StorageName(CurveY));
            file.WriteDouble(pt.z, StorageName(CurveThird));
            file.WriteInt(pt.flag, StorageName(CurveFlag));
            file.WriteObjectEnd(StorageName());
        }
        file.WriteArrayEnd(StorageName(CurvePoints));
        file.WriteObjectEnd(StorageName());
        return;
    }
    file.WriteInt(static_cast<int>(m_vPoints.size()));
    for (const RuzCurvePoint& pt : m_vPoints)
    {
        file.WriteVdouble3(pt.p, pt.y, pt.z);
        file.WriteInt(pt.flag);
    }
}

void RuzCurve::Read(FileIO::CDataFile& file, int /*version*/)
{
    RegisterModelJsonNames();
    using namespace ModelJsonId;
    std::vector<RuzCurvePoint> points;
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        // The points replace m_vPoints only when ForEachArrayElement returns true; otherwise the
        // previous curve stays.
        const bool any =
            detail::ForEachArrayElement(file, StorageName(CurvePoints), true,
                                        [&](std::size_t, const rapidjson::Value&)
                                        {
                                            FileIO::ExpectedMembers expected(file);
                                            RuzCurvePoint pt;
                                            file.ReadDouble(pt.p, StorageName(CurveP));
                                            file.ReadDouble(pt.y, StorageName(CurveY));
                                            file.ReadDouble(pt.z, StorageName(CurveThird));
                                            file.ReadInt(pt.flag, StorageName(CurveFlag));
                                            points.push_back(pt);
                                        });
        if (any) m_vPoints = std::move(points);
        return;
    }
    // A count followed by n entries of three doubles and a flag. The list is replaced even when n
    // is 0, which leaves an empty curve.
    int n = 0;
    file.ReadCount(n);
    for (int i = 0; i < n; ++i)
    {
        RuzCurvePoint pt;
        file.ReadVdouble3(pt.p, pt.y, pt.z);
        file.ReadInt(pt.flag);
        points.push_back(pt);
    }
    m_vPoints = std::move(points);
}

// ---- CTitles / CProgTitles -------------------------------------------------------------

template <class Self, class Fn> void CTitles::ForEachTitle(Self& t, Fn fn)
{
    namespace Id = ModelJsonId;
    // Taking Self as a template parameter lets the const Write and the non-const Read share this
    // one list. Adding or moving a title here changes both, and they stay in step.
    fn(t.m_sJobNumber, Id::JobNumber);
    fn(t.m_sJobTitle, Id::JobTitle);
    fn(t.m_sInitials, Id::Initials);
    fn(t.m_sSubTitle, Id::SubTitle);
    fn(t.m_sCalcHeading, Id::CalcHeading);
    fn(t.m_sNotes, Id::Notes);
    fn(t.m_sFileName, Id::FileName);
    fn(t.m_sFilePath, Id::FilePath);
    fn(t.m_sDateSaved, Id::DateSaved);
}

void CTitles::Write(FileIO::CDataFile& file) const
{
    RegisterModelJsonNames();
    ForEachTitle(*this, [&](const std::string& text, JsonNameID id)
                 { file.WriteString(text, StorageName(id)); });
}

void CTitles::Read(FileIO::CDataFile& file)
{
    RegisterModelJsonNames();
    ForEachTitle(*this,
                 [&](std::string& text, JsonNameID id) { file.ReadString(text, StorageName(id)); });
}

void CTitles::WriteCheck(FileIO::CDataFile& file) const
{
    RegisterModelJsonNames();
    // The checker and the check date are kept out of ForEachTitle and travel only through
    // WriteCheck and ReadCheck.
    file.WriteString(m_sChecker, StorageName(ModelJsonId::Checker));
    file.WriteString(m_sDateChecked, StorageName(ModelJsonId::DateChecked));
}

void CTitles::ReadCheck(FileIO::CDataFile& file)
{
    RegisterModelJsonNames();
    file.ReadString(m_sChecker, StorageName(ModelJsonId::Checker));
    file.ReadString(m_sDateChecked, StorageName(ModelJsonId::DateChecked));
}

CProgTitles::CProgTitles() : m_sProgramName("Xeb"), m_sProgramVersion("20.0.0") {}

int CProgTitles::CompareVersion(const CProgTitles& running) const
{
    // Splits the leading dotted number into parts. Digits accumulate, a dot closes a part, and any
    // other character stops the scan. "20.1.3" gives {20,1,3}, "20.1-beta" gives {20,1}, "20."
    // gives {20,0} and "abc" gives {}.
    auto parts = [](const std::string& s)
    {
        std::vector<long> out;
        long cur = 0;
        bool any = false;
        for (char c : s)
        {
            if (c >= '0' && c <= '9')
            {
                cur = cur * 10 + (c - '0');
                any = true;
                // Each part is capped at 1000000000, so longer digit runs all compare as that
                // value.
                if (cur > 1000000000L) cur = 1000000000L;
            }
            else if (c == '.')
            {
                out.push_back(cur);
                cur = 0;
                any = false;
            }
            else
            {
                break;
            }
        }
        if (any || !out.empty()) out.push_back(cur);
        return out;
    };
    const std::vector<long> mine = parts(m_sProgramVersion);
    const std::vector<long> theirs = parts(running.m_sProgramVersion);
    // The shorter list is padded with zeros, so "20.1" equals "20.1.0". Parts are compared
    // numerically: this record "20.2" against running "20.10" compares 2 with 10 and returns 1.
    const size_t n = std::max(mine.size(), theirs.size());
    for (size_t i = 0; i < n; ++i)
    {
        const long a = i < mine.size() ? mine[i] : 0;
        const long b = i < theirs.size() ? theirs[i] : 0;
        if (a > b) return -1; // this file is newer than the running program
        if (a < b) return 1;
    }
    return 0;
}

void CProgTitles::Write(FileIO::CDataFile& file) const
{
    RegisterModelJsonNames();
    file.WriteString(m_sProgramName, StorageName(ModelJsonId::ProgramName));
    file.WriteString(m_sProgramVersion, StorageName(ModelJsonId::ProgramVersion));
}

void CProgTitles::Read(FileIO::CDataFile& file)
{
    RegisterModelJsonNames();
    file.ReadString(m_sProgramName, StorageName(ModelJsonId::ProgramName));
    file.ReadString(m_sProgramVersion, StorageName(ModelJsonId::ProgramVersion));
}

// ---- CHistory ----------------------------------------------------------------------

void CHistory::OpenSession()
{
    // Raising the session number and forgetting the open index makes the next UpdateSession append
    // a fresh record instead of overwriting the last session's.
    ++m_nSession;
    m_bSessionOpen = true;
    m_nOpenIndex = -1;
}

CHistoryRecord CHistory::UpdateSession(int code, const std::string& text)
{
    // The first update after construction opens a session by itself.
    if (!m_bSessionOpen) OpenSession();
    CHistoryRecord r;
    r.m_nSession = m_nSession;
    r.m_nCode = code;
    r.m_sText = text;
    // The date is UTC in the form year-month-day hours:minutes, which fits easily in 64 bytes. If
    // gmtime_r or strftime fails, m_sDate keeps its default. m_sUser is never set here.
    char buf[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    if (gmtime_r(&now, &tmNow) && std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tmNow) > 0)
        r.m_sDate = buf;
    // Within one session, every update replaces the same record, so a session leaves one entry
    // with the latest code and text. If the index no longer names a record, the record is appended
    // and the index moves to it.
    if (m_nOpenIndex >= 0 && m_nOpenIndex < NumRecord())
        m_vRecords[static_cast<size_t>(m_nOpenIndex)] = r;
    else
    {
        m_vRecords.push_back(r);
        m_nOpenIndex = NumRecord() - 1;
    }
    return r;
}

void CHistory::SetRecord(int i, const CHistoryRecord& r)
{
    // Negative indices are ignored. An index past the end grows the list with default records:
    // SetRecord(5, r) on 2 records leaves 6, with records 2 to 4 default.
    if (i < 0) return;
    if (i >= NumRecord()) m_vRecords.resize(static_cast<size_t>(i) + 1);
    m_vRecords[static_cast<size_t>(i)] = r;
}

namespace
{
void WriteHistoryRecord(FileIO::CDataFile& file, const CHistoryRecord& r)
{
    using namespace ModelJsonId;
    // The member order matches ReadHistoryRecord, which the non-JSON form depends on.
    file.WriteInt(r.m_nSession, StorageName(HistorySession));
    file.WriteInt(r.m_nCode, StorageName(HistoryCode));
    file.WriteString(r.m_sText, StorageName(HistoryText));
    file.WriteString(r.m_sDate, StorageName(HistoryDate));
    file.WriteString(r.m_sUser, StorageName(HistoryUser));
}

void ReadHistoryRecord(FileIO::CDataFile& file, CHistoryRecord& r)
{
    using namespace ModelJsonId;
    FileIO::ExpectedMembers expected(file);
    file.ReadInt(r.m_nSession, StorageName(HistorySession));
    file.ReadInt(r.m_nCode, StorageName(HistoryCode));
    file.ReadString(r.m_sText, StorageName(HistoryText));
    file.ReadString(r.m_sDate, StorageName(HistoryDate));
    file.ReadString(r.m_sUser, StorageName(HistoryUser));
}
} // namespace

bool WriteHistory(FileIO::CDataFile& file, const CHistory& history)
{
    RegisterModelJsonNames();
    try
    {
        CKeyParam header = KeyInfo(kHistoryModuleKey);
        // The key and a fallback description are forced, whatever KeyInfo returns. The count in
        // the header is what ReadHistory later receives for the non-JSON form.
        header.m_nKey = kHistoryModuleKey;
        if (header.m_sDescription.empty()) header.m_sDescription = "File history";
        header.m_nCount = history.NumRecord();
        file.WriteHeader(header);
        for (const CHistoryRecord& r : history.Records())
        {
            file.WriteObjectStart(StorageName());
            WriteHistoryRecord(file, r);
            file.WriteObjectEnd(StorageName());
            // Each record is followed by an end marker, which the non-JSON reader checks with
            // ReadEnd.
            file.WriteEnd();
        }
        file.WriteArrayEnd(StorageName());
        file.WriteEnd();
        return true;
    }
    catch (const std::exception&)
    {
        // Any std::exception becomes false. Records written before the exception stay in the file.
        return false;
    }
}

bool ReadHistory(FileIO::CDataFile& file, CHistory& history, int count)
{
    RegisterModelJsonNames();
    try
    {
        std::vector<CHistoryRecord> records;
        if (file.IsJson())
        {
            const rapidjson::Value& cur = file.GetCurrentRJObject();
            // The current object must be the history array; anything else returns false with the
            // history unchanged.
            if (!cur.IsArray()) return false;
            for (rapidjson::SizeType i = 0; i < cur.Size(); ++i)
            {
                const rapidjson::Value& el = cur[i];
                // Elements that are not objects are noted and skipped: a JSON history of {…}, 3,
                // {…} yields two records and one note naming index 1.
                if (!el.IsObject())
                {
                    file.NoteReadByRule(KeyInfo(kHistoryModuleKey).m_sName + "[" +
                                            std::to_string(i) + "]",
                                        "no record; it is not read");
                    continue;
                }
                // Each element becomes the current object while its members are read, and
                // FinishCurrentObject closes it afterwards.
                file.SetCurrentRJObject(el);
                CHistoryRecord r;
                ReadHistoryRecord(file, r);
                records.push_back(r);
                file.FinishCurrentObject();
            }
        }
        else
        {
            // The non-JSON form relies on the count from the header; a negative count, or a record
            // not followed by its end marker, fails the whole read.
            if (count < 0) return false;
            for (int i = 0; i < count; ++i)
            {
                CHistoryRecord r;
                ReadHistoryRecord(file, r);
                if (!file.ReadEnd()) return false;
                records.push_back(r);
            }
        }
        // Records are appended only after all of them have been read, so a read that returns false
        // adds nothing. Records already in the history are kept, and the ones read go after them.
        for (const CHistoryRecord& r : records)
            history.m_vRecords.push_back(r);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace Vexal::Data

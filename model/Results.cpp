/*
 * Reads, writes and compares the records of an analysis's results, in the JSON and text forms of
 * CDataFile, and parses and formats iteration lines. Each record's Write emits its fields in a
 * fixed order that the text Read must follow; JSON reads them by name, inside a RequiredMembers
 * scope. RuzXebResult writes its termination and reserved integers and then four lists: node
 * results, message lines, restraint forces and p-y adjustments, with a node-result layout number
 * in the text form only. Iteration figures are scanned from the message lines, and
 * ConvertIterationLines rewrites one field of those lines when the displacement unit changes.
 */
#include "model/Results.h"

#include "model/Codes.h"
#include "model/EngineUnits.h"
#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"
#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// Storage name ids of the counts and arrays of the JSON lists; Write and Read must use the same id
// for each list.
constexpr JsonNameID kIdNodeCount = 467;
constexpr JsonNameID kIdNodes = 454;
constexpr JsonNameID kIdMessageCount = 466;
constexpr JsonNameID kIdMessages = 432;
constexpr JsonNameID kIdRestCount = 469;
constexpr JsonNameID kIdRests = 514;
constexpr JsonNameID kIdAdjustCount = 468;
constexpr JsonNameID kIdAdjusts = 507;

// JSON: a list's count and its array, each element read by the element's own Read; the two
// must agree (a list cut short fails the module).
template <class T>
void ReadJsonList(FileIO::CDataFile& file, std::vector<T>& list, JsonNameID countId,
                  JsonNameID arrayId, int version)
{
    // The elements are gathered in a local list, so if ReadCountedArray throws for a list cut
    // short, the target list is left as it was.
    std::vector<T> items;
    detail::ReadCountedArray(file, StorageName(countId), StorageName(arrayId), true,
                             [&](std::size_t, const rapidjson::Value&)
                             {
                                 T item;
                                 // The element's object is the current one while it reads, and
                                 // each element gets the version of the whole file.
                                 item.Read(file, version);
                                 items.push_back(std::move(item));
                             });
    list = std::move(items);
}

template <class T>
void WriteJsonList(FileIO::CDataFile& file, const std::vector<T>& list, JsonNameID countId,
                   JsonNameID arrayId, bool onlyWhenAny)
{
    // The count is always written. With onlyWhenAny an empty list leaves its array out, which
    // ReadCountedArray accepts because an absent array holds no elements.
    file.WriteInt(static_cast<int>(list.size()), StorageName(countId));
    if (onlyWhenAny && list.empty()) return;
    file.WriteArrayStart(StorageName(arrayId));
    for (const T& item : list)
    {
        // Each element is an unnamed object inside the array.
        file.WriteObjectStart(StorageName());
        item.Write(file);
        file.WriteObjectEnd(StorageName());
    }
    file.WriteArrayEnd(StorageName(arrayId));
}

// Text form: the count, then each item's fields one after another with no separator, so the reader
// must read the count and then that many items.
template <class T> void WriteTextList(FileIO::CDataFile& file, const std::vector<T>& list)
{
    file.WriteInt(static_cast<int>(list.size()));
    for (const T& item : list)
        item.Write(file);
}
} // namespace

namespace
{
void SkipBlanks(std::string_view s, size_t& i)
{
    // The same six characters that isspace accepts in the C locale.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                            s[i] == '\f' || s[i] == '\v'))
        ++i;
}

// A number at i after blanks, as the C library's scanf reads it; i moves past it.
template <class T> bool ReadNumber(std::string_view s, size_t& i, T& out)
{
    SkipBlanks(s, i);
    size_t j = i;
    // std::from_chars rejects a leading '+', which scanf accepts, so it is stepped over here.
    if (j < s.size() && s[j] == '+') ++j;
    auto [p, ec] = std::from_chars(s.data() + j, s.data() + s.size(), out);
    if (ec != std::errc()) return false;
    // Only on success does i move past the number, so the next field's blanks (the tab) are
    // skipped by the next call.
    i = static_cast<size_t>(p - s.data());
    return true;
}
} // namespace

int ScanIterationLine(std::string_view line, int& iteration, double& maxDisp, int& node,
                      double& dispError, double& pressureError)
{
    size_t i = 0;
    // The count of fields read: "  12\t0.53\t7" returns 3. Callers treat a line as an iteration
    // line only when all 5 are read.
    if (!ReadNumber(line, i, iteration)) return 0;
    if (!ReadNumber(line, i, maxDisp)) return 1;
    if (!ReadNumber(line, i, node)) return 2;
    if (!ReadNumber(line, i, dispError)) return 3;
    if (!ReadNumber(line, i, pressureError)) return 4;
    return 5;
}

std::string FormatIterationDisplacement(double maxDisp)
{
    return FileIO::FormatFixedExact(maxDisp, 2, 7);
}

std::string FormatIterationLine(int iteration, double maxDisp, int node, double dispError,
                                double pressureError)
{
    std::string line = FileIO::FormatInt(iteration);
    // The iteration is padded on the left to four characters (7 becomes "   7"); a longer number
    // is not cut.
    if (line.size() < 4) line.insert(0, 4 - line.size(), ' ');
    return line + "\t" + FormatIterationDisplacement(maxDisp) + "\t" + FileIO::FormatInt(node) +
           "\t" + FileIO::FormatFixedExact(dispError, 4, 7) + "\t" +
           FileIO::FormatFixedExact(pressureError, 2, 7);
}

// ---- RuzXebNodeResult -------------------------------------------------------------

bool RuzXebNodeResult::IsStepped() const
{
    // Shear above 10, shear below 12 and moment step 1 give |10 - 12 + 1| = 1, which is more than
    // 0.01, so the node is stepped.
    return std::fabs(m_dShearAbove - m_dShearBelow + m_dMomentStep) > 0.01;
}

bool RuzXebNodeResult::operator==(const RuzXebNodeResult& o) const
{
    // Same makes NaN equal to NaN, so a record holding NaN still equals itself after a save and a
    // read.
    return Same(m_dLevel, o.m_dLevel) && Same(m_dDeflection, o.m_dDeflection) &&
           Same(m_dMoment, o.m_dMoment) && Same(m_dShearAbove, o.m_dShearAbove) &&
           Same(m_dShearBelow, o.m_dShearBelow) && Same(m_dSoilPressure, o.m_dSoilPressure) &&
           Same(m_dMomentStep, o.m_dMomentStep) && m_nState == o.m_nState &&
           Same(m_dRotation, o.m_dRotation);
}

void RuzXebNodeResult::Write(FileIO::CDataFile& file) const
{
    // Layout 4 order: Read reads the text form back in exactly this order when the layout is above
    // 3.
    file.WriteDouble(m_dLevel);
    file.WriteDouble(m_dDeflection);
    file.WriteDouble(m_dMoment);
    file.WriteDouble(m_dShearAbove);
    file.WriteDouble(m_dShearBelow);
    file.WriteDouble(m_dSoilPressure);
    file.WriteDouble(m_dMomentStep);
    file.WriteInt(m_nState);
    file.WriteDouble(m_dRotation);
}

void RuzXebNodeResult::Read(FileIO::CDataFile& file, int layout)
{
    // In JSON every member is required and found by its storage name, so the layout number plays
    // no part; the RequiredMembers scope ends at the return.
    if (file.IsJson())
    {
        FileIO::RequiredMembers required(file);
        file.ReadDouble(m_dLevel);
        file.ReadDouble(m_dDeflection);
        file.ReadDouble(m_dMoment);
        file.ReadDouble(m_dShearAbove);
        file.ReadDouble(m_dShearBelow);
        file.ReadDouble(m_dSoilPressure);
        file.ReadDouble(m_dMomentStep);
        file.ReadInt(m_nState);
        file.ReadDouble(m_dRotation);
        return;
    }
    // Layouts 1 and 2 read their doubles with the legacy flag set, layout 3 without it, and only
    // layout 4 holds the level, which comes first.
    const bool legacy = layout < 3;
    if (layout > 3)
        file.ReadDouble(m_dLevel);
    else
        m_dLevel = kLevelNotStored;
    file.ReadDouble(m_dDeflection, legacy);
    file.ReadDouble(m_dMoment, legacy);
    file.ReadDouble(m_dShearAbove, legacy);
    file.ReadDouble(m_dShearBelow, legacy);
    file.ReadDouble(m_dSoilPressure, legacy);
    file.ReadDouble(m_dMomentStep, legacy);
    file.ReadInt(m_nState);
    // Layout 1 holds no rotation, which then keeps its value from before the read.
    if (layout > 1) file.ReadDouble(m_dRotation, legacy);
}

// ---- RuzXebRestForce --------------------------------------------------------------

bool RuzXebRestForce::operator==(const RuzXebRestForce& o) const
{
    return Same(m_dForce, o.m_dForce) && Same(m_dMoment, o.m_dMoment);
}

void RuzXebRestForce::Write(FileIO::CDataFile& file) const
{
    file.WriteDouble(m_dForce);
    file.WriteDouble(m_dMoment);
}

void RuzXebRestForce::Read(FileIO::CDataFile& file, int version)
{
    // The legacy flag applies only to text files below version 2. RuzXebResult's text Read does
    // not call this: it reads the two fields itself, with a threshold of its own.
    const bool legacy = !file.IsJson() && version < 2;
    FileIO::RequiredMembers required(file);
    file.ReadDouble(m_dForce, legacy);
    file.ReadDouble(m_dMoment, legacy);
}

// ---- RuzXebPYAdjustmentData --------------------------------------------------------

bool RuzXebPYAdjustmentData::operator==(const RuzXebPYAdjustmentData& o) const
{
    return m_bApplies == o.m_bApplies && Same(m_dRealDepth, o.m_dRealDepth) &&
           Same(m_dAdditionalDepth, o.m_dAdditionalDepth) && Same(m_dRealStress, o.m_dRealStress) &&
           Same(m_dAdjustedStress, o.m_dAdjustedStress) &&
           Same(m_dUnadjustedPu, o.m_dUnadjustedPu) && Same(m_dIntegralPu, o.m_dIntegralPu) &&
           Same(m_dAdjustedPu, o.m_dAdjustedPu) && Same(m_dAdjustedPuBelow, o.m_dAdjustedPuBelow) &&
           Same(m_dAdjustedPuAbove, o.m_dAdjustedPuAbove);
}

void RuzXebPYAdjustmentData::Write(FileIO::CDataFile& file) const
{
    // This order (flag, unadjusted, integral, real depth, ...) is not the order of the member
    // declarations; Read follows it field for field.
    file.WriteBOOL(m_bApplies);
    file.WriteDouble(m_dUnadjustedPu);
    file.WriteDouble(m_dIntegralPu);
    file.WriteDouble(m_dRealDepth);
    file.WriteDouble(m_dRealStress);
    file.WriteDouble(m_dAdditionalDepth);
    file.WriteDouble(m_dAdjustedStress);
    file.WriteDouble(m_dAdjustedPu);
    file.WriteDouble(m_dAdjustedPuBelow);
    file.WriteDouble(m_dAdjustedPuAbove);
}

void RuzXebPYAdjustmentData::Read(FileIO::CDataFile& file, int /*version*/)
{
    FileIO::RequiredMembers required(file);
    if (file.IsJson())
        file.ReadBOOL(m_bApplies);
    else
        file.ReadBOOL(m_bApplies, false, "YES|Y", "NO|N");
    file.ReadDouble(m_dUnadjustedPu);
    file.ReadDouble(m_dIntegralPu);
    file.ReadDouble(m_dRealDepth);
    file.ReadDouble(m_dRealStress);
    file.ReadDouble(m_dAdditionalDepth);
    file.ReadDouble(m_dAdjustedStress);
    file.ReadDouble(m_dAdjustedPu);
    file.ReadDouble(m_dAdjustedPuBelow);
    file.ReadDouble(m_dAdjustedPuAbove);
}

// ---- RuzXebResult -----------------------------------------------------------------

void RuzXebResult::Clear()
{
    m_nTermination = 0;
    m_nReserved = 0;
    // Clearing m_vPYAdjustments drops only this result's share of the list; other results that
    // share it keep their values.
    m_vNodeResults.clear();
    m_vRestForces.clear();
    m_vMessages.clear();
    m_vPYAdjustments.clear();
    // With no kept figures, IterationFigures rebuilds them from the message lines.
    m_vIterations.clear();
    m_bLevelsStored = true;
}

std::vector<RuzIterationFigures> RuzXebResult::IterationFigures(double displacementFactor) const
{
    // The figures the engine kept are already in stored units, so the factor is not applied to
    // them.
    if (!m_vIterations.empty()) return m_vIterations;
    std::vector<RuzIterationFigures> figures;
    for (size_t i = 0; i < m_vMessages.size(); ++i)
    {
        RuzIterationFigures f;
        double disp = 0, dispErr = 0, pressErr = 0;
        // Message lines that are not complete iteration lines are skipped; f.line records the
        // index of each line that is one, for ConvertIterationLines.
        if (ScanIterationLine(m_vMessages[i], f.iteration, disp, f.node, dispErr, pressErr) != 5)
            continue;
        // A factor that is zero, negative or NaN leaves the figure as written; with a factor of
        // 1000, a written 5.0 becomes 0.005.
        f.maxIncrementalDisp = displacementFactor > 0 ? disp / displacementFactor : disp;
        f.displacementError = Units::ToMetres(dispErr);
        f.pressureError = Units::FromKilo(pressErr);
        f.line = static_cast<int>(i);
        figures.push_back(f);
    }
    return figures;
}

void RuzXebResult::ConvertIterationLines(double fromFactor, double toFactor)
{
    // Nothing is done for a factor that is not positive (NaN included) or when both factors are
    // equal.
    if (!(fromFactor > 0) || !(toFactor > 0) || fromFactor == toFactor) return;
    // The figures are kept before any line is rewritten, so later conversions start from them and
    // not from the rounded text.
    if (m_vIterations.empty()) m_vIterations = IterationFigures(fromFactor);
    for (const RuzIterationFigures& f : m_vIterations)
    {
        if (f.line < 0 || f.line >= static_cast<int>(m_vMessages.size())) continue;
        std::string& line = m_vMessages[static_cast<size_t>(f.line)];
        // The second of the tab-separated fields.
        const size_t from = line.find('\t');
        // A line needs at least two tabs; one with fewer keeps its text.
        const size_t to = from == std::string::npos ? from : line.find('\t', from + 1);
        if (to == std::string::npos) continue;
        // Only the second field is replaced, with the kept figure times toFactor; the other fields
        // are untouched.
        line.replace(from + 1, to - from - 1,
                     FormatIterationDisplacement(f.maxIncrementalDisp * toFactor));
    }
}

std::string RuzXebResult::NonFiniteOfCompleted() const
{
    // Increments that did not complete are never checked.
    if (FromStored<Termination>(m_nTermination.Value()) != Termination::Completed) return {};
    for (std::size_t i = 0; i < m_vNodeResults.size(); ++i)
    {
        const RuzXebNodeResult& r = m_vNodeResults[i];
        // kLevelNotStored is the largest finite double, so a level that was never stored is not
        // reported.
        const std::pair<double, const char*> values[] = {
            {r.m_dLevel.Value(), "level"},
            {r.m_dDeflection.Value(), "deflection"},
            {r.m_dMoment.Value(), "moment"},
            {r.m_dShearAbove.Value(), "shear above"},
            {r.m_dShearBelow.Value(), "shear below"},
            {r.m_dSoilPressure.Value(), "soil pressure"},
            {r.m_dMomentStep.Value(), "moment step"},
            {r.m_dRotation.Value(), "rotation"}};
        for (const auto& [value, what] : values)
            if (!std::isfinite(value))
                return "node " + std::to_string(i + 1) + "'s " + what + " is " +
                       FileIO::FormatDouble(value);
    }
    for (std::size_t i = 0; i < m_vRestForces.size(); ++i)
        for (const auto& [value, what] : {std::pair{m_vRestForces[i].m_dForce.Value(), "force"},
                                          std::pair{m_vRestForces[i].m_dMoment.Value(), "moment"}})
            if (!std::isfinite(value))
                return "restraint " + std::to_string(i + 1) + "'s " + what + " is " +
                       FileIO::FormatDouble(value);
    return {};
}

std::string RuzXebResult::StopReason() const
{
    // With fewer than two lines there is no line before the last one to give a reason.
    if (m_vMessages.size() < 2) return {};
    size_t first = m_vMessages.size() - 1;
    // Walks back from the line before the last until an iteration line is met. For the lines
    // [iter, iter, "singular", "stopped"], first ends at 2 and the reason is "singular".
    while (first > 0)
    {
        int iteration = 0, node = 0;
        double a = 0, b = 0, c = 0;
        if (ScanIterationLine(m_vMessages[first - 1], iteration, a, node, b, c) == 5) break;
        --first;
    }
    std::string reason;
    for (size_t i = first; i + 1 < m_vMessages.size(); ++i)
    {
        const std::string& line = m_vMessages[i];
        const size_t from = line.find_first_not_of(" \t\r\n");
        // Blank lines add nothing; the others are trimmed of blanks at both ends.
        if (from == std::string::npos) continue;
        const size_t to = line.find_last_not_of(" \t\r\n");
        reason += (reason.empty() ? "" : "; ") + line.substr(from, to - from + 1);
    }
    return reason;
}

bool RuzXebResult::operator==(const RuzXebResult& o) const
{
    // m_vIterations and m_bLevelsStored are not compared. The adjustment lists compare equal at
    // once when both share one list.
    return m_nTermination == o.m_nTermination && m_nReserved == o.m_nReserved &&
           m_vNodeResults == o.m_vNodeResults && m_vRestForces == o.m_vRestForces &&
           m_vMessages == o.m_vMessages && m_vPYAdjustments == o.m_vPYAdjustments;
}

void RuzXebResult::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(m_nTermination);
    file.WriteInt(m_nReserved);
    if (file.IsJson())
    {
        // An empty node list or message list leaves its array out; the restraint-force and
        // adjustment arrays are always written.
        WriteJsonList(file, m_vNodeResults, kIdNodeCount, kIdNodes, true);
        file.WriteInt(static_cast<int>(m_vMessages.size()), StorageName(kIdMessageCount));
        if (!m_vMessages.empty())
        {
            file.WriteArrayStart(StorageName(kIdMessages));
            for (const std::string& line : m_vMessages)
                file.WriteString(line);
            file.WriteArrayEnd(StorageName(kIdMessages));
        }
        WriteJsonList(file, m_vRestForces, kIdRestCount, kIdRests, false);
        WriteJsonList(file, m_vPYAdjustments.Values(), kIdAdjustCount, kIdAdjusts, false);
        return;
    }
    // Only the text form stores the layout number, before the node list; Read reads it back for
    // file versions 7 and above and for version 4.
    file.WriteInt(kNodeLayout);
    WriteTextList(file, m_vNodeResults);
    file.WriteInt(static_cast<int>(m_vMessages.size()));
    for (const std::string& line : m_vMessages)
        file.WriteString(line);
    WriteTextList(file, m_vRestForces);
    WriteTextList(file, m_vPYAdjustments.Values());
}

void RuzXebResult::Read(FileIO::CDataFile& file, int version)
{
    // Under this scope the JSON counts must be present and agree with their arrays
    // (ReadCountedArray), or the read throws a DataFileError.
    FileIO::RequiredMembers required(file);
    file.ReadInt(m_nTermination);
    file.ReadInt(m_nReserved);
    if (file.IsJson())
    {
        ReadJsonList(file, m_vNodeResults, kIdNodeCount, kIdNodes, version);
        std::vector<std::string> messages;
        detail::ReadCountedArray(file, StorageName(kIdMessageCount), StorageName(kIdMessages),
                                 false,
                                 [&](std::size_t i, const rapidjson::Value& el)
                                 {
                                     std::string line;
                                     file.ReadElement(el, line, StorageName(kIdMessages), i);
                                     messages.push_back(std::move(line));
                                 });
        m_vMessages = std::move(messages);
        ReadJsonList(file, m_vRestForces, kIdRestCount, kIdRests, version);
        // The read elements are added after the values the list already holds, and the assignment
        // gives this result a list of its own.
        std::vector<RuzXebPYAdjustmentData> adjustments = m_vPYAdjustments.Values();
        ReadJsonList(file, adjustments, kIdAdjustCount, kIdAdjusts, version);
        m_vPYAdjustments = std::move(adjustments);
        return;
    }

    int layout = 1;
    // The file version decides the node-result layout: versions 7 and above and version 4 store
    // it, versions 5 and 6 imply layout 3, and all others imply layout 1.
    if (version >= 7 || version == 4)
        file.ReadInt(layout);
    else if (version == 5 || version == 6)
        layout = 3;
    else
        layout = 1;

    // Only layout 4 holds node levels.
    m_bLevelsStored = layout > 3;

    int n = 0;
    file.ReadCount(n);
    std::vector<RuzXebNodeResult> nodes;
    for (int i = 0; i < n; ++i)
    {
        RuzXebNodeResult r;
        r.Read(file, layout);
        nodes.push_back(r);
    }
    // The node results replace the list as a whole; the message lines and restraint forces below
    // are added to what their lists already hold.
    m_vNodeResults = std::move(nodes);

    file.ReadCount(n);
    for (int i = 0; i < n; ++i)
    {
        std::string line;
        file.ReadString(line);
        m_vMessages.push_back(std::move(line));
    }

    file.ReadCount(n);
    for (int i = 0; i < n; ++i)
    {
        RuzXebRestForce f;
        // Legacy for versions 4 and below; RuzXebRestForce::Read is not used here, since its
        // threshold is version 2.
        file.ReadDouble(f.m_dForce, version <= 4);
        file.ReadDouble(f.m_dMoment, version <= 4);
        m_vRestForces.push_back(f);
    }

    // Only versions 6 and above hold adjustments; older files leave the list as it was.
    if (version > 5)
    {
        file.ReadCount(n);
        std::vector<RuzXebPYAdjustmentData> adjustments = m_vPYAdjustments.Values();
        for (int i = 0; i < n; ++i)
        {
            RuzXebPYAdjustmentData a;
            // The version passed here is unused by RuzXebPYAdjustmentData::Read.
            a.Read(file, 1);
            adjustments.push_back(a);
        }
        m_vPYAdjustments = std::move(adjustments);
    }
}

// ---- RuzAPI21SandPYCoeffs ------------------------------------------------------------

bool RuzAPI21SandPYCoeffs::operator==(const RuzAPI21SandPYCoeffs& o) const
{
    // Same on StoredDouble also compares the storage names.
    return Same(m_dC1, o.m_dC1) && Same(m_dC2, o.m_dC2) && Same(m_dC3, o.m_dC3) &&
           Same(m_dUnitWeight, o.m_dUnitWeight) && Same(m_dPus, o.m_dPus) &&
           Same(m_dPud, o.m_dPud) && Same(m_dPu, o.m_dPu) && Same(m_dA, o.m_dA) &&
           Same(m_dK, o.m_dK) && Same(m_dH, o.m_dH);
}

void RuzAPI21SandPYCoeffs::Write(FileIO::CDataFile& file) const
{
    // The fields are written in declaration order; Read walks the same list, so the two lists must
    // stay identical.
    for (const StoredDouble* v :
         {&m_dC1, &m_dC2, &m_dC3, &m_dUnitWeight, &m_dPus, &m_dPud, &m_dPu, &m_dA, &m_dK, &m_dH})
        file.WriteDouble(*v);
}

void RuzAPI21SandPYCoeffs::Read(FileIO::CDataFile& file, int /*version*/)
{
    FileIO::RequiredMembers required(file);
    for (StoredDouble* v :
         {&m_dC1, &m_dC2, &m_dC3, &m_dUnitWeight, &m_dPus, &m_dPud, &m_dPu, &m_dA, &m_dK, &m_dH})
        file.ReadDouble(*v);
}

} // namespace Vexal::Data

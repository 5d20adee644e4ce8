/*
 * Compares and stores the pile records: levels or nodes, pile sections built on CSection,
 * moment-curvature tables and p-y modification factors. Each Write has a matching Read that must
 * take the same members in the same order. JSON finds members by name ids while the other form is
 * purely positional, which is why most methods branch on IsJson. The section and its bar inputs
 * register the model's JSON names before any input or output. Lists of points and bar inputs are
 * built in locals and assigned to the member only after the loop that reads them has finished.
 */
#include "model/Pile.h"

#include "model/PlatformRecords.h"
#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"

#include <cmath>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// Name ids shared by each Write and its Read in this file.
constexpr JsonNameID kIdPileSection = 1350;
constexpr JsonNameID kIdBarInputs = 60;
constexpr JsonNameID kIdPointCount = 463;
constexpr JsonNameID kIdPoints = 450;
constexpr JsonNameID kIdCurvature = 448;
constexpr JsonNameID kIdMoment = 449;
constexpr JsonNameID kIdModFactor = 479;
constexpr JsonNameID kIdModFactorAlt = 548;

} // namespace

// ---- RuzXebPile --------------------------------------------------------------------

bool RuzXebPile::operator==(const RuzXebPile& o) const
{
    return m_nSection == o.m_nSection && Same(m_dWidth, o.m_dWidth) && Same(m_dLevel, o.m_dLevel) &&
           Same(m_dEI, o.m_dEI);
}

void RuzXebPile::Write(FileIO::CDataFile& file) const
{
    // JSON names each of the three doubles. The other form writes them as one positional triple in
    // width, level, EI order, which ReadVdouble3 must mirror. The section number follows the
    // triple in both forms.
    if (file.IsJson())
    {
        file.WriteDouble(m_dWidth, StorageName(DIM_LENGTH, 476));
        file.WriteDouble(m_dLevel, StorageName(DIM_LENGTH, 433));
        file.WriteDouble(m_dEI, StorageName(DIM_LENGTH, 422));
    }
    else
    {
        file.WriteVdouble3(m_dWidth, m_dLevel, m_dEI);
    }
    file.WriteInt(m_nSection);
}

// The version is ignored: one layout serves every file version.
void RuzXebPile::Read(FileIO::CDataFile& file, int /*version*/)
{
    FileIO::ExpectedMembers expected(file);
    if (file.IsJson())
    {
        file.ReadDouble(m_dWidth, StorageName(DIM_LENGTH, 476));
        file.ReadDouble(m_dLevel, StorageName(DIM_LENGTH, 433));
        file.ReadDouble(m_dEI, StorageName(DIM_LENGTH, 422));
    }
    else
    {
        file.ReadVdouble3(m_dWidth, m_dLevel, m_dEI);
    }
    file.ReadInt(m_nSection);
}

// ---- RuzPileSect -------------------------------------------------------------------

RuzPileSect::RuzPileSect() : CSection(std::string())
{
    // The member type is set in the body, after CSection is built, so it overrides whatever type
    // the base constructor chose. Explicit means the user width and EI are the ones that apply.
    SetMemberType(MemberExplicit);
}

RuzPileSect::RuzPileSect(const std::string& name, double width, double ei, int table)
    : CSection(name)
{
    SetMemberType(MemberExplicit);
    m_dWidth = width;
    m_dEI = ei;
    m_nMomentCurvature = table;
}

RuzPileSect::RuzPileSect(const CSection& section) : CSection(section)
{
    // Any member type carried by the copied section is replaced here.
    SetMemberType(MemberComposed);
}

bool RuzPileSect::operator==(const RuzPileSect& o) const
{
    return CSection::operator==(o) && m_nMomentCurvature == o.m_nMomentCurvature &&
           Same(m_dWidth, o.m_dWidth) && Same(m_dEI, o.m_dEI) && m_vBarInputs == o.m_vBarInputs;
}

void RuzPileSect::Write(FileIO::CDataFile& file) const
{
    // Called before writing so that BarInputCount resolves to a name. The registration runs its
    // body only once, so repeated calls are cheap.
    RegisterModelJsonNames();
    const bool json = file.IsJson();
    file.WriteObjectStart(StorageName(kIdPileSection));
    // JSON hands the section part to JSONDecorator; the other form uses the base's own positional
    // Write.
    if (json)
    {
        // Puts the section into the member object 1498.
        JSONDecorator::WriteCSectionJson(file, *this, true);
    }
    else
    {
        CSection::Write(file, true);
    }
    file.WriteDouble(m_dWidth);
    file.WriteDouble(m_dEI);
    file.WriteInt(m_nMomentCurvature);
    // The count is always written. The array is skipped when there are no bar inputs, so a reader
    // has to cope with a count of 0 and no array.
    file.WriteInt(static_cast<int>(m_vBarInputs.size()), StorageName(ModelJsonId::BarInputCount));
    if (!m_vBarInputs.empty())
    {
        file.WriteArrayStart(StorageName(kIdBarInputs));
        for (const CBarInput& bi : m_vBarInputs)
        {
            if (json)
            {
                // In JSON each bar input sits in its own anonymous object inside the array; the
                // other form writes the bar inputs back to back.
                file.WriteObjectStart(StorageName());
                JSONDecorator::WriteCBarInputJson(file, bi, true);
                file.WriteObjectEnd(StorageName());
            }
            else
            {
                bi.Write(file, true);
            }
        }
        file.WriteArrayEnd(StorageName(kIdBarInputs));
    }
    file.WriteObjectEnd(StorageName(kIdPileSection));
}

void RuzPileSect::Read(FileIO::CDataFile& file, int version)
{
    RegisterModelJsonNames();
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        // Reads the section from the member object 1498 when present; the writer always
        // writes it, so a section without it is told.
        constexpr JsonNameID kIdSection = 1498;
        // The missing member is only noted. ReadCSectionJson below still runs, so the section
        // keeps its current values for whatever it cannot find.
        if (!file.HasMember(StorageName(kIdSection)))
            file.NoteReadByRule(JsonName(kIdSection),
                                "missing; the section keeps its default (an explicit section "
                                "named \"" +
                                    Name() + "\")");
        {
            // A member the section's object lacks keeps this record's value (an explicit
            // section's member type, so that its width and EI stand) and is named.
            CSection& section = *this;
            JSONDecorator::ReadCSectionJson(file, section, true);
        }
        // Width, EI and the table number follow the section, in the same order that Write uses.
        file.ReadDouble(m_dWidth);
        file.ReadDouble(m_dEI);
        file.ReadInt(m_nMomentCurvature);
        std::vector<CBarInput> inputs;
        detail::ReadCountedArray(file, StorageName(ModelJsonId::BarInputCount),
                                 StorageName(kIdBarInputs), true,
                                 [&](std::size_t, const rapidjson::Value&)
                                 {
                                     CBarInput bi{std::string()};
                                     JSONDecorator::ReadCBarInputJson(file, bi, true);
                                     inputs.push_back(std::move(bi));
                                 });
        // Assigned after ReadCountedArray returns, so the result is whatever was collected; with a
        // count of 0 the earlier bar inputs are replaced by an empty list.
        m_vBarInputs = std::move(inputs);
        return;
    }

    // In the non-JSON form the section comes first, with no object markers around it.
    CSection::Read(file, true);
    file.ReadDouble(m_dWidth);
    file.ReadDouble(m_dEI);
    file.ReadInt(m_nMomentCurvature);
    // Bar inputs are stored only from version 5 on. A version 4 or earlier file leaves
    // m_vBarInputs as it was.
    if (version > 4)
    {
        int n = 0;
        file.ReadCount(n);
        std::vector<CBarInput> inputs;
        for (int i = 0; i < n; ++i)
        {
            CBarInput bi{std::string()};
            bi.Read(file, true);
            inputs.push_back(std::move(bi));
        }
        m_vBarInputs = std::move(inputs);
    }
}

// ---- CRuzMomentCurvature --------------------------------------------------------------

CRuzMomentCurvature::CRuzMomentCurvature(const CTableD& table) : NamedEntity(kNameId, "")
{
    // Uses Assign, so the name and points come from the table exactly as they would on a later
    // reassignment.
    Assign(table);
}

void CRuzMomentCurvature::Assign(const CTableD& table)
{
    SetName(table.Name());
    // The list is cleared first so that Assign replaces the points instead of appending; each
    // point's x becomes the curvature and its y the moment.
    m_vPoints.clear();
    for (const auto& p : table.Points())
        m_vPoints.emplace_back(p.x, p.y);
}

CTableD CRuzMomentCurvature::GetTable() const
{
    // The point list is filled directly rather than through a setter, preserving the stored order.
    CTableD table(DIM_CURVATURE, DIM_MOMENT, 0);
    table.SetName(Name());
    for (const auto& [k, m] : m_vPoints)
        table.m_vPoints.emplace_back(k, m);
    return table;
}

bool CRuzMomentCurvature::operator==(const CRuzMomentCurvature& o) const
{
    // Sizes are checked first so the index loop stays inside both vectors. Points are compared in
    // order, so the same pairs in a different order are unequal.
    if (Name() != o.Name() || m_vPoints.size() != o.m_vPoints.size()) return false;
    for (size_t i = 0; i < m_vPoints.size(); ++i)
        if (!Same(m_vPoints[i].first, o.m_vPoints[i].first) ||
            !Same(m_vPoints[i].second, o.m_vPoints[i].second))
            return false;
    return true;
}

void CRuzMomentCurvature::Write(FileIO::CDataFile& file) const
{
    const StorageName name(DIM_NONE, kNameId);
    if (file.IsJson())
    {
        file.WriteString(Name(), name);
        // JSON writes the count beside the array, and Read takes both through ReadCountedArray.
        file.WriteInt(static_cast<int>(m_vPoints.size()), StorageName(kIdPointCount));
        file.WriteArrayStart(StorageName(kIdPoints));
        for (const auto& [k, m] : m_vPoints)
        {
            file.WriteObjectStart(StorageName());
            file.WriteDouble(k, StorageName(kIdCurvature));
            file.WriteDouble(m, StorageName(kIdMoment));
            file.WriteObjectEnd(StorageName());
        }
        file.WriteArrayEnd(StorageName(kIdPoints));
        return;
    }
    // The non-JSON record starts with kFormatVersion (5); Read consumes it into format but never
    // acts on it.
    file.WriteInt(kFormatVersion);
    file.WriteString(Name());
    file.WriteInt(static_cast<int>(m_vPoints.size()));
    for (const auto& [k, m] : m_vPoints)
        file.WriteVdouble2(k, m);
}

void CRuzMomentCurvature::Read(FileIO::CDataFile& file)
{
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        // The read is seeded with the current name, and SetName is called only when ReadString
        // returns true. A file without the name keeps the old one.
        std::string name = Name();
        if (file.ReadString(name, StorageName(DIM_NONE, kNameId))) SetName(name);
        std::vector<std::pair<double, double>> points;
        detail::ReadCountedArray(file, StorageName(kIdPointCount), StorageName(kIdPoints), true,
                                 [&](std::size_t, const rapidjson::Value&)
                                 {
                                     FileIO::ExpectedMembers expected(file);
                                     double k = 0.0, m = 0.0;
                                     file.ReadDouble(k, StorageName(kIdCurvature));
                                     file.ReadDouble(m, StorageName(kIdMoment));
                                     points.emplace_back(k, m);
                                 });
        m_vPoints = std::move(points);
        return;
    }
    // The format number must be consumed to keep the positional reads aligned, even though its
    // value is unused.
    int format = 0;
    file.ReadInt(format);
    std::string name;
    file.ReadString(name);
    SetName(name);
    int n = 0;
    file.ReadCount(n);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i)
    {
        double k = 0.0, m = 0.0;
        file.ReadVdouble2(k, m);
        points.emplace_back(k, m);
    }
    m_vPoints = std::move(points);
}

// ---- CRuzXebModificationFactors -----------------------------------------------------------

bool CRuzXebModificationFactors::operator==(const CRuzXebModificationFactors& o) const
{
    return Same(m_dLevel, o.m_dLevel) && Same(m_dFactor, o.m_dFactor);
}

void CRuzXebModificationFactors::Write(FileIO::CDataFile& file) const
{
    // Written under kIdModFactor. Read accepts either that id or kIdModFactorAlt.
    file.WriteObjectStart(StorageName(kIdModFactor));
    file.WriteDouble(m_dLevel);
    file.WriteDouble(m_dFactor);
    file.WriteObjectEnd(StorageName(kIdModFactor));
}

void CRuzXebModificationFactors::Read(FileIO::CDataFile& file)
{
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        // When SelectCurrentObject finds neither id, level and factor keep their current values.
        if (file.SelectCurrentObject(StorageName(DIM_NONE, kIdModFactor, kIdModFactorAlt)))
        {
            file.ReadDouble(m_dLevel);
            file.ReadDouble(m_dFactor);
            file.FinishCurrentObject();
        }
        return;
    }
    // The non-JSON form holds just the two doubles, with no object markers.
    file.ReadDouble(m_dLevel);
    file.ReadDouble(m_dFactor);
}

} // namespace Vexal::Data

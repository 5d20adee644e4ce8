/*
 * Reads the old sections module and its section list, and writes the same text layout back.
 * RuzXebSection::Read takes a data version, the design codes from version 7 on, five counted lists
 * each tagged with its elements' version, then the grade records; each list sets the file to its
 * element version and restores the module version afterwards. RuzXebSect::Read fills that module
 * from text (converting layouts up to version 3) or reads a JSON array, keeping index-aligned
 * vectors of explicit record, flag and name, and then derives the pile sections from them. Write
 * emits data version 7 and element version 1, so Read takes the matching branches.
 */
#include "model/legacy/LegacySections.h"

#include <string>

namespace Vexal::Data
{

namespace
{

// Generic materials of the old sections module: name and the common values.
void ReadGenericMaterial(FileIO::CDataFile& file, Design::CMat& m)
{
    // The five values come in the order WriteGenericMaterial writes them; the material is only
    // built once all five are read.
    std::string name;
    double e = 0.0, density = 0.0, poisson = 0.0, thermal = 0.0;
    file.ReadString(name);
    file.ReadDouble(e);
    file.ReadDouble(density);
    file.ReadDouble(poisson);
    file.ReadDouble(thermal);
    m = Design::CMat(name, e, density, poisson, thermal);
}

void WriteGenericMaterial(FileIO::CDataFile& file, const Design::CMat& m)
{
    file.WriteString(m.Name());
    file.WriteDouble(m.E());
    file.WriteDouble(m.Density());
    file.WriteDouble(m.Poisson());
    file.WriteDouble(m.Thermal());
}

// A list of the old sections module: a count, the version its elements were written with,
// then the elements. Elements are appended as they are read, so a false count cannot make
// the list larger than the file.
template <class T, class ReadOne>
void ReadList(FileIO::CDataFile& file, int moduleVersion, std::vector<T>& list, ReadOne readOne)
{
    int count = 0, elementVersion = 0;
    // The count comes before the element version here; the grade records in RuzXebSection::Read
    // store them the other way round.
    file.ReadCount(count);
    file.ReadInt(elementVersion);
    // The element reads below see elementVersion as the file's version, so a list tagged with
    // version 1 is parsed by the version-1 rules of its element type.
    file.SetVersion(elementVersion, false);
    list.clear();
    // A count of zero or below leaves the list empty.
    for (int i = 0; i < count; ++i)
    {
        T element;
        readOne(element);
        list.push_back(std::move(element));
    }
    // Restoring the module version keeps the next list's header and the later module fields on the
    // module's own rules.
    file.SetVersion(moduleVersion, false);
}

template <class T, class WriteOne>
void WriteList(FileIO::CDataFile& file, const std::vector<T>& list, WriteOne writeOne)
{
    file.WriteInt(static_cast<int>(list.size()));
    // Every list is tagged with element version 1, which the reader then sets before reading the
    // elements.
    file.WriteInt(1);
    for (const T& element : list)
        writeOne(element);
}

// From this data version on, the concrete code number and the steel design code come before the
// lists; Write always uses it, so its output carries both codes.
constexpr int kDataVersionWithSteelCode = 7;

} // namespace

// ---- grade record -----------------------------------------------------------------------

void RuzXebGradeData::Read(FileIO::CDataFile& file, int)
{
    // The version is ignored; this field order must stay the mirror of Write.
    file.ReadDouble(m_dValue1);
    file.ReadDouble(m_dValue2);
    file.ReadDouble(m_dValue3);
    file.ReadString(m_sName1);
    file.ReadString(m_sName2);
    file.ReadString(m_sName3);
    file.ReadInt(m_nNumber);
}

void RuzXebGradeData::Write(FileIO::CDataFile& file) const
{
    file.WriteDouble(m_dValue1);
    file.WriteDouble(m_dValue2);
    file.WriteDouble(m_dValue3);
    file.WriteString(m_sName1);
    file.WriteString(m_sName2);
    file.WriteString(m_sName3);
    file.WriteInt(m_nNumber);
}

// ---- section module record ----------------------------------------------------------------

void RuzXebSection::Read(FileIO::CDataFile& file, int version)
{
    int dataVersion = 0;
    file.ReadInt(dataVersion);
    // Example: a data version of 6 skips both codes, which keep the defaults from the constructor
    // (a concrete code of (0, -1)); 7 or more reads them.
    if (dataVersion >= kDataVersionWithSteelCode)
    {
        // The integer before the steel design code carries the concrete design code number.
        int concreteCode = 0;
        file.ReadInt(concreteCode);
        // A number that SetCode refuses falls back to the same (0, -1) code the constructor sets.
        if (!m_ConcCode.SetCode(concreteCode)) m_ConcCode = Design::CConcCode(0, -1);
        m_SteelCode.Read(file, version);
    }
    // Taken after the codes, so every list and the grade records return the file to this version.
    const int moduleVersion = file.Version();
    ReadList(file, moduleVersion, m_vConcrete, [&](Design::CMatConc& m) { m.Read(file, true); });
    ReadList(file, moduleVersion, m_vRebar, [&](Design::CMatRebar& m) { m.Read(file, true); });
    ReadList(file, moduleVersion, m_vSteel, [&](Design::CMatSteel& m) { m.Read(file, true); });
    ReadList(file, moduleVersion, m_vGeneric,
             [&](Design::CMat& m) { ReadGenericMaterial(file, m); });
    ReadList(file, moduleVersion, m_vSectionDefs, [&](CSection& s) { s.Read(file, true); });

    int gradeVersion = 0, count = 0;
    // The grade records store their version before the count, and hand it to each record's Read
    // instead of setting it on the file.
    file.ReadInt(gradeVersion);
    file.ReadCount(count);
    m_vGrades.clear();
    for (int i = 0; i < count; ++i)
    {
        RuzXebGradeData grade;
        grade.Read(file, gradeVersion);
        m_vGrades.push_back(grade);
    }
    file.SetVersion(moduleVersion, false);
}

// ---- explicit section -----------------------------------------------------------------------

void RuzXebExpSect::Read(FileIO::CDataFile& file, int version)
{
    // In JSON the three values are read by their storage names, whatever the version.
    if (file.IsJson())
    {
        file.ReadDouble(m_dWidth);
        file.ReadDouble(m_dEI);
        file.ReadInt(m_nTable);
        return;
    }
    file.ReadDouble(m_dWidth, version == 1);
    file.ReadDouble(m_dEI, version == 1);
    // Records of versions 1 and 2 end in four characters that are read and dropped; only versions
    // above 3 hold a table number, so a version 3 record has just the two doubles and m_nTable
    // keeps 0.
    if (version < 3)
        for (int i = 0; i < 4; ++i)
        {
            char skipped = 0;
            file.ReadChar(skipped);
        }
    if (version > 3) file.ReadInt(m_nTable);
}

// Always the two doubles and the table number, the layout Read takes for versions above 3.
void RuzXebExpSect::Write(FileIO::CDataFile& file) const
{
    file.WriteDouble(m_dWidth);
    file.WriteDouble(m_dEI);
    file.WriteInt(m_nTable);
}

// ---- section list -----------------------------------------------------------------------------

void RuzXebSect::Read(FileIO::CDataFile& file, int version)
{
    // Cleared first, so a second Read replaces the lists rather than appending to them.
    m_vExplicit.clear();
    m_vIsExplicit.clear();
    m_vNames.clear();
    m_vPileSections.clear();
    if (file.IsJson())
    {
        // Without the sections array the lists stay empty and no pile section is made.
        if (file.SelectCurrentArray(427))
        {
            const rapidjson::Value& sections = file.GetCurrentRJObject();
            for (const auto& element : sections.GetArray())
            {
                file.SetCurrentRJObject(element);
                // The explicit record's object is there for an explicit section only; its
                // members, the kind and the name are in every section the writer wrote, and
                // one left out keeps its default and is named.
                FileIO::ExpectedMembers expected(file);
                bool hasExplicit = false;
                {
                    // The scope limits the optional rule to this one selection; kind and name
                    // below are read under the file's default rule again.
                    FileIO::MemberScope optional(file, FileIO::CDataFile::MemberRule::Optional);
                    hasExplicit = file.SelectCurrentObject(424);
                }
                // An entry without the explicit object still gets a default record, which keeps
                // m_vExplicit aligned by index with the kinds and names.
                if (hasExplicit)
                {
                    RuzXebExpSect record;
                    // The JSON branch of RuzXebExpSect::Read ignores the version.
                    record.Read(file, -1);
                    file.FinishCurrentObject();
                    m_vExplicit.push_back(record);
                }
                else
                    m_vExplicit.emplace_back();
                std::string kind, name;
                file.ReadString(kind, 523);
                file.ReadString(name, 522);
                // Only the exact kind EXPLICIT marks an explicit section; any other string defers
                // to the section definition at the same position.
                m_vIsExplicit.push_back(kind == "EXPLICIT");
                m_vNames.push_back(name);
                file.FinishCurrentObject();
            }
            file.FinishCurrentArray();
        }
    }
    else
    {
        // Versions up to 3 hold the nested layout, which ConvertLegacySections rebuilds into the
        // current module.
        if (version <= 3)
            ConvertLegacySections(m_Section, file, version);
        else
            m_Section.Read(file, version);
        int count = 0;
        file.ReadCount(count);
        for (int i = 0; i < count; ++i)
        {
            RuzXebExpSect record;
            record.Read(file, version);
            int flag = 0;
            std::string name;
            file.ReadInt(flag);
            file.ReadString(name);
            m_vExplicit.push_back(record);
            // A flag of 1 marks an explicit section; every other value defers to the section
            // definition.
            m_vIsExplicit.push_back(flag == 1);
            m_vNames.push_back(name);
        }
        // Versions 1 and 2 close the list with four characters that are read and discarded.
        if (version < 3)
            for (int i = 0; i < 4; ++i)
            {
                char skipped = 0;
                file.ReadChar(skipped);
            }
    }

    // Section i takes its own explicit record or section definition i. Example: three entries, the
    // third not explicit, with only two definitions throw "section 3 has no section definition".
    for (size_t i = 0; i < m_vExplicit.size(); ++i)
    {
        if (m_vIsExplicit[i])
        {
            m_vPileSections.emplace_back(m_vNames[i], m_vExplicit[i].m_dWidth, m_vExplicit[i].m_dEI,
                                         m_vExplicit[i].m_nTable);
            continue;
        }
        // Dropping the entry would renumber the sections every node refers to.
        if (i >= m_Section.m_vSectionDefs.size())
            throw FileIO::DataFileError("Pile Sections: section " + std::to_string(i + 1) +
                                        " has no section definition");
        const CSection& def = m_Section.m_vSectionDefs[i];
        if (def.MemberType() != MemberExplicit) m_vPileSections.emplace_back(def);
    }
}

void RuzXebSect::Write(FileIO::CDataFile& file) const
{
    const RuzXebSection& s = m_Section;
    file.WriteInt(kDataVersionWithSteelCode);
    file.WriteInt(s.m_ConcCode.Code());
    s.m_SteelCode.Write(file);
    WriteList(file, s.m_vConcrete, [&](const Design::CMatConc& m) { m.Write(file, true); });
    WriteList(file, s.m_vRebar, [&](const Design::CMatRebar& m) { m.Write(file, true); });
    WriteList(file, s.m_vSteel, [&](const Design::CMatSteel& m) { m.Write(file, true); });
    WriteList(file, s.m_vGeneric, [&](const Design::CMat& m) { WriteGenericMaterial(file, m); });
    WriteList(file, s.m_vSectionDefs, [&](const CSection& c) { c.Write(file, true); });
    // The grade version goes before the grade count, the reverse of WriteList, as
    // RuzXebSection::Read expects.
    file.WriteInt(1);
    file.WriteInt(static_cast<int>(s.m_vGrades.size()));
    for (const auto& grade : s.m_vGrades)
        grade.Write(file);
    // Each entry is its record, then its flag and name, the order Read takes for versions above 3.
    file.WriteInt(static_cast<int>(m_vExplicit.size()));
    for (size_t i = 0; i < m_vExplicit.size(); ++i)
    {
        m_vExplicit[i].Write(file);
        // Entries beyond the flag or name vectors are written as not explicit and with an empty
        // name, so the count stays m_vExplicit's size.
        file.WriteInt(i < m_vIsExplicit.size() && m_vIsExplicit[i] ? 1 : 0);
        file.WriteString(i < m_vNames.size() ? m_vNames[i] : std::string());
    }
}

} // namespace Vexal::Data

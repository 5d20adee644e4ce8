// The pile sections of older data files: the old sections module held the materials, one grade
// record per section, the section definitions and the design codes, beside a list of sections
// each either explicit (width and bending stiffness) or taken from its section definition.
// Opening such a file turns them into the model's pile sections and materials; nothing writes
// them back.
#pragma once

#include <string>
#include <vector>

#include "model/General.h"
#include "model/Pile.h"
#include "platform/core/DataFile.h"
#include "platform/sections/ConcCode.h"
#include "platform/sections/Materials.h"
#include "platform/sections/Section.h"

namespace Vexal::Data
{

// One grade record per section of the old sections module.
class RuzXebGradeData
{
public:
    virtual ~RuzXebGradeData() = default;
    // Three numbers, three names, then the number; the version changes nothing.
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;
    bool operator==(const RuzXebGradeData&) const = default;

    double m_dValue1 = 0.0;
    double m_dValue2 = 0.0;
    double m_dValue3 = 0.0;
    std::string m_sName1 = "not specified";
    std::string m_sName2 = "not specified";
    std::string m_sName3 = "not specified";
    int m_nNumber = 1;
};

// The section module record of the old files.
class RuzXebSection : public Vexal::BaseEntity
{
public:
    RuzXebSection() : BaseEntity(0), m_ConcCode(0, -1) {}
    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebSection>(*this);
    }
    // Module version 4 and later (the text form only).
    virtual void Read(FileIO::CDataFile& file, int version);

    std::vector<Design::CMatConc> m_vConcrete;
    std::vector<Design::CMatRebar> m_vRebar;
    std::vector<Design::CMatSteel> m_vSteel;
    std::vector<Design::CMat> m_vGeneric;
    std::vector<RuzXebGradeData> m_vGrades;
    std::vector<CSection> m_vSectionDefs;
    Design::CConcCode m_ConcCode;
    SteelDesignCode m_SteelCode;
};

// Reads the nested layout of sections modules of versions 1 to 3 into s as the current layout
// would have held it: the concrete and reinforcement materials the sections use, one section
// definition and one grade record per section, and the concrete design code. A concrete section
// whose material number names no concrete material of the file is a read error (DataFileError);
// an old design code number outside 0 to 35 throws std::invalid_argument.
void ConvertLegacySections(RuzXebSection& s, FileIO::CDataFile& file, int version);

// An explicit section of the old section list.
class RuzXebExpSect
{
public:
    virtual ~RuzXebExpSect() = default;
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    StoredDouble m_dEI{0.0, StorageName(DIM_BENDING_STIFFNESS, 426)};
    StoredDouble m_dWidth{0.0, StorageName(DIM_LENGTH, 425)};
    StoredInt m_nTable{0, StorageName(423)};
};

// The section list of older files.
class RuzXebSect
{
public:
    virtual ~RuzXebSect() = default;
    // Reads the list and builds the converted pile sections. A section that is not explicit
    // and has no section definition at its position is a read error (DataFileError).
    virtual void Read(FileIO::CDataFile& file, int version);
    // Writes the list in the layout Read takes (module version 4); only files made for tests
    // hold it: the program never writes this module.
    void Write(FileIO::CDataFile& file) const;

    RuzXebSection m_Section;
    std::vector<RuzPileSect> m_vPileSections; // converted, filled by Read
    std::vector<RuzXebExpSect> m_vExplicit;
    std::vector<bool> m_vIsExplicit;
    std::vector<std::string> m_vNames;
};

} // namespace Vexal::Data

#pragma once
// The pile: levels and nodes with their section, width and bending stiffness;
// pile sections; moment-curvature tables; p-y modification factors by level.

#include "model/TableD.h"
#include "platform/core/Entity.h"
#include "platform/core/Storage.h"
#include "platform/sections/BarInput.h"
#include "platform/sections/Section.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// A pile level (input by level) or an analysis node.
class RuzXebPile : public Vexal::BaseEntity
{
public:
    RuzXebPile() : BaseEntity(0) {}
    RuzXebPile(const RuzXebPile&) = default;
    RuzXebPile& operator=(const RuzXebPile&) = default;
    ~RuzXebPile() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebPile>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    // 1-based number of the section in the model's section list.
    int GetSection() const { return m_nSection.Value(); }
    void SetSection(int number) { m_nSection = number; }
    double GetWidth() const { return m_dWidth; }
    double GetLevel() const { return m_dLevel; }
    double GetEI() const { return m_dEI; }
    void SetWidth(double v) { m_dWidth = v; }
    void SetLevel(double v) { m_dLevel = v; }
    void SetEI(double v) { m_dEI = v; }

    // Every field equal; NaN matches NaN.
    bool operator==(const RuzXebPile& o) const;

    StoredInt m_nSection{1, StorageName(DIM_NONE, 477)};
    // The triple (width, level, bending stiffness).
    double m_dWidth = std::numeric_limits<double>::quiet_NaN();
    double m_dLevel = std::numeric_limits<double>::quiet_NaN();
    double m_dEI = std::numeric_limits<double>::quiet_NaN();
};

// A pile section: a section of the sections kit with the user's width and
// bending stiffness (used when the member type is 1, explicit), the number of
// the moment-curvature table it uses and the bar inputs of the generator.
class RuzPileSect : public CSection
{
public:
    // Empty name, member type 1, table 0, width 0, EI 0, no bar inputs.
    RuzPileSect();
    // An explicit section (member type 1).
    RuzPileSect(const std::string& name, double width, double ei, int table);
    // A composed section: that section with member type 9, table 0, width 0,
    // EI 0, no bar inputs.
    explicit RuzPileSect(const CSection& section);
    RuzPileSect(const RuzPileSect&) = default;
    RuzPileSect& operator=(const RuzPileSect&) = default;
    ~RuzPileSect() override = default;

    // A whole copy (section part, user values and bar inputs).
    RuzPileSect* Clone() const override { return new RuzPileSect(*this); }

    // The text forms of the base (section part only) stay reachable.
    using CSection::Read;
    using CSection::Write;
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    bool IsExplicit() const { return MemberType() == MemberExplicit; }
    double GetUserWidth() const { return m_dWidth; }
    double GetUserEI() const { return m_dEI; }
    void SetWidth(double v) { m_dWidth = v; }
    void SetEI(double v) { m_dEI = v; }
    int GetMomentCurvature() const { return m_nMomentCurvature; }
    void SetMomentCurvature(int n) { m_nMomentCurvature = n; }

    const CSection& Section() const { return *this; }
    CSection& Section() { return *this; }

    // Every field equal; NaN matches NaN.
    bool operator==(const RuzPileSect& o) const;

    StoredInt m_nMomentCurvature{0, StorageName(1206)};
    StoredDouble m_dWidth{0.0, StorageName(DIM_LENGTH, 232)};
    StoredDouble m_dEI{0.0, StorageName(DIM_BENDING_STIFFNESS, 297)};
    std::vector<CBarInput> m_vBarInputs;
};

// A named moment-curvature table: (curvature, moment) pairs in the order
// entered.
class CRuzMomentCurvature : public Vexal::NamedEntity
{
public:
    static constexpr int kFormatVersion = 5;
    // The name travels under this id in both directions.
    static constexpr JsonNameID kNameId = 1212;

    CRuzMomentCurvature() : NamedEntity(kNameId, "") {}
    explicit CRuzMomentCurvature(const CTableD& table);
    CRuzMomentCurvature(const CRuzMomentCurvature&) = default;
    CRuzMomentCurvature& operator=(const CRuzMomentCurvature&) = default;
    ~CRuzMomentCurvature() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<CRuzMomentCurvature>(*this);
    }
    // Name and points from a table: x become curvatures, y moments.
    void Assign(const CTableD& table);
    // The points as a table of x dimension 130 and y dimension 112.
    CTableD GetTable() const;

    void Read(FileIO::CDataFile& file);
    void Write(FileIO::CDataFile& file) const;

    bool operator==(const CRuzMomentCurvature& o) const;

    std::vector<std::pair<double, double>> m_vPoints;
};

// A p-y modification factor (multiplier on p) at a level.
class CRuzXebModificationFactors : public Vexal::BaseEntity
{
public:
    CRuzXebModificationFactors() : BaseEntity(0) {}
    CRuzXebModificationFactors(double level, double factor)
        : BaseEntity(0), m_dLevel(level, StorageName(DIM_LENGTH, 433)),
          m_dFactor(factor, StorageName(DIM_LENGTH, 478))
    {
    }
    CRuzXebModificationFactors(const CRuzXebModificationFactors&) = default;
    CRuzXebModificationFactors& operator=(const CRuzXebModificationFactors&) = default;
    ~CRuzXebModificationFactors() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<CRuzXebModificationFactors>(*this);
    }
    void Read(FileIO::CDataFile& file);
    void Write(FileIO::CDataFile& file) const;

    double GetLevel() const { return m_dLevel; }
    double GetFactor() const { return m_dFactor; }

    bool operator==(const CRuzXebModificationFactors& o) const;

    StoredDouble m_dLevel{0.0, StorageName(DIM_LENGTH, 433)};
    StoredDouble m_dFactor{1.0, StorageName(DIM_LENGTH, 478)};
};

} // namespace Vexal::Data

#pragma once
// A named set of partial factors: two for permanent loads, two for variable
// loads and four for soil parameters, with the number that switches them on.

#include "model/Codes.h"
#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

class RuzXebPartialFactor : public Vexal::BaseEntity
{
public:
    // Positions in the factor array.
    enum Factor
    {
        FavourablePermanent = 0,
        FavourableVariable = 1,
        UnitWeight = 2,
        DrainedCohesion = 3,
        UndrainedCohesion = 4,
        FrictionAngle = 5,
    };

    RuzXebPartialFactor() : BaseEntity(0) {}
    RuzXebPartialFactor(const RuzXebPartialFactor&) = default;
    RuzXebPartialFactor& operator=(const RuzXebPartialFactor&) = default;
    ~RuzXebPartialFactor() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebPartialFactor>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;
    // One element of the partial-factor library file, with the name escaped
    // for XML. Always true.
    virtual bool WriteXml(std::string& out, int number) const;
    // The element as a string.
    std::string XmlElement(int number) const;

    void Set(const std::string& name, double favPermanent, double favVariable,
             double unfavPermanent, double unfavVariable, double unitWeight, double drainedCohesion,
             double undrainedCohesion, double frictionAngle, bool userSet);
    // The eight factors become 0; name and the two numbers stay.
    void Clear();

    // The factors apply (any use flag but NotUsed).
    bool IsUsed() const
    {
        return FromStored<PartialFactorUse>(m_nUse.Value()) != PartialFactorUse::NotUsed;
    }
    // The use flag is exactly Used: what the tables and the general-data form show as used.
    bool IsUseFlagSet() const
    {
        return FromStored<PartialFactorUse>(m_nUse.Value()) == PartialFactorUse::Used;
    }
    const std::string& Name() const { return m_sName.Value(); }
    double Get(Factor f) const { return m_dFactors[static_cast<size_t>(f)]; }

    // Factors and names equal (NaN equals nothing); the user flag, the use
    // number and the library index are not compared.
    bool operator==(const RuzXebPartialFactor& o) const;
    // Every field equal, NaN factors matching NaN (for file round trips).
    bool SameAs(const RuzXebPartialFactor& o) const;

    StoredBool m_bUserSet{true, StorageName(DIM_NONE, 420)};
    StoredInt m_nUse{0, StorageName(DIM_NONE, 474)};
    std::array<double, 6> m_dFactors{};
    StoredDouble m_dUnfavPermanent{0.0, StorageName(DIM_NONE, 552)};
    StoredDouble m_dUnfavVariable{0.0, StorageName(DIM_NONE, 553)};
    StoredInt m_nLibraryIndex{0, StorageName()};
    StoredString m_sName{"", StorageName(DIM_NONE, 473)};
};

// Escapes & < > " ' for XML text.
std::string XmlEscape(const std::string& text);

// The built-in partial-factor sets, in library order (SLS, DA1-1, DA1-2), none in use.
// The one copy: the desktop's library and automation both start from it.
std::vector<RuzXebPartialFactor> BuiltInPartialFactorSets();

} // namespace Vexal::Data

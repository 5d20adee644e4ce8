#pragma once
// The record bases: every model record derives from BaseEntity; records with a
// name derive from NamedEntity.

#include "platform/core/Storage.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexal
{

class BaseEntity
{
public:
    // Every record passes 0; the number is kept but has no further meaning.
    explicit BaseEntity(unsigned nNumber = 0) : m_nNumber(nNumber) {}
    BaseEntity(const BaseEntity&) = default;
    BaseEntity& operator=(const BaseEntity&) = default;
    BaseEntity(BaseEntity&&) noexcept = default;
    BaseEntity& operator=(BaseEntity&&) noexcept = default;
    virtual ~BaseEntity() = default;

    // A new, independent copy of the record (of its most derived type when the
    // derived class overrides it, which every polymorphically used record must).
    virtual std::unique_ptr<BaseEntity> Clone() const
    {
        return std::make_unique<BaseEntity>(*this);
    }

    // Identifier text and record numbers: set only by the data-file modules.
    void SetSid(const std::string& sSid) { m_sSid = sSid; }
    const std::string& Sid() const { return m_sSid; }
    void SetRecs(const std::vector<int>& vRecs) { m_vRecs = vRecs; }
    const std::vector<int>& Recs() const { return m_vRecs; }
    void ClearRec() { m_vRecs.clear(); }
    void PushRec(int nRec) { m_vRecs.push_back(nRec); }

    unsigned Number() const { return m_nNumber; }

    bool operator==(const BaseEntity& other) const
    {
        return m_nNumber == other.m_nNumber && m_sSid == other.m_sSid && m_vRecs == other.m_vRecs;
    }

private:
    unsigned m_nNumber = 0;
    std::string m_sSid;
    std::vector<int> m_vRecs;
};

class NamedEntity : public BaseEntity
{
public:
    // The name is stored under the name id (dimension 0).
    explicit NamedEntity(JsonNameID nameId = 0, const std::string& sName = std::string())
        : BaseEntity(0), m_sName(sName, StorageName(nameId))
    {
    }
    NamedEntity(const NamedEntity&) = default;
    NamedEntity& operator=(const NamedEntity&) = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<NamedEntity>(*this);
    }

    const std::string& Name() const { return m_sName.Value(); }
    void SetName(const std::string& sName) { m_sName = sName; }
    // The name with its storage name, for the data file.
    const StoredString& SCStrName() const { return m_sName; }
    StoredString& SCStrName() { return m_sName; }

    bool operator==(const NamedEntity& other) const
    {
        return BaseEntity::operator==(other) && m_sName == other.m_sName;
    }

private:
    StoredString m_sName;
};

} // namespace Vexal

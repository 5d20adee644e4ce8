#pragma once
// Stored values: a value together with its storage name (the JSON member it is
// written under and the physical dimension it carries).
//
//   Storage<Primitive<double>> m_dLevel{0.0, StorageName(DIM_LENGTH, 433)};
//   Storage<Primitive<int>>    m_nCount{1, 465};        // a bare id: dimension 0
//   Storage<std::string>       m_sName{"", 538};
//
//   double d = m_dLevel;          // reads the value (implicit conversion)
//   m_dLevel = 2.5;               // sets the value, keeps the name
//   m_dLevel.Set(2.5);            // the same
//   m_dLevel.Value() += 1.0;      // Value() gives a reference
//   other = m_dLevel;             // copies value AND name (copy assignment)
//   m_dLevel.Name().Id()          // 433
//
// Equality compares value and name; for doubles it is the plain == (NaN is
// never equal), so records that need "same bits" compare themselves.

#include "platform/core/Dimension.h"
#include "platform/core/JsonNames.h"

#include <string>
#include <type_traits>
#include <utility>

namespace Vexal
{

class StorageName
{
public:
    // No name, dimension 0.
    constexpr StorageName() = default;
    // A name id alone, dimension 0. Implicit, so a bare id passes as a name.
    constexpr StorageName(JsonNameID id) : m_nId(id) {}
    // Dimension first, then the name id.
    constexpr StorageName(int nDimension, JsonNameID id) : m_nDimension(nDimension), m_nId(id) {}
    // Dimension, the name id and a second id that a reader also accepts when
    // the first is absent (the writer always uses the first).
    constexpr StorageName(int nDimension, JsonNameID id, JsonNameID idAlt)
        : m_nDimension(nDimension), m_nId(id), m_nAltId(idAlt)
    {
    }

    constexpr int GetDimension() const { return m_nDimension; }
    constexpr JsonNameID Id() const { return m_nId; }
    constexpr JsonNameID AltId() const { return m_nAltId; }
    constexpr bool IsEmpty() const { return m_nId == 0; }
    // The JSON member name of the id (empty for id 0 or an unknown id).
    const std::string& JsonMemberName() const { return JsonName(m_nId); }

    constexpr bool operator==(const StorageName&) const = default;

private:
    int m_nDimension = DIM_NONE;
    JsonNameID m_nId = 0;
    JsonNameID m_nAltId = 0;
};

// Marks a plain type (int, bool, double, float) as a stored value's type:
// Storage<Primitive<int>> holds an int.
template <class T> struct Primitive
{
    static_assert(std::is_arithmetic_v<T>, "Primitive wraps arithmetic types");
    using value_type = T;
};

namespace detail
{
template <class T> struct StorageValue
{
    using type = T;
};
template <class T> struct StorageValue<Primitive<T>>
{
    using type = T;
};
} // namespace detail

template <class T> class Storage
{
public:
    using value_type = typename detail::StorageValue<T>::type;

    Storage() = default;
    Storage(value_type value, StorageName name) : m_value(std::move(value)), m_name(name) {}
    // A default value with a name: Storage<std::string> s(StorageName(538)).
    explicit Storage(StorageName name) : m_value(), m_name(name) {}
    // A value alone would silently become a name id (StoredInt n(5) is not
    // the value 5): refused. Give value and name: StoredInt n{5, 465}.
    explicit Storage(const value_type&) = delete;

    Storage(const Storage&) = default;
    Storage(Storage&&) = default;
    // Copy and move assignment take value and name.
    Storage& operator=(const Storage&) = default;
    Storage& operator=(Storage&&) = default;

    // Assigning a plain value sets the value only; the name stays.
    Storage& operator=(const value_type& value)
    {
        m_value = value;
        return *this;
    }
    template <class U>
    requires(std::is_arithmetic_v<value_type>&& std::is_arithmetic_v<U> &&
             !std::is_same_v<U, value_type>) Storage&
    operator=(U value)
    {
        m_value = static_cast<value_type>(value);
        return *this;
    }

    operator const value_type&() const { return m_value; }
    const value_type& Value() const { return m_value; }
    value_type& Value() { return m_value; }
    void Set(const value_type& value) { m_value = value; }

    const StorageName& Name() const { return m_name; }
    void SetName(const StorageName& name) { m_name = name; }
    JsonNameID Id() const { return m_name.Id(); }
    int GetDimension() const { return m_name.GetDimension(); }

    bool operator==(const Storage& other) const
    {
        return m_value == other.m_value && m_name == other.m_name;
    }

private:
    value_type m_value{};
    StorageName m_name;
};

// A stored value whose storage name is fixed by its type, so that a record held by the
// thousand (a node result per node and increment) holds its values alone. It reads and
// sets like a Storage of the same type; Name() gives the fixed name.
//
//   NamedValue<double, DIM_LENGTH, 433> m_dLevel;   // sizeof is sizeof(double)
template <class T, int kDimension, JsonNameID kId> class NamedValue
{
public:
    static_assert(std::is_arithmetic_v<T>, "NamedValue holds arithmetic types");
    using value_type = T;

    constexpr NamedValue() = default;
    constexpr NamedValue(T value) : m_value(value) {}
    constexpr NamedValue& operator=(T value)
    {
        m_value = value;
        return *this;
    }

    constexpr operator const T&() const { return m_value; }
    constexpr const T& Value() const { return m_value; }
    constexpr T& Value() { return m_value; }
    constexpr void Set(T value) { m_value = value; }

    static constexpr StorageName Name() { return StorageName(kDimension, kId); }
    static constexpr JsonNameID Id() { return kId; }
    static constexpr int GetDimension() { return kDimension; }

    constexpr bool operator==(const NamedValue&) const = default;

private:
    T m_value{};
};

using StoredInt = Storage<Primitive<int>>;
using StoredBool = Storage<Primitive<bool>>;
using StoredDouble = Storage<Primitive<double>>;
using StoredString = Storage<std::string>;

} // namespace Vexal

#pragma once
// A named list of (x, y) points with unit dimensions, linear interpolation in
// both directions, ranges, a slope table, ordered insertion and row editing.

#include "model/Range.h"
#include "platform/core/Entity.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vexal::Data
{

template <typename T> struct CTablePoint
{
    T x = std::numeric_limits<T>::quiet_NaN();
    T y = std::numeric_limits<T>::quiet_NaN();

    CTablePoint() = default;
    CTablePoint(T px, T py) : x(px), y(py) {}
    // An empty row holds two NaN values.
    bool IsEmpty() const { return x != x && y != y; }
    bool operator==(const CTablePoint& o) const
    {
        // bitwise-tolerant equality: NaN rows compare equal to NaN rows
        auto same = [](T a, T b) { return a == b || (a != a && b != b); };
        return same(x, o.x) && same(y, o.y);
    }
};

template <typename T> class CTableT : public Vexal::NamedEntity
{
public:
    using Point = CTablePoint<T>;

    explicit CTableT(int xDimension = 0, int yDimension = 0, int rows = 0);
    CTableT(const CTableT&) = default;
    CTableT& operator=(const CTableT&) = default;
    ~CTableT() override = default;

    std::unique_ptr<Vexal::BaseEntity> Clone() const override
    {
        return std::make_unique<CTableT>(*this);
    }

    // Smallest and largest x (or y) over all rows. An empty table gives
    // (largest finite value, smallest positive normal value).
    std::pair<T, T> GetXRange() const;
    std::pair<T, T> GetYRange() const;

    // Linear interpolation; throws CRange<T> as documented in the .cpp.
    T GetYAtX(T x, bool noThrow = false) const;
    T GetXAtY(T y, bool noThrow = false) const;
    std::vector<T> GetAllXAtY(T y) const;

    // Slope table titled "Derivative".
    CTableT GetDerivative() const;

    bool InsertPoint(const Point& p);
    void InsertRows(int i, int n);
    bool SetNumRows(int n);
    bool SetPoint(int i, const Point& p);

    int NumRows() const { return static_cast<int>(m_vPoints.size()); }
    const Point& GetPoint(int i) const { return m_vPoints.at(static_cast<size_t>(i)); }
    const std::vector<Point>& Points() const { return m_vPoints; }
    std::vector<Point>& Points() { return m_vPoints; }

    int XDimension() const { return m_nXDim; }
    int YDimension() const { return m_nYDim; }
    void SetXDimension(int d) { m_nXDim = d; }
    void SetYDimension(int d) { m_nYDim = d; }
    const std::string& Title() const { return m_sTitle; }
    void SetTitle(const std::string& s) { m_sTitle = s; }

    std::vector<Point> m_vPoints;
    int m_nXDim = 0;
    int m_nYDim = 0;
    std::string m_sLabel1;
    std::string m_sLabel2;
    std::string m_sTitle;
    char m_cOpenBracket = '(';
    char m_cCloseBracket = ')';
    std::string m_sListSeparator = ",";
};

class CTableD : public CTableT<double>
{
public:
    using CTableT<double>::CTableT;
    CTableD() : CTableT<double>(0, 0, 0) {}
    CTableD(const CTableT<double>& t) : CTableT<double>(t) {}
    std::unique_ptr<Vexal::BaseEntity> Clone() const override
    {
        return std::make_unique<CTableD>(*this);
    }
};

extern template class CTableT<double>;

} // namespace Vexal::Data

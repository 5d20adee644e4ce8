// The double table: interpolation, ranges and their error codes, the slope
// table, ordered insertion and row editing.
#include "model/Pile.h"
#include "model/TableD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace Vexal::Data;
using Range = Vexal::Util::CRange<double>;

namespace
{

// Appends the pairs straight to m_vPoints, so a case can hold repeated or nearly equal x values
// that InsertPoint would refuse. The third constructor argument is the row count, so the table
// starts empty. xdim and ydim are passed through unchanged.
CTableD Table(const std::vector<std::pair<double, double>>& rows, int xdim = 0, int ydim = 0)
{
    CTableD t(xdim, ydim, 0);
    for (const auto& [x, y] : rows)
        t.m_vPoints.emplace_back(x, y);
    return t;
}

// Either a value or the range code and value it threw.
struct Outcome
{
    std::optional<double> value;
    int code = -1;
    double limit = 0.0;
};

// Runs the lookup and keeps either its value or, when it throws CRange<double>, the range code and
// the limit value. Any other exception type passes through to the test.
template <class F> Outcome Lookup(F f)
{
    Outcome o;
    try
    {
        o.value = f();
    }
    catch (const Range& r)
    {
        o.code = r.m_nCode;
        o.limit = r.m_value;
    }
    return o;
}

struct LookupCase
{
    const char* what;
    std::vector<std::pair<double, double>> rows;
    double x;
    bool noThrow;
    // When value is set, code and limit are not checked; when it is empty, only code and limit
    // are.
    std::optional<double> value; // expected value, or none when a range error is expected
    int code;
    double limit;
};

TEST(DoubleTable, YAtXAnswersOrThrowsItsRangeCode)
{
    const std::vector<std::pair<double, double>> abc = {{0, 0}, {1, 10}, {2, 30}};
    const double big = std::numeric_limits<double>::max();
    // Worked cases: "inside" at 1.5 lies between (1,10) and (2,30), giving 10 + 0.5·20 = 20.
    // "above" reports code 0 with the last x, 2.0, and "below" code 1 with the first x, 0.0. A
    // near-zero interval gives code 3 even with noThrow set. An empty table without noThrow gives
    // code 1 with the largest double. "all negative" gives -5 + 0.5·4 = -3.
    const LookupCase cases[] = {
        {"inside", abc, 1.5, false, 20.0, -1, 0},
        {"last row", abc, 2.0, false, 30.0, -1, 0},
        {"above", abc, 3.0, false, std::nullopt, 0, 2.0},
        {"above, no throw", abc, 3.0, true, 0.0, -1, 0},
        {"below", abc, -1.0, false, std::nullopt, 1, 0.0},
        {"repeated x passes on", {{0, 0}, {1, 10}, {1, 20}, {2, 30}}, 1.0, false, 20.0, -1, 0},
        {"interval too narrow", {{0, 0}, {1, 10}, {1 + 1e-12, 20}}, 1.0, false, std::nullopt, 3, 0},
        {"narrow ignores no throw",
         {{0, 0}, {1, 10}, {1 + 1e-12, 20}},
         1.0,
         true,
         std::nullopt,
         3,
         0},
        {"empty, no throw", {}, 5.0, true, 0.0, -1, 0},
        {"empty", {}, 5.0, false, std::nullopt, 1, big},
        {"NaN argument", abc, std::nan(""), false, 0.0, -1, 0},
        {"all negative", {{-3, -5}, {-2, -1}}, -2.5, false, -3.0, -1, 0},
    };
    for (const LookupCase& c : cases)
    {
        const CTableD t = Table(c.rows);
        const Outcome o = Lookup([&] { return t.GetYAtX(c.x, c.noThrow); });
        if (c.value)
        {
            ASSERT_TRUE(o.value.has_value()) << c.what << ": threw code " << o.code;
            EXPECT_DOUBLE_EQ(*o.value, *c.value) << c.what;
        }
        else
        {
            EXPECT_FALSE(o.value.has_value()) << c.what;
            EXPECT_EQ(o.code, c.code) << c.what;
            EXPECT_EQ(o.limit, c.limit) << c.what;
        }
    }
}

// The range error derives from std::exception with a non-empty what(), so a handler for
// std::exception also catches it; its Code() for an x past the last row is AboveRange.
TEST(DoubleTable, RangeErrorIsAStandardException)
{
    const CTableD t = Table({{0, 0}, {1, 1}});
    try
    {
        t.GetYAtX(4.0);
        FAIL() << "no exception";
    }
    catch (const std::exception& e)
    {
        EXPECT_NE(std::string(e.what()), "");
        ASSERT_NE(dynamic_cast<const Range*>(&e), nullptr);
        EXPECT_EQ(dynamic_cast<const Range&>(e).Code(), Range::AboveRange);
    }
}

TEST(DoubleTable, RangesOfEmptyAndNegativeTables)
{
    // Three empty rows yield a range of (largest double, smallest positive normal double), which
    // is not a real span. All-negative y values give -5 to -1, so neither bound is clamped at
    // zero.
    const auto empty = CTableD(0, 0, 3).GetXRange(); // three empty rows
    EXPECT_EQ(empty.first, 1.7976931348623157e308);
    EXPECT_EQ(empty.second, 2.2250738585072014e-308);
    const auto neg = Table({{-3, -5}, {-2, -1}}).GetYRange();
    EXPECT_EQ(neg.first, -5.0);
    EXPECT_EQ(neg.second, -1.0);
}

TEST(DoubleTable, XAtYNeedsExactlyOneInterval)
{
    // The tent 0, 10, 0 crosses y = 5 twice, at 0.5 and 1.5. GetAllXAtY returns both, while
    // GetXAtY throws code 3 even with noThrow. On the rising table, y = 20 gives 1 + (20−10)/20 =
    // 1.5. y = 31 throws code 0 with the last y, 30, and y = -5 with noThrow returns 0.
    const CTableD t = Table({{0, 0}, {1, 10}, {2, 0}});
    EXPECT_EQ(t.GetAllXAtY(5.0), (std::vector<double>{0.5, 1.5}));
    EXPECT_EQ(Lookup([&] { return t.GetXAtY(5.0, true); }).code, 3);
    const CTableD mono = Table({{0, 0}, {1, 10}, {2, 30}});
    EXPECT_DOUBLE_EQ(mono.GetXAtY(20.0), 1.5);
    EXPECT_DOUBLE_EQ(mono.GetXAtY(30.0), 2.0);
    const Outcome above = Lookup([&] { return mono.GetXAtY(31.0); });
    EXPECT_EQ(above.code, 0);
    EXPECT_EQ(above.limit, 30.0);
    EXPECT_EQ(mono.GetXAtY(-5.0, true), 0.0);
    EXPECT_TRUE(CTableD(0, 0, 0).GetAllXAtY(1.0).empty());
}

TEST(DoubleTable, DerivativeTable)
{
    // For y = x² at 0, 1 and 2 the derivative rows hold 0, 2 and 4, the exact slopes, while the x
    // values stay as they were. The title becomes "Derivative", and dimensions (4, 6) give y
    // dimension 11.
    const CTableD parabola = Table({{0, 0}, {1, 1}, {2, 4}}, 4, 6);
    const CTableD d = parabola.GetDerivative();
    EXPECT_EQ(d.Title(), "Derivative");
    EXPECT_EQ(d.YDimension(), 11);
    ASSERT_EQ(d.NumRows(), 3);
    EXPECT_DOUBLE_EQ(d.GetPoint(0).y, 0.0);
    EXPECT_DOUBLE_EQ(d.GetPoint(1).y, 2.0);
    EXPECT_DOUBLE_EQ(d.GetPoint(2).y, 4.0);
    EXPECT_EQ(d.GetPoint(2).x, 2.0);

    // Each entry maps an (x, y) dimension pair to the derivative's y dimension; the pair (130,
    // 112) maps to 0.
    const std::tuple<int, int, int> dims[] = {
        {4, 6, 11}, {4, 11, 8}, {2, 6, 6}, {2, 11, 11}, {130, 112, 0}};
    for (const auto& [x, y, expected] : dims)
        EXPECT_EQ(Table({{0, 0}}, x, y).GetDerivative().YDimension(), expected) << x << "," << y;

    // One row gives slope 0, and two rows both get the chord slope (5−1)/2 = 2. Rows with equal x
    // have no slope, so the y value 5 stays.
    EXPECT_EQ(Table({{3, 7}}).GetDerivative().GetPoint(0).y, 0.0);
    const CTableD two = Table({{0, 1}, {2, 5}}).GetDerivative();
    EXPECT_EQ(two.GetPoint(0).y, 2.0);
    EXPECT_EQ(two.GetPoint(1).y, 2.0);
    const CTableD flat = Table({{1, 1}, {1, 5}}).GetDerivative();
    EXPECT_EQ(flat.GetPoint(1).y, 5.0); // no slope: the values stay
}

// InsertPoint keeps x ascending and refuses an x already present, so the row count stays 3. It
// accepts points before the first and after the last row, and refuses a NaN x.
TEST(DoubleTable, InsertPointKeepsXAscending)
{
    CTableD t = Table({{0, 0}, {2, 2}});
    EXPECT_TRUE(t.InsertPoint({1, 5}));
    EXPECT_EQ(t.Points(), Table({{0, 0}, {1, 5}, {2, 2}}).Points());
    EXPECT_FALSE(t.InsertPoint({1, 7}));
    EXPECT_EQ(t.NumRows(), 3);
    EXPECT_TRUE(t.InsertPoint({-1, 1}));
    EXPECT_TRUE(t.InsertPoint({9, 1}));
    EXPECT_EQ(t.GetPoint(0).x, -1.0);
    EXPECT_EQ(t.GetPoint(4).x, 9.0);
    EXPECT_FALSE(t.InsertPoint({std::nan(""), 1}));
}

// SetPoint beyond the end grows the table, filling the gap with (0, 0) rows; index 5 on five rows
// appends, and a negative index is refused. InsertRows adds empty rows but does nothing at index
// NumRows or at a negative index. SetNumRows both truncates and pads with empty rows.
TEST(DoubleTable, RowEditing)
{
    CTableD t = Table({{0, 0}, {1, 1}});
    EXPECT_TRUE(t.SetPoint(4, {7, 8}));
    ASSERT_EQ(t.NumRows(), 5);
    EXPECT_EQ(t.GetPoint(2), CTablePoint<double>(0, 0));
    EXPECT_EQ(t.GetPoint(3), CTablePoint<double>(0, 0));
    EXPECT_EQ(t.GetPoint(4), CTablePoint<double>(7, 8));
    EXPECT_FALSE(t.SetPoint(-1, {1, 1}));
    EXPECT_TRUE(t.SetPoint(5, {9, 9}));
    EXPECT_EQ(t.NumRows(), 6);

    t.InsertRows(1, 2);
    EXPECT_EQ(t.NumRows(), 8);
    EXPECT_TRUE(t.GetPoint(1).IsEmpty());
    t.InsertRows(8, 1); // at the end: nothing
    t.InsertRows(-1, 1);
    EXPECT_EQ(t.NumRows(), 8);
    EXPECT_TRUE(t.SetNumRows(2));
    EXPECT_EQ(t.NumRows(), 2);
    EXPECT_TRUE(t.SetNumRows(4));
    EXPECT_TRUE(t.GetPoint(3).IsEmpty());
}

// Clone returns a base pointer that casts to CTableD and carries the name, x dimension and points.
// Changing the original afterwards affects neither the clone nor the plain copy.
TEST(DoubleTable, CopiesAndClonesAreIndependent)
{
    CTableD t = Table({{0, 0}, {1, 1}}, 130, 112);
    t.SetName("M-phi");
    const auto clone = t.Clone();
    CTableD copy = t;
    t.m_vPoints[0].y = 5;
    const auto* c = dynamic_cast<const CTableD*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetPoint(0).y, 0.0);
    EXPECT_EQ(c->Name(), "M-phi");
    EXPECT_EQ(c->XDimension(), 130);
    EXPECT_EQ(copy.GetPoint(0).y, 0.0);
}

} // namespace

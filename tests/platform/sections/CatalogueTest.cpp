// Outlines of every shape against a numerical integration of their own membership test, the
// steel catalogue against published section tables, and the sheet piles' element values.
#include "platform/sections/SteelCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace Vexal::Data;

namespace
{

// Area, centroid and second moments summed over a fine grid of the outline's extent.
struct GridSums
{
    double area = 0.0, sx = 0.0, sy = 0.0, iyy = 0.0, ixx = 0.0;
};

GridSums Integrate(const CSecGeom& g, int n = 600)
{
    GridSums s;
    const auto e = g.Extent();
    const double dx = (e[1] - e[0]) / n, dy = (e[3] - e[2]) / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const CPoint2 p(e[0] + (i + 0.5) * dx, e[2] + (j + 0.5) * dy);
            if (!g.Contains(p)) continue;
            const double a = dx * dy;
            s.area += a;
            s.sx += a * p.x;
            s.sy += a * p.y;
            s.iyy += a * p.y * p.y;
            s.ixx += a * p.x * p.x;
        }
    return s;
}

double PolygonArea(const std::vector<CPoint2>& ring)
{
    double a = 0.0;
    for (size_t i = 0; i < ring.size(); ++i)
        a += ring[i].Cross(ring[(i + 1) % ring.size()]);
    return std::fabs(a) / 2.0;
}

} // namespace

TEST(SecGeomShapes, AreaCentroidAndMomentsAgreeWithTheOutlineItself)
{
    const char* texts[] = {"ELLIPSE 0.9 0.6",
                           "ELLIPTUBE 0.9 0.6 0.05",
                           "TBEAM 0.8 1.2 0.2 0.3",
                           "TAPER 0.8 0.3 0.6",
                           "ISECTION 0.4 0.3 0.0135 0.024 0.027",
                           "ISECTION 0.4 0.3 0.0135 0.024 0.027 MINOR",
                           "ROUNDED 1.5 0.9",
                           "BOX 0.8 0.6 0.05"};
    for (const char* t : texts)
    {
        auto g = CSecGeom::Parse(t);
        ASSERT_TRUE(g) << t;
        const GridSums s = Integrate(*g);
        const double a = g->Area();
        const CTensor2 i = g->SecondMoments();
        const auto e = g->Extent();
        const double size = std::max(e[1] - e[0], e[3] - e[2]);
        EXPECT_NEAR(s.area, a, 0.01 * a) << t;
        // The outline's coordinates are about its centroid.
        EXPECT_NEAR(s.sx / s.area, 0.0, 2e-3 * size) << t;
        EXPECT_NEAR(s.sy / s.area, 0.0, 2e-3 * size) << t;
        EXPECT_NEAR(s.iyy, i[0], 0.01 * i[0]) << t;
        EXPECT_NEAR(s.ixx, i[3], 0.01 * i[3]) << t;
        // The drawn boundary encloses the same area.
        const auto rings = g->Boundary();
        ASSERT_FALSE(rings.empty()) << t;
        double drawn = PolygonArea(rings[0]);
        for (size_t k = 1; k < rings.size(); ++k)
            drawn -= PolygonArea(rings[k]);
        EXPECT_NEAR(drawn, a, 0.01 * a) << t;
    }
}

TEST(SecGeomShapes, MinorAxisTurnSwapsExtentsMomentsAndModuli)
{
    const CSecGeom major = CSecGeom::ISection(0.4, 0.3, 0.0135, 0.024, 0.027);
    const CSecGeom minor = CSecGeom::ISection(0.4, 0.3, 0.0135, 0.024, 0.027, true);
    EXPECT_DOUBLE_EQ(major.SecondMoments()[0], minor.SecondMoments()[3]);
    EXPECT_DOUBLE_EQ(major.SecondMoments()[3], minor.SecondMoments()[0]);
    EXPECT_DOUBLE_EQ(major.PlasticModuli()[0], minor.PlasticModuli()[1]);
    EXPECT_DOUBLE_EQ(major.Extent()[3] - major.Extent()[2], 0.4); // depth along y
    EXPECT_DOUBLE_EQ(minor.Extent()[1] - minor.Extent()[0], 0.4); // along x when turned
    // A point in the web of the upright section lies in the web of the turned one turned.
    EXPECT_TRUE(major.Contains({0.0, 0.1}));
    EXPECT_FALSE(major.Contains({0.1, 0.0}));
    EXPECT_TRUE(minor.Contains({0.1, 0.0}));
    EXPECT_FALSE(minor.Contains({0.0, 0.1}));
    // Sheet pile descriptions carry area and second moment in the powers of the unit.
    const CSecGeom sheet = CSecGeom::Sheet(true, 0.38, 0.63, 0.0095, 0.0095, 0.009475, 2.1546e-4);
    EXPECT_EQ(sheet.Description(1000.0), "ZSHEET 380 630 9.5 9.5 9475 215460000");
    auto back = CSecGeom::Parse(sheet.Description(1000.0), 1000.0);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->Area(), 0.009475, 1e-15);
    EXPECT_NEAR(back->SecondMoments()[0], 2.1546e-4, 1e-15);
}

// Published values of a few profiles, in the tables' own units (cm or in): area, second
// moments, elastic and plastic moduli about the major then the minor axis.
struct Published
{
    const char* designation;
    double unit; // metres per table length unit
    double a, i0, i1, w0, w1, z0, z1;
};

TEST(SteelCatalogue, PropertiesMatchThePublishedTablesWithinTheirRounding)
{
    const Published table[] = {
        // EN 10365 HE and IPE tables.
        {"HEB 200", 0.01, 78.08, 5696, 2003, 569.6, 200.3, 642.5, 305.8},
        {"HEB 300", 0.01, 149.1, 25170, 8563, 1678, 570.9, 1869, 870.1},
        {"IPE 400", 0.01, 84.46, 23130, 1318, 1156, 146.4, 1307, 229.0},
        // ASTM A6 shapes with the usual published properties.
        {"HP12x53", 0.0254, 15.5, 393, 127, 66.7, 21.1, 74.0, 32.2},
        // EN 10210-2 circular hollow section.
        {"CHS 323.9x10", 0.01, 98.6, 12200, 12200, 751, 751, 986, 986},
    };
    const CSteelCatalogue& cat = CSteelCatalogue::Standard();
    for (const Published& p : table)
    {
        const CSteelProfile* profile = cat.Find(p.designation);
        ASSERT_NE(profile, nullptr) << p.designation;
        const CSectionProps c = profile->Properties();
        const double u = p.unit;
        // The tables give three or four significant figures.
        auto near = [&](double computed, double published, double power, const char* what)
        {
            const double expected = published * std::pow(u, power);
            EXPECT_NEAR(computed, expected, 0.005 * expected) << p.designation << " " << what;
        };
        near(c.area, p.a, 2, "area");
        near(c.second[0], p.i0, 4, "I major");
        near(c.second[1], p.i1, 4, "I minor");
        near(c.elastic[0], p.w0, 3, "Wel major");
        near(c.elastic[1], p.w1, 3, "Wel minor");
        near(c.plastic[0], p.z0, 3, "Wpl major");
        near(c.plastic[1], p.z1, 3, "Wpl minor");
        // Bending about the minor axis gives the minor values first.
        const CSectionProps m = profile->Properties(true);
        EXPECT_DOUBLE_EQ(m.second[0], c.second[1]) << p.designation;
        EXPECT_DOUBLE_EQ(m.plastic[0], c.plastic[1]) << p.designation;
    }
}

TEST(SteelCatalogue, EveryRolledProfileWeighsWhatItsDesignationSays)
{
    // "HP 305x110" is 110 kg/m, "HP12x53" 53 lb/ft; steel of 7850 kg/m3.
    int checked = 0;
    for (const CSteelProfile& p : CSteelCatalogue::Standard().Profiles())
    {
        if (p.kind != CSteelProfile::KindI) continue;
        const auto x = p.designation.find('x');
        if (x == std::string::npos) continue; // "HEB 300": no mass in the name
        const double nominal = std::stod(p.designation.substr(x + 1));
        const bool imperial = p.designation.find(' ') == std::string::npos;
        const double mass = p.Outline().Area() * 7850.0 / (imperial ? 1.48816 : 1.0);
        EXPECT_NEAR(mass, nominal, 0.02 * nominal) << p.designation;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(SteelCatalogue, ASheetPileIsOnePileOfTheWallsPerMetreValues)
{
    const CSteelCatalogue& cat = CSteelCatalogue::Standard();
    const CSteelProfile* z = cat.Find("Z 630x380x9.5");
    ASSERT_NE(z, nullptr);
    const CSectionProps e = z->Properties();
    // 150.4 cm2/m, 34200 cm4/m, 1800 cm3/m over a pile of 0.63 m.
    EXPECT_NEAR(e.area, 150.4e-4 * 0.63, 1e-12);
    EXPECT_NEAR(e.second[0], 34200e-8 * 0.63, 1e-12);
    EXPECT_NEAR(e.elastic[0], 1800e-6 * 0.63, 1e-12);
    EXPECT_EQ(z->Outline().Extent()[1] - z->Outline().Extent()[0], 0.63);
    // For every sheet pile the published elastic modulus is its second moment over half the
    // height, and the element's outline gives the same within the table's rounding.
    for (const CSteelProfile& p : cat.Profiles())
    {
        if (p.kind != CSteelProfile::KindUSheet && p.kind != CSteelProfile::KindZSheet) continue;
        const CSectionProps s = SectionProperties(p.Outline());
        EXPECT_NEAR(s.elastic[0], p.Properties().elastic[0], 0.005 * s.elastic[0]) << p.designation;
        EXPECT_GT(p.Properties().plastic[0], p.Properties().elastic[0]) << p.designation;
    }
}

TEST(SteelCatalogue, FamiliesAndFaultyTexts)
{
    const CSteelCatalogue& cat = CSteelCatalogue::Standard();
    for (const std::string& family : cat.Families())
        EXPECT_FALSE(cat.InFamily(family).empty()) << family;
    EXPECT_EQ(cat.Find("HP 400x999"), nullptr);

    const char* bad[] = {
        "HP 1 | 1 | 1 | 1 | 1 | 1",                              // before any family
        "family | A | Q | mm",                                   // unknown kind
        "family | A | I | ft",                                   // unknown unit
        "family | A | I | mm\nHP 1 | 200 | 205 | 9 | 9",         // a value short
        "family | A | I | mm\nHP 1 | 200 | 205 | 9 | 9 | x",     // not a number
        "family | A | I | mm\nHP 1 | 200 | 205 | 9 | 150 | 10",  // flanges leave no web
        "family | A | O | mm\nCHS 1 | 100 | 5\nCHS 1 | 100 | 6", // given twice
    };
    for (const char* text : bad)
        EXPECT_THROW(CSteelCatalogue::Parse(text), std::runtime_error) << text;
    try
    {
        CSteelCatalogue::Parse("# comment\nfamily | A | O | mm\nCHS 1 | 100 | 60");
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

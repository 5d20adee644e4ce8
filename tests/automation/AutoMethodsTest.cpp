// The method table against the shipped interface description, and what every
// method does without a document.

#include "app/automation/AutoMethods.h"
#include "AutoFixture.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

using namespace Xeb;
using namespace XebAutoTest;

namespace
{

// One method as the description lists it: its name, and the type letters of its in and out
// arguments joined in order, such as "ni" for a 16-bit then a 32-bit argument.
struct XmlMethod
{
    std::string name, in, out;
};

// Returns the text between name=" and the next quote, or an empty string when the tag has no such
// attribute. For example, Attr of <arg type="d" direction="in"/> with "type" starts two characters
// past "type" and returns "d".
std::string Attr(const std::string& tag, const std::string& name)
{
    const std::size_t at = tag.find(name + "=\"");
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size() + 2;
    return tag.substr(start, tag.find('"', start) - start);
}

// The methods of one interface of the description, in file order.
std::vector<XmlMethod> ReadInterface(const std::string& xml, const std::string& interface)
{
    std::vector<XmlMethod> methods;
    // The search starts at the interface's opening tag and ends at its closing tag. When the
    // interface is absent, pos is npos, the loop never runs and no methods are returned.
    std::size_t pos = xml.find("<interface name=\"" + interface + "\"");
    const std::size_t end = xml.find("</interface>", pos);
    while (pos != std::string::npos)
    {
        // Each pass moves to the next '<' after the previous tag and stops at the first tag that
        // starts at or beyond the interface's closing tag.
        const std::size_t open = xml.find('<', pos + 1);
        if (open == std::string::npos || open >= end) break;
        const std::string tag = xml.substr(open, xml.find('>', open) - open + 1);
        // rfind with position 0 only tests the prefix. Each arg is added to the most recent
        // method, and args met before any method are dropped.
        if (tag.rfind("<method ", 0) == 0) methods.push_back({Attr(tag, "name"), "", ""});
        if (tag.rfind("<arg ", 0) == 0 && !methods.empty())
            (Attr(tag, "direction") == "out" ? methods.back().out : methods.back().in) +=
                Attr(tag, "type");
        pos = open;
    }
    return methods;
}

std::string ShippedXml()
{
    // The description is read from the source tree. If the file cannot be read, the text is empty
    // and the size comparison below fails instead of passing vacuously.
    std::ifstream f(std::string(XEB_SOURCE_DIR) +
                    "/app/automation/com.vexal.xebLib_20_0.IXebAuto.xml");
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Zero arguments of the method's types.
std::vector<AutoValue> ZeroArguments(const AutoMethod& m)
{
    std::vector<AutoValue> in;
    // Each type letter gets a zero of its type, and any letter other than n, i or d gets an empty
    // string. For example, "sni" gives "", 0 and 0.
    for (char c : m.in)
        switch (c)
        {
        case 'n':
            in.emplace_back(std::int16_t{0});
            break;
        case 'i':
            in.emplace_back(std::int32_t{0});
            break;
        case 'd':
            in.emplace_back(0.0);
            break;
        default:
            in.emplace_back(std::string());
            break;
        }
    return in;
}

} // namespace

TEST(AutoMethods, ShippedDescriptionListsTheMethodsInContractOrderWithTheirSignatures)
{
    const std::vector<XmlMethod> xml =
        ReadInterface(ShippedXml(), "com.vexal.xebLib_20_0.IXebAuto");
    const std::vector<AutoMethod>& table = AutoMethods();
    // The names and signatures are compared index by index, so the order of the table must match
    // the description as well as its contents.
    ASSERT_EQ(table.size(), 122u);
    ASSERT_EQ(xml.size(), table.size());
    for (std::size_t i = 0; i < xml.size(); ++i)
    {
        EXPECT_EQ(xml[i].name, table[i].name) << "method " << i + 1;
        EXPECT_EQ(xml[i].in, table[i].in) << table[i].name;
        EXPECT_EQ(xml[i].out, table[i].out) << table[i].name;
    }
    // Anchors of the contract order, one per family.
    const std::vector<std::pair<int, std::string>> anchors = {{1, "Add"},
                                                              {5, "New"},
                                                              {26, "DeleteAllNodes"},
                                                              {29, "SetMaxIterations"},
                                                              {34, "GetNumNodes"},
                                                              {51, "GetNumSoils"},
                                                              {69, "GetMaxDeflection"},
                                                              {77, "ImportData"},
                                                              {85, "SetSoilKq"},
                                                              {91, "GetNumModificationFactors"},
                                                              {96, "GetMaxMomentNode"},
                                                              {104, "AddLoadAtLevel"},
                                                              {114, "SetLengthUnit"},
                                                              {122, "GenerateNodes"}};
    // The anchors are 1-based positions, hence n - 1.
    for (const auto& [n, name] : anchors)
        EXPECT_EQ(table[static_cast<std::size_t>(n - 1)].name, name);
    // Agreed signatures of a few methods with unusual arguments.
    EXPECT_EQ(FindAutoMethod("GetNodeShear")->in, "ni");
    EXPECT_EQ(FindAutoMethod("GetModificationFactor")->out, "ddn");
    // A path followed by the thirteen flags that the selection export takes in the export tests.
    EXPECT_EQ(FindAutoMethod("ExportOutputSelection")->in, "s" + std::string(13, 'i'));
    EXPECT_EQ(FindAutoMethod("SetPYCurve")->in, "n" + std::string(12, 'd'));
    EXPECT_EQ(FindAutoMethod("Open")->out, "n");
}

TEST(AutoMethods, WithoutADocumentEveryModelMethodIsRefusedWithNoDocument)
{
    // These need no document: the connection test, Show, Reserved, Close, and New,
    // which makes one. Open and ImportData fail for their own reason.
    const std::set<std::string> free = {"Add", "Subtract", "Multiply", "Divide",
                                        "New", "Close",    "Show",     "Reserved"};
    for (const AutoMethod& m : AutoMethods())
    {
        // Exports are tested on their own below, with a document.
        if (free.count(m.name) || m.name.rfind("Export", 0) == 0) continue;
        // A fresh host and object for each method means a document one call might make cannot
        // serve the next.
        CHeadlessAutomationHost host;
        CXebAuto object(host);
        std::vector<AutoValue> out;
        const AutoResult r = m.call(object, ZeroArguments(m), out);
        EXPECT_EQ(r.code, AutoResult::Fail) << m.name;
        // With zero arguments Open gets an empty path, so it fails for that reason rather than for
        // "no document".
        if (m.name != "Open")
        {
            EXPECT_EQ(r.reason, "no document") << m.name;
        }
        EXPECT_EQ(host.NumOpenDocuments(), 0) << m.name;
    }
}

TEST(AutoMethods, ExportsWithoutAPathOrResultsAreRefusedWithTheirReason)
{
    CHeadlessAutomationHost host;
    CXebAuto object(host);
    ASSERT_TRUE(Ok(object.New("x")));
    for (const AutoMethod& m : AutoMethods())
    {
        if (m.name.rfind("Export", 0) != 0) continue;
        std::vector<AutoValue> out;
        // Zero arguments give an empty path, and the new document has no analysis, so only a
        // non-empty reason is required here.
        const AutoResult r = m.call(object, ZeroArguments(m), out);
        EXPECT_EQ(r.code, AutoResult::Fail) << m.name;
        EXPECT_FALSE(r.reason.empty()) << m.name;
    }
}

TEST(AutoMethods, TableCallsCheckTheirArguments)
{
    CHeadlessAutomationHost host;
    CXebAuto object(host);
    std::vector<AutoValue> out;
    const AutoMethod* add = FindAutoMethod("Add");
    // One argument where two are needed, then a string where a double is needed: both are refused
    // before any arithmetic.
    EXPECT_EQ(add->call(object, {1.0}, out).code, AutoResult::Fail);
    EXPECT_EQ(add->call(object, {1.0, std::string("x")}, out).code, AutoResult::Fail);
    ASSERT_TRUE(Ok(add->call(object, {1.5, 2.25}, out)));
    ASSERT_EQ(out.size(), 1u);
    // 1.5 + 2.25 = 3.75 is exact in a float too, so exact equality holds.
    EXPECT_EQ(std::get<double>(out[0]), 3.75);
    EXPECT_EQ(FindAutoMethod("NoSuchMethod"), nullptr);
}

TEST(AutoMethods, ArithmeticIsSinglePrecisionAndDivisionByZeroIsNoError)
{
    CHeadlessAutomationHost host;
    CXebAuto o(host);
    double r = 0;
    // Division by zero still succeeds: 1/0 gives +inf and 0/0 gives NaN.
    ASSERT_TRUE(Ok(o.Divide(1, 0, &r)));
    EXPECT_TRUE(std::isinf(r) && r > 0);
    ASSERT_TRUE(Ok(o.Divide(0, 0, &r)));
    EXPECT_TRUE(std::isnan(r));
    ASSERT_TRUE(Ok(o.Add(0.1, 0.2, &r)));
    // The sum is done in float and then widened, which differs from the double sum 0.1 + 0.2.
    EXPECT_EQ(r, static_cast<double>(0.1f + 0.2f));
    EXPECT_NE(r, 0.1 + 0.2);
    ASSERT_TRUE(Ok(o.Subtract(1, 3, &r)));
    EXPECT_EQ(r, -2.0);
    // 1e30 × 1e30 = 1e60, which is beyond the float maximum of about 3.4e38.
    ASSERT_TRUE(Ok(o.Multiply(1e30, 1e30, &r)));
    EXPECT_TRUE(std::isinf(r)); // overflows a float, not a double
    // Show reports OkFalse, not Ok, yet the host still records that it was shown.
    EXPECT_EQ(o.Show().code, AutoResult::OkFalse);
    EXPECT_TRUE(host.WasShown());
}

// The help book's pages for the help contexts, where the book is found, the usage events
// and the versions the About box lists.
#include "app/core/HelpContexts.h"
#include "app/core/ModuleVersions.h"
#include "app/core/UsageEvents.h"
#include "model/XebData.h"
#include "views/common/ViewKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace Xeb;

namespace
{
// The help book's folder in the source tree, which the checks below read page by page.
fs::path Book()
{
    return fs::path(XEB_SOURCE_DIR) / "app" / "help";
}
// Whole contents of a file; one that cannot be opened reads as empty.
std::string Read(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

// Every context leads to a page of the book that exists and holds its anchor; every page
// the project lists exists; every view kind with help has a context the book knows.
TEST(HelpBook, EveryContextHasItsPageAndAnchor)
{
    std::set<int> known;
    for (const auto& t : HelpTopics())
    {
        known.insert(t.context);
        const std::string page = t.page;
        // A page may carry an anchor after '#': with no '#', hash is npos and substr keeps the
        // whole name, so only the file is checked.
        const auto hash = page.find('#');
        const fs::path file = Book() / page.substr(0, hash);
        ASSERT_TRUE(fs::is_regular_file(file)) << t.context << " " << page;
        if (hash != std::string::npos)
        {
            // The anchor must appear as name="anchor" in the page's text.
            EXPECT_NE(Read(file).find("name=\"" + page.substr(hash + 1) + "\""), std::string::npos)
                << t.context << " " << page;
        }
    }
    // An unknown context number falls back to the contents page, and HelpNoView has its own page.
    EXPECT_EQ(HelpPageFor(static_cast<HelpContext>(9999)), kHelpContentsPage);
    EXPECT_EQ(HelpPageFor(HelpNoView), "getting-started.html");
    // TplCount itself is included; a view kind whose context is HelpNone has no help and is
    // skipped.
    for (int tpl = TplGraphics; tpl <= TplCount; ++tpl)
    {
        if (HelpContext c = HelpContextOfView(tpl); c != HelpNone)
        {
            EXPECT_TRUE(known.count(c)) << "template " << tpl;
        }
    }
    // Two mappings are pinned to exact context numbers, so a change to them fails here.
    EXPECT_EQ(HelpContextOfView(TplCalcView), 115);
    EXPECT_EQ(HelpContextOfView(TplSoil), 45);

    // Only the non-empty lines after the [FILES] heading count as listed pages; each must exist,
    // and more than five must be listed.
    std::istringstream project(Read(Book() / kHelpProjectFile));
    std::string line;
    bool files = false;
    int listed = 0;
    while (std::getline(project, line))
    {
        if (line == "[FILES]")
            files = true;
        else if (files && !line.empty())
        {
            ++listed;
            EXPECT_TRUE(fs::is_regular_file(Book() / line)) << line;
        }
    }
    EXPECT_GT(listed, 5);
    // The contents and the index name only pages that exist.
    for (const char* map : {"xeb.hhc", "xeb.hhk"})
    {
        const std::string text = Read(Book() / map);
        // A target follows name="Local" value=", which is 20 characters long, and runs to the next
        // quote; its anchor is dropped before the file check.
        for (size_t p = 0; (p = text.find("name=\"Local\" value=\"", p)) != std::string::npos;)
        {
            p += 20;
            const std::string target = text.substr(p, text.find('"', p) - p);
            EXPECT_TRUE(fs::is_regular_file(Book() / target.substr(0, target.find('#'))))
                << map << ": " << target;
        }
    }
}

// The book beside the program (build tree) or under share/xeb/help (installation).
TEST(HelpBook, FolderBesideTheProgramOrInItsInstallation)
{
    // A folder per process id keeps parallel runs apart; anything left by an earlier run with the
    // same id is removed first.
    const fs::path root = fs::temp_directory_path() / ("xeb-help-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // With only a bin folder beside the program there is no book and the result is empty.
    EXPECT_EQ(HelpBookFolder((root / "bin" / "xeb").string()), "");
    // Once share/xeb/help holds the project file, a program in bin finds it.
    fs::create_directories(root / "share" / "xeb" / "help");
    std::ofstream(root / "share" / "xeb" / "help" / kHelpProjectFile) << "[OPTIONS]\n";
    EXPECT_EQ(fs::path(HelpBookFolder((root / "bin" / "xeb").string())),
              root / "share" / "xeb" / "help");
    // With both a bin/help book and an installed one, the one beside the program wins.
    fs::create_directories(root / "bin" / "help");
    std::ofstream(root / "bin" / "help" / kHelpProjectFile) << "[OPTIONS]\n";
    EXPECT_EQ(fs::path(HelpBookFolder((root / "bin" / "xeb").string())), root / "bin" / "help");
    fs::remove_all(root);
}

TEST(UsageEvents, StartOfTheProgram)
{
    // The os event joins ID and VERSION_ID from the os-release text; with empty text only the
    // system name stays.
    const auto e =
        StartupUsageEvents("20.0.0", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n");
    EXPECT_EQ(e, (std::vector<std::string>{"version::20.0.0", "platform::64-bit",
                                           "os::Linux_debian_12"}));
    EXPECT_EQ(OsUsageName(""), "Linux");
}

TEST(UsageEvents, FeaturesOfAnAnalysis)
{
    Vexal::Data::XebData plain;
    EXPECT_EQ(AnalysisUsageEvents(plain),
              (std::vector<std::string>{"analyse", "analyse::nodes::generated", "analyse::standard",
                                        "analyse::increment type::load only"}));

    Vexal::Data::XebData m;
    m.m_General.m_nInputByNode = 1;
    m.m_General.SetAnalysisType(Vexal::Data::AnalysisType::Pushover);
    m.m_General.SetSoilModel(Vexal::Data::SoilModel::SpecifiedPY);
    m.m_General.SetIncrementType(Vexal::Data::IncrementType::LoadAndDisplacement);
    Vexal::Data::RuzPileSect explicitSection;
    explicitSection.SetMemberType(1);
    m.m_vSections.push_back(explicitSection);
    Vexal::Data::RuzPointData r;
    r.SetRotationalStiffness(1e6); // rotation only
    m.m_vRestraints.push_back(r);
    // A force of 0.0005 gives no force event, while a moment of -10 gives the moment event despite
    // its sign.
    Vexal::Data::RuzLoadData small, moment;
    small.SetForce(0.0005); // below the threshold
    moment.SetMoment(-10.0);
    m.m_vLoads = {small, moment};
    m.m_vSurcharges.emplace_back();
    EXPECT_EQ(AnalysisUsageEvents(m),
              (std::vector<std::string>{"analyse", "analyse::nodes::userdef", "analyse::pushover",
                                        "analyse::section::explicit", "analyse::soils::specpy",
                                        "analyse::restraint::rotation", "analyse::loaddisp::moment",
                                        "analyse::surcharge",
                                        "analyse::incrment type::both load and displacment"}));
}

TEST(ModuleVersions, OnlyModulesWithAVersionBlock)
{
    const fs::path dir = fs::temp_directory_path() / ("xeb-mods-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "xeb") << "not a program";
    // A file named like the program that holds no version block gives no module line.
    EXPECT_TRUE(ModuleVersionLines(dir.string()).empty());
    fs::remove_all(dir);
    const auto libs = LibraryVersionLines();
    // Four library lines, the first two starting with the Eigen 3 and Boost 1 names; rfind at
    // position 0 tests a prefix.
    ASSERT_EQ(libs.size(), 4u);
    EXPECT_EQ(libs[0].rfind("Eigen 3.", 0), 0u) << libs[0];
    EXPECT_EQ(libs[1].rfind("Boost 1.", 0), 0u) << libs[1];
}

// The registry of view kinds: what the templates, the frame's data views, the input
// explorer and the help contexts rely on.

#include "views/common/ViewKinds.h"
#include "model/Codes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

namespace
{

using namespace Xeb;
using Vexal::Data::ExplorerItem;
using Vexal::Data::ToStored;

TEST(ViewKinds, OneRowPerTemplateWithItsCaption)
{
    ASSERT_EQ(ViewKinds().size(), static_cast<size_t>(TplCount));
    std::set<std::string> captions;
    for (int tpl = 1; tpl <= TplCount; ++tpl)
    {
        const ViewKind* kind = FindViewKind(tpl);
        ASSERT_NE(kind, nullptr) << tpl;
        EXPECT_EQ(kind->templateNo, tpl);
        // The frame finds a view's help by its caption: two kinds may not share one.
        EXPECT_TRUE(captions.insert(kind->caption).second) << kind->caption;
    }
    EXPECT_EQ(FindViewKind(0), nullptr);
    EXPECT_EQ(FindViewKind(TplCount + 1), nullptr);
}

TEST(ViewKinds, EachDataCommandOpensOneViewOrOneSoilModeEach)
{
    std::map<int, int> views;
    for (const ViewKind& k : ViewKinds())
    {
        if (k.openedBy == OpenedBy::Nothing)
        {
            EXPECT_EQ(k.command, 0) << k.caption;
            continue;
        }
        EXPECT_NE(k.command, 0) << k.caption;
        if (k.openedBy == OpenedBy::DataView) ++views[k.command];
        // A command that opens a view opens only that one.
        for (const ViewKind& other : ViewKinds())
            if (&other != &k && other.command == k.command)
                EXPECT_EQ(k.openedBy, OpenedBy::SoilMode) << k.caption << " / " << other.caption;
    }
    EXPECT_EQ(views[DataCmd::Sections], 1);
    EXPECT_EQ(views[DataCmd::GraphicalOutput], 1);
}

TEST(ViewKinds, EveryInputItemHasItsDataCommand)
{
    const std::pair<ExplorerItem, int> cases[] = {
        {ExplorerItem::Titles, DataCmd::Titles},
        {ExplorerItem::Units, DataCmd::Units},
        {ExplorerItem::GeneralData, DataCmd::General},
        {ExplorerItem::ConvergenceControl, DataCmd::Convergence},
        {ExplorerItem::PartialFactors, DataCmd::PartialFactors},
        {ExplorerItem::NodeLevels, DataCmd::Nodes},
        {ExplorerItem::SoilData, DataCmd::Soils},
        {ExplorerItem::ModificationFactors, DataCmd::ModificationFactors},
        {ExplorerItem::MomentCurvature, DataCmd::MomentCurvature},
        {ExplorerItem::Sections, DataCmd::Sections},
        {ExplorerItem::PileProperties, DataCmd::PileProps},
        {ExplorerItem::Groundwater, DataCmd::Groundwater},
        {ExplorerItem::PushoverData, DataCmd::Pushover},
        {ExplorerItem::Loads, DataCmd::Applied},
        {ExplorerItem::Restraints, DataCmd::Restraints},
        {ExplorerItem::Surcharges, DataCmd::Surcharges},
    };
    for (const auto& [item, command] : cases)
        EXPECT_EQ(DataCommandOfExplorerItem(ToStored(item)), command) << ToStored(item);
    EXPECT_EQ(DataCommandOfExplorerItem(0), 0);
    EXPECT_EQ(DataCommandOfExplorerItem(ToStored(ExplorerItem::Results)), 0);
}

// The Data menu and the ribbon's data panel are built from these rows: a data view kind
// without one would be reachable from the explorer only, and two items with one mnemonic
// would need a second key press.
TEST(ViewKinds, TheDataMenuHoldsEveryDataCommandOnceWithAMnemonicOfItsOwn)
{
    std::map<int, std::string> menu;
    std::set<char> mnemonics;
    for (const DataMenuRow& row : DataMenu())
    {
        ASSERT_NE(row.label, nullptr) << row.command;
        const std::string label = row.label;
        EXPECT_TRUE(menu.emplace(row.command, label).second) << label << " twice";
        const auto amp = label.find('&');
        ASSERT_NE(amp, std::string::npos) << label << " has no mnemonic";
        ASSERT_LT(amp + 1, label.size()) << label;
        EXPECT_EQ(label.find('&', amp + 1), std::string::npos) << label;
        const char key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(label[amp + 1])));
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(key))) << label;
        EXPECT_TRUE(mnemonics.insert(key).second) << label << ": its mnemonic is taken";
    }
    for (const ViewKind& k : ViewKinds())
    {
        // The graphical output is the Analysis menu's; the text outputs have no data view.
        const bool dataView = k.openedBy == OpenedBy::DataView || k.openedBy == OpenedBy::Pane ||
                              k.openedBy == OpenedBy::SoilMode;
        if (!dataView || k.command == DataCmd::GraphicalOutput)
        {
            EXPECT_EQ(k.menuLabel, nullptr) << k.caption;
            continue;
        }
        ASSERT_NE(k.menuLabel, nullptr) << k.caption << " has no Data menu row";
        const auto row = menu.find(k.command);
        ASSERT_NE(row, menu.end()) << k.caption << " is not on the Data menu";
        EXPECT_EQ(row->second, k.menuLabel) << k.caption;
    }
    // The panes and the partial factors' dialog have rows of their own.
    for (int command :
         {DataCmd::Titles, DataCmd::Units, DataCmd::Preferences, DataCmd::PartialFactors})
        EXPECT_EQ(menu.count(command), 1u) << command;
}

} // namespace

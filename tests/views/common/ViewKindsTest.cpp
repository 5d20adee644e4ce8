// The registry of view kinds: what the templates, the frame's data views, the input
// explorer and the help contexts rely on.

#include "model/Codes.h"
#include "views/common/ViewKinds.h"

#include <gtest/gtest.h>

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

} // namespace

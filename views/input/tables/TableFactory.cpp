#include "views/input/tables/TableFactory.h"

#include "views/common/ViewKinds.h"
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/GeneratePYTable.h"
#include "views/input/tables/LevelValueTables.h"
#include "views/input/tables/MomCurvTable.h"
#include "views/input/tables/PileTables.h"
#include "views/input/tables/PushOverTable.h"
#include "views/input/tables/SectionTable.h"
#include "views/input/tables/SoilTable.h"
#include "views/input/tables/SpecPYTable.h"
#include "views/input/tables/WaterTable.h"

namespace Xeb::Tables
{

std::unique_ptr<TableCore> MakeTable(int templateNo, CXebDoc& doc)
{
    // The kinds with a grid table: the tables, the sketches' tables, the curve table.
    const ViewKind* kind = FindViewKind(templateNo);
    if (!kind || (kind->factory != ViewFactory::Table && kind->factory != ViewFactory::Sketch &&
                  kind->factory != ViewFactory::CurveTable))
        return nullptr;
    switch (templateNo)
    {
    case TplSoil:
        return std::make_unique<SoilTable>(doc);
    case TplWater:
        return std::make_unique<WaterTable>(doc);
    case TplSurcharge:
        return std::make_unique<SurchargeTable>(doc);
    case TplModFactors:
        return std::make_unique<CTableModificationFactors>(doc);
    case TplLoadDisp:
        return std::make_unique<LoadDispTable>(doc);
    case TplRestraint:
        return std::make_unique<RestraintTable>(doc);
    case TplGeneratePY:
        return std::make_unique<GeneratePYTable>(doc);
    case TplSpecPY:
        return std::make_unique<SpecPYTable>(doc);
    case TplPushover:
        return std::make_unique<PushOverTable>(doc);
    case TplMomCurv:
        return std::make_unique<CTableMomCurv>(doc);
    case TplNodeLevels:
        return std::make_unique<NodeDataTable>(doc);
    case TplPileProps:
        return std::make_unique<PileDataTable>(doc);
    case TplSection:
        return std::make_unique<CSectionTab>(doc);
    default:
        return nullptr;
    }
}

int SoilTemplateOfMode(Vexal::Data::SoilModel mode)
{
    using Vexal::Data::SoilModel;
    switch (mode)
    {
    case SoilModel::ElasticPlastic:
        return TplSoil;
    case SoilModel::SpecifiedPY:
        return TplSpecPY;
    case SoilModel::GeneratedPY:
        return TplGeneratePY;
    default:
        return 0;
    }
}

} // namespace Xeb::Tables

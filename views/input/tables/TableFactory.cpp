#include "views/input/tables/TableFactory.h"

#include "views/common/ViewKinds.h"
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/LevelValueTables.h"
#include "views/input/tables/SectionTable.h"
#include "views/input/tables/SoilTable.h"
#include "views/input/tables/WaterTable.h"

namespace Xeb::Tables
{

std::unique_ptr<TableCore> MakeTable(int templateNo, CXebDoc& doc)
{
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

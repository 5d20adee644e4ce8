#include "views/input/tables/TableFactory.h"

namespace Xeb::Tables
{

namespace
{

// The kinds shown in a grid table: the tables, the sketches' tables, the curve table.
const ViewKind* GridTableKind(int templateNo)
{
    const ViewKind* kind = FindViewKind(templateNo);
    if (!kind || (kind->factory != ViewFactory::Table && kind->factory != ViewFactory::Sketch &&
                  kind->factory != ViewFactory::CurveTable))
        return nullptr;
    return kind;
}

// Built on first use, so that registrations from any source file find it ready.
TableRegistrations& TheTables()
{
    static TableRegistrations tables;
    return tables;
}

} // namespace

bool TableRegistrations::Register(int templateNo, TableMaker make)
{
    if (!make || !GridTableKind(templateNo) || m_makers[static_cast<size_t>(templateNo)])
    {
        m_refused.push_back(templateNo);
        return false;
    }
    m_makers[static_cast<size_t>(templateNo)] = make;
    return true;
}

TableMaker TableRegistrations::Find(int templateNo) const
{
    return GridTableKind(templateNo) ? m_makers[static_cast<size_t>(templateNo)] : nullptr;
}

bool RegisterTable(int templateNo, TableMaker make)
{
    return TheTables().Register(templateNo, make);
}

const std::vector<int>& RefusedTableRegistrations()
{
    return TheTables().Refused();
}

std::unique_ptr<TableCore> MakeTable(int templateNo, CXebDoc& doc)
{
    const TableMaker make = TheTables().Find(templateNo);
    return make ? make(doc) : nullptr;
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

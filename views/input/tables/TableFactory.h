#pragma once
// The grid tables by view kind. Each table registers itself under its kind in its own
// source file, beside its class:
//
//     XEB_TABLE_OF_KIND(TplWater, WaterTable);
//
// so a new table is its registry row (views/common/ViewKinds.cpp), its class and its test;
// nothing here names a table. The area's library is linked whole (views/CMakeLists.txt),
// so every registration runs before main.

#include "model/Codes.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/TableCore.h"

#include <array>
#include <memory>
#include <vector>

namespace Xeb::Tables
{

using TableMaker = std::unique_ptr<TableCore> (*)(CXebDoc& doc);

// The table of a view kind (TplSoil, TplWater, ...): every kind of the registry
// (views/common/ViewKinds.h) made as a table, a sketch or the curve table has one; null
// for any other kind.
std::unique_ptr<TableCore> MakeTable(int templateNo, CXebDoc& doc);

// The tables by template number.
class TableRegistrations
{
public:
    // True when registered; false, and the first one kept, for a kind that already has a
    // table or a number that names no kind of grid table.
    bool Register(int templateNo, TableMaker make);
    // The table maker of a kind; null when none.
    TableMaker Find(int templateNo) const;
    // The template numbers whose registration was refused.
    const std::vector<int>& Refused() const { return m_refused; }

private:
    std::array<TableMaker, TplCount + 1> m_makers{};
    std::vector<int> m_refused;
};

// Registers the table of a view kind with the program's tables (at static
// initialisation, through XEB_TABLE_OF_KIND).
bool RegisterTable(int templateNo, TableMaker make);
// The template numbers whose registration with the program's tables was refused (none in
// a sound build).
const std::vector<int>& RefusedTableRegistrations();

template <class Table> std::unique_ptr<TableCore> MakeTableOf(CXebDoc& doc)
{
    return std::make_unique<Table>(doc);
}

// The view kind of the soil table for a soil mode (elastic-plastic, specified p-y curves,
// generated p-y curves); 0 for any other mode.
int SoilTemplateOfMode(Vexal::Data::SoilModel mode);

} // namespace Xeb::Tables

#define XEB_TABLE_OF_KIND(templateNo, Table)                                                      \
    [[maybe_unused]] static const bool kTableOfKind##Table =                                       \
        ::Xeb::Tables::RegisterTable((templateNo), &::Xeb::Tables::MakeTableOf<Table>)

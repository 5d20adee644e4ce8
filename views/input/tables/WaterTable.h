#pragma once
// The groundwater points, highest first: the first has zero pressure and carries the
// unit weight of water for all of them.

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class WaterTable : public RecordTable<Vexal::Data::CRuzWater>
{
public:
    explicit WaterTable(CXebDoc& doc) : RecordTable(doc, UndoKeyWater) {}

    enum Column
    {
        FLevel = 1,
        FPressure,
        FUnitWeight,
    };

protected:
    void DefineTable() override;
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    std::vector<Vexal::Data::CRuzWater>& List() override { return Model().m_vWater; }
    void WriteRecord(int row, Vexal::Data::CRuzWater& water) override;
    void Notify(int kind) override;

private:
    bool CheckField(int row, int field, bool show);
};

} // namespace Xeb::Tables

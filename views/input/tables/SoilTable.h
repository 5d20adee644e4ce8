#pragma once
// The strata of the elastic-plastic soil model (soil mode 0).

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class SoilTable : public RecordTable<Vexal::Data::RuzXebSoil>
{
public:
    explicit SoilTable(CXebDoc& doc) : RecordTable(doc, UndoKeySoil) {}

    enum Column
    {
        FTop = 1,
        FE,
        FUnitWeight,
        FCoeffMode,
        FPhi,
        FKq,
        FKc,
        FCohesion,
        FGradient,
        FDrained,
    };

protected:
    void DefineTable() override;
    bool IsRedefineHint(long hint) const override
    {
        return hint == HintUnits || hint == HintGeneral || hint == HintSoil;
    }
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    std::vector<Vexal::Data::RuzXebSoil>& List() override { return Model().m_vSoils; }
    void WriteRecord(int row, Vexal::Data::RuzXebSoil& soil) override;
    void Regenerate(int kind) override;
    void Notify(int kind) override;

private:
    bool CheckField(int row, int field, bool show);
    void SetCoefficientStates(int row, int mode);
    std::vector<std::string> m_coeffEntries;
};

} // namespace Xeb::Tables

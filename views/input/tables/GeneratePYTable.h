#pragma once
// The strata of the generated p-y soil model (soil mode 2): one soil type per stratum,
// with only the parameters of that type open for entry.

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class GeneratePYTable : public RecordTable<Vexal::Data::RuzXebSoil>
{
public:
    explicit GeneratePYTable(CXebDoc& doc) : RecordTable(doc, UndoKeyGeneratedPY) {}

    enum Column
    {
        FTop = 1,
        FType,
        FUnitWeight,
        FE50,
        FCuTop,
        FCuGradient,
        FK0,
        FK1,
        FPhi,
        FRockStrength,
        FAlphaR,
        FKrm,
        FEir,
        FDrained,
    };

    // The parameter columns (FE50..FEir) open for a soil type (1 to 6; anything else
    // counts as a clay).
    static std::vector<int> OpenColumns(int type);
    // What the refusal of a row without a type asks for.
    static constexpr const char* kChooseASoilType = "choose the soil type of the stratum.";

protected:
    void DefineTable() override;
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    std::vector<Vexal::Data::RuzXebSoil>& List() override { return Model().m_vSoils; }
    void WriteRecord(int row, Vexal::Data::RuzXebSoil& soil) override;
    void Regenerate(int kind) override;
    void Notify(int kind) override;

private:
    bool CheckField(int field);
    void SetTypeStates(int row, int type);
    std::vector<std::string> m_typeEntries;
};

} // namespace Xeb::Tables

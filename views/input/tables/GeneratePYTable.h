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

    // The parameter columns (FE50..FEir) open for a soil type: those the soil type table
    // says it takes (anything but a generated type counts as a soft clay).
    static std::vector<int> OpenColumns(Vexal::Data::SoilType type);
    // The type of an entry of the type column (from 1; NotSet for none) and back (0 for
    // a type the column does not offer).
    static Vexal::Data::SoilType TypeOfEntry(int entry);
    static int EntryOfType(Vexal::Data::SoilType type);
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
    void SetTypeStates(int row, Vexal::Data::SoilType type);
    std::vector<std::string> m_typeEntries;
};

} // namespace Xeb::Tables

/*
 * Both classes derive from RecordTable over a model record type and override its hooks. List hands
 * the base the model vector it edits.
 */
#pragma once
// Two tables of (level, value) rows: the surcharges and the p-y modification factors.

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class SurchargeTable : public RecordTable<Vexal::Data::RuzXebSurcharge>
{
public:
    explicit SurchargeTable(CXebDoc& doc) : RecordTable(doc, UndoKeySurcharges) {}
    enum Column
    {
        FLevel = 1,
        FPressure,
    };

protected:
    void DefineTable() override;
    void LoadRec(int row) override;
    // A cell is refused only when BlankRule returns 0.
    bool ValidateCell(int /*row*/, int field) override { return BlankRule(field) != 0; }
    std::vector<Vexal::Data::RuzXebSurcharge>& List() override { return Model().m_vSurcharges; }
    // This table alone overrides NewRecord, so a new surcharge row starts at level 0 and pressure
    // 0.
    Vexal::Data::RuzXebSurcharge NewRecord() const override;
    void WriteRecord(int row, Vexal::Data::RuzXebSurcharge& s) override;
    void Notify(int kind) override;
};

class CTableModificationFactors : public RecordTable<Vexal::Data::CRuzXebModificationFactors>
{
public:
    explicit CTableModificationFactors(CXebDoc& doc) : RecordTable(doc, UndoKeyModificationFactors)
    {
    }
    enum Column
    {
        FLevel = 1,
        FFactor,
    };

protected:
    void DefineTable() override;
    // Only a change of units redefines it (its rows reload on every update).
    bool IsRedefineHint(long hint) const override { return hint == HintUnits; }
    void LoadRec(int row) override;
    bool ValidateCell(int /*row*/, int field) override { return BlankRule(field) != 0; }
    std::vector<Vexal::Data::CRuzXebModificationFactors>& List() override
    {
        return Model().m_vModificationFactors;
    }
    void WriteRecord(int row, Vexal::Data::CRuzXebModificationFactors& m) override;
    void Notify(int kind) override;
};

} // namespace Xeb::Tables

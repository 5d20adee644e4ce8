#pragma once
// The user's own p-y curves (soil mode 1): row r is the curve of node r, six points
// (P1, Y1) .. (P6, Y6); a blank pair is an empty point.

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class SpecPYTable : public RecordTable<Vexal::Data::RuzCurve>
{
public:
    explicit SpecPYTable(CXebDoc& doc) : RecordTable(doc, UndoKeySpecPY) {}

    static constexpr int kPoints = Vexal::Data::RuzCurve::kPoints;
    static constexpr int PField(int i) { return 2 * i - 1; } // i = 1..6
    static constexpr int YField(int i) { return 2 * i; }

protected:
    void DefineTable() override;
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    int HelpContext() const override { return 47; }
    std::vector<Vexal::Data::RuzCurve>& List() override { return Model().m_vPYCurves; }
    void WriteRecord(int row, Vexal::Data::RuzCurve& curve) override;
    void Notify(int kind) override;

private:
};

} // namespace Xeb::Tables

#pragma once
// The pushover targets: a target displacement or load per row (by the model's pushover
// curve type), with the node or level where the displacement is measured and where the
// load acts. The table writes straight into the records: no undo records; values
// entered as lengths or targets are held at single precision.

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class PushOverTable : public ModelTable
{
public:
    using ModelTable::ModelTable;

    enum Column
    {
        FTarget = 1,
        FDispAt,
        FLoadAt,
    };

protected:
    void DefineTable() override;
    bool IsRedefineHint(long hint) const override
    {
        return hint == HintUnits || hint == HintGeneral || hint == HintSections;
    }
    void LoadRec(int row) override;
    bool SaveRec(int row) override;
    bool MoveRecs(int kind, int first, int last, int count) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;

private:
    bool Displacements() const;
    bool CheckField(int row, int field, bool show);
    std::vector<Vexal::Data::RuzXebPushoverData>& List() { return Model().m_vPushoverData; }
};

} // namespace Xeb::Tables

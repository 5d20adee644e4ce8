/*
 * Declares the tables for what acts at a node or a level, each a RecordTable over one model list
 * with its own undo key. Column ids start at 1 because DefineTable gives heading 0 to the table's
 * first heading. Each table overrides the RecordTable hooks that load, check, write and regenerate
 * its rows.
 */
#pragma once
// What acts at a node or a level: applied loads and soil displacements, and restraints.

#include "views/input/tables/RecordTable.h"

namespace Xeb::Tables
{

class LoadDispTable : public RecordTable<Vexal::Data::RuzLoadData>
{
public:
    explicit LoadDispTable(CXebDoc& doc) : RecordTable(doc, UndoKeyLoads) {}
    // FLoadType and FLoadEffect are used only when partial factors are on.
    enum Column
    {
        FAt = 1,
        FForce,
        FMoment,
        FSoilDisplacement,
        FLoadType,
        FLoadEffect,
    };

protected:
    void DefineTable() override;
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    // A whole row needs only a valid node or level. This check does not show a message.
    bool ValidateRec(int /*row*/) override { return CheckNode(FAt, false); }
    std::vector<Vexal::Data::RuzLoadData>& List() override { return Model().m_vLoads; }
    Vexal::Data::RuzLoadData NewRecord() const override;
    void WriteRecord(int row, Vexal::Data::RuzLoadData& load) override;
    void Regenerate(int kind) override;
    void Notify(int kind) override;

private:
    // These hold the combo texts; DefineTable fills them before it adds the combo fields.
    std::vector<std::string> m_typeEntries, m_effectEntries;
};

class RestraintTable : public RecordTable<Vexal::Data::RuzPointData>
{
public:
    explicit RestraintTable(CXebDoc& doc) : RecordTable(doc, UndoKeyRestraints) {}
    // ValidateRec loops from FAt to FRotational, so these values must stay consecutive.
    enum Column
    {
        FAt = 1,
        FLateral,
        FRotational,
    };

protected:
    void DefineTable() override;
    void LoadRec(int row) override;
    bool ValidateCell(int row, int field) override;
    bool ValidateRec(int row) override;
    std::vector<Vexal::Data::RuzPointData>& List() override { return Model().m_vRestraints; }
    void WriteRecord(int row, Vexal::Data::RuzPointData& point) override;
    void Regenerate(int kind) override;
    void Notify(int kind) override;

private:
    // Both ValidateCell (which shows messages) and ValidateRec (which does not) use this check.
    bool CheckField(int field, bool show);
};

} // namespace Xeb::Tables

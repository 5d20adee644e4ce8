#pragma once
// The common behaviour of the tables over one record list of the model: units, the
// node-or-level column, the drained column, the blank-cell rule, and the store,
// insert, delete and paste protocols over the document's undoable row edits.
//
// A table derives from RecordTable<T> and gives its list, how a row is written into a
// record (WriteRecord) and what follows a store or a row operation (Notify). Blank
// cells (never loaded, or emptied and let pass) never overwrite a record's value: use
// Read, which writes a field only from a cell the user typed or pasted into.

#include "document/UndoableEdits.h"
#include "platform/core/Unit.h"
#include "views/input/tables/TableCore.h"
#include "views/input/tables/TableStrings.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Xeb::Tables
{

using namespace Vexal; // the dimension numbers (DIM_LENGTH, ...)
using Vexal::Data::Quantity;

// The number of an explorer item, as the document's refresh calls take it.
constexpr int Item(Vexal::Data::ExplorerItem item)
{
    return Vexal::Data::ToStored(item);
}

// The model-aware services the record tables share.
class ModelTable : public TableCore
{
public:
    using TableCore::TableCore;

protected:
    Vexal::Data::XebData& Model() { return Doc().m_model; }
    const Vexal::Data::XebData& Model() const { return Doc().m_model; }
    bool ByNode() const { return Model().IsInputByNode(); }
    bool PartialFactors() const { return Model().m_PartialFactor.IsUseFlagSet(); }
    int NodeCount() const { return static_cast<int>(Model().m_vNodes.size()); }
    double Factor(int dim) const { return Model().Units().Conversion(dim); }

    // Column heading: name over rows 1-2 (over rows 1-3 when there is no unit), unit row 3.
    // A column without a quantity: its values are taken as they are typed.
    void Heading(int col, const std::string& name, const std::string& unit);
    // A column of values in a quantity: the unit row shows the quantity's label, and Show
    // and Read convert with its factor, so label and factor come from one place.
    void Heading(int col, const std::string& name, Quantity quantity);
    // The factor of a field's quantity (1 for a field without one).
    double FieldFactor(int field) const;
    // A stored value into the current row's field, in the unit of the field's quantity.
    void Show(int field, double stored) { SetFieldValue(field, stored * FieldFactor(field)); }
    // The first column of a stratum-like table: a node number by node, a level by level.
    int DefineNodeOrLevelField(const std::string& nodeName, const std::string& levelName,
                               int levelWidth, int tooltipId);
    // The first column of the current row from a record's node or level.
    void LoadNodeOrLevel(int field, int node, double level)
    {
        if (ByNode())
            SetFieldValue(field, double(node));
        else
            Show(field, level);
    }
    // The first column into a record's node or level (the other keeps its value).
    template <class Node, class Level> void ReadNodeOrLevel(int field, Node& node, Level& level)
    {
        if (ByNode())
            ReadInt(field, node);
        else
            Read(field, level);
    }
    // The drained/undrained column (partial factors only).
    int DefineDrainedField();
    // By level: a store regenerates the nodes (nothing happens with fewer than two pile
    // levels), a delete only with more than one level.
    void RegenerateByLevel(int kind);
    // The node-number test of the first column (by node only).
    bool CheckNode(int field, bool show);

    // Writes a cell's value, turned from the unit of the field's quantity into a stored
    // value, into target when the user typed or pasted it; returns whether it did.
    template <class Target> bool Read(int field, Target& target)
    {
        if (!IsFieldEdited(field)) return false;
        target = GetDoubleFieldValue(field) / FieldFactor(field);
        return true;
    }
    // The same through a record's setter: Read(FForce, load, &RuzLoadData::SetForce).
    template <class R> bool Read(int field, R& record, void (R::*set)(double))
    {
        if (!IsFieldEdited(field)) return false;
        (record.*set)(GetDoubleFieldValue(field) / FieldFactor(field));
        return true;
    }
    template <class Target> bool ReadInt(int field, Target& target)
    {
        if (!IsFieldEdited(field)) return false;
        target = GetIntFieldValue(field);
        return true;
    }

    // The record of a row: rows number from 1, as the records do (std::out_of_range
    // naming the row outside the list).
    template <class T> static const T& AtRow(const std::vector<T>& list, int row)
    {
        return Vexal::Data::AtNumber(list, row, "row");
    }
    template <class T> static T& AtRow(std::vector<T>& list, int row)
    {
        return Vexal::Data::AtNumber(list, row, "row");
    }
    // A copy of a row's record to store into, or fresh for the row after the last.
    template <class T> static T RecordOfRow(const std::vector<T>& list, int row, T fresh = T{})
    {
        const T* r = Vexal::Data::FindByNumber(list, row);
        return r ? *r : std::move(fresh);
    }

    bool IsRedefineHint(long hint) const override
    {
        return hint == HintUnits || hint == HintGeneral;
    }
    bool ValidateMove(int, int, int, int) override { return Doc().ConfirmResultsInvalidation(); }

    std::vector<std::string> m_drainedEntries;

private:
    std::map<int, Vexal::Data::Quantity> m_quantities; // column -> the quantity of its values
};

template <class T> class RecordTable : public ModelTable
{
public:
    RecordTable(CXebDoc& doc, std::uint32_t key) : ModelTable(doc), m_key(key) {}

protected:
    virtual std::vector<T>& List() = 0;
    // The record a new row starts from.
    virtual T NewRecord() const { return T{}; }
    // Step 3 of the store: the row's cells into the record.
    virtual void WriteRecord(int row, T& record) = 0;
    // What follows a store (MoveStore) or a row operation (its kind): node regeneration,
    // explorer items, hints.
    virtual void Notify(int kind) = 0;
    // Node regeneration after a store or a delete (by level, where the table asks for it).
    virtual void Regenerate(int /*kind*/) {}

    std::uint32_t Key() const { return m_key; }

    int RecordCountOfList() { return static_cast<int>(List().size()); }

    bool SaveRec(int row) override
    {
        if (!Doc().ConfirmResultsInvalidation()) return false;
        std::vector<T>& list = List();
        T record = RecordOfRow(list, row, NewRecord());
        WriteRecord(row, record);
        Vexal::UndoableSetRow(Doc().m_undo, m_key, list, row, record);
        Regenerate(MoveStore);
        Notify(MoveStore);
        return true;
    }

    bool MoveRecs(int kind, int first, int last, int count) override
    {
        std::vector<T>& list = List();
        bool done = false;
        if (kind == MoveDelete)
        {
            done = Vexal::UndoableDeleteRows(Doc().m_undo, m_key, list, first, last);
            if (done) Regenerate(kind);
        }
        else if (kind == MoveInsert)
        {
            const int at = std::min(first, static_cast<int>(list.size()) + 1);
            done = Vexal::UndoableInsertRows(Doc().m_undo, m_key, list, at, count);
            if (done)
                for (int i = 0; i < count; ++i)
                    list[static_cast<size_t>(at - 1 + i)] = NewRecord();
        }
        Notify(kind);
        return done;
    }

    int OnEditPaste(int row, int field, const std::vector<std::vector<std::string>>& cells) override
    {
        // Every row the paste stores is one undo step.
        struct Batch
        {
            Vexal::CUndoRedoManager& undo;
            explicit Batch(Vexal::CUndoRedoManager& u) : undo(u) { undo.LogBegin(); }
            ~Batch() { undo.LogEnd(); }
        } batch(Doc().m_undo);
        return TableCore::OnEditPaste(row, field, cells);
    }

private:
    std::uint32_t m_key;
};

} // namespace Xeb::Tables

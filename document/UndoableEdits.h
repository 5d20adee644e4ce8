#pragma once
// The undoable edits of a record list, and the application of one undo record to
// a list. Rows are numbered from 1. Each edit logs what undoes it before it
// changes the list:
//   (key, row, 0, old row)  put the old row back (replace row, or append past the end)
//   (key, row, n > 0)       insert n default rows before row (append past the end)
//   (key, row, n < 0)       delete |n| rows from row
//   (key, row, 0)           delete row (the inverse of an append)

#include "platform/undo/UndoRedoManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vexal
{

// Deletes rows first..last (rows past the end are ignored). Logs the old rows and the
// row count between the batch markers. Nothing happens when first is not a row.
template <typename T>
bool UndoableDeleteRows(CUndoRedoManager& undo, std::uint32_t key, std::vector<T>& list, int first,
                        int last)
{
    const int count = static_cast<int>(list.size());
    if (first < 1 || first > count || last < first) return false;
    const int end = std::min(last, count);
    undo.LogBegin();
    for (int row = first; row <= end; ++row)
        undo.Log(key, row, 0, &list[static_cast<std::size_t>(row - 1)]);
    undo.Log(key, first, end - first + 1);
    undo.LogEnd();
    list.erase(list.begin() + (first - 1), list.begin() + end);
    return true;
}

// Inserts n default rows before row at, or appends them when at is past the end. The
// record is logged at the row where the new rows really start.
template <typename T>
bool UndoableInsertRows(CUndoRedoManager& undo, std::uint32_t key, std::vector<T>& list, int at,
                        int n)
{
    if (at < 1 || n < 1) return false;
    const int count = static_cast<int>(list.size());
    const int row = std::min(at, count + 1);
    undo.Log(key, row, -n);
    list.insert(list.begin() + (row - 1), static_cast<std::size_t>(n), T{});
    return true;
}

// Replaces row at with record, or appends a copy of record when at is past the end.
template <typename T>
bool UndoableSetRow(CUndoRedoManager& undo, std::uint32_t key, std::vector<T>& list, int at,
                    const T& record)
{
    if (at < 1) return false;
    const int count = static_cast<int>(list.size());
    if (at <= count)
    {
        undo.Log(key, at, 0, &list[static_cast<std::size_t>(at - 1)]);
        list[static_cast<std::size_t>(at - 1)] = record;
    }
    else
    {
        undo.Log(key, count + 1, 0);
        list.push_back(record);
    }
    return true;
}

// Deletes the single row at as one step. It logs the row count too, so that undoing
// puts the row back in its place rather than over the row that moved up into it.
template <typename T>
bool UndoableDeleteRow(CUndoRedoManager& undo, std::uint32_t key, std::vector<T>& list, int at)
{
    return UndoableDeleteRows(undo, key, list, at, at);
}

// Applies one undo record to list, logging its inverse first. False when the record
// does not fit the list (no row at its index, a row of another type) and nothing
// was changed.
template <typename T>
bool ApplyUndoRecordToList(CUndoRedoManager& undo, const CUndoRecord& r, std::vector<T>& list)
{
    const int m = r.index;
    const int count = static_cast<int>(list.size());
    if (m < 1) return false;
    if (r.HasEntity())
    {
        const T* old = r.Entity<T>();
        if (!old) return false;
        T row = *old;
        if (count < m)
        {
            undo.Log(r.key, count + 1, 0);
            list.push_back(std::move(row));
        }
        else
        {
            undo.Log(r.key, m, 0, &list[static_cast<std::size_t>(m - 1)]);
            list[static_cast<std::size_t>(m - 1)] = std::move(row);
        }
        return true;
    }
    if (r.delta > 0) return UndoableInsertRows(undo, r.key, list, m, r.delta);
    if (r.delta < 0) return UndoableDeleteRows(undo, r.key, list, m, m - r.delta - 1);
    return UndoableDeleteRow(undo, r.key, list, m);
}

} // namespace Vexal

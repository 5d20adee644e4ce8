#pragma once
// Undo and redo of record-list edits by replaying undo records.
//
// An undo record names one row of one list by a key (the module number of the
// list), a 1-based row index, the change of the row count that applying the
// record must make, and optionally the manager's own copy of the old row. The
// manager never changes a list itself: it hands each record back to the owner's
// callback, which logs the inverse record first and then edits the list.
//
// Records logged between the begin and the end marker form one step; a record
// logged outside any marker pair is a step of its own. While a step is replayed
// (Undo or Redo), every record the callback logs goes into the reverse step and
// markers are ignored; the reverse step lands on the other side.

#include <any>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace Vexal
{

struct CUndoRecord
{
    std::uint32_t key = 0;
    std::int32_t index = 0;
    std::int32_t delta = 0;
    std::any entity; // the manager's copy of the old row, or empty

    bool HasEntity() const { return entity.has_value(); }

    // The old row when it is of type T; null when there is none or it is of another type.
    template <typename T> const T* Entity() const { return std::any_cast<T>(&entity); }
};

class CUndoRedoManager
{
public:
    using Step = std::vector<CUndoRecord>;
    using Callback = std::function<void(const CUndoRecord&)>;

    CUndoRedoManager(std::uint32_t beginMarker, std::uint32_t endMarker, Callback callback)
        : m_nBegin(beginMarker), m_nEnd(endMarker), m_callback(std::move(callback))
    {
    }

    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

    std::uint32_t StartBatchID() const { return m_nBegin; }
    std::uint32_t EndBatchID() const { return m_nEnd; }

    // Logs a record without a row.
    void Log(std::uint32_t key, std::int32_t index, std::int32_t delta)
    {
        Add(CUndoRecord{key, index, delta, {}});
    }

    // Logs a record with a copy of row (taken now; the caller may change or destroy
    // the row right after). A null row logs a record without a row.
    template <typename T>
    void Log(std::uint32_t key, std::int32_t index, std::int32_t delta, const T* row)
    {
        CUndoRecord r{key, index, delta, {}};
        if (row) r.entity = *row;
        Add(std::move(r));
    }

    void LogBegin() { Log(m_nBegin, 0, 0); }
    void LogEnd() { Log(m_nEnd, 0, 0); }

    bool CanUndo() const { return !m_undo.empty() && m_nDepth == 0 && !m_bReplaying; }
    bool CanRedo() const { return !m_redo.empty() && m_nDepth == 0 && !m_bReplaying; }

    // Replays the last step, last logged record first. False when there is none
    // (or a step is still being built, or a replay is running).
    bool Undo() { return Replay(m_undo, m_redo); }
    bool Redo() { return Replay(m_redo, m_undo); }

    // Switches recording on or off; switching off forgets every step.
    void EnableUndo(bool on)
    {
        m_bEnabled = on;
        if (!on) ClearUndoRedo();
    }
    bool IsUndoEnabled() const { return m_bEnabled; }

    // How many steps are kept on the undo side; 0 keeps all.
    void SetMaxSteps(int n)
    {
        m_nMaxSteps = n < 0 ? 0 : n;
        Trim();
    }
    int MaxSteps() const { return m_nMaxSteps; }

    void ClearUndoRedo()
    {
        m_undo.clear();
        m_redo.clear();
        m_open.clear();
        m_nDepth = 0;
    }

    bool IsReplaying() const { return m_bReplaying; }
    std::size_t NumUndoSteps() const { return m_undo.size(); }
    std::size_t NumRedoSteps() const { return m_redo.size(); }
    // The step that Undo would replay (empty when there is none); for inspection.
    const Step& TopUndoStep() const { return m_undo.empty() ? m_empty : m_undo.back(); }
    const Step& TopRedoStep() const { return m_redo.empty() ? m_empty : m_redo.back(); }

private:
    void Add(CUndoRecord r)
    {
        if (m_bReplaying)
        {
            if (r.key != m_nBegin && r.key != m_nEnd) m_reverse.push_back(std::move(r));
            return;
        }
        if (!m_bEnabled) return;
        if (r.key == m_nBegin)
        {
            ++m_nDepth;
            return;
        }
        if (r.key == m_nEnd)
        {
            if (m_nDepth == 0) return; // an end without a begin closes nothing
            if (--m_nDepth == 0 && !m_open.empty()) Push(std::exchange(m_open, {}));
            return;
        }
        if (m_nDepth > 0)
            m_open.push_back(std::move(r));
        else
            Push(Step{std::move(r)});
    }

    void Push(Step s)
    {
        m_undo.push_back(std::move(s));
        m_redo.clear();
        Trim();
    }

    void Trim()
    {
        while (m_nMaxSteps > 0 && m_undo.size() > static_cast<std::size_t>(m_nMaxSteps))
            m_undo.pop_front();
    }

    bool Replay(std::deque<Step>& from, std::deque<Step>& to)
    {
        if (from.empty() || m_nDepth != 0 || m_bReplaying || !m_callback) return false;
        Step step = std::move(from.back());
        from.pop_back();
        m_bReplaying = true;
        m_reverse.clear();
        struct Finish
        {
            CUndoRedoManager& m;
            std::deque<Step>& to;
            ~Finish()
            {
                m.m_bReplaying = false;
                if (!m.m_reverse.empty()) to.push_back(std::exchange(m.m_reverse, {}));
                m.Trim();
            }
        } finish{*this, to};
        for (auto it = step.rbegin(); it != step.rend(); ++it)
            m_callback(*it);
        return true;
    }

    std::uint32_t m_nBegin;
    std::uint32_t m_nEnd;
    Callback m_callback;
    bool m_bEnabled = true;
    bool m_bReplaying = false;
    int m_nDepth = 0;
    int m_nMaxSteps = 0;
    Step m_open;
    Step m_reverse;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    Step m_empty;
};

} // namespace Vexal

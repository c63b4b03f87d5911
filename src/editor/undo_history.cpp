/*
 * Keeps the steps in one queue split by m_done: those before it can be undone, those from it on
 * redone. Edits gather in the open step until close; starting a new step discards the undone ones.
 * The text itself is never touched here: a caller takes a step from stepToUndo or stepToRedo,
 * applies it, then calls undone or redone to move the split.
 */
#include "editor/undo_history.h"
#include <algorithm>

void UndoHistory::setMultiLevel(bool on)
{
    m_multiLevel = on;
    close();
    trim();
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_savedAt = -1;
    close();
}

bool UndoHistory::canUndo() const
{
    return std::any_of(m_steps.begin(), m_steps.begin() + static_cast<long>(m_done),
                       [](const Step &step) { return !step.isEmpty(); });
}

void UndoHistory::dropRedo()
{
    // A saved state among the undone steps cannot be reached once they go.
    if (m_savedAt > static_cast<long>(m_done))
        m_savedAt = -1;
    m_steps.erase(m_steps.begin() + static_cast<long>(m_done), m_steps.end());
}

void UndoHistory::dropOldest()
{
    m_steps.pop_front();
    if (m_done > 0)
        --m_done;
    // The mark counts steps from the front: 3 becomes 2, while 0, the state before the dropped
    // step, is lost.
    m_savedAt = m_savedAt > 0 ? m_savedAt - 1 : -1;
}

void UndoHistory::trim()
{
    const std::size_t limit = m_multiLevel ? MaxSteps : 1;
    while (m_steps.size() > limit)
        dropOldest();
    const auto wholeTexts = [this] {
        return std::count_if(m_steps.begin(), m_steps.end(), [](const Step &step) { return step.isWhole(); });
    };
    while (static_cast<std::size_t>(wholeTexts()) > MaxWholeTexts)
        dropOldest();
}

UndoHistory::Step &UndoHistory::openStep()
{
    m_continueAt = -1;
    if (!m_open) {
        dropRedo();
        m_steps.push_back({});
        ++m_done;
        m_open = true;
        trim();
    }
    return m_steps[m_done - 1];
}

void UndoHistory::recordInsert(qint64 position, QByteArrayView bytes)
{
    std::vector<Edit> &edits = openStep().edits;
    if (!edits.empty()) {
        Edit &last = edits.back();
        // Only text that continues the last insertion joins it: "ab" at 10, then "c" at 12,
        // becomes "abc" at 10.
        if (last.insert && last.position + last.bytes.size() == position) {
            last.bytes.append(bytes.data(), bytes.size());
            return;
        }
    }
    edits.push_back({true, position, bytes.toByteArray()});
}

void UndoHistory::recordDelete(qint64 position, QByteArrayView bytes)
{
    std::vector<Edit> &edits = openStep().edits;
    if (!edits.empty()) {
        Edit &last = edits.back();
        // Backspace over what was just typed shortens the insertion.
        if (last.insert && position + bytes.size() == last.position + last.bytes.size()
            && bytes.size() <= last.bytes.size()) {
            // With "abc" at 10, deleting the byte at 12 ends at 13 as the insertion does, and
            // leaves "ab".
            last.bytes.chop(bytes.size());
            if (last.bytes.isEmpty())
                edits.pop_back();
            return;
        }
    }
    edits.push_back({false, position, bytes.toByteArray()});
}

void UndoHistory::recordWholeText(WholeText other)
{
    close();
    openStep().whole = std::move(other);
    close();
    // openStep trimmed before the whole text was set, so it is counted only now.
    trim();
}

UndoHistory::Step *UndoHistory::stepToUndo()
{
    close();
    // A typing run taken back to nothing left an empty step.
    while (m_done > 0 && m_steps[m_done - 1].isEmpty()) {
        m_steps.erase(m_steps.begin() + static_cast<long>(m_done) - 1);
        // An empty step changes nothing, so a saved mark just after it or later moves down by one.
        if (m_savedAt >= static_cast<long>(m_done))
            --m_savedAt;
        --m_done;
    }
    return m_done > 0 ? &m_steps[m_done - 1] : nullptr;
}

void UndoHistory::undone()
{
    --m_done;
}

UndoHistory::Step *UndoHistory::stepToRedo()
{
    close();
    return canRedo() ? &m_steps[m_done] : nullptr;
}

void UndoHistory::redone()
{
    ++m_done;
}

void UndoHistory::markSaved()
{
    close();
    m_savedAt = static_cast<long>(m_done);
}

qint64 UndoHistory::endOfLastInsert() const
{
    if (m_continueAt >= 0)
        return m_continueAt;
    if (!m_open || m_steps[m_done - 1].edits.empty() || !m_steps[m_done - 1].edits.back().insert)
        return -1;
    const Edit &last = m_steps[m_done - 1].edits.back();
    return last.position + last.bytes.size();
}

std::vector<UndoHistory::Edit> UndoHistory::reversal(const std::vector<Edit> &edits)
{
    std::vector<Edit> reversed;
    reversed.reserve(edits.size());
    // Each position holds for the text its edit met, so the last edit is reverted first: delete
    // "x" at 5, insert "yz" at 5 gives delete "yz", insert "x".
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        reversed.push_back({!it->insert, it->position, it->bytes});
    return reversed;
}

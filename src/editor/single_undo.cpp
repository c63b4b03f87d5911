/*
 * Records the edits of one change and turns them into their reversal. The first edit after close()
 * or takeReversal() discards the previous change and opens a new one; later edits join it, merged
 * with the last insertion where they touch its end.
 */
#include "editor/single_undo.h"

void SingleUndo::recordInsert(qint64 position, QByteArrayView bytes)
{
    m_continueAt = -1;
    if (!m_open) {
        m_edits.clear();
        m_open = true;
    }
    if (!m_edits.empty()) {
        Edit &last = m_edits.back();
        // Typing on: "ab" inserted at 5 ends at 7, so an insertion at 7 extends it.
        if (last.insert && last.position + last.bytes.size() == position) {
            last.bytes.append(bytes.data(), bytes.size());
            return;
        }
    }
    m_edits.push_back({true, position, bytes.toByteArray()});
}

void SingleUndo::recordDelete(qint64 position, QByteArrayView bytes)
{
    m_continueAt = -1;
    if (!m_open) {
        m_edits.clear();
        m_open = true;
    }
    if (!m_edits.empty()) {
        Edit &last = m_edits.back();
        // Backspace over what was just typed shortens the insertion.
        if (last.insert && position + bytes.size() == last.position + last.bytes.size()
            && bytes.size() <= last.bytes.size()) {
            last.bytes.chop(bytes.size());
            // Typing that was wholly erased leaves no edit, so there may be nothing to undo.
            if (last.bytes.isEmpty()) m_edits.pop_back();
            return;
        }
    }
    m_edits.push_back({false, position, bytes.toByteArray()});
}

std::vector<SingleUndo::Edit> SingleUndo::takeReversal()
{
    std::vector<Edit> reversal;
    reversal.reserve(m_edits.size());
    for (auto it = m_edits.rbegin(); it != m_edits.rend(); ++it)
        reversal.push_back({!it->insert, it->position, it->bytes});
    m_edits = reversal;
    // Closed, so the next edit starts afresh instead of joining the reversal.
    m_open = false;
    m_continueAt = -1;
    return reversal;
}

qint64 SingleUndo::endOfLastInsert() const
{
    if (m_continueAt >= 0) return m_continueAt;
    if (m_edits.empty() || !m_edits.back().insert) return -1;
    return m_edits.back().position + m_edits.back().bytes.size();
}

#pragma once
#include <QByteArray>
#include <vector>

// The editor's single level of undo: the last change made by the user
// (a run of typing, a cut, a paste, a delete), kept as the primitive edits
// that made it, in byte positions of the editor's UTF-8 text.
class SingleUndo {
public:
    struct Edit {
        bool insert;
        qint64 position;
        QByteArray bytes;
    };

    void clear() { m_edits.clear(); m_open = false; m_continueAt = -1; }
    bool canUndo() const { return !m_edits.empty(); }

    // The next edit starts a new change.
    void close() { m_open = false; m_continueAt = -1; }
    bool isOpen() const { return m_open; }

    void recordInsert(qint64 position, QByteArrayView bytes);
    void recordDelete(qint64 position, QByteArrayView bytes);

    // The edits that revert the change, last first. The change becomes its own
    // reversal, so undoing again reverts the undo.
    std::vector<Edit> takeReversal();

    // The position just after the last edit of the change (for continuing a typing run).
    qint64 endOfLastInsert() const;
    // Typing goes on in this change at the position, after an edit made along
    // with a key somewhere else (until the next edit).
    void continueAt(qint64 position) { m_continueAt = position; }

private:
    std::vector<Edit> m_edits;
    bool m_open = false;
    qint64 m_continueAt = -1;
};

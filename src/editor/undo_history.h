#pragma once
#include "editor/text_buffer.h"
#include <QByteArray>
#include <deque>
#include <memory>
#include <vector>

// The changes the user can undo and redo, in byte positions of the editor's
// UTF-8 text. Each step is a change made by the user (a run of typing, a
// cut, a paste, a delete, an insertion) kept as the primitive edits that made
// it, or a whole text kept on the other side of a change too large to be an
// edit.
//
// With one level (the default) the history holds the last change alone and
// the caller lets Undo redo a change just undone. With many levels it holds
// up to MaxSteps changes, of which at most MaxWholeTexts whole texts: the
// oldest go first.
class UndoHistory {
public:
    static constexpr std::size_t MaxSteps = 1000;
    static constexpr std::size_t MaxWholeTexts = 3;

    struct Edit {
        bool insert;
        qint64 position;
        QByteArray bytes;
    };
    // The text on the other side of a whole-text change, swapped in and out.
    struct WholeText {
        std::unique_ptr<TextBuffer::Stored> text;
        qint64 units = 0;
        qint64 caret = 0;        // where the caret goes when it is shown
        qint64 currentCaret = 0; // the same for the text shown in its place
    };
    struct Step {
        std::vector<Edit> edits; // the edits that made the change, first first
        WholeText whole;         // set for a whole-text change
        bool isWhole() const { return whole.text != nullptr; }
        bool isEmpty() const { return edits.empty() && !isWhole(); }
    };

    bool multiLevel() const { return m_multiLevel; }
    void setMultiLevel(bool on);

    void clear();
    bool canUndo() const;
    bool canRedo() const { return m_done < m_steps.size(); }

    // The next edit starts a step of its own.
    void close() { m_open = false; m_continueAt = -1; }
    bool isOpen() const { return m_open; }
    void recordInsert(qint64 position, QByteArrayView bytes);
    void recordDelete(qint64 position, QByteArrayView bytes);
    void recordWholeText(WholeText other);

    // The step Undo reverts (nullptr: none), then moved among the undone.
    Step *stepToUndo();
    void undone();
    // The step Redo makes again (nullptr: none), then moved among the done.
    Step *stepToRedo();
    void redone();

    // The text as it is now is the one saved; Undo and Redo tell when they come back to it.
    void markSaved();
    void forgetSaved() { m_savedAt = -1; }
    bool atSaved() const { return m_savedAt == static_cast<long>(m_done); }

    // The position just after the last edit of the open step (for continuing a typing run).
    qint64 endOfLastInsert() const;
    // Typing goes on in this step at the position, after an edit made along
    // with a key somewhere else (until the next edit).
    void continueAt(qint64 position) { m_continueAt = position; }

    static std::vector<Edit> reversal(const std::vector<Edit> &edits);

private:
    Step &openStep();
    void dropRedo();
    void dropOldest();
    void trim();

    std::deque<Step> m_steps;
    std::size_t m_done = 0; // steps [0, m_done) are done, the rest undone
    long m_savedAt = -1;    // m_done when the text was the saved one; -1: not reachable
    bool m_open = false;
    qint64 m_continueAt = -1;
    bool m_multiLevel = false;
};

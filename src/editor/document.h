#pragma once
#include "editor/undo_history.h"
#include "editor/text_buffer.h"
#include "text/line_ends.h"
#include "text/text_codec.h"
#include <QObject>
#include <QStringList>
#include <optional>

// The edited document: its text (held by a TextBuffer), the encoding and line
// ends it is written with, the modified mark, the undo (one level, or many
// when asked for) and the
// three document operations (Replace selection, Load document, Write document).
// Positions are byte positions of the UTF-8 text unless a name says otherwise.
class Document : public QObject, private TextBuffer::Changes {
    Q_OBJECT
public:
    // The largest text the document holds, in bytes of its UTF-8 form.
    static constexpr qint64 Capacity = 512LL * 1024 * 1024;
    // A new text as one change that removes and inserts at least this many
    // bytes, and a 64th of the text, is built as a text of its own instead of
    // editing the shown one.
    static constexpr qint64 RebuildThreshold = 1 << 20;

    explicit Document(TextBuffer &buffer, QObject *parent = nullptr);
    ~Document() override;

    QByteArrayView utf8View() const { return m_buffer.bytes(); } // valid until the next change
    // The text copied into out (its room reused when it has enough).
    void copyUtf8Into(QByteArray &out) const { m_buffer.copyInto(out); }
    QString text() const;
    QStringList lines() const;
    qint64 characterCount() const { return m_units; } // UTF-16 code units, a CR LF counting two
    // Counts every change of the text and every text shown in its place.
    quint64 textVersion() const { return m_textVersion; }

    // Replace selection (also a paste): one change of its own, undone in one step.
    void replaceSelection(QByteArrayView utf8); // throws Failure
    void deleteSelection();
    // An edit made along with a typed key, elsewhere in the text: part of the
    // change the key made, and typing goes on in that change. The caret goes
    // to caret (-1: it stays, moved along with the text).
    void editAlongTyping(qint64 from, qint64 to, QByteArrayView utf8, qint64 caret = -1); // throws Failure

    // Load document, reading the file in pieces and detecting its encoding.
    void load(const QString &path); // throws Failure
    // Load document in two steps: the file read and converted (its encoding
    // detected, or the one given), then shown by the rules of Load document.
    struct LoadedText {
        QByteArray utf8; // line breaks already CR LF
        TextEncoding encoding = TextEncoding::Windows1251;
        qint64 undecodableBytes = 0; // bytes the encoding could not read, each shown as U+FFFD
    };
    static LoadedText read(const QString &path, std::optional<TextEncoding> encoding = {}); // throws Failure
    void show(const LoadedText &loaded);                                                     // throws Failure
    void write(const QString &path) const;                                                   // throws Failure
    void clear(); // New: empty, windows-1251, CR LF, not modified

    // The whole text replaced as one command insertion (mark set, undo discarded).
    void replaceAll(QByteArrayView utf8); // throws Failure
    void replaceAll(const QByteArray &utf8) { replaceAll(QByteArrayView(utf8)); }
    void replaceAll(const QString &text) { replaceAll(QByteArrayView(text.toUtf8())); }
    // A new text as one undoable change (mark set): only the part that differs is replaced.
    void replaceAsOneChange(QByteArrayView utf8); // throws Failure

    // The text is about to be let go unsaved (the program ends): announced
    // like a load over it.
    void letGoUnsaved();

    // Bytes of the file that the reading shown (show()) could not decode and
    // shows as U+FFFD; none after any other load, New, or once forgotten
    // (after a write the user agreed to).
    qint64 bytesReplacedOnReading() const { return m_bytesReplacedOnReading; }
    void forgetReplacedBytes() { m_bytesReplacedOnReading = 0; }

    bool modifiedMark() const { return m_modified; }
    void setModifiedMark(bool modified);

    // With one level of undo (the default) Undo reverts the last change and a
    // second Undo reverts the undo; the modified mark is set by both. With
    // many, Undo goes back change by change and Redo forward again, and the
    // mark is clear whenever the text is back to the one last saved or loaded.
    bool multiLevelUndo() const { return m_history.multiLevel(); }
    void setMultiLevelUndo(bool on) { m_history.setMultiLevel(on); }
    bool canUndo() const { return m_history.canUndo() || (!multiLevelUndo() && m_history.canRedo()); }
    bool canRedo() const { return multiLevelUndo() && m_history.canRedo(); }
    void undo();
    void redo();
    // The next edit starts a change of its own.
    void closeUndoStep() { m_history.close(); }
    // An edit at the caret continues the typing run that Undo reverts whole.
    bool typingContinuesAt(qint64 caret) const { return m_history.isOpen() && caret == m_history.endOfLastInsert(); }

    // The caret's byte; placeCaret keeps it inside the text, on a character's first byte.
    qint64 caret() const { return m_buffer.caret(); }
    void placeCaret(qint64 byte);

    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding);
    LineEnds lineEnds() const { return m_lineEnds; }
    void setLineEnds(LineEnds ends);

signals:
    // Any change of the text, typed or made by a command.
    void changed();
    // The whole text was replaced: loaded, new, reopened, replaced all, or
    // brought back by Undo.
    void textReplaced();
    // Sent just before a modified text is replaced or let go unsaved.
    void aboutToDiscardModifiedText();
    void modifiedMarkChanged(bool modified);
    // The encoding or the line ends changed.
    void formatChanged();

private:
    void aboutToRemove(qint64 position, QByteArrayView bytes) override;
    void removed() override;
    void inserted(qint64 position, QByteArrayView bytes) override;

    void announceDiscard();
    void showBuilt(std::unique_ptr<TextBuffer::Stored> text, qint64 units);
    void showText(QByteArrayView utf8);
    void clearUndo();
    void swapWith(UndoHistory::WholeText &other);
    void applyEdits(const std::vector<UndoHistory::Edit> &edits);
    void revert(UndoHistory::Step &step, bool undoing);
    void markChanged() { showMark(true); }
    void showMark(bool modified);

    TextBuffer &m_buffer;
    UndoHistory m_history;
    qint64 m_units = 0;
    bool m_recording = true;
    bool m_modified = false;
    qint64 m_bytesReplacedOnReading = 0;
    TextEncoding m_encoding = TextEncoding::Windows1251;
    LineEnds m_lineEnds = LineEnds::CrLf;
    quint64 m_textVersion = 0;
};

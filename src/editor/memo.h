#pragma once
#include "editor/document.h"
#include "editor/embedded_css.h"
#include "editor/line_number_margin.h"
#include "editor/text_buffer.h"
#include <Qsci/qsciscintilla.h>

class QMenu;

// The editor control Memo1: the view of the document. It shows the document's
// text (kept in the editing component's own documents, which it lends the
// document as its TextBuffer), takes keys, the mouse and the clipboard, and
// gives positions in characters of the document text, a CR LF counting two.
class Memo : public QsciScintilla, private TextBuffer {
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);
    ~Memo() override;

    Document &document() { return *m_document; }
    const Document &document() const { return *m_document; }

    // Document text.
    QString documentText() const { return m_document->text(); }
    QByteArrayView utf8View() const { return m_document->utf8View(); } // valid until the next change
    qint64 characterCount() const { return m_document->characterCount(); }
    int lineCountForBox() const; // editor's lines less a final empty one

    // Selection, in characters of the document text.
    qint64 selStart() const;
    qint64 selLength() const;
    void setSelStart(qint64 start);   // collapses the selection at start
    void setSelLength(qint64 length); // extends from the selection start
    QString selectedDocumentText() const;
    // Bytes [from, to) of the editor's text, valid until the next change.
    QByteArrayView utf8Range(qint64 from, qint64 to) const;
    // A byte position of the editor's text as a character index of the
    // document text, and back; each in time logarithmic in the line count
    // and linear in the line's length.
    qint64 indexOfPosition(qint64 bytePosition) const;
    qint64 positionOfIndex(qint64 index) const;
    // Where the selection (or the caret) shows, in global coordinates.
    QRect selectionOnScreen() const;

    // Replace selection, scrolled into view.
    void replaceSelection(const QString &text) { replaceSelectionUtf8(text.toUtf8()); }
    void replaceSelectionUtf8(QByteArrayView utf8) { m_document->replaceSelection(utf8); }
    // An edit made along with the key being typed (a closing tag completed, a
    // partner tag renamed, a completion accepted), in bytes of the editor's
    // text: part of the change the key made, so one Undo reverts both, and
    // typing goes on in that change. The caret goes to caret (-1: it stays,
    // moved along with the text).
    void editAlongTyping(qint64 from, qint64 to, QByteArrayView utf8, qint64 caret = -1) // throws Failure
    {
        m_document->editAlongTyping(from, to, utf8, caret);
    }

    // Editing commands; each makes one undoable change.
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void deleteSelection();
    void selectWholeText();
    void undoLast() { m_document->undo(); }

    // HTML highlighting and line numbers change the look only: the text, the
    // selection, the modified mark and the undo stay as they are.
    bool htmlHighlighting() const { return m_highlighting; }
    void setHtmlHighlighting(bool on);
    bool lineNumbers() const { return m_lineNumbers.shown(); }
    void setLineNumbers(bool shown);
    int lineNumberWidth() const { return m_lineNumbers.width(); }
    // Folding of elements: the fold margin shows only while it is on; the
    // folds come from the highlighting's reading of the text.
    bool foldingShown() const { return m_folding; }
    void setFoldingShown(bool on);

    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

    QFont editorFont() const { return m_font; }
    void setEditorFont(const QFont &font);
    QColor fontColour() const { return m_fontColour; }
    void setFontColour(const QColor &colour);
    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor &colour);

    // The menu the right mouse button opens instead of the editor's own.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

signals:
    // A key press has been handled by the editor (its character typed, a
    // character deleted, the caret moved).
    void keyHandled();
    // The shown text changed: SC_MOD_INSERTTEXT with the inserted bytes in
    // text, or SC_MOD_DELETETEXT (text null). Sent once the change is made,
    // after the document has taken it.
    void shownTextChanged(int position, int type, const char *text, int length);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The document's text in the editing component's documents.
    void setChanges(Changes *changes) override { m_changes = changes; }
    QByteArrayView bytes() const override;
    qint64 byteCount() const override;
    void copyInto(QByteArray &out) const override;
    void replace(qint64 start, qint64 end, QByteArrayView bytes) override;
    qint64 selectionStart() const override;
    qint64 selectionEnd() const override;
    void select(qint64 anchor, qint64 caret) override;
    qint64 caret() const override;
    std::unique_ptr<Builder> build(qint64 size) override;
    std::unique_ptr<Stored> showStored(std::unique_ptr<Stored> text) override;

    void onModified(int position, int type, int length);
    void settleChange();
    void installDocument(void *document);
    void giveDocumentStyles();
    void applyDocumentSettings();
    void applyLook();
    void applySelectionColours();
    void applyFoldProperties();
    QString convertTyped(const QString &text) const;

    Changes *m_changes = nullptr;
    // A change the editing component announced and has made by the time it
    // is settled: the next announcement, the end of the event or edit that
    // made it, or a queued call, whichever comes first.
    struct PendingChange {
        int type = 0; // SC_MOD_INSERTTEXT, SC_MOD_DELETETEXT or none
        qint64 position = 0;
        qint64 length = 0;
        QString removedText; // for assistive tools, only while they listen
    };
    PendingChange m_pending;
    bool m_settleQueued = false;
    Document *m_document = nullptr;
    bool m_firstDocumentKept = false;
    bool m_hideSelection = true;
    bool m_highlighting = false;
    bool m_folding = false;
    LineNumberMargin m_lineNumbers{*this};
    EmbeddedCss::Colouring m_css{*this};
    quint64 m_shownVersion = 0; // counts changes of the shown text and of the document shown
    QFont m_font;
    QColor m_fontColour;
    QColor m_background;
    QMenu *m_contextMenu = nullptr;
};

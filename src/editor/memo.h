#pragma once
#include "editor/embedded_css.h"
#include "editor/line_number_margin.h"
#include "editor/single_undo.h"
#include "text/line_ends.h"
#include "text/text_codec.h"
#include <Qsci/qsciscintilla.h>
#include <QStringList>
#include <optional>

class QMenu;

// The editor control Memo1 and the store of the document: its text, the
// selection (in characters, a CR LF counting two), the modified mark, the
// single level of undo and the three document operations.
class Memo : public QsciScintilla {
    Q_OBJECT
public:
    // The largest text the editor holds, in bytes of its UTF-8 form.
    static constexpr qint64 Capacity = 512LL * 1024 * 1024;
    // A new text as one change that removes and inserts at least this many
    // bytes, and a 64th of the text, is built as a document of its own instead
    // of editing the shown one.
    static constexpr qint64 RebuildThreshold = 1 << 20;

    explicit Memo(QWidget *parent = nullptr);
    ~Memo() override;

    // Document text.
    QString documentText() const;
    QByteArrayView utf8View() const; // valid until the next change
    qint64 characterCount() const;   // without copying the text
    int lineCountForBox() const;     // editor's lines less a final empty one
    QStringList documentLines() const;

    // Selection, in characters of the document text.
    qint64 selStart() const;
    qint64 selLength() const;
    void setSelStart(qint64 start);   // collapses the selection at start
    void setSelLength(qint64 length); // extends from the selection start
    QString selectedDocumentText() const;
    // Where the selection (or the caret) shows, in global coordinates.
    QRect selectionOnScreen() const;

    // The three document operations.
    void replaceSelection(const QString &text);
    void replaceSelectionUtf8(QByteArrayView utf8);
    void loadDocument(const QString &path);        // throws Failure
    void writeDocument(const QString &path) const; // throws Failure

    // Load document in two steps: the file read and converted (its encoding
    // detected, or the one given), then shown by the rules of Load document.
    struct LoadedDocument {
        QByteArray utf8; // line breaks already CR LF
        TextEncoding encoding = TextEncoding::Windows1251;
    };
    static LoadedDocument readDocumentFile(const QString &path, std::optional<TextEncoding> encoding = {}); // throws Failure
    void showLoadedDocument(const LoadedDocument &document); // throws Failure
    // Gives the document a new text as one undoable change (mark set): only the
    // part that differs is replaced.
    void replaceTextAsOneChange(QByteArrayView utf8);
    // An edit made along with the key being typed (a closing tag completed, a
    // partner tag renamed, a completion accepted), in bytes of the editor's
    // text: part of the change the key made, so one Undo reverts both, and
    // typing goes on in that change. The caret goes to caret (-1: it stays,
    // moved along with the text).
    void editAlongTyping(qint64 from, qint64 to, QByteArrayView utf8, qint64 caret = -1); // throws Failure
    // Replaces the whole text as one command insertion (mark set, undo discarded).
    void replaceAllText(const QString &text);
    void replaceAllTextUtf8(QByteArrayView utf8);
    void newDocument();

    bool modifiedMark() const { return m_modified; }
    void setModifiedMark(bool modified);

    // The single level of undo.
    bool canUndoLast() const { return m_undo.canUndo() || m_other.document; }
    void undoLast();

    // Editing commands; each makes one undoable change.
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void deleteSelection();
    void selectWholeText();

    // How Write document stores the text; Open and New give windows-1251 or
    // the detected encoding, and CR LF.
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding);
    LineEnds lineEnds() const { return m_lineEnds; }
    void setLineEnds(LineEnds ends);

    // HTML highlighting and line numbers change the look only: the text, the
    // selection, the modified mark and the undo stay as they are.
    bool htmlHighlighting() const { return m_highlighting; }
    void setHtmlHighlighting(bool on);
    bool lineNumbers() const { return m_lineNumbers.shown(); }
    void setLineNumbers(bool shown);
    int lineNumberWidth() const { return m_lineNumbers.width(); }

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
    void modifiedMarkChanged(bool modified);
    // The encoding or the line ends changed.
    void formatChanged();
    // A key press has been handled by the editor (its character typed, a
    // character deleted, the caret moved).
    void keyHandled();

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
    void onModified(int position, int type, const char *text, int length, int linesAdded);
    void setWholeTextUtf8(QByteArrayView utf8);
    void installDocument(void *document, qint64 units);
    void installText(QByteArrayView utf8);
    void giveDocumentStyles();
    void clearUndo();
    void swapWithOtherDocument();
    void applyDocumentSettings();
    void applyLook();
    void applyEdits(const std::vector<SingleUndo::Edit> &edits);
    void applySelectionColours();
    QString convertTyped(const QString &text) const;
    qint64 indexOfPosition(qint64 bytePosition) const;
    qint64 positionOfIndex(qint64 index) const;

    SingleUndo m_undo;
    // The undo of a change that built a new document: the document on the
    // other side of it, swapped in and out by Undo.
    struct OtherDocument {
        void *document = nullptr; // holds a reference
        qint64 units = 0;
        qint64 caret = 0;        // where the caret goes when it is shown
        qint64 currentCaret = 0; // the same for the document shown now
    };
    OtherDocument m_other;
    bool m_firstDocumentKept = false;
    qint64 m_units = 0; // UTF-16 code units of the text, kept up to date on every change
    bool m_recording = true;
    bool m_modified = false;
    bool m_hideSelection = true;
    TextEncoding m_encoding = TextEncoding::Windows1251;
    LineEnds m_lineEnds = LineEnds::CrLf;
    bool m_highlighting = false;
    LineNumberMargin m_lineNumbers{*this};
    EmbeddedCss::Colouring m_css{*this};
    quint64 m_textVersion = 0; // counts changes of the text and of the document
    QFont m_font;
    QColor m_fontColour;
    QColor m_background;
    QMenu *m_contextMenu = nullptr;
};

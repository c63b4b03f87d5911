#pragma once
#include "editor/completion_source.h"
#include "editor/tag_rename.h"
#include <QObject>
#include <optional>

class Memo;

// The help with tags while a page is typed into the editor: closing tags,
// the tag at the caret marked with its partner, the partner renamed with the
// tag, and the completion list. It reads the text around the caret only, so a
// key costs the same on a page of any size, and it changes the text through
// the editor's own edits, so one Undo reverts a key together with what the
// help added to it. Each help can be switched off; with all of them off,
// typing is plain typing.
class TagHelp : public QObject {
    Q_OBJECT
public:
    // The editing component's indicator that marks a tag and its partner.
    static constexpr int PairIndicator = 16;
    // How far around the caret the text is read, each way, in bytes.
    static constexpr qint64 Reach = 256 * 1024;

    explicit TagHelp(Memo &memo);

    // Closing tags after '>' and "</", and renaming the partner of a tag whose name is edited.
    void setClosingTags(bool on);
    bool closingTags() const { return m_closing; }
    void setPairMarking(bool on);
    bool pairMarking() const { return m_marking; }
    void setCompletion(bool on);
    bool completion() const { return m_completing; }

    // Moves the caret into the partner of the tag at the caret; false when
    // that tag has none.
    bool jumpToPartner();
    // Marks the tag at the caret and its partner now, rather than when the
    // editor next draws itself.
    void markPairNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Piece;
    Piece pieceAround(qint64 position) const;
    void keyPressed(bool mayEdit);
    void keyHandled();
    void textChanged(int position, int type, const char *text, int length);
    void markPair();
    void clearPairMarks();
    void closeTag(int typed);
    void mirrorRename();
    void offerCompletion(int typed);
    void completionChosen(const char *entry);
    bool edit(qint64 from, qint64 to, QByteArrayView text, qint64 caret);

    Memo &m_memo;
    bool m_closing = true;
    bool m_marking = true;
    bool m_completing = true;
    bool m_inKey = false;   // between a key press and its end
    bool m_ownEdit = false; // an edit of the help's own is being made
    bool m_keyEdited = false; // the key changed the text
    int m_typed = 0;        // the character the key typed
    quint64 m_textVersion = 0;
    struct Marked {
        qint64 caret = -1;
        quint64 textVersion = 0;
        long document = 0;
        bool operator==(const Marked &) const = default;
    };
    Marked m_marked;
    PairLink m_link;
    std::optional<CompletionSource::Context> m_offered; // its word start in document bytes
};

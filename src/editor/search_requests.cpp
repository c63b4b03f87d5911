/*
 * Carries out find, replace and replace all on a Memo. Finding and replacing one match work on the
 * live selection through a DocumentSearch, in byte positions of the UTF-8 text. Replacing all
 * builds the whole new text aside first and hands it to the document in one step, so that it is a
 * single change.
 */
#include "editor/search_requests.h"
#include "editor/document_search.h"
#include "editor/memo.h"
#include "editor/text_search.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace SearchRequests {

namespace {
qint64 selectionStartByte(const Memo &memo) { return memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART); }
qint64 selectionEndByte(const Memo &memo) { return memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND); }

// Both ends of the selection are passed on, so the search can go on from either side of it. When
// nothing is found the selection stays as it was.
void selectNext(Memo &memo, const DocumentSearch &search, const QString &text, QWidget *owner)
{
    const std::optional<DocumentSearch::Match> match = search.next(selectionStartByte(memo), selectionEndByte(memo));
    if (!match) {
        typedBox(BoxKind::Confirmation, notFoundText(text), BoxOk, owner);
        return;
    }
    memo.setHideSelection(false);
    memo.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(match->start),
                       static_cast<long>(match->end));
}

// Each match the text holds replaced once, left to right, into a new text.
TextSearch::Replaced replaceEachOnce(const DocumentSearch &search, QByteArrayView text, QByteArrayView replacement,
                                     QByteArray &out)
{
    TextSearch::Replaced result;
    // End of the part of text already carried over to out; what lies between it and the next match
    // is copied unchanged.
    qint64 copied = 0;
    out.reserve(text.size());
    search.eachMatch(replacement, [&](const DocumentSearch::Match &match, const QByteArray &replaced) {
        // The length the result would have if this were the last replacement. With 10 bytes in
        // out, copied 12, a match from 15 to 18, a replacement of 5 and a text of 30 it is 10 + 3
        // + 5 + 12 = 30. Checking it before appending leaves room for the tail.
        if (out.size() + (match.start - copied) + replaced.size() + (text.size() - match.end) > Document::Capacity) {
            result.stoppedAtCapacity = true;
            return false;
        }
        out.append(text.sliced(copied, match.start - copied));
        out.append(replaced);
        copied = match.end;
        result.caret = out.size();
        ++result.replacements;
        return true;
    });
    // The tail after the last replacement, or the whole text when there was none.
    out.append(text.sliced(copied));
    return result;
}
} // namespace

QString notFoundText(const QString &search)
{
    return QStringLiteral("Строка ") + search + QStringLiteral(" не найдена!");
}

void find(Memo &memo, const QString &search, const SearchOptions &options, QWidget *owner)
{
    const DocumentSearch documentSearch(memo, search, options);
    selectNext(memo, documentSearch, search, owner);
}

void replaceOne(Memo &memo, const QString &search, const QString &replacement, const SearchOptions &options,
                QWidget *owner)
{
    const DocumentSearch documentSearch(memo, search, options);
    // Taken before the replacement, which moves the selection.
    const qint64 start = selectionStartByte(memo);
    // A selection that is not a match is left alone and only the search follows, so one request
    // may select a match and the next one replace it.
    if (documentSearch.isMatch(start, selectionEndByte(memo))) {
        memo.replaceSelectionUtf8(documentSearch.replacementFor(replacement.toUtf8()));
        if (!options.down) // the next match up lies before what was put in
            memo.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(start));
    }
    selectNext(memo, documentSearch, search, owner);
}

void replaceAll(Memo &memo, const QString &search, const QString &replacement, const SearchOptions &options)
{
    const QByteArray replacementUtf8 = replacement.toUtf8();
    std::optional<DocumentSearch> documentSearch;
    if (!options.exact())
        documentSearch.emplace(memo, search, options); // a bad expression fails before anything changes
    memo.setHideSelection(true);
    QByteArray text;
    TextSearch::Replaced result;
    if (documentSearch) {
        result = replaceEachOnce(*documentSearch, memo.utf8View(), replacementUtf8, text);
    } else {
        // A copy of its own, because the replacing works on text in place while the view shows the
        // memo's own bytes.
        const QByteArrayView current = memo.utf8View();
        text = QByteArray(current.data(), current.size());
        result = TextSearch::replaceAllUtf8(text, search.toUtf8(), replacementUtf8, Document::Capacity);
    }
    // Without a replacement the document is not touched, so no undo step arises.
    if (result.replacements > 0) {
        memo.document().replaceAsOneChange(text);
        // The caret is counted in bytes but the memo wants UTF-16 units: after "Да" that is 4
        // bytes but 2 units.
        memo.setSelStart(TextSearch::utf16Length(QByteArrayView(text).first(result.caret)));
    }
    memo.setHideSelection(false);
    // Thrown last, when the replacements that fit are in place and the selection is shown again.
    if (result.stoppedAtCapacity)
        throw Failure(QStringLiteral("Text exceeds memo capacity"));
}

} // namespace SearchRequests

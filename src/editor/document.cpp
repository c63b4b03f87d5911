/*
 * Keeps one editor buffer's text together with its undo history, encoding, line ends and modified
 * mark. The buffer reports ordinary edits through aboutToRemove(), removed() and inserted(), which
 * keep the UTF-16 count and, while m_recording is set, the undo steps. Whole texts take another
 * path: they are built apart and swapped in with showStored(), after which count and version are
 * set by hand. Files come in through load(), or read() and then show(), and go out through
 * write().
 */
#include "editor/document.h"
#include "base/failure.h"
#include "editor/text_search.h"
#include "text/encoding_detection.h"
#include "text/raw_pieces.h"
#include "text/stored_text_pieces.h"
#include "text/text_list_file.h"
#include <QFileInfo>

namespace {
const char *kCapacityMessage = "Text exceeds memo capacity";

[[noreturn]] void overCapacity()
{
    throw Failure(QString::fromLatin1(kCapacityMessage));
}

// UTF-8 continuation bytes have the top bits 10: in C3 A9, the byte A9 masked with C0 gives 80.
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where a cut at byte i would split a character or a CR LF, a shorter cut.
qint64 prefixAtBoundary(QByteArrayView text, qint64 i)
{
    // Both ends of the text are boundaries already, so neither is moved and no byte outside is
    // read. A cut at 1 in C3 A9 or in CR LF goes back to 0.
    while (i > 0 && i < text.size() && (continuesCharacter(text[i]) || (text[i] == '\n' && text[i - 1] == '\r')))
        --i;
    return i;
}
} // namespace

Document::Document(TextBuffer &buffer, QObject *parent) : QObject(parent), m_buffer(buffer)
{
    // The full count is taken once; the buffer's reports then only add or subtract what changed.
    m_units = TextSearch::utf16Length(m_buffer.bytes());
    m_buffer.setChanges(this);
}

Document::~Document()
{
    // The buffer is only referenced and may live on; without this its next change would call a
    // destroyed object.
    m_buffer.setChanges(nullptr);
}

// Called while the bytes are still in the buffer, the last moment to count and record them. The
// version and changed() wait for removed(), so listeners see the text after the removal.
void Document::aboutToRemove(qint64 position, QByteArrayView bytes)
{
    m_units -= TextSearch::utf16Length(bytes);
    if (m_recording)
        m_history.recordDelete(position, bytes);
}

void Document::removed()
{
    ++m_textVersion;
    if (m_recording)
        markChanged();
    emit changed();
}

void Document::inserted(qint64 position, QByteArrayView bytes)
{
    ++m_textVersion;
    m_units += TextSearch::utf16Length(bytes);
    if (m_recording) {
        m_history.recordInsert(position, bytes);
        markChanged();
    }
    emit changed();
}

QString Document::text() const
{
    return QString::fromUtf8(utf8View());
}

QStringList Document::lines() const
{
    return TextListFile::splitLines(text());
}

void Document::replaceSelection(QByteArrayView utf8)
{
    const qint64 start = m_buffer.selectionStart();
    const qint64 end = m_buffer.selectionEnd();
    // Checked on the resulting size before anything is touched, so a refusal leaves text and
    // history as they were.
    if (m_buffer.byteCount() - (end - start) + utf8.size() > Capacity)
        overCapacity();
    // The history is closed on both sides to keep this replacement a step apart from typing before
    // and after it.
    m_history.close();
    m_buffer.replace(start, end, utf8);
    m_buffer.select(start + utf8.size(), start + utf8.size());
    m_history.close();
    markChanged();
}

void Document::deleteSelection()
{
    const qint64 start = m_buffer.selectionStart();
    const qint64 end = m_buffer.selectionEnd();
    if (start == end)
        return;
    m_history.close();
    m_buffer.replace(start, end, {});
    m_buffer.select(start, start);
    m_history.close();
}

// Unlike replaceSelection(), this leaves the history open and tells it the caret where typing goes
// on. A negative caret means the one the buffer has after the edit is kept.
void Document::editAlongTyping(qint64 from, qint64 to, QByteArrayView utf8, qint64 caret)
{
    if (m_buffer.byteCount() - (to - from) + utf8.size() > Capacity)
        overCapacity();
    m_buffer.replace(from, to, utf8);
    if (caret >= 0)
        m_buffer.select(caret, caret);
    m_history.continueAt(m_buffer.caret());
}

// Only the part between the common start and the common end is changed: from "abcXdef" to
// "abcYYdef" both are 3 bytes, so X is removed and YY inserted.
void Document::replaceAsOneChange(QByteArrayView utf8)
{
    const QByteArrayView old = utf8View();
    const qint64 common = std::min(old.size(), utf8.size());
    qint64 prefix = 0;
    while (prefix < common && old[prefix] == utf8[prefix])
        ++prefix;
    // Two different letters can share their first byte: C3 A9 and C3 A8 agree for one byte, and
    // the cut goes back to 0 so neither is split.
    prefix = std::min(prefixAtBoundary(old, prefix), prefixAtBoundary(utf8, prefix));
    qint64 suffix = 0;
    // The limit keeps the tail from overlapping the prefix. From "aa" to "aaa" the prefix is 2 and
    // the suffix stays 0; otherwise removedSize would turn negative.
    while (suffix < common - prefix && old[old.size() - 1 - suffix] == utf8[utf8.size() - 1 - suffix])
        ++suffix;
    // The kept tail must start on a character of both texts.
    while (suffix > 0 && (prefixAtBoundary(old, old.size() - suffix) != old.size() - suffix
                          || prefixAtBoundary(utf8, utf8.size() - suffix) != utf8.size() - suffix))
        --suffix;
    const qint64 removedSize = old.size() - prefix - suffix;
    const QByteArrayView inserted = utf8.sliced(prefix, utf8.size() - prefix - suffix);
    const qint64 changedBytes = removedSize + inserted.size();
    // A change below the threshold, or under one 64th of the new text, is an ordinary edit: in
    // 6,400,000 bytes, anything under 100,000.
    if (changedBytes < RebuildThreshold || changedBytes * 64 < utf8.size()) {
        m_buffer.select(prefix, old.size() - suffix);
        replaceSelection(inserted);
        return;
    }
    // A large change builds the new text as a text of its own, faster than the
    // editor removes and inserts that much; the text before it stays as the undo.
    if (utf8.size() > Capacity)
        overCapacity();
    std::unique_ptr<TextBuffer::Builder> builder = m_buffer.build(utf8.size());
    builder->add(utf8);
    std::unique_ptr<TextBuffer::Stored> built = builder->finish();
    const qint64 shownUnits = m_units;
    std::unique_ptr<TextBuffer::Stored> before = m_buffer.showStored(std::move(built));
    const qint64 caret = prefix + inserted.size();
    // The former text is stored with its own unit count and the caret to use when it returns, then
    // the caret for the new text. shownUnits was saved earlier because m_units is overwritten
    // next.
    m_history.recordWholeText({std::move(before), shownUnits, prefix + removedSize, caret});
    m_units = TextSearch::utf16Length(utf8);
    ++m_textVersion;
    m_buffer.select(caret, caret);
    markChanged();
    emit textReplaced();
    emit changed();
}

void Document::showBuilt(std::unique_ptr<TextBuffer::Stored> text, qint64 units)
{
    m_buffer.showStored(std::move(text));
    m_units = units;
    ++m_textVersion;
    // The old steps hold positions in the former text and would not fit this one. The modified
    // mark is left to the caller.
    clearUndo();
    m_buffer.select(0, 0);
    emit textReplaced();
    emit changed();
}

void Document::showText(QByteArrayView utf8)
{
    std::unique_ptr<TextBuffer::Builder> builder = m_buffer.build(utf8.size());
    builder->add(utf8);
    showBuilt(builder->finish(), TextSearch::utf16Length(utf8));
}

// Has to be called while the old text is still in place, so listeners can still get at it.
void Document::announceDiscard()
{
    if (m_modified)
        emit aboutToDiscardModifiedText();
}

void Document::letGoUnsaved()
{
    announceDiscard();
}

// Changes nothing in the document; the result is shown only when passed to show().
Document::LoadedText Document::read(const QString &path, std::optional<TextEncoding> encoding)
{
    if (QFileInfo(path).size() > Capacity)
        overCapacity();
    const QByteArray raw = TextListFile::readBytes(path);
    const QByteArrayView text = TextListFile::untilNul(raw);
    LoadedText loaded;
    if (!encoding) {
        loaded.encoding = EncodingDetection::detect(text);
        loaded.utf8 = storedToUtf8WithCrLf(withoutBom(text, loaded.encoding), loaded.encoding);
    } else if (isSingleByte(*encoding)) {
        loaded.encoding = *encoding;
        loaded.utf8 = storedToUtf8WithCrLf(text, loaded.encoding);
    } else {
        // Asked for UTF-8: with or without its mark, as the file has it; bytes
        // that are not UTF-8 read as replacement characters, and are counted.
        loaded.encoding = detectEncoding(text) == TextEncoding::Utf8WithBom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        const QByteArrayView body = withoutBom(text, loaded.encoding);
        // Counted on the raw bytes, before the round trip through QString below replaces the bad
        // ones and makes the text valid UTF-8.
        loaded.undecodableBytes = invalidUtf8Bytes(body);
        loaded.utf8 = loaded.undecodableBytes == 0
            ? storedToUtf8WithCrLf(body, loaded.encoding)
            : storedToUtf8WithCrLf(QString::fromUtf8(body).toUtf8(), loaded.encoding);
    }
    // Checked again after conversion, which can enlarge the text: a lone LF becomes CR LF, and a
    // single-byte Cyrillic letter takes two bytes in UTF-8.
    if (loaded.utf8.size() > Capacity)
        overCapacity();
    return loaded;
}

void Document::show(const LoadedText &loaded)
{
    if (loaded.utf8.size() > Capacity)
        overCapacity();
    // The file's encoding and mark become the document's even when its text
    // is the one already shown (which then keeps selection and undo).
    if (utf8View() != QByteArrayView(loaded.utf8)) {
        announceDiscard();
        showText(loaded.utf8);
        setModifiedMark(false);
    }
    setEncoding(loaded.encoding);
    m_bytesReplacedOnReading = loaded.undecodableBytes;
}

void Document::load(const QString &path)
{
    if (QFileInfo(path).size() > Capacity)
        overCapacity();
    FilePieces file(path);
    StoredTextPieces pieces(file);
    if (pieces.utf8Size() > Capacity)
        overCapacity();
    QByteArrayView shown;
    qint64 same = 0; // leading bytes of the new text known to equal the shown text
    QByteArrayView piece = pieces.next();
    bool sameText = false;
    // Only a text of equal size can be the same. With another size shown stays empty and same
    // stays 0, so the comparison is skipped.
    if (pieces.utf8Size() == utf8View().size()) {
        shown = utf8View();
        while (!piece.isEmpty() && shown.sliced(same).startsWith(piece)) {
            same += piece.size();
            piece = pieces.next();
        }
        sameText = piece.isEmpty() && pieces.producedAsMeasured();
    }
    // The opened file's encoding and mark become the document's even when its
    // text is the one already shown (which then keeps selection and undo).
    if (!sameText) {
        std::unique_ptr<TextBuffer::Builder> builder = m_buffer.build(pieces.utf8Size());
        // The pieces found equal are already consumed, so their bytes are taken from the shown
        // text instead; reading goes on with the first piece that differs.
        builder->add(shown.first(same));
        for (; !piece.isEmpty(); piece = pieces.next())
            builder->add(piece);
        // Tested before the swap, so a file that changed during reading leaves the shown text, its
        // undo and its mark untouched.
        if (!pieces.producedAsMeasured() || file.changedSinceOpened())
            throw Failure(QStringLiteral("Cannot read file \"%1\". It changed while it was being read")
                              .arg(QFileInfo(path).absoluteFilePath()));
        std::unique_ptr<TextBuffer::Stored> built = builder->finish();
        announceDiscard();
        showBuilt(std::move(built), pieces.utf16Units());
        setModifiedMark(false);
    }
    // Read as it is stored: every byte comes back on writing.
    m_bytesReplacedOnReading = 0;
    setEncoding(pieces.encoding());
    setLineEnds(LineEnds::CrLf);
}

void Document::write(const QString &path) const
{
    // The text is encoded first and its line ends are changed after that; the modified mark stays
    // as it is.
    TextListFile::writeBytes(path, withLineEnds(utf8ToStored(utf8View(), m_encoding), m_lineEnds));
}

// Drops the undo history, unlike replaceAsOneChange(), and leaves the text marked as changed.
void Document::replaceAll(QByteArrayView utf8)
{
    if (utf8.size() > Capacity)
        overCapacity();
    showText(utf8);
    markChanged();
    m_bytesReplacedOnReading = 0;
}

void Document::clear()
{
    announceDiscard();
    m_bytesReplacedOnReading = 0;
    // With recording off, the removal makes no undo step and sets no mark; the buffer's reports
    // still keep the unit count and emit changed().
    m_recording = false;
    m_buffer.replace(0, utf8View().size(), {});
    m_buffer.select(0, 0);
    m_recording = true;
    clearUndo();
    setEncoding(TextEncoding::Windows1251);
    setLineEnds(LineEnds::CrLf);
    setModifiedMark(false);
    emit textReplaced();
}

void Document::setEncoding(TextEncoding encoding)
{
    if (m_encoding == encoding)
        return;
    // The text in the buffer is not converted; the encoding takes effect in write().
    m_encoding = encoding;
    emit formatChanged();
}

void Document::setLineEnds(LineEnds ends)
{
    if (m_lineEnds == ends)
        return;
    m_lineEnds = ends;
    emit formatChanged();
}

void Document::placeCaret(qint64 byte)
{
    const QByteArrayView text = m_buffer.bytes();
    // Positions outside the text are clamped, and one inside a character moves back to its first
    // byte: byte 1 of C3 A9 becomes 0.
    qint64 at = qBound<qint64>(0, byte, text.size());
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    m_buffer.select(at, at);
}

// Also moves the history's saved point, whereas showMark() only shows the mark. revert() uses the
// latter, so undoing does not shift that point.
void Document::setModifiedMark(bool modified)
{
    if (modified)
        m_history.forgetSaved();
    else
        m_history.markSaved();
    showMark(modified);
}

void Document::showMark(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedMarkChanged(modified);
}

void Document::applyEdits(const std::vector<UndoHistory::Edit> &edits)
{
    // Replayed edits must not be recorded as new ones. Each position holds for the text left by
    // the edits before it, so their order matters.
    m_recording = false;
    qint64 caret = m_buffer.caret();
    for (const auto &edit : edits) {
        if (edit.insert) {
            m_buffer.replace(edit.position, edit.position, edit.bytes);
            caret = edit.position + edit.bytes.size();
        } else {
            m_buffer.replace(edit.position, edit.position + edit.bytes.size(), {});
            caret = edit.position;
        }
    }
    m_buffer.select(caret, caret);
    m_recording = true;
}

void Document::clearUndo()
{
    m_history.clear();
}

void Document::swapWith(UndoHistory::WholeText &other)
{
    // These values are copied out before other is overwritten. It then holds the text just
    // replaced with the two carets exchanged, so the same step serves undo and redo in turn.
    const qint64 shownUnits = m_units;
    const qint64 caret = other.caret;
    const qint64 units = other.units;
    std::unique_ptr<TextBuffer::Stored> before = m_buffer.showStored(std::move(other.text));
    other = {std::move(before), shownUnits, other.currentCaret, caret};
    m_units = units;
    ++m_textVersion;
    m_buffer.select(caret, caret);
    emit textReplaced();
    emit changed();
}

void Document::revert(UndoHistory::Step &step, bool undoing)
{
    if (step.isWhole())
        swapWith(step.whole);
    else
        applyEdits(undoing ? UndoHistory::reversal(step.edits) : step.edits);
    // One level: the mark is set as by any change. Many: it tells whether the
    // text is the saved one.
    showMark(!multiLevelUndo() || !m_history.atSaved());
}

void Document::undo()
{
    // With one level, a second undo acts as redo.
    if (!multiLevelUndo() && !m_history.canUndo()) {
        // The change just undone comes back.
        if (UndoHistory::Step *step = m_history.stepToRedo()) {
            m_history.redone();
            revert(*step, false);
        }
        return;
    }
    if (UndoHistory::Step *step = m_history.stepToUndo()) {
        // The history moves first, because revert() asks atSaved() about the position after the
        // step.
        m_history.undone();
        revert(*step, true);
    }
}

void Document::redo()
{
    // Nothing to do with one level, where undo() itself brings the change back.
    if (!multiLevelUndo())
        return;
    if (UndoHistory::Step *step = m_history.stepToRedo()) {
        m_history.redone();
        revert(*step, false);
    }
}

#pragma once
#include "text/raw_pieces.h"
#include "text/text_codec.h"

// A stored text in the editor's form (UTF-8, every line break CR LF, as
// storedToUtf8WithCrLf gives it), made from raw pieces in two passes through
// one reused buffer, so that a large text never exists in full outside the
// editor: the first pass finds the text's end and encoding and measures its
// editor form; the second converts it a piece at a time.
class StoredTextPieces {
public:
    // The text ends at the first NUL; its encoding is found as
    // EncodingDetection::detect finds it, and a byte-order mark is left out.
    explicit StoredTextPieces(RawPieces &raw);
    // All the bytes, in a known encoding, taken as they are.
    StoredTextPieces(RawPieces &raw, TextEncoding encoding);

    TextEncoding encoding() const { return m_encoding; }
    qint64 utf8Size() const { return m_utf8Size; }
    // UTF-16 code units of the editor form: one for each byte that is not a
    // continuation byte, two for each four-byte lead.
    qint64 utf16Units() const { return m_units; }

    // The next piece of the editor form, valid until the next call; empty when
    // all were given. The first call starts the raw pieces again.
    QByteArrayView next();
    // True once all pieces were given and they came to utf8Size() bytes (a
    // file that changed between the passes gives other bytes).
    bool producedAsMeasured() const { return m_remaining == 0 && m_produced == m_utf8Size; }

private:
    void scan(bool detect);

    RawPieces &m_raw;
    TextEncoding m_encoding;
    qsizetype m_markSize = 0;  // byte-order mark left out at the start
    qint64 m_textBytes = 0;    // stored bytes of the text, the mark left out
    qint64 m_utf8Size = 0;
    qint64 m_units = 0;
    bool m_started = false;
    qint64 m_remaining = -1;   // stored bytes still to convert
    qint64 m_produced = 0;
    QByteArray m_buffer;
};

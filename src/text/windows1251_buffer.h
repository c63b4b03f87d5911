#pragma once
#include <QByteArray>
#include <QStringView>
#include <cstring>
#include <functional>
#include <string_view>

// Appends text to a byte buffer in windows-1251 as it goes, writing the
// characters that windows-1251 cannot hold as numeric character references
// (&#NNNN;). With a drain, every full chunk is handed on and the buffer
// starts again, so a page of any size passes through a few megabytes; without
// one, the buffer keeps all the bytes.
class Windows1251Buffer {
public:
    using Drain = std::function<void(QByteArrayView)>;

    explicit Windows1251Buffer(Drain drain = {}, qsizetype chunkSize = 1 << 20);

    void append(QStringView text);
    // Text known to be ASCII, copied as it is.
    void appendAscii(std::string_view text)
    {
        reserveMore(qsizetype(text.size()));
        std::memcpy(m_end, text.data(), text.size());
        m_end += text.size();
        drainWhenFull();
    }

    // UTF-8 text between two ASCII texts, written as the same text decoded
    // by a stateless QStringDecoder would be. Only text that decodes plainly
    // is written (see appendUtf8AsWindows1251); for any other, false and
    // nothing appended.
    bool appendUtf8(std::string_view before, QByteArrayView utf8, std::string_view after);

    // Hands whatever is buffered to the drain.
    void flush();
    // Every byte appended so far (for a buffer without a drain); the buffer is emptied.
    QByteArray take();

private:
    void reserveMore(qsizetype count)
    {
        if (m_limit - m_end < count) grow(count);
    }
    void drainWhenFull()
    {
        if (m_drain && m_end - m_bytes.constData() >= m_chunkSize) flush();
    }
    void grow(qsizetype count);

    Drain m_drain;
    qsizetype m_chunkSize;
    QByteArray m_bytes; // sized to its capacity; the used part ends at m_end
    char *m_end = nullptr;
    char *m_limit = nullptr;
};

// Appends text in windows-1251 through a raw pointer; out must have room for
// 10 bytes per UTF-16 unit. Returns the end of what was written.
char *appendWindows1251(char *out, QStringView text);

// Appends UTF-8 text in windows-1251 through a raw pointer, as appendWindows1251
// appends its decoded form, when the bytes decode plainly: ASCII and
// well-formed two- and three-byte sequences, without a byte-order mark,
// surrogates or noncharacters. nullptr for any other bytes, with what was
// written past out meaning nothing. out must have room for 4 bytes per byte.
char *appendUtf8AsWindows1251(char *out, QByteArrayView utf8);

#pragma once
#include "text/text_codec.h"
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// How an opened document's bytes are read: UTF-8 when they carry its
// byte-order mark or are valid UTF-8 with multi-byte sequences; otherwise the
// Cyrillic code page (windows-1251, KOI8-R or CP866) of a bounded sample of
// the text, windows-1251 when nothing speaks for another.
namespace EncodingDetection {

// The part of a text the code page is told from: its first 64 KB, and beyond
// them, while it holds few bytes above 0x7F, more of the text up to 1 MB.
class Sample {
public:
    static constexpr qsizetype Head = 64 * 1024;
    static constexpr qsizetype Longest = 1024 * 1024;
    static constexpr qsizetype EnoughHighBytes = 2048;

    // The text's bytes, in order, in pieces of any size.
    void add(QByteArrayView piece);
    QByteArrayView bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qsizetype m_highBytes = 0;
};

// Russian letter and letter-pair statistics: the code page in which the
// sample reads most like Russian text.
TextEncoding codePageByStatistics(QByteArrayView sample);
// The universal charset detector's answer, when it names one of the three.
std::optional<TextEncoding> codePageByUchardet(QByteArrayView sample);
// The code page a document is read in: uchardet's answer for a sample of
// many bytes above 0x7F when it names one of the three, our statistics otherwise.
TextEncoding codePage(QByteArrayView sample);

// The encoding of a whole stored text (its end at the first NUL already cut).
TextEncoding detect(QByteArrayView bytes);

} // namespace EncodingDetection

#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a document's bytes are stored on disk.
enum class TextEncoding { Windows1251, Utf8, Utf8WithBom, Koi8R, Cp866 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Windows1251;
};

// UTF-8 when the bytes carry a UTF-8 byte-order mark, or are valid UTF-8 with at
// least one multi-byte sequence; windows-1251 otherwise.
TextEncoding detectEncoding(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes, bool *hasMultiByte = nullptr);
// Bytes that belong to no valid UTF-8 sequence: the ones a UTF-8 reading
// replaces with U+FFFD.
qint64 invalidUtf8Bytes(QByteArrayView bytes);

bool hasUtf8Bom(QByteArrayView bytes);
// The bytes without a leading byte-order mark when the encoding has one.
QByteArrayView withoutBom(QByteArrayView bytes, TextEncoding encoding);

DecodedText decodeDetected(QByteArrayView bytes);
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// Characters that a single-byte encoding (windows-1251, KOI8-R, CP866) cannot
// hold become numeric character references (&#NNNN;). UTF-8 with BOM gets the
// mark in front.
QByteArray encodeText(QStringView text, TextEncoding encoding);

// Fast conversions between stored bytes and UTF-8 (the editor's own form).
QByteArray storedToUtf8(QByteArrayView bytes, TextEncoding encoding);
QByteArray utf8ToStored(QByteArrayView utf8, TextEncoding encoding);
// As storedToUtf8 (the bytes without a byte-order mark), with every line break
// (CR LF, lone CR, lone LF) turned into CR LF (see StoredTextPieces for large texts).
QByteArray storedToUtf8WithCrLf(QByteArrayView bytes, TextEncoding encoding);

class SingleByteCodePage;
// The code page of a single-byte encoding; windows-1251 for the others.
const SingleByteCodePage &singleByteCodePage(TextEncoding encoding);

// True when windows-1251 has a byte for the character.
bool windows1251Holds(char32_t codePoint);
char16_t windows1251ToUnicode(unsigned char byte);

// One byte per character: windows-1251, KOI8-R, CP866.
bool isSingleByte(TextEncoding encoding);
// True when the encoding has bytes for the character (UTF-8 holds every one).
bool encodingHolds(TextEncoding encoding, char32_t codePoint);

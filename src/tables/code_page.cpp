/*
 * Turns a code page number into a way of decoding 8-bit text, and a dBASE language-driver byte
 * into such a number. The constructor settles the way once: a multi-byte page keeps a decoder, any
 * other gets its own copy of a 256-entry table from a cache shared under a mutex. Both decode
 * methods then branch on that choice alone. A number without a codec name ends as windows-1251.
 */
#include "tables/code_page.h"
#include "text/text_codec.h"
#include <QMutex>
#include <QStringDecoder>
#include <map>

namespace {
// Null covers 1251 itself as well as unknown numbers; callers take it to mean windows-1251.
const char *codecName(int number)
{
    switch (number) {
    case 437: return "IBM437";
    case 737: return "IBM737";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 857: return "IBM857";
    case 860: return "IBM860";
    case 861: return "IBM861";
    case 863: return "IBM863";
    case 865: return "IBM865";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    default: return nullptr;
    }
}

// The characters of the 256 bytes of a single-byte code page, built once per
// code page; a byte the code page leaves undefined keeps its own value.
std::array<char16_t, 256> singleByteTable(const char *name)
{
    static QMutex mutex;
    static std::map<QByteArray, std::array<char16_t, 256>> tables;
    // No name above equals this key, so the table built without a codec never shares an entry with
    // a named one.
    const QByteArray key = name ? QByteArray(name) : QByteArray("windows-1251");
    // Held until the return value has been copied, so that no other thread changes the map during
    // the lookup, the build or the copy.
    QMutexLocker lock(&mutex);
    if (auto found = tables.find(key); found != tables.end()) return found->second;

    std::array<char16_t, 256> table{};
    QStringDecoder decoder(key.constData(), QStringConverter::Flag::Stateless);
    for (int byte = 0; byte < 256; ++byte) {
        // Without a name, or when Qt has no codec of that name, every entry comes from the
        // windows-1251 conversion.
        if (!name || !decoder.isValid()) {
            table[byte] = windows1251ToUnicode(static_cast<unsigned char>(byte));
            continue;
        }
        const char raw = char(byte);
        const QString text = decoder(QByteArrayView(&raw, 1));
        // If byte 0x81 decodes to U+FFFD, or to anything but one UTF-16 unit, its entry becomes
        // U+0081.
        table[byte] = text.size() == 1 && text.at(0) != QChar::ReplacementCharacter ? text.at(0).unicode()
                                                                                    : char16_t(byte);
    }
    tables.emplace(key, table);
    return table;
}

// In these pages a character may take two bytes, which a table indexed by one byte cannot express.
bool isMultiByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950;
}
} // namespace

CodePage::CodePage(int number) : m_number(number)
{
    const char *name = codecName(number);
    if (name && isMultiByte(number)) {
        // Stateless, so that a character cut off at the end of one call's bytes does not spill
        // into the next call.
        m_decoder = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
        if (m_decoder->isValid()) {
            m_singleByte = false;
            return;
        }
        m_decoder.reset();
    }
    m_table = singleByteTable(name);
    // Makes number() report the page really used: both 1251 and an unknown 5 give 1251.
    if (!name) m_number = 1251;
}

// Defined here because the header only declares QStringDecoder, and destroying the unique_ptr
// needs the complete type.
CodePage::~CodePage() = default;

QString CodePage::decode(QByteArrayView bytes) const
{
    if (!m_singleByte) return (*m_decoder)(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = m_table[static_cast<unsigned char>(bytes[i])];
    return text;
}

void CodePage::decodeInto(QByteArrayView bytes, QString &text) const
{
    if (!m_singleByte) {
        text = (*m_decoder)(bytes);
        return;
    }
    // The loop writes by index, so the string must first have one character per byte.
    text.resize(bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = m_table[static_cast<unsigned char>(bytes[i])];
}

// Each number returned here, except 1251, needs its case in codecName, or the constructor would
// fall back to windows-1251.
int CodePage::fromDbfLanguageDriver(unsigned char id)
{
    switch (id) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15:
    case 0x18: case 0x19: case 0x1B:
        return 437;
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16:
    case 0x1A: case 0x1D: case 0x25: case 0x37:
        return 850;
    case 0x03: case 0x58: case 0x59:
        return 1252;
    case 0x04: return 10000;
    case 0x08: case 0x17: case 0x66: return 865;
    case 0x13: case 0x7B: return 932;
    case 0x1C: case 0x6C: return 863;
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: case 0x87: return 852;
    case 0x24: return 860;
    case 0x26: case 0x65: return 866;
    case 0x4D: case 0x7A: return 936;
    case 0x4E: case 0x79: return 949;
    case 0x4F: case 0x78: return 950;
    case 0x50: case 0x7C: return 874;
    case 0x57: return 1251; // the system's ANSI code page
    case 0x67: return 861;
    case 0x6A: return 737;
    case 0x6B: case 0x88: return 857;
    case 0x7D: return 1255;
    case 0x7E: return 1256;
    case 0x96: return 10007;
    case 0xC8: return 1250;
    case 0xC9: return 1251;
    case 0xCA: return 1254;
    case 0xCB: return 1253;
    case 0xCC: return 1257;
    default: return 1251;
    }
}

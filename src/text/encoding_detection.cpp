#include "text/encoding_detection.h"
#include "text/russian_letter_pairs.h"
#include "text/single_byte_code_page.h"
#include <uchardet.h>
#include <cstring>
#include <memory>

namespace EncodingDetection {

void Sample::add(QByteArrayView piece)
{
    // The head whole; beyond it, a little at a time while it holds few bytes above 0x7F.
    constexpr qsizetype Step = 4096;
    while (!piece.isEmpty() && m_bytes.size() < Longest && (m_bytes.size() < Head || m_highBytes < EnoughHighBytes)) {
        const qsizetype room = m_bytes.size() < Head ? Head - m_bytes.size() : std::min(Step, Longest - m_bytes.size());
        const QByteArrayView taken = piece.first(std::min(room, piece.size()));
        for (const char byte : taken)
            m_highBytes += static_cast<unsigned char>(byte) >= 0x80;
        m_bytes.append(taken);
        piece = piece.sliced(taken.size());
    }
}

namespace {
constexpr int NoLetter = -1;
constexpr int WordStart = 32; // the row of RussianLetterPairs for a word's first letter

// Single letters that are words of their own: а в и к о с у я.
constexpr bool wordAlone(int letter)
{
    return letter == 0 || letter == 2 || letter == 8 || letter == 10 || letter == 14 || letter == 17
        || letter == 19 || letter == 31;
}

// а..я as 0..31, ё as е; NoLetter for the rest.
int letterIndex(char16_t c)
{
    if (c >= u'а' && c <= u'я') return c - u'а';
    if (c >= u'А' && c <= u'Я') return c - u'А';
    if (c == u'ё' || c == u'Ё') return 5;
    return NoLetter;
}

bool isUpper(char16_t c) { return (c >= u'А' && c <= u'Я') || c == u'Ё'; }
bool isBoxDrawing(char16_t c) { return c >= 0x2500 && c <= 0x259F; }

// Characters other than letters that Russian texts hold in these code pages:
// typography, and the DOS pages' frames (cheaper in a run, as frames come).
int otherCharacterScore(char16_t c, char16_t previous)
{
    switch (c) {
    case 0x00A0: case 0x00AB: case 0x00BB: case 0x2013: case 0x2014: case 0x2026: case 0x201C: case 0x201D:
    case 0x201E: case 0x2018: case 0x2019: case 0x2116: case 0x00A9: case 0x00AE: case 0x00B0: case 0x00B7:
    case 0x2022: case 0x2122: case 0x00B1: case 0x00A7:
        return -1;
    default:
        break;
    }
    if (isBoxDrawing(c))
        return isBoxDrawing(previous) ? -2 : -6;
    return -6;
}

// How much the sample reads like Russian text in the code page: each letter
// by how often it follows the letter before it (or starts a word) in Russian;
// a capital after a small letter inside a word, capitals inside a word at
// all, a lone letter that is no word, and characters no Russian text holds
// are penalised.
int russianScore(QByteArrayView sample, const SingleByteCodePage &page)
{
    int score = 0;
    int previous = WordStart;
    bool previousUpper = false;
    int wordLength = 0;
    char16_t previousCharacter = 0;
    auto endWord = [&] {
        if (wordLength == 1 && !wordAlone(previous))
            score -= 6;
        wordLength = 0;
        previous = WordStart;
    };
    for (const char byte : sample) {
        const auto b = static_cast<unsigned char>(byte);
        const char16_t c = page.toUnicode(b);
        const int letter = b < 0x80 ? NoLetter : letterIndex(c);
        if (letter == NoLetter) {
            if (wordLength)
                endWord();
            if (b >= 0x80)
                score += otherCharacterScore(c, previousCharacter);
            previousCharacter = c;
            continue;
        }
        const bool upper = isUpper(c);
        score += RussianLetterPairs[previous][letter];
        if (previous != WordStart && upper)
            score -= previousUpper ? 1 : 10;
        previous = letter;
        previousUpper = upper;
        previousCharacter = c;
        ++wordLength;
    }
    if (wordLength)
        endWord();
    return score;
}

// Another code page is chosen only when it reads clearly better.
constexpr int Margin = 2;
// Bytes above 0x7F from which a sample counts as long.
constexpr qsizetype LongText = 256;
} // namespace

TextEncoding codePageByStatistics(QByteArrayView sample)
{
    const int windows = russianScore(sample, SingleByteCodePage::windows1251());
    const int koi8 = russianScore(sample, SingleByteCodePage::koi8r());
    const int dos = russianScore(sample, SingleByteCodePage::cp866());
    if (koi8 > windows + Margin && koi8 >= dos)
        return TextEncoding::Koi8R;
    if (dos > windows + Margin && dos > koi8)
        return TextEncoding::Cp866;
    return TextEncoding::Windows1251;
}

std::optional<TextEncoding> codePageByUchardet(QByteArrayView sample)
{
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), size_t(sample.size())) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    const char *name = uchardet_get_charset(detector.get());
    if (!name)
        return std::nullopt;
    if (std::strcmp(name, "WINDOWS-1251") == 0)
        return TextEncoding::Windows1251;
    if (std::strcmp(name, "KOI8-R") == 0)
        return TextEncoding::Koi8R;
    if (std::strcmp(name, "IBM866") == 0)
        return TextEncoding::Cp866;
    return std::nullopt;
}

TextEncoding codePage(QByteArrayView sample)
{
    // uchardet tells long texts apart well, but names the wrong code page (or
    // a Greek or Western one) for a title or a few words; there our statistics decide.
    qsizetype highBytes = 0;
    for (const char byte : sample)
        highBytes += static_cast<unsigned char>(byte) >= 0x80;
    if (highBytes >= LongText)
        if (const std::optional<TextEncoding> named = codePageByUchardet(sample))
            return *named;
    return codePageByStatistics(sample);
}

TextEncoding detect(QByteArrayView bytes)
{
    if (hasUtf8Bom(bytes))
        return TextEncoding::Utf8WithBom;
    bool multiByte = false;
    if (isValidUtf8(bytes, &multiByte) && multiByte)
        return TextEncoding::Utf8;
    Sample sample;
    sample.add(bytes);
    return codePage(sample.bytes());
}

} // namespace EncodingDetection

#include "text/encoding_detection.h"
#include "text/single_byte_code_page.h"
#include <uchardet.h>
#include <array>
#include <cmath>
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
constexpr int LetterCount = 33; // а..я, then ё
constexpr int NoLetter = -1;

// Per cent of the letters of Russian prose.
constexpr std::array<double, LetterCount> LetterShare = {
    8.01, 1.59, 4.54, 1.70, 2.98, 8.45, 0.94, 1.65, 7.35, 1.21, 3.49, 4.40, 3.21, 6.70, 10.97, 2.81, 4.73,
    5.47, 6.26, 2.62, 0.26, 0.97, 0.48, 1.44, 0.73, 0.36, 0.04, 1.90, 1.74, 0.32, 0.64, 2.01, 0.20,
};

// The most frequent pairs of letters in Russian words.
constexpr const char16_t *CommonPairs =
    u"ст но то на ен ов ни ра во ко ро ал ер пр ре ос ка по ли го ат ол ор ет ан ес ва ла те ть от ел не ом да "
    u"ны ил ит ой ак ам ри ле ск ог ев об де ми ин ем ти он за ль ве та ло од ие ая ых ый ся ия мо ма ме че чт бы";

// Single letters that are words of their own.
constexpr const char16_t *OneLetterWords = u"авиксоуя";

int letterIndex(char16_t c)
{
    if (c >= u'а' && c <= u'я') return c - u'а';
    if (c >= u'А' && c <= u'Я') return c - u'А';
    if (c == u'ё' || c == u'Ё') return 32;
    return NoLetter;
}

bool isUpper(char16_t c) { return (c >= u'А' && c <= u'Я') || c == u'Ё'; }

bool isVowel(int letter)
{
    // а е и о у ы э ю я ё
    switch (letter) {
    case 0: case 5: case 8: case 14: case 19: case 27: case 29: case 30: case 31: case 32: return true;
    default: return false;
    }
}

// Letters that never begin a word nor follow a vowel: ъ ы ь.
bool isSignLetter(int letter) { return letter == 26 || letter == 27 || letter == 28; }

// Characters other than letters that Russian texts hold in these code pages:
// typography, and the DOS pages' frames.
double otherCharacterScore(char16_t c)
{
    switch (c) {
    case 0x00A0: case 0x00AB: case 0x00BB: case 0x2013: case 0x2014: case 0x2026: case 0x201C: case 0x201D:
    case 0x201E: case 0x2018: case 0x2019: case 0x2116: case 0x00A9: case 0x00AE: case 0x00B0: case 0x00B7:
    case 0x2022: case 0x2122: case 0x00B1: case 0x00A7:
        return -0.5;
    default:
        break;
    }
    if (c >= 0x2500 && c <= 0x259F)
        return -1.0;
    return -3.0;
}

struct Tables {
    std::array<double, LetterCount> letterScore{};
    std::array<std::array<bool, LetterCount>, LetterCount> commonPair{};
    std::array<bool, LetterCount> wordAlone{};

    Tables()
    {
        for (int i = 0; i < LetterCount; ++i)
            letterScore[i] = std::log(LetterShare[i] / 3.0);
        for (const char16_t *p = CommonPairs; p[0] && p[1]; p += 3) {
            commonPair[letterIndex(p[0])][letterIndex(p[1])] = true;
            if (!p[2])
                break;
        }
        for (const char16_t *p = OneLetterWords; *p; ++p)
            wordAlone[letterIndex(*p)] = true;
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// How much the sample reads like Russian in the code page: letters by their
// share of Russian text, frequent pairs rewarded; a capital inside a word,
// a sign letter at a word's start or after a vowel, a lone letter that is no
// word, and characters no Russian text holds are penalised.
double russianScore(QByteArrayView sample, const SingleByteCodePage &page)
{
    const Tables &t = tables();
    double score = 0;
    int previous = NoLetter;
    bool previousUpper = false;
    int wordLength = 0;
    auto endWord = [&] {
        if (wordLength == 1 && !t.wordAlone[previous])
            score -= 2.0;
        wordLength = 0;
        previous = NoLetter;
    };
    for (const char byte : sample) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            if (wordLength)
                endWord();
            continue;
        }
        const char16_t c = page.toUnicode(b);
        const int letter = letterIndex(c);
        if (letter == NoLetter) {
            if (wordLength)
                endWord();
            score += otherCharacterScore(c);
            continue;
        }
        const bool upper = isUpper(c);
        score += t.letterScore[letter];
        if (previous == NoLetter) {
            if (isSignLetter(letter))
                score -= 2.5;
            else if (letter == 9) // й
                score -= 1.5;
        } else {
            if (upper && !previousUpper)
                score -= 3.0;
            if (isSignLetter(letter) && isVowel(previous))
                score -= 2.5;
            if (t.commonPair[previous][letter])
                score += 1.0;
        }
        previous = letter;
        previousUpper = upper;
        ++wordLength;
    }
    if (wordLength)
        endWord();
    return score;
}

// Another code page is chosen only when it reads clearly better.
constexpr double Margin = 1.0;
// Bytes above 0x7F from which a sample counts as long.
constexpr qsizetype LongText = 256;
} // namespace

TextEncoding codePageByStatistics(QByteArrayView sample)
{
    const double windows = russianScore(sample, SingleByteCodePage::windows1251());
    const double koi8 = russianScore(sample, SingleByteCodePage::koi8r());
    const double dos = russianScore(sample, SingleByteCodePage::cp866());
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

#pragma once
#include <QtGlobal>
#include <array>

// A single-byte code page of Cyrillic text: the character of each byte, the
// byte of each character the page holds, and each byte's UTF-8 form. Every
// byte has a character of its own, so every byte sequence comes back exactly.
class SingleByteCodePage {
public:
    static const SingleByteCodePage &windows1251();
    static const SingleByteCodePage &koi8r();
    static const SingleByteCodePage &cp866();

    char16_t toUnicode(unsigned char byte) const { return m_characters[byte]; }
    // True when the page has a byte for the code point; the byte goes to *byte.
    bool byteFor(char32_t codePoint, unsigned char *byte) const
    {
        if (codePoint >= m_bytes.size()) return false;
        *byte = m_bytes[codePoint];
        return *byte != 0 || codePoint == 0;
    }
    bool holds(char32_t codePoint) const
    {
        unsigned char byte;
        return byteFor(codePoint, &byte);
    }
    // The byte's UTF-8 form, padded with zeros to four bytes so that it can be copied whole.
    const char *utf8(unsigned char byte) const { return m_utf8[byte].data(); }
    int utf8Length(unsigned char byte) const { return m_utf8Length[byte]; }

private:
    // The characters of bytes 0x80 to 0xFF; bytes below are ASCII.
    explicit SingleByteCodePage(const char16_t (&high)[128]);

    std::array<char16_t, 256> m_characters{};
    std::array<unsigned char, 0x2600> m_bytes{}; // every character of these pages lies below U+2600
    std::array<std::array<char, 4>, 256> m_utf8{};
    std::array<unsigned char, 256> m_utf8Length{};
};

#pragma once
#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>

class QStringDecoder;

// Decodes the 8-bit text of a table file in its code page (866, 1251, ...).
// Single-byte code pages decode through a table built once; every byte gives
// a character, so nothing is dropped.
class CodePage {
public:
    explicit CodePage(int number = 1251);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    int number() const { return m_number; }
    QString decode(QByteArrayView bytes) const;
    // As decode, into a string whose room is reused from record to record.
    void decodeInto(QByteArrayView bytes, QString &text) const;

    // The code page named by a dBASE/FoxPro language-driver byte; 1251 for 0 or
    // an unknown byte.
    static int fromDbfLanguageDriver(unsigned char id);

private:
    int m_number;
    bool m_singleByte = true;
    std::array<char16_t, 256> m_table{};
    std::unique_ptr<QStringDecoder> m_decoder;
};

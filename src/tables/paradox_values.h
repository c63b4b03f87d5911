#pragma once
#include "tables/paradox_header.h"
#include "tables/table_rows.h"

class CodePage;
class ParadoxMemoFile;

// Turns the stored bytes of Paradox fields into values. Numbers are stored
// big-endian with the sign bit flipped; all zero bytes is an empty value.
class ParadoxValues {
public:
    ParadoxValues(const CodePage &codePage, ParadoxMemoFile &memos) : m_codePage(codePage), m_memos(memos) {}

    // The value of field in a record; text and bytes hold what the value's
    // views point at.
    TableValue value(const ParadoxField &field, const char *raw, QString &text, QByteArray &bytes);

    static TableField::Kind kindOf(quint8 type);

private:
    TableValue memo(const char *raw, int length, QString &text);
    TableValue bcd(const char *raw, int decimals, QString &text);

    const CodePage &m_codePage;
    ParadoxMemoFile &m_memos;
};

/*
 * Extracts display names from os-release text and from a password-database comment field; it works
 * on the bytes handed in and reads no file itself.
 */
#include "platform/system_facts.h"
#include <QByteArrayList>

namespace SystemFactsText {

std::optional<QString> prettyName(QByteArrayView osRelease)
{
    for (QByteArrayView line : QByteArray(osRelease.data(), osRelease.size()).split('\n')) {
        line = line.trimmed();
        if (!line.startsWith("PRETTY_NAME="))
            continue;
        QByteArrayView value = line.sliced(12);
        // The size check keeps a lone quote from counting as both opening and closing quote.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        QByteArray unescaped;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // A backslash gives way to the character after it; one at the very end escapes nothing
            // and is kept.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped.append(value[i]);
        }
        if (unescaped.isEmpty())
            return std::nullopt;
        return QString::fromUtf8(unescaped);
    }
    return std::nullopt;
}

QString fullName(QByteArrayView gecos)
{
    const qsizetype comma = gecos.indexOf(',');
    return QString::fromUtf8(comma < 0 ? gecos : gecos.first(comma)).trimmed();
}

} // namespace SystemFactsText

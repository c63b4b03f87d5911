#pragma once
#include <QString>
#include <optional>

// Facts about the machine and its user; nothing where a fact cannot be read.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    virtual std::optional<quint64> totalMemoryBytes() const = 0;
    // The user's full name, or the login name when no full name is recorded.
    virtual std::optional<QString> ownerName() const = 0;
    // The operating system's name as it presents itself ("Debian GNU/Linux 12 (bookworm)").
    virtual std::optional<QString> productName() const = 0;
};

namespace SystemFactsText {
// PRETTY_NAME of an os-release file (quotes and escapes removed), or nothing.
std::optional<QString> prettyName(QByteArrayView osRelease);
// The full name of a password-database comment field: the text up to the first comma.
QString fullName(QByteArrayView gecos);
} // namespace SystemFactsText

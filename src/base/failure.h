#pragma once
#include <QString>
#include <exception>

// A failure raised by a command. It ends the command and reaches the default
// error display (see runGuarded in message_boxes.h) unless a caller catches it.
class Failure : public std::exception {
public:
    explicit Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/*
 * Fills BoxRequest values and hands them to the message box seam, which shows the box and returns
 * the button pressed. typedBox passes that answer to its caller; the boxes with only an OK button
 * drop it. runGuarded ends an exception raised by a command in the default error box.
 */
#include "platform/message_boxes.h"
#include "base/failure.h"
#include "platform/seams.h"
#include <QWidget>

QString captionForKind(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return QStringLiteral("Warning");
    case BoxKind::Error: return QStringLiteral("Error");
    case BoxKind::Information: return QStringLiteral("Information");
    case BoxKind::Confirmation: return QStringLiteral("Confirm");
    }
    return {};
}

QString defaultErrorText(const QString &message)
{
    // back() needs a non-empty string, hence the test before it. "Not found" ends in d (code 100,
    // above 46) and becomes "Not found."; "Stop!" ends in code 33 and stays as it is.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

int typedBox(BoxKind kind, const QString &text, int buttons, QWidget *owner, int defaultButton)
{
    BoxRequest request;
    request.style = BoxRequest::Typed;
    request.kind = kind;
    request.buttons = buttons;
    request.caption = captionForKind(kind);
    request.text = text;
    request.owner = owner;
    request.defaultButton = defaultButton;
    return seams().messageBoxes->show(request);
}

void plainBox(QWidget *owner, const QString &caption, const QString &text)
{
    BoxRequest request;
    request.style = BoxRequest::Plain;
    request.buttons = BoxOk;
    request.caption = caption;
    request.text = text;
    request.owner = owner;
    seams().messageBoxes->show(request);
}

void showDefaultError(const QString &message, QWidget *owner)
{
    BoxRequest request;
    request.style = BoxRequest::DefaultError;
    request.kind = BoxKind::Error;
    request.buttons = BoxOk;
    request.caption = QStringLiteral("Tagloom 3.0");
    request.text = defaultErrorText(message);
    request.owner = owner;
    seams().messageBoxes->show(request);
}

void runGuarded(const std::function<void()> &command)
{
    runGuarded(nullptr, command);
}

QWidget *guardOwner(QObject *receiver)
{
    // Null for a null receiver or one that is no widget; the error then shows without an owner.
    return qobject_cast<QWidget *>(receiver);
}

void runGuarded(QWidget *owner, const std::function<void()> &command)
{
    try {
        // Exceptions of types other than these two pass through to the caller.
        command();
    } catch (const Failure &failure) {
        showDefaultError(failure.message(), owner);
    } catch (const std::exception &error) {
        showDefaultError(QString::fromLocal8Bit(error.what()), owner);
    }
}

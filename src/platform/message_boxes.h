#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

class QWidget;

enum class BoxKind { Warning, Error, Information, Confirmation };

enum BoxButton { BoxOk = 1, BoxYes = 2, BoxNo = 4 };

// Everything needed to show one message box; tests read these back.
struct BoxRequest {
    enum Style { Typed, Plain, DefaultError } style = Typed;
    BoxKind kind = BoxKind::Information; // typed boxes only
    int buttons = BoxOk;                 // a combination of BoxButton
    QString caption;                     // what the title bar shows
    QString text;
    QWidget *owner = nullptr;
    int defaultButton = 0;               // one BoxButton; 0: Yes where there is one, else OK
};

// Shows message boxes and returns the button pressed (one BoxButton).
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int show(const BoxRequest &request) = 0;
};

// The caption a typed box takes from its kind ("Warning", "Error", ...).
QString captionForKind(BoxKind kind);

// The message as the default error display shows it: a full stop is appended
// when the last character's code is above that of the full stop.
QString defaultErrorText(const QString &message);

// A typed box: caption and icon from its kind, the given buttons; Enter presses
// defaultButton (0: Yes where there is one, else OK).
int typedBox(BoxKind kind, const QString &text, int buttons, QWidget *owner = nullptr, int defaultButton = 0);
// A plain box: the caller's caption, no icon, an OK button, owned by the caller's window.
void plainBox(QWidget *owner, const QString &caption, const QString &text);
// The application's default error display: caption "Tagloom 3.0", error icon,
// OK; over owner, or over the active window when there is none.
void showDefaultError(const QString &message, QWidget *owner = nullptr);

// Runs a command; a Failure (or any std::exception) it raises is shown by the
// default error display and the program goes on.
void runGuarded(const std::function<void()> &command);
// The same for a command of the window owner: the error shows over it.
void runGuarded(QWidget *owner, const std::function<void()> &command);

// The window a failure of receiver's handler shows over: receiver when it is a widget.
QWidget *guardOwner(QObject *receiver);

// Connects signal to a handler that runs guarded: a Failure it raises is shown
// by the default error display, over the receiver when it is a widget. The handler is a member function of receiver
// taking nothing, or a callable taking the signal's arguments or nothing; the
// connection ends with receiver.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        return QObject::connect(sender, signal, receiver,
                                [receiver, handler] { runGuarded(guardOwner(receiver), [receiver, handler] { (receiver->*handler)(); }); });
    } else {
        return QObject::connect(sender, signal, receiver, [receiver, handler = std::move(handler)](const auto &...arguments) {
            runGuarded(guardOwner(receiver), [&] {
                if constexpr (std::is_invocable_v<const Handler &, decltype(arguments)...>)
                    handler(arguments...);
                else
                    handler();
            });
        });
    }
}

#pragma once
#include <QColor>
#include <QFont>
#include <optional>

class QWidget;
class QPrinter;

struct FontChoice {
    QFont font;
    QColor colour;
};

// The modal colour, font, print and page setup dialogs.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual std::optional<QColor> askColour(QWidget *parent, const QColor &initial) = 0;
    virtual std::optional<FontChoice> askFont(QWidget *parent, const FontChoice &initial) = 0;
    // Both return false when the user cancels; the printer then stays as it was.
    virtual bool askPrint(QWidget *parent, QPrinter &printer) = 0;
    virtual bool askPageSetup(QWidget *parent, QPrinter &printer) = 0;
};

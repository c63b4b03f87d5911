#pragma once
#include "platform/dialog_runner.h"
#include <QDialog>

class QFontDialog;
class QPushButton;

// The font dialog with effects: face, style, size, strike-out, underline and colour.
class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    FontColourDialog(const FontChoice &initial, QWidget *parent = nullptr);
    FontChoice choice() const;

private:
    void showColour();
    QFontDialog *m_fonts;
    QPushButton *m_colourButton;
    QColor m_colour;
};

#pragma once
#include "platform/dialog_runner.h"
#include <QColor>
#include <QObject>

class Memo;
class QWidget;

// The editor's background colour and font, chosen in dialogs that open with the last choice.
class EditorLook : public QObject {
    Q_OBJECT
public:
    EditorLook(QWidget *owner, Memo &memo);

    void chooseColour();
    void chooseFont();

private:
    QWidget *m_owner;
    Memo &m_memo;
    QColor m_lastColour = Qt::black;
    FontChoice m_lastFont;
};

#pragma once
#include <QObject>

class Memo;
class QMenu;
class QWidget;

// Bookmarks in "Правка": one toggles the mark of the caret's line, two move
// the caret to the next or previous marked line. The marks follow their
// lines through edits and go with the text when another is loaded.
class Bookmarks : public QObject {
    Q_OBJECT
public:
    Bookmarks(QWidget *owner, Memo &memo, QMenu &menu);
};

#pragma once
#include "editor/text_search.h"
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The options both dialogs offer: case, whole word, regular expression.
struct SearchOptionBoxes {
    QCheckBox *matchCase = nullptr; // checked at start: the search is exact
    QCheckBox *wholeWord = nullptr;
    QCheckBox *regularExpression = nullptr;
};

// The modeless find dialog: a search field, the options, the direction (down
// at start) and a find-next button. It keeps its text and options while the
// program runs; closing it only hides it.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 255;

    explicit FindDialog(QWidget *parent = nullptr);
    QString findText() const;
    SearchOptions options() const;
    QLineEdit *findEdit() const { return m_find; }
    QPushButton *findNextButton() const { return m_findNext; }
    // Shows the dialog, or brings it to the front when it is already open.
    void present();

signals:
    void findRequested();

private:
    QLineEdit *m_find;
    SearchOptionBoxes m_boxes;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_findNext;
};

// The modeless replace dialog: search and replacement fields, the options,
// and the find-next, replace and replace-all buttons. It searches down.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 255;

    explicit ReplaceDialog(QWidget *parent = nullptr);
    QString findText() const;
    QString replaceText() const;
    SearchOptions options() const;
    QLineEdit *findEdit() const { return m_find; }
    QLineEdit *replaceEdit() const { return m_replace; }
    void present();

signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();

private:
    QLineEdit *m_find;
    QLineEdit *m_replace;
    SearchOptionBoxes m_boxes;
};

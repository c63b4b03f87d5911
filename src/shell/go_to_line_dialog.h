#pragma once
#include <QDialog>

class QLabel;
class QSpinBox;

// "Перейти к строке": asks a line number between 1 and the text's line count.
class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToLineDialog(QWidget *parent);

    // Offers the lines 1..lineCount, the current one chosen.
    void ask(int currentLine, int lineCount);
    int chosenLine() const;

private:
    QLabel *m_prompt;
    QSpinBox *m_number;
};

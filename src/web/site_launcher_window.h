// The site launcher window TForm3: fixed destinations, a free address and its history.
#pragma once
#include "web/history_list.h"
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The site launcher: fixed destinations, a free address field and the history
// of the addresses typed there ("Spisok.txt" in the working directory).
// Closing it saves the history and only hides it.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QGroupBox *RadioGroup1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // The chosen item of RadioGroup1, -1 while none is chosen.
    int itemIndex() const;

public slots:
    void Button1Click();
    void ListBox1DblClick();
    void BitBtn1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose(QCloseEvent *event);
    void RadioGroup1Click(int index);
    void showHistory(int selectedRow);

    QButtonGroup *m_items = nullptr;
    HistoryList m_history{false};
};

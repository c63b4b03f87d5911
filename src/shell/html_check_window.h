#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
struct HtmlCheckReport;

// The messages of "Проверить HTML": a line saying how the check went and a
// list of messages, each with its line and column. Enter or a double click on
// a message asks to go there.
class HtmlCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit HtmlCheckWindow(QWidget *owner);

    void showChecking();
    void showReport(const HtmlCheckReport &report);

    QListWidget *list() const { return m_list; }
    QLabel *status() const { return m_status; }

signals:
    void placeChosen(int line, int column);

private:
    QLabel *m_status;
    QListWidget *m_list;
};

#pragma once
#include "web/history_list.h"
#include <QObject>

class QComboBox;
class QWidget;

// The address box with its remembered list ("Adr.txt") and the two contact labels:
// each hands its target to the desktop shell.
class AddressBox : public QObject {
    Q_OBJECT
public:
    AddressBox(QWidget *owner, QComboBox &box);

    void loadHistory();
    void openTypedAddress(); // opens the box's text and remembers it
    void openChosenEntry();
    void openAuthorWeb();
    void openAuthorMail();

signals:
    void entryChosen(); // an entry picked from the list, or the box's text confirmed

private:
    QWidget *m_owner;
    QComboBox &m_box;
    HistoryList m_addresses{true}; // the box's entries, always in the box's order
};

#pragma once
#include <QObject>

class FileDialog;
class Memo;
class QComboBox;
class QMenu;
class QWidget;

// Inserts into the editor: tag pairs from the tag menu, colour codes from the
// colour box, the date, the time and a chosen file's name.
class Insertion : public QObject {
    Q_OBJECT
public:
    Insertion(QWidget *owner, Memo &memo, QMenu &tagMenu, QComboBox &colourBox, FileDialog &openDialog);

    void insertChosenColour();
    void insertDate();
    void insertTime();
    void insertFileName();

signals:
    void colourChosen(); // the user picked an entry of the colour box

private:
    void fillTagMenu();
    void fillColourBox();

    QWidget *m_owner;
    Memo &m_memo;
    QMenu &m_tagMenu;
    QComboBox &m_colourBox;
    FileDialog &m_openDialog;
};

#pragma once
#include <QObject>

class FindDialog;
class Memo;
class QWidget;
class ReplaceDialog;

// The modeless find and replace dialogs over the editor's text; each is made
// at its first use and kept for the run.
class FindAndReplace : public QObject {
    Q_OBJECT
public:
    FindAndReplace(QWidget *owner, Memo &memo);

    void showFind();
    void showReplace();

private:
    QWidget *m_owner;
    Memo &m_memo;
    FindDialog *m_findDialog = nullptr;
    ReplaceDialog *m_replaceDialog = nullptr;
};

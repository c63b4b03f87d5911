#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class FileCommands;
class QWidget;

// What a drop of addresses gives: the first local file among them, else a
// local folder (which cannot be opened), else nothing (addresses of other
// machines are not taken).
struct DroppedFile {
    enum Kind { Nothing, File, Folder } kind = Nothing;
    QString path;
};
DroppedFile fileToOpen(const QList<QUrl> &urls);

// Files dropped anywhere on the window, the editor included, open as Open
// opens them; a dropped folder is answered with a message. Drops of text are
// left to the control under the mouse.
class FileDrop : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget &window, FileCommands &files);
    ~FileDrop() override;

    static QString folderNotice(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const DroppedFile &dropped);

    QWidget &m_window;
    FileCommands &m_files;
};

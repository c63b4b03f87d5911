#pragma once
#include <QObject>
#include <QString>
#include <memory>

class FileDialog;
class Memo;
class QPrinter;
class QWidget;
class StatusBar;

// New, Open, Save, Save As, Insert file, Print and Page setup on the editor's document.
// Remembers the file that Save writes to.
class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(QWidget *owner, Memo &memo, StatusBar &editorBar, FileDialog &openDialog, FileDialog &saveDialog);
    ~FileCommands() override;

    void newDocument();
    void open();
    // Opens the file as Open does once its dialog has chosen it (recent files,
    // a dropped file, a reload); throws Failure as Load document does.
    void openPath(const QString &path);
    void save();
    void saveAs();
    void insertFile();
    void print();
    void pageSetup();

    QString rememberedSavePath() const { return m_savePath; }
    // Keeps a modified document's text before New or Open throws it away.
    // Made on first use: a printer loads the print system's plugins.
    QPrinter &printer();

signals:
    // The document now stands for this file, or for none when empty: after
    // Open, Save, Save As and New.
    void savePathSet(const QString &path);
    void fileOpened(const QString &path);
    void fileSaved(const QString &path);

private:
    void refreshEditorPanels();
    void setSavePath(const QString &path);

    QWidget *m_owner;
    Memo &m_memo;
    StatusBar &m_editorBar;
    FileDialog &m_openDialog;
    FileDialog &m_saveDialog;
    std::unique_ptr<QPrinter> m_printer; // shared by Print and Page setup
    QString m_savePath;
};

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
    void save();
    void saveAs();
    void insertFile();
    void print();
    void pageSetup();

    QString rememberedSavePath() const { return m_savePath; }
    QPrinter *printer() const { return m_printer.get(); }

private:
    void refreshEditorPanels();

    QWidget *m_owner;
    Memo &m_memo;
    StatusBar &m_editorBar;
    FileDialog &m_openDialog;
    FileDialog &m_saveDialog;
    std::unique_ptr<QPrinter> m_printer;
    QString m_savePath;
};

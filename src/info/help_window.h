// The help viewer window TForm5.
#pragma once
#include <QWidget>
#include <memory>

class FileDialog;
class PanelStatusBar;
class QAction;
class QMenu;
class QTimer;
class TJustifyRichEdit;

// Shows the help text, justified, with a clock in its status bar. Its
// context menu also opens and saves rich-text files.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    TJustifyRichEdit *JustifyRichEdit1 = nullptr;
    PanelStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    std::unique_ptr<FileDialog> OpenDialog1;
    std::unique_ptr<FileDialog> SaveDialog1;

public slots:
    void FormCreate();
    void Timer1Timer();
    void N1Click();
    void N2Click();

private:
    // Replaces the contents from the file, caret at the start.
    void load(const QString &path);
    void showContextMenu(const QPoint &position);
};

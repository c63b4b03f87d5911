// The main window TForm1: the editor with its toolbar panel, menus, tab strip and status bars.
#pragma once
#include "platform/dialog_runner.h"
#include "platform/file_dialog.h"
#include <QMainWindow>
#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <memory>

class Memo;
class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPrinter;
class QPushButton;
class QTabBar;
class QTimer;
class QToolButton;
class StatusBar;
class ToolbarPanel;

// The windows of the program besides the main window, created at start-up.
struct WindowSet {
    QWidget *form2 = nullptr; // preview
    QWidget *form3 = nullptr; // site launcher
    QWidget *form4 = nullptr; // about
    QWidget *form5 = nullptr; // help
    QWidget *form6 = nullptr; // table page generator
    QWidget *form7 = nullptr; // page skeleton generator
};

// Each area of the main window keeps its own state in a part defined in its
// own file (status_part.cpp, insert_part.cpp, web_part.cpp).
struct StatusPart;
struct InsertPart;
struct WebPart;

// The main window: editor, toolbar panel, menus, tab strip and status bars.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up steps; run once by the start-up sequence after construction.
    void FormCreate();
    void setWindowSet(const WindowSet &windows) { m_windows = windows; }
    const WindowSet &windowSet() const { return m_windows; }

    // Controls, by the names the rest of the program uses.
    Memo *Memo1 = nullptr;
    ToolbarPanel *Panel1 = nullptr;
    QLabel *Panel2 = nullptr;       // banner
    QPushButton *BitBtn1 = nullptr; // key-code button
    QComboBox *ColorBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // address box
    QLabel *Label1 = nullptr;       // key code
    QLabel *Label2 = nullptr;       // author's web address
    QLabel *Label3 = nullptr;       // author's e-mail address
    QLabel *Image1 = nullptr;
    QTabBar *PageControl1 = nullptr;
    StatusBar *StatusBar1 = nullptr;
    StatusBar *StatusBar2 = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // tag menu: window and editor
    QMenu *PopupMenu2 = nullptr; // toolbar panel menu
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;
    QPrinter *printer() const { return m_printer.get(); }

    QToolButton *speedButton(int number) const { return m_speedButtons.value(number); }
    QAction *menuItem(const QString &name) const { return m_menuItems.value(name); }

    int launchCount = 0;              // earlier runs that ended through the close path
    QString rememberedSavePath() const { return m_savePath; }

    // The close path ran to its end (the program ends).
    bool closeAccepted() const { return m_closeAccepted; }
    // Exit answered Yes: the program ends at once, without the close path.
    bool endedByExit() const { return m_endedByExit; }

public slots:
    // File commands.
    void SpeedButton1Click();  // Open
    void SpeedButton2Click();  // New
    void SpeedButton3Click();  // preview window
    void SpeedButton4Click();  // Save
    void SpeedButton5Click();  // Save As
    void SpeedButton6Click();  // Print
    void SpeedButton7Click();  // Page setup
    void SpeedButton8Click();  // Exit
    // Edit commands.
    void SpeedButton12Click(); // Copy
    void SpeedButton13Click(); // Cut
    void SpeedButton14Click(); // Paste
    void SpeedButton15Click(); // Select all
    void SpeedButton16Click(); // Delete
    void SpeedButton17Click(); // Undo
    void SpeedButton27Click(); // Editor colour
    void SpeedButton28Click(); // Editor font
    void SpeedButton33Click(); // Insert file
    // Window features.
    void SpeedButton10Click(); // about window
    void SpeedButton22Click(); // panel toggle
    void N30Click();           // panel toggle from the menu
    void SpeedButton23Click(); // preview window
    void SpeedButton29Click(); // page skeleton generator
    void SpeedButton30Click(); // help viewer
    void SpeedButton31Click(); // table page generator, after a confirmation
    void SpeedButton34Click(); // timer off
    void SpeedButton35Click(); // timer on

    // Settings, status bars and clock (status_part.cpp).
    void Timer1Timer();
    void SpeedButton24Click(); // launch count, typed box
    void N32Click();           // launch count, plain box
    void SpeedButton25Click(); // line count

    // Insertion, find and replace (insert_part.cpp).
    void ColorBox1Select();
    void SpeedButton18Click(); // Find
    void SpeedButton19Click(); // Replace
    void SpeedButton20Click(); // Insert date
    void SpeedButton21Click(); // Insert time
    void SpeedButton26Click(); // Insert file name

    // Addresses and sites (web_part.cpp).
    void SpeedButton9Click();  // open the address box's text and remember it
    void ComboBox1Select();    // open the chosen entry
    void SpeedButton32Click(); // site launcher
    void Label2Click();
    void Label3Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildToolbar();
    void layOutOverlays();
    void resizeEvent(QResizeEvent *event) override;
    void FormClose(QCloseEvent *event);
    bool askUnsavedChanges(); // true when the prompt was answered Yes
    bool saveThroughDialog(); // false when the chosen file could not be written
    void showWindow(QWidget *window);
    void showPreviewWindow();
    void PageControl1Change();
    void refreshEditorPanels();
    void endProgramNow();

    // Start-up and close steps of the parts.
    void readSettings();      // status_part.cpp
    void writeSettings();     // status_part.cpp; throws Failure
    void sizeStatusPanels();  // status_part.cpp
    void loadAddressHistory(); // web_part.cpp
    void setUpStatusPart();
    void tearDownStatusPart();
    void setUpInsertPart();
    void tearDownInsertPart();
    void setUpWebPart();
    void tearDownWebPart();

    StatusPart *m_statusPart = nullptr;
    InsertPart *m_insertPart = nullptr;
    WebPart *m_webPart = nullptr;

    QMap<int, QToolButton *> m_speedButtons;
    QMap<QString, QAction *> m_menuItems;
    std::unique_ptr<QPrinter> m_printer;
    WindowSet m_windows;
    QString m_savePath;
    bool m_closeAccepted = false;
    bool m_endedByExit = false;
    bool m_previewShown = false;
    QSet<QKeySequence> m_windowShortcuts;
    QColor m_lastColour = Qt::black;
    FontChoice m_lastFont;
    QWidget *m_dragged = nullptr;
    QPoint m_dragStart;
    QPoint m_dragOrigin;
};

// The main window TForm1: the editor with its toolbar panel, menus, tab strip and status bars.
#pragma once
#include "platform/file_dialog.h"
#include "shell/command_table.h"
#include <QMainWindow>
#include <QSet>
#include <memory>

class AddressBox;
class BrowserTab;
class CloseRequests;
class CommandControls;
class DocumentFormat;
class EditorLook;
class EncodingReopen;
class FileCommands;
class FindAndReplace;
class Insertion;
class Memo;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QTabBar;
class QTimer;
class QToolButton;
class RecoveryCopies;
class SettingsAndClock;
class PageCheck;
class StatusBar;
class TagHelpOptions;
class ToolbarPanel;
class TrayFeature;
class Spelling;
class UndoOptions;
class ViewComforts;
class WindowShortcuts;
class ViewOptions;

// The windows of the program besides the main window, created at start-up.
struct WindowSet {
    QWidget *form2 = nullptr; // preview
    QWidget *form3 = nullptr; // site launcher
    QWidget *form4 = nullptr; // about
    QWidget *form5 = nullptr; // help
    QWidget *form6 = nullptr; // table page generator
    QWidget *form7 = nullptr; // page skeleton generator
};

// The main window builds its controls and owns one object per feature; its
// slots hand each command to the feature that carries it.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up steps; run once by the start-up sequence after construction.
    void FormCreate();
    void setWindowSet(const WindowSet &windows) { m_windows = windows; }
    void setCloseRequests(CloseRequests *closeRequests) { m_closeRequests = closeRequests; }
    void writeSettings(); // throws Failure
    // Opens a file named on the command line as Open does; one that cannot be
    // read is reported and leaves an empty document.
    void openAtStart(const QString &path);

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

    QToolButton *speedButton(int number) const;
    QToolButton *button(Command command) const;
    QAction *menuItem(const QString &name) const;
    // nullptr for a command without a menu item.
    QAction *menuItem(Command command) const;
    // The section after the command table's items of a menu-bar submenu ("N1",
    // "N28"): the first call adds its separator. Features beyond the command
    // table add their items here, in the order the features are built.
    QMenu *extraSection(const QString &menuName);

    QPrinter &printer();
    int launchCount() const;
    QString rememberedSavePath() const;
    TrayFeature &tray() const { return *m_tray; }
    EncodingReopen &encodingReopen() const { return *m_encodingReopen; }
    RecoveryCopies &recovery() const { return *m_recovery; }

public slots:
    void SpeedButton1Click();  // Open
    void SpeedButton2Click();  // New
    void SpeedButton3Click();  // preview window
    void SpeedButton4Click();  // Save
    void SpeedButton5Click();  // Save As
    void SpeedButton6Click();  // Print
    void SpeedButton7Click();  // Page setup
    void SpeedButton8Click();  // Exit
    void SpeedButton9Click();  // open the address box's text and remember it
    void SpeedButton10Click(); // about window
    void SpeedButton12Click(); // Copy
    void SpeedButton13Click(); // Cut
    void SpeedButton14Click(); // Paste
    void SpeedButton15Click(); // Select all
    void SpeedButton16Click(); // Delete
    void SpeedButton17Click(); // Undo
    void SpeedButton18Click(); // Find
    void SpeedButton19Click(); // Replace
    void SpeedButton20Click(); // Insert date
    void SpeedButton21Click(); // Insert time
    void SpeedButton22Click(); // panel toggle
    void N30Click();           // panel toggle from the menu
    void SpeedButton23Click(); // preview window
    void SpeedButton24Click(); // launch count, typed box
    void N32Click();           // launch count, plain box
    void SpeedButton25Click(); // line count
    void SpeedButton26Click(); // Insert file name
    void SpeedButton27Click(); // Editor colour
    void SpeedButton28Click(); // Editor font
    void SpeedButton29Click(); // page skeleton generator
    void SpeedButton30Click(); // help viewer
    void SpeedButton31Click(); // table page generator, after a confirmation
    void SpeedButton32Click(); // site launcher
    void SpeedButton33Click(); // Insert file
    void SpeedButton34Click(); // timer off
    void SpeedButton35Click(); // timer on
    void JumpToPairTagClick(); // caret to the partner of the tag at the caret
    void CheckHtmlClick();     // check the page and list the messages
    void Timer1Timer();
    void ColorBox1Select();
    void ComboBox1Select();    // open the chosen entry
    void Label2Click();
    void Label3Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout();
    void buildOverlays();
    void buildPanelControls();
    QLabel *buildContactLabel(const char *name, const QString &text, int y);
    void buildContextMenus();
    void buildCommands();
    void buildTimer();
    void buildFeatures();
    void layOutOverlays();
    void FormClose(QCloseEvent *event);
    void showWindow(QWidget *window);
    void PageControl1Change();

    FileCommands *m_fileCommands = nullptr;
    EditorLook *m_editorLook = nullptr;
    SettingsAndClock *m_settingsAndClock = nullptr;
    Insertion *m_insertion = nullptr;
    FindAndReplace *m_findAndReplace = nullptr;
    AddressBox *m_addressBox = nullptr;
    TrayFeature *m_tray = nullptr;
    ViewOptions *m_viewOptions = nullptr;
    ViewComforts *m_viewComforts = nullptr;
    UndoOptions *m_undoOptions = nullptr;
    Spelling *m_spelling = nullptr;
    WindowShortcuts *m_windowShortcuts = nullptr;
    TagHelpOptions *m_tagHelpOptions = nullptr;
    PageCheck *m_pageCheck = nullptr;
    EncodingReopen *m_encodingReopen = nullptr;
    DocumentFormat *m_documentFormat = nullptr;
    RecoveryCopies *m_recovery = nullptr;
    BrowserTab *m_browserTab = nullptr;
    CloseRequests *m_closeRequests = nullptr;

    std::unique_ptr<CommandControls> m_commands;
    QSet<QString> m_extraSections;
    WindowSet m_windows;
};

/*
 * Builds the main window and routes its commands. The constructor makes the controls first, then
 * the menus and commands, and last the feature objects, which are handed the controls and the
 * other features they work with. Most click handlers only forward to one feature. FormCreate,
 * called on the built window, reads the settings and loads a start document, and closing is put to
 * m_closeRequests when that is set.
 */
#include "shell/main_window.h"
#include "build_texts.h"
#include "editor/memo.h"
#include "platform/message_boxes.h"
#include "shell/address_box.h"
#include "shell/browser_tab.h"
#include "shell/close_requests.h"
#include "shell/command_controls.h"
#include "shell/control_dragger.h"
#include "shell/document_format.h"
#include "shell/disk_change_watch.h"
#include "shell/editor_look.h"
#include "shell/encoding_reopen.h"
#include "shell/file_commands.h"
#include "shell/file_drop.h"
#include "shell/find_and_replace.h"
#include "shell/insertion.h"
#include "shell/main_window_place.h"
#include "shell/menu_bar_keys.h"
#include "shell/page_check.h"
#include "shell/recent_files_menu.h"
#include "shell/recovery_copies.h"
#include "shell/resource_icon.h"
#include "shell/settings_and_clock.h"
#include "shell/status_bar.h"
#include "shell/tab_strip_fit.h"
#include "shell/tag_help_options.h"
#include "shell/toolbar_panel.h"
#include "shell/tray_feature.h"
#include "shell/view_options.h"
#include "shell/spelling.h"
#include "shell/undo_options.h"
#include "shell/view_comforts.h"
#include "shell/bookmarks.h"
#include "shell/comfort_keys.h"
#include "shell/window_shortcuts.h"
#include "shell/virtual_key.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Decoded with fromUtf8 where the box is shown, so these bytes must stay UTF-8.
const char *kTableConfirm = "Действительно ли Вы хотите\n\rсгенерировать страницу на основе базы данных?";

void setBackground(QWidget *widget, const QColor &colour)
{
    // A plain child widget lets its parent show through; with auto fill on, it paints the Window
    // colour set below.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

void setTextLook(QWidget *widget, const QFont &font, const QColor &colour)
{
    widget->setFont(font);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

// Takes the font by value, so the caller's own font keeps its size.
QFont sized(QFont font, int pointSize)
{
    font.setPointSize(pointSize);
    return font;
}
} // namespace

// The build steps depend on each other: the overlays read the layout's margins, the context menus
// need Memo1 and Panel1, the commands need PopupMenu2, and the features use nearly all of these.
TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent),
      OpenDialog1(FileDialog::Open,
                  QStringLiteral("*.TXT|*.txt|*.HTML|*.html|*.HTM|*.htm|*.SHTML|*.shtml|Все файлы (*.*)|*.*"),
                  QStringLiteral("*.txt")),
      SaveDialog1(FileDialog::Save, QStringLiteral("*.HTML|*.html|*.HTM|*.htm|*.SHTML|*.shtml|*.TXT|*.txt"),
                  QStringLiteral("*.html"))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tagloom 3.0"));
    setWindowIcon(resourceIcon(QStringLiteral("tagloom")));
    // Set before the geometry and the controls, because the line height passed below and the fonts
    // of the labels are derived from it.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const QScreen *screen = QGuiApplication::primaryScreen();
    // primaryScreen gives null when there is no screen; an empty rectangle then stands in for the
    // free area.
    setGeometry(MainWindowPlace::initial(screen ? screen->availableGeometry() : QRect(), fontMetrics().height()));

    buildLayout();
    buildOverlays();
    buildPanelControls();
    buildContextMenus();
    new ControlDragger(this, {Panel1, Panel2, BitBtn1});
    layOutOverlays();
    // The colour box stands in front of the tab strip, so the captions get a limit left of it: its
    // x is 240 plus the margin of 2, and 242 - 2 gives 240.
    fitTabCaptionsLeftOf(*PageControl1, ColorBox1->x() - 2);
    buildCommands();
    buildTimer();
    // eventFilter sees only what these three receive: key releases of BitBtn1 and clicks on the
    // two labels. The casts give the braced list one element type, without which the loop would
    // not compile.
    for (QWidget *control : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3)})
        control->installEventFilter(this);
    buildFeatures();
}

// Defined here, where command_controls.h is included: a unique_ptr such as m_commands needs the
// complete type to delete its object.
TForm1::~TForm1() = default;

void TForm1::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    // buildOverlays reads these margins back, so the overlays keep their places over the panel
    // when the numbers change.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    Panel1 = new ToolbarPanel(central);
    Panel1->setColour(palette().color(QPalette::Mid));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Panel1);

    PageControl1 = new QTabBar(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(QStringLiteral("Разметка страницы"));
    PageControl1->addTab(QStringLiteral("Показать в браузере"));
    PageControl1->setFixedHeight(24);
    PageControl1->setExpanding(false);
    PageControl1->setDrawBase(true);
    layout->addWidget(PageControl1);

    Memo1 = new Memo(central);
    // Memo1 is the only widget with a stretch factor, so it takes the height that the panel, the
    // tabs and the status bars leave.
    layout->addWidget(Memo1, 1);

    StatusBar2 = new StatusBar(4, QColor(166, 202, 240), 23, central);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setFrameShape(QFrame::Box);
    StatusBar2->setLineWidth(1);
    layout->addWidget(StatusBar2);
    StatusBar1 = new StatusBar(4, QColor(255, 251, 240), 19, central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
}

// Controls standing in front of the panel and the tab strip, at fixed places
// counted from the panel's corner, as the toolbar's own buttons are.
void TForm1::buildOverlays()
{
    // The overlays are children of the central widget but not part of its layout, which would
    // otherwise move and resize them.
    QWidget *central = centralWidget();
    const QMargins border = central->layout()->contentsMargins();
    // Adds the layout's margins to a place counted from the panel: BitBtn1 at 224, 32 lands at
    // 226, 34 of the client area.
    auto place = [&border](QWidget *overlay, int x, int y, int width, int height) {
        overlay->setGeometry(border.left() + x, border.top() + y, width, height);
    };
    BitBtn1 = new QPushButton(central);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    place(BitBtn1, 224, 32, 23, 22);
    BitBtn1->setToolTip(QStringLiteral("Код нажатия клавиши"));
    BitBtn1->setIcon(resourceIcon(QStringLiteral("bitbtn1")));
    BitBtn1->setFocusPolicy(Qt::StrongFocus);

    Panel2 = new QLabel(QStringLiteral("*** TAGLOOM 3.0 ***"), central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    place(Panel2, 384, 32, 321, 33);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    setBackground(Panel2, palette().color(QPalette::Button));
    setTextLook(Panel2, sized(font(), 18), QColor(0, 0, 128));

    ColorBox1 = new QComboBox(central);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    place(ColorBox1, 240, 64, 145, 22);
    ColorBox1->setToolTip(QStringLiteral("Выбор цвета для вставки"));
}

void TForm1::buildPanelControls()
{
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Stops the box from adding typed text to its list by itself when Enter is pressed.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(8, 32, 193, 21);
    ComboBox1->setToolTip(QStringLiteral("Введите адрес или название программы"));

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(251, 32, 33, 22);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setToolTip(QStringLiteral("Код нажатия клавиши"));
    setBackground(Label1, QColor(0, 128, 128));
    setTextLook(Label1, sized(font(), 10), Qt::black);

    Label2 = buildContactLabel("Label2", QString::fromUtf8(BuildTexts::AuthorWeb), 8);
    Label3 = buildContactLabel("Label3", QString::fromUtf8(BuildTexts::AuthorEmail), 40);

    // Made after the contact labels, whose widths decide its x: a right edge at 900 puts the
    // picture at 909, while edges up to 879 leave it at 888.
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture stands right of the contact labels, however wide this system's bold font makes them.
    Image1->setGeometry(std::max({888, Label2->geometry().right() + 9, Label3->geometry().right() + 9}), 8, 129, 57);
    Image1->setPixmap(resourceIcon(QStringLiteral("image1")).pixmap(129, 57));
}

QLabel *TForm1::buildContactLabel(const char *name, const QString &text, int y)
{
    auto *label = new QLabel(text, Panel1);
    label->setObjectName(QString::fromLatin1(name));
    label->move(712, y);
    QFont bold = font();
    bold.setBold(true);
    setTextLook(label, bold, Qt::white);
    label->setCursor(Qt::PointingHandCursor);
    // Comes after the text and the bold font are set, since buildPanelControls places the picture
    // by the resulting width.
    label->adjustSize();
    return label;
}

// Both menus are still empty here. Insertion fills PopupMenu1 with the tags, and PopupMenu2 is
// handed to CommandControls, so buildCommands and buildFeatures must come later.
void TForm1::buildContextMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Memo1->setContextMenu(PopupMenu1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position within the widget, while popup wants one on the screen, hence
    // the mapping; the panel's menu below maps from Panel1 for the same reason.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(Panel1->mapToGlobal(pos)); });
}

// Renews only the stacking, not the places. Each raise goes above all siblings, so ColorBox1, the
// last one, lies on top where the three overlap.
void TForm1::layOutOverlays()
{
    for (QWidget *overlay : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(Panel2),
                             static_cast<QWidget *>(ColorBox1)})
        overlay->raise();
}

void TForm1::buildCommands()
{
    m_commands = std::make_unique<CommandControls>(*this, *Panel1, *PopupMenu2);
    // A copy of the set, so F10 can be added below without changing what CommandControls holds.
    QSet<QKeySequence> windowKeys = m_commands->shortcuts();
    // The captions carry no access letters: F10 opens the first menu, and the
    // arrow keys go on from there.
    auto *menuBarKeys = new MenuBarKeys(*menuBar(), *Memo1);
    auto *menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    // The key works whichever control of the window has the focus.
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, menuBarKeys, &MenuBarKeys::toggle);
    // A shortcut is active only while its action belongs to a widget; this one stands in no menu,
    // so the window carries it.
    addAction(menuKey);
    // F10 is not among the keys CommandControls reports, so it joins the set by hand before
    // WindowShortcuts receives it.
    windowKeys.insert(menuKey->shortcut());
    m_windowShortcuts = new WindowShortcuts(*this, *Memo1, *ComboBox1, windowKeys);
}

// Gives a feature the submenu for its own items and sets a separator before the first of them.
// RecentFilesMenu asks for "N1" first and causes the separator; RecoveryCopies asks for it again,
// finds the name in the set and adds its items without a second one.
QMenu *TForm1::extraSection(const QString &menuName)
{
    QMenu *menu = m_commands->submenu(menuName);
    if (!m_extraSections.contains(menuName)) {
        menu->addSeparator();
        m_extraSections.insert(menuName);
    }
    return menu;
}

void TForm1::buildTimer()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // Timeouts are delivered by the event loop, not by start itself, so this call does not run
    // Timer1Timer while m_settingsAndClock is still to be made in buildFeatures.
    Timer1->start();
}

// The order follows the references passed along: m_fileCommands comes before the features that
// take it, m_recovery before DiskChangeWatch, and m_encodingReopen before DocumentFormat. Moving a
// feature above one it takes would dereference a pointer not yet set.
void TForm1::buildFeatures()
{
    m_fileCommands = new FileCommands(this, *Memo1, *StatusBar2, OpenDialog1, SaveDialog1);
    new RecentFilesMenu(*extraSection(QStringLiteral("N1")), *m_fileCommands);
    m_recovery = new RecoveryCopies(this, Memo1->document(), *m_fileCommands, *StatusBar2, *extraSection(QStringLiteral("N1")));
    m_editorLook = new EditorLook(this, *Memo1);
    m_settingsAndClock = new SettingsAndClock({this, *Memo1, *Panel1, *Panel2, *StatusBar1, *StatusBar2});
    m_insertion = new Insertion(this, *Memo1, *PopupMenu1, *ColorBox1, OpenDialog1);
    // The choice makes a round trip: Insertion reports it, ColorBox1Select receives it and calls
    // insertChosenColour on the same object.
    connectGuarded(m_insertion, &Insertion::colourChosen, this, &TForm1::ColorBox1Select);
    m_findAndReplace = new FindAndReplace(this, *Memo1);
    m_addressBox = new AddressBox(this, *ComboBox1);
    connectGuarded(m_addressBox, &AddressBox::entryChosen, this, &TForm1::ComboBox1Select);
    m_tray = new TrayFeature(this);
    m_viewOptions = new ViewOptions(this, *Memo1, *extraSection(QStringLiteral("N28")));
    m_tagHelpOptions = new TagHelpOptions(this, *Memo1, *extraSection(QStringLiteral("N28")));
    m_encodingReopen = new EncodingReopen(this, Memo1->document(), *m_fileCommands, *StatusBar2);
    m_documentFormat = new DocumentFormat(this, *Memo1, *extraSection(QStringLiteral("N28")), *menuBar(), *m_encodingReopen);
    m_pageCheck = new PageCheck(this, *Memo1);
    // The constructor makes the window its QObject parent, which deletes it, so no pointer is
    // kept.
    new FileDrop(*this, *m_fileCommands);
    // Made before currentChanged is connected, because PageControl1Change uses it unchecked. The
    // tabs were added earlier, so the signal caused by the first one does not reach the handler.
    m_browserTab = new BrowserTab(this, *PageControl1, *Memo1);
    // Every selection by the user, with the mouse or the keyboard.
    connectGuarded(PageControl1, &QTabBar::currentChanged, this, &TForm1::PageControl1Change);
    new DiskChangeWatch(this, Memo1->document(), *m_fileCommands, *m_recovery);
    m_undoOptions = new UndoOptions(this, *Memo1, *extraSection(QStringLiteral("N12")), *extraSection(QStringLiteral("N28")));
    m_viewComforts = new ViewComforts(this, *Memo1, *extraSection(QStringLiteral("N12")), *extraSection(QStringLiteral("N28")));
    new Bookmarks(this, *Memo1, *extraSection(QStringLiteral("N12")));
    m_spelling = new Spelling(this, *Memo1, *extraSection(QStringLiteral("N28")));
    // Comes after the features, because the actions are looked up by name: a row whose action does
    // not exist yet would be skipped and its key left unclaimed.
    for (const ComfortKeyRow &row : comfortKeyRows())
        if (QAction *item = findChild<QAction *>(QString::fromLatin1(row.item)))
            m_windowShortcuts->claim(item->shortcut());
    // Typing goes into the document as soon as the window first shows.
    Memo1->setFocus();
}

QToolButton *TForm1::speedButton(int number) const
{
    // speedButton(18) looks for "SpeedButton18" directly under the panel and gives null when there
    // is none.
    return Panel1->findChild<QToolButton *>(QStringLiteral("SpeedButton%1").arg(number), Qt::FindDirectChildrenOnly);
}

QAction *TForm1::menuItem(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QToolButton *TForm1::button(Command command) const { return m_commands->button(command); }

QAction *TForm1::menuItem(Command command) const
{
    // Null for a command whose row names no menu, so callers test the result before using it.
    return commandRow(command).menu ? m_commands->action(command) : nullptr;
}

QPrinter &TForm1::printer() { return m_fileCommands->printer(); }
int TForm1::launchCount() const { return m_settingsAndClock->launchCount(); }
QString TForm1::rememberedSavePath() const { return m_fileCommands->rememberedSavePath(); }
void TForm1::writeSettings() { m_settingsAndClock->writeSettings(); }

// Works through the feature objects, so it needs a fully constructed window. The settings are read
// before the history and the document are loaded.
void TForm1::FormCreate()
{
    m_settingsAndClock->readSettings();
    m_viewOptions->readSettings();
    m_tagHelpOptions->readSettings();
    m_viewComforts->readSettings();
    m_undoOptions->readSettings();
    m_spelling->readSettings();
    // A step that throws skips the ones after it in this block: if the history fails to load,
    // HTML.txt is not loaded either.
    runGuarded([this] {
        m_addressBox->loadHistory();
        m_settingsAndClock->sizeStatusPanels();
        // A name without a folder is looked up in the process's current directory; when no such
        // file is there, the document stays as it is.
        if (QFileInfo::exists(QStringLiteral("HTML.txt")))
            Memo1->document().load(QStringLiteral("HTML.txt"));
    });
    m_recovery->takeOverLeftBehind();
}

void TForm1::openAtStart(const QString &path)
{
    // Set only after openPath has returned, so it stays false when openPath throws. The window
    // then starts with a new document, made in a guarded call of its own.
    bool opened = false;
    runGuarded([&] {
        m_fileCommands->openPath(path);
        opened = true;
    });
    if (!opened)
        runGuarded([this] { m_fileCommands->newDocument(); });
}

// ---- Commands, each carried by its feature ----

void TForm1::SpeedButton1Click() { m_fileCommands->open(); }
void TForm1::SpeedButton2Click() { m_fileCommands->newDocument(); }
void TForm1::SpeedButton4Click() { m_fileCommands->save(); }
void TForm1::SpeedButton5Click() { m_fileCommands->saveAs(); }
void TForm1::SpeedButton6Click() { m_fileCommands->print(); }
void TForm1::SpeedButton7Click() { m_fileCommands->pageSetup(); }
void TForm1::SpeedButton33Click() { m_fileCommands->insertFile(); }

void TForm1::SpeedButton12Click() { Memo1->copySelection(); }
void TForm1::SpeedButton13Click() { Memo1->cutSelection(); }
void TForm1::SpeedButton14Click() { Memo1->pasteClipboard(); }
void TForm1::SpeedButton15Click() { Memo1->selectWholeText(); }
void TForm1::SpeedButton16Click() { Memo1->deleteSelection(); }
void TForm1::SpeedButton17Click() { Memo1->undoLast(); }
void TForm1::SpeedButton27Click() { m_editorLook->chooseColour(); }
void TForm1::SpeedButton28Click() { m_editorLook->chooseFont(); }

void TForm1::Timer1Timer() { m_settingsAndClock->tick(); }
void TForm1::SpeedButton24Click() { m_settingsAndClock->showLaunchCount(); }
void TForm1::N32Click() { m_settingsAndClock->showLaunchCountMessage(); }
void TForm1::SpeedButton25Click() { m_settingsAndClock->showLineCount(); }

void TForm1::ColorBox1Select() { m_insertion->insertChosenColour(); }
void TForm1::SpeedButton20Click() { m_insertion->insertDate(); }
void TForm1::SpeedButton21Click() { m_insertion->insertTime(); }
void TForm1::SpeedButton26Click() { m_insertion->insertFileName(); }
void TForm1::SpeedButton18Click() { m_findAndReplace->showFind(); }
void TForm1::SpeedButton19Click() { m_findAndReplace->showReplace(); }

void TForm1::SpeedButton9Click() { m_addressBox->openTypedAddress(); }
void TForm1::ComboBox1Select() { m_addressBox->openChosenEntry(); }
void TForm1::Label2Click() { m_addressBox->openAuthorWeb(); }
void TForm1::Label3Click() { m_addressBox->openAuthorMail(); }

// ---- Windows shown by commands ----

void TForm1::showWindow(QWidget *window)
{
    // A window that has not been set makes the command do nothing.
    if (!window)
        return;
    // One that is already shown skips this step and is only raised and activated, so a repeated
    // click brings it forward.
    if (window->isHidden())
        window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::SpeedButton3Click() { showWindow(m_windows.form2); }
void TForm1::SpeedButton23Click() { showWindow(m_windows.form2); }
void TForm1::SpeedButton10Click() { showWindow(m_windows.form4); }
void TForm1::SpeedButton29Click() { showWindow(m_windows.form7); }
void TForm1::SpeedButton30Click() { showWindow(m_windows.form5); }
void TForm1::SpeedButton32Click() { showWindow(m_windows.form3); }

void TForm1::SpeedButton31Click()
{
    // The window opens only on Yes; any other result leaves things as they are.
    if (typedBox(BoxKind::Confirmation, QString::fromUtf8(kTableConfirm), BoxYes | BoxNo, this) == BoxYes)
        showWindow(m_windows.form6);
}

void TForm1::PageControl1Change() { m_browserTab->tabChosen(); }

// ---- The window's own features ----

void TForm1::SpeedButton22Click()
{
    if (QAction *item = menuItem(Command::PanelToggle))
        item->setChecked(false);
    // Each control is flipped by its own state, so one that differs from the others goes on
    // differing. isHidden is used because isVisible is also false for a control whose window is
    // not shown yet, which would turn the flip into a plain show.
    for (QWidget *widget : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2),
                            static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(ColorBox1)})
        widget->setVisible(widget->isHidden());
    // The tick follows Panel1 after the flip: a panel that was hidden is now shown, and the item
    // becomes checked.
    if (QAction *item = menuItem(Command::PanelToggle))
        item->setChecked(!Panel1->isHidden());
}

void TForm1::N30Click()
{
    // The menu item takes the same path as the button, so both ways leave the tick in step with
    // the panel.
    SpeedButton22Click();
    if (QAction *item = menuItem(Command::PanelToggle))
        item->setChecked(!Panel1->isHidden());
}

void TForm1::JumpToPairTagClick() { m_tagHelpOptions->jumpToPartner(); }
void TForm1::CheckHtmlClick() { m_pageCheck->check(); }

// Stops the one-second tick, and with it the calls of SettingsAndClock::tick, until
// SpeedButton35Click starts the timer again with the interval it had.
void TForm1::SpeedButton34Click() { Timer1->stop(); }
void TForm1::SpeedButton35Click() { Timer1->start(); }

// ---- Close and Exit, answered by the close sequence the program installs ----

void TForm1::closeEvent(QCloseEvent *event) { FormClose(event); }

void TForm1::FormClose(QCloseEvent *event)
{
    // Without m_closeRequests the close is accepted at once. With it, a false answer ignores the
    // event, which keeps the window open.
    if (m_closeRequests && !m_closeRequests->closeRequested())
        event->ignore();
    else
        event->accept();
}

void TForm1::SpeedButton8Click()
{
    // Exit is a request of its own and does not pass through closeRequested here; the plain close
    // below does go through closeEvent and FormClose.
    if (m_closeRequests)
        m_closeRequests->exitRequested();
    else
        close();
}

// ---- Keyboard and mouse ----

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        // Shows the code of the released key and then breaks instead of returning true, so the
        // button still handles the key itself.
        if (watched == BitBtn1)
            Label1->setText(QString::number(virtualKeyCode(*static_cast<QKeyEvent *>(event))));
        break;
    case QEvent::MouseButtonRelease:
        // The cast is valid because the event type was tested by the switch. Only the left button
        // counts, and only on the two contact labels.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && (watched == Label2 || watched == Label3)) {
            runGuarded([this, watched] { watched == Label2 ? Label2Click() : Label3Click(); });
            // The click has been handled, so the label does not receive this release.
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Keeps the overlays in front of the panel and the tabs after a resize; since only the
    // stacking changes, a control that was moved stays where it is.
    layOutOverlays();
}

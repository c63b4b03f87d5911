#include "shell/main_window.h"
#include "build_texts.h"
#include "editor/document_printer.h"
#include "editor/memo.h"
#include "text/text_list_file.h"
#include "platform/dialog_runner.h"
#include "platform/failure.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "shell/command_table.h"
#include "shell/status_bar.h"
#include "shell/toolbar_panel.h"
#include "shell/virtual_key.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *kUnsavedPrompt = "Файл не сохранён!\n\r Неужели Вы действительно хотите выйти?";
const char *kTableConfirm = "Действительно ли Вы хотите\n\rсгенерировать страницу на основе базы данных?";

QIcon iconFor(const QString &name)
{
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

void setBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}
} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent),
      OpenDialog1(FileDialog::Open,
                  QStringLiteral("*.TXT|*.txt|*.HTML|*.html|*.HTM|*.htm|*.SHTML|*.shtml|Все файлы (*.*)|*.*"),
                  QStringLiteral("*.txt")),
      SaveDialog1(FileDialog::Save, QStringLiteral("*.HTML|*.html|*.HTM|*.htm|*.SHTML|*.shtml|*.TXT|*.txt"),
                  QStringLiteral("*.html")),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tagloom 3.0"));
    setWindowIcon(iconFor(QStringLiteral("tagloom")));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setGeometry(212, 122, 719, 590);
    m_lastFont.font = QFont(QStringLiteral("MS Sans Serif"), 8);
    m_lastFont.colour = palette().color(QPalette::WindowText);

    buildControls();
    buildToolbar();
    buildMenus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { runGuarded([this] { Timer1Timer(); }); });
    Timer1->start();

    qApp->installEventFilter(this);
    setUpStatusPart();
    setUpInsertPart();
    setUpWebPart();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    tearDownWebPart();
    tearDownInsertPart();
    tearDownStatusPart();
}

void TForm1::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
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
    connect(PageControl1, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == 1) runGuarded([this] { PageControl1Change(); });
    });

    Memo1 = new Memo(central);
    layout->addWidget(Memo1, 1);

    StatusBar2 = new StatusBar(4, QColor(166, 202, 240), 23, central);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setFrameShape(QFrame::Box);
    StatusBar2->setLineWidth(1);
    layout->addWidget(StatusBar2);
    StatusBar1 = new StatusBar(4, QColor(255, 251, 240), 19, central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);

    // Controls standing in front of the panel and the tab strip, at fixed places.
    BitBtn1 = new QPushButton(central);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(224, 32, 23, 22);
    BitBtn1->setToolTip(QStringLiteral("Код нажатия клавиши"));
    BitBtn1->setIcon(iconFor(QStringLiteral("bitbtn1")));
    BitBtn1->setFocusPolicy(Qt::StrongFocus);

    Panel2 = new QLabel(QStringLiteral("*** TAGLOOM 3.0 ***"), central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(384, 32, 321, 33);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    setBackground(Panel2, palette().color(QPalette::Button));
    {
        QFont bannerFont = font();
        bannerFont.setPointSize(18);
        Panel2->setFont(bannerFont);
        QPalette pal = Panel2->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        Panel2->setPalette(pal);
    }

    ColorBox1 = new QComboBox(central);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(240, 64, 145, 22);
    ColorBox1->setToolTip(QStringLiteral("Выбор цвета для вставки"));

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(8, 32, 193, 21);
    ComboBox1->setToolTip(QStringLiteral("Введите адрес или название программы"));

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(251, 32, 33, 22);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setToolTip(QStringLiteral("Код нажатия клавиши"));
    setBackground(Label1, QColor(0, 128, 128));
    {
        QFont labelFont = font();
        labelFont.setPointSize(10);
        Label1->setFont(labelFont);
        QPalette pal = Label1->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        Label1->setPalette(pal);
    }

    auto contactLabel = [this](const char *name, const QString &text, int y) {
        auto *label = new QLabel(text, Panel1);
        label->setObjectName(QString::fromLatin1(name));
        label->move(712, y);
        QFont bold = font();
        bold.setBold(true);
        label->setFont(bold);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->setCursor(Qt::PointingHandCursor);
        label->adjustSize();
        label->installEventFilter(this);
        return label;
    };
    Label2 = contactLabel("Label2", QString::fromUtf8(BuildTexts::AuthorWeb), 8);
    Label3 = contactLabel("Label3", QString::fromUtf8(BuildTexts::AuthorEmail), 40);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(888, 8, 129, 57);
    Image1->setPixmap(iconFor(QStringLiteral("image1")).pixmap(129, 57));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Memo1->setContextMenu(PopupMenu1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(Panel1->mapToGlobal(pos)); });

    for (QWidget *draggable : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2),
                               static_cast<QWidget *>(BitBtn1)})
        draggable->installEventFilter(this);

    layOutOverlays();
}

void TForm1::layOutOverlays()
{
    for (QWidget *overlay : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(Panel2),
                             static_cast<QWidget *>(ColorBox1)})
        overlay->raise();
}

void TForm1::buildToolbar()
{
    using Handler = void (TForm1::*)();
    static const QMap<int, Handler> handlers = {
        {1, &TForm1::SpeedButton1Click}, {2, &TForm1::SpeedButton2Click}, {3, &TForm1::SpeedButton3Click},
        {4, &TForm1::SpeedButton4Click}, {5, &TForm1::SpeedButton5Click}, {6, &TForm1::SpeedButton6Click},
        {7, &TForm1::SpeedButton7Click}, {8, &TForm1::SpeedButton8Click}, {9, &TForm1::SpeedButton9Click},
        {10, &TForm1::SpeedButton10Click}, {12, &TForm1::SpeedButton12Click}, {13, &TForm1::SpeedButton13Click},
        {14, &TForm1::SpeedButton14Click}, {15, &TForm1::SpeedButton15Click}, {16, &TForm1::SpeedButton16Click},
        {17, &TForm1::SpeedButton17Click}, {18, &TForm1::SpeedButton18Click}, {19, &TForm1::SpeedButton19Click},
        {20, &TForm1::SpeedButton20Click}, {21, &TForm1::SpeedButton21Click}, {22, &TForm1::SpeedButton22Click},
        {23, &TForm1::SpeedButton23Click}, {24, &TForm1::SpeedButton24Click}, {25, &TForm1::SpeedButton25Click},
        {26, &TForm1::SpeedButton26Click}, {27, &TForm1::SpeedButton27Click}, {28, &TForm1::SpeedButton28Click},
        {29, &TForm1::SpeedButton29Click}, {30, &TForm1::SpeedButton30Click}, {31, &TForm1::SpeedButton31Click},
        {32, &TForm1::SpeedButton32Click}, {33, &TForm1::SpeedButton33Click}, {34, &TForm1::SpeedButton34Click},
        {35, &TForm1::SpeedButton35Click},
    };
    for (const ToolbarButtonRow &row : toolbarButtons()) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(row.number));
        button->setGeometry(row.x, row.y, 23, 22);
        button->setToolTip(QString::fromUtf8(row.hint));
        button->setIcon(iconFor(QStringLiteral("sb%1").arg(row.number)));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const Handler handler = handlers.value(row.number);
        connect(button, &QToolButton::clicked, this, [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
        m_speedButtons.insert(row.number, button);
    }
}

void TForm1::buildMenus()
{
    QMap<QString, QMenu *> menus;
    for (const MenuBarRow &row : menuBarItems()) {
        const QString name = QString::fromLatin1(row.name);
        if (name == QLatin1String("N26"))
            continue; // a command on the bar itself, added from its row below
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(row.caption));
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        menus.insert(name, menu);
    }
    for (const MenuRow &row : menuRows()) {
        const QString menuName = QString::fromLatin1(row.menu);
        const QString name = QString::fromLatin1(row.name);
        if (name.isEmpty()) {
            menus.value(menuName)->addSeparator();
            continue;
        }
        auto *action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(name);
        const QKeySequence keys(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
        if (row.shortcutShownOnly) {
            action->setText(action->text() + u'\t' + keys.toString(QKeySequence::NativeText));
        } else if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            m_windowShortcuts.insert(keys);
        }
        const int button = row.button;
        if (name == QLatin1String("N30")) {
            action->setCheckable(true);
            action->setChecked(true);
            connect(action, &QAction::triggered, this, [this] { runGuarded([this] { N30Click(); }); });
        } else if (name == QLatin1String("N32")) {
            connect(action, &QAction::triggered, this, [this] { runGuarded([this] { N32Click(); }); });
        } else {
            connect(action, &QAction::triggered, this, [this, button] {
                if (QToolButton *target = m_speedButtons.value(button)) target->click();
            });
        }
        if (menuName.isEmpty()) {
            // A menu-bar item without a submenu: inserted in its place among the bar's menus.
            menuBar()->insertAction(menus.value(QStringLiteral("N27"))->menuAction(), action);
        } else {
            menus.value(menuName)->addAction(action);
        }
        addAction(action);
        m_menuItems.insert(name, action);
    }
    for (const PanelMenuRow &row : panelMenuRows()) {
        const QKeySequence keys(QString::fromLatin1(row.shortcutText), QKeySequence::PortableText);
        QAction *item = PopupMenu2->addAction(QString::fromUtf8(row.caption) + u'\t' + keys.toString(QKeySequence::NativeText));
        const QString target = QString::fromLatin1(row.menuItem);
        connect(item, &QAction::triggered, this, [this, target] {
            if (QAction *action = m_menuItems.value(target)) action->trigger();
        });
    }
}

void TForm1::FormCreate()
{
    readSettings();
    runGuarded([this] {
        loadAddressHistory();
        sizeStatusPanels();
        if (QFileInfo::exists(QStringLiteral("HTML.txt")))
            Memo1->loadDocument(QStringLiteral("HTML.txt"));
    });
}

// ---- File commands ----

void TForm1::refreshEditorPanels()
{
    StatusBar2->setPanelText(0, QStringLiteral("Шрифт: ") + Memo1->editorFont().family());
    StatusBar2->setPanelText(1, QStringLiteral("Размер: ") + QString::number(Memo1->editorFont().pointSize()));
    StatusBar2->setPanelText(2, QStringLiteral("Количество знаков: ") + QString::number(Memo1->characterCount()));
}

void TForm1::SpeedButton1Click()
{
    if (OpenDialog1.execute(this)) {
        const QString path = OpenDialog1.fileName();
        Memo1->loadDocument(path);
        m_savePath = QFileInfo(path).absoluteFilePath();
        StatusBar2->setPanelText(3, QStringLiteral("Открыт файл ") + QFileInfo(path).fileName());
    }
    refreshEditorPanels();
}

void TForm1::SpeedButton2Click()
{
    Memo1->newDocument();
    m_savePath.clear();
}

void TForm1::SpeedButton4Click()
{
    if (m_savePath.isEmpty()) {
        SpeedButton5Click();
        return;
    }
    Memo1->writeDocument(m_savePath);
    Memo1->setModifiedMark(false);
}

void TForm1::SpeedButton5Click()
{
    if (!SaveDialog1.execute(this))
        return;
    Memo1->writeDocument(SaveDialog1.fileName());
    m_savePath = QFileInfo(SaveDialog1.fileName()).absoluteFilePath();
    Memo1->setModifiedMark(false);
}

void TForm1::SpeedButton6Click()
{
    if (!seams().dialogs->askPrint(this, *m_printer))
        return;
    try {
        printDocumentLines(*m_printer, Memo1->documentLines(), Memo1->editorFont(), Memo1->fontColour());
    } catch (...) {
        // A print that fails ends quietly.
    }
}

void TForm1::SpeedButton7Click()
{
    seams().dialogs->askPageSetup(this, *m_printer);
}

void TForm1::SpeedButton12Click() { Memo1->copySelection(); }
void TForm1::SpeedButton13Click() { Memo1->cutSelection(); }
void TForm1::SpeedButton14Click() { Memo1->pasteClipboard(); }
void TForm1::SpeedButton15Click() { Memo1->selectWholeText(); }
void TForm1::SpeedButton16Click() { Memo1->deleteSelection(); }
void TForm1::SpeedButton17Click() { Memo1->undoLast(); }

void TForm1::SpeedButton27Click()
{
    const auto colour = seams().dialogs->askColour(this, m_lastColour);
    if (!colour)
        return;
    m_lastColour = *colour;
    Memo1->setBackgroundColour(*colour);
}

void TForm1::SpeedButton28Click()
{
    const auto choice = seams().dialogs->askFont(this, m_lastFont);
    if (!choice)
        return;
    m_lastFont = *choice;
    Memo1->setEditorFont(choice->font);
    Memo1->setFontColour(choice->colour);
}

void TForm1::SpeedButton33Click()
{
    if (!OpenDialog1.execute(this))
        return;
    const QByteArray bytes = TextListFile::readBytes(OpenDialog1.fileName());
    const QByteArrayView stored = TextListFile::untilNul(bytes);
    const TextEncoding encoding = detectEncoding(stored);
    Memo1->replaceSelectionUtf8(storedToUtf8(withoutBom(stored, encoding), encoding));
}

// ---- Windows shown by commands ----

void TForm1::showWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isHidden())
        window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::showPreviewWindow()
{
    QWidget *preview = m_windows.form2;
    if (!preview)
        return;
    if (preview->isHidden() && !m_previewShown) {
        m_previewShown = true;
        preview->showMaximized();
    }
    showWindow(preview);
}

void TForm1::SpeedButton3Click() { showPreviewWindow(); }
void TForm1::SpeedButton23Click() { showPreviewWindow(); }
void TForm1::SpeedButton10Click() { showWindow(m_windows.form4); }
void TForm1::SpeedButton29Click() { showWindow(m_windows.form7); }
void TForm1::SpeedButton30Click() { showWindow(m_windows.form5); }

void TForm1::SpeedButton31Click()
{
    if (typedBox(BoxKind::Confirmation, QString::fromUtf8(kTableConfirm), BoxYes | BoxNo, this) == BoxYes)
        showWindow(m_windows.form6);
}

void TForm1::PageControl1Change()
{
    const auto backToFirstTab = qScopeGuard([this] {
        QTimer::singleShot(0, this, [this] { PageControl1->setCurrentIndex(0); });
        PageControl1->setCurrentIndex(0);
    });
    Memo1->writeDocument(QStringLiteral("Htmltest.html"));
    ShellOpen(this, QStringLiteral("Htmltest.html"), 2);
}

// ---- Window features ----

void TForm1::SpeedButton22Click()
{
    if (QAction *item = m_menuItems.value(QStringLiteral("N30")))
        item->setChecked(false);
    for (QWidget *widget : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2),
                            static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(ColorBox1)})
        widget->setVisible(widget->isHidden());
    if (QAction *item = m_menuItems.value(QStringLiteral("N30")))
        item->setChecked(!Panel1->isHidden());
}

void TForm1::N30Click()
{
    m_speedButtons.value(22)->click();
    if (QAction *item = m_menuItems.value(QStringLiteral("N30")))
        item->setChecked(!Panel1->isHidden());
}

void TForm1::SpeedButton34Click() { Timer1->stop(); }
void TForm1::SpeedButton35Click() { Timer1->start(); }

// ---- Close path and Exit ----

bool TForm1::askUnsavedChanges()
{
    return typedBox(BoxKind::Warning, QString::fromUtf8(kUnsavedPrompt), BoxYes | BoxNo, this) == BoxYes;
}

bool TForm1::saveThroughDialog()
{
    if (!SaveDialog1.execute(this))
        return true;
    try {
        Memo1->writeDocument(SaveDialog1.fileName());
    } catch (const Failure &failure) {
        showDefaultError(failure.message());
        return false;
    }
    Memo1->setModifiedMark(false);
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

void TForm1::FormClose(QCloseEvent *event)
{
    try {
        writeSettings();
    } catch (const Failure &failure) {
        // Reported; the close goes on so the window can always be closed.
        showDefaultError(failure.message());
    }
    if (Memo1->modifiedMark() && !askUnsavedChanges() && !saveThroughDialog()) {
        event->ignore();
        return;
    }
    event->accept();
    m_closeAccepted = true;
    QCoreApplication::quit();
}

void TForm1::SpeedButton8Click()
{
    if (!Memo1->modifiedMark()) {
        close();
        return;
    }
    if (askUnsavedChanges()) {
        endProgramNow();
        return;
    }
    saveThroughDialog();
}

void TForm1::endProgramNow()
{
    m_endedByExit = true;
    QCoreApplication::exit(0);
}

// ---- Mouse and keyboard ----

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's shortcuts win over the focused control (a line edit would take Del and Ctrl+C).
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_windowShortcuts.contains(QKeySequence(key->keyCombination()))) {
                event->ignore();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease:
        if (watched == BitBtn1) {
            Label1->setText(QString::number(virtualKeyCode(*static_cast<QKeyEvent *>(event))));
            return false;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == Label2 || watched == Label3)
            break;
        if ((watched == Panel1 || watched == Panel2 || watched == BitBtn1) && mouse->button() == Qt::LeftButton) {
            m_dragged = static_cast<QWidget *>(watched);
            m_dragStart = mouse->globalPosition().toPoint();
            m_dragOrigin = m_dragged->pos();
            if (watched == BitBtn1) BitBtn1->setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragged && watched == m_dragged) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_dragged->move(m_dragOrigin + mouse->globalPosition().toPoint() - m_dragStart);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragged && watched == m_dragged && mouse->button() == Qt::LeftButton) {
            m_dragged = nullptr;
            return true;
        }
        if (mouse->button() == Qt::LeftButton && (watched == Label2 || watched == Label3)) {
            runGuarded([this, watched] { watched == Label2 ? Label2Click() : Label3Click(); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOutOverlays();
}

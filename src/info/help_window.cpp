/*
 * Shows a help text in a justified editor above a status bar with a clock. The constructor builds
 * the widgets, then FormCreate sets the alignment and loads the file HelpSource picks. Opening
 * another file goes through the same load(), while saving turns the current document into RTF
 * bytes.
 */
#include "info/help_window.h"
#include "info/help_source.h"
#include "info/justify_rich_edit.h"
#include "info/panel_status_bar.h"
#include "info/rich_text_load.h"
#include "rtf/rtf_writer.h"
#include "base/clock.h"
#include "base/date_time_texts.h"
#include "platform/file_dialog.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "text/text_list_file.h"
#include <QMenu>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("RTF files (*.rtf)|*.rtf|TXT files (*.txt)|*.txt");
const QString kDefaultExtension = QStringLiteral("*.rtf");
} // namespace

TForm5::TForm5(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Помощь"));
    setGeometry(196, 112, 696, 550);

    JustifyRichEdit1 = new TJustifyRichEdit(this);
    JustifyRichEdit1->setObjectName(QStringLiteral("JustifyRichEdit1"));
    QFont editFont(QStringLiteral("MS Sans Serif"));
    editFont.setPixelSize(16);
    JustifyRichEdit1->setFont(editFont);
    // Text that carries no font of its own is drawn in the document's default font.
    JustifyRichEdit1->document()->setDefaultFont(editFont);
    JustifyRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    JustifyRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    JustifyRichEdit1->setAcceptRichText(true);
    JustifyRichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    // Makes a right click arrive as a signal, so that showContextMenu can add this window's
    // actions to the editor's standard ones.
    JustifyRichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(JustifyRichEdit1, &QWidget::customContextMenuRequested, this, &TForm5::showContextMenu);

    // Width 0 makes the single panel stretch over the whole bar.
    StatusBar1 = new PanelStatusBar({0}, Qt::AlignLeft, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(JustifyRichEdit1, 1);
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("&Открыть"));
    // Loading and saving can throw, so both actions are connected through the guarded helper and
    // not plain connect.
    connectGuarded(N1, &QAction::triggered, this, &TForm5::N1Click);
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("&Сохранить"));
    connectGuarded(N2, &QAction::triggered, this, &TForm5::N2Click);
    N2->setObjectName(QStringLiteral("N2"));
    OpenDialog1 = std::make_unique<FileDialog>(FileDialog::Open, kFilter, kDefaultExtension);
    SaveDialog1 = std::make_unique<FileDialog>(FileDialog::Save, kFilter, kDefaultExtension);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(800);
    connect(Timer1, &QTimer::timeout, this, &TForm5::Timer1Timer);
    Timer1->start();

    // A help file that cannot be read is reported; the window is still made.
    runGuarded([this] { FormCreate(); });
}

// Defined here, where FileDialog is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TForm5::~TForm5() = default;

void TForm5::FormCreate()
{
    // Justify has to come before load: plain text takes the format of the document's first
    // paragraph, so the alignment set on the empty editor carries over to the loaded text.
    JustifyRichEdit1->Justify();
    load(HelpSource::chosenFile());
}

void TForm5::load(const QString &path)
{
    // The bytes are read before the document is touched, so a file that cannot be read leaves the
    // old text and caret in place.
    RichTextLoad::loadFile(*JustifyRichEdit1->document(), path);
    JustifyRichEdit1->moveCursor(QTextCursor::Start);
}

void TForm5::Timer1Timer()
{
    StatusBar1->setPanelText(0, QStringLiteral("Время и дата: ") + DateTimeTexts::dateAndTime(seams().clock->now()));
}

void TForm5::N1Click()
{
    // A false result ends the action with the document unchanged.
    if (!OpenDialog1->execute(this))
        return;
    load(OpenDialog1->fileName());
}

void TForm5::N2Click()
{
    if (!SaveDialog1->execute(this))
        return;
    TextListFile::writeBytes(SaveDialog1->fileName(), RtfWriter::write(*JustifyRichEdit1->document()));
}

void TForm5::showContextMenu(const QPoint &position)
{
    // The editor builds a new menu for each request and hands it to the caller, hence the delete
    // below.
    QMenu *menu = JustifyRichEdit1->createStandardContextMenu(position);
    menu->addSeparator();
    // The actions are shared, not moved: they still belong to PopupMenu1 and outlive the temporary
    // menu.
    menu->addActions(PopupMenu1->actions());
    // The position arrives in viewport coordinates, so the viewport has to map it to the screen.
    menu->exec(JustifyRichEdit1->viewport()->mapToGlobal(position));
    delete menu;
}

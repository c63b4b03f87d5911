/*
 * Builds the form and carries one click through to a finished file: choose a table, read it into a
 * page held in memory, choose where to save, check the target, write. Reading and writing both
 * report to the same progress object, which can stop either of them. The save dialog comes only
 * after the page is complete, so a stopped read or a page over the limit never gets that far. The
 * two file dialogs and the table keep their state between clicks, and the view button relies on
 * the name the save dialog remembers.
 */
#include "pages/table_page_window.h"
#include "text/text_list_file.h"
#include "text/windows1251_buffer.h"
#include "pages/table_page_stream.h"
#include "pages/page_memory_limit.h"
#include "tables/table_files.h"
#include "platform/failure.h"
#include "pages/labeled_edit.h"
#include "platform/seams.h"
#include "platform/freed_memory.h"
#include "platform/table_choice_prompt.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TForm6::TForm6(QWidget *parent)
    : QWidget(parent, Qt::Window),
      OpenDialog1(FileDialog::Open,
                  QStringLiteral("Все виды баз данных|*.mdb *.db *.dbf *.xml *.sqlite *.sqlite3 *.csv *.txt|"
                                 "*.MDB|*.mdb|*.DB|*.db|*.DBF|*.dbf|*.XML|*.xml|"
                                 "Базы данных SQLite|*.sqlite *.sqlite3 *.db|Таблицы CSV|*.csv *.txt|Все файлы|*"),
                  QStringLiteral("*.db")),
      SaveDialog1(FileDialog::Save,
                  QStringLiteral("Все виды веб-страниц|*.html *.htm *.shtml *.xml|*.HTML|*.html|*.HTM|*.htm|"
                                 "*.SHTML|*.shtml|*.XML|*.xml|Все файлы|*"),
                  QStringLiteral("*.html")),
      m_progress(makeTableReadProgressDialog(this))
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Генерация веб-страниц на основе баз данных"));
    setGeometry(385, 180, 472, 417);

    // The starting texts come from a default TablePageFields, so the page's defaults are set in
    // one place; LE12, LE13 and LE14 get theirs here.
    const TablePageFields start;
    auto field = [this](const char *name, const QString &caption, const QString &text) {
        return new TLabeledEdit(QString::fromLatin1(name), caption, text, this);
    };
    LE1 = field("LE1", QStringLiteral("Ключевые слова"), start.keywords);
    LE2 = field("LE2", QStringLiteral("Заголовок документа"), start.title);
    LE3 = field("LE3", QStringLiteral("Заголовок таблицы"), start.heading);
    LE4 = field("LE4", QStringLiteral("URL рисунка - фона таблицы"), start.tableBackground);
    LE5 = field("LE5", QStringLiteral("Цвет фона таблицы"), start.bodyBgcolor);
    LE6 = field("LE6", QStringLiteral("Толщина рамки"), start.border);
    LE7 = field("LE7", QStringLiteral("Цвет рамки"), start.borderColor);
    LE8 = field("LE8", QStringLiteral("Выравнивание таблицы"), start.align);
    LE9 = field("LE9", QStringLiteral("Расстояние от текста в ячейке до рамки"), start.cellpadding);
    LE10 = field("LE10", QStringLiteral("Расстояние между ячейками"), start.cellspacing);
    LE11 = field("LE11", QStringLiteral("Ширина ячеек в пикселах, процентах"), start.width);
    LE12 = field("LE12", QStringLiteral("Цвет фона документа"), QStringLiteral("#FFFFEE"));
    LE13 = field("LE13", QStringLiteral("URL рисунка-фона документа"), QString());
    LE14 = field("LE14", QStringLiteral("Фильтровать таблицу по полю:"), QStringLiteral("Deu"));
    LE15 = field("LE15", QStringLiteral("Цвет букв документа"), start.bodyText);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Генерировать веб-страницу"));
    Button2 = button("Button2", QStringLiteral("Просмотреть веб-страницу"));
    Button3 = button("Button3", QStringLiteral("Очистить всё"));
    BitBtn1 = button("BitBtn1", QStringLiteral("OK"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    // These lists set both the order on screen and the tab order below; a widget left out of them
    // gets no place in the layout.
    const QList<QWidget *> leftColumn{LE1, LE2, LE12, LE13, LE15, LE5, LE3, Button1, Button2};
    const QList<QWidget *> rightColumn{LE4, LE6, LE7, LE8, LE9, LE10, LE11, LE14, Button3};
    auto *left = new QVBoxLayout;
    for (QWidget *w : leftColumn)
        left->addWidget(w);
    left->addStretch();
    auto *right = new QVBoxLayout;
    for (QWidget *w : rightColumn)
        right->addWidget(w);
    right->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(BitBtn1, 1, 0, 1, 2, Qt::AlignHCenter);

    // Tab goes down the left column, then down the right one, then to OK.
    QWidget *previous = nullptr;
    for (QWidget *w : leftColumn + rightColumn + QList<QWidget *>{BitBtn1}) {
        // A widget that passes its focus on to an inner one is replaced by that inner one, so the
        // chain links the widgets that really take the keyboard. The buttons have no proxy and
        // stand for themselves.
        QWidget *focusTarget = w->focusProxy() ? w->focusProxy() : w;
        if (previous)
            setTabOrder(previous, focusTarget);
        previous = focusTarget;
    }

    // The seams are looked up at each question, not here, so a chooser put in place after the
    // window was built is still used.
    Table1.setTableChooser([this](const QStringList &names) { return seams().tableChoice->choose(this, names); });

    // An exception must not escape from a slot into Qt's event loop, so each handler runs inside
    // runGuarded, which displays the failure.
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { Button3Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { BitBtn1Click(); }); });
}

// Button3Click clears just what is listed here, so a new field has to be added to this list as
// well.
QList<TLabeledEdit *> TForm6::allFields() const
{
    return {LE1, LE2, LE3, LE4, LE5, LE6, LE7, LE8, LE9, LE10, LE11, LE12, LE13, LE14, LE15};
}

// Takes the texts as they stand, without checking them. LE14 is not among them: pageBytes gives it
// to the table as the index field names.
TablePageFields TForm6::fields() const
{
    TablePageFields f;
    f.keywords = LE1->text();
    f.title = LE2->text();
    f.heading = LE3->text();
    f.tableBackground = LE4->text();
    f.bodyBgcolor = LE5->text();
    f.border = LE6->text();
    f.borderColor = LE7->text();
    f.align = LE8->text();
    f.cellpadding = LE9->text();
    f.cellspacing = LE10->text();
    f.width = LE11->text();
    f.bodyText = LE15->text();
    return f;
}

void TForm6::Button1Click()
{
    // The page and the table's order are let go of when the command ends, whichever way.
    struct MemoryReturned {
        // Declared before page, so it is destroyed after it: the page's bytes are already freed
        // when the memory is handed back. Declared further down, it would run while they were
        // still held.
        ~MemoryReturned() { returnFreedMemoryToSystem(); }
    } returned;
    // A successful run leaves the table open, so it is closed here before its name can change.
    // When the open dialog is cancelled the old name stays, and the same table is read again.
    Table1.close();
    if (OpenDialog1.execute(this)) {
        Table1.setTableName(OpenDialog1.fileName());
        // A newly chosen file asks again which of its tables to read.
        Table1.setInnerTableName(QString());
    }
    // Empty means that the user stopped the read, which ends the command without a message;
    // failures arrive as exceptions instead.
    std::optional<QByteArray> page = pageBytes();
    if (!page) return;
    if (!SaveDialog1.execute(this)) return;
    // Has to come before writePage, which would replace the file at that path.
    refuseOverwritingTheTable(SaveDialog1.fileName());
    writePage(SaveDialog1.fileName(), *page);
}

namespace {
// The progress shown while a piece of work runs, taken down whichever way it ends.
struct ProgressShown {
    ProgressShown(TableReadProgress &progress, TableReadProgress::Stage stage) : progress(progress)
    {
        progress.start(stage);
    }
    ~ProgressShown() { progress.finish(); }
    // Only a reference, so setReadProgress must not replace m_progress while one of these is
    // alive: the destructor would call finish on a destroyed object.
    TableReadProgress &progress;
};

// Thrown out of the page's buffer when the page would pass the limit.
struct PageTooLarge {};
} // namespace

std::optional<QByteArray> TForm6::pageBytes()
{
    // Locals go in reverse order: the table first loses its callback, then the progress is taken
    // down. No call from the table can therefore reach a progress that has already finished.
    const ProgressShown shown(*m_progress, TableReadProgress::Stage::Reading);
    struct ProgressConnected {
        TableSource &table;
        ~ProgressConnected() { table.setProgress({}); }
    } connected{Table1};
    Table1.setProgress([this](qint64 done, qint64 expected) { return m_progress->advance(done, expected); });
    // A limit set by setPageLimit wins; with 0 the machine's limit is asked for anew at each run,
    // since free memory changes.
    const qint64 limit = m_pageLimit > 0 ? m_pageLimit : PageMemoryLimit::now();
    try {
        // Opening, ordering and reading all sit inside the try, so a stop during any of them ends
        // in the same handler.
        Table1.open();
        Table1.setIndexFieldNames(LE14->text());
        QByteArray page;
        // The lambda holds page by reference, so page is declared before out and outlives it.
        Windows1251Buffer out([&page, limit](QByteArrayView chunk) {
            // Checked before the append, so page never grows past the limit. With a limit of 100
            // and 90 bytes held, a chunk of 10 still fits and one of 11 throws.
            if (page.size() + chunk.size() > limit) throw PageTooLarge{};
            page.append(chunk);
        });
        writeTablePage(fields(), Table1, out);
        // Sends on what the buffer still holds; without it the end of the page could be missing
        // from the returned bytes.
        out.flush();
        return page;
    } catch (const TableReadCancelled &) {
        Table1.close(); // nothing written, nothing kept
        return std::nullopt;
    } catch (const PageTooLarge &) {
        const QString message = PageMemoryLimit::tooLargeMessage(limit, Table1.tableName(), Table1.innerTableName(),
                                                                 LE14->text());
        Table1.close();
        // PageTooLarge stays private to this file; callers see a Failure whose message names the
        // limit, the table and the order field.
        throw Failure(message);
    }
}

// Returns quietly when the path belongs to no file of the table. Otherwise the message depends on
// the hit: the table file itself, or another file that belongs to it, which is then named together
// with the table.
void TForm6::refuseOverwritingTheTable(const QString &pagePath) const
{
    const std::optional<QString> hit = tableFileAt(Table1.tableName(), pagePath);
    if (!hit) return;
    if (*hit == Table1.tableName())
        throw Failure(QStringLiteral("Страница не записана: «%1» — это сам файл таблицы. "
                                     "Выберите для страницы другой файл")
                          .arg(QDir::toNativeSeparators(pagePath)));
    throw Failure(QStringLiteral("Страница не записана: «%1» — это файл «%2», который принадлежит таблице «%3». "
                                 "Выберите для страницы другой файл")
                      .arg(QDir::toNativeSeparators(pagePath), QDir::toNativeSeparators(*hit),
                           QDir::toNativeSeparators(Table1.tableName())));
}

// The view must stay valid for the whole call, as nothing is copied up front. Only commit puts the
// new file in place, so each way out before it leaves the old one.
void TForm6::writePage(const QString &path, QByteArrayView page)
{
    // 4 shifted left by 20 is 4,194,304 bytes. A page of 10 MiB goes out as pieces of 4, 4 and 2
    // MiB, with the progress asked at 0, 4 and 8 MiB.
    constexpr qsizetype pieceBytes = qsizetype(4) << 20;
    const ProgressShown shown(*m_progress, TableReadProgress::Stage::Writing);
    TextListFile::StreamedWrite file(path);
    for (qsizetype at = 0; at < page.size(); at += pieceBytes) {
        // Asked before each piece and not after the last one, so once the last piece is appended
        // the file is committed.
        if (!m_progress->advance(at, page.size())) return; // the file dropped: the old one stays
        file.append(page.sliced(at, qMin(pieceBytes, page.size() - at)));
    }
    file.commit();
}

// Opens the name last confirmed in the save dialog, which is empty until the first confirmation.
void TForm6::Button2Click()
{
    ShellOpen(this, SaveDialog1.fileName(), ShowMode::Normal);
}

// Leaves the fields empty rather than putting the starting texts back.
void TForm6::Button3Click()
{
    for (TLabeledEdit *field : allFields())
        field->setText(QString());
}

void TForm6::BitBtn1Click()
{
    close();
}

/*
 * Builds the launcher window and opens the destinations picked in it. A radio button opens its
 * site table entry, while the button under the edit field opens the typed text and adds it to the
 * history. The list box mirrors m_history row for row, so code that reorders one must refill or
 * update the other. The history is read once at construction and written when the window closes.
 */
#include "web/site_launcher_window.h"
#include "base/failure.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "web/site_table.h"
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
const QString historyFile = QStringLiteral("Spisok.txt");
constexpr int itemsPerColumn = 7;
}

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Вызов сайтов и адресов e-mail"));
    // Closing this window does not count towards Qt quitting the application when its last window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(192, 114);
    resize(301, 451);

    RadioGroup1 = new QGroupBox(QStringLiteral("Вызвать:"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 8, 281, 185);
    auto *grid = new QGridLayout(RadioGroup1);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(0);
    m_items = new QButtonGroup(this);
    m_items->setExclusive(true);
    const QList<SiteItem> &sites = siteTable();
    for (int i = 0; i < sites.size(); ++i) {
        auto *item = new QRadioButton(sites[i].caption, RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        m_items->addButton(item, i);
        // Fills column by column: item 6 lands in row 6 of column 0, item 7 in row 0 of column 1,
        // item 9 in row 2 of column 1.
        grid->addWidget(item, i % itemsPerColumn, i / itemsPerColumn);
    }
    // In an exclusive group a new choice toggles two buttons, the old one off and the new one on;
    // only the one switched on may open its destination.
    connect(m_items, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            RadioGroup1Click(id);
    });

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 200, 281, 21);
    Edit1->setToolTip(QStringLiteral("Введите адрес"));

    Button1 = new QPushButton(QStringLiteral("Вызвать"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 232, 281, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 264, 281, 145);
    ListBox1->setToolTip(QStringLiteral("Список ранее введённых адресов"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // not see the double click.
    ListBox1->viewport()->installEventFilter(this);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(8, 416, 281, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);

    FormCreate();
}

void TForm3::FormCreate()
{
    runGuarded([this] { m_history.loadIfExists(historyFile); });
    // Runs after the load so that the list box starts with the entries read, none of them
    // selected.
    showHistory(-1);
}

int TForm3::itemIndex() const
{
    return m_items->checkedId();
}

void TForm3::RadioGroup1Click(int index)
{
    const QList<SiteItem> &sites = siteTable();
    // The button id doubles as the index into the table; the range check keeps an id without an
    // entry from reading past it.
    if (index >= 0 && index < sites.size())
        ShellOpen(this, sites[index].target, ShowMode::Normal);
}

void TForm3::Button1Click()
{
    const QString text = Edit1->text();
    ShellOpen(this, text, ShowMode::Normal);
    // The history decides the row, and inserting the text at that same row keeps both lists
    // aligned without a refill.
    const int row = m_history.add(text);
    ListBox1->insertItem(row, text);
}

void TForm3::ListBox1DblClick()
{
    // Stays -1 when no row is selected; the history is still sorted and the list refilled then.
    int selected = -1;
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (!ListBox1->item(row)->isSelected())
            continue;
        ShellOpen(this, ListBox1->item(row)->text(), ShowMode::Maximised);
        if (selected < 0)
            selected = row;
    }
    // Each position in the order holds the row its entry had before. With an order of 2, 0, 1, the
    // entry opened from row 0 is found at position 1 and is selected there again.
    const QList<int> order = m_history.sortFromNowOn();
    showHistory(selected >= 0 ? int(order.indexOf(selected)) : -1);
}

void TForm3::showHistory(int selectedRow)
{
    ListBox1->clear();
    ListBox1->addItems(m_history.entries());
    if (selectedRow >= 0)
        ListBox1->setCurrentRow(selectedRow);
}

void TForm3::BitBtn1Click()
{
    // Goes through closeEvent, so OK saves the history just as the window's own close button does.
    close();
}

void TForm3::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

void TForm3::FormClose(QCloseEvent *event)
{
    // The event is accepted only after the save succeeded; a Failure keeps the window open, with
    // the history still in memory, and shows the message.
    try {
        m_history.save(historyFile);
        event->accept();
    } catch (const Failure &failure) {
        event->ignore();
        showDefaultError(failure.message());
    }
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // The list is rebuilt by the handler, so the view must not act on the
    // double click afterwards (it would select whatever now lies under the mouse).
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

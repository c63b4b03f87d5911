/*
 * Shows the state and result of an HTML check as a status line above a list. showChecking empties
 * the list while a check runs, and showReport replaces both from the finished report. Activating
 * an entry emits placeChosen with the position stored in it, so moving the caret is left to
 * whoever receives the signal.
 */
#include "shell/html_check_window.h"
#include "editor/html_check_run.h"
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// The position is kept as numbers beside the entry's text, so it need not be parsed back out of
// the Russian caption.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

QString levelText(HtmlCheckMessage::Level level)
{
    switch (level) {
    case HtmlCheckMessage::Error: return QStringLiteral("Ошибка");
    case HtmlCheckMessage::Warning: return QStringLiteral("Предупреждение");
    case HtmlCheckMessage::Access: return QStringLiteral("Доступность");
    case HtmlCheckMessage::Information: return QStringLiteral("Сведения");
    }
    return {};
}
} // namespace

HtmlCheckWindow::HtmlCheckWindow(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("HtmlCheckWindow"));
    setWindowTitle(QStringLiteral("Проверить HTML"));
    setModal(false);
    resize(560, 320);
    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("HtmlCheckStatus"));
    m_status->setWordWrap(true);
    // Plain text keeps angle brackets in a failure text from being taken for rich-text markup.
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("HtmlCheckList"));
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        emit placeChosen(item->data(kLineRole).toInt(), item->data(kColumnRole).toInt());
    });
}

void HtmlCheckWindow::showChecking()
{
    m_list->clear();
    m_status->setText(QStringLiteral("Проверка…"));
}

void HtmlCheckWindow::showReport(const HtmlCheckReport &report)
{
    m_list->clear();
    // Tested before the empty list, so that a check that failed is not reported as a page without
    // remarks.
    if (!report.failure.isEmpty()) {
        m_status->setText(QStringLiteral("Проверка не выполнена: %1.").arg(report.failure));
        return;
    }
    if (report.messages.isEmpty()) {
        m_status->setText(QStringLiteral("Замечаний нет."));
        return;
    }
    // The report may carry fewer messages than were found: with 250 found and 100 carried, the
    // line names 250 and says the first 100 are shown.
    m_status->setText(report.found > report.messages.size()
                          ? QStringLiteral("Замечаний: %1, показаны первые %2.").arg(report.found).arg(report.messages.size())
                          : QStringLiteral("Замечаний: %1.").arg(report.found));
    for (const HtmlCheckMessage &message : report.messages) {
        // The list is the item's parent, so it owns the item and keeps the report's order. The
        // message text is filled in by the last arg call, so a "%1" inside it stays as it is.
        auto *item = new QListWidgetItem(QStringLiteral("Строка %1, столбец %2 — %3: %4")
                                             .arg(message.line)
                                             .arg(message.column)
                                             .arg(levelText(message.level), message.text),
                                         m_list);
        item->setData(kLineRole, message.line);
        item->setData(kColumnRole, message.column);
    }
    m_list->setCurrentRow(0);
}

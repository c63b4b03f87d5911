#include "editor/search_dialogs.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit *textField(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(220);
    return edit;
}

QPushButton *actionButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setDefault(true);
    return button;
}

void presentDialog(QDialog *dialog, QLineEdit *first)
{
    const bool wasOpen = dialog->isVisible();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (!wasOpen)
        first->setFocus();
}
} // namespace

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Найти"));
    setModal(false);
    m_find = textField(this, "FindEdit", MaxTextLength);
    m_findNext = actionButton(this, "FindNextButton", QStringLiteral("Найти далее"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Что:"), m_find);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(m_findNext, 0, Qt::AlignTop);
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findRequested(findText()); });
}

QString FindDialog::findText() const
{
    return m_find->text();
}

void FindDialog::present()
{
    presentDialog(this, m_find);
}

ReplaceDialog::ReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Заменить"));
    setModal(false);
    m_find = textField(this, "FindEdit", MaxTextLength);
    m_replace = textField(this, "ReplaceEdit", MaxTextLength);
    m_replaceAll = actionButton(this, "ReplaceAllButton", QStringLiteral("Заменить все"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Что:"), m_find);
    fields->addRow(QStringLiteral("&Чем:"), m_replace);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(m_replaceAll, 0, Qt::AlignTop);
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { emit replaceRequested(findText(), replaceText()); });
}

QString ReplaceDialog::findText() const
{
    return m_find->text();
}

QString ReplaceDialog::replaceText() const
{
    return m_replace->text();
}

void ReplaceDialog::present()
{
    presentDialog(this, m_find);
}

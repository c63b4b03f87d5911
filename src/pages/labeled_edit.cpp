/*
 * Stacks a caption label over a one-line box. Both are children of the widget, so Qt deletes them
 * with it, and the box alone holds the text.
 */
#include "pages/labeled_edit.h"
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TLabeledEdit::TLabeledEdit(const QString &name, const QString &caption, const QString &text, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(caption, this)), m_edit(new QLineEdit(text, this))
{
    setObjectName(name);
    m_edit->setObjectName(name + QStringLiteral("Edit"));
    m_label->setBuddy(m_edit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    // Focus given to the whole widget goes on to the box, where the typing happens.
    setFocusProxy(m_edit);
    m_edit->setCursorPosition(0);
}

QString TLabeledEdit::text() const
{
    return m_edit->text();
}

void TLabeledEdit::setText(const QString &text)
{
    m_edit->setText(text);
    // A text longer than the box opens at its start, not at its end.
    m_edit->setCursorPosition(0);
}

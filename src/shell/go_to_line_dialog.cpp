/*
 * Asks for a line number with a prompt, a spin box and two buttons. The caller starts it with ask,
 * which returns at once, and reads chosenLine when the dialog reports that it was accepted.
 */
#include "shell/go_to_line_dialog.h"
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

GoToLineDialog::GoToLineDialog(QWidget *parent)
    : QDialog(parent), m_prompt(new QLabel(this)), m_number(new QSpinBox(this))
{
    setObjectName(QStringLiteral("GoToLineDialog"));
    setWindowTitle(QStringLiteral("Перейти к строке"));
    m_number->setObjectName(QStringLiteral("LineNumber"));
    m_prompt->setBuddy(m_number);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_number);
    layout->addWidget(buttons);
}

void GoToLineDialog::ask(int currentLine, int lineCount)
{
    m_prompt->setText(QStringLiteral("Номер строки (1 – %1):").arg(lineCount));
    m_number->setRange(1, lineCount);
    m_number->setValue(currentLine);
    m_number->selectAll();
    m_number->setFocus();
    open();
}

int GoToLineDialog::chosenLine() const
{
    return m_number->value();
}

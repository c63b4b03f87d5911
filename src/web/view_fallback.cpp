/*
 * Explains in the view's place why the embedded browser could not start and offers to open the
 * page elsewhere. The button only emits openInBrowser; the owner does the opening and reports
 * through setPageKnown whether there is a page.
 */
#include "web/view_fallback.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ViewFallback::ViewFallback(const QString &reason, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ViewFallback"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ViewFallbackMessage"));
    // The reason comes from the caller, so it is shown literally, without being read as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setText(QStringLiteral("Встроенный браузер не удалось запустить, поэтому страница здесь не "
                                      "показывается.\nПричина: %1\n\nСтраницу можно открыть в браузере "
                                      "рабочего стола.")
                           .arg(reason));
    m_open = new QPushButton(QStringLiteral("Открыть в браузере"), this);
    m_open->setObjectName(QStringLiteral("ViewFallbackOpen"));
    connect(m_open, &QPushButton::clicked, this, &ViewFallback::openInBrowser);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_message);
    layout->addWidget(m_open, 0, Qt::AlignHCenter);
    layout->addStretch();
    // The button starts disabled, as no page has been reported yet.
    setPageKnown(false);
}

void ViewFallback::setPageKnown(bool known)
{
    m_open->setEnabled(known);
}
